// Browser figures of the phone build in headless chromium, two sites side by side in turns (A B A B):
// the time from navigation to the first frame (the main menu), and the median frame of the forest
// at each graphics level. Chromium draws WebGL2 in software here: compare the levels and the two
// sites with each other, not with a phone.
//   node bench/web/figures.mjs URL_A [URL_B] [ROUNDS]      (bench/web/figures.sh serves the sites)
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';
import { execFileSync } from 'node:child_process';

const urls = process.argv.slice(2).filter((a) => a.startsWith('http'));
const rounds = Number(process.argv.slice(2).find((a) => /^\d+$/.test(a)) || 3);
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const isRoot = process.getuid?.() === 0;
const browser = await chromium.launch({
  executablePath: execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim(),
  headless: true,
  chromiumSandbox: !isRoot,
  args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
         '--disable-sync', '--enable-unsafe-swiftshader', ...(isRoot ? ['--no-sandbox'] : [])],
});
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function open(url, query = '') {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.goto(`${url}?test=1${query}`);
  await page.waitForFunction(() => window.vantorFirstFrameAt !== undefined, null, { timeout: 60000 });
  return { context, page };
}

async function measure(url) {
  const out = {};
  {
    const { context, page } = await open(url);
    out.firstFrameMs = await page.evaluate(() => window.vantorFirstFrameAt);
    await context.close();
  }
  const { context, page } = await open(url, '&scene=3');
  // Past the first moments of the walk-in; setting a level starts the medians over.
  await page.waitForFunction(() => Module.vantorTestState().time > 1.5, null, { timeout: 60000 });
  for (const level of [0, 1, 2]) {
    await page.evaluate((q) => Module.vantorTestSetQuality(q), level);
    await sleep(5000);
    const st = await page.evaluate(() => Module.vantorTestState());
    // Between frames: what a player waits for (the browser draws in another process); of work: the
    // game's own part of it.
    out[`level${level}`] = st.intervalMs;
    out[`work${level}`] = st.frameMs;
  }
  await context.close();
  return out;
}

const rows = urls.map(() => []);
for (let r = 0; r < rounds; ++r)
  for (let i = 0; i < urls.length; ++i) {
    const m = await measure(urls[i]);
    rows[i].push(m);
    console.log(`round ${r + 1} ${'AB'[i]}: first frame ${m.firstFrameMs.toFixed(0)} ms; forest, between frames: level 0 ` +
                `${m.level0.toFixed(1)} ms, level 1 ${m.level1.toFixed(1)} ms, level 2 ${m.level2.toFixed(1)} ms ` +
                `(level 2 / level 0 ${(m.level2 / m.level0).toFixed(2)}); of work ${m.work0.toFixed(1)}, ` +
                `${m.work1.toFixed(1)}, ${m.work2.toFixed(1)} ms`);
  }
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
for (let i = 0; i < urls.length; ++i) {
  const med = (k) => median(rows[i].map((m) => m[k]));
  console.log(`median ${'AB'[i]}: first frame ${med('firstFrameMs').toFixed(0)} ms; level 0 ${med('level0').toFixed(1)}, ` +
              `level 1 ${med('level1').toFixed(1)}, level 2 ${med('level2').toFixed(1)} ms`);
}
if (urls.length === 2)
  for (const k of ['firstFrameMs', 'level0', 'level1', 'level2'])
    console.log(`A/B ${k}: median of the rounds' ratios ${median(rows[0].map((m, r) => m[k] / rows[1][r][k])).toFixed(2)}`);
await browser.close();
