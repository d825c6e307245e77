#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program: the test window
# hoai-tabellen.  Without a display (no DISPLAY or WAYLAND_DISPLAY) it runs
# under a virtual X server (xvfb-run -a), where nobody sees it; end it with Ctrl+C.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
export BUILD_DIR="${BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh"
program="$BUILD_DIR/app/hoai-tabellen"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display; starting hoai-tabellen under xvfb-run" >&2
  exec xvfb-run -a "$program"
fi
exec "$program"
