#!/bin/bash
# Load and save of a language pair against the floor of the same bytes, side by side in one run.
#
# Usage: bench/loadsave_compare.sh [BUILD_DIR] [RUNS]
#
# Generates pairs of 200,000 and 1,000,000 keys (lngbench gen) and then, RUNS times in turn so
# that a busy machine weighs on every command alike:
#   cat      cat German.lng English.lng > /dev/null
#   cp+sync  cp English.lng copy && sync copy
#   lngbench lngbench load-save German.lng E.lng (the editor's own load, and its save in place)
# for both sizes. Prints the median of each (wall clock of the whole command, process start
# included) and the ratios the goals are stated in.
set -euo pipefail
build=${1:-build}
runs=${2:-5}
lngbench=$build/bench/lngbench
[ -x "$lngbench" ] || { echo "no $lngbench (build the benchmarks first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$lngbench" gen 200000 "$work/k200" >/dev/null
"$lngbench" gen 1000000 "$work/k1000" >/dev/null

now() { date +%s%N; }
declare -A times
record() { # name command...
    local name=$1
    shift
    local start end
    start=$(now)
    "$@" >/dev/null 2>&1
    end=$(now)
    times[$name]+="$(((end - start) / 1000000)) "
}
median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

loadsave() { # dir: a fresh copy of the target each time, so every save writes the same bytes
    cp "$1/English.lng" "$1/E.lng"
    sync "$1/E.lng"
    record "$2" "$lngbench" load-save "$1/German.lng" "$1/E.lng"
}
catboth() { cat "$1/German.lng" "$1/English.lng" >/dev/null; }
cpsync() { cp "$1/English.lng" "$1/copy" && sync "$1/copy"; }

for ((i = 0; i < runs; i++)); do
    record cat catboth "$work/k200"
    record cpsync cpsync "$work/k200"
    loadsave "$work/k200" load200
    loadsave "$work/k1000" load1000
done
# One more run of each size for the breakdown the program prints itself.
cp "$work/k200/English.lng" "$work/k200/E.lng"
detail200=$("$lngbench" load-save "$work/k200/German.lng" "$work/k200/E.lng")
cp "$work/k1000/English.lng" "$work/k1000/E.lng"
detail1000=$("$lngbench" load-save "$work/k1000/German.lng" "$work/k1000/E.lng")

cat=$(median "${times[cat]}")
cpsync=$(median "${times[cpsync]}")
l200=$(median "${times[load200]}")
l1000=$(median "${times[load1000]}")
bytes=$(($(stat -c %s "$work/k200/German.lng") + $(stat -c %s "$work/k200/English.lng")))
echo "runs: $runs (medians, ms, whole commands)"
echo "cat both files                 $cat"
echo "cp + sync of the target        $cpsync"
echo "load + save, 200,000 keys      $l200"
echo "load + save, 1,000,000 keys    $l1000"
echo "files of 200,000 keys          $bytes bytes"
echo "200,000 keys: $detail200"
echo "1,000,000 keys: $detail1000"
awk -v l="$l200" -v c="$cat" -v p="$cpsync" 'BEGIN {printf "load+save / (cat + cp+sync)   %.2f (goal <= 5)\n", l / (c + p)}'
awk -v a="$l1000" -v b="$l200" 'BEGIN {printf "1,000,000 / 200,000 keys      %.2f (goal <= 5.5)\n", a / b}'
