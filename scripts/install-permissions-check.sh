#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a build under umask 000 and checks that cmake --install set every
# mode itself: no installed folder or file may be writable by group or others.
#   bash scripts/install-permissions-check.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${BUILD_DIR:-$root/build}}" && pwd)
work=$(mktemp -d /tmp/qz-install-modes.XXXXXX)
trap 'rm -rf "$work"' EXIT
( umask 000; DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >"$work/install.log" )
writable=$(find "$work/stage" -mindepth 1 \( -perm -g+w -o -perm -o+w \) ! -type l -printf '%m %P\n')
if [ -n "$writable" ]; then
  echo "install-permissions-check: installed under umask 000, these are writable by group or others:" >&2
  echo "$writable" | head -20 >&2
  exit 1
fi
echo "install-permissions-check: every installed folder and file has an explicit mode"
