#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a build into a temporary folder and uses it as an installation:
# the installed hoai-fee computes a fee and writes a PDF through its module, the menu entries pass
# desktop-file-validate, the manual pages render, the packages' copyright and
# changelog files are there, an install into another prefix keeps the Designer
# plugin below it and strips the static libraries, and two separate projects
# are built against the installed CMake package QzFramework alone:
# examples/data-form (then run once) and tests/install/installed_headers.
#   bash scripts/install-check.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${BUILD_DIR:-$root/build}}" && pwd)
work=$(mktemp -d /tmp/qz-install-check.XXXXXX)
trap 'rm -rf "$work"' EXIT
stage="$work/stage"

fail() { echo "install-check: $*" >&2; exit 1; }

# The package's layout (prefix /usr), staged below $stage.
DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$work/install.log"
prefix="$stage/usr"

for program in hoai-tabellen hoai-honorar qz-demo hoai-fee qz-db qz-crypt; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program was not installed"
done
for file in SOURCES.md HOT034.csv HOT043.csv HOT054.csv HOT207.csv HOTAHO.csv \
            hoai2021/SOURCES.md hoai2021/HOAI2021_35.csv hoai2021/HOAI2021_44.csv hoai2021/HOAI2021_56.csv; do
  [ -f "$prefix/share/hoai-tabellen/fee-tables/$file" ] || fail "share/hoai-tabellen/fee-tables/$file was not installed"
done
fee=$("$prefix/bin/hoai-fee" 034 1 27782.5)
[ "$fee" = "2370" ] || fail "the installed hoai-fee printed '$fee' for 034 1 27782.5, not 2370"
# The PDF writer is a module of its own, loaded by the installed hoai-fee from lib/<multiarch>/hoai-tabellen/.
module=$(find "$prefix/lib" -name hoai-fee-pdf.so -path '*/hoai-tabellen/*' | head -1)
[ -n "$module" ] || fail "hoai-fee's PDF module hoai-fee-pdf.so was not installed below lib/"
"$prefix/bin/hoai-fee" --hoai 2021 --explain 35 III 125000 --satz mittel --pdf "$work/herleitung.pdf" \
  >/dev/null || fail "the installed hoai-fee did not write the PDF of a derivation"
head -c 5 "$work/herleitung.pdf" | grep -q '^%PDF-' || fail "the installed hoai-fee's PDF does not start with %PDF-"

desktop-file-validate "$prefix"/share/applications/*.desktop
command -v man >/dev/null || fail "man is missing, so the manual pages cannot be rendered: scripts/install-deps.sh installs it (man-db)"
for program in hoai-tabellen hoai-honorar qz-demo hoai-fee qz-db qz-crypt; do
  for page in "$prefix/share/man/man1/$program.1.gz" "$prefix/share/man/de/man1/$program.1.gz"; do
    [ -f "$page" ] || fail "the manual page ${page#"$prefix"/} was not installed"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "the manual page ${page#"$prefix"/} renders with warnings: $warnings"
  done
done
for icon in hoai-tabellen hoai-honorar; do
  [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the icon $icon.svg was not installed"
done
grep -qx 'NoDisplay=true' "$prefix/share/applications/qz-demo.desktop" || fail "the demo's menu entry is not hidden"
for package in hoai-tabellen libqzframework-dev; do
  doc="$prefix/share/doc/$package"
  head -1 "$doc/copyright" 2>/dev/null | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "share/doc/$package/copyright is missing or not machine-readable"
  gzip -dc "$doc/changelog.gz" 2>/dev/null | head -1 | grep -q "^$package (" || fail "share/doc/$package/changelog.gz is missing"
done
multiarch=$(gcc -print-multiarch 2>/dev/null || true)
if [ -n "$multiarch" ]; then
  [ -f "$prefix/lib/$multiarch/cmake/QzFramework/QzFrameworkConfig.cmake" ] \
    || fail "the CMake package is not in lib/$multiarch/cmake/QzFramework"
fi

# Another prefix, as a normal user installs into ~/x: the Designer plugin follows the
# prefix (nothing is written into Qt's folder), and a stripping install leaves the
# static libraries without debug information.
user_prefix="$work/user-prefix"
cmake --install "$build" --prefix "$user_prefix" --strip >"$work/user-install.log"
plugin=$(find "$user_prefix" -name 'libqz_designer_plugin.so' | head -1)
case "$plugin" in
  "$user_prefix"/lib/*/qt6/plugins/designer/libqz_designer_plugin.so|"$user_prefix"/lib/qt6/plugins/designer/libqz_designer_plugin.so) ;;
  *) fail "the Designer plugin did not follow --prefix (found: '${plugin:-nothing}'; log: $(grep -i designer "$work/user-install.log"))" ;;
esac
for archive in $(find "$user_prefix" -name 'libqz_*.a'); do
  ! readelf -S "$archive" | grep -q '\.debug_info' || fail "${archive#"$user_prefix"/} keeps its debug information after --strip"
done

cmake_args=(-G Ninja -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if command -v ccache >/dev/null; then cmake_args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
jobs="${JOBS:-2}"

cmake -S "$root/tests/install/installed_headers" -B "$work/headers" "${cmake_args[@]}" >"$work/headers.log" \
  || { cat "$work/headers.log" >&2; fail "the header check did not configure against the installed package"; }
cmake --build "$work/headers" -j "$jobs" >>"$work/headers.log" 2>&1 \
  || { cat "$work/headers.log" >&2; fail "the installed headers do not compile"; }

cmake -S "$root/examples/data-form" -B "$work/example" "${cmake_args[@]}" >"$work/example.log" \
  || { cat "$work/example.log" >&2; fail "examples/data-form did not configure against the installed package"; }
cmake --build "$work/example" -j "$jobs" >>"$work/example.log" 2>&1 \
  || { cat "$work/example.log" >&2; fail "examples/data-form did not build against the installed package"; }
QT_QPA_PLATFORM=offscreen "$work/example/kontakte" --check "$work/kontakte.sqlite" \
  || fail "examples/data-form --check failed"
echo "install-check: installed, hoai-fee 034 1 27782.5 = $fee, its PDF written, examples/data-form built and run"
