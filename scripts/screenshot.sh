#!/usr/bin/env bash
# Redraws docs/screenshot.png, the README's picture of the editor, from the current build: the
# sample pair, every menu in the menu bar and the Edit menu open. Needs no display.
#
#   scripts/screenshot.sh [menu object name]     # e.g. View1, Search1/Checks1; default Edit1
#   BUILD_DIR=build-other scripts/screenshot.sh
#   OUT=/tmp/shot.png scripts/screenshot.sh Search1 1600x1000 Problems1 Statistics1
#       (a size or "asis", then actions to trigger first; see screenshot.cpp)
#   SOURCE=German.lng TARGET=French.lng scripts/screenshot.sh      # another pair of sample/
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
[[ $build = /* ]] || build=$root/$build
cmake --build "$build" --target screenshot -j2 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/src/ui/shell/Glossmith.html" "$root"/sample/*.lng "$work/"
printf '[General]\r\nSourceFile=%s\r\nTargetFile=%s\r\n' "${SOURCE:-German.lng}" "${TARGET:-English.lng}" >"$work/glossmith.ini"
# The memory and word lists of this run stay in the temporary folder.
HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
    "$build/screenshot" "$work" "${OUT:-$root/docs/screenshot.png}" "${1:-Edit1}" "${@:2}"
