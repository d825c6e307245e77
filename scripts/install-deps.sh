#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages one kind of use needs:
#   bash scripts/install-deps.sh run       building and running the programs (scripts/run.sh)
#   bash scripts/install-deps.sh test      that, and the tests, benchmarks and lint (scripts/test.sh; the default)
#   bash scripts/install-deps.sh package   building the Debian packages (scripts/package.sh)
# Idempotent: when all packages are present it returns at once without touching apt,
# so a normal user can run it (and the scripts that call it) after one run as root.
# No system service is left enabled or started: what the install enabled (the test set's
# mariadb-server, there only for the private servers of scripts/mariadb-server.sh, rsync's
# init script, man-db's timer) is disabled right after it.
set -euo pipefail

set_name="${1:-test}"

# Compilers, Qt and the libraries the framework links.  Qt6UiTools' CMake package needs
# Qt6OpenGL's, which qt6-base-dev only recommends (libqt6opengl6-dev).
build_packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev libqt6opengl6-dev qt6-tools-dev qt6-tools-dev-tools libqt6uitools6
  unixodbc-dev libgl1-mesa-dev libbotan-2-dev libsqlite3-dev libmariadb-dev
)
# What the programs load at run time, and the virtual screen of scripts/run.sh.
run_packages=(
  libqt6sql6-sqlite qt6-qpa-plugins qt6-translations-l10n fonts-wine locales xvfb xauth
)
# The Debian packages: CPack's DEB generator needs file and dpkg-shlibdeps, lintian checks them.
package_packages=(
  file dpkg-dev lintian
)
# The suites, the benchmarks and the checks of the installed tree.
test_packages=(
  git libgtest-dev libgmock-dev libbenchmark-dev
  libqt6sql6-mysql libqt6sql6-odbc libsqliteodbc
  mariadb-server mariadb-client galera-4 openssl sqlite3 time
  poppler-utils designer-qt6 desktop-file-utils man-db
)

case "$set_name" in
  run) packages=("${build_packages[@]}" "${run_packages[@]}") ;;
  package) packages=("${build_packages[@]}" "${run_packages[@]}" "${package_packages[@]}") ;;
  test|all) packages=("${build_packages[@]}" "${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|test|package]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages (${missing[*]})." >&2
  echo "install-deps: run once as root: bash scripts/install-deps.sh $set_name" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive

# A package with a system service (mariadb-server, and rsync that it needs) would be
# started now and at every boot.  While apt runs, a policy-rc.d of our own forbids
# starting any service (unless the machine has one already); what this run enabled is
# disabled after it, with systemd running or not (a chroot, a container).
policy=/usr/sbin/policy-rc.d
own_policy=0
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\n# scripts/install-deps.sh: no service starts while it installs\nexit 101\n' >"$policy"
  chmod 755 "$policy"
  own_policy=1
fi
trap '[ "$own_policy" = 1 ] && rm -f "$policy"' EXIT
trap 'exit 130' INT TERM HUP

# What starts by itself: the system's systemd units that a target wants (services,
# sockets, timers) and the SysV scripts with a start link in a runlevel.
enabled_units() {
  find /etc/systemd/system -path '*.wants/*' \( -name '*.service' -o -name '*.socket' -o -name '*.timer' \) \
      -printf '%f\n' 2>/dev/null | sort -u
}
enabled_scripts() {
  find /etc/rc2.d /etc/rc3.d /etc/rc4.d /etc/rc5.d -name 'S[0-9][0-9]*' -printf '%f\n' 2>/dev/null \
    | sed 's/^S[0-9][0-9]//' | sort -u
}
units_before=$(enabled_units)
scripts_before=$(enabled_scripts)

# Every set takes what it names and what that depends on, not what it recommends: the
# test set with recommends brought 140 packages more, systemd as init among them (gpg's
# recommends), and the suites need none of them.
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"

for unit in $(comm -13 <(echo "$units_before") <(enabled_units)); do
  if command -v systemctl >/dev/null; then
    if [ -d /run/systemd/system ]; then
      systemctl disable --now "$unit" >/dev/null 2>&1 || true
    else
      systemctl disable "$unit" >/dev/null 2>&1 || true
    fi
  fi
  # Without systemctl (no systemd installed) the links that the package's helper made
  # are removed as systemctl would; its state keeps them off when the package is upgraded.
  find /etc/systemd/system -path '*.wants/*' -name "$unit" -type l -delete 2>/dev/null || true
  echo "install-deps: $unit, enabled by this install, is disabled again (no system service is needed)"
done
for script in $(comm -13 <(echo "$scripts_before") <(enabled_scripts)); do
  update-rc.d "$script" disable >/dev/null 2>&1 || true
  echo "install-deps: /etc/init.d/$script, enabled by this install, is disabled again"
done
