#!/usr/bin/env bash
# The editor on a virtual display under a private session bus, read over AT-SPI. Skipped (exit
# 77) when the accessibility packages are not installed.
set -euo pipefail
program=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
for tool in dbus-run-session xvfb-run /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    { echo "skipped: python3-gi or gir1.2-atspi-2.0 is not installed"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/glossmith"
cp "$root/src/ui/shell/Glossmith.html" "$root/sample/German.lng" "$root/sample/English.lng" "$work/"
printf '[General]\r\nSourceFile=German.lng\r\nTargetFile=English.lng\r\n' >"$work/glossmith.ini"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1
export HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A virtual display now and then refuses its first client while the machine is busy ("could not
# connect to display"): that start, and only that, is tried again, at most three times.
for attempt in 1 2 3; do
    status=0
    xvfb-run -a -s '-screen 0 1280x800x24' \
        dbus-run-session -- /usr/bin/python3 "$root/tests/ui/shell/atspi_names.py" \
        "$work/glossmith" >"$work/output" 2>&1 || status=$?
    cat "$work/output"
    if [ "$status" -eq 0 ] || ! grep -q "could not connect to display" "$work/output"; then
        exit "$status"
    fi
    echo "the display refused the editor; starting it again (attempt $attempt)"
done
exit "$status"
