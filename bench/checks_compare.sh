#!/usr/bin/env bash
# Times `glossmith-cli check` on a generated pair beside `lngbench load-save` of the same pair
# and `pofilter` (translate-toolkit) on the same texts exported to PO, then the checks alone
# (`checkbench`). Usage: bench/checks_compare.sh [BUILD_DIR] [KEYS]
set -euo pipefail
build=${1:-build}
keys=${2:-200000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$build/bench/lngbench" gen "$keys" "$dir" >/dev/null
"$build/bench/lngbench" export-po "$dir" "$dir/po" >/dev/null
cp "$dir/English.lng" "$dir/Copy.lng"

run() { # label, command...
    local label=$1
    shift
    /usr/bin/time -f "$label: %e s wall, %U s user, %M KB peak" "$@" >/dev/null 2>"$dir/time" || true
    tail -n 1 "$dir/time"
}

echo "$keys keys"
run "lngbench load-save" "$build/bench/lngbench" load-save "$dir/German.lng" "$dir/Copy.lng"
run "glossmith-cli check" "$build/src/cli/glossmith-cli" check "$dir/German.lng" "$dir/English.lng"
run "glossmith-cli check --format json" "$build/src/cli/glossmith-cli" check "$dir/German.lng" \
    "$dir/English.lng" --format json
run "pofilter" pofilter --progress=none -i "$dir/po/English.po" -o "$dir/po/out.po"
"$build/bench/checkbench" "$dir/German.lng" "$dir/English.lng"
