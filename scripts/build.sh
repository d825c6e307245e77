#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds the project into BUILD_DIR (default: build/ beside the sources).
# Extra arguments go to the CMake configure step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
