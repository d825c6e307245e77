#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and running need (not the test stack), builds, and starts
# the program: the test window hoai-tabellen.  Without a display (no DISPLAY or
# WAYLAND_DISPLAY) it runs under a virtual X server (xvfb-run -a), where nobody
# sees it; end it with Ctrl+C.  No system service is installed or started.
# A normal user runs `bash scripts/install-deps.sh run` once as root, then this.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" run
export BUILD_DIR="${BUILD_DIR:-$root/build}"
# The suites and benchmarks need the test packages: a build tree that has them
# (scripts/test.sh made it) keeps them, a new one is made without.
args=()
if ! grep -qs '^QZ_BUILD_TESTS:BOOL=ON' "$BUILD_DIR/CMakeCache.txt"; then
  args=(-DQZ_BUILD_TESTS=OFF -DQZ_BUILD_BENCH=OFF)
fi
bash "$root/scripts/build.sh" "${args[@]}"
program="$BUILD_DIR/app/hoai-tabellen"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display; starting hoai-tabellen under xvfb-run" >&2
  exec xvfb-run -a "$program"
fi
exec "$program"
