#!/bin/bash
# The price of starting once: lngbench load-save of 200,000 keys as the programs now run
# (one start, glibc's malloc as the user's environment sets it) beside the same binary under
# GLIBC_TUNABLES=glibc.malloc.hugetlb=1, the setting the programs once gave themselves by
# starting a second time. Side by side, in turn, RUNS times; medians in ms.
#
# Usage: bench/hugepages_compare.sh [BUILD_DIR] [RUNS] [KEYS]
set -euo pipefail
build=${1:-build}
runs=${2:-7}
keys=${3:-200000}
lngbench=$build/bench/lngbench
[ -x "$lngbench" ] || { echo "no $lngbench (build the benchmarks first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$lngbench" gen "$keys" "$work" >/dev/null
echo "THP: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown)"

now() { date +%s%N; }
median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
declare -A whole inner
run() { # name [env...]
    local name=$1 start end out
    shift
    cp "$work/English.lng" "$work/E.lng"
    sync "$work/E.lng"
    start=$(now)
    out=$(env "$@" "$lngbench" load-save "$work/German.lng" "$work/E.lng" 2>/dev/null)
    end=$(now)
    whole[$name]+="$(((end - start) / 1000000)) "
    inner[$name]+="$(awk '{for (i = 1; i < NF; i++) if ($i == "load" || $i == "save") s += $(i + 1)} END {printf "%d", s}' <<<"$out") "
}
for ((i = 0; i < runs; i++)); do
    run once
    run hugetlb GLIBC_TUNABLES=glibc.malloc.hugetlb=1
done
for name in once hugetlb; do
    printf '%-8s whole command %5s ms   load + save inside %5s ms\n' "$name" \
        "$(median "${whole[$name]}")" "$(median "${inner[$name]}")"
done
