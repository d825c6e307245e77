#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test with CTest.  A private
# MariaDB server is started for the database suites and removed again at the end.
# SANITIZE=1 runs the suites a second time in an ASan+UBSan build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
export BUILD_DIR="${BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh"

source "$root/scripts/mariadb-server.sh"
trap 'qz_mariadb_stop' EXIT
qz_mariadb_start

jobs="${JOBS:-$(nproc)}"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$jobs"

if [ "${SANITIZE:-0}" = "1" ]; then
  BUILD_DIR="$root/build-sanitize" bash "$root/scripts/build.sh" -DQZ_SANITIZE=ON -DQZ_BUILD_BENCH=OFF
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs"
fi
