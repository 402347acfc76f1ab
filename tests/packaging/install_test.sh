#!/usr/bin/env bash
# Installs into a temporary prefix and validates what a desktop needs: the program beside its
# help file, the menu entry, the icons and the AppStream metainfo. With "deb", also builds the
# Debian package and checks its declared dependencies and contents.
set -euo pipefail
build=$1
mode=${2:-install}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ "$mode" = deb ]; then
    (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >/dev/null)
    deb=$(ls "$work"/glossmith_*.deb)
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for lib in libqt6widgets6 libqt6network6 libicu72; do
        grep -q "$lib" <<<"$depends" || { echo "no dependency on $lib"; exit 1; }
    done
    # Spelling needs dictionaries: the common ones are recommended.
    recommends=$(dpkg-deb -f "$deb" Recommends)
    for dict in hunspell-en-us hunspell-de-de hunspell-fr hunspell-es; do
        grep -q "$dict" <<<"$recommends" || { echo "does not recommend $dict: $recommends"; exit 1; }
    done
    # The programs are stripped: no debug sections to install.
    dpkg-deb -x "$deb" "$work/root"
    for program in usr/lib/glossmith/glossmith usr/bin/glossmith-cli; do
        if readelf -S "$work/root/$program" | grep -q '\.debug_'; then
            echo "$program carries debug sections"; exit 1
        fi
    done
    contents=$(dpkg-deb -c "$deb")
    for f in ./usr/lib/glossmith/glossmith ./usr/bin/glossmith \
             ./usr/share/applications/org.glossmith.Glossmith.desktop; do
        grep -q " $f" <<<"$contents" || { echo "package lacks $f"; exit 1; }
    done
    exit 0
fi

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
expect=(lib/glossmith/glossmith lib/glossmith/Glossmith.html bin/glossmith bin/glossmith-cli
        share/applications/org.glossmith.Glossmith.desktop
        share/metainfo/org.glossmith.Glossmith.metainfo.xml
        share/icons/hicolor/scalable/apps/glossmith.svg)
for size in 16 22 24 32 48 64 128 256; do
    expect+=("share/icons/hicolor/${size}x${size}/apps/glossmith.png")
done
for f in "${expect[@]}"; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
# bin/glossmith leads to the program in its own folder, where the help file is.
[ "$(readlink -f "$prefix/bin/glossmith")" = "$(readlink -f "$prefix/lib/glossmith/glossmith")" ]
# glossmith-cli in bin reads the editor's settings in lib/glossmith (the install is writable):
# its memory is the one the editor's [Memory] Database= names.
printf '[Memory]\r\nDatabase=%s\r\n' "$work/shared.sqlite" >"$prefix/lib/glossmith/glossmith.ini"
said=$(env -u GLOSSMITH_MEMORY "$prefix/bin/glossmith-cli" memory lookup --source-lang 1031 \
       --target-lang 1033 Datei 2>&1 || true)
grep -q "$work/shared.sqlite" <<<"$said" || { echo "the CLI did not use the editor's settings: $said"; exit 1; }
# Each PNG is as wide as its folder says (the width sits in bytes 16-19 of the file).
for size in 16 22 24 32 48 64 128 256; do
    width=$(od -An -tu1 -j16 -N4 "$prefix/share/icons/hicolor/${size}x${size}/apps/glossmith.png" |
            awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    [ "$width" = "$size" ] || { echo "the ${size}px icon is $width px wide"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/org.glossmith.Glossmith.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.glossmith.Glossmith.metainfo.xml"
