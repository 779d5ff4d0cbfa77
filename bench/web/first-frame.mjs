// The time from navigation to the first frame of a first visit (nothing cached, no worker yet), on
// an open link and on slow 4G (1.6 Mbps down, 750 kbps up, 150 ms latency, by Chromium's own
// network emulation), for one or two sites in turns (A B A B). Prints each round and the medians
// with min and max, and the bytes the visit took on the wire.
//   node bench/web/first-frame.mjs URL_A [URL_B] [ROUNDS]      (bench/web/first-frame.sh serves the sites)
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';
import { execFileSync } from 'node:child_process';

const urls = process.argv.slice(2).filter((a) => a.startsWith('http'));
const rounds = Number(process.argv.slice(2).find((a) => /^\d+$/.test(a)) || 5);
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const isRoot = process.getuid?.() === 0;
const browser = await chromium.launch({
  executablePath: execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim(),
  headless: true,
  chromiumSandbox: !isRoot,
  args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
         '--disable-sync', '--enable-unsafe-swiftshader', ...(isRoot ? ['--no-sandbox'] : [])],
});

async function visit(url, link) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  if (link) await cdp.send('Network.emulateNetworkConditions', link);
  let wire = 0;
  cdp.on('Network.loadingFinished', (e) => { wire += e.encodedDataLength; });
  await page.goto(`${url}?test=1`);
  await page.waitForFunction(() => window.vantorFirstFrameAt !== undefined, null, { timeout: 120000 });
  const ms = await page.evaluate(() => window.vantorFirstFrameAt);
  await context.close();
  return { ms, wire };
}

const links = [['open', null], ['slow 4G', SLOW_4G]];
const rows = urls.map(() => Object.fromEntries(links.map(([name]) => [name, []])));
const wire = urls.map(() => 0);
for (let r = 0; r < rounds; ++r)
  for (let i = 0; i < urls.length; ++i)
    for (const [name, link] of links) {
      const m = await visit(urls[i], link);
      rows[i][name].push(m.ms);
      wire[i] = m.wire;
      console.log(`round ${r + 1} ${'AB'[i]} ${name.padEnd(7)}: first frame ${m.ms.toFixed(0)} ms, ${(m.wire / 1024).toFixed(0)} KB on the wire`);
    }
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
for (let i = 0; i < urls.length; ++i) {
  const parts = links.map(([name]) => {
    const v = rows[i][name];
    return `${name} ${median(v).toFixed(0)} ms (min ${Math.min(...v).toFixed(0)}, max ${Math.max(...v).toFixed(0)})`;
  });
  console.log(`${'AB'[i]} ${urls[i]}: first frame median ${parts.join('; ')}; ${(wire[i] / 1024).toFixed(0)} KB on the wire`);
}
await browser.close();
