#!/usr/bin/env bash
# Installs every Debian package the build, the programs and the tests need.
# Idempotent: when all packages are present it returns at once without touching apt.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache git
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools libqt6uitools6
  libqt6sql6-sqlite libqt6sql6-mysql libqt6sql6-odbc unixodbc-dev libsqliteodbc
  libgl1-mesa-dev libbotan-2-dev libsqlite3-dev libmariadb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  mariadb-server mariadb-client
  xvfb xauth fonts-wine locales poppler-utils
  designer-qt6 desktop-file-utils man-db
  qt6-translations-l10n
)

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
  echo "install-deps: missing packages (${missing[*]}); run this script as root" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q "${missing[@]}"
