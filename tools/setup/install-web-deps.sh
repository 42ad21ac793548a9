#!/usr/bin/env bash
# Installs what the browser build and its test need, only what is still missing (fontTools
# cuts the web fonts down to the game's characters; vorbis-tools, opus-tools and lame make the
# browser's sound files):
# Emscripten and headless Chromium from Debian, playwright-core from npm (it drives the
# system's Chromium; no browser is downloaded). Exits non-zero when something cannot be
# installed, so `make test` can skip the browser test instead of failing.
set -euo pipefail
cd "$(dirname "$0")/../.."

packages=(emscripten chromium-headless-shell nodejs npm python3-fonttools vorbis-tools opus-tools lame)
missing=()
for p in "${packages[@]}"; do
    # Node and npm may come from elsewhere (nodesource packages): the commands are enough.
    if [ "$p" = nodejs ] && command -v node >/dev/null; then continue; fi
    if [ "$p" = npm ] && command -v npm >/dev/null; then continue; fi
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "error: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
        sudo="sudo"
    fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    # Say what is coming before it comes: with their dependencies these are about 1 GB.
    echo "The browser build and its test need these Debian packages: ${missing[*]}"
    LC_ALL=C apt-get install --print-uris --no-install-recommends "${missing[@]}" 2>/dev/null |
        grep -E '^(Need to get|After this operation)' | sed 's/^/  /' || true
    echo "  (make test MAPPORA_WEB_TESTS=OFF leaves the browser build and its test out)"
    echo "Installing them now."
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f tests/web/node_modules/playwright-core/package.json ]; then
    echo "Installing playwright-core for the browser test (from npm, about 10 MB; no browser is downloaded)"
    (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
