#!/usr/bin/env bash
# The layers of src/, lowest first: a file may include its own folder and the folders before it
# in its layer's order, and the core never a QtGui or QtWidgets header. Prints every include
# that runs the wrong way and fails when there is one (beyond the exceptions named below and in
# DESIGN.md).
set -u
src=${1:-$(dirname "$0")/../../src}
cd "$src" || exit 2

core=(langfiles document editor history review undo search checks spelling languages glossary memory navigation safety webtranslate)
ui=(editor undo search checks spelling languages memory glossary navigation safety webtranslate review shell)
# Known exceptions, each "file -> include", with its reason in DESIGN.md.
exceptions=()

rank() { # rank LAYER FOLDER
    local -n order=$1
    local i
    for i in "${!order[@]}"; do [ "${order[$i]}" = "$2" ] && { echo "$i"; return; }; done
    echo -1
}

bad=0
report() {
    local line="$1 -> $2"
    for e in "${exceptions[@]}"; do [ "$e" = "$line" ] && return; done
    echo "wrong way: $line"
    bad=$((bad + 1))
}

while IFS= read -r file; do
    layer=${file%%/*}
    rest=${file#*/}
    folder=${rest%%/*}
    while IFS= read -r inc; do
        case "$inc" in
        \<QtGui* | \<QtWidgets* | \<QWidget* | \<QAction* | \<QMenu* | \<QApplication* | \<QGuiApplication* | \<QMainWindow* | \<QDialog* | \<QLabel* | \<QPainter* | \<QColor* | \<QFont* | \<QIcon* | \<QPixmap* | \<QImage* | \<QTextDocument* | \<QKeyEvent* | \<QCursor* | \<QUndo*)
            [ "$layer" = core ] && report "$file" "$inc"
            continue
            ;;
        \<*) continue ;;
        esac
        inc=${inc//\"/}
        case "$inc" in
        core/* | ui/* | cli/*) ;;
        *) continue ;; # the file's own folder
        esac
        ilayer=${inc%%/*}
        irest=${inc#*/}
        ifolder=${irest%%/*}
        case "$layer:$ilayer" in
        core:ui | core:cli | ui:cli | cli:ui) report "$file" "$inc" ;;
        core:core)
            [ "$(rank core "$ifolder")" -gt "$(rank core "$folder")" ] && report "$file" "$inc" ;;
        ui:ui)
            [ "$(rank ui "$ifolder")" -gt "$(rank ui "$folder")" ] && report "$file" "$inc" ;;
        esac
        if [ "$inc" = ui/shell/mainwindow.h ] && [ "$folder" != shell ]; then
            report "$file" "$inc"
        fi
        # The command-line tool works on the document alone, never on the window's session.
        if [ "$layer" = cli ] && [ "$inc" = core/editor/editorsession.h ]; then
            report "$file" "$inc"
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*\([<"][^>"]*[>"]\).*/\1/p' "$file")
done < <(find core ui cli -name '*.h' -o -name '*.cpp' | sort)

# Beside src/, the tests, benchmarks and fuzz targets take the main window through
# ui/shell/editorwindow.h; its class stays inside src/ui/shell.
for other in ../tests ../bench ../fuzz; do
    [ -d "$other" ] || continue
    while IFS= read -r file; do
        report "${file#../}" ui/shell/mainwindow.h
    done < <(grep -rlE '#[[:space:]]*include[[:space:]]*"ui/shell/mainwindow\.h"' "$other" | sort)
done

# No side doors: a feature of src/ui finds by object name only widgets of its own folder (or
# Qt's own), never one another folder creates; it goes through the seam instead.
doors=0
while IFS=$'\t' read -r file name; do
    rest=${file#ui/}
    folder=${rest%%/*}
    [ "$folder" = shell ] && continue # the window itself
    quoted="\"$name\""
    own=$(grep -rhoF -- "$quoted" "ui/$folder" | wc -l)
    finds=$(grep -rhoE -- "(QStringLiteral|QLatin1String)\($quoted\)" "ui/$folder" | wc -l)
    if [ "$own" -le "$finds" ] && grep -rqF --exclude-dir="$folder" -- "$quoted" ui; then
        echo "side door: $file finds $quoted, a widget another folder creates"
        doors=$((doors + 1))
    fi
done < <(find ui -name '*.cpp' -o -name '*.h' | sort | xargs perl -0777 -ne \
    'print "$ARGV\t$1\n" while /findChild<[^>]*>\s*\(\s*(?:QStringLiteral|QLatin1String)\("([^"]+)"\)/g')

if [ "$bad" -gt 0 ]; then
    echo "$bad include(s) run the wrong way"
fi
if [ "$doors" -gt 0 ]; then
    echo "$doors lookup(s) of another folder's widget by object name"
fi
[ "$bad" -gt 0 ] || [ "$doors" -gt 0 ] && exit 1
echo "layers: no include runs the wrong way, no feature finds another's widget by name"
