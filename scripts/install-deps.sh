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
    libgit2-dev # stale translations from the files' version history
    libstemmer-dev # glossary terms in their inflected forms (Snowball)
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

# Microsoft's SARIF validator, for the test of `glossmith-cli check --format sarif` (it skips
# without it). Installed from npm into its own folder, not globally; Debian's nodejs and npm
# only where no npm is there yet. A machine without network goes on without it.
sarif_dir=/opt/glossmith-sarif
sarif_version=5.7.0
if [ ! -x "$sarif_dir/node_modules/.bin/sarif-multitool" ] && [ "$(id -u)" -eq 0 ]; then
    if ! command -v npm >/dev/null 2>&1; then
        apt-get install -y -qq --no-install-recommends nodejs npm >/dev/null ||
            echo "SARIF validator skipped: nodejs and npm could not be installed." >&2
    fi
    if command -v npm >/dev/null 2>&1; then
        mkdir -p "$sarif_dir"
        # Few retries: offline, npm would otherwise keep trying for over a minute.
        timeout 300 npm install --prefix "$sarif_dir" --no-audit --no-fund --loglevel=error \
            --fetch-retries 1 --fetch-retry-mintimeout 2000 --fetch-retry-maxtimeout 5000 \
            "@microsoft/sarif-multitool@$sarif_version" >/dev/null 2>&1 ||
            echo "SARIF validator skipped: npm could not install it (no network?)." >&2
    fi
fi
