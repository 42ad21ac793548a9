// What a phone asks of the browser build, checked on a returning player's full menu: the
// loading bar, the idle menu (few frames, drawn in part, the same as drawn whole), the map
// pinched and dragged, the search typed through the hidden text field with composition, the
// share sheet, the back gesture's question, the phone turned sideways, and two tabs of one game.
//
// The test web.phone: node phone-checks.mjs --web build/web --prefs PATH --out DIR
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { serve, launch, PHONE, waitReady, scene, tap, until, savedVar, GAME } from './harness.mjs';

const STORE = 'mappora/preferences.json';

// A returning player (privacy accepted, level 1 won: the full menu), made by the desktop's
// store tool.
export function returningPlayer(prefsTool) {
  const dir = mkdtempSync(join(tmpdir(), 'mappora-prefs-'));
  for (const a of [['seed'], ['set', 'PPAccepted', 'true'], ['set', 'AgePlayer', '50'], ['set', 'Title_Logo', '2'],
                   ['set', 'Coins', '40']])
    execFileSync(prefsTool, ['--data-dir', dir, ...a]);
  return readFileSync(join(dir, 'preferences.json'), 'utf8');
}

// The page's own card with the given id: its text, or null when it is not up.
const notice = (page, id) => page.evaluate((i) => {
  const n = document.getElementById(i);
  return n ? n.querySelector('p').textContent : null;
}, id);
const press = (page, id, label) => page.evaluate(([i, l]) => {
  const b = [...document.querySelectorAll(`#${i} button`)].find((x) => x.textContent === l);
  if (!b) return false;
  b.click();
  return true;
}, [id, label]);

// Mean difference per channel and the share of far-apart pixels of two PNG screenshots.
async function difference(page, a, b) {
  return page.evaluate(async ([a, b]) => {
    const pixels = async (bytes) => {
      const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + bytes)).blob());
      const c = new OffscreenCanvas(img.width, img.height);
      const ctx = c.getContext('2d');
      ctx.drawImage(img, 0, 0);
      return ctx.getImageData(0, 0, img.width, img.height).data;
    };
    const pa = await pixels(a), pb = await pixels(b);
    if (pa.length !== pb.length) return { mean: 255, far: 1 };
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
  }, [a.toString('base64'), b.toString('base64')]);
}

export async function phoneChecks({ browser, url, prefs, out, check }) {
  const shot = (page, name, whole = false) =>
    whole ? page.screenshot({ path: join(out, name) }) : page.locator('#canvas').screenshot({ path: join(out, name) });

  // The loading screen: the bar is up at once and counts bytes on a slow line.
  {
    const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
                                                         uploadThroughput: 1.6e6 / 8 });
    await page.goto(url, { waitUntil: 'commit' });
    await page.waitForFunction(() => document.querySelector('#loading .fill'), null, { timeout: 3000 });
    const early = await page.evaluate(() => performance.now());
    await page.waitForTimeout(1500);
    const bar = await page.evaluate(() => ({ width: parseFloat(document.querySelector('#loading .fill').style.width) || 0,
                                             status: document.getElementById('status').textContent }));
    await shot(page, 'web-loading.png', true);
    check(early < 1000 && bar.width > 0 && bar.width < 100 && / of [\d.]+ MB$/.test(bar.status),
          `the loading bar is up within a second and counts the bytes (${bar.width.toFixed(1)} %, "${bar.status}")`);
    await context.close();
  }

  const store = returningPlayer(prefs);
  const context = await browser.newContext(PHONE);
  // A share sheet that records what it is handed; vibration and the notification question the
  // same way.
  await context.addInitScript(() => {
    window.felt = [];
    navigator.vibrate = (pattern) => { window.felt.push(pattern); return true; };
    window.asked = 0;
    let permission = 'default';
    window.Notification = function () {};
    Object.defineProperty(window.Notification, 'permission', { get: () => permission });
    window.Notification.requestPermission = () => { window.asked++; permission = 'granted'; return Promise.resolve(permission); };
    window.shared = [];
    navigator.share = (data) => {
      window.shared.push({ title: data.title, text: data.text, files: (data.files || []).map((f) => [f.name, f.type, f.size]) });
      return Promise.resolve();
    };
    navigator.canShare = (data) => !!data;
  });
  const page = await context.newPage();
  await page.goto(url + 'manifest.webmanifest');
  await page.evaluate(([k, t]) => localStorage.setItem(k, t), [STORE, store]);
  await page.goto(url);
  await waitReady(page);
  await until('the full menu', () => scene.active(page, GAME.menu), 10000);

  // A player with a won level: the browser was asked once to keep the store.
  check((await page.evaluate(() => localStorage.getItem('mappora/persist-asked'))) === '1',
        'after the first won level the page asks the browser to keep its storage');

  // Untouched, the menu draws at most 30 frames a second, each only where it changed, and
  // the kept pixels are what a whole redraw paints.
  await page.waitForTimeout(1500);
  const count = () => page.evaluate(() => ({ t: performance.now(), run: Module.ccall('mappora_frame_count', 'number', [], []),
                                             drawn: Module.ccall('mappora_frames', 'number', [], []), ...Module.mapporaDraws }));
  const c0 = await count();
  await page.waitForTimeout(3000);
  const c1 = await count();
  const drawn = c1.drawn - c0.drawn, partial = c1.partial - c0.partial;
  // Timed by the page: on a busy machine the test's own wait can run long.
  const seconds = (c1.t - c0.t) / 1000;
  console.log(`    idle full menu, ${seconds.toFixed(2)} s: ${c1.run - c0.run} frames run, ${drawn} drawn, ${partial} of them in part`);
  check(c1.run - c0.run <= seconds * 30 + 2 && drawn > 0 && partial >= drawn * 0.8,
        'the idle menu runs at most 30 frames a second and draws them in part');
  // The hero's sway is drawn only in its visible steps (about 9 a second on this phone) and
  // the energy clock once a second: well under half the animation rate.
  check(drawn <= seconds * 15 + 2, `the idle menu draws only its visible steps (${drawn} frames in ${seconds.toFixed(2)} s)`);
  await page.evaluate(() => Module.ccall('mappora_hold', null, ['number'], [1]));
  const kept = await page.locator('#canvas').screenshot();
  await page.evaluate(() => Module.ccall('mappora_hold', null, ['number'], [2]));
  const whole = await page.locator('#canvas').screenshot({ path: join(out, 'web-menu-phone.png') });
  await page.evaluate(() => Module.ccall('mappora_hold', null, ['number'], [0]));
  const d = await difference(page, kept, whole);
  check(d.mean < 0.5 && d.far < 0.001, `the partly redrawn menu equals the same frame drawn whole (mean ${d.mean.toFixed(3)})`);
  const edges = await page.evaluate(() => getComputedStyle(document.body).backgroundImage);
  check(/gradient/.test(edges) && !/rgb\(0, 0, 0\)/.test(edges), `the page around the picture takes its edge colours (${edges})`);

  // The back gesture on the menu asks first; Cancel keeps the game.
  await page.goBack();
  await until('the question to leave', async () => (await notice(page, 'mappora-leave')) !== null, 3000);
  check((await notice(page, 'mappora-leave')) === 'Leave Mappora?', 'the back gesture on the menu asks "Leave Mappora?"');
  await shot(page, 'web-leave.png', true);
  await press(page, 'mappora-leave', 'Cancel');
  check((await notice(page, 'mappora-leave')) === null && page.url() === url, 'Cancel keeps the game open');

  // The settings of a phone: a vibration switch felt when turned on, the note on notifications,
  // the notifications switch asking the browser first, and Install once the browser offers it.
  const settings = 'Game/ViewSettings/Card';
  await tap(page, `${GAME.menu}/Screen/Main/Top/Settings`);
  await until('the settings', () => scene.active(page, `${settings}/Vibration`), 5000).catch(() => {});
  await page.waitForTimeout(600);
  check(await scene.active(page, `${settings}/Vibration/VibrationSwitch/On`) && !(await scene.active(page, `${settings}/Install`)) &&
        /background/.test((await scene.text(page, `${settings}/NotificationsNote`)) || ''),
        'the settings of a phone have the vibration switch and the note on notifications, and no Install yet');
  check(await scene.active(page, `${settings}/Notifications/NotificationsSwitch/Off`), 'notifications show off until the browser lets them');
  await tap(page, `${settings}/Notifications/NotificationsSwitch`);
  await until('the answer', () => scene.active(page, `${settings}/Notifications/NotificationsSwitch/On`), 3000).catch(() => {});
  check((await page.evaluate(() => window.asked)) === 1 && (await scene.active(page, `${settings}/Notifications/NotificationsSwitch/On`)),
        'the notifications switch asks the browser, then shows on');
  await tap(page, `${settings}/Vibration/VibrationSwitch`);
  await page.waitForTimeout(200);
  await tap(page, `${settings}/Vibration/VibrationSwitch`);
  await page.waitForTimeout(200);
  const felt = await page.evaluate(() => window.felt);
  check(felt.length === 1 && felt[0].length > 0 && (await savedVar(page, 'IsVibration')) === 'True',
        `vibration off then on is felt once, when turned on (${JSON.stringify(felt)})`);
  await shot(page, 'web-settings-phone.png');
  await page.keyboard.press('Escape');
  await until('the settings to close', async () => !(await scene.active(page, 'Game/ViewSettings')), 3000);
  await page.evaluate(() => {
    const offer = new Event('beforeinstallprompt');
    offer.prompt = () => { window.prompted = (window.prompted || 0) + 1; return Promise.resolve(); };
    offer.userChoice = Promise.resolve({ outcome: 'accepted' });
    window.dispatchEvent(offer);
  });
  await tap(page, `${GAME.menu}/Screen/Main/Top/Settings`);
  await until('the Install button', () => scene.active(page, `${settings}/Install`), 5000).catch(() => {});
  await page.waitForTimeout(600);
  await shot(page, 'web-settings-install.png');
  await tap(page, `${settings}/Install`).catch(() => {});
  await page.waitForTimeout(300);
  check((await page.evaluate(() => window.prompted)) === 1 && !(await scene.active(page, `${settings}/Install`)),
        "once the browser offers it, Install opens the browser's prompt (once)");
  await page.keyboard.press('Escape');
  await until('the settings to close', async () => !(await scene.active(page, 'Game/ViewSettings')), 3000);

  // Typing into the map's search: the hidden field takes the focus (the phone's keyboard),
  // composed text reaches the game, Done ends the edit. The menu's content comes back a moment
  // after the settings close (later on a slow machine).
  await until('the menu again', () => scene.active(page, `${GAME.menu}/Screen/Main/Links/Map`), 5000);
  await tap(page, `${GAME.menu}/Screen/Main/Links/Map`);
  await until('the progress map', () => scene.active(page, 'Game/ViewProgress'));
  await page.waitForTimeout(600);
  // Two fingers spread on the map zoom it about them; one finger then pans it; the labels follow.
  const cdp = await context.newCDPSession(page);
  const label = (name) => scene.point(page, `Game/ViewProgress/Map/Labels/${name}`);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type,
    touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 2, radiusY: 2, force: 1 })) });
  const gap = (a, b) => Math.hypot(a.x - b.x, a.y - b.y);
  // Fingers spread about Africa's label: it stays under them, Europe moves away.
  const africa0 = await label('Africa'), europe0 = await label('Europe');
  const { x, y } = africa0;
  await touch('touchStart', [[x - 20, y]]);
  await touch('touchStart', [[x - 20, y], [x + 20, y]]);
  for (let i = 1; i <= 4; ++i) {
    await touch('touchMove', [[x - 20 - i * 3, y], [x + 20 + i * 3, y]]);
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(200);
  await shot(page, 'web-map-pinch.png');
  await touch('touchEnd', []);
  await page.waitForTimeout(300);
  const africa1 = await label('Africa'), europe1 = await label('Europe');
  const spread = africa1 && europe1 ? gap(africa1, europe1) / gap(africa0, europe0) : 0;
  check(!!africa1 && gap(africa1, africa0) < 6 && spread > 1.4,
        `a pinch zooms the map about the fingers (Europe ${spread.toFixed(2)} times as far from Africa, which stayed)`);
  // One finger then pans the map, and the labels follow.
  await touch('touchStart', [[x, y + 40]]);
  for (let i = 1; i <= 5; ++i) await touch('touchMove', [[x + i * 8, y + 40]]);
  await touch('touchEnd', []);
  await page.waitForTimeout(300);
  const africa2 = await label('Africa');
  check(!!africa2 && Math.abs(africa2.x - africa1.x - 40) < 3 && Math.abs(africa2.y - africa1.y) < 3,
        `a drag pans it, and the labels follow (${africa2 ? (africa2.x - africa1.x).toFixed(1) : '-'} px for 40)`);
  check(await scene.active(page, 'Game/ViewProgress') && (await scene.text(page, 'Game/ViewProgress/Header/Title')) === 'Progress',
        'neither selects a continent');

  await tap(page, 'Game/ViewProgress/Header/SearchToggle');
  await until('the hidden field to take the focus', () => page.evaluate(() => document.activeElement?.id === 'mappora-text'), 3000)
    .catch(() => {});
  check(await page.evaluate(() => document.activeElement?.id === 'mappora-text'), 'the search focuses the hidden text field');
  await page.keyboard.type('it');
  await cdp.send('Input.imeSetComposition', { text: 'á', selectionStart: 1, selectionEnd: 1 });
  await cdp.send('Input.insertText', { text: 'á' });
  await until('the typed text', async () => (await scene.text(page, 'Game/ViewProgress/Search/Text')) === 'itá', 3000).catch(() => {});
  check((await scene.text(page, 'Game/ViewProgress/Search/Text')) === 'itá', 'typed and composed letters reach the search');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('al');
  await until('Italy', () => scene.active(page, 'Game/ViewProgress/List/Viewport/Content/Italy'), 3000).catch(() => {});
  check(await scene.active(page, 'Game/ViewProgress/List/Viewport/Content/Italy') &&
        !(await scene.active(page, 'Game/ViewProgress/List/Viewport/Content/France')), 'the search finds Italy');
  await page.keyboard.press('Enter');
  await until('the field to let go', () => page.evaluate(() => document.activeElement?.id !== 'mappora-text'), 3000).catch(() => {});
  check(await page.evaluate(() => document.activeElement?.id !== 'mappora-text'), 'Enter (Done) closes the keyboard');
  await until('the menu again', async () => {
    if (!(await scene.active(page, 'Game/ViewProgress'))) return true;
    await page.keyboard.press('Escape');
    await page.waitForTimeout(500);
    return false;
  });
  await press(page, 'mappora-leave', 'Cancel');  // one Escape too many reaches the menu and asks

  // Share: the phone's share sheet gets the text and the card's picture.
  await page.waitForTimeout(800);
  await tap(page, `${GAME.menu}/Screen/Main/Links/Facts`);
  await until('the facts', () => scene.active(page, `${GAME.menu}/AllNews/RandomFact`)).catch(async (e) => { await shot(page, 'failure-facts.png'); throw e; });
  await tap(page, `${GAME.menu}/AllNews/RandomFact`);
  await until('the share button', () => scene.active(page, 'Game/ViewInterestShare/Card/Buttons/Share'), 5000);
  await page.waitForTimeout(800);
  await tap(page, 'Game/ViewInterestShare/Card/Buttons/Share');
  await until('the share sheet', () => page.evaluate(() => window.shared.length > 0), 5000).catch(() => {});
  const shared = await page.evaluate(() => window.shared[0]);
  await shot(page, 'web-share.png');
  check(!!shared && /^mappora$/i.test(shared.title) && /\S.*\n\nMappora https?:\/\/\S+$/s.test(shared.text) && shared.files.length === 1 &&
        shared.files[0][1] === 'image/png' && shared.files[0][2] > 1000,
        `Share hands the phone's share sheet the fact, the game's link and the card's picture (${JSON.stringify(shared)})`);
  check(!(await scene.active(page, 'Game/ViewSharePanel')), 'and not the stand-in panel');

  // Sideways: the game pauses under a card; upright again, it goes on.
  await page.setViewportSize({ width: 844, height: 390 });
  await until('the turn card', async () => (await notice(page, 'mappora-turn')) !== null, 3000).catch(() => {});
  check(/Turn your phone upright to play$/.test((await notice(page, 'mappora-turn')) || ''), 'a phone turned sideways shows the turn card');
  await shot(page, 'web-landscape.png', true);
  await page.setViewportSize(PHONE.viewport);
  await until('the card to go', async () => (await notice(page, 'mappora-turn')) === null, 3000).catch(() => {});
  check((await notice(page, 'mappora-turn')) === null, 'upright again, the card goes');

  // Two tabs: the second waits; "Play here" moves the game there, and the first, stopped,
  // never writes its older save over the new one.
  const second = await context.newPage();
  await second.goto(url);
  await until('the notice of the other tab', async () => (await notice(second, 'mappora-other-tab')) !== null, 15000).catch(() => {});
  check((await notice(second, 'mappora-other-tab')) === 'Mappora is open in another tab', 'a second tab says "Mappora is open in another tab"');
  await shot(second, 'web-two-tabs.png', true);
  const coinsBefore = await page.evaluate(() => Module.ccall('mappora_vars', 'string', [], []).match(/Coins = (\d+)/)[1]);
  await press(second, 'mappora-other-tab', 'Play here');
  await until('the first tab to stop', async () => (await notice(page, 'mappora-other-tab')) !== null, 5000).catch(() => {});
  await waitReady(second).catch(() => {});
  await until('the game in the second tab', () => scene.active(second, GAME.menu), 10000).catch(() => {});
  check((await notice(page, 'mappora-other-tab')) !== null && (await scene.active(second, GAME.menu)) &&
        (await notice(second, 'mappora-other-tab')) === null, 'Play here moves the game to the second tab; the first shows the notice');
  const storedBefore = await second.evaluate((k) => localStorage.getItem(k), STORE);
  await page.evaluate(() => Module._mappora_flush());
  check((await second.evaluate((k) => localStorage.getItem(k), STORE)) === storedBefore &&
        (await scene.vars(second)).includes(`Coins = ${coinsBefore}`), 'the stopped tab writes no save over the playing one');
  await context.close();
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = {};
  for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
  const out = resolve(args.out || mkdtempSync(join(tmpdir(), 'mappora-phone-')));
  mkdirSync(out, { recursive: true });
  let failures = 0;
  const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failures++; };
  const server = await serve(resolve(args.web || 'build/web'));
  const browser = await launch();
  try {
    await phoneChecks({ browser, url: server.url, prefs: args.prefs, out, check });
  } catch (e) {
    console.error(e);
    failures++;
  } finally {
    await browser.close();
    await server.close();
  }
  console.log(`screenshots in ${out}`);
  console.log(failures ? `${failures} check(s) failed` : 'phone checks passed');
  process.exit(failures ? 1 : 0);
}
