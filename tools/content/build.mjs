#!/usr/bin/env node
// Builds every content file under data/ from the sources in node_modules, the Factbook
// extract in ../shared/data (or the file MAPPORA_FACTBOOK names) and the hand-written files in src/.
//   node build.mjs                  build everything
//   node build.mjs --list-capitals  print "ISO<TAB>capital" (input of extract-geonames.py)
//   node build.mjs --export-csv F   write the language files as one CSV (key and every language code) to F
//   node build.mjs --import-csv F   read translations back from such a CSV into src/translations.json
import fs from 'node:fs';
import path from 'node:path';
import { loadSources, buildCatalogue } from './lib/catalogue.mjs';
import { flagSource, FAKE_KINDS, renderPng, differs } from './lib/flags.mjs';
import { buildWorldMap } from './lib/worldmap.mjs';
import { LEVEL_TYPES, sequentialPositions, reachableLevels } from './lib/levels.mjs';
import { toCsv, fromCsv } from './lib/csv.mjs';

const HERE = path.dirname(new URL(import.meta.url).pathname);
const SRC = path.join(HERE, 'src');
const REPO = path.resolve(HERE, '../..');
const DATA = path.join(REPO, 'data');
const readJson = p => JSON.parse(fs.readFileSync(p, 'utf8'));
const writeJson = (p, v) => { fs.mkdirSync(path.dirname(p), { recursive: true }); fs.writeFileSync(p, JSON.stringify(v, null, 1) + '\n'); };
const sortKeys = o => Object.fromEntries(Object.entries(o).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)));

const args = process.argv.slice(2);
const S = loadSources(SRC);
const { countries, disagreements } = buildCatalogue(S);

if (args[0] === '--list-capitals') {
  for (const c of countries) console.log(`${c.iso}\t${c.capital}`);
  process.exit(0);
}

// ---------- language texts (needed by the CSV commands too) ----------
// English and Russian live side by side in src/ui.json and src/facts.json. Each further
// language has one file src/texts-<code>.json (interface texts, facts, country-name fixes);
// its country and continent names come from CLDR and its capitals from GeoNames
// (src/capitals-<code>.json, made by extract-geonames.py) with fixes in src/capitals-<code>-extra.json.
const LANGUAGES = [
  { code: 'en', name: 'English', nativeName: 'English' },
  { code: 'ru', name: 'Russian', nativeName: 'Русский' },
  { code: 'es', name: 'Spanish', nativeName: 'Español', cldr: 'es' },
  { code: 'de', name: 'German', nativeName: 'Deutsch', cldr: 'de' },
  { code: 'fr', name: 'French', nativeName: 'Français', cldr: 'fr' },
  // CLDR's "pt" is the Brazilian norm; pt-PT and other Portuguese devices fall back to it.
  { code: 'pt-BR', name: 'Portuguese (Brazil)', nativeName: 'Português (Brasil)', cldr: 'pt' },
  // Scripts beyond Latin and Cyrillic: the engine shapes and lays out text by "script" and
  // "direction" and loads the "fonts" named here (ISO 15924 codes; fonts by family file name).
  // A "draft" language may lack facts: it is checked as far as it goes but neither written nor
  // offered, so no player meets a half-translated game. A language whose "fonts" are not in
  // data/fonts yet waits the same way: without them its letters would show as empty boxes.
  { code: 'ar', name: 'Arabic', nativeName: 'العربية', cldr: 'ar', direction: 'rtl', script: 'Arab', fonts: ['NotoSansArabic'] },
  { code: 'hi', name: 'Hindi', nativeName: 'हिन्दी', cldr: 'hi', script: 'Deva', fonts: ['NotoSansDevanagari'] },
  { code: 'ja', name: 'Japanese', nativeName: '日本語', cldr: 'ja', script: 'Jpan', fonts: ['NotoSansJP'] },
];
const CODES = LANGUAGES.map(l => l.code);
const fontShipped = name => fs.existsSync(path.join(DATA, 'fonts')) &&
  fs.readdirSync(path.join(DATA, 'fonts')).some(f => f.startsWith(name + '-') || f.startsWith(name + '.'));
const missingFonts = l => (l.fonts || []).filter(f => !fontShipped(f));
const DRAFT = new Set(LANGUAGES.filter(l => l.draft || missingFonts(l).length).map(l => l.code));
const OFFERED = LANGUAGES.filter(l => !DRAFT.has(l.code));
const CONTINENT_REGION = {
  Africa: '002', Asia: '142', Europe: '150', 'North America': '003', 'South America': '005',
  Oceania: '009', Melanesia: '054', Polynesia: '061', World: '001',
  // "Micronesia" is the country's key too; it takes the country's name (below)
};
const plain = s => s.replace(/’/g, "'");
// Languages whose letter tiles come from one script (Japanese: katakana): a country name
// written otherwise (日本, 南アフリカ) needs its reading as "<name>#spell" (texts' "spell").
const SPELL_SCRIPT = { ja: /^[\u30A0-\u30FF]+$/ };
// Languages whose country sentences need no article, gender or number: their grammar file
// lists only the exceptions, every other country is "sg|<name>".
const GRAMMAR_BY_EXCEPTION = new Set(['en', 'ru', 'ar', 'hi', 'ja']);

function languageTexts() {
  const T = Object.fromEntries(CODES.map(c => [c, {}]));
  const put = (key, texts, what) => {
    for (const code of CODES) {
      const v = texts[code];
      if (v === undefined && DRAFT.has(code)) continue;
      if (typeof v !== 'string' || v === '') throw new Error(`${code}: no text for "${key}" (${what})`);
      if (key in T[code] && T[code][key] !== v) throw new Error(`${code}: key "${key}" has two texts, "${T[code][key]}" and "${v}" (${what})`);
    }
    for (const code of CODES) if (texts[code] !== undefined) T[code][key] = texts[code];
  };
  const extra = {};
  for (const l of LANGUAGES.filter(l => l.cldr)) {
    const file = path.join(SRC, `texts-${l.code}.json`);
    const t = readJson(file);
    const caps = { ...readJson(path.join(SRC, `capitals-${l.code}.json`)), ...readJson(path.join(SRC, `capitals-${l.code}-extra.json`)) };
    delete caps._comment;
    const territories = readJson(path.join(HERE, `node_modules/cldr-localenames-full/main/${l.cldr}/territories.json`)).main[l.cldr].localeDisplayNames.territories;
    extra[l.code] = { file: path.relative(HERE, file), ui: t.texts || {}, facts: t.facts || {}, countries: t.countries || {}, spell: t.spell || {}, caps, territories };
  }
  const missing = [];
  const need = (code, table, key, what) => {
    const v = table[key];
    if (typeof v !== 'string' || v === '') { missing.push(`${extra[code].file}: ${what} "${key}"`); return '?'; }
    return v;
  };
  const ui = readJson(path.join(SRC, 'ui.json')).texts;
  const countryByIso = Object.fromEntries(countries.map(c => [c.iso, c]));
  const countryName = (code, iso) => {
    const x = extra[code];
    return plain(x.countries[iso] || x.territories[iso]);
  };
  for (const [k, v] of Object.entries(ui)) {
    const texts = { en: v.en, ru: v.ru };
    for (const code of Object.keys(extra)) {
      const x = extra[code];
      if (k in x.ui) texts[code] = x.ui[k];
      else if (CONTINENT_REGION[k]) texts[code] = x.territories[CONTINENT_REGION[k]];
      else if (k === 'Micronesia') texts[code] = countryName(code, 'FM');
      else texts[code] = need(code, x.ui, k, 'interface text');
    }
    put(k, texts, 'interface');
  }
  const capRu = { ...readJson(path.join(SRC, 'capitals-ru.json')), ...readJson(path.join(SRC, 'capitals-ru-extra.json')) };
  for (const c of countries) {
    const names = { en: c.name, ru: c.ruName }, caps = { en: c.capital, ru: capRu[c.capital] };
    if (!caps.ru) throw new Error(`no Russian name for the capital ${c.capital}`);
    for (const code of Object.keys(extra)) {
      names[code] = countryName(code, c.iso);
      caps[code] = need(code, extra[code].caps, c.capital, 'capital (capitals-' + code + '-extra.json)');
    }
    put(c.name, names, 'country ' + c.iso);
    put(c.capital, caps, 'capital of ' + c.iso);
  }
  for (const [code, script] of Object.entries(SPELL_SCRIPT)) {
    const x = extra[code];
    for (const c of countries) {
      const name = T[code][c.name], spell = x.spell[c.iso];
      if (spell !== undefined && !script.test(spell)) missing.push(`${x.file}: spell ${c.iso} "${spell}" is not in the letters' script`);
      else if (spell !== undefined) T[code][c.name + '#spell'] = spell;
      else if (!script.test(name)) missing.push(`${x.file}: spell ${c.iso}: "${name}" needs its reading in the letters' script`);
    }
  }
  for (const code of Object.keys(extra))
    for (const iso of Object.keys(extra[code].spell))
      if (!countryByIso[iso]) missing.push(`${extra[code].file}: spell for unknown ${iso}`);
      else if (!SPELL_SCRIPT[code]) missing.push(`${extra[code].file}: spell ${iso}: this language spells the names as written`);
  // Grammar of the country names (src/grammar-<code>.json): "<name>#def" is the form a
  // sentence's subject takes (with its article), "<name>#tags" its gender, number and "noart";
  // templates choose by them ({*.Def}, {*|pl:…|…}). English and Russian list only the names
  // that differ from "sg|<name>" (so do Arabic, Hindi and Japanese, whose sentence needs no
  // form of the name); the other languages list every country, reviewed by hand.
  const TAGS = new Set(['m', 'f', 'n', 'sg', 'pl', 'noart']);
  for (const code of CODES) {
    const file = `src/grammar-${code}.json`;
    const forms = readJson(path.join(HERE, file)).forms;
    for (const iso of Object.keys(forms)) if (!countryByIso[iso]) missing.push(`${file}: unknown country ${iso}`);
    for (const c of countries) {
      const name = T[code][c.name];
      const entry = forms[c.iso] ?? (GRAMMAR_BY_EXCEPTION.has(code) ? `sg|${name}` : null);
      if (!entry) { missing.push(`${file}: no grammar for ${c.iso} (${name})`); continue; }
      const [tags, def] = entry.split('|');
      const list = tags.split(' ');
      if (!def || list.some(t => !TAGS.has(t)) || list.filter(t => t === 'sg' || t === 'pl').length !== 1)
        missing.push(`${file}: ${c.iso} "${entry}" is not "tags|form" with one of sg, pl and only m f n sg pl noart`);
      // The form holds the name itself, except where German inflects it ("die Vereinigten Staaten").
      else if (code !== 'de' && !(def === name || def.endsWith(' ' + name) || def.endsWith("'" + name)))
        missing.push(`${file}: ${c.iso} form "${def}" does not end with the name "${name}"`);
      else if (list.includes('noart') && def !== name)
        missing.push(`${file}: ${c.iso} is noart but its form "${def}" is not the bare name "${name}"`);
      T[code][c.name + '#def'] = def;
      T[code][c.name + '#tags'] = tags;
    }
  }
  const facts = readJson(path.join(SRC, 'facts.json')).facts;
  facts.forEach((f, i) => {
    const key = 'News_' + String(i + 1).padStart(3, '0');
    const texts = { en: f.en, ru: f.ru };
    for (const code of Object.keys(extra))
      texts[code] = DRAFT.has(code) && !extra[code].facts[key] ? undefined : need(code, extra[code].facts, key, 'fact');
    put(key, texts, 'fact');
  });
  for (const code of Object.keys(extra)) {
    const x = extra[code];
    for (const k of Object.keys(x.ui)) if (!(k in ui)) missing.push(`${x.file}: "${k}" is not an interface key of src/ui.json`);
    for (const k of Object.keys(x.facts)) if (!(k in T.en)) missing.push(`${x.file}: "${k}" is not a fact`);
    for (const iso of Object.keys(x.countries)) if (!countryByIso[iso]) missing.push(`${x.file}: country fix for unknown ${iso}`);
  }
  if (missing.length) throw new Error('texts missing or stale, add them to the files named:\n  ' + missing.join('\n  '));
  // Translator edits made through the CSV round trip win over the generated texts.
  const tr = path.join(SRC, 'translations.json');
  if (fs.existsSync(tr)) {
    const t = readJson(tr);
    for (const [k, v] of Object.entries(t)) {
      if (!(k in T.en)) throw new Error(`translation for unknown key ${k}`);
      for (const code of CODES) if (v[code]) T[code][k] = v[code];
    }
  }
  for (const code of CODES) delete T[code]._comment;
  return { texts: Object.fromEntries(CODES.map(c => [c, sortKeys(T[c])])), factCount: facts.length };
}

if (args[0] === '--export-csv') {
  const { texts } = languageTexts();
  fs.writeFileSync(args[1], toCsv([['key', ...CODES], ...Object.keys(texts.en).map(k => [k, ...CODES.map(c => texts[c][k])])]));
  console.log(`wrote ${Object.keys(texts.en).length} rows to ${args[1]}`);
  process.exit(0);
}
if (args[0] === '--import-csv') {
  const { texts } = languageTexts();
  const rows = fromCsv(fs.readFileSync(args[1], 'utf8'));
  const head = rows.shift();
  if (head[0] !== 'key' || head.slice(1).some(c => !CODES.includes(c))) throw new Error(`expected the header key,${CODES.join(',')} (or some of those languages)`);
  const tr = path.join(SRC, 'translations.json');
  const t = fs.existsSync(tr) ? readJson(tr) : {};
  let n = 0;
  for (const row of rows) {
    const k = row[0];
    if (!(k in texts.en)) throw new Error(`unknown key in CSV: ${k}`);
    head.slice(1).forEach((code, i) => {
      const v = row[i + 1];
      if (v && v !== texts[code][k]) { (t[k] ||= {})[code] = v; n++; }
    });
  }
  writeJson(tr, sortKeys(t));
  console.log(`${n} changed texts stored in src/translations.json; run node build.mjs to apply`);
  process.exit(0);
}

// ---------- flags ----------
fs.rmSync(path.join(DATA, 'flags'), { recursive: true, force: true });
fs.mkdirSync(path.join(DATA, 'flags', 'fake'), { recursive: true });
const viewBoxOf = svg => svg.match(/viewBox="([^"]*)"/)[1].trim().split(/[\s,]+/).map(Number);
const flagSvg = {};
for (const c of countries) {
  const svg = flagSource(c.iso);
  flagSvg[c.iso] = svg;
  fs.writeFileSync(path.join(DATA, 'flags', c.iso + '.svg'), svg);
  renderPng(svg, c.iso); // fails loudly if a flag does not render
}

// ---------- masks ----------
fs.rmSync(path.join(DATA, 'masks'), { recursive: true, force: true });
fs.mkdirSync(path.join(DATA, 'masks'), { recursive: true });
const masks = new Set();
for (const f of fs.readdirSync(path.join(SRC, 'masks')).filter(f => f.endsWith('.svg'))) {
  const iso = f.slice(0, -4);
  if (!flagSvg[iso]) throw new Error(`mask for unknown country ${iso}`);
  const m = fs.readFileSync(path.join(SRC, 'masks', f), 'utf8');
  const a = viewBoxOf(m), b = viewBoxOf(flagSvg[iso]);
  if (a.some((v, i) => Math.abs(v - b[i]) > 1e-6)) throw new Error(`mask ${iso} viewBox ${a} differs from the flag's ${b}`);
  fs.writeFileSync(path.join(DATA, 'masks', f), m);
  renderPng(m, 'mask_' + iso);
  masks.add(iso);
}

// ---------- catalogue ----------
const geography = {
  Countries: countries.map(c => ({
    DATE_FORMAT: 'dd.MM.yyyy',
    enabled: true,
    Continent: c.continent,
    Country: c.name,
    Capital: c.capital,
    Flag: 'flags/' + c.iso,
    Area: c.area,
    Population: c.population,
    Birth: c.birth,
    ISO: c.iso,
    TextMaskGo: masks.has(c.iso) ? 'masks/' + c.iso : null,
    UseMaskInTitleLogo: true,
    UseMaskInLogoLetters: true,
  })),
};
writeJson(path.join(DATA, 'assets', 'Geography.json'), geography);
const byIso = Object.fromEntries(countries.map(c => [c.iso, c]));
const byName = Object.fromEntries(countries.map(c => [c.name, c]));

// ---------- level lists ----------
// Entry 0 is never asked in order and the last entry never either (the ranges stop one short
// of the end), so each list is wrapped in two fillers that repeat its first and last country.
const wrap = names => [names[0], ...names, names[names.length - 1]].map(n => ({ Country: n }));
const familiar = countries.map(c => c.name); // catalogue order: best-known first

// Continent mode: mix continents inside each level so that level 1 asks five different ones.
const contGroup = c => (['Oceania', 'Melanesia', 'Micronesia', 'Polynesia'].includes(c.continent) ? 'Oceania' : c.continent);
const catOrder = [];
{
  const left = [...countries];
  while (left.length) {
    const block = catOrder.slice(catOrder.length - (catOrder.length % 5));
    const used = new Set(block.map(n => contGroup(byName[n])));
    let i = left.findIndex(c => !used.has(contGroup(c)));
    if (i < 0) i = 0;
    catOrder.push(left.splice(i, 1)[0].name);
  }
}
// Letter mode: short single words of plain letters first; long and punctuated names last.
const spellCost = name => {
  const letters = name.replace(/ /g, '');
  let cost = Math.max(0, letters.length - 6) * 6;
  if (name.includes(' ')) cost += 25 * name.split(' ').length;
  if (/[^A-Za-z ]/.test(name)) cost += 80;
  return cost;
};
const letterOrder = countries.map((c, rank) => ({ n: c.name, s: rank + spellCost(c.name) }))
  .sort((a, b) => a.s - b.s).map(x => x.n);

// Independence mode: only countries whose year is a dated independence from another state
// (the Factbook's "(from X)"); founding, unification and constitution years stay in the
// catalogue but would leave the player guessing what "independent since" means.
const birthLeft = countries.filter(c => !c.independentFrom);
const birthOrder = countries.filter(c => c.independentFrom).map(c => c.name);

const levels = {
  itemsInLevel: 5,
  list: wrap(familiar),
  listCatagoryTitle: wrap(catOrder),
  listLogoLetters: wrap(letterOrder),
  listBirth: wrap(birthOrder),
};
writeJson(path.join(DATA, 'assets', 'Levels.json'), levels);

// ---------- look-alike groups ----------
const G = readJson(path.join(SRC, 'groups.json'));
const groups = { images: [], texts: [] };
for (const g of G.images) {
  for (const iso of g) if (!byIso[iso]) throw new Error(`image group names unknown ${iso}`);
  groups.images.push({ duplicatesNeeded: false, sprites: g.map(i => 'flags/' + i) });
}
const fakeReport = [];
for (const iso of G.fakes) {
  const real = flagSvg[iso];
  const realPng = renderPng(real, 'real_' + iso);
  const sprites = ['flags/' + iso];
  for (const [kind, make] of Object.entries(FAKE_KINDS)) {
    if (sprites.length === 3) break;
    const fake = make(real);
    const px = differs(realPng, renderPng(fake, `fake_${iso}_${kind}`));
    if (!(px > 300 * 200 * 0.05)) continue; // too close to the real flag to be a fair wrong answer
    const name = `${iso}_${kind}`;
    fs.writeFileSync(path.join(DATA, 'flags', 'fake', name + '.svg'), fake);
    sprites.push('flags/fake/' + name);
  }
  if (sprites.length < 3) throw new Error(`could not make two fakes for ${iso}`);
  fakeReport.push(sprites.slice(1).join(', '));
  groups.images.push({ duplicatesNeeded: true, sprites });
}
for (const g of G.texts) {
  for (const n of g) if (!byName[n]) throw new Error(`name group names unknown "${n}"`);
  groups.texts.push({ values: g });
}
writeJson(path.join(DATA, 'assets', 'Groups.json'), groups);

// ---------- tuning assets ----------
const quizValues = {
  DefaultLevelTime: 15,
  DefaultLives: 3,
  DefaultHint50_50: 2,
  DefaultHintSkip: 1,
  DefaultHintRestoreTime: 10,
  heroPrices: [
    { heroName: 'Postman_default', coinPrice: 0 },
    { heroName: 'Explorer', coinPrice: 500 },
    { heroName: 'Sailor', coinPrice: 1000 },
    { heroName: 'Pilot', coinPrice: 1500 },
    { heroName: 'Astronaut', coinPrice: 3000 },
  ],
  PriceAdditionalLive: 1000,
  PriceHint50_50: 10,
  PriceHintSkip: 10,
  PriceFirstLetter: 1,
  LevelUpReward: 50,
  TotalNews: 149,
  GooglePlayLink: 'https://play.google.com/store/apps/details?id=com.mappora.game',
  LINK_POLICY: '',
  LINK_TERMS: '',
  stockEnergy: 30,
  timeInSecondNeedFromRestoreOneEnergy: 600,
  needEnergyFromStartLevel: 5,
  countEnergyIsBuyFromVideo: 5,
};
writeJson(path.join(DATA, 'assets', 'QuizValues.json'), quizValues);

const listOf = { Category_Title: 'listCatagoryTitle', Logo_Letters: 'listLogoLetters', Birth_2Correct: 'listBirth' };
const maxLevels = lt => reachableLevels(levels[listOf[lt] || 'list'].length, 5);
const playerXP = {
  // A won level gives 5 points, a lost one 2: the second mode opens after two wins,
  // the third after about five, so the first minutes already show new modes.
  settings: [10, 15, 20, 25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150],
  gameTypeOpening: [
    { levelType: 'Title_Logo', openInXpLevel: 0, coinsPrice: -1 },
    { levelType: 'Logo_Country', openInXpLevel: 1, coinsPrice: -1 },
    { levelType: 'Category_Title', openInXpLevel: 2, coinsPrice: -1 },
    { levelType: 'Logo_Title', openInXpLevel: 3, coinsPrice: 150 },
    { levelType: 'Birth_2Correct', openInXpLevel: 4, coinsPrice: 200 },
    { levelType: 'Logo_Letters', openInXpLevel: 6, coinsPrice: 300 },
  ],
  gameLevelTypeProgresses: LEVEL_TYPES.map(lt => ({ levelType: lt, maxLevels: maxLevels(lt) })),
};
writeJson(path.join(DATA, 'assets', 'PlayerXP.json'), playerXP);

writeJson(path.join(DATA, 'assets', 'DailyTasks.json'), {
  TasksPerDay: 3,
  QuestionsInTasks: 6,
  TasksRefreshHours: 8,
  TasksStartDayHour: 10,
  RewardPerTask: 20,
  RewardForAll: 20,
  // base weight per mode, in LevelType order: the earlier modes are offered more often
  StartPercents: [1.0, 0.9, 0.8, 0.7, 0.6, 0.5],
  // the questions of a new player's very first task: well-known catalogue countries
  FirstTaskCountries: ['France', 'Japan', 'Brazil', 'Canada', 'Egypt'],
});

writeJson(path.join(DATA, 'assets', 'config.json'), {
  CoinsRewardForLevel: 5,
  VideoCoins: 25,
  XpWin: 5,
  XpLose: 2,
  XpWinDaily: 25,
  XpLoseDaily: 3,
  AdInterMins: 2.2,
  PromoActive: false,
  BannerAds: false,
  InterstitialAds: false,
  VideoAds: true,
  CrossPromoGames: [],
});

// ---------- language files ----------
const { texts, factCount } = languageTexts();
if (factCount !== quizValues.TotalNews) throw new Error(`${factCount} facts, TotalNews says ${quizValues.TotalNews}`);
for (const code of CODES) if (!DRAFT.has(code)) writeJson(path.join(DATA, 'lang', code + '.json'), texts[code]);
for (const code of DRAFT) {
  fs.rmSync(path.join(DATA, 'lang', code + '.json'), { force: true });
  const left = Object.keys(texts.en).filter(k => !(k in texts[code]));
  const fonts = missingFonts(LANGUAGES.find(l => l.code === code));
  const why = [left.length && `${left.length} texts missing (${left.slice(0, 3).join(', ')}${left.length > 3 ? ', …' : ''})`,
    fonts.length && `no ${fonts.join(', ')} in data/fonts`].filter(Boolean).join('; ');
  console.log(`language ${code} not offered: ${why}`);
}
// How each language writes numbers: CLDR's decimal and group signs and its minimum grouping.
const numberSymbols = code => {
  const loc = { en: 'en', ru: 'ru' }[code] || LANGUAGES.find(l => l.code === code).cldr;
  const n = readJson(path.join(HERE, `node_modules/cldr-numbers-full/main/${loc}/numbers.json`)).main[loc].numbers;
  const s = n['symbols-numberSystem-latn'];
  // "#,##,##0.###" (Hindi) groups by two after the first three digits.
  const groups = n['decimalFormats-numberSystem-latn'].standard.split('.')[0].split(',');
  const secondary = groups.length > 2 ? groups[groups.length - 2].length : 3;
  return { decimal: s.decimal, group: s.group, minimumGrouping: Number(n.minimumGroupingDigits), ...(secondary !== 3 && { secondaryGrouping: secondary }) };
};
writeJson(path.join(DATA, 'lang', 'languages.json'), OFFERED.map(({ code, name, nativeName, direction, script, fonts }) =>
  ({ code, name, nativeName, ...numberSymbols(code), ...(direction && { direction }), ...(script && { script }), ...(fonts && { fonts }) })));

// ---------- world map ----------
const codeMappings = readJson(path.join(HERE, 'node_modules/cldr-core/supplemental/codeMappings.json')).supplemental.codeMappings;
const numericToAlpha2 = {};
// only our own codes: retired codes (ZR, TP) share numbers with current ones
for (const c of countries) numericToAlpha2[codeMappings[c.iso]._numeric] = c.iso;
const map = buildWorldMap(countries, numericToAlpha2);
if (map.missing.length) throw new Error('no map shape for ' + map.missing.join(', '));
fs.mkdirSync(path.join(DATA, 'art'), { recursive: true });
fs.writeFileSync(path.join(DATA, 'art', 'world.svg'), map.svg);

// ---------- notes: the source disagreements, regenerated each build ----------
const notesPath = path.join(HERE, 'NOTES.md');
const notes = fs.readFileSync(notesPath, 'utf8');
const cell = s => String(s).replace(/\|/g, '/').replace(/\s+/g, ' ').slice(0, 160);
const table = ['| ISO | Country | Field | World Factbook | country-json | Chosen | Why |', '|---|---|---|---|---|---|---|',
  ...disagreements.map(d => `| ${d.iso} | ${d.name} | ${d.field} | ${cell(d.factbook)} | ${cell(d.countryJson)} | ${cell(d.chosen)} | ${cell(d.why || '')} |`)].join('\n');
const between = (text, name, body) => {
  const begin = `<!-- ${name}:begin -->`, end = `<!-- ${name}:end -->`;
  if (text.indexOf(begin) < 0 || text.indexOf(end) < 0) throw new Error(`NOTES.md lacks the ${name} markers`);
  return text.slice(0, text.indexOf(begin) + begin.length) + '\n' + body + '\n' + text.slice(text.indexOf(end));
};
const leftTable = ['| ISO | Country | Birth | Factbook entry |', '|---|---|---|---|',
  ...birthLeft.map(c => `| ${c.iso} | ${c.name} | ${c.birth} | ${cell(c.factbook ? c.factbook.independence : '(no Factbook entry; year set by hand)')} |`)].join('\n');
fs.writeFileSync(notesPath, between(between(notes, 'disagreements', table), 'birth-left', leftTable));

console.log(`countries ${countries.length}, masks ${masks.size}, image groups ${groups.images.length} (${G.fakes.length} with fakes), name groups ${groups.texts.length}`);
console.log(`level lists: list ${levels.list.length}, continents ${levels.listCatagoryTitle.length}, letters ${levels.listLogoLetters.length}, independence ${levels.listBirth.length} (${birthLeft.length} countries left out); levels per mode ${playerXP.gameLevelTypeProgresses.map(p => p.maxLevels).join('/')}`);
console.log(`language keys: ${CODES.map(c => `${c} ${Object.keys(texts[c]).length}`).join(', ')}; facts ${factCount}`);
console.log(`map: ${countries.length - map.missing.length} countries, circles for ${map.circles.join(' ')}`);
console.log(`source disagreements listed in NOTES.md: ${disagreements.length}`);
