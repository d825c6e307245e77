#!/usr/bin/env bash
# Builds the project and makes the Debian packages (install prefix /usr)
# with CPack: BUILD_DIR/packages/hoai-tabellen_VERSION_ARCH.deb (programs) and
# libqzframework-dev_VERSION_ARCH.deb (the framework for other projects).
#   bash scripts/package.sh          then, as root:  apt-get install ./build/packages/hoai-tabellen_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export BUILD_DIR="${BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" "$@"
rm -f "$BUILD_DIR"/packages/*.deb
(cd "$BUILD_DIR" && cpack -G DEB)
ls -1 "$BUILD_DIR"/packages/*.deb
