#!/bin/sh
# Runs glossmith-cli check over the pairs make_pairs.py wrote, once with every check switched
# on (CATALOGUES/<domain>/all.json) and once with the defaults (default.json).
#
#   bench/catalogues/run_checks.sh CATALOGUES [CLI]
set -eu
dir=$1
cli=${2:-build/src/cli/glossmith-cli}
all=$("$cli" check --help | awk '/^Checks/ { on = 1; next } on && NF == 0 { exit }
    on { print $1 }' | grep -v '^spelling$' | paste -sd, -)
for pair in "$dir"/*/; do
    set -- "$pair"French.lng "$pair"English.lng "$pair"Spanish.lng
    "$cli" check "$pair"German.lng "$@" --format json --checks "$all" >"$pair"all.json || true
    "$cli" check "$pair"German.lng "$@" --format json >"$pair"default.json || true
done
echo "checks: $all"
