#!/usr/bin/env python3
"""Synthesises the game's music loops and sound effects as 16-bit mono WAV files.

Everything is made from sine partials with simple envelopes and a fixed seed, so running it
again gives the same samples. make.sh turns the WAV files into Ogg Vorbis under data/sounds/.

    python3 synth.py OUT_DIR
"""
import array
import math
import os
import random
import sys
import wave

RATE = 44100


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


class Track:
    def __init__(self, seconds, loop=False):
        self.n = int(seconds * RATE)
        self.buf = array.array('d', [0.0]) * self.n
        self.loop = loop  # tails wrap to the start, so the loop has no seam

    def add(self, start, samples):
        i0 = int(start * RATE)
        n = self.n
        buf = self.buf
        for k, s in enumerate(samples):
            i = i0 + k
            if i >= n:
                if not self.loop:
                    break
                i %= n
            buf[i] += s

    def lowpass(self, cutoff):
        a = 1.0 - math.exp(-2 * math.pi * cutoff / RATE)
        y = 0.0
        # two passes so a wrapped loop starts from its own settled state
        for _ in range(2 if self.loop else 1):
            for i in range(self.n):
                y += a * (self.buf[i] - y)
                self.buf[i] = y

    def normalise(self, peak_db):
        peak = max(abs(s) for s in self.buf) or 1.0
        g = 10 ** (peak_db / 20.0) / peak
        for i in range(self.n):
            self.buf[i] *= g

    def write(self, path):
        data = array.array('h', (max(-32767, min(32767, int(round(s * 32767)))) for s in self.buf))
        with wave.open(path, 'wb') as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(data.tobytes())


def tone(freq, seconds, partials=((1, 1.0),), attack=0.005, decay=None, release=0.05, vibrato=0.0):
    """One note: a sum of partials (multiple, level), attack ramp, exponential decay, release."""
    n = int(seconds * RATE)
    rel = int(release * RATE)
    out = []
    two_pi = 2 * math.pi
    phases = [0.0] * len(partials)
    for i in range(n + rel):
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            env *= math.exp(-t / decay)
        if i >= n:
            env *= 1.0 - (i - n) / rel
        f = freq * (1 + vibrato * math.sin(two_pi * 5.0 * t))
        s = 0.0
        for j, (mult, level) in enumerate(partials):
            phases[j] += two_pi * f * mult / RATE
            s += level * math.sin(phases[j])
        out.append(env * s)
    return out


PLUCK = ((1, 1.0), (2, 0.35), (3, 0.12), (4, 0.05))
BELL = ((1, 1.0), (2.0, 0.4), (3.01, 0.18), (5.02, 0.06))
PAD = ((1, 1.0), (2, 0.25), (3, 0.08))
BASS = ((1, 1.0), (2, 0.3))


def chords_track(seconds, bpm, progression, melody, bass_pattern, pad_level, lead_level, bass_level, cutoff, seed):
    rnd = random.Random(seed)
    beat = 60.0 / bpm
    tr = Track(seconds, loop=True)
    bar = 4 * beat
    bars = int(round(seconds / bar))
    for b in range(bars):
        root, kind = progression[b % len(progression)]
        third = 4 if kind == 'maj' else 3
        notes = [root, root + third, root + 7, root + 12]
        # soft pad: slow attack, a whole bar
        for nn in notes[:3]:
            tr.add(b * bar, [pad_level * s for s in tone(midi(nn + 12), bar, PAD, attack=0.35, release=0.4,
                                                         vibrato=0.002)])
        # bass
        for k, step in enumerate(bass_pattern):
            if step is None:
                continue
            tr.add(b * bar + k * beat, [bass_level * s for s in tone(midi(root - 12 + step), beat * 0.9, BASS,
                                                                     attack=0.01, decay=0.5, release=0.05)])
        # lead: a pattern over the chord tones, varied by the seed
        for k, (pos, length) in enumerate(melody):
            degree = rnd.choice([0, 1, 2, 3, 2, 1])
            nn = notes[degree] + 12
            tr.add(b * bar + pos * beat, [lead_level * s for s in tone(midi(nn), length * beat, PLUCK,
                                                                      attack=0.004, decay=0.35, release=0.1)])
    tr.lowpass(cutoff)
    tr.normalise(-3.0)
    return tr


def menu_music():
    # 8 bars at 90 BPM: 21.3 s, a calm I-vi-IV-V in C major.
    prog = [(60, 'maj'), (57, 'min'), (53, 'maj'), (55, 'maj')] * 2
    melody = [(0, 1), (1.5, 0.5), (2, 1), (3, 1)]
    return chords_track(8 * 4 * 60 / 90, 90, prog, melody, [0, None, 7, None], 0.10, 0.22, 0.30, 4200, 7)


def gameplay_music():
    # 16 bars at 120 BPM: 32 s, a brighter vi-IV-I-V in G major with an eighth-note lead.
    prog = [(64, 'min'), (60, 'maj'), (67, 'maj'), (62, 'maj')] * 4
    melody = [(0, 0.5), (0.5, 0.5), (1, 0.5), (1.5, 0.5), (2, 0.5), (3, 0.5), (3.5, 0.5)]
    return chords_track(16 * 4 * 60 / 120, 120, prog, melody, [0, 12, 7, 12], 0.07, 0.18, 0.30, 5000, 11)


def effect(seconds, notes, partials, decay, peak_db=-3.0, cutoff=9000):
    tr = Track(seconds)
    for start, n, length in notes:
        tr.add(start, tone(midi(n), length, partials, attack=0.003, decay=decay, release=0.03))
    tr.lowpass(cutoff)
    tr.normalise(peak_db)
    return tr


def click():
    tr = Track(0.06)
    # a short filtered tick: a fast-decaying high tone and a little noise
    rnd = random.Random(3)
    samples = []
    for i in range(tr.n):
        t = i / RATE
        env = math.exp(-t / 0.008)
        samples.append(env * (0.7 * math.sin(2 * math.pi * 1800 * t) + 0.3 * (rnd.random() * 2 - 1)))
    tr.add(0, samples)
    tr.lowpass(6000)
    tr.normalise(-6.0)
    return tr


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else '.'
    os.makedirs(out, exist_ok=True)
    sounds = {
        'click': click(),
        'right': effect(0.5, [(0, 76, 0.12), (0.09, 83, 0.3)], BELL, 0.18),
        'wrong': effect(0.5, [(0, 52, 0.16), (0.14, 48, 0.28)], ((1, 1.0), (2, 0.5), (3, 0.3)), 0.2, -4.0, 2500),
        'win': effect(1.6, [(0.0, 72, 0.15), (0.12, 76, 0.15), (0.24, 79, 0.15), (0.36, 84, 0.9),
                            (0.36, 76, 0.9), (0.36, 79, 0.9)], BELL, 0.45),
        'lose': effect(1.5, [(0.0, 67, 0.25), (0.25, 63, 0.25), (0.5, 60, 0.8), (0.5, 55, 0.8)],
                       ((1, 1.0), (2, 0.3), (3, 0.1)), 0.5, -4.0, 3000),
        'music_menu': menu_music(),
        'music_gameplay': gameplay_music(),
    }
    for name, tr in sounds.items():
        tr.write(os.path.join(out, name + '.wav'))
        print(name, round(tr.n / RATE, 2), 's')


if __name__ == '__main__':
    main()
