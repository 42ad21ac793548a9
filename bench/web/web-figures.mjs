// Figures of the browser build on this machine (no goals are asserted here):
//   download size  the first screen's files and the whole build as the build's stored .br/.gz
//                  copies are sent (what a server serving them sends), with the music a
//                  browser with Ogg Opus fetches
//   first frame    navigation to the first frame with every picture decoded, fresh profile, median of 5;
//                  and to the privacy notice (a new player's first screen) taking taps, once the opening sequence has run
//   first visit    on an emulated line (10 Mbit/s and 40 ms; a slow 4G line of 1.6 Mbit/s and 150 ms),
//                  CPU throttled 4x, fresh profile, compressed files: when the progress bar is first
//                  painted, when the privacy notice takes taps, and the bytes on the wire until then
//   frame time     the game's own work per frame (input, update, layout, the WebGL calls) while a
//                  level is played by touch, CPU throttled 4x; and the display callback interval
//   idle work      over 10 s untouched on the full menu of a returning player (its hero moves,
//                  its energy clock may count): game frames run and drawn, frames drawn whole or in
//                  part, and the page's main-thread time (CDP TaskDuration); then on a still
//                  screen (the settings over it)
//
//   node bench/web/web-figures.mjs [--idle] [build/web] [path of mappora-prefs]
//   (--idle: only the idle figures, three rounds, with their medians)
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';
import { serve, launch, PHONE, waitReady, tap, until, scene, playLevel, acceptFirstStart, GAME } from '../../tests/web/harness.mjs';

const args = process.argv.slice(2).filter((a) => a !== '--idle');
const idleOnly = args.length < process.argv.length - 2;
const web = resolve(args[0] || 'build/web');
const prefsTool = resolve(args[1] || 'build/release/tools/prefs/mappora-prefs');
const shots = mkdtempSync(join(tmpdir(), 'mappora-figures-'));

// A returning player's store (privacy accepted, level 1 won: the full menu), made by the
// desktop's store tool; null without it.
function returningPlayer() {
  if (!existsSync(prefsTool)) return null;
  const dir = mkdtempSync(join(tmpdir(), 'mappora-prefs-'));
  for (const a of [['seed'], ['set', 'PPAccepted', 'true'], ['set', 'AgePlayer', '50'], ['set', 'Title_Logo', '2']])
    execFileSync(prefsTool, ['--data-dir', dir, ...a]);
  return readFileSync(join(dir, 'preferences.json'), 'utf8');
}
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const pct = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };

const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
if (!idleOnly) {
  const FIRST = ['index.html', 'mappora.js', 'mappora.wasm', 'mappora.data'];
  let raw = 0, gz = 0, br = 0, firstBr = 0, firstGz = 0;
  for (const f of readdirSync(web)) {
    const file = join(web, f);
    if (!statSync(file).isFile() || /\.(gz|br)$/.test(f)) continue;
    const bytes = readFileSync(file);
    const stored = (ext, make) => { try { return statSync(file + ext).size; } catch { return make(bytes).length; } };
    const g = stored('.gz', (b) => gzipSync(b, { level: 9 }));
    const r = stored('.br', (b) => brotliCompressSync(b, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }));
    raw += bytes.length, gz += g, br += r;
    if (FIRST.includes(f)) firstGz += g, firstBr += r;
    console.log(`  ${f.padEnd(22)} ${mb(bytes.length)}, ${mb(g)} gzip, ${mb(r)} brotli`);
  }
  // The sound files beside the page: a browser fetches one format of each (Chromium and Firefox
  // the Opus music; one without Ogg, such as Safari before 17.4, the MP3 copies instead).
  const soundDir = join(web, 'sounds');
  const sounds = existsSync(soundDir) ? readdirSync(soundDir) : [];
  const sizeOf = (ext) => sounds.filter((f) => f.endsWith(ext)).reduce((n, f) => n + statSync(join(soundDir, f)).size, 0);
  const opus = sizeOf('.opus'), mp3 = sizeOf('.mp3');
  raw += opus, gz += opus, br += opus;
  console.log(`  sounds/*.opus          ${mb(opus)} (fetched after the start; a browser without Ogg fetches ${mb(mp3)} of MP3 instead)`);
  console.log(`first screen's files: ${mb(firstBr)} brotli, ${mb(firstGz)} gzip (goal: under 1.5 MB on the wire)`);
  console.log(`whole build: ${mb(raw)} raw, ${mb(gz)} gzip, ${mb(br)} brotli (goal: under 4 MB compressed)`);
}

const server = await serve(web);
const browser = await launch();
try {
  if (!idleOnly) {
    const firsts = [], menus = [];
    for (let i = 0; i < 5; ++i) {
      const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
      const page = await context.newPage();
      await page.goto(server.url);
      firsts.push(await waitReady(page));
      // Looked at in every display frame, so the time is right to a frame.
      // A new player's first screen is the privacy notice.
      const menu = await page.waitForFunction((path) => Module.ccall('mappora_active', 'number', ['string'], [path]) === 1 &&
        Module.ccall('mappora_pending', 'number', [], []) === 0 && performance.now(), 'Game/ViewPrivacy/Card/Accept', { polling: 'raf' });
      menus.push(await menu.jsonValue());
      await context.close();
    }
    const runs = (xs) => `median ${median(xs).toFixed(0)} ms, runs ${xs.map((t) => t.toFixed(0)).join(' ')} ms`;
    console.log(`first interactive frame: ${runs(firsts)} (goal: under 1500 ms)`);
    console.log(`privacy notice taking taps (a new player's first screen, after the opening sequence): ${runs(menus)}`);

    for (const line of [{ name: '10 Mbit/s, 40 ms', mbit: 10, latency: 40 }, { name: 'slow 4G, 1.6 Mbit/s, 150 ms', mbit: 1.6, latency: 150 }]) {
      const c = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
      const p = await c.newPage();
      const s = await c.newCDPSession(p);
      await s.send('Network.enable');
      await s.send('Network.emulateNetworkConditions', { offline: false, latency: line.latency,
        downloadThroughput: line.mbit * 1e6 / 8, uploadThroughput: line.mbit * 1e6 / 8 });
      await s.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      let wire = 0;
      s.on('Network.loadingFinished', (e) => { wire += e.encodedDataLength; });
      await p.goto(server.url, { waitUntil: 'commit' });
      const bar = await p.waitForFunction(() => {
        const paint = performance.getEntriesByName('first-contentful-paint')[0];
        return paint && paint.startTime;
      }, null, { polling: 'raf', timeout: 60000 });
      const barAt = await bar.jsonValue();
      const taps = await p.waitForFunction((path) => window.Module && Module.ccall && Module.mapporaShown > 0 &&
        Module.ccall('mappora_active', 'number', ['string'], [path]) === 1 && performance.now(),
        'Game/ViewPrivacy/Card/Accept', { polling: 'raf', timeout: 120000 });
      const tapsAt = await taps.jsonValue();
      const wireAtTaps = wire;
      const late = await p.waitForFunction(() => window.Module && Module.mapporaLateReady, null, { timeout: 120000 })
        .then((h) => h.jsonValue()).catch(() => NaN);
      console.log(`first visit, ${line.name}, CPU 4x slower: progress bar painted at ${barAt.toFixed(0)} ms, ` +
                  `privacy notice taking taps at ${tapsAt.toFixed(0)} ms after ${mb(wireAtTaps)} on the wire ` +
                  `(goal at 10 Mbit/s: under 3000 ms and 1.5 MB); the later screens' pictures in at ${late.toFixed(0)} ms, ${mb(wire)} in all`);
      if (line.mbit === 10) await p.screenshot({ path: join(shots, 'web-loading-late.png') });
      await c.close();
    }

    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await page.goto(server.url);
    await waitReady(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const from = await page.evaluate(() => {
      // The whole frame as the page sees it too: time between display callbacks.
      window.frameGaps = [];
      let last = performance.now();
      const step = (t) => { window.frameGaps.push(t - last); last = t; requestAnimationFrame(step); };
      requestAnimationFrame(step);
      return Module.ccall('mappora_frame_count', 'number', [], []);
    });
    // A new player's first level: past the privacy notice and the age gate, the first-time
    // menu's Play, level 1 of names by touch.
    await acceptFirstStart(page);
    await until('the first-time menu', () => scene.active(page, GAME.tutorialMenu));
    await tap(page, `${GAME.tutorialMenu}/Screen/Main/Play`);
    await until('the quiz', () => scene.active(page, GAME.quiz));
    await playLevel(page, { end: () => scene.active(page, GAME.tutorialResult) });
    const times = await page.evaluate((start) => {
      const n = Module.ccall('mappora_frame_count', 'number', [], []), out = [];
      for (let i = Math.max(start, n - 1024); i < n; ++i) out.push(Module.ccall('mappora_frame_ms', 'number', ['number'], [i]));
      return out;
    }, from);
    const all = times.map(Math.abs), drawn = times.filter((t) => t >= 0);
    const line = (what, xs) => `${what}, ${xs.length} frames: median ${median(xs).toFixed(2)} ms, ` +
      `95th percentile ${pct(xs, 0.95).toFixed(2)} ms, worst ${Math.max(...xs).toFixed(2)} ms`;
    console.log(line('frame time during play, CPU throttled 4x, every frame', all) + ' (goal: median under 8 ms)');
    console.log(line('  only the frames that drew', drawn));
    const gaps = await page.evaluate(() => window.frameGaps.slice(1));
    const total = gaps.reduce((a, b) => a + b, 0);
    console.log(`display callback interval meanwhile: median ${median(gaps).toFixed(1)} ms, ${gaps.length} callbacks in ` +
                `${(total / 1000).toFixed(1)} s, ${gaps.filter((g) => g > 50).length} longer than 50 ms ` +
                '(includes the browser\'s own drawing, in software here: SwiftShader)');
    await context.close();
  }

  // Idle: what a screen costs while the player only looks at it, on a returning player's menu.
  // Each round is a fresh page; with --idle, three rounds and their medians (the machine is shared).
  const store = returningPlayer();
  const rounds = [];
  for (let round = 0; round < (idleOnly ? 3 : 1); ++round) rounds.push(await idleRound(browser, server, store, round === 0));
  if (rounds.length > 1)
    for (const what of Object.keys(rounds[0])) {
      const take = (k) => median(rounds.map((r) => r[what][k]));
      console.log(`idle, ${what}, median of ${rounds.length}: ${take('run')} game frames run, ${take('drawn')} drawn, ` +
                  `main-thread work ${take('ms').toFixed(0)} ms (runs ${rounds.map((r) => r[what].ms.toFixed(0)).join(' ')} ms)`);
    }
} finally {
  await browser.close();
  await server.close();
}
console.log(`screenshots in ${shots}`);

// One fresh page of a returning player's full menu (a new player's menu without the store
// tool), untouched for 10 s; then the settings over it for 5 s. Answers each figure by name.
async function idleRound(browser, server, store, screenshot) {
  const idleContext = await browser.newContext(PHONE);
  await idleContext.addInitScript((t) => {
    if (t && !localStorage.getItem('mappora/preferences.json')) localStorage.setItem('mappora/preferences.json', t);
  }, store);
  const idlePage = await idleContext.newPage();
  const idleCdp = await idleContext.newCDPSession(idlePage);
  await idleCdp.send('Performance.enable');
  await idlePage.goto(server.url);
  await waitReady(idlePage);
  if (!store) await acceptFirstStart(idlePage);
  const menu = store ? GAME.menu : GAME.tutorialMenu;
  await until('the menu', () => scene.active(idlePage, menu));
  const figures = {};
  const idle = async (what, seconds) => {
    await idlePage.waitForTimeout(2000);  // opening animations done
    const metric = async () => (await idleCdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const frames = () => idlePage.evaluate(() => ({ run: Module.ccall('mappora_frame_count', 'number', [], []),
      drawn: Module.ccall('mappora_frames', 'number', [], []), ...(Module.mapporaDraws || {}) }));
    const [f0, c0] = [await frames(), await metric()];
    await idlePage.waitForTimeout(seconds * 1000);
    const [f1, c1] = [await frames(), await metric()];
    const d = (k) => (f1[k] || 0) - (f0[k] || 0);
    console.log(`idle, ${what}, ${seconds} s: ${d('run')} game frames run, ${d('drawn')} drawn (${d('full')} whole, ` +
                `${d('partial')} in part covering ${(d('area') / Math.max(1, d('partial')) * 100).toFixed(1)} % of the canvas each), ` +
                `main-thread work ${((c1 - c0) * 1000).toFixed(0)} ms (goal on the full menu: under 100 ms and at most 300 frames)`);
    figures[what] = { run: d('run'), drawn: d('drawn'), ms: (c1 - c0) * 1000 };
  };
  await idle(store ? 'full menu (the hero moves)' : 'first-time menu (no mappora-prefs to make a returning player)', 10);
  if (screenshot) await idlePage.screenshot({ path: join(shots, 'web-idle-menu.png') });
  await tap(idlePage, `${menu}/Screen/Main/Top/Settings`);
  await until('the settings', () => scene.active(idlePage, 'Game/ViewSettings'));
  await idle('settings over the menu (nothing moves)', 5);
  await idleContext.close();
  return figures;
}
