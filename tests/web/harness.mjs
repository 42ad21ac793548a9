// Shared by the browser test and the web figures: serves build/web/ on localhost and opens
// it in the system's headless Chromium on a phone-sized, touch, 3x screen.
import { existsSync, mkdirSync, mkdtempSync } from 'node:fs';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { chromium } from 'playwright-core';

export const CHROMIUM = process.env.MAPPORA_CHROMIUM || '/usr/lib/chromium/chromium-headless-shell';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// A browser test's command line (--web DIR --out DIR and the test's own pairs) and its checks,
// which print "ok" or "FAIL" and count the failures. Exits at once when there is no build.
export function testRun() {
  const args = {};
  for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
  const web = resolve(args.web || 'build/web');
  const out = resolve(args.out || mkdtempSync(join(tmpdir(), 'mappora-web-')));
  mkdirSync(out, { recursive: true });
  if (!existsSync(join(web, 'mappora.wasm'))) {
    console.error(`no browser build in ${web}: run "make web" first`);
    process.exit(1);
  }
  const run = { args, web, out, failures: 0 };
  run.check = (ok, what) => {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (!ok) run.failures++;
  };
  return run;
}

// A static server for one folder, sending the build's stored .br or .gz copy of a file where
// the browser takes it (as the README asks of a real server); resolves to { url, close }.
export function serve(root) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = join(root, path.endsWith('/') ? path + 'index.html' : path);
    if (!file.startsWith(root)) { res.writeHead(403).end(); return; }
    const accepts = req.headers['accept-encoding'] || '';
    for (const [encoding, ext] of [['br', '.br'], ['gzip', '.gz']]) {
      if (!accepts.includes(encoding)) continue;
      try {
        const body = await readFile(file + ext);
        res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
                             'Content-Encoding': encoding, 'Vary': 'Accept-Encoding', 'Cache-Control': 'no-cache' });
        res.end(body);
        return;
      } catch {}
    }
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-cache' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const sockets = new Set();
      server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
      resolve({
        // localhost is a secure context, so the service worker registers.
        url: `http://localhost:${server.address().port}/`,
        close: () => new Promise((done) => { for (const s of sockets) s.destroy(); server.close(done); }),
      });
    });
  });
}

export async function launch() {
  return chromium.launch({
    executablePath: CHROMIUM,
    // MAPPORA_CHROMIUM_ARGS adds switches, e.g. --disable-webgl2 to try the WebGL 1 path.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           ...(process.env.MAPPORA_CHROMIUM_ARGS || '').split(' ').filter(Boolean)],
  });
}

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Waits until the game has shown its first frame with every picture decoded.
export async function waitReady(page, timeout = 20000) {
  await page.waitForFunction(() => window.Module && Module.mapporaReady > 0, null, { timeout });
  return page.evaluate(() => Module.mapporaReady);
}

// The page's view of the scene, through the functions the game exports for it.
export const scene = {
  text: (page, path) => page.evaluate((p) => {
    const t = Module.ccall('mappora_text', 'string', ['string'], [p]);
    return t === '\x01' ? null : t;
  }, path),
  active: (page, path) => page.evaluate((p) => Module.ccall('mappora_active', 'number', ['string'], [p]) === 1, path),
  vars: (page) => page.evaluate(() => Module.ccall('mappora_vars', 'string', [], [])),
  // Where the object's centre is on the page, in CSS pixels; null when it is not there.
  point: (page, path) => page.evaluate((p) => {
    const c = Module.ccall('mappora_center', 'string', ['string'], [p]);
    if (!c) return null;
    const [x, y] = c.split(' ').map(Number);
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left + x / 1080 * r.width, y: r.top + y / 1920 * r.height };
  }, path),
};

// The value of one saved variable in the game's "key = value" lines; null when missing.
export async function savedVar(page, key) {
  const line = (await scene.vars(page)).split('\n').find((l) => l.startsWith(key + ' = '));
  return line === undefined ? null : line.slice(key.length + 3);
}

// A real touch on the object's centre (touch events, which the page sees as pointer events).
export async function tap(page, path) {
  const p = await scene.point(page, path);
  if (!p) throw new Error(`nothing to tap at ${path}`);
  await page.touchscreen.tap(p.x, p.y);
}

// A first start: accept the privacy notice and give an age (50), as a new player does before
// the first-time menu. Does nothing when the notice is not up.
export async function acceptFirstStart(page) {
  await until('the privacy notice or the menu', async () =>
    (await scene.active(page, 'Game/ViewPrivacy')) || (await scene.active(page, 'Game/ViewMenuTutorial')) ||
    (await scene.active(page, 'Game/ViewMenu')), 10000);
  if (!(await scene.active(page, 'Game/ViewPrivacy'))) return;
  await tap(page, 'Game/ViewPrivacy/Card/Accept');
  await until('the age wheel', () => scene.active(page, 'Game/AgeGate/Window/Card/Wheel/Content/50'), 5000);
  await tap(page, 'Game/AgeGate/Window/Card/Wheel/Content/50');
  await page.waitForTimeout(200);
  await tap(page, 'Game/AgeGate/Window/Card/Ok');
}

export async function until(what, check, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    if (await check()) return;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Where the game's screens are, in the whole game and in the one-level scene (?level=MODE:N).
export const GAME = {
  tutorialMenu: 'Game/ViewMenuTutorial', menu: 'Game/ViewMenu', quiz: 'Game/Quiz',
  tutorialResult: 'Game/ResultViewTutorial', result: 'Game/ResultView', levelUp: 'Game/LevelUp',
};

// Plays the open level of names to its end by touching the flag of each asked country, as
// a player would, and waits until `end()` holds. `quiz` is the quiz view's path; `shoot(name)`
// pictures the first question once its answers are in.
export async function playLevel(page, { quiz = GAME.quiz, end, shoot } = {}) {
  const screen = `${quiz}/Screen`;
  let total = 0;
  await until('the first question', async () => {
    const m = /^0\/(\d+)$/.exec((await scene.text(page, `${screen}/Top/ProgressText`)) || '');
    total = m ? Number(m[1]) : 0;
    return total > 0;
  }, 15000);
  let shot = null;
  for (let asked = 1; asked <= total; ++asked) {
    await until(`question ${asked}`, async () => !!(await scene.text(page, `${screen}/Top/PanelName/Text`)));
    const name = await scene.text(page, `${screen}/Top/PanelName/Text`);
    if (!shot) {
      await page.waitForTimeout(2000);  // the answers fly in
      shot = shoot ? await shoot('web-quiz.png') : true;
    }
    const want = `${asked}/${total}`;
    // A tap before the answers take input is lost; tap again until the answer counts.
    await until(`the answer ${name} to count`, async () => {
      if ((await scene.text(page, `${screen}/Top/ProgressText`)) === want) return true;
      await tap(page, `${screen}/Bottom/AnswersFlags/${name}`);
      await page.waitForTimeout(300);
      return (await scene.text(page, `${screen}/Top/ProgressText`)) === want;
    }, 8000);
    console.log(`    answered question ${asked} of ${total} (${name}) by touch`);
    if (asked < total) {
      await until('the next question', async () =>
        (await scene.text(page, `${screen}/Top/PanelName/Text`)) !== name, 6000).catch(() => {});
    }
  }
  if (end) await until('the end of the level', end, 10000);
}
