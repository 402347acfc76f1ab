#!/bin/bash
# Builds the seed corpus of every fuzz target from the sample language files and a few
# hand-made files that reach the corners of the line reader.
# Usage: fuzz/make_seeds.sh SEED_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
samples="$here/../sample"
out=$1
rm -rf "$out"
mkdir -p "$out"/{fuzz_inifile,fuzz_utf8,fuzz_phrasecodec,fuzz_loadsave,fuzz_textops,fuzz_keymerge,fuzz_journal,fuzz_cli}
mkdir -p "$out"/{fuzz_spelltokenizer,fuzz_checks,fuzz_wordlist,fuzz_memory,fuzz_tbx,fuzz_reviewrecord}

extra=$(mktemp -d)
trap 'rm -rf "$extra"' EXIT
printf '[General]\rLangID=1031\rLangName=Deutsch\r\r[A]\rk=v\r' >"$extra/cr.lng"
printf '[General]\nLangID=0x407\n[A]\nk = v = w \n; c=1\n[ A ]\nk=x\n' >"$extra/lf.lng"
printf '\xef\xbb\xbf[General]\r\nLangName=\xc3\x84\r\n[B]\r\nx=\xe2\x82\xac\\n\\~\r\n' >"$extra/bom.lng"
printf '[General]\r\nTellora=3.5\r\n[A]\r\nk=a\0b\r\n' >"$extra/nul.lng"
printf 'before=1\r\n[a]\r\n[A]\r\nk=\r\n[a]\r\nk=2\r\n' >"$extra/dup.lng"

n=0
for file in "$samples"/*.lng "$extra"/*.lng; do
    n=$((n + 1))
    { printf '\x05\x09'; cat "$file"; } >"$out/fuzz_inifile/seed$n"
    grep -a -o '=.*' "$file" | head -40 | tr -d '\r' >"$out/fuzz_utf8/seed$n" || true
    iconv -f UTF-8 -t UTF-16LE "$file" >"$out/fuzz_phrasecodec/seed$n" 2>/dev/null || true
    { printf '\x13\x21'; iconv -f UTF-8 -t UTF-16LE "$file" 2>/dev/null || true; } \
        >"$out/fuzz_textops/seed$n"
done

# The check baseline ("%V" stands for the version) and memory files (0x01: edits to a real
# memory, none or a few; 0x00: the whole file).
mkdir -p "$out"/{fuzz_baseline,fuzz_memoryfile}
printf '{\n  "glossmithBaseline": 1,\n  "version": "%%V",\n  "findings": [\n    {"check":"printf","file":"English.lng","fingerprint":"0123456789abcdef0123456789abcdef","key":"A:B","message":"m"},\n    {"fingerprint":"0123456789abcdef0123456789abcdef"}\n  ]\n}\n' >"$out/fuzz_baseline/two"
printf '{"glossmithBaseline": 1, "version": "%%V", "findings": []}' >"$out/fuzz_baseline/empty"
printf '{"glossmithBaseline": 1, "version": "0.1", "findings": [[[[{}]]]]}' >"$out/fuzz_baseline/old"
printf '\x01' >"$out/fuzz_memoryfile/real"
printf '\x01\x06\x00\x04\xff\xff\xff\xff\x40\x00\x02\x0d\x00' >"$out/fuzz_memoryfile/edited"
printf '\x00SQLite format 3\x00\x10\x00\x01\x01\x00\x40\x20\x20' >"$out/fuzz_memoryfile/header"

# Loader pairs: options byte, the source's length (16 bits, little endian), source, target.
pair() {
    local options=$1 source=$2 target=$3 name=$4
    local length
    length=$(stat -c %s "$source")
    {
        printf "\\x$(printf %02x "$options")"
        printf "\\x$(printf %02x $((length & 255)))\\x$(printf %02x $((length >> 8)))"
        cat "$source" "$target"
    } >"$out/fuzz_loadsave/$name"
}
pair 6 "$samples/German.lng" "$samples/English.lng" de-en
pair 2 "$samples/German.lng" "$samples/French.lng" de-fr
pair 7 "$samples/German.lng" "$samples/English.lng" de-new
pair 0 "$extra/cr.lng" "$extra/lf.lng" cr-lf
pair 2 "$extra/dup.lng" "$extra/nul.lng" dup-nul
pair 6 "$extra/bom.lng" "$extra/dup.lng" bom-dup

# Merge triples: options byte, the lengths of base and theirs (16 bits, little endian), then
# base, theirs and ours.
triple() {
    local options=$1 base=$2 theirs=$3 ours=$4 name=$5
    local b t
    b=$(stat -c %s "$base")
    t=$(stat -c %s "$theirs")
    {
        printf "\\x$(printf %02x "$options")"
        printf "\\x$(printf %02x $((b & 255)))\\x$(printf %02x $((b >> 8)))"
        printf "\\x$(printf %02x $((t & 255)))\\x$(printf %02x $((t >> 8)))"
        cat "$base" "$theirs" "$ours"
    } >"$out/fuzz_keymerge/$name"
}
head -c 3000 "$samples/English.lng" >"$extra/base.lng"
sed 's/=\(.\)/=X\1/;t;' "$extra/base.lng" | sed '5,9d' >"$extra/theirs.lng"
sed 's/e/E/' "$extra/base.lng" >"$extra/ours.lng"
: >"$extra/empty.lng"
triple 0 "$extra/base.lng" "$extra/theirs.lng" "$extra/ours.lng" edits
triple 1 "$extra/base.lng" "$extra/theirs.lng" "$extra/ours.lng" edits-theirs
triple 0 "$extra/base.lng" "$extra/empty.lng" "$extra/ours.lng" emptied
triple 1 "$extra/dup.lng" "$extra/lf.lng" "$extra/cr.lng" dup-lf-cr
triple 0 "$extra/bom.lng" "$extra/nul.lng" "$extra/bom.lng" bom-nul
# Recovery journals: whole ones (each line after the first with its CRC-32), one cut short.
python3 - "$out/fuzz_journal" <<'PY'
import base64, sys, zlib
def line(payload):
    return b"%08x " % zlib.crc32(payload) + payload + b"\n"
def b64(data):
    return base64.b64encode(data)
head = (b"Glossmith recovery journal 2\n"
        + line(b"source " + b64(b"/p/English.lng") + b" " + b"ab" * 32)
        + line(b"target " + b64(b"/p/Deutsch.lng") + b" " + b"cd" * 32)
        + line(b"rows 5"))
records = [(1, "Öffnen"), (2, "Sichern\\nunter"), (4, "a\\~b ✓"), (1, "")]
body = b"".join(line(b"1700000000000 %d " % row + b64(text.encode())) for row, text in records)
for name, data in {"whole": head + body, "header": head, "cut": head + body[:-7]}.items():
    open(sys.argv[1] + "/" + name, "wb").write(data)
PY
# UI strings as 16-bit units behind a locale byte (tokenizer), and source/target pairs behind
# an options byte and the source's length in units (checks): the sample values line by line,
# with a few that carry placeholders, escapes, markup and accelerators.
strings=$(mktemp)
trap 'rm -rf "$extra" "$strings"' EXIT
paste -d '\t' <(grep -a '=' "$samples/English.lng" | cut -d= -f2- | tr -d '\r') \
    <(grep -a '=' "$samples/German.lng" | cut -d= -f2- | tr -d '\r') | head -60 >"$strings"
cat >>"$strings" <<'PAIRS'
Copied %d of %s files (%1$s, %-10lu)	%d von %s Dateien kopiert (%1$s, %-10lu)
Page %1 of %2, {0} {name:N2}	Seite %1 von %2, {0} {name:N2}
First line\nsecond\tthird \x41bc	Erste Zeile\nzweite\tdritte
<b>Bold</b> &amp; &Datei &&Co	<b>Fett</b> &amp; &Datei &&Co
See https://example.org/a?b=c or mail me@example.com	Siehe https://example.org/a?b=c
Use --all or -v in C:\Temp\x.lng	Nutze --all oder -v in C:\Temp\x.lng
Supprimer l'entrée et l’élément ?	Le porte-monnaie du grand-père
PAIRS
n=0
while IFS=$'\t' read -r source target; do
    n=$((n + 1))
    { printf "\\x$(printf %02x $((n % 4)))"; printf '%s' "$target" | iconv -f UTF-8 -t UTF-16LE; } \
        >"$out/fuzz_spelltokenizer/seed$n" 2>/dev/null || true
    units=$(printf '%s' "$source" | iconv -f UTF-8 -t UTF-16LE | wc -c)
    units=$((units / 2 > 255 ? 255 : units / 2))
    { printf "\\x$(printf %02x $((n % 16)))\\x$(printf %02x $units)"
      printf '%s%s' "$source" "$target" | iconv -f UTF-8 -t UTF-16LE; } \
        >"$out/fuzz_checks/seed$n" 2>/dev/null || true
done <"$strings"

# Word lists: a length byte for the word to add (16-bit units), the word, then the file.
wordlist() {
    local name=$1 word=$2 file=$3
    local units
    units=$(printf '%s' "$word" | iconv -f UTF-8 -t UTF-16LE | wc -c)
    { printf "\\x$(printf %02x $((units / 2)))"
      printf '%s' "$word" | iconv -f UTF-8 -t UTF-16LE
      printf "$file"; } >"$out/fuzz_wordlist/$name"
}
wordlist plain 'Zstandard' 'colour\nfavour\n'
wordlist crlf-bom 'Grüße' '\xef\xbb\xbfStraße\r\n  spaced  \r\n\r\nlast'
wordlist cr-only 'mot' 'un\rdeux\r'
wordlist bad-utf8 'neu' 'gut\n\xc3\x28bad\nover\xc0\x8along\n\xed\xa0\x80\nend'

# Glossaries: a byte choosing TBX (even) or CSV (odd), then the file.
{ printf '\x00'; cat <<'TBX'
<?xml version="1.0" encoding="UTF-8"?>
<martif type="TBX" xml:lang="en"><text><body>
<termEntry id="c1"><langSet xml:lang="de-DE"><tig><term>Datei</term></tig></langSet>
<langSet xml:lang="en"><ntig><termGrp><term>file &amp; folder</term></termGrp></ntig></langSet></termEntry>
</body></text></martif>
TBX
} >"$out/fuzz_tbx/tbx2"
{ printf '\x02'; cat <<'TBX'
<tbx type="TBX-Basic" xmlns="urn:iso:std:iso:30042:ed-2"><text><body>
<conceptEntry id="c1"><langSec xml:lang="fr"><termSec><term>fichier</term></termSec>
<termSec><term>document</term></termSec></langSec><langSec xml:lang="de"><termSec>
<term>Druckers Datei</term></termSec></langSec></conceptEntry></body></text></tbx>
TBX
} >"$out/fuzz_tbx/tbx3"
printf '\x01de,en,fr\r\nDatei,file,fichier\r\n"Speichern\nunter","Save ""As""",\r\n' \
    >"$out/fuzz_tbx/csv"
# Review records: a whole one (sections apart, an odd key, ignored findings), CR LF, foreign.
printf 'glossmith-review 1\n[Menu]\n0123456789abcdef Quit\n0000000000000001 [odd] = key\n!00000000000000ff printf Quit\n[Count]\n00000000000000a0 One\n[Menu]\n0000000000000002 Open\n' >"$out/fuzz_reviewrecord/whole"
printf 'glossmith-review 1\r\n[]\r\n0123456789abcdef \r\n!0000000000000004 length \r\n' >"$out/fuzz_reviewrecord/crlf-empty-names"
printf '[Menu]\nQuit=Exit\n' >"$out/fuzz_reviewrecord/foreign"
printf 'glossmith-review 1\n[Menu]\n0123456789abcdef Quit\n!00000000000000ff printf Quit\n!00000000000000aa needs-review Quit\n!00000000000000bb needs-review Open\n' >"$out/fuzz_reviewrecord/needs-review"
# A record git left conflicts in (diff3 style too), and one of about 100 KiB: inputs of that
# size run with -max_len=131072.
printf 'glossmith-review 1\n[Menu]\n<<<<<<< HEAD\n0000000000000001 Quit\n!0000000000000003 printf Quit\n||||||| base\n0000000000000009 Quit\n=======\n0000000000000002 Quit\n[Other]\n0000000000000004 Key\n>>>>>>> theirs\n0000000000000005 Last\n' >"$out/fuzz_reviewrecord/conflict"
{
    printf 'glossmith-review 1\n'
    for section in $(seq 1 40); do
        printf '[Section%d]\n' "$section"
        for key in $(seq 1 80); do
            printf '%016x Key%d_%d\n' $((section * 1000 + key)) "$section" "$key"
        done
        printf '!%016x printf Key%d_1\n' "$section" "$section"
    done
} >"$out/fuzz_reviewrecord/large"
# History cache bodies as QDataStream writes them (the target seals them): a null identity,
# a 20-byte head, no grafts, no cut; two answers / a cut and none / a count of 2^40.
mkdir -p "$out/fuzz_historycache"
printf '\xff\xff\xff\xff\x00\x00\x00\x1401234567890123456789\xff\xff\xff\xff\xff\xff\xff\xff\x00\x00\x00\x00\x00\x00\x00\x02\x00\x00\x00\x03S\nA\x00\x00\x00\x04Eins\x00\x00\x00\x03S\nB\x00\x00\x00\x00' \
    >"$out/fuzz_historycache/two-answers"
printf '\x00\x00\x00\x00\x00\x00\x00\x1401234567890123456789\x00\x00\x00\x00\x00\x00\x00\x04\x00c\x00u\x00\x00\x00\x00\x00\x00\x00\x00' \
    >"$out/fuzz_historycache/cut"
printf '\xff\xff\xff\xff\x00\x00\x00\x1401234567890123456789\xff\xff\xff\xff\xff\xff\xff\xff\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x01S' \
    >"$out/fuzz_historycache/huge-count"
{
    printf '\xff\xff\xff\xff\x00\x00\x00\x1401234567890123456789\xff\xff\xff\xff\xff\xff\xff\xff\x00\x00\x00\x00\x00\x00\x0b\xb8'
    for key in $(seq 1000 3999); do
        printf '\x00\x00\x00\x07S\nK%d\x00\x00\x00\x08Wert%d' "$key" "$key"
    done
} >"$out/fuzz_historycache/three-thousand-answers"
