// The browser build's sound in headless Chromium: the music comes after the start in the one
// format the browser plays (Ogg Opus here; MP3 for a browser without Ogg, played by telling the
// page that Chromium has none, as Safari before 17.4; and MP3 again where the Opus file does not
// decode, as in a browser that says it plays Opus but cannot), nothing else is fetched,
// every sound decodes, the music loops inside its padding without a click at the join, and
// the menu music plays from its loop start.
//
// The test web.sound: node sound-test.mjs --web build/web
import { testRun, serve, launch, PHONE, waitReady, acceptFirstStart, until } from './harness.mjs';

const run = testRun();
const { web, check } = run;

// What the page made of its sounds: per clip its file, whether it decoded, its loop and, for a
// loop, the sharpness of the join against the rest of the file.
const clips = (page) => page.evaluate(() => MP.clips.filter(Boolean).map((c) => {
  const out = { url: c.url || null, decoded: !!c.buffer, loop: c.loop || null };
  if (c.buffer && c.loop) {
    const b = c.buffer, rate = b.sampleRate;
    const s = Math.round(c.loop[0] * rate), e = s + Math.round(c.loop[1] * rate);
    let worst = 0, joinD2 = 0;
    const all = [];
    for (let ch = 0; ch < b.numberOfChannels; ++ch) {
      const x = b.getChannelData(ch);
      // Second differences as played across the join: ... x[e-2], x[e-1], x[s], x[s+1] ...
      const seam = [x[e - 2], x[e - 1], x[s], x[s + 1]];
      joinD2 = Math.max(joinD2, Math.abs(seam[0] - 2 * seam[1] + seam[2]), Math.abs(seam[1] - 2 * seam[2] + seam[3]));
      for (let i = s + 1; i < e - 1; i += 7) all.push(Math.abs(x[i - 1] - 2 * x[i] + x[i + 1]));
    }
    all.sort((a, b) => a - b);
    worst = all[Math.floor(all.length * 0.999)];
    out.join = joinD2;
    out.p999 = worst;
    out.seconds = b.duration;
  }
  return out;
}));

// The music playing on its channel: where its loop starts, or null.
const musicPlaying = (page) => page.evaluate(() => {
  const c = MP.channels.find((ch) => ch && ch.loop && ch.playing && ch.src);
  return c ? { loopStart: c.src.loopStart, loopEnd: c.src.loopEnd } : null;
});

async function visit(browser, url, name, { noOgg, brokenOpus }) {
  const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  if (brokenOpus) await context.route('**/*.opus', (route) => route.fulfill({ status: 200, body: 'OggS not really' }));
  if (noOgg) {
    await context.addInitScript(() => {
      const own = HTMLMediaElement.prototype.canPlayType;
      HTMLMediaElement.prototype.canPlayType = function (type) { return /ogg/.test(type) ? '' : own.call(this, type); };
    });
  }
  const page = await context.newPage();
  const fetched = [];
  page.on('request', (r) => { if (/\/sounds\//.test(r.url())) fetched.push(r.url().replace(/^.*\/sounds\//, '')); });
  try {
    await page.goto(url);
    await waitReady(page);
    // The sounds load with the opening sequence, past the privacy notice; the touches there let
    // sound start.
    await acceptFirstStart(page);
    const mp3 = noOgg || brokenOpus, want = mp3 ? '.mp3' : '.opus';
    await until(`${name}: every sound decoded, the music too`, async () => {
      const now = await clips(page);
      return now.filter((c) => c.loop).length === 2 && now.every((c) => c.decoded);
    }, 20000);
    const all = await clips(page);
    const music = all.filter((c) => c.loop);
    check(music.length === 2 && music.every((c) => c.url.endsWith(want)),
          `${name}: both music loops come as ${want} files (${music.map((c) => c.url).join(', ')})`);
    if (!brokenOpus)
      check(!fetched.some((f) => f.endsWith(mp3 ? '.opus' : '.mp3')),
            `${name}: nothing of the other format is fetched (${fetched.join(', ')})`);
    if (noOgg)
      check(all.filter((c) => !c.loop).every((c) => c.url && c.url.endsWith('.mp3')),
            `${name}: every cue comes as MP3`);
    else
      check(all.filter((c) => !c.loop).every((c) => !c.url), `${name}: the cues come from the package`);
    for (const c of music) {
      console.log(`  ${c.url}: ${c.seconds.toFixed(3)} s decoded, loop ${c.loop.join(' + ')} s, ` +
                  `join ${c.join.toFixed(4)} against ${c.p999.toFixed(4)} (99.9th percentile)`);
      check(c.seconds >= c.loop[0] + c.loop[1], `${name}: ${c.url} holds its whole loop`);
      check(c.join <= 2 * c.p999, `${name}: ${c.url} joins without a click`);
    }
    // The menu music plays from its loop's start.
    await until(`${name}: the music playing`, async () => (await musicPlaying(page)) !== null, 10000);
    const playing = await musicPlaying(page);
    const menu = music.find((c) => /music_menu/.test(c.url));
    check(menu && Math.abs(playing.loopStart - menu.loop[0]) < 1e-6 &&
          Math.abs(playing.loopEnd - menu.loop[0] - menu.loop[1]) < 1e-6,
          `${name}: the menu music loops from ${playing.loopStart} to ${playing.loopEnd} s`);
  } finally {
    await context.close();
  }
}

const server = await serve(web);
const browser = await launch();
try {
  await visit(browser, server.url, 'Chromium', { noOgg: false });
  await visit(browser, server.url, 'a browser without Ogg', { noOgg: true });
  await visit(browser, server.url, 'Opus that does not decode', { brokenOpus: true });
} catch (e) {
  check(false, e.message);
} finally {
  await browser.close();
  await server.close();
}
process.exit(run.failures ? 1 : 0);
