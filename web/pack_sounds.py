#!/usr/bin/env python3
"""The browser's sound files, made from data/sounds with Debian's encoders (oggdec, opusenc, lame).

The music leaves the page's package: each loop becomes OUT/sounds/NAME.opus (Ogg Opus at 32 kbit/s,
what Chromium and Firefox play; under half the size of the desktop's Vorbis) and NAME.mp3 (for
browsers without Ogg, such as Safari before 17.4), and the page fetches the one it plays once
the game runs. The cues stay in the package as Vorbis; an MP3 of each is fetched only by a
browser that cannot play Vorbis.

Encoders and decoders shift a file by a few milliseconds of start-up delay, and not all of them
say by how much, so a loop is encoded with a quarter second of its own end before it and of its
start after it: any stretch of its length from about that point on is the loop, seamlessly, and
the page loops from `loop[0]` for `loop[1]` seconds. The index (INDEX_OUT) lists each sound's
formats and loop for the page.

    pack_sounds.py SOURCE_SOUNDS OUT_DIR INDEX_OUT
"""
import json
import os
import subprocess
import sys
import tempfile
import wave

PAD = 0.25          # seconds of the loop's own sound on each side
OPUS_KBPS = '32'
MP3_QUALITY = '5'   # lame's VBR scale: about 130 kbit/s for the music


def run(*cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


def padded_loop(ogg, wav_out):
    """Decodes `ogg` and writes it with PAD seconds of its end before and of its start after;
    answers the loop's length in seconds."""
    with tempfile.TemporaryDirectory() as tmp:
        plain = os.path.join(tmp, 'plain.wav')
        run('oggdec', '-Q', '-o', plain, ogg)
        with wave.open(plain, 'rb') as w:
            params = w.getparams()
            frames = w.readframes(w.getnframes())
    step = params.nchannels * params.sampwidth
    count = len(frames) // step
    pad = min(int(PAD * params.framerate), count) * step
    with wave.open(wav_out, 'wb') as w:
        w.setnchannels(params.nchannels)
        w.setsampwidth(params.sampwidth)
        w.setframerate(params.framerate)
        w.writeframes(frames[len(frames) - pad:] + frames + frames[:pad])
    return count / params.framerate, pad / step / params.framerate


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source, out, index_out = sys.argv[1:]
    os.makedirs(os.path.join(out, 'sounds'), exist_ok=True)
    index = {}
    with tempfile.TemporaryDirectory() as tmp:
        for name in sorted(os.listdir(source)):
            if not name.endswith('.ogg'):
                continue
            stem = name[:-4]
            ogg = os.path.join(source, name)
            target = os.path.join(out, 'sounds', stem)
            if stem.startswith('music_'):
                wav = os.path.join(tmp, stem + '.wav')
                length, pad = padded_loop(ogg, wav)
                run('opusenc', '--quiet', '--bitrate', OPUS_KBPS, '--serial', '1', wav, target + '.opus')
                run('lame', '--quiet', '--noreplaygain', '-V', MP3_QUALITY, wav, target + '.mp3')
                index['sounds/' + name] = {'formats': ['opus', 'mp3'], 'loop': [round(pad, 6), round(length, 6)]}
            else:
                wav = os.path.join(tmp, stem + '.wav')
                run('oggdec', '-Q', '-o', wav, ogg)
                run('lame', '--quiet', '--noreplaygain', '-V', '4', wav, target + '.mp3')
                index['sounds/' + name] = {'formats': ['ogg', 'mp3']}
    with open(index_out + '.tmp', 'w') as f:
        json.dump({'dir': 'sounds/', 'sounds': index}, f, separators=(',', ':'), sort_keys=True)
    os.replace(index_out + '.tmp', index_out)


if __name__ == '__main__':
    main()
