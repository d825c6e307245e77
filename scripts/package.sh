#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the project and makes the Debian packages (install prefix /usr) with CPack:
# BUILD_DIR/packages/hoai-tabellen_VERSION_ARCH.deb (programs) and
# libqzframework-dev_VERSION_ARCH.deb (the framework for other projects), then checks
# both with lintian (an error fails; the warnings left are listed with why in the README).
#   bash scripts/package.sh          then, as root:  apt-get install ./build/packages/hoai-tabellen_*.deb
# Right after scripts/test.sh it packs the tested build as it stands.  As root it first
# installs what packing needs (file and dpkg-dev for CPack, lintian); a normal user runs
# `bash scripts/install-deps.sh package` (or `test`) once as root.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" package
export BUILD_DIR="${BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" "$@"
rm -f "$BUILD_DIR"/packages/*.deb
(cd "$BUILD_DIR" && cpack -G DEB >"$BUILD_DIR/cpack.log") \
  || { cat "$BUILD_DIR/cpack.log" >&2; echo "package: cpack failed" >&2; exit 1; }
ls -1 "$BUILD_DIR"/packages/*.deb

# lintian: errors fail, warnings are shown (the README lists those left, with why).
status=0
for deb in "$BUILD_DIR"/packages/*.deb; do
  name=$(dpkg-deb -f "$deb" Package)
  lintian --tag-display-limit 0 "$deb" \
    2>&1 | grep -v 'running with root privileges' >"$BUILD_DIR/packages/$name.lintian" || true
  cat "$BUILD_DIR/packages/$name.lintian"
  if grep -q '^E: ' "$BUILD_DIR/packages/$name.lintian"; then
    echo "package: lintian reports errors for $name" >&2
    status=1
  fi
done
[ "$status" = 0 ] && echo "package: lintian reports no error"
exit "$status"
