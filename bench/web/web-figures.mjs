// Figures of the browser build on this machine (no goals are asserted here):
//   download size  every file of build/web/ compressed as a server would send it (gzip -9, brotli)
//   first frame    navigation to the first frame with every picture decoded, fresh profile, median of 5;
//                  and to the privacy notice (a new player's first screen) taking taps, once the opening sequence has run
//   frame time     the game's own work per frame (input, update, layout, the WebGL calls) while a
//                  level is played by touch, CPU throttled 4x; and the display callback interval
//   idle work      game frames run and the page's CPU time over 5 s on the first-time menu (its
//                  hero moves) and on a still screen (the settings over it)
//
//   node bench/web/web-figures.mjs [build/web]
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';
import { serve, launch, PHONE, waitReady, tap, until, scene, playLevel, acceptFirstStart, GAME } from '../../tests/web/harness.mjs';

const web = resolve(process.argv[2] || 'build/web');
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const pct = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };

let raw = 0, gz = 0, br = 0;
for (const f of readdirSync(web)) {
  const file = join(web, f);
  if (!statSync(file).isFile()) continue;
  const bytes = readFileSync(file);
  raw += bytes.length;
  gz += gzipSync(bytes, { level: 9 }).length;
  br += brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 9 } }).length;
  console.log(`  ${f.padEnd(22)} ${(bytes.length / 1e6).toFixed(2)} MB`);
}
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
console.log(`download size: ${mb(raw)} raw, ${mb(gz)} gzip, ${mb(br)} brotli (goal: under 12 MB compressed)`);

const server = await serve(web);
const browser = await launch();
try {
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

  // Idle: what a screen costs while the player only looks at it.
  const idleContext = await browser.newContext(PHONE);
  const idlePage = await idleContext.newPage();
  const idleCdp = await idleContext.newCDPSession(idlePage);
  await idleCdp.send('Performance.enable');
  await idlePage.goto(server.url);
  await waitReady(idlePage);
  await acceptFirstStart(idlePage);
  await until('the first-time menu', () => scene.active(idlePage, GAME.tutorialMenu));
  const idle = async (what) => {
    await idlePage.waitForTimeout(1500);  // opening animations done
    const metric = async () => (await idleCdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const frames = () => idlePage.evaluate(() => Module.ccall('mappora_frame_count', 'number', [], []));
    const [f0, c0] = [await frames(), await metric()];
    await idlePage.waitForTimeout(5000);
    const [f1, c1] = [await frames(), await metric()];
    console.log(`idle, ${what}: ${f1 - f0} game frames run in 5 s, page CPU ${((c1 - c0) * 1000).toFixed(0)} ms ` +
                `(${((c1 - c0) / 5 * 100).toFixed(1)} % of a core)`);
  };
  await idle('first-time menu (the hero moves)');
  await tap(idlePage, `${GAME.tutorialMenu}/Screen/Main/Top/Settings`);
  await until('the settings', () => scene.active(idlePage, 'Game/ViewSettings'));
  await idle('settings over the menu (nothing moves)');
  await idleContext.close();
} finally {
  await browser.close();
  await server.close();
}
