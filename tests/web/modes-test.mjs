// The browser build's address for development, in headless Chromium on the phone screen:
// ?level=MODE:N opens level N of each mode at once (pictured once its answers are in), and a
// wrong mode or number opens the game as usual. Apart from browser-test.mjs so that each stays
// well inside its time on a two-core machine.
//
//   node modes-test.mjs --web build/web --out DIR
import { join } from 'node:path';
import { testRun, serve, launch, PHONE, waitReady, scene, savedVar, until, acceptFirstStart, GAME } from './harness.mjs';

const run = testRun();
const { web, out, check } = run;

const MODES = ['Title_Logo', 'Category_Title', 'Logo_Country', 'Logo_Title', 'Birth_2Correct', 'Logo_Letters'];
const server = await serve(web);
const browser = await launch();
const errors = [];
// Each address in a fresh profile: ?level= sets the mode's saved level counter.
async function open(address) {
  const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${server.url}?level=${address}`);
  await waitReady(page);
  return { page, close: () => context.close() };
}
try {
  for (const mode of MODES) {
    const { page, close } = await open(`${mode}:3`);
    const header = `Instant/Quiz/Screen/Top/Header`;
    await until(`level 3 of ${mode}`, async () => /LEVEL 3$/.test((await scene.text(page, header)) || ''), 10000)
      .catch(() => {});
    const text = await scene.text(page, header);
    check(/LEVEL 3$/.test(text || '') && (await savedVar(page, mode)) === '3', `?level=${mode}:3 opens "${text}"`);
    await page.waitForTimeout(2500);  // the answers fly in
    await page.locator('#canvas').screenshot({ path: join(out, `web-mode-${mode}.png`) });
    await close();
  }
  for (const wrong of ['Nope:3', 'Logo_Letters:0', 'Logo_Letters:3x', 'Logo_Letters']) {
    const { page, close } = await open(wrong);
    await acceptFirstStart(page).catch(() => {});
    await until('the first-time menu', () => scene.active(page, GAME.tutorialMenu), 10000).catch(() => {});
    check((await scene.active(page, GAME.tutorialMenu)) && (await savedVar(page, 'Logo_Letters')) === '1',
          `?level=${wrong} opens the game as usual`);
    await close();
  }
  check(errors.length === 0, `no script errors${errors.length ? ': ' + errors.join('; ') : ''}`);
} catch (e) {
  console.error(e);
  run.failures++;
} finally {
  await browser.close();
  await server.close().catch(() => {});
}
console.log(`screenshots in ${out}`);
if (run.failures) {
  console.log(`${run.failures} check(s) failed`);
  process.exit(1);
}
console.log('modes test passed');
