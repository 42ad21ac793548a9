#!/bin/sh
# Rebuilds data/sounds/*.ogg: the cues from cues.py, the music from the score in score.py
# played through fluidsynth with the FluidR3 General MIDI soundfont. The build never runs
# this; its outputs are committed.
# Needs (Debian): python3 python3-numpy fluidsynth fluid-soundfont-gm vorbis-tools.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../data/sounds"
soundfont=${SOUNDFONT:-/usr/share/sounds/sf2/FluidR3_GM.sf2}
python=${PYTHON:-python3}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# Cues: mono, Vorbis quality 4.
"$python" "$here/cues.py" "$tmp/cues"
for f in "$tmp"/cues/*.wav; do
    # a fixed serial number keeps the output identical from run to run
    oggenc -Q -q 4 --serial 1 -o "$out/$(basename "$f" .wav).ogg" "$f"
done

# Music: three passes rendered, the middle one kept (see master.py), at -23 LUFS, stereo,
# Vorbis quality 3 (about 110 kbit/s; what the download budget allows for two minute-long loops).
"$python" "$here/score.py" "$tmp/score" > "$tmp/pieces"
while read -r name bpm seconds; do
    fluidsynth -ni -q -F "$tmp/$name.wav" -r 44100 -g 0.6 -o synth.chorus.active=0 "$soundfont" \
        "$tmp/score/$name.mid"
    "$python" "$here/master.py" "$tmp/$name.wav" "$tmp/${name}_loop.wav" "$seconds" "$seconds" -23
    oggenc -Q -q 3 --serial 1 -o "$out/music_$name.ogg" "$tmp/${name}_loop.wav"
done < "$tmp/pieces"
ls -l "$out"
