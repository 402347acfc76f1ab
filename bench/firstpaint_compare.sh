#!/bin/bash
# The editor's first paint of a large pair against the load alone, side by side in one run.
#
# Usage: bench/firstpaint_compare.sh [BUILD_DIR] [RUNS] [KEYS]
#
# Generates a pair of KEYS keys (200,000 by default) and then, RUNS times in turn:
#   lngbench load-save German.lng E.lng     the load's own time, as the program reports it
#   firstpaintbench DIR                     the main window on the same pair (offscreen
#                                           unless QT_QPA_PLATFORM says otherwise)
# Prints the medians: process start -> window frame painted, show() -> first paint of the
# filled grid, the load alone, and the ratio of the last two.
set -euo pipefail
build=${1:-build}
runs=${2:-5}
keys=${3:-200000}
work=$(mktemp -d)
locks=$(mktemp -d)
trap 'rm -rf "$work" "$locks"' EXIT
export XDG_RUNTIME_DIR=$locks # the window's lock of the target file goes there
"$build/bench/lngbench" gen "$keys" "$work" >/dev/null

median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
frames="" paints="" loads=""
for ((i = 0; i < runs; i++)); do
    cp "$work/English.lng" "$work/E.lng"
    out=$("$build/bench/lngbench" load-save "$work/German.lng" "$work/E.lng")
    loads+="$(awk '{for (i = 1; i < NF; i++) if ($i == "load") print $(i + 1)}' <<<"$out") "
    out=$("$build/bench/firstpaintbench" "$work" 2>/dev/null)
    start=$(awk '/process start -> main/ {print $5}' <<<"$out")
    frame=$(awk '/main\(\) -> frame painted/ {print $5}' <<<"$out")
    frames+="$((start + frame)) "
    paints+="$(awk '/show -> first grid paint/ {print $6}' <<<"$out") "
done
frame=$(median "$frames")
paint=$(median "$paints")
load=$(median "$loads")
echo "runs: $runs, $keys keys (medians, ms)"
echo "process start -> frame painted   $frame (goal <= 150)"
echo "show -> first grid paint         $paint"
echo "lngbench load                    $load"
awk -v p="$paint" -v l="$load" 'BEGIN {printf "first paint / load              %.2f (goal <= 2)\n", p / l}'
