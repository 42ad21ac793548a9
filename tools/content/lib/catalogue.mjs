// Builds the country catalogue from the Factbook extract, CLDR and country-json,
// and records every point where the sources disagree so that NOTES.md can list it.
import fs from 'node:fs';
import path from 'node:path';

const NM = new URL('../node_modules/', import.meta.url).pathname;
const readJson = p => JSON.parse(fs.readFileSync(p, 'utf8'));

// Beside the repository by default; MAPPORA_FACTBOOK names another copy (a worktree elsewhere).
export const FACTBOOK = process.env.MAPPORA_FACTBOOK ||
  path.resolve(new URL('../../..', import.meta.url).pathname, '../shared/data/factbook-2026.json');

// UN members plus the two observer states; checked against the order list below.
export const UN_OBSERVERS = ['VA', 'PS'];

const stripMarks = s => (s || '').normalize('NFD').replace(/[\u0300-\u036f]/g, '');
export const norm = s => stripMarks(s).toLowerCase().replace(/^the /, '').replace(/&/g, 'and')
  .replace(/\bst\. /g, 'saint ').replace(/[’']/g, "'").replace(/\s+/g, ' ').trim();

export function loadSources(srcDir) {
  const fb = readJson(FACTBOOK).countries;
  const cldrEn = readJson(NM + 'cldr-localenames-full/main/en/territories.json').main.en.localeDisplayNames.territories;
  const cldrRu = readJson(NM + 'cldr-localenames-full/main/ru/territories.json').main.ru.localeDisplayNames.territories;
  const containment = readJson(NM + 'cldr-core/supplemental/territoryContainment.json').supplemental.territoryContainment;
  const territoryInfo = readJson(NM + 'cldr-core/supplemental/territoryInfo.json').supplemental.territoryInfo;
  const cj = {
    capital: readJson(NM + 'country-json/src/country-by-capital-city.json'),
    independence: readJson(NM + 'country-json/src/country-by-independence-date.json'),
    area: readJson(NM + 'country-json/src/country-by-surface-area.json'),
  };
  const order = readJson(path.join(srcDir, 'order.json')).order;
  const overrides = readJson(path.join(srcDir, 'overrides.json'));
  return { fb, cldrEn, cldrRu, containment, territoryInfo, cj, order, overrides };
}

// M.49 region of a territory: the continent key the game uses.
function continentOf(iso, containment) {
  const parents = {};
  for (const [k, v] of Object.entries(containment)) {
    if (k.includes('-status-')) continue;
    for (const c of v._contains || []) (parents[c] ||= []).push(k);
  }
  const up = code => parents[code] || [];
  const sub = up(iso).find(p => /^\d{3}$/.test(p));
  if (!sub) throw new Error(`no region for ${iso}`);
  const Oceania = { '053': 'Oceania', '054': 'Melanesia', '057': 'Micronesia', '061': 'Polynesia' };
  if (Oceania[sub]) return Oceania[sub];
  const top = up(sub).find(p => ['002', '019', '142', '150'].includes(p));
  if (top === '002') return 'Africa';
  if (top === '142') return 'Asia';
  if (top === '150') return 'Europe';
  if (top === '019') return sub === '005' ? 'South America' : 'North America';
  throw new Error(`no continent for ${iso} (${sub})`);
}

// Factbook capital text -> one English name: the first name, without notes and local spellings.
function cleanCapital(text) {
  if (!text) return null;
  if (text.startsWith('Washington, D.C.')) return 'Washington, D.C.';
  return text.split(/;| \(|, | in [A-Z]/)[0].trim();
}

// Factbook "3 March 1878 (...); 22 September 1908 (...)" -> year of the first date that is
// not a mere autonomy, and the part of the entry it comes from. Null when the entry has no
// usable AD year.
function independenceEntry(text) {
  if (!text) return null;
  let t = text.replace(/^no official date of independence:\s*/i, '');
  // split at semicolons outside parentheses only
  const parts = []; let depth = 0, cur = '';
  for (const ch of t) {
    if (ch === '(') depth++; else if (ch === ')') depth--;
    if (ch === ';' && depth === 0) { parts.push(cur.trim()); cur = ''; } else cur += ch;
  }
  parts.push(cur.trim());
  for (const p of parts) {
    if (/notable earlier date/i.test(p) && parts.indexOf(p) > 0) break;
    if (/autonom/i.test(p)) continue;
    const m = p.match(/^(?:ca\.\s*)?(?:\d{1,2}(?:-\d{1,2})?\s+[A-Z][a-z]+\s+)?(?:A\.D\.\s*)?(\d{3,4})\b(?!\s*B\.C)/);
    if (m) return { year: m[1], part: p };
  }
  return null;
}
const independenceYear = text => independenceEntry(text)?.year ?? null;

// The state a country became independent from, when the dated part of its Factbook entry
// names one: "15 August 1945 (from Japan)", "(declared independence from Great Britain)".
// Null for founding, unification or constitution dates, and for years set by hand.
export function independentFrom(text) {
  const e = independenceEntry(text);
  // "(from X", "(declared from X", "(independence proclaimed from X"; not a state "formed from"
  // colonies it united
  const m = e && e.part.match(/\(([^()]*?)\bfrom\s+(?:the\s+)?([^;()]+)/i);
  if (!m || /\b(formed|united|merged)\b/i.test(m[1])) return null;
  return m[2].trim();
}

function parseNumber(text) {
  if (!text) return null;
  const m = text.match(/([\d.,]+)\s*(million)?/);
  if (!m) return null;
  let n = parseFloat(m[1].replace(/,/g, ''));
  if (m[2]) n *= 1e6;
  return Math.round(n);
}

const capitalAlias = {
  // country-json spellings that name the same city as ours
  'alger': 'algiers', 'praha': 'prague', 'peking': 'beijing', 'addis abeba': 'addis ababa',
  'kiova': 'kyiv', 'kyiv': 'kyiv', 'kiev': 'kyiv', 'roma': 'rome', 'wien': 'vienna', 'lisboa': 'lisbon',
  'bruxelles [brussel]': 'brussels', 'kobenhavn': 'copenhagen', 'athenai': 'athens', 'warszawa': 'warsaw',
  'bucuresti': 'bucharest', 'moskova': 'moscow', 'citt': 'vatican city', 'ciudad de mexico': 'mexico city',
  'ciudad de guatemala': 'guatemala city', 'ciudad de panama': 'panama city', 'al-kuwayt': 'kuwait city',
  'kuwait': 'kuwait city', 'dhaka': 'dhaka', 'beograd': 'belgrade', 'sofija': 'sofia', 'tbilisi': 'tbilisi',
  'yangon (rangoon)': 'rangoon', 'rangoon': 'rangoon', 'kathmandu': 'kathmandu', 'hanoi': 'hanoi',
  'phnom penh': 'phnom penh', 'ulan bator': 'ulaanbaatar', 'washington': 'washington, d.c.',
  'saint george\'s': 'saint george\'s', 'sanaa': 'sanaa', 'san\'a': 'sanaa', 'nuku\'alofa': 'nuku\'alofa',
  'dili': 'dili', 'bandar seri begawan': 'bandar seri begawan', 'asuncion': 'asuncion', 'yaounde': 'yaounde',
  'lome': 'lome', 'bogota': 'bogota', 'brasilia': 'brasilia', 'san jose': 'san jose', 'male': 'male',
  'nicosia': 'nicosia', 'saint john\'s': 'saint john\'s', 'tirane': 'tirana', 'tashkent': 'tashkent',
  'ashgabat': 'ashgabat', 'chisinau': 'chisinau', 'luxembourg [luxemburg/letzebuerg]': 'luxembourg',
  'san marino': 'san marino', 'n\'djamena': 'n\'djamena', 'bishkek': 'bishkek', 'astana': 'astana',
  'nur-sultan': 'astana', 'dodoma': 'dodoma', 'gitega': 'gitega', 'ngerulmud': 'ngerulmud',
  'koror': 'koror', 'palikir': 'palikir', 'sri jayawardenepura kotte': 'sri jayewardenepura kotte',
};
const capKey = s => { const k = norm(s); return capitalAlias[k] || k; };

export function buildCatalogue(S) {
  const { fb, cldrEn, cldrRu, containment, cj, order, overrides } = S;
  const ov = overrides.countries;
  const fbByName = {};
  for (const [k, v] of Object.entries(fb)) if (v.conventional_short_name) fbByName[norm(v.conventional_short_name)] = k;
  const cjIndex = list => { const m = {}; for (const x of list) m[norm(x.country)] = x; return m; };
  const cjCap = cjIndex(cj.capital), cjInd = cjIndex(cj.independence), cjArea = cjIndex(cj.area);
  const disagreements = [];
  const out = [];

  for (const iso of order) {
    const o = ov[iso] || {};
    // English identity key: CLDR's name, written out ("and", "Saint") with a plain apostrophe.
    let name = o.name || cldrEn[iso + '-alt-short'] && ['MM', 'PS'].includes(iso) && cldrEn[iso + '-alt-short'] || cldrEn[iso];
    name = name.replace(/ & /g, ' and ').replace(/^St\. /, 'Saint ').replace(/’/g, "'");
    if (/[()&]| - /.test(name)) throw new Error(`name needs a rule: ${iso} ${name}`);

    let fk = 'fb' in o ? o.fb : null;
    if (!('fb' in o)) {
      const names = [name, cldrEn[iso], cldrEn[iso + '-alt-short'], cldrEn[iso + '-alt-variant']].filter(Boolean);
      fk = names.map(n => fbByName[norm(n)]).find(Boolean) || null;
      if (!fk) throw new Error(`no Factbook entry for ${iso} ${name}`);
    }
    const f = fk ? fb[fk] : null;
    if (fk && !f) throw new Error(`bad Factbook key ${fk} for ${iso}`);

    // Capital
    const fbCap = f ? cleanCapital(f.capital) : null;
    const capital = o.capital || fbCap;
    if (!capital) throw new Error(`no capital for ${iso}`);
    const cjName = [o.cj, name, cldrEn[iso + '-alt-variant']].filter(Boolean).map(norm).find(n => cjCap[n] || cjInd[n]) || norm(name);
    const cjc = (cjCap[cjName] || cjCap[norm(cldrEn[iso])] || {}).city;
    if (o.capital && fbCap && norm(o.capital) !== norm(fbCap))
      disagreements.push({ iso, name, field: 'Capital', factbook: f.capital, countryJson: cjc ?? '(none)', chosen: capital, why: o.capitalWhy });
    else if (cjc !== undefined && capKey(cjc) !== capKey(capital))
      disagreements.push({ iso, name, field: 'Capital', factbook: f ? f.capital : '(no entry)', countryJson: cjc ?? '(none)', chosen: capital, why: o.capitalWhy || 'Factbook form kept; country-json gives a local spelling or an older capital' });

    // Independence year
    const fbYear = f ? independenceYear(f.independence) : null;
    const birth = o.birth || fbYear;
    if (!birth || !/^\d+$/.test(birth)) throw new Error(`no independence year for ${iso}: ${f && f.independence}`);
    const cji = (cjInd[cjName] || cjInd[norm(cldrEn[iso])] || {}).independence;
    if (o.birth || cji === undefined || cji === null || String(cji) !== birth)
      disagreements.push({ iso, name, field: 'Birth', factbook: f ? f.independence : '(no entry)', countryJson: cji ?? '(none)', chosen: birth, why: o.birthWhy || (cji === undefined || cji === null ? 'country-json has no year; Factbook year kept' : 'Factbook year kept (first dated independence or founding in its entry)') });

    // Area and population
    let area = o.area ?? (f ? parseNumber(f.area_total) : null);
    if (!area || area < 1) area = 1;
    const population = o.population ?? (f ? parseNumber(f.population) : null);
    if (!population) throw new Error(`no population for ${iso}`);
    const cja = (cjArea[cjName] || cjArea[norm(cldrEn[iso])] || {}).area;
    if (cja && Math.abs(cja - area) / area > 0.05)
      disagreements.push({ iso, name, field: 'Area', factbook: f ? f.area_total : '(no entry)', countryJson: cja, chosen: area, why: o.areaWhy || 'Factbook total area kept' });

    out.push({
      iso, name, continent: continentOf(iso, containment), capital, birth, area, population,
      independentFrom: !o.birth && f ? independentFrom(f.independence) : null,
      ruName: (overrides.ru[iso] || cldrRu[iso]).replace(/’/g, "'"),
      factbookKey: fk, factbook: f,
    });
  }
  return { countries: out, disagreements };
}
