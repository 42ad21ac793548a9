#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those still missing.
# Asks for sudo when not run as root.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev libvorbis-dev
    nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
    libfribidi-dev librsvg2-bin locales xdg-utils
    desktop-file-utils appstream man-db
)
# The sanitizer, clang and fuzzing builds are made with clang (MAPPORA_PRESET is the Makefile's PRESET).
case "${MAPPORA_PRESET:-release}" in
    dev | clang | fuzz) packages+=(clang libclang-rt-dev) ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "error: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# Say what is coming, and how big, before it comes.
echo "The build needs these Debian packages: ${missing[*]}"
LC_ALL=C apt-get install --print-uris --no-install-recommends "${missing[@]}" 2>/dev/null |
    grep -E '^(Need to get|After this operation)' | sed 's/^/  /' || true
echo "Installing them now."
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
