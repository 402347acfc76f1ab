#!/bin/bash
# Builds the seed corpus of every fuzz target from the sample language files and a few
# hand-made files that reach the corners of the line reader.
# Usage: fuzz/make_seeds.sh SEED_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
samples="$here/../sample"
out=$1
rm -rf "$out"
mkdir -p "$out"/{fuzz_inifile,fuzz_utf8,fuzz_phrasecodec,fuzz_loadsave,fuzz_textops,fuzz_journal}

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
