// The other scripts' faces in the browser: a device in English starts without fetching the
// Arabic, Devanagari or Japanese face; a device in Japanese fetches the Japanese face (and
// no other) and its first screen is drawn in Japanese.
//
//   node fonts-test.mjs --web build/web --out DIR
import { join } from 'node:path';
import { testRun, serve, launch, PHONE, waitReady, scene, until } from './harness.mjs';

const run = testRun();
const { web, out, check } = run;
const server = await serve(web);
const browser = await launch();
const face = (url) => (/\/font-([\w-]+)\.ttf$/.exec(url) || [])[1];

// Starts a fresh player with the device in `locale`; answers the faces fetched and the page.
async function start(locale) {
  const context = await browser.newContext({ ...PHONE, locale, serviceWorkers: 'block' });
  const page = await context.newPage();
  const fetched = [];
  page.on('request', (r) => { if (face(r.url())) fetched.push(face(r.url())); });
  await page.goto(server.url);
  await waitReady(page, 60000);
  await until('the privacy notice', () => scene.active(page, 'Game/ViewPrivacy'), 20000);
  await page.waitForTimeout(500);  // a face asked for by the first screen's texts would be on its way
  return { context, page, fetched };
}

try {
  const en = await start('en-US');
  check(en.fetched.length === 0, `English first screen fetches no other script's face (fetched: ${en.fetched.join(', ') || 'none'})`);
  const enFaces = await en.page.evaluate(() => [...document.fonts].filter((f) => f.status === 'loaded').length);
  check(enFaces === 2, `English first screen has only the Latin faces loaded (${enFaces})`);
  await en.page.locator('#canvas').screenshot({ path: join(out, 'fonts-en.png') });
  await en.context.close();

  const ja = await start('ja-JP');
  await until('the Japanese face', async () => ja.fetched.includes('NotoSansJP-Regular'), 10000).catch(() => {});
  check(ja.fetched.includes('NotoSansJP-Regular'), 'Japanese first screen fetches the Japanese face');
  check(!ja.fetched.some((f) => /Arabic|Devanagari/.test(f)), `Japanese first screen fetches no Arabic or Devanagari face (fetched: ${ja.fetched.join(', ')})`);
  // The face is in the page's fonts and the notice's texts are Japanese.
  const loaded = await ja.page.evaluate(() => [...document.fonts].filter((f) => f.status === 'loaded').length);
  check(loaded >= 3, `the Latin faces and the Japanese face are loaded (${loaded})`);
  const title = await scene.text(ja.page, 'Game/ViewPrivacy/Card/Title');
  check(/[\u3040-\u30ff\u4e00-\u9fff]/.test(title || ''), `the privacy notice is in Japanese ("${title}")`);
  await ja.page.waitForTimeout(300);
  await ja.page.locator('#canvas').screenshot({ path: join(out, 'fonts-ja.png') });
  await ja.context.close();
} finally {
  await browser.close();
  server.close();
}
console.log(`screenshots in ${out}`);
process.exit(run.failures ? 1 : 0);
