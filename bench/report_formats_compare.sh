#!/usr/bin/env bash
# Times each report format of `glossmith-cli check` beside `--format json` on one generated
# pair, in turns (json, text, sarif, junit, github, json, ...), best of ROUNDS, and prints
# each as a ratio to json. Usage: bench/report_formats_compare.sh [BUILD_DIR] [KEYS] [ROUNDS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
keys=${2:-200000}
rounds=${3:-3}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$build/bench/lngbench" gen "$keys" "$dir" >/dev/null
# The generated translations are clean: give every fourth one a stray "%d" (an error) and
# two spaces in a row (a warning), so that the writers have findings to write.
awk '/^Key/ && ++n % 4 == 0 { sub(/\r$/, ""); $0 = $0 " %d  x\r" } { print }' \
    "$dir/English.lng" >"$dir/faulty" && mv "$dir/faulty" "$dir/English.lng"
cli=$build/src/cli/glossmith-cli
cd "$dir"
"$cli" check German.lng English.lng --write-baseline baseline.json >/dev/null 2>&1 || true

declare -A best
formats=(json text sarif junit github "json --baseline baseline.json")
for ((r = 0; r < rounds; r++)); do
    for f in "${formats[@]}"; do
        # shellcheck disable=SC2086 # the options of one entry are words
        /usr/bin/time -f "%e" -o time.txt "$cli" check German.lng English.lng --format $f \
            >/dev/null 2>&1 || true
        t=$(tail -n 1 time.txt)
        if [ -z "${best[$f]:-}" ] || awk "BEGIN{exit !($t < ${best[$f]})}"; then
            best[$f]=$t
        fi
    done
done
findings=$("$cli" check German.lng English.lng 2>/dev/null | wc -l) || true
echo "$keys keys, $findings findings, best of $rounds"
for f in "${formats[@]}"; do
    awk -v f="$f" -v t="${best[$f]}" -v j="${best[json]}" \
        'BEGIN{printf "%-32s %6.2f s  %5.2f x json\n", f, t, t / j}'
done
