#!/usr/bin/env python3
"""Looks up the names of our capitals in one language in the GeoNames translations shipped by
Debian's libgeonames (CC-BY 4.0) and writes src/capitals-<code>.json.
Run once per language after the capital list changes:
  node build.mjs --list-capitals | LC_ALL=C.UTF-8 python3 extract-geonames.py ru
  (codes: ru es de fr pt-BR ar hi ja)
Needs: apt-get install libgeonames0 libgeonames-common. Names GeoNames lacks or gets wrong are
left to src/capitals-<code>-extra.json (hand-written, listed in NOTES.md)."""
import ctypes, json, locale, os, sys, unicodedata

locale.setlocale(locale.LC_ALL, '')
lib = ctypes.CDLL('libgeonames.so.0')
lib.geonames_get_n_cities.restype = ctypes.c_uint
lib.geonames_get_city.restype = ctypes.c_void_p
lib.geonames_get_city.argtypes = [ctypes.c_uint]
for f in ('name', 'country_code'):
    fn = getattr(lib, 'geonames_city_get_' + f)
    fn.restype, fn.argtypes = ctypes.c_char_p, [ctypes.c_void_p]
lib.geonames_city_get_population.restype = ctypes.c_uint
lib.geonames_city_get_population.argtypes = [ctypes.c_void_p]

def norm(s):
    s = unicodedata.normalize('NFD', s)
    return ''.join(c for c in s if unicodedata.category(c) != 'Mn').lower().replace("'", '').replace('-', ' ')

def names(lang):
    # the library translates through gettext; switch the message language per pass
    os.environ['LANGUAGE'] = lang
    locale.setlocale(locale.LC_ALL, '')
    out = []
    for i in range(lib.geonames_get_n_cities()):
        c = lib.geonames_get_city(i)
        out.append((lib.geonames_city_get_country_code(c).decode(), lib.geonames_city_get_name(c).decode(),
                    lib.geonames_city_get_population(c)))
    return out

code = sys.argv[1] if len(sys.argv) > 1 else 'ru'
gettext_lang = {'pt-BR': 'pt_BR'}.get(code, code)
en, tr = names('C'), names(gettext_lang)
# In a Latin-script language an untranslated name is the right one (Paris, Lima); in another script it
# means GeoNames has no translation.
same_is_fine = code not in ('ru', 'ar', 'hi', 'ja')
# spellings GeoNames uses for some of our capitals
alias = {'sri jayewardenepura kotte': 'sri jayewardenepura kotte', 'washington, d.c.': 'washington',
         'naypyidaw': 'nay pyi taw', 'kyiv': 'kyiv', 'port of spain': 'port of spain',
         'saint georges': 'saint georges', 'saint johns': 'saint johns', 'vatican city': 'vatican city'}
here = os.path.dirname(os.path.abspath(__file__))
result, missing = {}, []
for line in sys.stdin:
    iso, cap = line.rstrip('\n').split('\t')
    want = alias.get(norm(cap), norm(cap))
    best = None
    for i, (cc, n, pop) in enumerate(en):
        if cc == iso and norm(n) == want and (best is None or pop > en[best][2]):
            best = i
    if best is not None and (same_is_fine or tr[best][1] != en[best][1]):
        result[cap] = tr[best][1]
    else:
        missing.append(f'{iso} {cap}')
json.dump(dict(sorted(result.items())), open(os.path.join(here, 'src', f'capitals-{code}.json'), 'w', encoding='utf-8'),
          ensure_ascii=False, indent=1)
print('found', len(result), 'missing:', ', '.join(missing), file=sys.stderr)
