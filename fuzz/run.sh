#!/bin/bash
# Runs every fuzz target for SECONDS seconds, one after the other, at low priority.
# Usage: fuzz/run.sh SECONDS [TARGET...]   (TARGET may be NAME:SECONDS to give it its own time)
# Needs the fuzz build: CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja \
#   -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLOSSMITH_FUZZ=ON -DGLOSSMITH_CORE_ONLY=ON
#   cmake --build build-fuzz --target fuzz_all
# The corpus grows in $BUILD/fuzz-corpus/<target>; a finding is kept as
# $BUILD/fuzz-findings/<target>-crash-... and the run of that target stops there.
set -uo pipefail
# A small quarantine: with ASan's default of 256 MB every input touches fresh pages, and the
# page faults cost more than the targets themselves on these machines. No allocation stacks:
# recording them is a sixth of the store target's time; replay a finding without this option
# to see them.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:malloc_context_size=0}
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD:-$here/../build-fuzz}
seconds=${1:?usage: run.sh SECONDS [TARGET...]}
shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(fuzz_inifile fuzz_utf8 fuzz_phrasecodec fuzz_loadsave fuzz_textops fuzz_keymerge
        fuzz_journal fuzz_cli fuzz_spelltokenizer fuzz_checks fuzz_wordlist fuzz_memory fuzz_tbx
        fuzz_reviewrecord fuzz_baseline fuzz_memoryfile)
    targets+=(fuzz_historycache)
fi

"$here/make_seeds.sh" "$build/fuzz-seeds"
mkdir -p "$build/fuzz-findings" "$build/fuzz-logs"
status=0
for entry in "${targets[@]}"; do
    target=${entry%%:*}
    limit=$seconds
    [ "$entry" != "$target" ] && limit=${entry#*:}
    corpus="$build/fuzz-corpus/$target"
    mkdir -p "$corpus" "$build/fuzz-seeds/$target"
    log="$build/fuzz-logs/$target.log"
    # Every earlier finding must pass before new inputs are tried.
    for finding in "$here"/regressions/"$target"-*; do
        [ -e "$finding" ] || continue
        if ! "$build/fuzz/$target" "$finding" >"$log" 2>&1; then
            echo "== $target: regression $(basename "$finding") fails (log: $log)"
            status=1
            continue 2
        fi
    done
    # Short inputs run faster and reach the same logic; the loader needs room for two files.
    # Readers of XML, JSON, records, CSV and database files get room for deep nesting and long
    # lines, whose faults a short input never shows.
    case $target in
    fuzz_baseline | fuzz_memoryfile) maxlen=65536 ;;
    fuzz_loadsave | fuzz_keymerge) maxlen=4096 ;;
    fuzz_utf8 | fuzz_wordlist) maxlen=256 ;;
    # Records and caches of real pairs run to many KiB.
    fuzz_tbx | fuzz_reviewrecord | fuzz_historycache) maxlen=131072 ;;
    *) maxlen=512 ;;
    esac
    echo "== $target for ${limit}s (log: $log)"
    nice -n 19 "$build/fuzz/$target" -max_total_time="$limit" -timeout=10 \
        -rss_limit_mb=2048 -max_len=$maxlen -print_final_stats=1 \
        -artifact_prefix="$build/fuzz-findings/$target-" \
        "$corpus" "$build/fuzz-seeds/$target" >"$log" 2>&1
    rc=$?
    grep -E '^stat::number_of_executed_units|^Done [0-9]+ runs' "$log" || true
    if [ $rc -ne 0 ]; then
        echo "   FINDING (exit $rc):"
        grep -E 'ERROR|check failed|SUMMARY|Test unit written' "$log" | head -5
        status=1
    fi
done
exit $status
