#!/usr/bin/env python3
"""Packs the browser build's data in two parts: what the first screens use goes into the page's
own package (emcc --preload-file); the pictures only later screens draw (flags, the map's
countries, the heroes for sale) go into OUT/mappora-late.data, fetched after the game starts.
The index of the late part (path, bytes, picture size) is written for the first package, so
the game knows every picture's size before its bytes arrive. With cwebp at hand (Debian: webp)
the late pictures travel as lossless WebP, about 40 % smaller than the PNG files and the same
pixels (the page decodes either; the names stay). With fontTools at hand, the fonts are cut
down to the characters the game's texts use (the rest stay with the browser's fonts).

Only the Latin and Cyrillic faces travel in the first package: each other script's face is
written beside the page (OUT_DIR/font-NAME.ttf), fetched when its language is chosen or a text
needs one of its characters. The package keeps a stand-in of such a face with just its metrics
tables (the game lays text out before the face arrives) and FONTS_INDEX lists them: the file
beside the page and the characters only that face has, as code point ranges.

    pack_web.py BUILD_DATA SOURCE_DATA INDEX_OUT LATE_OUT FONTS_OUT FONTS_INDEX OUT_DIR
"""
import concurrent.futures
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

# Folders of build/data whose pictures come later, as paths inside the package.
LATE = ['flags', 'art', 'ui/hero/explorer', 'ui/hero/pilot', 'ui/hero/sailor', 'ui/hero/astronaut']


def late_files(build_data):
    for folder in LATE:
        root = os.path.join(build_data, folder)
        for dirpath, _, names in os.walk(root):
            for name in sorted(names):
                if name.endswith('.png'):
                    full = os.path.join(dirpath, name)
                    yield full, '/data-build/' + os.path.relpath(full, build_data).replace(os.sep, '/')


def smaller(full, data, cwebp, scratch):
    """The picture as lossless WebP where that is smaller, else the PNG bytes themselves."""
    if not cwebp:
        return data
    out = os.path.join(scratch, os.path.relpath(full, '/').replace(os.sep, '_') + '.webp')
    done = subprocess.run([cwebp, '-quiet', '-lossless', '-exact', '-z', '6', full, '-o', out],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if done.returncode != 0:
        sys.exit(f'{full}: cwebp failed: {done.stderr.decode(errors="replace").strip()}')
    with open(out, 'rb') as f:
        webp = f.read()
    return webp if len(webp) < len(data) else data


def pack_late(build_data, index_out, late_out):
    index, offset = [], 0
    files = sorted(late_files(build_data), key=lambda f: f[1])
    pictures = []
    for full, path in files:
        with open(full, 'rb') as f:
            data = f.read()
        if len(data) < 24 or data[1:4] != b'PNG':
            sys.exit(f'{full}: not a PNG picture')
        pictures.append((full, path, data))
    cwebp = shutil.which('cwebp')
    if not cwebp:
        print('cwebp not found (Debian: webp): the later pictures are shipped as PNG')
    with tempfile.TemporaryDirectory() as scratch, concurrent.futures.ThreadPoolExecutor(4) as pool:
        packed = list(pool.map(lambda p: smaller(p[0], p[2], cwebp, scratch), pictures))
    with open(late_out + '.tmp', 'wb') as out:
        for (full, path, png), data in zip(pictures, packed):
            width, height = struct.unpack('>II', png[16:24])
            out.write(data)
            index.append([path, offset, len(data), width, height])
            offset += len(data)
    os.replace(late_out + '.tmp', late_out)
    with open(index_out, 'w') as f:
        json.dump({'file': os.path.basename(late_out), 'bytes': offset, 'files': index}, f, separators=(',', ':'))


def metrics_stub(font_bytes):
    """The face's 'head' and 'hhea' tables alone, in a font file's frame."""
    tables = struct.unpack('>H', font_bytes[4:6])[0]
    found = {}
    for i in range(tables):
        tag, _, offset, length = struct.unpack('>4sIII', font_bytes[12 + i * 16:28 + i * 16])
        if tag in (b'head', b'hhea'):
            found[tag] = font_bytes[offset:offset + length]
    if len(found) != 2:
        sys.exit('a font without head or hhea tables')
    out = bytearray(struct.pack('>IHHHH', 0x00010000, 2, 32, 1, 0))
    offset = 12 + 2 * 16
    body = b''
    for tag in (b'head', b'hhea'):
        data = found[tag]
        out += struct.pack('>4sIII', tag, 0, offset + len(body), len(data))
        body += data + b'\0' * (-len(data) % 4)
    return bytes(out + body)


def ranges(code_points):
    out = []
    for c in sorted(code_points):
        if out and out[-1][1] == c - 1:
            out[-1][1] = c
        else:
            out.append([c, c])
    return out


def split_fonts(fonts_out, index_out, out_dir):
    """Moves every face but the Latin and Cyrillic ones beside the page (see above)."""
    try:
        from fontTools.ttLib import TTFont
    except ImportError:  # the faces stay whole in the package, as said above
        with open(index_out, 'w') as f:
            f.write('{}')
        return
    latin = set()
    for n in os.listdir(fonts_out):
        if n.startswith('NotoSans-'):
            latin |= set(TTFont(os.path.join(fonts_out, n)).getBestCmap())
    index = {}
    for n in sorted(os.listdir(fonts_out)):
        if not n.endswith('.ttf') or n.startswith('NotoSans-'):
            continue
        full = os.path.join(fonts_out, n)
        with open(full, 'rb') as f:
            data = f.read()
        own = set(TTFont(full).getBestCmap()) - latin
        with open(os.path.join(out_dir, 'font-' + n), 'wb') as f:
            f.write(data)
        with open(full, 'wb') as f:
            f.write(metrics_stub(data))
        index['/data/fonts/' + n] = {'url': 'font-' + n, 'bytes': len(data), 'ranges': ranges(own)}
    with open(index_out, 'w') as f:
        json.dump(index, f, separators=(',', ':'))


def subset_fonts(source_data, fonts_out):
    os.makedirs(fonts_out, exist_ok=True)
    fonts = [n for n in sorted(os.listdir(os.path.join(source_data, 'fonts'))) if n.endswith('.ttf')]
    try:
        from fontTools import subset
    except ImportError:
        print('fontTools not found (Debian: python3-fonttools): the fonts are shipped whole')
        import shutil
        for n in fonts:
            shutil.copyfile(os.path.join(source_data, 'fonts', n), os.path.join(fonts_out, n))
        return
    # Every character of the language files and layouts, plus printable ASCII for what is typed.
    chars = set(chr(c) for c in range(0x20, 0x7f))
    for folder in ('lang', 'layouts'):
        for dirpath, _, names in os.walk(os.path.join(source_data, folder)):
            for n in names:
                if n.endswith('.json'):
                    with open(os.path.join(dirpath, n), encoding='utf-8') as f:
                        chars.update(f.read())
    # Typed letters of the six languages beyond the texts: Latin-1, Latin Extended-A, Cyrillic.
    chars.update(chr(c) for c in list(range(0xa0, 0x180)) + list(range(0x400, 0x460)))
    text = ''.join(sorted(c for c in chars if c >= ' '))
    import shutil
    for n in fonts:
        if not n.startswith('NotoSans-'):
            # The faces of other scripts are cut to their texts already (tools/fonts/subset.py).
            shutil.copyfile(os.path.join(source_data, 'fonts', n), os.path.join(fonts_out, n))
            continue
        options = subset.Options()
        options.layout_features = ['*']
        options.name_IDs = ['*']
        options.notdef_outline = True
        options.glyph_names = False
        font = subset.load_font(os.path.join(source_data, 'fonts', n), options)
        s = subset.Subsetter(options)
        s.populate(text=text)
        s.subset(font)
        subset.save_font(font, os.path.join(fonts_out, n), options)


if __name__ == '__main__':
    if len(sys.argv) != 8:
        sys.exit(__doc__)
    build_data, source_data, index_out, late_out, fonts_out, fonts_index, out_dir = sys.argv[1:]
    pack_late(build_data, index_out, late_out)
    subset_fonts(source_data, fonts_out)
    split_fonts(fonts_out, fonts_index, out_dir)
