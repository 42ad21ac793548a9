#!/usr/bin/env node
// Validates the generated content under data/. Exits 1 and lists every problem found.
import fs from 'node:fs';
import path from 'node:path';
import { LEVEL_TYPES, sequentialPositions, reachableLevels } from './lib/levels.mjs';

const DATA = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../data');
const read = p => JSON.parse(fs.readFileSync(path.join(DATA, p), 'utf8'));
const errors = [];
const fail = m => errors.push(m);
const exists = res => fs.existsSync(path.join(DATA, res + '.svg'));
const viewBox = res => (fs.readFileSync(path.join(DATA, res + '.svg'), 'utf8').match(/viewBox="([^"]*)"/) || [])[1];

const CONTINENTS = ['Africa', 'Asia', 'Europe', 'North America', 'South America', 'Oceania', 'Micronesia', 'Melanesia', 'Polynesia'];
const FIELDS = ['DATE_FORMAT', 'enabled', 'Continent', 'Country', 'Capital', 'Flag', 'Area', 'Population', 'Birth', 'ISO', 'TextMaskGo', 'UseMaskInTitleLogo', 'UseMaskInLogoLetters'];

// Catalogue
const geo = read('assets/Geography.json').Countries;
const active = geo.filter(c => c.enabled);
if (geo.length !== 195) fail(`catalogue holds ${geo.length} countries, expected 195`);
const seen = { Country: new Set(), ISO: new Set(), Flag: new Set(), Capital: new Set() };
for (const c of geo) {
  const keys = Object.keys(c);
  if (keys.join() !== FIELDS.join()) fail(`${c.ISO}: fields ${keys.join()} differ from the data model`);
  for (const k of Object.keys(seen)) { if (seen[k].has(c[k])) fail(`${c.ISO}: duplicate ${k} ${c[k]}`); seen[k].add(c[k]); }
  if (c.DATE_FORMAT !== 'dd.MM.yyyy') fail(`${c.ISO}: DATE_FORMAT`);
  if (!CONTINENTS.includes(c.Continent)) fail(`${c.ISO}: continent ${c.Continent}`);
  if (!c.Capital || c.Capital === 'none') fail(`${c.ISO}: no capital`);
  if (!Number.isInteger(c.Area) || c.Area < 1 || c.Area > 2 ** 31 - 1) fail(`${c.ISO}: area ${c.Area}`);
  if (!Number.isInteger(c.Population) || c.Population < 500 || c.Population > 2 ** 31 - 1) fail(`${c.ISO}: population ${c.Population}`);
  if (!/^\d{3,4}$/.test(c.Birth) || +c.Birth > 2025) fail(`${c.ISO}: Birth ${c.Birth}`);
  if (!/^[A-Z]{2}$/.test(c.ISO) || c.Flag !== 'flags/' + c.ISO) fail(`${c.ISO}: ISO/Flag ${c.Flag}`);
  if (!exists(c.Flag)) fail(`${c.ISO}: missing ${c.Flag}.svg`);
  if (c.TextMaskGo !== null) {
    if (!exists(c.TextMaskGo)) fail(`${c.ISO}: missing ${c.TextMaskGo}.svg`);
    else if (viewBox(c.TextMaskGo) !== viewBox(c.Flag)) fail(`${c.ISO}: mask viewBox differs from the flag's`);
  }
}
if (active.length !== geo.length) fail('every country should be enabled');

// Level lists
const levels = read('assets/Levels.json');
if (levels.itemsInLevel !== 5) fail('itemsInLevel should be 5');
const names = new Set(geo.map(c => c.Country));
for (const key of ['list', 'listCatagoryTitle', 'listLogoLetters', 'listBirth']) {
  const l = levels[key].map(e => e.Country);
  // The independence list holds only the countries with a dated independence (NOTES.md).
  const own = key === 'listBirth' ? new Set(l) : names;
  if (key !== 'listBirth' && l.length < active.length) fail(`${key}: ${l.length} entries, fewer than ${active.length} active countries`);
  l.forEach((n, i) => { if (!names.has(n)) fail(`${key}[${i}]: "${n}" is not in the catalogue`); });
  const asked = new Set();
  for (let L = 1; L <= reachableLevels(l.length); L++) for (const p of sequentialPositions(L, l.length)) asked.add(l[p]);
  for (const n of own) if (!asked.has(n)) fail(`${key}: ${n} is never asked in order`);
  const grid = new Set(l.slice(1));
  if (key === 'list') for (const n of names) if (!grid.has(n)) fail(`list: ${n} missing from the progress grid`);
}
const first = levels.list.slice(1, 6).map(e => e.Country);
if (first.some(n => !['United States', 'Japan', 'Brazil', 'Canada', 'United Kingdom', 'France', 'Germany', 'Italy', 'China', 'Russia'].includes(n)))
  fail('level 1 of the main list should ask very well-known countries: ' + first.join(', '));
const letters1 = levels.listLogoLetters.slice(1, 6).map(e => e.Country);
if (letters1.some(n => /[^A-Za-z]/.test(n) || n.length > 8)) fail('letter level 1 should hold short plain names: ' + letters1.join(', '));

// Groups
const groups = read('assets/Groups.json');
if (groups.images.length + groups.texts.length < 40) fail('fewer than 40 look-alike groups');
const flagOwners = new Map(geo.map(c => [c.Flag, c]));
groups.images.forEach((g, i) => {
  if (g.sprites.length < 2) fail(`image group ${i} has fewer than two pictures`);
  for (const s of g.sprites) if (!exists(s)) fail(`image group ${i}: missing ${s}.svg`);
  if (!flagOwners.has(g.sprites[0])) fail(`image group ${i} should start with a real flag`);
  if (g.duplicatesNeeded && g.sprites.slice(1).some(s => !s.startsWith('flags/fake/'))) fail(`image group ${i}: fakes must live in flags/fake`);
  if (!g.duplicatesNeeded && g.sprites.some(s => !flagOwners.has(s))) fail(`image group ${i}: a picture without a country`);
});
groups.texts.forEach((g, i) => { for (const v of g.values) if (!names.has(v)) fail(`name group ${i}: "${v}" not in the catalogue`); });

// Tuning assets
const xp = read('assets/PlayerXP.json');
if (!xp.settings.length || xp.settings.some(v => !(v > 0))) fail('PlayerXP settings must be positive');
for (const lt of LEVEL_TYPES) {
  const rows = xp.gameTypeOpening.filter(r => r.levelType === lt);
  if (rows.length !== 1) fail(`PlayerXP: ${rows.length} opening rows for ${lt}`);
  const p = xp.gameLevelTypeProgresses.find(r => r.levelType === lt);
  const list = lt === 'Category_Title' ? levels.listCatagoryTitle : lt === 'Logo_Letters' ? levels.listLogoLetters
    : lt === 'Birth_2Correct' ? levels.listBirth : levels.list;
  if (!p || p.maxLevels !== reachableLevels(list.length)) fail(`PlayerXP: maxLevels of ${lt}`);
}
if (!xp.gameTypeOpening.some(r => r.openInXpLevel === 0)) fail('no mode is open at experience level 0');
const dt = read('assets/DailyTasks.json');
if (dt.StartPercents.length !== 6) fail('DailyTasks needs six StartPercents');
const qv = read('assets/QuizValues.json');
if (!qv.heroPrices.some(h => h.heroName === 'Postman_default' && h.coinPrice === 0)) fail('the default hero must be free');
const cfg = read('assets/config.json');
for (const k of ['CoinsRewardForLevel', 'VideoCoins', 'XpWin', 'XpLose', 'XpWinDaily', 'XpLoseDaily', 'AdInterMins', 'PromoActive', 'BannerAds', 'InterstitialAds', 'VideoAds', 'CrossPromoGames'])
  if (!(k in cfg)) fail(`config lacks ${k}`);

// Language files
const langs = read('lang/languages.json');
const files = Object.fromEntries(langs.map(l => [l.code, read(`lang/${l.code}.json`)]));
const en = files.en;
const needed = new Set(['Names', 'Parts of the world', 'Country', 'Logotypes', 'Birth', 'Letters', 'YES', 'NO', 'Get', 'Interesting', 'Continent',
  'Is it correct?', 'LEVEL *', 'Difficulty: *', 'Need Level *', 'Independence of * from + year', 'LEVEL * COMPLETED', 'LEVEL * FAILED', ...CONTINENTS]);
for (const c of geo) { needed.add(c.Country); needed.add(c.Capital); needed.add(c.Continent); }
for (let i = 1; i <= qv.TotalNews; i++) needed.add('News_' + String(i).padStart(3, '0'));
// Fill-in marks a text uses ("*", "+"), in or out of choices; and a text's longest reading,
// with each choice ({*|one:…|…}) at its longest branch and each form ({*.def}) as the mark.
const marks = s => (s.includes('*') ? '*' : '') + (s.includes('+') ? '+' : '');
const longest = s => s.replace(/\{([*+])(\|[^{}]*|\.[A-Za-z0-9_]+)?\}/g, (m, mark, rest) =>
  !rest || rest[0] === '.' ? mark : rest.slice(1).split('|').map(b => b.replace(/^[a-z0-9,]+:/, '')).reduce((x, y) => (y.length > x.length ? y : x), ''));
for (const [code, t] of Object.entries(files)) {
  const keys = Object.keys(t);
  if (keys.join('\n') !== [...keys].sort().join('\n')) fail(`${code}: keys not sorted`);
  // "<name>#spell" (the reading the letter mode spells) exists only where the script needs it.
  const spells = keys.filter(k => k.endsWith('#spell'));
  for (const k of spells) if (!(k.slice(0, -6) in en)) fail(`${code}: "${k}" spells no name`);
  if (keys.filter(k => !k.endsWith('#spell')).join('\n') !== Object.keys(en).join('\n')) fail(`${code}: key set differs from en`);
  for (const k of needed) if (!t[k]) fail(`${code}: no text for "${k}"`);
  for (const k of keys) {
    if (k.includes('#')) continue; // grammar of a name (#def, #tags), checked by build.mjs
    if (marks(k) !== marks(t[k])) fail(`${code}: "${k}" uses the fill-ins "${marks(t[k])}", the key "${marks(k)}"`);
    if (/[{}]/.test(t[k].replace(/\{[*+](\|[^{}]*|\.[A-Za-z0-9_]+)?\}/g, ''))) fail(`${code}: "${k}" has a brace outside a well-formed choice`);
    // French sets a no-break space before ? ! : ; and inside « »; a plain one lets a line break there.
    if (code === 'fr' && / [?!:;»]|« /.test(t[k])) fail(`fr: "${k}" has a plain space where French needs a no-break one: ${t[k]}`);
    const a = longest(t[k]), b = longest(en[k]);
    // A rough guard only: the text fit test decides what fits. "Alphabet" is a tile set, not shown.
    if (code !== 'en' && k !== 'Alphabet' && a.length > Math.max(b.length * 1.6, b.length + 16)) fail(`${code}: "${k}" is much longer than English`);
  }
}
// One term per concept: a listed synonym in an interface text is worth a second look.
const glossary = JSON.parse(fs.readFileSync(path.join(path.dirname(new URL(import.meta.url).pathname), 'src/glossary.json'), 'utf8'));
const warnings = [];
const escape = w => w.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
for (const [code, t] of Object.entries(files)) {
  for (const { concept, use, avoid } of glossary[code] || [])
    for (const word of avoid) {
      const re = new RegExp(`(^|[^\\p{L}])${escape(word)}($|[^\\p{L}])`, 'iu');
      for (const [k, v] of Object.entries(t))
        if (!/^News_\d{3}$/.test(k) && !k.includes('#') && !names.has(k) && re.test(v))
          warnings.push(`${code}: "${k}" says "${word}" where the glossary has "${use}" for ${concept}: ${v}`);
    }
}
for (const w of warnings) console.warn('warning: ' + w);
const facts = Object.keys(en).filter(k => /^News_\d{3}$/.test(k));
if (facts.length !== qv.TotalNews) fail(`${facts.length} facts, TotalNews is ${qv.TotalNews}`);

// World map
const map = fs.readFileSync(path.join(DATA, 'art/world.svg'), 'utf8');
for (const c of geo) {
  const re = new RegExp(`<g id="${c.ISO.toLowerCase()}">\\n<title>([^<]*)</title>`);
  const m = map.match(re);
  if (!m) fail(`map: no element for ${c.ISO}`);
  else if (m[1].replace(/&amp;/g, '&') !== c.Country) fail(`map: ${c.ISO} titled ${m[1]}`);
}
if (!/viewBox="82.992 45.607 2528.5721 1428.3294"/.test(map)) fail('map: frame differs from the splitter frame');

if (errors.length) { console.error(errors.join('\n')); console.error(`${errors.length} problem(s)`); process.exit(1); }
console.log(`content OK: ${geo.length} countries, ${groups.images.length + groups.texts.length} groups, ${Object.keys(en).length} keys per language, ${facts.length} facts`);
