// The browser build played in headless Chromium on a phone screen (390 x 844, touch, 3x):
// a new player's first minutes by taps (the first-time menu, Play, level 1 of names won, the
// tutorial result, Next, level 2 to its result, the menu), the save surviving reloads and
// going both ways between the browser and the desktop tools, the page starting again with no
// network, and the start screen matching the desktop's offscreen screenshot. (A level of each
// mode opened by the address is modes-test.mjs; what a phone asks of the page, phone-checks.mjs.)
//
//   node browser-test.mjs --web build/web --mappora build/release/app/mappora \
//        --prefs build/release/tools/prefs/mappora-prefs --out DIR [--all-screens yes]
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { testRun, serve, launch, PHONE, waitReady, scene, savedVar, tap, until, playLevel, acceptFirstStart, GAME } from './harness.mjs';

const run = testRun();
const { args, web, out, check } = run;

// How far two screenshots are apart, compared at 270 x 480 in the page: mean difference
// per channel (0-255) and the share of pixels that differ by more than 48 in a channel.
// `ignore` lists rectangles left out, as [left, top, right, bottom] in shares of the picture.
async function compare(page, pngA, pngB, ignore = []) {
  const a = 'data:image/png;base64,' + readFileSync(pngA).toString('base64');
  const b = 'data:image/png;base64,' + readFileSync(pngB).toString('base64');
  return page.evaluate(async ([a, b, ignore]) => {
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
    let sum = 0, far = 0, n = 0;
    for (let i = 0; i < pa.length; i += 4) {
      const x = (i / 4) % 270 / 270, y = Math.floor(i / 4 / 270) / 480;
      if (ignore.some(([l, t, r, btm]) => x >= l && x < r && y >= t && y < btm)) continue;
      ++n;
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(pa[i + k] - pb[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 48) far++;
    }
    return { mean: sum / (n * 3), far: far / n };
  }, [a, b, ignore]);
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

const HERO = [0, 0.74, 0.27, 0.94];  // the postman's corner of the menus and the result screens

// Waits a little for a screen to finish leaving; the check after it tells whether it did.
const gone = (page, path) => until(`${path} to leave`, async () => !(await scene.active(page, path)), 3000).catch(() => {});

function nativePrefs(dir, ...command) {
  return execFileSync(args.prefs, ['--data-dir', dir, ...command], { encoding: 'utf8' }).trim();
}

const server = await serve(web);
const browser = await launch();
let page = null;
try {
  const context = await browser.newContext(PHONE);
  page = await context.newPage();
  const errors = [];
  const watch = (p) => p.on('pageerror', (e) => errors.push(e.message));
  watch(page);
  await page.goto(server.url);
  const ready = await waitReady(page);
  console.log(`first interactive frame ${ready.toFixed(0)} ms after navigation`);
  // The later screens' pictures and the offline worker's copies wait until the first screen is
  // up, so they never share the line with its files.
  await until('the later pictures', () => page.evaluate(() => Module.mapporaLateReady > 0), 30000);
  const order = await page.evaluate(() => ({
    shown: Module.mapporaShown,
    late: performance.getEntriesByType('resource').filter((e) => /mappora-late\.data$/.test(e.name)).map((e) => e.startTime),
  }));
  check(order.late.length === 1 && order.late[0] >= order.shown,
        `the later pictures are fetched once, after the first screen (${order.late.map((t) => t.toFixed(0))} ms, shown at ${order.shown.toFixed(0)} ms)`);
  // The opening sequence runs first: the privacy notice and the age, then the first-time menu.
  await acceptFirstStart(page);
  await until('the first-time menu', () => scene.active(page, GAME.tutorialMenu), 10000);
  check(!(await scene.active(page, GAME.menu)), 'a new player sees the first-time menu');
  const playText = await scene.text(page, `${GAME.tutorialMenu}/Screen/Main/Play`);
  check(/play/i.test(playText || ''), `its button reads "${playText}"`);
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
    // The same new player on the desktop, past the privacy notice and the age.
    const deskData = join(out, 'desktop-data');
    rmSync(deskData, { recursive: true, force: true });
    mkdirSync(deskData, { recursive: true });
    if (args.prefs) {
      nativePrefs(deskData, 'seed');
      nativePrefs(deskData, 'set', 'PPAccepted', 'true');
      nativePrefs(deskData, 'set', 'AgePlayer', '50');
    }
    execFileSync(args.mappora, ['--screenshot', deskStart, '--frames', '240',
                                '--data-dir', deskData],
                 { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
    // The postman blinks and waves on his own clock: his corner is left out.
    const d = await compare(page, webStart, deskStart, [HERO]);
    console.log(`start screen vs desktop: mean difference ${d.mean.toFixed(2)}, ${(d.far * 100).toFixed(2)}% of pixels far apart`);
    // The browser's text rasteriser puts glyph edges a fraction of a pixel off SDL_ttf's, and
    // this menu is mostly text: up to 3% of pixels may differ at the edges. A missing web font
    // or a moved block is far beyond that (another screen differs in over half its pixels).
    check(d.mean < 4 && d.far < 0.03, 'the start screen matches the desktop screenshot');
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
  check(page.url() === server.url && (await scene.active(page, GAME.tutorialMenu)), 'back and Escape reach the game; the page stays');
  // On the menu they ask first whether to leave; Cancel stays.
  const leave = () => page.evaluate(() => document.querySelector('#mappora-leave p')?.textContent ?? null);
  check((await leave()) === 'Leave Mappora?', 'on the menu the back key asks "Leave Mappora?"');
  await page.evaluate(() => [...document.querySelectorAll('#mappora-leave button')].find((b) => b.textContent === 'Cancel')?.click());
  check((await leave()) === null, 'and Cancel stays in the game');

  // Play: level 1 of names, won by touch, then the tutorial result.
  const vars0 = { energy: Number(await savedVar(page, 'energy')) };
  await tap(page, `${GAME.tutorialMenu}/Screen/Main/Play`);
  await until('the quiz screen', () => scene.active(page, GAME.quiz));
  await gone(page, GAME.tutorialMenu);
  check(!(await scene.active(page, GAME.tutorialMenu)), 'a tap on Play opens the quiz in place of the menu');
  await until('the level header', async () => (await scene.text(page, `${GAME.quiz}/Screen/Top/Header`)) === 'Find the flag: LEVEL 1');
  check(Number(await savedVar(page, 'energy')) === vars0.energy - 5, 'the level took 5 energy');
  await playLevel(page, { shoot: (name) => shoot(page, name), end: () => scene.active(page, GAME.tutorialResult) });
  const tutorial = `${GAME.tutorialResult}/Screen/Card`;
  check((await scene.text(page, `${tutorial}/Top/Win/Title`)) === 'LEVEL 1 COMPLETED', 'level 1 won: the tutorial result');
  check((await savedVar(page, 'Title_Logo')) === '2' && (await savedVar(page, 'Coins')) === '5',
        'the level counter moved to 2 and the win paid 5 coins');
  await page.waitForTimeout(1500);
  await shoot(page, 'web-result-tutorial.png');
  if (args.mappora && args['all-screens'] === 'yes') {
    // The desktop plays the same level by script and pictures the tutorial result (half a
    // minute of software drawing on the desktop, so only on request: --all-screens yes).
    const script = join(out, 'result.script');
    const lines = readFileSync(new URL('../scripts/newplayer.script', import.meta.url), 'utf8').split('\n');
    const upTo = lines.findIndex((l) => l.startsWith('expect-printed vars XpCollected = 5'));
    writeFileSync(script, [...lines.slice(0, upTo + 1), 'seconds 1.5', `screenshot ${join(out, 'desktop-result.png')}`, ''].join('\n'));
    execFileSync(args.mappora, ['--seed', '11', '--script', script, '--data-dir', join(out, 'desktop-data-result')],
                 { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
    const same = await compare(page, join(out, 'web-result-tutorial.png'), join(out, 'desktop-result.png'));
    console.log(`tutorial result vs desktop: mean difference ${same.mean.toFixed(2)}, ${(same.far * 100).toFixed(2)}% far apart`);
    check(same.mean < 4 && same.far < 0.02, 'the tutorial result matches the desktop screenshot');
  }

  // Next: level 2 at once, played to its result, then the menu.
  await tap(page, `${tutorial}/Next`);
  await until('level 2', async () => (await scene.text(page, `${GAME.quiz}/Screen/Top/Header`)) === 'Find the flag: LEVEL 2');
  await gone(page, GAME.tutorialResult);
  check(!(await scene.active(page, GAME.tutorialResult)), 'Next opens level 2 in place of the tutorial result');
  const result = `${GAME.result}/Screen/Card`;
  await playLevel(page, { end: async () => (await scene.active(page, GAME.result)) || (await scene.active(page, GAME.levelUp)) });
  if (await scene.active(page, GAME.levelUp)) {
    console.log('    a level-up: collected');
    await page.waitForTimeout(1000);
    await tap(page, `${GAME.levelUp}/Screen/Card/Get`);
    await until('the result after the level-up', () => scene.active(page, GAME.result));
  }
  check((await scene.text(page, `${result}/Top/Win/Title`)) === 'LEVEL 2 COMPLETED', 'level 2 won: the result screen');
  await page.waitForTimeout(1500);
  await shoot(page, 'web-result.png');
  const saved = { level: await savedVar(page, 'Title_Logo'), coins: await savedVar(page, 'Coins') };
  check(saved.level === '3' && Number(saved.coins) > 5, `the save after two levels: level ${saved.level}, ${saved.coins} coins`);
  await tap(page, `${result}/Row/Menu`);
  await until('the menu', () => scene.active(page, GAME.menu));
  await gone(page, GAME.result);
  check(!(await scene.active(page, GAME.result)) && !(await scene.active(page, GAME.tutorialMenu)),
        'Menu opens the full menu now that level 1 is won');
  await page.waitForTimeout(1500);
  await shoot(page, 'web-menu.png');

  // Landscape: the picture stays 9:16, letterboxed left and right. (Turned last: after the
  // emulated turn, the double tap and the back gesture, headless Chromium takes the next
  // synthetic touch for a scroll.)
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

  if (args.mappora) {
    // The comparison tells screens apart: the result screen is far from the start screen.
    const other = await compare(page, join(out, 'web-result.png'), join(out, 'desktop-start.png'));
    check(other.far > 0.05, `the result screen differs from the start screen (${(other.far * 100).toFixed(1)}% far apart)`);
  }

  // The save survives a reload: the level counter and coins are where they were.
  await page.reload();
  await waitReady(page);
  await until('the menu after the reload', () => scene.active(page, GAME.menu), 10000);
  check((await savedVar(page, 'Title_Logo')) === saved.level && (await savedVar(page, 'Coins')) === saved.coins,
        'after a reload the level counter and coins are where they were');

  // The save: written by the browser, read and changed by the desktop tool, read back here.
  // The closed page's last write may still be on its way: read until the store holds still.
  await page.close();
  let stored = null;
  await until('the closed page\'s last save', async () => {
    const now = await storeText(context, server.url);
    const still = now === stored;
    stored = now;
    return still;
  });
  check(!!stored && stored.includes('"entries"'), 'the store is kept in the browser after the page closes');
  if (args.prefs && stored) {
    const dir = mkdtempSync(join(tmpdir(), 'mappora-prefs-'));
    writeFileSync(join(dir, 'preferences.json'), stored);
    check(nativePrefs(dir, 'get', 'Title_Logo') === saved.level, 'the desktop tool reads the browser\'s store');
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
  await until('the menu offline', () => scene.active(page, GAME.menu), 10000);
  check((await savedVar(page, 'Title_Logo')) === saved.level, 'the game starts again with no network, with its save');
  if (args.prefs) check(await hasCoins(), 'and the coins the desktop tool wrote');
  await page.waitForTimeout(1000);
  await tap(page, `${GAME.menu}/Screen/Main/Play`);
  // The level-up opened a new mode, and the menu shows it: whichever mode, a level opens.
  let header = null;
  await until('a level offline', async () => /: LEVEL \d+$/.test(header = await scene.text(page, `${GAME.quiz}/Screen/Top/Header`)));
  console.log(`    and it plays offline (${header})`);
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
  // Told first, before the privacy notice can be answered.
  const damaged = () => page.evaluate(() => document.querySelector('#mappora-damaged p')?.textContent ?? null);
  await until('the damaged-save notice', async () => (await damaged()) !== null, 5000).catch(() => {});
  check((await damaged()) === 'Your save could not be read; a copy was kept',
        'a damaged store is told: "Your save could not be read; a copy was kept"');
  await page.evaluate(() => document.querySelector('#mappora-damaged button')?.click());
  await acceptFirstStart(page).catch(() => {});
  await until('the first-time menu', () => scene.active(page, GAME.tutorialMenu), 10000)
    .catch(() => {});
  check((await damaged()) === null && (await scene.active(page, GAME.tutorialMenu)) &&
        (await savedVar(page, 'Title_Logo')) === '1',
        'after OK the game starts afresh from the first-time menu');
  const kept = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.includes('.unreadable-'))
    .map((k) => localStorage.getItem(k)));
  check(kept.length === 1 && kept[0] === '{"version": 1, "entries": ', 'and is kept under a dated name');
  await page.close();

  check(errors.length === 0, `no script errors${errors.length ? ': ' + errors.join('; ') : ''}`);
} catch (e) {
  console.error(e);
  run.failures++;
  // What the page showed when it went wrong.
  if (page && !page.isClosed()) await shoot(page, 'failure.png').catch(() => {});
} finally {
  await browser.close();
  await server.close().catch(() => {});
}
console.log(`screenshots in ${out}`);
if (run.failures) {
  console.log(`${run.failures} check(s) failed`);
  process.exit(1);
}
console.log('browser test passed');
