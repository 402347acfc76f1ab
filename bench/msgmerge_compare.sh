#!/bin/sh
# Times "lngbench update-all" against msgmerge doing the same merge on gettext files made from
# the same data, side by side in one run.
#
#   bench/msgmerge_compare.sh [LNGBENCH] [KEYS] [TARGETS]
#
# LNGBENCH defaults to build-release/bench/lngbench (build it with -DCMAKE_BUILD_TYPE=Release),
# KEYS to 20000 phrase keys in the master, TARGETS to 20 language files besides the master.
# msgmerge runs with --no-fuzzy-matching, as the language files know no fuzzy match; FUZZY=1
# adds a run with msgmerge's default fuzzy matching (slow: quadratic in the new messages).
set -eu

LNGBENCH=${1:-build-release/bench/lngbench}
KEYS=${2:-20000}
TARGETS=${3:-20}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

now() { date +%s%N; }
ms() { echo "$1 $2" | awk '{ printf "%.0f", ($2 - $1) / 1e6 }'; }

# German.lng and English.lng, then the other targets varied from English.lng: each has its own
# LangID and name, lacks a different nineteenth of the keys and words some texts differently.
"$LNGBENCH" gen "$KEYS" "$WORK/lng" >/dev/null
i=1
while [ "$i" -lt "$TARGETS" ]; do
    awk -v i="$i" 'BEGIN { FS = OFS = "="; ORS = "\r\n" }
        { sub(/\r$/, "") }
        /^LangID=/ { $2 = 1033 + i }
        /^LangName=/ { $2 = "Language" i }
        /^Key[0-9]+=/ {
            n = substr($1, 4) + 0
            if (n % 19 == i - 1) next
            if (n % 7 == i % 7) $2 = $2 " v" i
        }
        { print }' "$WORK/lng/English.lng" >"$WORK/lng/Language$i.lng"
    i=$((i + 1))
done

"$LNGBENCH" export-po "$WORK/lng" "$WORK/po" >/dev/null
cp -r "$WORK/po" "$WORK/po-fuzzy"

t0=$(now)
"$LNGBENCH" update-all "$WORK/lng" --newer yes
t1=$(now)
for po in "$WORK/po"/*.po; do
    msgmerge --quiet --update --backup=none --no-fuzzy-matching "$po" "$WORK/po/German.pot"
done
t2=$(now)

ratio() { echo "$1 $2" | awk '{ printf "%.1f", $1 / $2 }'; }
lng=$(ms "$t0" "$t1")
merge=$(ms "$t1" "$t2")
echo "$TARGETS files x $KEYS keys, merged with the master (wall-clock, process start included):"
echo "  lngbench update-all               $lng ms"
echo "  msgmerge --no-fuzzy-matching      $merge ms ($(ratio "$merge" "$lng")x the time of lngbench)"
if [ "${FUZZY:-0}" = 1 ]; then
    t3=$(now)
    for po in "$WORK/po-fuzzy"/*.po; do
        msgmerge --quiet --update --backup=none "$po" "$WORK/po-fuzzy/German.pot"
    done
    fuzzy=$(ms "$t3" "$(now)")
    echo "  msgmerge (fuzzy matching)         $fuzzy ms ($(ratio "$fuzzy" "$lng")x)"
fi
