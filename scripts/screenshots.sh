#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The pictures of the README and docs/: runs the test cases that take them (under
# Qt's offscreen platform, with the forms' real fonts and colours) and copies them
# into docs/images/.  Run after a build (bash scripts/build.sh); commit the PNGs
# when a window changed.
#   bash scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${BUILD_DIR:-$root/build}}" && pwd)
images="$root/docs/images"
mkdir -p "$images"
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8
"$build/tests/app/test_app" --gtest_filter='Window.ScreenshotWithFeesFilledIn' >/dev/null
"$build/tests/demo/test_demo" --gtest_filter='DemoPictures.DisplayAndEditMode' >/dev/null
"$build/tests/cli/test_cli" --gtest_filter='*Pdf*:*PDF*' >/dev/null
cp "$build/test-output/hoai_tabellen.png" "$images/hoai-tabellen.png"
cp "$build/tests/demo/demo-display.png" "$images/qz-demo.png"
cp "$build/tests/demo/demo-edit.png" "$images/qz-demo-bearbeiten.png"
cp "$build/test-output/hoai2021_herleitung.png" "$images/hoai-fee-herleitung.png"
"$build/tests/honorar/test_honorar" --gtest_filter='*Screenshot/SQLITE:*SheetAsPdfAndPrinted/SQLITE' >/dev/null
cp "$build/test-output/hoai_honorar.png" "$images/hoai-honorar.png"
cp "$build/test-output/hoai_honorar_blatt.png" "$images/hoai-honorar-blatt.png"
ls -1 "$images"/*.png
