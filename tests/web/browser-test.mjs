// The browser build played in headless Chromium on a phone screen (390 x 844, touch, 3x):
// it starts, a level is played to its end by taps, the save survives reloads and goes both
// ways between the browser and the desktop tools, the page starts again with no network,
// and the start screen matches the desktop's offscreen screenshot.
//
//   node browser-test.mjs --web build/web --mappora build/release/app/mappora \
//        --prefs build/release/tools/prefs/mappora-prefs --out DIR [--all-screens yes]
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { serve, launch, PHONE, waitReady, scene, tap, until, playLevel } from './harness.mjs';

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const web = resolve(args.web || 'build/web');
const out = resolve(args.out || mkdtempSync(join(tmpdir(), 'mappora-web-')));
mkdirSync(out, { recursive: true });
if (!existsSync(join(web, 'mappora.wasm'))) {
  console.error(`no browser build in ${web}: run "make web" first`);
  process.exit(1);
}

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// How far two screenshots are apart, compared at 270 x 480 in the page: mean difference
// per channel (0-255) and the share of pixels that differ by more than 48 in a channel.
async function compare(page, pngA, pngB) {
  const a = 'data:image/png;base64,' + readFileSync(pngA).toString('base64');
  const b = 'data:image/png;base64,' + readFileSync(pngB).toString('base64');
  return page.evaluate(async ([a, b]) => {
    const pixels = async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = 270;
      c.height = 480;
      const ctx = c.getContext('2d');
      ctx.imageSmoothingQuality = 'high';
      ctx.drawImage(img, 0, 0, 270, 480);
      return ctx.getImageData(0, 0, 270, 480).data;
    };
    const pa = await pixels(a), pb = await pixels(b);
    let sum = 0, far = 0;
    for (let i = 0; i < pa.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(pa[i + k] - pb[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 48) far++;
    }
    return { mean: sum / (pa.length / 4 * 3), far: far / (pa.length / 4) };
  }, [a, b]);
}

async function shoot(page, name) {
  const file = join(out, name);
  await page.locator('#canvas').screenshot({ path: file });
  return file;
}

// The stored text of the preference store, read and written from a page of the same origin
// that does not run the game (the game writes the store when its page is hidden).
async function storeText(context, url, text) {
  const p = await context.newPage();
  await p.goto(url + 'manifest.webmanifest');
  const result = await p.evaluate((t) => {
    if (t !== undefined) localStorage.setItem('mappora/preferences.json', t);
    return localStorage.getItem('mappora/preferences.json');
  }, text);
  await p.close();
  return result;
}

function nativePrefs(dir, ...command) {
  return execFileSync(args.prefs, ['--data-dir', dir, ...command], { encoding: 'utf8' }).trim();
}

const server = await serve(web);
const browser = await launch();
try {
  const context = await browser.newContext(PHONE);
  let page = await context.newPage();
  const errors = [];
  const watch = (p) => p.on('pageerror', (e) => errors.push(e.message));
  watch(page);
  await page.goto(server.url);
  const ready = await waitReady(page);
  console.log(`first interactive frame ${ready.toFixed(0)} ms after navigation`);
  check(await scene.active(page, 'Instant/Menu'), 'the start menu shows');
  check((await scene.text(page, 'Instant/Menu/Play')) === 'Play', 'its button reads "Play"');
  const layout = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const c = document.getElementById('canvas');
    return { w: r.width, h: r.height, left: r.left, top: r.top, pw: c.width, ph: c.height,
             scrollable: document.scrollingElement.scrollHeight > innerHeight };
  });
  check(Math.abs(layout.w - 390) < 1 && Math.abs(layout.h * 9 / 16 - layout.w) < 1, `the canvas is 9:16 across the width (${layout.w} x ${layout.h.toFixed(1)})`);
  check(Math.abs(layout.top - (844 - layout.h) / 2) < 1, 'letterboxed: centred top to bottom');
  check(layout.pw === 1170 && Math.abs(layout.ph - 2080) <= 1, `drawn at 3 device pixels per CSS pixel (${layout.pw} x ${layout.ph})`);
  check(!layout.scrollable, 'the page does not scroll');

  // The start screen against the desktop's offscreen picture of it, both settled.
  await page.waitForTimeout(3000);
  const webStart = await shoot(page, 'web-start.png');
  if (args.mappora) {
    const deskStart = join(out, 'desktop-start.png');
    // The browser build plays the one-level scene for now: picture the same scene on the desktop.
    execFileSync(args.mappora, ['--layout', 'scenes/instant', '--screenshot', deskStart, '--frames', '240',
                                '--data-dir', join(out, 'desktop-data')],
                 { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
    const d = await compare(page, webStart, deskStart);
    console.log(`start screen vs desktop: mean difference ${d.mean.toFixed(2)}, ${(d.far * 100).toFixed(2)}% of pixels far apart`);
    check(d.mean < 4 && d.far < 0.02, 'the start screen matches the desktop screenshot');
    // The comparison can fail: the same screen with the quiz open is far from it.
  }

  // A double tap on an empty spot zooms nothing and scrolls nothing.
  await page.touchscreen.tap(195, 800);
  await page.touchscreen.tap(195, 800);
  await page.waitForTimeout(400);
  check(await page.evaluate(() => visualViewport.scale === 1 && scrollY === 0), 'a double tap does not zoom or scroll');

  // The back gesture and Escape reach the game as its back key, and the page stays.
  const backs = () => page.evaluate(() => Module.ccall('mappora_back_presses', 'number', [], []));
  await page.goBack();
  await until('the back gesture to reach the game', async () => (await backs()) === 1, 3000);
  await page.keyboard.press('Escape');
  await until('Escape to reach the game', async () => (await backs()) === 2, 3000);
  check(page.url() === server.url && (await scene.active(page, 'Instant/Menu')), 'back and Escape reach the game; the page stays');

  // Landscape: the picture stays 9:16, letterboxed left and right.
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForTimeout(200);
  const wide = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { w: r.width, h: r.height, left: r.left, pw: document.getElementById('canvas').width };
  });
  check(Math.abs(wide.h - 390) < 1 && Math.abs(wide.w - 390 * 9 / 16) < 1 && Math.abs(wide.left - (844 - wide.w) / 2) < 1 &&
        wide.pw === Math.round(wide.w * 3), `landscape is letterboxed at 9:16 (${wide.w.toFixed(1)} x ${wide.h})`);
  await page.setViewportSize(PHONE.viewport);
  await page.waitForTimeout(200);

  await tap(page, 'Instant/Menu/Play');
  await until('the quiz screen', () => scene.active(page, 'Instant/Quiz'));
  check(!(await scene.active(page, 'Instant/Menu')), 'a tap on Play opens the quiz');
  await playLevel(page, (name) => shoot(page, name));
  console.log('    the level ends on the closing prompt');
  await page.waitForTimeout(1500);
  await shoot(page, 'web-result.png');
  if (args.mappora && args['all-screens'] === 'yes') {
    // The desktop plays the same level by script and pictures the closing prompt (a minute
    // of software drawing on the desktop, so only on request: --all-screens yes).
    const script = join(out, 'result.script');
    const level = readFileSync(new URL('../scripts/quiz-title-logo.script', import.meta.url), 'utf8');
    writeFileSync(script, level.replace(/^echo done$/m, `seconds 1.5\nscreenshot ${join(out, 'desktop-result.png')}`));
    execFileSync(args.mappora, ['--layout', 'scenes/instant', '--seed', '11', '--script', script,
                                '--data-dir', join(out, 'desktop-data-result')],
                 { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
    const same = await compare(page, join(out, 'web-result.png'), join(out, 'desktop-result.png'));
    console.log(`result screen vs desktop: mean difference ${same.mean.toFixed(2)}, ${(same.far * 100).toFixed(2)}% far apart`);
    check(same.mean < 4 && same.far < 0.02, 'the result screen matches the desktop screenshot');
  }
  if (args.mappora) {
    // The comparison tells screens apart: the result screen is far from the start screen.
    const other = await compare(page, join(out, 'web-result.png'), join(out, 'desktop-start.png'));
    check(other.far > 0.05, `the result screen differs from the start screen (${(other.far * 100).toFixed(1)}% far apart)`);
  }

  // The save: written by the browser, read and changed by the desktop tool, read back here.
  await page.close();
  const stored = await storeText(context, server.url);
  check(!!stored && stored.includes('"entries"'), 'the store is kept in the browser after the page closes');
  if (args.prefs && stored) {
    const dir = mkdtempSync(join(tmpdir(), 'mappora-prefs-'));
    writeFileSync(join(dir, 'preferences.json'), stored);
    check(nativePrefs(dir, 'get', 'Title_Logo') === '1', 'the desktop tool reads the browser\'s store');
    nativePrefs(dir, 'set', 'Coins', '1234');
    await storeText(context, server.url, readFileSync(join(dir, 'preferences.json'), 'utf8'));
  }
  page = await context.newPage();
  watch(page);
  await page.goto(server.url);
  await waitReady(page);
  const hasCoins = async () => (await scene.vars(page)).includes('Coins = 1234');
  if (args.prefs) check(await hasCoins(), 'the game reads the store the desktop tool wrote');
  await page.reload();
  await waitReady(page);
  if (args.prefs) check(await hasCoins(), 'the save survives a reload');

  // Offline: the service worker serves the whole build with the server gone.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await until('the service worker to control the page', () => page.evaluate(() => !!navigator.serviceWorker.controller));
  await server.close();
  await context.setOffline(true);
  await page.reload();
  await waitReady(page);
  check(await scene.active(page, 'Instant/Menu'), 'the game starts again with no network');
  if (args.prefs) check(await hasCoins(), 'with its save');
  await tap(page, 'Instant/Menu/Play');
  await until('the quiz screen offline', () => scene.active(page, 'Instant/Quiz'));
  console.log('    and it plays offline');
  await page.close();
  if (args.prefs) {
    const dir = mkdtempSync(join(tmpdir(), 'mappora-prefs-'));
    writeFileSync(join(dir, 'preferences.json'), await storeText(context, server.url));
    check(nativePrefs(dir, 'get', 'Coins') === '1234', 'the store the browser wrote last reads the same on the desktop');
  }
  // A damaged store: the game starts from defaults and keeps the damaged text aside.
  await storeText(context, server.url, '{"version": 1, "entries": ');
  page = await context.newPage();
  watch(page);
  await page.goto(server.url);
  await waitReady(page);
  check(await scene.active(page, 'Instant/Menu'), 'a damaged store does not stop the game');
  const kept = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.includes('.unreadable-'))
    .map((k) => localStorage.getItem(k)));
  check(kept.length === 1 && kept[0] === '{"version": 1, "entries": ', 'and is kept under a dated name');
  await page.close();
  check(errors.length === 0, `no script errors${errors.length ? ': ' + errors.join('; ') : ''}`);
} catch (e) {
  console.error(e);
  failures++;
} finally {
  await browser.close();
  await server.close().catch(() => {});
}
console.log(`screenshots in ${out}`);
if (failures) {
  console.log(`${failures} check(s) failed`);
  process.exit(1);
}
console.log('browser test passed');
