#!/usr/bin/python3
"""Cuts the faces of the world's scripts down to what the game needs and writes them to
data/fonts/<Family>-Regular.ttf and -Bold.ttf (committed, so no build downloads the font packages).

    /usr/bin/python3 tools/fonts/subset.py [--check]    (Debian's python3, with python3-fonttools)

Sources are Debian's fonts-noto-core (Arabic, Devanagari) and fonts-noto-cjk (Japanese, a .ttc).
Each face keeps its script's whole letter blocks (Arabic, Devanagari; kana and CJK punctuation
for Japanese) and every other character of the texts of the languages that name the family in
data/lang/languages.json ("fonts") that the default Noto Sans lacks: so Latin text is always
drawn in Noto Sans, on the desktop and in the browser alike. With --check it only says whether
the committed faces are what it would write (the characters, not the bytes).
Needs python3-fonttools.
"""
import json
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))
DATA = os.path.join(ROOT, 'data')
NOTO = '/usr/share/fonts/truetype/noto'
CJK = '/usr/share/fonts/opentype/noto'

JOINERS = [0x200C, 0x200D, 0x25CC]  # joiners for letters shown in their joined forms; the dotted circle
FAMILIES = {
    'NotoSansArabic': {
        'files': {s: (os.path.join(NOTO, 'NotoSansArabic-%s.ttf' % s), None) for s in ('Regular', 'Bold')},
        'ranges': [(0x0600, 0x06FF), (0x0750, 0x077F), (0xFD3E, 0xFD3F)],
    },
    'NotoSansDevanagari': {
        'files': {s: (os.path.join(NOTO, 'NotoSansDevanagari-%s.ttf' % s), None) for s in ('Regular', 'Bold')},
        'ranges': [(0x0900, 0x097F), (0xA8E0, 0xA8FF), (0x1CD0, 0x1CFF)],
    },
    'NotoSansJP': {
        'files': {s: (os.path.join(CJK, 'NotoSansCJK-%s.ttc' % s), 'Noto Sans CJK JP') for s in ('Regular', 'Bold')},
        'ranges': [(0x3000, 0x303F), (0x3040, 0x309F), (0x30A0, 0x30FF), (0x31F0, 0x31FF), (0xFF01, 0xFF60)],
    },
}


def load(path, face_name):
    if face_name is None:
        return TTFont(path)
    for font in TTCollection(path).fonts:
        if font['name'].getDebugName(1) == face_name:
            return font
    sys.exit('%s: no face named %s' % (path, face_name))


def texts_of(code):
    """Every character of a language's texts: its language file, its privacy text, its name."""
    chars = set()
    path = os.path.join(DATA, 'lang', code + '.json')
    if os.path.exists(path):
        with open(path, encoding='utf-8') as f:
            for value in json.load(f).values():
                if isinstance(value, str):
                    chars.update(value)
    privacy = os.path.join(DATA, 'privacy', code + '.txt')
    if os.path.exists(privacy):
        with open(privacy, encoding='utf-8') as f:
            chars.update(f.read())
    return chars


def wanted(family, languages, default_cmap):
    spec = FAMILIES[family]
    chars = set()
    for lo, hi in spec['ranges']:
        chars.update(range(lo, hi + 1))
    chars.update(JOINERS)
    extra = set()
    for lang in languages:
        extra.update(ord(c) for c in lang.get('nativeName', ''))
        if family in lang.get('fonts', []):
            extra.update(ord(c) for c in texts_of(lang['code']))
    # Test texts of the scripts (tests/fixtures/scripts/lang/<code>.json) are texts too.
    fixtures = os.path.join(ROOT, 'tests', 'fixtures', 'scripts', 'lang')
    if os.path.isdir(fixtures):
        for n in sorted(os.listdir(fixtures)):
            if n.endswith('.json') and n != 'languages.json':
                with open(os.path.join(fixtures, n), encoding='utf-8') as f:
                    for value in json.load(f).values():
                        if isinstance(value, str):
                            extra.update(ord(c) for c in value)
    chars.update(c for c in extra if c not in default_cmap and c > 0x20)
    return chars


def main():
    check = '--check' in sys.argv[1:]
    with open(os.path.join(DATA, 'lang', 'languages.json'), encoding='utf-8') as f:
        languages = json.load(f)
    default_cmap = set(TTFont(os.path.join(DATA, 'fonts', 'NotoSans-Regular.ttf')).getBestCmap())
    stale = []
    for family, spec in FAMILIES.items():
        chars = wanted(family, languages, default_cmap)
        for style, (path, face) in spec['files'].items():
            out = os.path.join(DATA, 'fonts', '%s-%s.ttf' % (family, style))
            source = load(path, face)
            keep = sorted(c for c in chars if c in source.getBestCmap())
            if check:
                have = set(TTFont(out).getBestCmap()) if os.path.exists(out) else set()
                if have != set(keep):
                    stale.append(out)
                continue
            options = subset.Options()
            options.layout_features = ['*']
            options.name_IDs = ['*']
            options.notdef_outline = True
            options.glyph_names = False
            options.hinting = False  # drawn with light hinting: the outlines are what counts
            s = subset.Subsetter(options)
            s.populate(unicodes=keep)
            s.subset(source)
            source.save(out)
            print('%s: %d characters, %d KB' % (os.path.relpath(out, ROOT), len(keep), os.path.getsize(out) // 1024))
    if check:
        for out in stale:
            print('%s: not cut from the current texts; run python3 tools/fonts/subset.py' % os.path.relpath(out, ROOT))
        sys.exit(1 if stale else 0)


if __name__ == '__main__':
    main()
