#!/usr/bin/env python3
"""The two music loops as a score, written out as standard MIDI files.

Each piece is a tempo, a chord per bar, a melody written note by note, and the parts that
accompany it (a bass line, a plucked or struck pattern on the chord, light percussion).
render.sh plays the MIDI through fluidsynth with the General MIDI soundfont and cuts one
seamless loop from it.

Melody notation: "E5:1" is E5 for one beat, "r:0.5" a half-beat rest, "C5-E5:2" a two-note
chord; "|" separates bars (ignored, for reading).

    python3 score.py OUT_DIR     # writes menu.mid and gameplay.mid (three passes each)
"""
import os
import struct
import sys

NOTE = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}


def pitch(name):
    n = NOTE[name[0]]
    i = 1
    while i < len(name) and name[i] in '#b':
        n += 1 if name[i] == '#' else -1
        i += 1
    return n + 12 * (int(name[i:]) + 1)


# Chords by name: root and the intervals above it.
QUALITY = {'': (0, 4, 7), 'm': (0, 3, 7), '7': (0, 4, 7, 10), 'maj7': (0, 4, 7, 11), 'm7': (0, 3, 7, 10),
           'sus4': (0, 5, 7), 'add9': (0, 4, 7, 14)}


def chord(name):
    root = name[0] + (name[1] if len(name) > 1 and name[1] in '#b' else '')
    return NOTE[root[0]] + (1 if '#' in root else -1 if 'b' in root else 0), QUALITY[name[len(root):]]


def melody(text):
    """[(beat, length, [pitches])] from the notation above."""
    out, beat = [], 0.0
    for token in text.replace('|', ' ').split():
        what, length = token.split(':')
        length = float(length)
        if what != 'r':
            out.append((beat, length, [pitch(p) for p in what.split('-')]))
        beat += length
    return out, beat


class Piece:
    def __init__(self, bpm, chords, beats_per_bar=4):
        self.bpm = bpm
        self.chords = chords
        self.bar = beats_per_bar
        self.length = len(chords) * beats_per_bar  # beats in one pass
        self.tracks = []  # (channel, program, volume, pan, reverb, [(beat, length, pitch, velocity)])

    def track(self, channel, program, volume, pan, notes, reverb=40):
        self.tracks.append((channel, program, volume, pan, reverb, notes))


def pattern(piece, octave, steps, velocity, length=0.45, every=None):
    """A figure over each bar's chord: steps are (beat in bar, chord tone index, octave shift)."""
    notes = []
    for bar, name in enumerate(piece.chords):
        if every and bar % every[0] not in every[1]:
            continue
        root, tones = chord(name)
        for beat, tone, shift in steps:
            p = 12 * (octave + 1) + root + tones[tone % len(tones)] + 12 * (shift + tone // len(tones))
            accent = 1.0 if beat == int(beat) and int(beat) % 2 == 0 else 0.85
            notes.append((bar * piece.bar + beat, length, p, int(velocity * accent)))
    return notes


def bass(piece, octave, steps, velocity):
    notes = []
    for bar, name in enumerate(piece.chords):
        root, tones = chord(name)
        for beat, tone, length in steps:
            p = 12 * (octave + 1) + root + (tones[tone] if tone >= 0 else 12 + tones[-tone] - 12)
            notes.append((bar * piece.bar + beat, length, p, velocity))
    return notes


def lead(piece, text, velocity, start=0.0, legato=0.92):
    m, beats = melody(text)
    assert abs(beats - piece.length) < 1e-6 or start, 'melody is %g beats, the piece %g' % (beats, piece.length)
    out = []
    for beat, length, pitches in m:
        for p in pitches:
            accent = 1.0 if beat % 1 == 0 else 0.88
            out.append((start + beat, length * legato, p, int(velocity * accent)))
    return out


def drums(piece, hits, every=None):
    """hits: (beat in bar, GM percussion key, velocity) repeated every bar."""
    notes = []
    for bar in range(len(piece.chords)):
        if every and bar % every[0] not in every[1]:
            continue
        for beat, key, velocity in hits:
            notes.append((bar * piece.bar + beat, 0.1, key, velocity))
    return notes


def menu():
    # F major, 96 bpm, 24 bars (60 s): an easy marimba tune over pizzicato and a soft pad.
    chords = (['F', 'Dm', 'Bb', 'C'] * 2 + ['F', 'Am', 'Bb', 'C'] + ['Dm', 'Am', 'Bb', 'F'] +
              ['Gm7', 'C', 'Am', 'Dm', 'Bb', 'Gm7', 'Csus4', 'C'])
    p = Piece(96, chords)
    tune = ('F5:1 A5:0.5 G5:0.5 F5:1 C5:1 | D5:1.5 E5:0.5 F5:1 A5:1 | Bb5:1 A5:0.5 G5:0.5 F5:1 D5:1 | E5:2 G5:1 r:1 |'
            'F5:1 A5:0.5 G5:0.5 F5:1 C5:1 | D5:1.5 E5:0.5 F5:1 D5:1 | Bb4:1 D5:1 G5:1 F5:0.5 E5:0.5 | C5:3 r:1 |'
            'A5:1 C6:0.5 A5:0.5 G5:1 F5:1 | E5:1.5 F5:0.5 E5:1 C5:1 | D5:1 F5:1 Bb5:1 A5:0.5 G5:0.5 | G5:3 r:1 |'
            'F5:1 E5:0.5 D5:0.5 A5:1.5 G5:0.5 | E5:1 C5:1 E5:1 A5:1 | Bb5:1.5 A5:0.5 G5:1 D5:1 | F5:3 r:1 |'
            'G5:1.5 Bb5:0.5 A5:1 G5:1 | E5:2 G5:1 C6:1 | C6:1.5 B5:0.5 A5:1 E5:1 | F5:2 D5:2 |'
            'D5:1 F5:1 Bb5:1.5 A5:0.5 | G5:1 D5:1 Bb5:1 G5:1 | F5:1 G5:1 A5:1 Bb5:1 | C6:2 G5:1 E5:1 |')
    p.track(0, 12, 100, 70, lead(p, tune, 92, legato=1.0))          # marimba
    p.track(1, 45, 78, 40, pattern(p, 4, [(0, 0, 0), (1, 1, 0), (1.5, 2, 0), (2, 0, 1), (3, 1, 0), (3.5, 2, 0)], 70))  # pizzicato
    p.track(2, 32, 90, 64, bass(p, 2, [(0, 0, 1.5), (1.5, 2, 0.5), (2, 0, 1.5), (3.5, 1, 0.5)], 82))  # fingered bass
    p.track(3, 89, 45, 64, pattern(p, 4, [(0, 0, 0), (0, 1, 0), (0, 2, 0)], 50, length=3.9), reverb=70)  # warm pad
    p.track(9, 0, 70, 64, drums(p, [(0, 36, 60), (1, 70, 45), (1.5, 70, 30), (2, 37, 40), (3, 70, 45), (3.5, 70, 30)]))
    return p


def gameplay():
    # C major / A minor, 120 bpm, 32 bars (64 s): glockenspiel and marimba over a bouncing
    # pizzicato, bass and a light kit; busier than the menu but bright, not tense.
    chords = (['C', 'G', 'Am', 'F'] * 2 + ['Dm7', 'G', 'Em', 'Am', 'F', 'G', 'C', 'C'] +
              ['C', 'G', 'Am', 'F'] * 2 + ['F', 'G', 'Em', 'Am', 'Dm7', 'F', 'Gsus4', 'G'])
    p = Piece(120, chords)
    a = ('E5:0.5 G5:0.5 C6:1 B5:0.5 G5:0.5 E5:1 | D5:1 G5:1 B5:1 A5:0.5 G5:0.5 | A5:0.5 C6:0.5 E6:1 D6:0.5 C6:0.5 B5:1 | A5:2 F5:1 r:1 |'
         'E5:0.5 G5:0.5 C6:1 D6:0.5 C6:0.5 E6:1 | B5:1 G5:1 D5:1 G5:1 | C6:0.5 B5:0.5 A5:1 E5:0.5 A5:0.5 G5:1 | F5:2 r:2 |')
    b = ('F5:1 A5:0.5 D6:1.5 C6:1 | B5:1 G5:1 D5:2 | E5:0.5 G5:0.5 B5:1 G5:1 E5:1 | C6:1.5 B5:0.5 A5:2 |'
         'A5:1 C6:0.5 F6:1 E6:0.5 D6:1 | D6:1 B5:1 G5:1 B5:1 | C6:1 G5:1 E5:1 G5:1 | C6:3 r:1 |')
    c = ('A5:1 C6:0.5 F6:1.5 E6:1 | D6:1 B5:0.5 G5:1.5 B5:1 | G5:0.5 B5:0.5 E6:1 D6:1 B5:1 | C6:1.5 A5:0.5 E5:2 |'
         'D5:1 F5:1 A5:1 C6:1 | A5:1 F5:1 C6:1 A5:1 | G5:1 C6:1 B5:1 A5:1 | G5:2 D6:2 |')
    tune = a + b + a + c
    p.track(0, 9, 88, 78, lead(p, tune, 88, legato=1.0))            # glockenspiel
    p.track(1, 12, 84, 50, pattern(p, 4, [(0, 0, 0), (0.5, 1, 0), (1, 2, 0), (1.5, 1, 0),
                                          (2, 0, 1), (2.5, 2, 0), (3, 1, 0), (3.5, 2, 0)], 66, length=0.3))  # marimba
    p.track(2, 45, 70, 30, pattern(p, 3, [(0, 0, 1), (1, 1, 1), (2, 2, 1), (3, 1, 1)], 64))  # pizzicato
    p.track(3, 33, 92, 64, bass(p, 2, [(0, 0, 0.45), (0.5, 0, 0.45), (1.5, 2, 0.45), (2, 0, 0.45),
                                       (3, 1, 0.45), (3.5, 2, 0.45)], 86))  # picked bass
    p.track(9, 0, 72, 64, drums(p, [(0, 36, 72), (0.5, 42, 38), (1, 38, 48), (1.5, 42, 38), (2, 36, 64),
                                     (2.5, 42, 38), (3, 38, 48), (3.5, 42, 44), (3.75, 42, 26)]))
    p.track(10, 0, 72, 96, drums(p, [(0, 54, 40), (1, 54, 34), (2, 54, 40), (3, 54, 34)], every=(2, (1,))), reverb=50)
    return p


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def write_midi(piece, path, passes=3, ppq=480):
    """A format 1 MIDI file playing the piece `passes` times (the middle pass is the loop)."""
    def chunk(kind, data):
        return kind + struct.pack('>I', len(data)) + data

    tempo = bytes([0xFF, 0x51, 3]) + struct.pack('>I', 60000000 // piece.bpm)[1:]
    meta = vlq(0) + tempo + vlq(0) + bytes([0xFF, 0x58, 4, 4, 2, 24, 8])
    end = int((piece.length * passes + 4) * ppq)
    meta += vlq(end) + bytes([0xFF, 0x2F, 0])
    tracks = [chunk(b'MTrk', meta)]
    for channel, program, volume, pan, reverb, notes in piece.tracks:
        midi_channel = 9 if channel >= 9 else channel
        events = []
        for k in range(passes):
            for beat, length, p, vel in notes:
                on = int(round((beat + k * piece.length) * ppq))
                off = on + max(1, int(round(length * ppq)))
                events.append((off, 0, bytes([0x80 | midi_channel, p, 0])))
                events.append((on, 1, bytes([0x90 | midi_channel, p, max(1, min(127, vel))])))
        events.sort(key=lambda e: (e[0], e[1]))
        head = bytes([0xC0 | midi_channel, program, 0, 0xB0 | midi_channel, 7, volume,
                      0, 0xB0 | midi_channel, 10, pan, 0, 0xB0 | midi_channel, 91, reverb,
                      0, 0xB0 | midi_channel, 93, 0])
        data = vlq(0) + head
        now = 0
        for t, _, e in events:
            data += vlq(t - now) + e
            now = t
        data += vlq(max(0, end - now)) + bytes([0xFF, 0x2F, 0])
        tracks.append(chunk(b'MTrk', data))
    header = chunk(b'MThd', struct.pack('>HHH', 1, len(tracks), ppq))
    with open(path, 'wb') as f:
        f.write(header + b''.join(tracks))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, make in (('menu', menu), ('gameplay', gameplay)):
        piece = make()
        write_midi(piece, os.path.join(out, name + '.mid'))
        seconds = piece.length * 60 / piece.bpm
        print('%s %d %.6f' % (name, piece.bpm, seconds))


if __name__ == '__main__':
    main()
