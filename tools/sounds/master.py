#!/usr/bin/env python3
"""Cuts one pass out of a rendered piece and brings it to its loudness (needs numpy).

The piece was rendered three times in a row; the middle pass, [start, start + length),
already holds the tails of the notes of the pass before it, exactly as it will when it loops
on itself, so its end runs on into its start without a seam.

    python3 master.py IN.wav OUT.wav START_SECONDS LENGTH_SECONDS LUFS
"""
import sys
import wave

import numpy as np

from loudness import loudness


def read(path):
    with wave.open(path, 'rb') as w:
        rate, channels, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
        data = w.readframes(w.getnframes())
    assert width == 2, 'expects 16-bit WAV'
    return rate, np.frombuffer(data, '<i2').reshape(-1, channels).astype(float) / 32768


def join_sharpness(x):
    """Largest second difference across the loop point, and the 99.9th percentile elsewhere."""
    wrapped = np.concatenate([x[-2:], x[:2]])
    join = np.max(np.abs(wrapped[2:] - 2 * wrapped[1:-1] + wrapped[:-2]))
    d2 = np.abs(x[2:] - 2 * x[1:-1] + x[:-2])
    return join, np.percentile(d2, 99.9), np.max(d2)


def main():
    src, dst, start, length, target = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])
    rate, x = read(src)
    i0, n = int(round(start * rate)), int(round(length * rate))
    x = x[i0:i0 + n].copy()
    assert len(x) == n, 'the render is shorter than its passes'
    gain = 10 ** ((target - loudness(x, rate)) / 20)
    x *= gain
    peak = np.max(np.abs(x))
    assert peak < 10 ** (-1 / 20), 'peak %.1f dBFS: too loud for its target' % (20 * np.log10(peak))
    with wave.open(dst, 'wb') as w:
        w.setnchannels(x.shape[1])
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(np.clip(np.round(x * 32767), -32767, 32767).astype('<i2').tobytes())
    join, p999, top = join_sharpness(x)
    print('%s: %.1f s, %.1f LUFS, peak %.1f dBFS, join %.4f (elsewhere 99.9%% %.4f, max %.4f)' %
          (dst, n / rate, loudness(x, rate), 20 * np.log10(peak), join, p999, top))


if __name__ == '__main__':
    main()
