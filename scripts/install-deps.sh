#!/usr/bin/env bash
# Installs what building, testing and running Glossmith need, from Debian's packages.
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libicu-dev
    googletest libgtest-dev libgmock-dev
    clang libclang-rt-dev
    fonts-liberation fonts-noto-core fonts-noto-cjk
    xvfb xauth
    libsqlite3-dev
    libssl-dev
    libedlib-dev
    gettext translate-toolkit
    desktop-file-utils appstream
    libnuspell-dev
    strace # the test that glossmith-cli starts once
    # The test that reads the editor's controls as a screen reader does, over AT-SPI.
    at-spi2-core dbus-daemon python3-gi gir1.2-atspi-2.0
    # Spelling dictionaries: the sample languages and the common ones.
    hunspell-de-de hunspell-en-us hunspell-en-gb hunspell-fr hunspell-es hunspell-it
    hunspell-pt-pt hunspell-pt-br hunspell-nl hunspell-pl
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages; run this script as root (or with sudo)." >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
