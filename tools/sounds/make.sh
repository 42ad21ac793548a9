#!/bin/sh
# Rebuilds data/sounds/*.ogg from synth.py. Needs python3 and oggenc (Debian: vorbis-tools).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../data/sounds"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 "$here/synth.py" "$tmp"
mkdir -p "$out"
for f in "$tmp"/*.wav; do
    name=$(basename "$f" .wav)
    case "$name" in
        music_*) quality=1 ;;  # loops: modest bitrate keeps the download small
        *) quality=4 ;;
    esac
    # a fixed serial number keeps the output identical from run to run
    oggenc -Q -q "$quality" --serial 1 -o "$out/$name.ogg" "$f"
done
ls -l "$out"
