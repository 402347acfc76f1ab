#!/bin/bash
# Load and save of a language pair against the floor of the same bytes, side by side in one run.
#
# Usage: bench/loadsave_compare.sh [BUILD_DIR] [RUNS] [BASELINE_BUILD_DIR]
#
# Generates pairs of 200,000 and 1,000,000 keys (lngbench gen) and then, RUNS times in turn so
# that a busy machine weighs on every command alike:
#   cat      cat German.lng English.lng > /dev/null
#   cp+sync  cp English.lng copy && sync copy
#   lngbench lngbench load-save German.lng E.lng (the editor's own load, and its save in place)
# for both sizes, and the lngbench of BASELINE_BUILD_DIR (an earlier version) beside it when
# given. Prints the median of each (wall clock of the whole command, process start included),
# the processor time (user + system) and peak RSS of the lngbench runs, and the ratios the
# goals are stated in.
set -euo pipefail
build=${1:-build}
runs=${2:-5}
baseline=${3:-}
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

loadsave() { # dir name [program]: a fresh copy of the target each time, so every save writes
    # the same bytes. Also keeps the program's own load + save time (no process start or end).
    cp "$1/English.lng" "$1/E.lng"
    sync "$1/E.lng"
    local start end out
    start=$(now)
    out=$(/usr/bin/time -f "%U %S %M" -o "$work/time" "${3:-$lngbench}" load-save "$1/German.lng" "$1/E.lng" 2>/dev/null)
    end=$(now)
    times[$2]+="$(((end - start) / 1000000)) "
    times[$2.cpu]+="$(awk '{printf "%d", ($1 + $2) * 1000}' "$work/time") "
    times[$2.rss]+="$(awk '{printf "%d", $3 / 1024}' "$work/time") "
    times[$2.inner]+="$(awk '{for (i = 1; i < NF; i++) if ($i == "load" || $i == "save") s += $(i + 1)} END {printf "%d", s}' <<<"$out") "
}
catboth() { cat "$1/German.lng" "$1/English.lng" >/dev/null; }
cpsync() { cp "$1/English.lng" "$1/copy" && sync "$1/copy"; }

for ((i = 0; i < runs; i++)); do
    record cat catboth "$work/k200"
    record cpsync cpsync "$work/k200"
    loadsave "$work/k200" load200
    loadsave "$work/k1000" load1000
    if [ -n "$baseline" ]; then
        loadsave "$work/k200" base200 "$baseline/bench/lngbench"
        loadsave "$work/k1000" base1000 "$baseline/bench/lngbench"
    fi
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
i200=$(median "${times[load200.inner]}")
i1000=$(median "${times[load1000.inner]}")
echo "load + save, 200,000 keys      $l200 (inside the program: $i200)"
echo "load + save, 1,000,000 keys    $l1000 (inside the program: $i1000)"
echo "processor time, 200,000 / 1,000,000 keys  $(median "${times[load200.cpu]}") / $(median "${times[load1000.cpu]}")"
echo "peak RSS (MiB), 200,000 / 1,000,000 keys  $(median "${times[load200.rss]}") / $(median "${times[load1000.rss]}")"
echo "files of 200,000 keys          $bytes bytes"
echo "200,000 keys: $detail200"
echo "1,000,000 keys: $detail1000"
if [ -n "$baseline" ]; then
    b200=$(median "${times[base200]}")
    b1000=$(median "${times[base1000]}")
    echo "baseline load + save, 200,000 keys    $b200 (inside: $(median "${times[base200.inner]}"))"
    echo "baseline load + save, 1,000,000 keys  $b1000 (inside: $(median "${times[base1000.inner]}"))"
    echo "baseline processor time, 200,000 / 1,000,000 keys  $(median "${times[base200.cpu]}") / $(median "${times[base1000.cpu]}")"
    echo "baseline peak RSS (MiB), 200,000 / 1,000,000 keys  $(median "${times[base200.rss]}") / $(median "${times[base1000.rss]}")"
    cp "$work/k200/English.lng" "$work/k200/E.lng"
    echo "baseline 200,000 keys: $("$baseline/bench/lngbench" load-save "$work/k200/German.lng" "$work/k200/E.lng")"
    awk -v a="$b200" -v b="$l200" 'BEGIN {printf "baseline / now, 200,000 keys   %.2f\n", a / b}'
    awk -v a="$b1000" -v b="$b200" 'BEGIN {printf "baseline 1,000,000 / 200,000   %.2f\n", a / b}'
fi
awk -v l="$l200" -v i="$i200" -v c="$cat" -v p="$cpsync" 'BEGIN {printf "load+save / (cat + cp+sync)   %.2f whole command, %.2f inside the program (goal <= 5)\n", l / (c + p), i / (c + p)}'
awk -v a="$l1000" -v b="$l200" -v c="$i1000" -v d="$i200" 'BEGIN {printf "1,000,000 / 200,000 keys      %.2f whole command, %.2f inside the program (goal <= 5.5)\n", a / b, c / d}'
awk -v r="$(median "${times[load200.rss]}")" -v b="$bytes" 'BEGIN {printf "peak RSS / bytes of the files   %.2f (goal <= 4)\n", r * 1048576 / b}'
