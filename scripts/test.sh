#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is needed, builds, and runs every test with CTest.  A private
# MariaDB server is started for the database suites and removed again at the end,
# however the script ends.  Where lintian is installed, the Debian packages are
# built as well and lintian checks them (scripts/package.sh; LINT=0 leaves that out).
# SANITIZE=1 runs the suites a second time in an ASan+UBSan build.
#
# As root it installs the Debian packages first; a normal user runs
#   bash scripts/install-deps.sh test    once as root, then
#   bash scripts/test.sh                 as themselves (nothing is installed then).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" test
export BUILD_DIR="${BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" -DQZ_BUILD_TESTS=ON -DQZ_BUILD_BENCH=ON

source "$root/scripts/mariadb-server.sh"
# Set before the start, so a server that fails half-way through starting is stopped too.
trap 'qz_mariadb_stop' EXIT
trap 'exit 130' INT TERM HUP
qz_mariadb_start

jobs="${JOBS:-$(nproc)}"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$jobs"

if [ "${SANITIZE:-0}" = "1" ]; then
  BUILD_DIR="$root/build-sanitize" bash "$root/scripts/build.sh" -DQZ_SANITIZE=ON -DQZ_BUILD_BENCH=OFF
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs"
fi

if [ "${LINT:-1}" = "1" ] && command -v lintian >/dev/null; then
  qz_mariadb_stop
  bash "$root/scripts/package.sh"
fi
