#!/usr/bin/env bash
# Builds the editor and opens it on the sample language files.
#
# The program folder (default build/program) receives the executable, its help file, a
# glossmith.ini naming the sample pair and the sample language files. Files already there are
# kept, so translations saved in an earlier run survive; pass --reset-samples to lay out the
# samples and the settings file afresh.
#
#   scripts/run.sh [--reset-samples]
#   BUILD_DIR=build-other scripts/run.sh     # another build folder
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
[[ $build = /* ]] || build=$root/$build
program=$build/program
reset=0
for arg in "$@"; do
    case $arg in
    --reset-samples) reset=1 ;;
    *) echo "usage: scripts/run.sh [--reset-samples]" >&2; exit 64 ;;
    esac
done

if [[ -f $root/scripts/install-deps.sh ]]; then
    bash "$root/scripts/install-deps.sh"
fi

if [[ ! -f $build/build.ninja ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target glossmith -j2

mkdir -p "$program"
cp -f "$build/src/ui/shell/glossmith" "$program/glossmith"
cp -f "$root/src/ui/shell/Glossmith.html" "$program/Glossmith.html"
for sample in "$root"/sample/*.lng; do
    target=$program/$(basename "$sample")
    if [[ $reset = 1 || ! -e $target ]]; then
        cp -f "$sample" "$target"
    fi
done
if [[ $reset = 1 || ! -e $program/glossmith.ini ]]; then
    printf '[General]\r\nSourceFile=German.lng\r\nTargetFile=English.lng\r\n' >"$program/glossmith.ini"
fi

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    cat >&2 <<MSG
The editor is built and laid out in $program,
but it is a window program and needs a graphical display, and none is set (DISPLAY is empty).
Run this command from a desktop session, or give it a virtual display:
    xvfb-run -a -s '-screen 0 1280x800x24' scripts/run.sh
MSG
    exit 2
fi

exec "$program/glossmith"
