#!/usr/bin/env python3
"""Synthesises the game's sound cues as 16-bit mono WAV files (needs numpy).

Made for phone and laptop speakers: every cue is filtered above 300 Hz (small speakers
reproduce little below it), starts with a struck attack (a short noise burst and fast
envelopes), and is normalised in loudness: the cues to -16 LUFS, the button click to
-24 LUFS (a tick under the finger, not an event), with peaks held at -3 dBFS or below so a
cue over the music never reaches full scale. A fixed seed gives the same samples every run.

    python3 cues.py OUT_DIR
"""
import os
import sys
import wave

import numpy as np

from loudness import loudness, highpass, biquad_bandpass

RATE = 44100
rng = np.random.default_rng(7)


def t_axis(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


def env(t, attack, decay):
    """Struck envelope: a linear attack of `attack` s, then an exponential decay (time constant)."""
    a = np.clip(t / max(attack, 1e-4), 0, 1)
    return a * np.exp(-np.maximum(t - attack, 0) / decay)


def place(buf, start, sound):
    i = int(start * RATE)
    n = min(len(sound), len(buf) - i)
    buf[i:i + n] += sound[:n]


def bar(freq, seconds, decay, bright=1.0):
    """A struck bar (marimba, glockenspiel): inharmonic partials that die faster the higher."""
    t = t_axis(seconds)
    out = np.zeros_like(t)
    for ratio, amp, d in ((1.0, 1.0, 1.0), (3.93, 0.35 * bright, 0.35), (9.54, 0.12 * bright, 0.15)):
        if freq * ratio > 15000:
            continue  # above what the encoder keeps; it would only whistle
        out += amp * np.sin(2 * np.pi * freq * ratio * t) * env(t, 0.002, decay * d)
    return out


def bell(freq, seconds, decay):
    """A small bell for sparkle: bright, slightly inharmonic."""
    t = t_axis(seconds)
    out = np.zeros_like(t)
    for ratio, amp in ((1.0, 1.0), (2.76, 0.5), (5.40, 0.25), (8.93, 0.12)):
        if freq * ratio > 15000:
            continue
        out += amp * np.sin(2 * np.pi * freq * ratio * t) * env(t, 0.001, decay / ratio ** 0.5)
    return out


def noise_burst(seconds, low, high, decay):
    t = t_axis(seconds)
    n = rng.standard_normal(len(t))
    return biquad_bandpass(n, (low * high) ** 0.5, (low * high) ** 0.5 / (high - low), RATE) * env(t, 0.0005, decay)


def saw(freq, t, partials=12):
    out = np.zeros_like(t)
    for k in range(1, partials + 1):
        if freq * k > 12000:
            break
        out += np.sin(2 * np.pi * freq * k * t) / k
    return out


def brass(freq, seconds, decay=0.5):
    """A soft brass-like note: a sawtooth whose upper partials swell in with the attack."""
    t = t_axis(seconds)
    tone = saw(freq, t, 10)
    bright = saw(freq, t, 3)
    swell = np.clip(t / 0.05, 0, 1)
    e = env(t, 0.012, decay) * np.clip((seconds - t) / 0.05, 0, 1)
    return (bright * (1 - swell) * 0.6 + tone * swell) * e


def right():
    # Two quick rising marimba notes (E6, B6) with a glockenspiel sparkle and a bright tick.
    buf = np.zeros(int(0.75 * RATE))
    place(buf, 0.0, bar(midi(88), 0.7, 0.18))
    place(buf, 0.075, bar(midi(95), 0.65, 0.22) * 1.1)
    place(buf, 0.075, bell(midi(107), 0.5, 0.25) * 0.25)
    place(buf, 0.0, noise_burst(0.03, 4000, 9000, 0.006) * 0.3)
    place(buf, 0.075, noise_burst(0.05, 6000, 12000, 0.012) * 0.2)
    return buf


def wrong():
    # A soft low buzz, two short falling steps (F4, C#4): a filtered sawtooth with a little noise.
    buf = np.zeros(int(0.5 * RATE))
    for start, note, length in ((0.0, 65, 0.14), (0.15, 61, 0.28)):
        t = t_axis(length)
        tone = saw(midi(note), t, 14) * env(t, 0.006, 0.12) * np.clip((length - t) / 0.03, 0, 1)
        tone += 0.15 * saw(midi(note) * 1.006, t, 14) * env(t, 0.006, 0.12) * np.clip((length - t) / 0.03, 0, 1)
        place(buf, start, tone)
        place(buf, start, noise_burst(0.03, 800, 3000, 0.008) * 0.15)
    return biquad_bandpass(buf, 900, 0.6, RATE)


def click():
    # A short wooden tick: a band of noise around 3 kHz and a 1.6 kHz knock of 20 ms.
    buf = np.zeros(int(0.07 * RATE))
    t = t_axis(0.06)
    place(buf, 0, np.sin(2 * np.pi * 1600 * t) * env(t, 0.0005, 0.008))
    place(buf, 0, noise_burst(0.02, 2000, 6000, 0.003) * 0.7)
    return buf


def win():
    # A fanfare: a rising brass arpeggio (C5 E5 G5) into a held C6 chord, with bells on top.
    buf = np.zeros(int(1.9 * RATE))
    for i, note in enumerate((72, 76, 79)):
        place(buf, i * 0.12, brass(midi(note), 0.16, 0.3) * 0.8)
        place(buf, i * 0.12, bar(midi(note + 12), 0.3, 0.12) * 0.5)
    for note in (72, 76, 79, 84):
        place(buf, 0.36, brass(midi(note), 1.3, 0.7) * 0.45)
    for i, note in enumerate((96, 100, 103, 108)):
        place(buf, 0.36 + i * 0.07, bell(midi(note), 1.2, 0.6) * 0.2)
    place(buf, 0.36, noise_burst(0.3, 5000, 12000, 0.08) * 0.12)
    return buf


def lose():
    # A short falling phrase on a muted marimba (G5 F#5 F5, then a low D5 held a little).
    buf = np.zeros(int(1.3 * RATE))
    for i, (note, decay) in enumerate(((79, 0.12), (78, 0.12), (77, 0.14), (74, 0.35))):
        place(buf, i * 0.2, bar(midi(note), 0.9, decay, bright=0.6))
        place(buf, i * 0.2, bar(midi(note - 12), 0.9, decay, bright=0.4) * 0.5)
    return buf


def ends(x, seconds=0.03):
    """A note cut off at its length fades out instead, so it ends without a click."""
    n = min(len(x), int(seconds * RATE))
    x = x.copy()
    x[len(x) - n:] *= np.linspace(1, 0, n)
    return x


def levelup():
    # A bright rising run on glockenspiel and marimba (C6 E6 G6 C7) that lands on a ringing
    # chord with a shimmer of noise: brighter and quicker than the win fanfare, no brass.
    buf = np.zeros(int(1.9 * RATE))
    for i, note in enumerate((84, 88, 91, 96)):
        place(buf, i * 0.07, ends(bell(midi(note), 0.8, 0.3)) * 0.45)
        place(buf, i * 0.07, ends(bar(midi(note - 12), 0.6, 0.15)) * 0.6)
    for i, note in enumerate((84, 88, 91, 96)):  # strummed, so the attacks do not stack
        place(buf, 0.28 + i * 0.012, ends(bar(midi(note), 1.5, 0.4)) * 0.35)
        place(buf, 0.28 + i * 0.012, ends(bell(midi(note + 12), 1.5, 0.6)) * 0.12)
    t = t_axis(0.6)
    swell = rng.standard_normal(len(t)) * np.clip(t / 0.25, 0, 1) * np.exp(-np.maximum(t - 0.25, 0) / 0.08)
    place(buf, 0.05, biquad_bandpass(swell, 7000, 1.2, RATE) * 0.15)
    return buf


def coins():
    # A coin: two quick metallic pings a fourth apart (B6, E7) with a tick of noise on each.
    buf = np.zeros(int(0.9 * RATE))
    for start, note, decay in ((0.0, 95, 0.1), (0.07, 100, 0.25)):
        place(buf, start, ends(bell(midi(note), 0.8, decay)) * 0.8)
        place(buf, start + 0.004, ends(bar(midi(note - 12), 0.4, 0.06)) * 0.3)
        place(buf, start, noise_burst(0.02, 6000, 12000, 0.004) * 0.2)
    return buf


def unlock():
    # A lock springing open: a latch knock, a rising sweep of noise, then a wide marimba chord
    # (F5 A5 C6 F6) struck together with bells, lower and rounder than the level-up run.
    buf = np.zeros(int(1.8 * RATE))
    t = t_axis(0.05)
    place(buf, 0.0, np.sin(2 * np.pi * 900 * t) * env(t, 0.0005, 0.01) * 0.25)
    place(buf, 0.0, noise_burst(0.03, 1500, 5000, 0.005) * 0.25)
    n = int(0.27 * RATE)
    sweep = np.zeros(n)
    noise = rng.standard_normal(n)
    for k in range(0, n, 1024):  # a band of noise stepping up from 1 to 6 kHz
        f = 1000 * 6 ** (k / n)
        sweep[k:k + 1024] = biquad_bandpass(noise[k:k + 1024], f, 2.0, RATE)
    sweep *= np.linspace(0, 1, n) ** 2
    place(buf, 0.06, ends(sweep, 0.04) * 0.25)
    for i, note in enumerate((77, 81, 84, 89)):  # strummed, so the attacks do not stack
        place(buf, 0.31 + i * 0.04, ends(bar(midi(note), 1.4, 0.4, bright=0.6)) * 0.5)
    for i, note in enumerate((101, 105)):
        place(buf, 0.33 + i * 0.03, ends(bell(midi(note), 1.2, 0.45)) * 0.12)
    return buf

CUES = {
    # name: (sound, loudness target in LUFS)
    'right': (right, -16),
    'wrong': (wrong, -16),
    'win': (win, -16),
    'lose': (lose, -17),
    'click': (click, -24),
    'levelup': (levelup, -16),
    'coins': (coins, -17),
    'unlock': (unlock, -16),
}
PEAK_LIMIT = 10 ** (-3 / 20)


def finish(x, target):
    x = highpass(x, 300, RATE)
    x = highpass(x, 300, RATE)  # 24 dB an octave below 300 Hz
    fade = min(len(x), int(0.01 * RATE))  # no step at the end
    x[-fade:] *= np.linspace(1, 0, fade)
    x *= 10 ** ((target - loudness(x, RATE)) / 20)
    peak = np.max(np.abs(x))
    if peak > PEAK_LIMIT:
        x *= PEAK_LIMIT / peak
    return x


def write(path, x):
    data = np.clip(np.round(x * 32767), -32767, 32767).astype('<i2')
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, (make, target) in CUES.items():
        x = finish(make(), target)
        write(os.path.join(out, name + '.wav'), x)
        print('%-6s %5.2f s  %6.1f LUFS  peak %5.1f dBFS' %
              (name, len(x) / RATE, loudness(x, RATE), 20 * np.log10(np.max(np.abs(x)))))


if __name__ == '__main__':
    main()
