// Browser tests of the phone build: Debian's chromium, driven by playwright-core, against the site
// served at VANTOR_BASE_URL. Prints the figures, then "N passed, N failed" as the last line.
import { chromium } from 'playwright-core';
import { execFileSync, spawn } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { request as httpRequest } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const BASE = process.env.VANTOR_BASE_URL || 'http://127.0.0.1:8080/';
const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const SITE = process.env.VANTOR_SITE || '';
const ONLY = process.env.VANTOR_TEST_FILTER || '';

// A phone held sideways: 844 x 390 CSS pixels at twice the density.
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const DPR = PHONE.deviceScaleFactor;

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (run scripts/web-setup.sh)');
}

const isRoot = typeof process.getuid === 'function' && process.getuid() === 0;
const browser = await chromium.launch({
  executablePath: findChromium(),
  headless: true,
  // Playwright adds --no-sandbox unless asked not to; only root needs it.
  chromiumSandbox: !isRoot,
  args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync',
         // WebGL2 in software; without it this chromium warns that the fallback is going away.
         '--enable-unsafe-swiftshader', ...(isRoot ? ['--no-sandbox'] : [])],
});

class Skip extends Error {}
function check(cond, message) {
  if (!cond) throw new Error(message);
}
function near(a, b, tol, what) {
  check(Math.abs(a - b) <= tol, `${what}: ${a} is not within ${tol} of ${b}`);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Opens the game in a fresh phone-shaped context; console errors and page errors are collected.
async function openGame({ query = '', contextOptions = {}, initScript, context: shared } = {}) {
  const context = shared || (await browser.newContext({ ...PHONE, ...contextOptions }));
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  const errors = [];
  // A WebGL call the browser refuses is only a console warning, yet it can leave the world black.
  // Chromium's software compositor reads the canvas back on a busy machine and notes the stall as a
  // driver "Performance" message: that is no call of ours being refused.
  page.on('console', (m) => {
    const text = m.text();
    if (/GL Driver Message \(OpenGL, Performance/.test(text)) return;
    if (m.type() === 'error' || (m.type() === 'warning' && /WebGL|GL_[A-Z_]+/.test(text))) errors.push(text);
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`${BASE}?test=1${query}`);
  return { context, page, errors };
}
async function waitFirstFrame(page) {
  await page.waitForFunction(() => window.vantorFirstFrameAt !== undefined, null, { timeout: 60000 });
}
const state = (page) => page.evaluate(() => Module.vantorTestState());
async function waitFrames(page, n) {
  const start = (await state(page)).frame;
  // Generous: software WebGL on a machine busy with other builds may draw a frame every few seconds.
  await page.waitForFunction((f) => Module.vantorTestState().frame >= f, start + n, { timeout: 60000 });
  return state(page);
}
// A map is built a step a frame: the scene asked for is up some frames after the first. Gives up (and
// returns the state as it is) after `frames` frames, for a build without that scene.
async function waitScene(page, index, frames = 60) {
  const start = (await state(page)).frame;
  await page.waitForFunction(([i, f]) => {
    const s = Module.vantorTestState();
    return s.scene === i || s.frame >= f;
  }, [index, start + frames], { timeout: 90000, polling: 50 });
  return state(page);
}
async function waitFor(page, predicate, arg, what, timeout = 20000) {
  try {
    await page.waitForFunction(predicate, arg, { timeout, polling: 50 });
  } catch {
    throw new Error(`timed out waiting for ${what}; state ${JSON.stringify(await state(page))}`);
  }
}

// Canvas pixel statistics of a PNG, decoded by the browser itself; `region` (shares of the width
// and height: x0, y0, x1, y1, from the top left) limits them to part of the picture.
async function imageStats(png, region = [0, 0, 1, 1]) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async ([b64, box]) => {
      const img = new Image();
      img.src = `data:image/png;base64,${b64}`;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const [x0, y0, x1, y1] = [Math.round(box[0] * c.width), Math.round(box[1] * c.height),
                                Math.round(box[2] * c.width), Math.round(box[3] * c.height)];
      const d = g.getImageData(x0, y0, x1 - x0, y1 - y0).data;
      let black = 0, white = 0, sum = 0, red = 0, green = 0, blue = 0;
      const colours = new Set();
      const n = d.length / 4;
      for (let i = 0; i < d.length; i += 4) {
        const r = d[i], gr = d[i + 1], b = d[i + 2];
        if (Math.max(r, gr, b) < 8) black++;
        if (Math.min(r, gr, b) > 247) white++;
        sum += (r + gr + b) / 3;
        red += r; green += gr; blue += b;
        if (colours.size < 4096) colours.add((r << 16) | (gr << 8) | b);
      }
      return { width: c.width, height: c.height, black: black / n, white: white / n, mean: sum / n, colours: colours.size,
               rgb: [red / n, green / n, blue / n] };
    }, [png.toString('base64'), region]);
  } finally {
    await page.close();
  }
}

const figures = {};
const tests = [];
const test = (name, fn) => tests.push({ name, fn });

// ---------------------------------------------------------------------------------------------

test('the game loads and shows its first frame without console errors', async () => {
  const { context, page, errors } = await openGame();
  try {
    await waitFirstFrame(page);
    const s = await waitFrames(page, 10);
    check(s.display, 'no WebGL2 display');
    check(s.width === 844 * DPR && s.height === 390 * DPR, `canvas is ${s.width}x${s.height}, not device pixels`);
    check(await page.isHidden('#loading'), 'the loading bar is still shown');
    check(await page.isHidden('#message'), 'an error message is shown');
    figures.firstFrameMs = await page.evaluate(() => window.vantorFirstFrameAt);
    check(errors.length === 0, `console errors: ${errors.join(' | ')}`);
  } finally {
    await context.close();
  }
});

// The middle of the screen, where only the world is drawn: the stick, the run button and the pause
// button keep to the corners, and the start panel's band lies below this box.
const WORLD_REGION = [0.3, 0.12, 0.7, 0.6];
// Black trees under a night sky still leave the lit path, fog and sky there; a world that never
// reached the window is one flat colour under the controls.
function worldFault(st) {
  if (st.black <= 0.9 && st.colours >= 64 && st.mean >= 4) return null;
  return `the world is not drawn (${(st.black * 100).toFixed(1)}% black, ${st.colours} colours, mean ${st.mean.toFixed(1)})`;
}

test('the canvas shows the scene, not a black or white frame', async () => {
  // The forest, where a match is played; a build without the game shows its start scene instead.
  let { context, page, errors } = await openGame({ query: '&scene=3' });
  try {
    await waitFirstFrame(page);
    if ((await waitScene(page, 3)).scene !== 3) {
      await context.close();
      ({ context, page, errors } = await openGame());
      await waitFirstFrame(page);
    }
    await waitFrames(page, 5);
    const shot = await page.locator('#canvas').screenshot({ timeout: 90000 });
    // VANTOR_SHOT_DIR keeps the picture, to look at what a phone shows.
    if (process.env.VANTOR_SHOT_DIR) writeFileSync(`${process.env.VANTOR_SHOT_DIR}/phone.png`, shot);
    const stats = await imageStats(shot);
    check(stats.width === 844 * DPR && stats.height === 390 * DPR, `screenshot is ${stats.width}x${stats.height}`);
    check(stats.black < 0.995, `the frame is black (${(stats.black * 100).toFixed(1)}% black pixels)`);
    check(stats.white < 0.995, `the frame is white (${(stats.white * 100).toFixed(1)}% white pixels)`);
    // A cleared screen is one colour; a drawn scene has shading.
    check(stats.colours > 16, `only ${stats.colours} colours: nothing was drawn over the clear colour`);
    figures.screenshot = { ...stats, scene: (await state(page)).scene };
    // The controls alone have shading too: in the forest, the middle of the screen must show the world.
    if (figures.screenshot.scene === 3) {
      const fault = worldFault(await imageStats(shot, WORLD_REGION));
      check(!fault, `at the default level ${fault}`);
    }
    check(errors.length === 0, `console errors: ${errors.join(' | ')}`);
  } finally {
    await context.close();
  }
});

test('a left-handed match is drawn mirrored, a page vibrates the phone once, and the switch stops it', async () => {
  // The page's Vibration API, recorded: headless Chromium has no motor to ask.
  const initScript = () => {
    window.__vibrations = [];
    navigator.vibrate = (pattern) => { window.__vibrations.push(pattern); return true; };
  };
  const { context, page, errors } = await openGame({ initScript });
  try {
    await waitFirstFrame(page);
    const match = async (settings) => {
      await page.evaluate((s) => {
        for (const [k, v] of Object.entries(s)) Module.vantorTestSetSetting(k, v);
        Module.vantorTestLoadScene(3);
      }, settings);
      if ((await waitScene(page, 3)).scene !== 3) throw new Skip('this build has no forest scene');
    };
    await match({ leftHanded: 1, vibration: 1 });
    // Past the walk-in, when the controls are shown.
    await waitFor(page, () => Module.vantorTestState().time > 10, null, 'the walk-in to end', 90000);
    const shot = await page.screenshot({ timeout: 90000 });
    if (process.env.VANTOR_SHOT_DIR) writeFileSync(`${process.env.VANTOR_SHOT_DIR}/left-handed.png`, shot);
    const fault = worldFault(await imageStats(shot, WORLD_REGION));
    check(!fault, `left-handed: ${fault}`);
    // F1, the developer's page key, counts a page as a pick-up does.
    await page.evaluate(() => { window.__vibrations = []; });
    await page.keyboard.press('F1');
    await waitFrames(page, 5);
    const pulses = await page.evaluate(() => window.__vibrations);
    check(pulses.length === 1 && typeof pulses[0] === 'number' && pulses[0] > 0 && pulses[0] <= 80,
      `a page gave ${JSON.stringify(pulses)}, not one short pulse`);

    await match({ vibration: 0 });
    await waitFrames(page, 5);
    await page.evaluate(() => { window.__vibrations = []; });
    await page.keyboard.press('F1');
    await waitFrames(page, 5);
    const off = await page.evaluate(() => window.__vibrations);
    check(off.length === 0, `vibration off still gave ${JSON.stringify(off)}`);
    check(errors.length === 0, `console errors: ${errors.join(' | ')}`);
  } finally {
    await context.close();
  }
});

test('a browser without vibration stays still and says so once', async () => {
  const initScript = () => {
    Object.defineProperty(Navigator.prototype, 'vibrate', { value: undefined, configurable: true });
    Object.defineProperty(navigator, 'vibrate', { value: undefined, configurable: true });
  };
  const { context, page, errors } = await openGame({ initScript });
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  try {
    await waitFirstFrame(page);
    await page.evaluate(() => { Module.vantorTestSetSetting('vibration', 1); Module.vantorTestLoadScene(3); });
    if ((await waitScene(page, 3)).scene !== 3) throw new Skip('this build has no forest scene');
    for (let i = 0; i < 3; ++i) {
      await page.keyboard.press('F1');
      await waitFrames(page, 3);
    }
    check((await state(page)).scene === 3, 'the match did not go on');
    const told = lines.filter((l) => /cannot vibrate/.test(l)).length;
    check(told === 1, `said ${told} times that the browser cannot vibrate`);
    check(errors.length === 0, `console errors: ${errors.join(' | ')}`);
  } finally {
    await context.close();
  }
});

// What a phone shows as the meter rises: the graded copy builds and draws in WebGL2 at 0, 0.5 and 0.9
// (fringes and tremble from 0.6) with no warning, the world still in view. VANTOR_SHOT_DIR keeps the
// pictures.
test('the picture is graded as the fear rises, with the world still in view', async () => {
  const { context, page, errors } = await openGame({ query: '&scene=3' });
  try {
    await waitFirstFrame(page);
    if ((await waitScene(page, 3)).scene !== 3) throw new Skip('this build has no forest');
    await waitFrames(page, 5);
    // The Vantor stays out of play during the walk-in, so a held meter is all the fear there is.
    for (const fear of [0, 0.5, 0.9]) {
      await page.evaluate((f) => Module.vantorTestHoldFear(f), fear);
      await waitFrames(page, 3);
      const shot = await page.locator('#canvas').screenshot({ timeout: 90000 });
      if (process.env.VANTOR_SHOT_DIR) writeFileSync(`${process.env.VANTOR_SHOT_DIR}/phone-fear-${fear}.png`, shot);
      const fault = worldFault(await imageStats(shot, WORLD_REGION));
      check(!fault, `at fear ${fear} ${fault}`);
    }
    check(errors.length === 0, `console errors: ${errors.join(' | ')}`);
  } finally {
    await page.evaluate(() => Module.vantorTestHoldFear(-1)).catch(() => {});
    await context.close();
  }
});

// Each skin's face at death, on the phone: drawn at the match's load from its own figure into a picture
// the phone's WebGL holds, it must come up lit (not a black or flat square) and as that skin's own, not
// the default's. VANTOR_SHOT_DIR keeps the pictures.
test('each skin\'s face at death comes up on the phone, lit and its own', async () => {
  const { context, page, errors } = await openGame();
  const faces = [];
  try {
    await waitFirstFrame(page);
    if ((await waitFrames(page, 3)).scene !== 0) throw new Skip('this build has no menu');
    for (const skin of [0, 1, 2]) {
      await page.evaluate((k) => {
        Module.vantorTestHoldFear(-1);
        Module.vantorTestSetSetting('skinSelected', k);
        Module.vantorTestLoadScene(3);
      }, skin);
      if ((await waitScene(page, 3, 200)).scene !== 3) throw new Skip('this build has no forest');
      await waitFrames(page, 5);
      // A full meter: death, and the face rushing in over a quarter of a second. The software-drawn page
      // takes seconds over a picture, longer than the peak lasts: the game is stepped by a fiftieth of a
      // second a frame through the lunge, and held at its peak for the picture, every frame still drawn.
      await page.evaluate(() => { Module.vantorTestHoldStep(0.02); Module.vantorTestHoldFear(1); });
      await waitFor(page, () => Module.vantorTestState().jumpscare, null, `skin ${skin}'s face at death`, 60000);
      const up = (await state(page)).time;
      await waitFor(page, (t) => Module.vantorTestState().time >= t + 0.28, up, 'the lunge to hit', 60000);
      await page.evaluate(() => Module.vantorTestHoldStep(0.00001));
      await waitFrames(page, 2);
      const shot = await page.locator('#canvas').screenshot({ timeout: 90000 });
      const after = await state(page);
      await page.evaluate(() => Module.vantorTestHoldStep(0));
      check(after.jumpscare && after.time < up + 0.45,
            `skin ${skin}: the picture is not of the peak (face up at ${up.toFixed(2)} s, shot at ${after.time.toFixed(2)} s)`);
      if (process.env.VANTOR_SHOT_DIR) writeFileSync(`${process.env.VANTOR_SHOT_DIR}/phone-face-${skin}.png`, shot);
      const st = await imageStats(shot, [0.3, 0.15, 0.7, 0.85]);
      check(st.black < 0.6 && st.colours >= 64, `skin ${skin}: the face is ${(st.black * 100).toFixed(0)}% black, ${st.colours} colours`);
      faces.push(st.rgb);
    }
    // Each reads as its own creature: the faces' colours stand apart.
    for (let a = 0; a < faces.length; ++a)
      for (let b = a + 1; b < faces.length; ++b) {
        const apart = Math.max(...faces[a].map((v, i) => Math.abs(v - faces[b][i])));
        check(apart > 6, `skins ${a} and ${b} show the same face (mean colours ${faces[a].map((v) => v.toFixed(0))} and ${faces[b].map((v) => v.toFixed(0))})`);
      }
    figures.faceColours = faces.map((c) => c.map((v) => Math.round(v)).join('/')).join(' ');
    check(errors.length === 0, `console errors: ${errors.join(' | ')}`);
  } finally {
    await page.evaluate(() => { Module.vantorTestHoldFear(-1); Module.vantorTestHoldStep(0); }).catch(() => {});
    await context.close();
  }
});

test('the browser grows the same forest as the desktop, tree for tree', async () => {
  const { context, page } = await openGame();
  try {
    await waitFirstFrame(page);
    const print = await page.evaluate(() => Module.vantorTestForestFingerprint());
    if (!print) throw new Skip('this build has no forest');
    // The value tests/content/ForestLayoutTest.cpp pins for the desktop.
    check(print === 'ddc26cb39611dacb', `the browser's forest fingerprint is ${print}, the desktop's ddc26cb39611dacb`);
  } finally {
    await context.close();
  }
});

test('the browser grows the same desert and farm as the desktop', async () => {
  const { context, page } = await openGame();
  try {
    await waitFirstFrame(page);
    const prints = await page.evaluate(() => Module.vantorTestMapFingerprints());
    if (!prints) throw new Skip('this build has no desert nor farm');
    // The values tests/content/OpenMapsTest.cpp pins for the desktop.
    const desktop = { desert: 'c253e258ed292c16', farm: 'ff41785de0429f6b' };
    for (const [map, print] of Object.entries(desktop)) {
      check(prints[map] === print, `the browser's ${map} fingerprint is ${prints[map]}, the desktop's ${print}`);
    }
  } finally {
    await context.close();
  }
});

test('a seed plays the same match in the browser as on the desktop: the same page spots and landings', async () => {
  const { context, page } = await openGame();
  try {
    await waitFirstFrame(page);
    const trace = await page.evaluate(() => Module.vantorTestSeededForest(7, 3));
    if (!trace) throw new Skip('this build has no forest');
    // The lines tests/content/SeededMatchTest.cpp pins for the desktop.
    const desktop = 'page 01 31.60 29.94\npage 02 35.46 24.52\npage 03 38.76 -39.84\npage 04 15.54 -38.01\n' +
      'page 05 -11.37 -47.95\npage 06 -20.00 -29.39\nlanding 1 teleport 1 -3.22 25.03\nlanding 2 teleport 2 -1.95 20.99\n' +
      'landing 3 teleport 5 -9.92 -20.75\n';
    check(trace === desktop, `the browser's seed 7 plays\n${trace}the desktop's\n${desktop}`);
  } finally {
    await context.close();
  }
});

test('the world is drawn at every quality level and anti-aliasing setting, with no WebGL warning', async () => {
  // The phone held sideways with every setting, and a desktop-shaped page with each level's own.
  const shapes = [
    { name: 'phone', options: {}, rows: [0, 1, 2].flatMap((level) => [0, 2, 8].map((aa) => [level, aa])) },
    { name: 'wide', options: { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 },
      rows: [[0, null], [1, null], [2, null]] },
  ];
  const faults = [];
  figures.world = [];
  for (const shape of shapes) {
    const { context, page, errors } = await openGame({ query: '&scene=3', contextOptions: shape.options });
    try {
      await waitFirstFrame(page);
      if ((await waitScene(page, 3)).scene !== 3) throw new Skip('this build has no forest scene');
      // Past the first moments of the walk-in, when the camera has settled on the path.
      await waitFor(page, () => Module.vantorTestState().time > 1.5, null, 'the match to start', 40000);
      for (const [level, aa] of shape.rows) {
        const before = errors.length;
        await page.evaluate(([q, s]) => {
          Module.vantorTestSetQuality(q);
          if (s !== null) Module.vantorTestSetAntiAliasing(s);
        }, [level, aa]);
        await waitFrames(page, 4);
        // The whole viewport is the canvas: a page shot needs no wait for the element to settle.
        const shot = await page.screenshot({ timeout: 90000 });
        const tag = `${shape.name}-level${level}-aa${aa === null ? 'own' : aa}`;
        if (process.env.VANTOR_SHOT_DIR) writeFileSync(`${process.env.VANTOR_SHOT_DIR}/${tag}.png`, shot);
        const st = await imageStats(shot, WORLD_REGION);
        figures.world.push({ tag, ...st });
        const fault = worldFault(st);
        if (fault) faults.push(`${tag}: ${fault}`);
        if (errors.length > before) faults.push(`${tag}: ${errors.slice(before).join(' | ').slice(0, 400)}`);
      }
    } finally {
      await context.close();
    }
  }
  check(faults.length === 0, faults.join('; '));
});

// A phone as slow as the CPU throttle makes it: the first start (nothing stored) picks the level from
// the menu's first seconds; a level the player chose and stored is kept however slow the frames.
test('a slow phone starts at a lower graphics level, and a stored choice is kept', async () => {
  const rows = [
    { name: 'unthrottled', rate: 1, stored: null },
    { name: 'throttled 4x', rate: 4, stored: null },
    { name: 'throttled 10x', rate: 10, stored: null },
    { name: 'throttled 10x, high chosen', rate: 10, stored: 2 },
    { name: 'throttled 10x, medium chosen', rate: 10, stored: 1 },
  ];
  figures.levelFit = [];
  const picks = {};
  for (const row of rows) {
    const context = await browser.newContext(PHONE);
    try {
      if (row.stored !== null)
        await context.addInitScript((g) => {
          localStorage.setItem('vantor.settings', `# vantor settings 1\ngraphics=${g}\n`);
        }, row.stored);
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: row.rate });
      await page.goto(`${BASE}?test=1`);
      await page.waitForFunction(() => window.vantorFirstFrameAt !== undefined, null, { timeout: 180000 });
      if ((await state(page)).scene !== 0) throw new Skip('this build has no menu');
      if (row.stored === null) {
        await page.waitForFunction(() => !Module.vantorTestState().fittingLevel, null, { timeout: 180000, polling: 200 });
        const st = await state(page);
        check(st.fittedLevel >= 0 && st.quality === st.fittedLevel,
              `${row.name}: no level was picked (level ${st.quality}, picked ${st.fittedLevel})`);
        picks[row.rate] = st.fittedLevel;
        figures.levelFit.push({ name: row.name, level: st.fittedLevel, ms: st.fittedMs });
        // The pick is the device's, not the player's: nothing is stored, so a later start picks again.
        check(await page.evaluate(() => !/graphics=/.test(localStorage.getItem('vantor.settings') || '')),
              `${row.name}: the picked level was stored as if the player had chosen it`);
      } else {
        // As long as an unthrottled start takes to pick, and more: the stored level stays.
        const seen = await waitFrames(page, 120);
        check(!seen.fittingLevel && seen.fittedLevel === -1, `${row.name}: frames were timed to pick a level`);
        check(seen.quality === row.stored, `${row.name}: the level is ${seen.quality}, not the stored ${row.stored}`);
        const kept = await page.evaluate(() => Module.vantorTestGetSetting('graphics'));
        check(kept === row.stored, `${row.name}: the stored level became ${kept}`);
        figures.levelFit.push({ name: row.name, level: seen.quality, ms: seen.intervalMs });
      }
    } finally {
      await context.close();
    }
  }
  check(picks[10] < 2, `a phone ten times slower still starts at level ${picks[10]}`);
  check(picks[10] <= picks[4] && picks[4] <= picks[1],
        `slower phones must not get higher levels: ${JSON.stringify(picks)}`);
});

// Frames that stay slow once the anti-aliasing is off draw the match's world at fewer pixels.
test('a slow phone draws the match at fewer pixels while frames stay slow', async () => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 10 });
    await page.goto(`${BASE}?test=1&scene=3`);
    await page.waitForFunction(() => window.vantorFirstFrameAt !== undefined, null, { timeout: 180000 });
    const st = await waitScene(page, 3);
    if (st.scene !== 3) throw new Skip('this build has no forest');
    // The low level, which takes no samples: the pixels are all that is left to step down.
    await page.evaluate(() => Module.vantorTestSetQuality(0));
    const low = await state(page);
    check(low.quality === 0 && Math.abs(low.renderScale - 0.6) < 1e-3, `the low level starts at ${low.renderScale}`);
    await page.waitForFunction(() => Module.vantorTestState().renderScale < 0.59, null, { timeout: 240000, polling: 200 });
    const after = await state(page);
    figures.scaleFit = { scale: after.renderScale, intervalMs: after.intervalMs };
    check(after.quality === 0, `the level changed to ${after.quality}`);
  } finally {
    await context.close();
  }
});

// The phone guides ask 44 to 48 points for what a finger presses; what it aims at is the face shown.
test('every button face in the menu and the match is at least 44 CSS pixels tall on a phone', async () => {
  const short = [];
  let measured = 0, smallest = Infinity;
  for (const dpr of [2, 3]) {
    const { context, page, errors } = await openGame({ contextOptions: { deviceScaleFactor: dpr } });
    try {
      await waitFirstFrame(page);
      if ((await waitFrames(page, 3)).scene !== 0) throw new Skip('this build has no menu');
      const look = async (where) => {
        await waitFrames(page, 2);
        for (const f of await page.evaluate(() => Module.vantorTestButtonFaces())) {
          const css = f.height / dpr;
          measured++;
          smallest = Math.min(smallest, css);
          if (css < 44 - 0.25) short.push(`${where} ${f.name} at ${dpr}x: ${css.toFixed(1)} px`);
        }
      };
      await page.evaluate(() => Module.vantorTestAnswerConsent(false));
      for (const panel of ['main', 'options', 'more', 'maps', 'confirm', 'store']) {
        await page.evaluate(() => Module.vantorTestLoadScene(0));
        await waitFrames(page, 2);
        if (!(await page.evaluate((p) => Module.vantorTestMenuPanel(p), panel))) { short.push(`${panel}: no such panel`); continue; }
        const pressed = (await state(page)).time;
        await waitFor(page, (t) => Module.vantorTestState().time > t + 0.25, pressed, `${panel} to open`);
        await look(panel);
      }
      await page.evaluate(() => Module.vantorTestLoadScene(3));
      if ((await waitScene(page, 3)).scene !== 3) throw new Skip('this build has no forest');
      await page.evaluate(() => Module.vantorTestSetQuality(0));
      await waitFor(page, () => Module.vantorTestState().time > 9.5, null, 'the walk-in to end', 60000);
      await look('the match');
      await page.keyboard.press('p');
      await waitFor(page, () => Module.vantorTestState().paused, null, 'the pause menu');
      await look('the pause menu');
      check(errors.length === 0, `console errors: ${errors.join(' | ')}`);
    } finally {
      await context.close();
    }
  }
  figures.faces = { measured, smallest };
  check(measured > 20, `only ${measured} faces were measured`);
  check(short.length === 0, short.join('; '));
});

test('the brightness lifts the picture of a phone and a caption shows at the bottom when asked for', async () => {
  const { context, page, errors } = await openGame({ query: '&scene=3' });
  try {
    await waitFirstFrame(page);
    if ((await waitScene(page, 3)).scene !== 3) throw new Skip('this build has no forest scene');
    await waitFor(page, () => Module.vantorTestState().time > 9.5, null, 'the walk-in to end', 60000);
    const plain = await imageStats(await page.screenshot({ timeout: 90000 }), WORLD_REGION);
    // The calibration's top position, and captions on, as the menu would leave them for the next match.
    await page.evaluate(() => {
      Module.vantorTestSetSetting('captions', 1);
      Module.vantorTestSetSetting('brightness', 15);
      Module.vantorTestLoadScene(0);
    });
    await waitFor(page, () => Module.vantorTestState().gamma > 2, null, 'the menu to take the stored brightness', 20000);
    await page.evaluate(() => Module.vantorTestLoadScene(3));
    const loaded = (await waitScene(page, 3)).time;
    await waitFor(page, (t) => Module.vantorTestState().time > t + 9.5, loaded, 'the walk-in to end', 60000);
    await page.evaluate(() => Module.vantorTestSetFear(0.5));
    await waitFor(page, () => Module.vantorTestState().caption !== '', null, 'a caption for the rising static', 10000);
    // The shot takes the software-drawn page seconds, longer than a caption has before the heart's own
    // takes its place: the clock is held to a crawl for it, and the caption must have lasted through it.
    await page.evaluate(() => Module.vantorTestHoldStep(0.00001));
    await waitFrames(page, 2);
    const s = await state(page);
    const png = await page.screenshot({ timeout: 90000 });
    const after = await state(page);
    await page.evaluate(() => Module.vantorTestHoldStep(0));
    check(after.caption === s.caption, `the caption went during the shot (${s.time.toFixed(1)} s to ${after.time.toFixed(1)} s)`);
    if (process.env.VANTOR_SHOT_DIR) writeFileSync(`${process.env.VANTOR_SHOT_DIR}/phone-captions.png`, png);
    const lifted = await imageStats(png, WORLD_REGION);
    check(s.caption.startsWith('['), `the caption is "${s.caption}"`);
    check(lifted.mean > plain.mean * 1.5, `the picture is not lifted (mean ${plain.mean.toFixed(1)} -> ${lifted.mean.toFixed(1)})`);
    check(errors.length === 0, `console errors: ${errors.join(' | ')}`);
  } finally {
    await context.close();
  }
});

test('every menu panel shows on both phone shapes', async () => {
  // Two phones held sideways, at one device pixel per CSS pixel. With VANTOR_SHOT_DIR the pictures are
  // kept, in all three languages; otherwise one language per shape, the longer texts.
  const shapes = [
    { width: 844, height: 390, languages: process.env.VANTOR_SHOT_DIR ? [0, 1, 2] : [1] },
    { width: 915, height: 412, languages: process.env.VANTOR_SHOT_DIR ? [0, 1, 2] : [2] },
  ];
  const panels = ['main', 'options', 'more', 'brightness', 'maps', 'confirm', 'loading', 'store', 'notice'];
  const faults = [];
  for (const shape of shapes) {
    const contextOptions = { ...PHONE, viewport: { width: shape.width, height: shape.height }, deviceScaleFactor: 1 };
    const { context, page, errors } = await openGame({ contextOptions });
    try {
      await waitFirstFrame(page);
      if ((await waitFrames(page, 3)).scene !== 0) throw new Skip('this build has no menu');
      for (const language of shape.languages) {
        for (const panel of panels) {
          const tag = `${panel}-${language}-${shape.width}x${shape.height}`;
          // A fresh menu in the language, then the panel by the menu's own buttons.
          await page.evaluate((l) => { Module.vantorTestSetSetting('currentLanguage', l); Module.vantorTestLoadScene(0); }, language);
          await waitFrames(page, 2);
          if (!(await page.evaluate((p) => Module.vantorTestMenuPanel(p), panel))) { faults.push(`${tag}: no such panel`); continue; }
          const pressed = (await state(page)).time;
          await waitFor(page, (t) => Module.vantorTestState().time > t + 0.25, pressed, `${tag} to open`);
          await waitFrames(page, 2);
          const shot = await page.screenshot({ timeout: 90000 });
          if (process.env.VANTOR_SHOT_DIR) writeFileSync(`${process.env.VANTOR_SHOT_DIR}/menu-${tag}.png`, shot);
          const st = await imageStats(shot);
          if (st.width !== shape.width || st.height !== shape.height) faults.push(`${tag}: picture is ${st.width}x${st.height}`);
          // Every panel has text and buttons on it: a picture of a few flat colours did not draw.
          if (st.black > 0.98 || st.colours < 32) faults.push(`${tag}: nothing drawn (${st.colours} colours)`);
        }
      }
      check(errors.length === 0, `console errors: ${errors.join(' | ')}`);
    } finally {
      await context.close();
    }
  }
  check(faults.length === 0, faults.join('; '));
});

test('a loading bar shows while the game downloads and goes once it draws', async () => {
  const context = await browser.newContext(PHONE);
  // Hold the wasm back for a moment, as a phone network would.
  await context.route('**/vantor.wasm', async (route) => {
    const response = await route.fetch();
    await sleep(1500);
    await route.fulfill({ response });
  });
  const { page, errors } = await openGame({ context });
  try {
    await page.waitForSelector('#loading', { state: 'visible', timeout: 5000 });
    check(await page.isHidden('#message'), 'an error message is shown while loading');
    await waitFirstFrame(page);
    check(await page.isHidden('#loading'), 'the loading bar stays after the first frame');
    check(await page.getAttribute('#loading', 'aria-valuenow') === '100', 'the bar did not reach 100');
    check(errors.length === 0, `console errors: ${errors.join(' | ')}`);
  } finally {
    await context.close();
  }
});

test('the first tap asks for full screen', async () => {
  const { context, page } = await openGame({ query: '&fullscreen=1' });
  try {
    await waitFirstFrame(page);
    check(!(await page.evaluate(() => !!document.fullscreenElement)), 'full screen before any tap');
    await page.touchscreen.tap(422, 195);
    await waitFor(page, () => !!document.fullscreenElement, null, 'full screen');
  } finally {
    await context.close();
  }
});

test('two fingers at once are two touches in device pixels, y up from the bottom', async () => {
  const { context, page } = await openGame();
  try {
    await waitFirstFrame(page);
    const cdp = await context.newCDPSession(page);
    const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    const a = { x: 120, y: 300, id: 1 }, b = { x: 700, y: 100, id: 2 };
    await touch('touchStart', [a, b]);
    let s = await waitFrames(page, 3);
    check(s.touches.length === 2, `expected 2 touches, got ${JSON.stringify(s.touches)}`);
    check(s.touches[0].id !== s.touches[1].id, 'both fingers got the same id');
    const expect = (p) => ({ x: p.x * DPR, y: (390 - p.y) * DPR });
    const byX = [...s.touches].sort((p, q) => p.x - q.x);
    for (const [got, want] of [[byX[0], expect(a)], [byX[1], expect(b)]]) {
      near(got.x, want.x, DPR, 'touch x');
      near(got.y, want.y, DPR, 'touch y');
    }
    // One finger moves, the other holds still: each keeps its own identity.
    const moved = { ...b, x: 600, y: 150 };
    await touch('touchMove', [a, moved]);
    s = await waitFrames(page, 3);
    const right = [...s.touches].sort((p, q) => p.x - q.x)[1];
    near(right.x, expect(moved).x, DPR, 'moved finger x');
    near(right.y, expect(moved).y, DPR, 'moved finger y');
    check(right.id === byX[1].id, 'the moving finger changed its id');
    await touch('touchEnd', []);
    s = await waitFrames(page, 3);
    check(s.touches.length === 0, `fingers still down after lifting: ${JSON.stringify(s.touches)}`);
  } finally {
    await context.close();
  }
});

test('a held touch on the joystick moves the player and a drag on the right half turns the view', async () => {
  const { context, page, errors } = await openGame({ query: '&scene=3' });
  try {
    await waitFirstFrame(page);
    await waitScene(page, 3);
    let s = await waitFrames(page, 2);
    if (!s.player) throw new Skip('this build has no player (the forest scene is not in it)');
    // The software rasteriser of a headless browser draws the low level four times faster.
    await page.evaluate(() => Module.vantorTestSetQuality(0));
    // The match starts with the walk-in; the controls are the player's once it is over.
    await waitFor(page, () => Module.vantorTestState().time > 9.5, null, 'the walk-in to end', 40000);
    const cdp = await context.newCDPSession(page);
    const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });

    // The stick sits bottom left; push it up (forward) and hold.
    const stick = { x: 105, y: 292, id: 1 };
    const before = (await state(page)).player;
    await touch('touchStart', [stick]);
    for (let i = 1; i <= 5; ++i) { await touch('touchMove', [{ ...stick, y: stick.y - 10 * i }]); await sleep(30); }
    await sleep(1500);
    const held = (await state(page)).player;
    await touch('touchEnd', []);
    const walked = Math.hypot(held.x - before.x, held.z - before.z);
    check(walked > 0.5, `the player moved only ${walked.toFixed(3)} units in 1.5 s of joystick`);

    // A horizontal drag on the right half turns the view.
    const camBefore = (await state(page)).camera;
    const look = { x: 600, y: 200, id: 2 };
    await touch('touchStart', [look]);
    for (let i = 1; i <= 10; ++i) { await touch('touchMove', [{ ...look, x: look.x + 15 * i }]); await sleep(30); }
    await touch('touchEnd', []);
    const camAfter = (await waitFrames(page, 3)).camera;
    const turned = Math.abs(((camAfter.yaw - camBefore.yaw + 540) % 360) - 180);
    check(turned > 3, `the view turned only ${turned.toFixed(2)} degrees`);
    check(errors.length === 0, `console errors: ${errors.join(' | ')}`);
  } finally {
    await context.close();
  }
});

test('the first tap lets the game sound play', async () => {
  // Headless chromium lets any page play sound. A phone's browser starts audio suspended and resumes
  // it only inside a user activation (touchend or click, not touchstart): play that browser here.
  const { context, page } = await openGame({
    initScript: () => {
      const Base = window.AudioContext;
      window.AudioContext = class extends Base {
        constructor(...args) { super(...args); super.suspend(); }
        resume() {
          const e = window.event;
          const activating = e && e.isTrusted && ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'].includes(e.type);
          return activating ? super.resume() : Promise.resolve();
        }
      };
    },
  });
  try {
    await waitFirstFrame(page);
    await waitFrames(page, 3);
    const before = await page.evaluate(() => Module.vantorAudioStates());
    if (before.length === 0) throw new Skip('this build opens no sound device');
    check(before.some((s) => s !== 'running'), `audio ran before any tap (${before})`);
    await page.touchscreen.tap(422, 195);
    await waitFor(page, () => Module.vantorAudioStates().every((s) => s === 'running'), null, 'audio to run');
  } finally {
    await context.close();
  }
});

test('turning the phone upright resizes the canvas to the new device pixels', async () => {
  const { context, page } = await openGame();
  try {
    await waitFirstFrame(page);
    for (const [w, h, upright] of [[390, 844, true], [844, 390, false], [667, 375, false]]) {
      await page.setViewportSize({ width: w, height: h });
      await waitFor(page, ([ww, hh]) => { const s = Module.vantorTestState(); return s.width === ww && s.height === hh; },
                    [w * DPR, h * DPR], `a ${w * DPR}x${h * DPR} canvas`);
      const buffer = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
      check(buffer[0] === w * DPR && buffer[1] === h * DPR, `drawing buffer is ${buffer}, not ${w * DPR}x${h * DPR}`);
      check(await page.isVisible('#rotate') === upright, `the turn-sideways hint is ${upright ? 'hidden' : 'shown'} at ${w}x${h}`);
    }
  } finally {
    await context.close();
  }
});

test('the safe area follows the page insets, in device pixels from the bottom-left', async () => {
  const { context, page } = await openGame();
  try {
    await waitFirstFrame(page);
    // Stand in for a notch: top 10, right 20, bottom 30, left 40 CSS pixels.
    await page.addStyleTag({ content: '#vantor-safe-probe { padding: 10px 20px 30px 40px !important; }' });
    await waitFor(page, () => Module.vantorTestState().safeArea.x > 0, null, 'the safe area to follow');
    const a = (await state(page)).safeArea;
    near(a.x, 40 * DPR, 0.5, 'safe x');
    near(a.y, 30 * DPR, 0.5, 'safe y');
    near(a.width, (844 - 40 - 20) * DPR, 0.5, 'safe width');
    near(a.height, (390 - 10 - 30) * DPR, 0.5, 'safe height');
  } finally {
    await context.close();
  }
});

// A pad the page believes is plugged in, driven by window.__pad from the test.
const FAKE_PAD = () => {
  const button = (v) => ({ pressed: v > 0.5, touched: v > 0, value: v });
  window.__pad = { connected: true, axes: [0, 0, 0, 0], buttons: new Array(17).fill(0) };
  navigator.getGamepads = () => {
    const p = window.__pad;
    if (!p.connected) return [null];
    return [{ id: 'Test pad', index: 0, connected: true, mapping: 'standard', timestamp: performance.now(),
              axes: p.axes.slice(), buttons: p.buttons.map(button) }];
  };
};

test('a standard gamepad is polled: sticks with y up, buttons by the standard layout', async () => {
  const { context, page } = await openGame({ initScript: FAKE_PAD });
  try {
    await waitFirstFrame(page);
    await waitFor(page, () => Module.vantorTestState().gamepad, null, 'the pad to be added');
    // Stick pushed up and right: the DOM says y = -1, the game must read forward.
    await page.evaluate(() => { window.__pad.axes = [1, -1, 0, 0]; });
    await waitFor(page, () => Module.vantorTestState().padAxes.v > 0.9, null, 'the stick forward');
    const axes = (await state(page)).padAxes;
    near(axes.h, 1, 0.01, 'stick x');
    near(axes.v, 1, 0.01, 'stick y');
    // Standard layout: button 0 is the south face button (game button 2), 9 is start (game button 9).
    const rows = [[0, 2], [9, 9], [4, 4], [5, 4]];
    for (const [domButton, gameButton] of rows) {
      await page.evaluate((b) => { window.__pad.buttons[b] = 1; }, domButton);
      await waitFor(page, (g) => Module.vantorTestState().padButtons.includes(g), gameButton,
                    `pad button ${domButton} as game button ${gameButton}`);
      await page.evaluate((b) => { window.__pad.buttons[b] = 0; }, domButton);
      await waitFor(page, (g) => !Module.vantorTestState().padButtons.includes(g), gameButton,
                    `pad button ${domButton} released`);
    }
    // Unplugged while held: nothing stays pressed.
    await page.evaluate(() => { window.__pad.buttons[0] = 1; });
    await waitFor(page, () => Module.vantorTestState().padButtons.includes(2), null, 'button held');
    await page.evaluate(() => { window.__pad.connected = false; });
    await waitFor(page, () => !Module.vantorTestState().gamepad, null, 'the pad to be removed');
    const s = await state(page);
    check(s.padButtons.length === 0 && s.padAxes.v === 0, `left over after unplugging: ${JSON.stringify(s)}`);
  } finally {
    await context.close();
  }
});

test('keys reach the game and are let go on key up', async () => {
  const { context, page } = await openGame();
  try {
    await waitFirstFrame(page);
    for (const [key, field] of [['w', 'w'], ['F1', 'f1']]) {
      await page.keyboard.down(key);
      await waitFor(page, (f) => Module.vantorTestState().keys[f], field, `${key} held`);
      await page.keyboard.up(key);
      await waitFor(page, (f) => !Module.vantorTestState().keys[f], field, `${key} released`);
    }
  } finally {
    await context.close();
  }
});

test('a setting written in one page load is there after a reload, in one storage key', async () => {
  const { context, page, errors } = await openGame();
  try {
    await waitFirstFrame(page);
    const value = 1000 + Math.floor(Math.random() * 100000);
    check(await page.evaluate((v) => Module.vantorTestSetSetting('webTestValue', v), value), 'save failed');
    await page.reload();
    await waitFirstFrame(page);
    const read = await page.evaluate(() => Module.vantorTestGetSetting('webTestValue'));
    check(read === value, `after reload the setting is ${read}, not ${value}`);
    const keys = await page.evaluate(() => Object.keys(localStorage));
    check(keys.length === 1 && keys[0] === 'vantor.settings', `storage keys ${JSON.stringify(keys)}`);
    const text = await page.evaluate(() => localStorage.getItem('vantor.settings'));
    check(text.includes(String(value)), 'the value is not in the stored text');
    check(errors.length === 0, `console errors: ${errors.join(' | ')}`);
  } finally {
    await context.close();
  }
});

const EARNED = '# vantor settings 1\ndesertUnlocked=1\nremoveADS=1\nsensitivity=20\n';

test('local storage that throws on read is never written over', async () => {
  const seedAndBreak = (earned) => {
    const real = { get: Storage.prototype.getItem, set: Storage.prototype.setItem };
    window.__realGet = (k) => real.get.call(localStorage, k);
    real.set.call(localStorage, 'vantor.settings', earned);
    Storage.prototype.getItem = function (k) {
      if (k === 'vantor.settings') throw new DOMException('denied', 'SecurityError');
      return real.get.call(this, k);
    };
  };
  const { context, page } = await openGame({ initScript: `(${seedAndBreak})(${JSON.stringify(EARNED)})` });
  try {
    await waitFirstFrame(page);
    const saved = await page.evaluate(() => Module.vantorTestSetSetting('sensitivity', 5));
    check(saved === false, 'a save over a store that could not be read reported success');
    const stored = await page.evaluate(() => window.__realGet('vantor.settings'));
    check(stored.includes('desertUnlocked=1') && stored.includes('removeADS=1') && stored.includes('sensitivity=20'),
          `the unlocks were written over: ${JSON.stringify(stored)}`);
    const held = await page.evaluate(() => Module.vantorTestGetSetting('sensitivity'));
    check(held === 5, `the change is not kept for this run (${held})`);
  } finally {
    await context.close();
  }
});

test('storage that will not keep the settings is said once in the player\'s language, and each save tries again', async () => {
  const rows = [
    // Filled to the browser's own quota by another key of the same site.
    { name: 'full', locale: 'en-US', said: 'PROGRESS CANNOT BE SAVED ON THIS DEVICE', frees: true, setup: () => {
      // Big pieces first, then ever smaller ones into what is left, down to a single character.
      let n = 0;
      for (const size of [262144, 16384, 1024, 64, 1]) {
        const chunk = 'x'.repeat(size);
        try { for (;;) localStorage.setItem(`filler${n++}`, chunk); } catch { /* no room for this size */ }
      }
      window.__free = () => { for (let i = 0; i < n; ++i) localStorage.removeItem(`filler${i}`); };
    } },
    // A quota of none (as some private modes give): every write throws.
    { name: 'quota 0', locale: 'pt-BR', said: 'O PROGRESSO NÃO PODE SER SALVO NESTE APARELHO', frees: true, setup: () => {
      const real = Storage.prototype.setItem;
      let refuse = true;
      Storage.prototype.setItem = function (...args) {
        if (refuse) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        return real.apply(this, args);
      };
      window.__free = () => { refuse = false; };
    } },
    // Storage turned off: reading and writing both throw.
    { name: 'throwing', locale: 'es-ES', said: 'EL PROGRESO NO SE PUEDE GUARDAR EN ESTE DISPOSITIVO', frees: false, setup: () => {
      for (const m of ['getItem', 'setItem']) {
        Storage.prototype[m] = function () { throw new DOMException('denied', 'SecurityError'); };
      }
    } },
  ];
  for (const row of rows) {
    const { context, page, errors } = await openGame({ initScript: row.setup, contextOptions: { locale: row.locale } });
    try {
      await waitFirstFrame(page);
      await waitFrames(page, 2);
      check(!(await page.evaluate(() => Module.vantorTestSetSetting('desertUnlocked', 1))), `${row.name}: the save reported success`);
      await page.waitForSelector('#storage-notice', { state: 'visible', timeout: 5000 });
      const text = await page.textContent('#storage-notice');
      check(text.includes(row.said), `${row.name}: the notice says "${text}"`);
      // One tap anywhere closes it, and the game beneath does not hear that tap.
      await page.touchscreen.tap(700, 300);
      await page.waitForSelector('#storage-notice', { state: 'detached', timeout: 5000 });
      check((await waitFrames(page, 2)).touches.length === 0, `${row.name}: the closing tap reached the game`);
      // Once: the next refused save says nothing more.
      check(!(await page.evaluate(() => Module.vantorTestSetSetting('sensitivity', 7))), `${row.name}: the second save reported success`);
      await sleep(300);
      check(await page.locator('#storage-notice').count() === 0, `${row.name}: the notice came again`);
      check(await page.evaluate(() => Module.vantorTestGetSetting('desertUnlocked')) === 1, `${row.name}: the unlock is not kept for this run`);
      if (row.frees) {
        // Room again: the next save writes everything kept since.
        await page.evaluate(() => window.__free());
        check(await page.evaluate(() => Module.vantorTestSetSetting('sensitivity', 8)), `${row.name}: the save with room failed`);
        const stored = await page.evaluate(() => localStorage.getItem('vantor.settings'));
        check(stored.includes('desertUnlocked=1') && stored.includes('sensitivity=8'), `${row.name}: stored ${JSON.stringify(stored)}`);
      }
      check(errors.length === 0, `${row.name}: console errors: ${errors.join(' | ').slice(0, 300)}`);
    } finally {
      await context.close();
    }
  }
});

test('two tabs saving keep each other\'s unlocks', async () => {
  const first = await openGame();
  const second = await openGame({ context: first.context });
  try {
    await waitFirstFrame(first.page);
    await waitFirstFrame(second.page);
    check(await first.page.evaluate(() => Module.vantorTestSetSetting('desertUnlocked', 1)), 'the first tab could not save');
    // The second tab saves once the first tab's save has reached the shared storage.
    await waitFor(second.page, () => (localStorage.getItem('vantor.settings') || '').includes('desertUnlocked=1'),
                  null, 'the first save in the second tab');
    check(await second.page.evaluate(() => Module.vantorTestSetSetting('sensitivity', 5)), 'the second tab could not save');
    const text = await second.page.evaluate(() => localStorage.getItem('vantor.settings'));
    check(text.includes('desertUnlocked=1') && text.includes('sensitivity=5'), `stored ${JSON.stringify(text)}`);
    check(await second.page.evaluate(() => Module.vantorTestGetSetting('desertUnlocked')) === 1,
          'the second tab does not see the first tab\'s unlock after its save');
  } finally {
    await first.context.close();
  }
});

test('web addresses open in a new tab without an opener; other schemes are refused', async () => {
  const { context, page } = await openGame({
    initScript: () => {
      window.__opened = [];
      window.open = (...args) => { window.__opened.push(args); return null; };
    },
  });
  try {
    await waitFirstFrame(page);
    const rows = [
      ['https://example.org/vantor', true],
      ['HTTP://example.org/', true],
      ['javascript:alert(1)', false],
      ['file:///etc/passwd', false],
      ['https://', false],
      ['https://exa mple.org', false],
    ];
    for (const [url, opens] of rows) {
      const opened = await page.evaluate((u) => {
        window.__opened = [];
        Module.vantorTestOpenUrl(u);
        return window.__opened;
      }, url);
      check(opened.length === (opens ? 1 : 0), `${url}: opened ${opened.length} times`);
      if (opens) check(JSON.stringify(opened[0]) === JSON.stringify([url, '_blank', 'noopener,noreferrer']),
                       `${url}: window.open(${JSON.stringify(opened[0])})`);
    }
  } finally {
    await context.close();
  }
});

// A page that can be hidden as a browser hides a tab: document.hidden and visibilitychange, and no
// animation frame runs until it is shown again (one asked for before hiding waits too).
const HIDEABLE = () => {
  const realRaf = window.requestAnimationFrame.bind(window);
  let hidden = false;
  const held = [];
  window.requestAnimationFrame = (cb) => realRaf((t) => (hidden ? held.push(cb) : cb(t)));
  window.__framesHeld = () => held.length;
  window.__setHidden = (h) => {
    hidden = h;
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    if (!h) held.splice(0).forEach((cb) => realRaf(cb));
  };
};
const setHidden = (page, hidden) => page.evaluate((h) => window.__setHidden(h), hidden);

test('hiding the page sends the game to the background at once and showing it brings it back', async () => {
  const { context, page } = await openGame({ initScript: HIDEABLE });
  try {
    await waitFirstFrame(page);
    const before = await waitFrames(page, 3);
    await setHidden(page, true);
    // No frame runs while hidden: the game must be in the background already.
    const hidden = await state(page);
    check(hidden.background, 'the hidden page is not in the background');
    await sleep(500);
    const later = await state(page);
    check(later.frame === hidden.frame && later.presented === hidden.presented,
          `frames ran while hidden (${hidden.frame} -> ${later.frame})`);
    check(await page.evaluate(() => window.__framesHeld()) > 0, 'the game asked for no frame while hidden');
    await setHidden(page, false);
    await waitFor(page, () => !Module.vantorTestState().background, null, 'the foreground');
    const back = await waitFrames(page, 3);
    check(back.presented > before.presented, 'no frame drawn after coming back');
  } finally {
    await context.close();
  }
});

test('the menu left alone draws nothing, and the first touch after the wait is drawn in the next frame', async () => {
  const { context, page } = await openGame();
  try {
    await waitFirstFrame(page);
    // A returning player: the advertising question answered and the brightness set, at the next start.
    for (const [k, v] of [['adsPersonalised', 0], ['brightness', 5]])
      check(await page.evaluate(([key, value]) => Module.vantorTestSetSetting(key, value), [k, v]), `${k} not kept`);
    await page.reload();
    await waitFirstFrame(page);
    // The clearing fades in, the level is fitted to the device, and a slow one steps its pixels down
    // over the first seconds: after that, nothing happening draws nothing.
    let still = null;
    for (let tries = 0; tries < 12 && !still; ++tries) {
      const from = await waitFrames(page, 10);
      const to = await waitFrames(page, 30);
      if (to.presented === from.presented) still = to;
    }
    check(still, `the menu kept drawing: ${JSON.stringify(await state(page))}`);
    // A finger on the options button (a third of the way down the left column), lifted frames later.
    const cdp = await context.newCDPSession(page);
    const at = { x: Math.round(330 * 390 / 1080), y: Math.round(195 - 18 * 390 / 1080), id: 3 };
    const down = await state(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
    const pressed = await waitFrames(page, 1);
    check(pressed.presented > down.presented, 'the touch was not drawn in the frame after it');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await waitFor(page, () => !Module.vantorTestButtonFaces().some((b) => b.name === 'Start Game Button'), null,
                  'the options to replace the main panel');
  } finally {
    await context.close();
  }
});

test('a change not yet saved is on the device after the page is hidden or closed, with frames held back', async () => {
  const rows = [
    // Hidden, then reloaded while still hidden: only the visibility event could have saved it.
    ['hidden', async (page) => {
      await setHidden(page, true);
      return page.evaluate(() => localStorage.getItem('vantor.settings') || '');
    }],
    // Closed straight away (a reload is the tab's last pagehide).
    ['pagehide', async () => null],
  ];
  for (const [how, leave] of rows) {
    const { context, page } = await openGame({ initScript: HIDEABLE });
    try {
      await waitFirstFrame(page);
      await waitFrames(page, 2);
      const value = 1 + Math.floor(Math.random() * 19);
      // As the pause menu's sensitivity slider leaves it: pending, saved when the game next saves.
      await page.evaluate((v) => Module.vantorTestChangeSetting('sensitivity', v), value);
      const stored = await leave(page);
      if (stored !== null) check(stored.includes(`sensitivity=${value}\n`), `${how}: stored while hidden ${JSON.stringify(stored)}`);
      await page.reload();
      await waitFirstFrame(page);
      const read = await page.evaluate(() => Module.vantorTestGetSetting('sensitivity'));
      check(read === value, `${how}: after the reload the sensitivity is ${read}, not ${value}`);
    } finally {
      await context.close();
    }
  }
});

// Every AudioContext's output passes through an analyser: the peak there is what reaches the speakers.
// With keepRunning the page's suspend() is refused, as a browser may, so the game's own pause is heard.
const AUDIO_TAP = (keepRunning) => {
  window.__taps = [];
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (!(target instanceof AudioDestinationNode)) return connect.call(this, target, ...rest);
    const ctx = target.context;
    if (!ctx.__tap) {
      ctx.__tap = ctx.createAnalyser();
      ctx.__tap.fftSize = 2048;
      connect.call(ctx.__tap, target);
      window.__taps.push(ctx.__tap);
    }
    return connect.call(this, ctx.__tap, ...rest);
  };
  if (keepRunning) AudioContext.prototype.suspend = function () { return Promise.resolve(); };
  window.__peak = () => {
    let peak = 0;
    const buf = new Float32Array(2048);
    for (const t of window.__taps) {
      t.getFloatTimeDomainData(buf);
      for (const v of buf) peak = Math.max(peak, Math.abs(v));
    }
    return peak;
  };
  window.__audioStates = () => window.__taps.map((t) => t.context.state);
};

test('the game goes quiet at the speakers while the page is hidden, without a frame', async () => {
  const rows = [['the page suspends its audio', false], ['the sources are paused one by one', true]];
  for (const [name, keepRunning] of rows) {
    const { context, page } = await openGame({ query: '&scene=3', initScript: `(${HIDEABLE})();(${AUDIO_TAP})(${keepRunning})` });
    try {
      await waitFirstFrame(page);
      if ((await waitScene(page, 3)).scene !== 3) throw new Skip('this build has no forest');
      await page.evaluate(() => Module.vantorTestSetQuality(0));
      await page.touchscreen.tap(422, 60);
      const peakOver = (ms) => page.evaluate(async (d) => {
        let peak = 0;
        for (const end = performance.now() + d; performance.now() < end;) {
          peak = Math.max(peak, window.__peak());
          await new Promise((r) => setTimeout(r, 20));
        }
        return peak;
      }, ms);
      await waitFor(page, () => window.__peak() > 0.01, null, `${name}: the forest to be heard`, 40000);
      const visible = await peakOver(1000);
      await setHidden(page, true);
      await sleep(300);
      const states = await page.evaluate(() => window.__audioStates());
      const hidden = await peakOver(1500);
      if (keepRunning) {
        check(hidden < 1e-4, `${name}: peak ${hidden.toFixed(4)} hidden (visible ${visible.toFixed(3)})`);
      } else {
        check(states.every((st) => st === 'suspended'), `${name}: audio ${states} while hidden (peak ${hidden.toFixed(4)})`);
      }
      figures.audio = figures.audio || [];
      figures.audio.push({ name, visible, hidden, states });
      await setHidden(page, false);
      await waitFor(page, () => window.__audioStates().every((st) => st === 'running'), null, `${name}: audio to run again`);
    } finally {
      await context.close();
    }
  }
});

test('the match pauses and goes quiet while the phone is upright, drawing nothing', async () => {
  const { context, page } = await openGame({ query: '&scene=3' });
  try {
    await waitFirstFrame(page);
    if ((await waitScene(page, 3)).scene !== 3) throw new Skip('this build has no forest');
    await page.evaluate(() => Module.vantorTestSetQuality(0));
    await waitFor(page, () => Module.vantorTestState().time > 1.5, null, 'the match to start', 40000);
    check(!(await state(page)).paused, 'the match is paused before turning');
    await page.setViewportSize({ width: 390, height: 844 });
    await waitFor(page, () => Module.vantorTestState().background, null, 'the background while upright');
    await page.waitForSelector('#rotate', { state: 'visible', timeout: 5000 });
    const upright = await state(page);
    await sleep(3000);
    const later = await state(page);
    check(later.presented === upright.presented, `${later.presented - upright.presented} frames drawn while upright`);
    check(later.paused && later.audioPaused, `upright: paused ${later.paused}, sound held ${later.audioPaused}`);
    await page.setViewportSize({ width: 844, height: 390 });
    await waitFor(page, () => !Module.vantorTestState().background, null, 'the foreground once sideways');
    const back = await waitFrames(page, 5);
    check(back.paused, 'the pause menu is not shown after turning back');
    check(back.presented > later.presented, 'nothing drawn once sideways again');
  } finally {
    await context.close();
  }
});

// Mean difference of two PNGs of one size, in grey levels (0..255) over every channel.
async function pictureDifference(a, b) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async ([x, y]) => {
      const read = async (b64) => {
        const img = new Image();
        img.src = `data:image/png;base64,${b64}`;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width; c.height = img.height;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        return g.getImageData(0, 0, c.width, c.height).data;
      };
      const [p, q] = [await read(x), await read(y)];
      if (p.length !== q.length) return 255;
      let sum = 0, n = 0;
      for (let i = 0; i < p.length; i += 4) {
        for (let k = 0; k < 3; ++k) sum += Math.abs(p[i + k] - q[i + k]);
        n += 3;
      }
      return sum / n;
    }, [a.toString('base64'), b.toString('base64')]);
  } finally {
    await page.close();
  }
}

const loseContext = (page) => page.evaluate(() => {
  window.__loser = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
  window.__loser.loseContext();
});
const restoreContext = (page) => page.evaluate(() => window.__loser.restoreContext());

test('a lost WebGL context comes back with the same picture, in the menu and mid-match, and the match goes on', async () => {
  const rows = [
    { name: 'menu', query: '' },
    { name: 'match', query: '&scene=3' },
  ];
  for (const row of rows) {
    const { context, page, errors } = await openGame({ query: row.query });
    try {
      await waitFirstFrame(page);
      if (row.name === 'match') {
        if ((await waitScene(page, 3)).scene !== 3) throw new Skip('this build has no forest');
        await page.evaluate(() => Module.vantorTestSetQuality(0));
        await waitFor(page, () => Module.vantorTestState().time > 9.5, null, 'the walk-in to end', 40000);
        // Paused, so the picture before and after holds still (the pause menu shows on return anyway).
        await page.keyboard.press('p');
        await waitFor(page, () => Module.vantorTestState().paused, null, 'the pause menu');
      }
      await waitFrames(page, 10);
      const before = await page.screenshot({ timeout: 90000 });
      await waitFrames(page, 5);
      // What the picture moves by itself (fog, flicker) between two shots, with no loss between them.
      const noise = await pictureDifference(before, await page.screenshot({ timeout: 90000 }));
      await loseContext(page);
      await waitFor(page, () => Module.vantorTestState().background, null, `${row.name}: the background once lost`);
      const lost = await state(page);
      if (row.name === 'match') check(lost.paused && lost.audioPaused, `${row.name}: lost, paused ${lost.paused}, sound held ${lost.audioPaused}`);
      await sleep(500);
      check((await state(page)).presented === lost.presented, `${row.name}: frames drawn on a lost context`);
      await restoreContext(page);
      await waitFor(page, () => !Module.vantorTestState().background, null, `${row.name}: the foreground once restored`);
      await waitFrames(page, 10);
      const after = await page.screenshot({ timeout: 90000 });
      if (process.env.VANTOR_SHOT_DIR) {
        writeFileSync(`${process.env.VANTOR_SHOT_DIR}/restore-${row.name}-before.png`, before);
        writeFileSync(`${process.env.VANTOR_SHOT_DIR}/restore-${row.name}-after.png`, after);
      }
      const st = await imageStats(after);
      check(st.black < 0.95 && st.colours > 32, `${row.name}: after the restore ${(st.black * 100).toFixed(1)}% black, ${st.colours} colours`);
      const diff = await pictureDifference(before, after);
      figures.restore = figures.restore || [];
      figures.restore.push({ name: row.name, diff, noise });
      check(diff <= Math.max(2 * noise, 1.5), `${row.name}: the picture after the restore differs by ${diff.toFixed(2)} grey levels (${noise.toFixed(2)} between two shots before)`);
      if (row.name === 'match') {
        check((await state(page)).paused, 'the pause menu is not shown after the restore');
        await page.keyboard.press('p');
        await waitFor(page, () => !Module.vantorTestState().paused, null, 'the match to go on');
        const from = (await state(page)).player;
        await page.keyboard.down('w');
        await sleep(1500);
        const to = (await state(page)).player;
        await page.keyboard.up('w');
        const walked = Math.hypot(to.x - from.x, to.z - from.z);
        check(walked > 0.5, `after the restore the player walked only ${walked.toFixed(3)} units`);
      }
      check(errors.length === 0, `${row.name}: console errors: ${errors.join(' | ').slice(0, 600)}`);
    } finally {
      await context.close();
    }
  }
});

test('a context that does not come back is said on the page, and its reload keeps the settings', async () => {
  // The words are the game's: in the device's language, or in the one the player chose over it.
  const rows = [
    { name: 'the device\'s language', locale: 'pt-BR', chosen: null, said: /O telefone tirou os gráficos/, button: 'Recarregar' },
    { name: 'the player\'s language', locale: 'en-US', chosen: 2, said: /El teléfono le quitó los gráficos/, button: 'Recargar' },
  ];
  for (const row of rows) {
    const { context, page } = await openGame({ contextOptions: { locale: row.locale } });
    try {
      await waitFirstFrame(page);
      await waitFrames(page, 3);
      if (row.chosen !== null) {
        await page.evaluate((l) => Module.vantorTestSetSetting('currentLanguage', l), row.chosen);
        await page.reload();
        await waitFirstFrame(page);
        await waitFrames(page, 3);
      }
      const value = 1 + Math.floor(Math.random() * 19);
      await page.evaluate((v) => Module.vantorTestChangeSetting('sensitivity', v), value);
      await loseContext(page);
      await page.waitForSelector('#message:not([hidden]) #reload', { timeout: 15000 });
      const text = await page.textContent('#message');
      check(row.said.test(text), `${row.name}: the notice says "${text}"`);
      const button = await page.textContent('#reload');
      check(button === row.button, `${row.name}: the button says "${button}"`);
      await page.tap('#reload');
      await page.waitForFunction(() => window.Module && Module.vantorTestState && window.vantorFirstFrameAt !== undefined,
                                 null, { timeout: 60000 });
      const read = await page.evaluate(() => Module.vantorTestGetSetting('sensitivity'));
      check(read === value, `${row.name}: after the reload the sensitivity is ${read}, not ${value}`);
      check(await page.isHidden('#message'), `${row.name}: the notice is still shown after the reload`);
    } finally {
      await context.close();
    }
  }
});

// One GET as a browser would send it; resolves with the status, headers and the bytes as sent.
function rawGet(url, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const req = httpRequest(url, { headers: acceptEncoding ? { 'Accept-Encoding': acceptEncoding } : {} }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

// A slow 4G link: 1.6 Mbps down, 750 kbps up, 150 ms of latency.
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

test('the site is sent compressed, and the wasm compiles while it downloads with the bar and its text in step', async () => {
  if (!SITE) throw new Skip('no site folder given');
  const site = JSON.parse(readFileSync(join(SITE, 'site.json'), 'utf8'));
  const faults = [];
  for (const name of [...Object.keys(site.files), 'sw.js', 'site.json']) {
    const raw = readFileSync(join(SITE, name));
    for (const [accept, encoding, suffix] of [['gzip, deflate, br', 'br', '.br'], ['gzip', 'gzip', '.gz'], ['', undefined, '']]) {
      const packed = name.endsWith('.png') ? '' : suffix;
      const r = await rawGet(`${BASE}${name}`, accept);
      const want = packed ? readFileSync(join(SITE, name + packed)) : raw;
      if (r.status !== 200) faults.push(`${name} (${accept || 'identity'}): HTTP ${r.status}`);
      if (r.headers['content-encoding'] !== (packed ? encoding : undefined))
        faults.push(`${name} (${accept || 'identity'}): Content-Encoding ${r.headers['content-encoding']}`);
      if (!r.body.equals(want)) faults.push(`${name} (${accept || 'identity'}): ${r.body.length} bytes, not the ${want.length} of ${name}${packed}`);
      if (name === 'vantor.wasm' && r.headers['content-type'] !== 'application/wasm')
        faults.push(`vantor.wasm is sent as ${r.headers['content-type']}`);
    }
  }
  check(faults.length === 0, faults.join('; '));

  const { context, page, errors } = await openGame({
    initScript: () => {
      window.__bar = [];
      const stream = WebAssembly.instantiateStreaming;
      WebAssembly.instantiateStreaming = function (...args) {
        window.__streamedAt = performance.now();
        return stream.apply(this, args);
      };
      document.addEventListener('DOMContentLoaded', () => {
        const loading = document.getElementById('loading');
        const status = document.getElementById('loading-status');
        const note = () => window.__bar.push([+loading.getAttribute('aria-valuenow'), status.textContent]);
        new MutationObserver(note).observe(loading, { attributes: true, subtree: true, childList: true, characterData: true });
      });
    },
    // Throttled from the first request, so the download lasts long enough to see it stream.
    context: await (async () => {
      const c = await browser.newContext(PHONE);
      c.on('page', async (p) => { const cdp = await c.newCDPSession(p); await cdp.send('Network.enable'); await cdp.send('Network.emulateNetworkConditions', SLOW_4G); });
      return c;
    })(),
  });
  try {
    await waitFirstFrame(page);
    const seen = await page.evaluate(() => {
      const wasm = performance.getEntriesByType('resource').find((e) => e.name.endsWith('/vantor.wasm'));
      return { streamed: window.vantorWasmStreamed, streamedAt: window.__streamedAt, wasmEnd: wasm && wasm.responseEnd,
               wasmStart: wasm && wasm.responseStart, sent: wasm && wasm.encodedBodySize, bar: window.__bar };
    });
    check(seen.streamed === true && seen.streamedAt !== undefined, 'the wasm was not compiled with instantiateStreaming');
    check(seen.streamedAt < seen.wasmEnd, `compiling began at ${seen.streamedAt.toFixed(0)} ms, after the download ended at ${seen.wasmEnd.toFixed(0)} ms`);
    const wire = readFileSync(join(SITE, 'vantor.wasm.br')).length;
    check(seen.sent === wire, `the wasm took ${seen.sent} bytes on the wire, not its brotli ${wire}`);
    let last = 0;
    for (const [value, text] of seen.bar) {
      const m = /(\d+)\s*%/.exec(text);
      if (m) check(+m[1] === value, `the text says ${m[1]}% with the bar at ${value}%`);
      check(value >= last, `the bar went back from ${last}% to ${value}%`);
      last = value;
    }
    check(seen.bar.filter(([, t]) => /%/.test(t)).length >= 3, `the bar moved only ${seen.bar.length} times`);
    check(errors.length === 0, `console errors: ${errors.join(' | ')}`);
  } finally {
    await context.close();
  }
});

// A site of its own in a temporary folder, served by the project's server: the test builds it anew.
async function serveCopy(site) {
  const dir = mkdtempSync(join(tmpdir(), 'vantor-site-'));
  cpSync(site, dir, { recursive: true });
  const port = 20000 + Math.floor(Math.random() * 20000);
  const server = spawn('python3', [join(ROOT, 'scripts', 'web-server.py'), String(port), dir], { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 50; ++i) {
    try { if ((await rawGet(`${url}index.html`)).status === 200) break; } catch { /* not up yet */ }
    await sleep(100);
  }
  return { dir, url, stop: () => { server.kill(); rmSync(dir, { recursive: true, force: true }); } };
}

test('the game installs, starts offline after one visit, and a new build replaces the old one whole', async () => {
  if (!SITE) throw new Skip('no site folder given');
  const copy = await serveCopy(SITE);
  // Installability is only checked outside an incognito context: a profile of its own.
  const profile = mkdtempSync(join(tmpdir(), 'vantor-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, chromiumSandbox: !isRoot, ...PHONE,
    args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--enable-unsafe-swiftshader', ...(isRoot ? ['--no-sandbox'] : [])],
  });
  try {
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(`${copy.url}?test=1`);
    await waitFirstFrame(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null ||
                                     navigator.serviceWorker.ready.then(() => true), null, { timeout: 60000 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, `installability: ${JSON.stringify(installabilityErrors)}`);
    const manifest = await (await page.request.get(`${copy.url}manifest.webmanifest`)).json();
    check(manifest.display === 'fullscreen' && manifest.orientation === 'landscape', `manifest ${JSON.stringify(manifest)}`);

    // A new build on the server: its page and its loader each carry a mark. Every start must show
    // one build's page with the same build's loader; within a few starts the new one.
    const mark = `new-${Date.now()}`;
    writeFileSync(join(copy.dir, 'index.html'),
                  readFileSync(join(copy.dir, 'index.html'), 'utf8').replace('<head>', `<head>\n<meta name="vantor-mark" content="${mark}">`));
    writeFileSync(join(copy.dir, 'loader.js'), readFileSync(join(copy.dir, 'loader.js'), 'utf8') + `\nwindow.__loaderMark = '${mark}';\n`);
    execFileSync('node', [join(ROOT, 'cmake', 'web', 'pack-site.mjs'), copy.dir], { stdio: 'ignore' });
    const starts = [];
    for (let i = 0; i < 6; ++i) {
      await page.reload();
      await waitFirstFrame(page);
      const seen = await page.evaluate(() => [document.querySelector('meta[name=vantor-mark]')?.content || null, window.__loaderMark || null]);
      starts.push(seen);
      check(seen[0] === seen[1], `start ${i + 1} mixed two builds: page ${seen[0]}, loader ${seen[1]}`);
      if (seen[0] === mark) break;
        // The browser looks for a new worker on a schedule of its own: here it is asked at once.
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting)),
                                 null, { timeout: 20000, polling: 200 }).catch(() => {});
    }
    check(starts[starts.length - 1][0] === mark, `the new build never took over: ${JSON.stringify(starts)}`);
    // Offline: the reload comes from the worker's cache, the new build whole, and the game starts.
    await context.setOffline(true);
    await page.reload();
    await waitFirstFrame(page);
    check((await state(page)).display, 'offline the game has no display');
    check(await page.evaluate((m) => document.querySelector('meta[name=vantor-mark]')?.content === m && window.__loaderMark === m, mark),
          'offline the page is not the new build whole');
    await context.setOffline(false);

    const caches = await page.evaluate(() => caches.keys());
    check(caches.length === 1, `caches left: ${caches}`);
    check(errors.length === 0, `page errors: ${errors.join(' | ')}`);
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
    copy.stop();
  }
});

test('a cancelled touch logs nothing, and a long press opens no menu on any layer of the page', async () => {
  const { context, page, errors } = await openGame();
  try {
    await waitFirstFrame(page);
    const cdp = await context.newCDPSession(page);
    // The browser takes a finger for a gesture of its own (a system swipe, a call coming in).
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 300, y: 200, id: 1 }] });
    await waitFrames(page, 2);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
    const s = await waitFrames(page, 3);
    check(s.touches.length === 0, `a cancelled finger is still down: ${JSON.stringify(s.touches)}`);
    check(errors.length === 0, `console errors after a touchcancel: ${errors.join(' | ')}`);
    const opened = await page.evaluate(() => ['#canvas', '#loading', '#message', '#rotate', '#loading .bar'].filter((sel) => {
      const e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      return document.querySelector(sel).dispatchEvent(e);
    }));
    check(opened.length === 0, `a long press opens the browser's menu on ${opened.join(', ')}`);
  } finally {
    await context.close();
  }
});

test('the device language is the browser language', async () => {
  for (const locale of ['pt-BR', 'es-ES']) {
    const { context, page } = await openGame({ contextOptions: { locale } });
    try {
      await waitFirstFrame(page);
      const lang = (await state(page)).language;
      check(lang === locale, `language ${lang}, expected ${locale}`);
    } finally {
      await context.close();
    }
  }
});

test('a browser without WebGL2 gets a readable explanation instead of a crash', async () => {
  const rows = [
    ['no WebGL2 anywhere', () => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
      };
    }],
    ['the game canvas refuses WebGL2', () => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' && this.id === 'canvas' ? null : original.call(this, kind, ...rest);
      };
    }],
  ];
  for (const [name, initScript] of rows) {
    const { context, page, errors } = await openGame({ initScript });
    try {
      await page.waitForSelector('#message:not([hidden])', { timeout: 30000 });
      const text = await page.textContent('#message');
      check(/WebGL 2/.test(text), `${name}: message "${text}"`);
      const pageErrors = errors.filter((e) => !/WebGL/.test(e));
      check(pageErrors.length === 0, `${name}: errors ${pageErrors.join(' | ')}`);
    } finally {
      await context.close();
    }
  }
});

// ---------------------------------------------------------------------------------------------

async function measureFrames() {
  const { context, page } = await openGame({ query: '&scene=3' });
  try {
    await waitFirstFrame(page);
    await waitScene(page, 3);
    figures.frames = [];
    for (const quality of [2, 0]) {
      await page.evaluate((q) => Module.vantorTestSetQuality(q), quality);
      // Setting the level starts the medians over.
      await sleep(5000);
      const s = await state(page);
      figures.frames.push({ quality, scene: s.scene, frameMs: s.frameMs, intervalMs: s.intervalMs });
    }
  } finally {
    await context.close();
  }
}

function siteSizes() {
  if (!SITE) return null;
  const rows = {};
  let raw = 0, gz = 0;
  let br = 0;
  for (const name of readdirSync(SITE)) {
    const path = join(SITE, name);
    // The compressed copies the build leaves beside each file are what goes on the wire, not more files.
    if (!statSync(path).isFile() || /\.(gz|br)$/.test(name)) continue;
    const bytes = readFileSync(path);
    const packed = (suffix) => { try { return statSync(path + suffix).size; } catch { return bytes.length; } };
    const zipped = name.endsWith('.png') ? bytes.length : packed('.gz');
    const brotli = name.endsWith('.png') ? bytes.length : packed('.br');
    rows[name] = { bytes: bytes.length, gzip: zipped, brotli };
    raw += bytes.length;
    gz += zipped;
    br += brotli;
  }
  return { rows, raw, gz, br };
}

// ---------------------------------------------------------------------------------------------
// Advertising: the built-in network when the page brings nothing, the page's provider when it does.

test('without a provider the built-in advertisement covers the game and takes its fingers', async () => {
  const { context, page, errors } = await openGame();
  try {
    await waitFirstFrame(page);
    const s0 = await waitFrames(page, 3);
    check(s0.ads.service === 'built-in', `service is ${s0.ads.service}`);
    check(s0.ads.started, 'the menu did not start the advertising service');
    // The first advertisement loads a few seconds after the player answered the advertising question.
    check(await page.evaluate(() => Module.vantorTestAnswerConsent(true)), 'no advertising question on the first start');
    await waitFor(page, () => Module.vantorTestState().ads.ready, null, 'an advertisement to load', 30000);
    await page.evaluate(() => Module.vantorTestShowAd(false, true));
    await waitFor(page, () => Module.vantorTestState().ads.interstitialIsShowing, null, 'the manager to see it');
    const s = await state(page);
    check(s.ads.overlay > 5 && s.ads.audioHeld, `overlay ${s.ads.overlay} commands, audio held ${s.ads.audioHeld}`);
    // A finger held on the advertisement never reaches the game beneath.
    const cdp = await context.newCDPSession(page);
    const finger = { x: 300, y: 250, id: 1 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger] });
    const during = await waitFrames(page, 3);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    check(during.touches.length === 0, `the game heard ${during.touches.length} fingers under the advertisement`);
    // The whole viewport is the canvas; a page shot needs no wait for the element to settle.
    const png = await page.screenshot({ timeout: 60000 });
    if (process.env.VANTOR_SHOT_DIR) writeFileSync(`${process.env.VANTOR_SHOT_DIR}/phone-ad.png`, png);
    const shot = await imageStats(png);
    check(shot.colours > 200 && shot.mean > 15, `the card does not show (mean ${shot.mean}, ${shot.colours} colours)`);
    figures.adScreenshot = shot;
    check(errors.length === 0, `console errors: ${errors.join(' | ')}`);
  } finally {
    await context.close();
  }
});

// A provider the page brings: ready at once, records what it is asked, and ends each show as the test says.
const FAKE_ADS = () => {
  window.__ads = { calls: [], events: null, ready: true };
  window.vantorAds = {
    initialize(gameId, testMode, events, options) {
      window.__ads.calls.push(['initialize', gameId, testMode, options]);
      window.__ads.events = events;
    },
    isReady(p) { return window.__ads.ready && p === 'interstitial'; },
    show(p, how) { window.__ads.calls.push(['show', p, how]); window.__ads.events.started(p); },
    showBanner(p, where) { window.__ads.calls.push(['banner', p, where]); },
  };
};

test('an advertisement provider the page brings is started with the game id and its answers reach the game', async () => {
  const { context, page, errors } = await openGame({ initScript: FAKE_ADS });
  try {
    await waitFirstFrame(page);
    await waitFrames(page, 3);
    // The first start asks about advertisements; the provider starts only with the answer.
    check(await page.evaluate(() => window.__ads.calls.length === 0), 'the provider was started before the player answered');
    check(await page.evaluate(() => Module.vantorTestAnswerConsent(false)), 'no advertising question on the first start');
    const s0 = await waitFrames(page, 3);
    check(s0.ads.service === 'page', `service is ${s0.ads.service}`);
    const init = await page.evaluate(() => window.__ads.calls[0]);
    check(init && init[0] === 'initialize' && /^\d{7}$/.test(init[1]) && init[2] === false,
          `initialize was ${JSON.stringify(init)}`);
    check(init[3] && init[3].personalised === false, `initialize's options were ${JSON.stringify(init[3])}`);
    check(s0.ads.ready, 'the provider is ready but the game says not');
    await page.evaluate(() => Module.vantorTestShowAd(false));
    await waitFor(page, () => Module.vantorTestState().ads.interstitialIsShowing, null, 'the advertisement to show');
    const plainShow = await page.evaluate(() => window.__ads.calls.find((c) => c[0] === 'show'));
    check(plainShow[1] === 'interstitial' && plainShow[2] && plainShow[2].rewarded === false,
          `a plain show was ${JSON.stringify(plainShow)}`);
    check((await state(page)).ads.audioHeld, 'the game sound plays on under the advertisement');
    // Odd answers: an unknown result counts as failed, a huge message is cut, nothing breaks.
    await page.evaluate(() => { window.__ads.events.error('x'.repeat(100000)); window.__ads.events.finished('interstitial', 'bogus'); });
    await waitFor(page, () => !Module.vantorTestState().ads.showing, null, 'the show to end');
    const s1 = await waitFrames(page, 2);
    check(!s1.ads.interstitialIsShowing && !s1.ads.audioHeld, `after the show: ${JSON.stringify(s1.ads)}`);
    await page.evaluate(() => Module.vantorTestShowAd(false, true));
    const rewardedShow = await page.evaluate(() => window.__ads.calls.filter((c) => c[0] === 'show')[1]);
    check(rewardedShow && rewardedShow[2] && rewardedShow[2].rewarded === true, `a rewarded show was ${JSON.stringify(rewardedShow)}`);
    await page.evaluate(() => window.__ads.events.finished('interstitial', 'skipped'));
    await waitFor(page, () => !Module.vantorTestState().ads.showing, null, 'the rewarded show to end');
    await page.evaluate(() => Module.vantorTestShowAd(true));
    const banner = await page.evaluate(() => window.__ads.calls.find((c) => c[0] === 'banner'));
    check(banner && banner[1] === init[1] && banner[2] === 'top-center', `banner call ${JSON.stringify(banner)}`);
    await page.evaluate(() => { window.__ads.ready = false; });
    check(!(await waitFrames(page, 2)).ads.ready, 'the game still says ready');
    check(errors.length === 0, `console errors: ${errors.join(' | ')}`);
  } finally {
    await context.close();
  }
});

// A provider the test drives by hand: ready at once, and its show starts nothing by itself.
const HAND_ADS = () => {
  window.__ads = { calls: [], events: null, ready: true };
  window.vantorAds = {
    initialize(gameId, testMode, events) { window.__ads.events = events; },
    isReady(p) { return window.__ads.ready && p === 'interstitial'; },
    show(p) { window.__ads.calls.push(['show', p]); },
  };
};
// Every console line of a page, to look for the game's own log lines.
function consoleLines(page) {
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  return lines;
}

test('strings of millions of characters from the page provider are cut before they reach the game', async () => {
  const { context, page, errors } = await openGame({ initScript: FAKE_ADS });
  const lines = consoleLines(page);
  try {
    await waitFirstFrame(page);
    // Advertising starts once the first start's advertising question is answered.
    await page.evaluate(() => Module.vantorTestAnswerConsent && Module.vantorTestAnswerConsent(false));
    await waitFrames(page, 3);
    for (const n of [1 << 20, 4 << 20, 64 << 20]) {
      // Every event and result the bridge takes, each with a string of n characters.
      const thrown = await page.evaluate((size) => {
        try {
          const e = window.__ads.events;
          e.error('x'.repeat(size));
          e.ready('r'.repeat(size));
          Module.vantorTestShowAd(false);
          e.started('s'.repeat(size));
          e.finished('f'.repeat(size), 'finished');
          e.finished('interstitial', 'f'.repeat(size));
          return null;
        } catch (x) {
          return String(x);
        }
      }, n);
      check(thrown === null, `${n} characters: ${thrown}`);
      const s = await waitFrames(page, 3);
      check(!s.ads.showing && !s.ads.audioHeld, `${n} characters: after the show ${JSON.stringify(s.ads)}`);
    }
    // The map unlocks log each error: cut to 256 characters, no more.
    const logged = lines.filter((l) => l.startsWith('Error ADS: x'));
    check(logged.length >= 3, `the errors were not logged (${logged.length} lines)`);
    check(logged.every((l) => l === 'Error ADS: ' + 'x'.repeat(256)), `an error line of ${logged[0].length} characters`);
    check(errors.length === 0, `console errors: ${errors.join(' | ').slice(0, 400)}`);
  } finally {
    await context.close();
  }
});

// Sends the provider's answers: 'started', 'finished:<result>', or 'press' (the desert's UNLOCK).
async function providerSays(page, steps) {
  for (const step of steps) {
    if (step === 'press') {
      await waitFor(page, () => Module.vantorTestPressDesertUnlock(), null, 'the desert UNLOCK to be pressable');
    } else {
      const [what, result] = step.split(':');
      await page.evaluate(([w, r]) => (w === 'started' ? window.__ads.events.started('interstitial')
                                                      : window.__ads.events.finished('interstitial', r)), [what, result]);
    }
    await waitFrames(page, 2);
  }
}

test('a page provider\'s result pays only for a show the game asked for and the provider started, once', async () => {
  const { context, page, errors } = await openGame({ initScript: HAND_ADS });
  try {
    await waitFirstFrame(page);
    // Advertising starts once the first start's advertising question is answered.
    await page.evaluate(() => Module.vantorTestAnswerConsent && Module.vantorTestAnswerConsent(false));
    if ((await waitFrames(page, 3)).scene !== 0) throw new Skip('this build has no menu');
    check(await page.evaluate(() => Module.vantorTestMenuPanel('maps')), 'no maps panel');
    // In order, on one page: the desert's unlock after each row.
    const rows = [
      ['the desert\'s advertisement skipped', ['press', 'started', 'finished:skipped'], 0],
      ['then a finished with nothing shown', ['finished:finished'], 0],
      ['a show the provider started by itself', ['started', 'finished:finished'], 0],
      ['a show the provider never started', ['press', 'finished:finished'], 0],
      ['watched to the end', ['press', 'started', 'finished:finished'], 1],
      ['and its result again', ['finished:finished'], 1],
    ];
    for (const [name, steps, unlocked] of rows) {
      await providerSays(page, steps);
      const got = await page.evaluate(() => Module.vantorTestGetSetting('desertUnlocked'));
      check(got === unlocked, `${name}: desertUnlocked is ${got}, not ${unlocked}`);
      const s = await state(page);
      check(!s.ads.showing && !s.ads.audioHeld, `${name}: the game is still under a show (${JSON.stringify(s.ads)})`);
    }
    check(errors.length === 0, `console errors: ${errors.join(' | ')}`);
  } finally {
    await context.close();
  }
});

test('a page provider whose reads throw is treated as absent, with one console line, and the built-in network serves', async () => {
  const rows = [
    ['a Proxy whose every read throws', () => {
      window.vantorAds = new Proxy({}, { get() { throw new Error('no reading me'); }, has() { throw new Error('no'); } });
    }, 'built-in'],
    ['window.vantorAds is a getter that throws', () => {
      Object.defineProperty(window, 'vantorAds', { get() { throw new Error('no reading me'); } });
    }, 'built-in'],
    ['initialize throws', () => {
      window.vantorAds = { initialize() { throw new Error('no'); }, isReady() { return true; }, show() {} };
    }, 'page'],
    ['its calls read fine at first, then throw', () => {
      let reads = 0;
      const target = { initialize() {}, isReady() { return false; }, show() {} };
      window.vantorAds = new Proxy(target, { get(t, k) { if (++reads > 20) throw new Error('gone bad'); return t[k]; } });
    }, 'page'],
  ];
  for (const [name, initScript, service] of rows) {
    const { context, page, errors } = await openGame({ initScript });
    const lines = consoleLines(page);
    try {
      await waitFirstFrame(page);
      // Advertising starts once the first start's advertising question is answered.
      await page.evaluate(() => Module.vantorTestAnswerConsent && Module.vantorTestAnswerConsent(false));
      const s0 = await waitFrames(page, 3);
      check(s0.ads.service === service, `${name}: service ${s0.ads.service}`);
      // The built-in network loads its first advertisement a few seconds after it starts.
      await waitFor(page, () => Module.vantorTestState().ads.ready, null, `${name}: an advertisement to load`, 40000);
      // A rewarded request: the network's pacing never declines it.
      await page.evaluate(() => Module.vantorTestShowAd(false, true));
      const s = await waitFrames(page, 3);
      check(s.ads.showing && s.ads.overlay > 5, `${name}: the built-in advertisement does not show (${JSON.stringify(s.ads)})`);
      if (service === 'page') check(s.ads.providerDropped, `${name}: the provider was kept`);
      const said = lines.filter((l) => /advertising provider failed/.test(l));
      check(said.length === 1, `${name}: ${said.length} console lines about the provider: ${said.join(' | ')}`);
      check(errors.length === 0, `${name}: console errors: ${errors.join(' | ')}`);
    } finally {
      await context.close();
    }
  }
});

test('a page advertisement that never ends is given up after 60 s, paying nothing', async () => {
  const { context, page, errors } = await openGame({ initScript: HAND_ADS });
  try {
    await waitFirstFrame(page);
    // Advertising starts once the first start's advertising question is answered.
    await page.evaluate(() => Module.vantorTestAnswerConsent && Module.vantorTestAnswerConsent(false));
    if ((await waitFrames(page, 3)).scene !== 0) throw new Skip('this build has no menu');
    // The low level: the software rasteriser draws the menu frames quicker there.
    await page.evaluate(() => { Module.vantorTestSetQuality(0); Module.vantorTestMenuPanel('maps'); });
    // The show is asked for in the press's own frame: its 60 s count from that frame's game time.
    const asked = await (await page.waitForFunction(
      () => (Module.vantorTestPressDesertUnlock() ? Module.vantorTestState().time : null), null,
      { timeout: 20000, polling: 50 })).jsonValue();
    await waitFrames(page, 2);
    await providerSays(page, ['started']);
    const s0 = await state(page);
    check(s0.ads.showing && s0.ads.audioHeld, `the show did not start: ${JSON.stringify(s0.ads)}`);
    await waitFor(page, () => !Module.vantorTestState().ads.showing, null, 'the show to be given up', 240000);
    const s1 = await state(page);
    check(s1.time - asked >= 59.5, `given up after ${(s1.time - asked).toFixed(1)} s of game time`);
    check(!s1.ads.audioHeld, 'the sound is still held');
    check((await waitFrames(page, 2)).ads.ready, 'the provider\'s next advertisement is not offered');
    // Its result, arriving late, pays nothing.
    await providerSays(page, ['finished:finished']);
    check(await page.evaluate(() => Module.vantorTestGetSetting('desertUnlocked')) === 0, 'the late result unlocked the desert');
    check(errors.length === 0, `console errors: ${errors.join(' | ')}`);
  } finally {
    await context.close();
  }
});

test('local storage cleared under a running tab gets the unlocks back at the next save', async () => {
  const { context, page } = await openGame({
    initScript: `if (!sessionStorage.getItem('seeded')) { sessionStorage.setItem('seeded', '1'); localStorage.setItem('vantor.settings', ${JSON.stringify(EARNED)}); }`,
  });
  try {
    await waitFirstFrame(page);
    check(await page.evaluate(() => Module.vantorTestGetSetting('desertUnlocked')) === 1, 'the seeded unlock was not read');
    await page.evaluate(() => localStorage.clear());
    check(await page.evaluate(() => Module.vantorTestSetSetting('musicVolume', 6)), 'the save failed');
    const text = await page.evaluate(() => localStorage.getItem('vantor.settings')) || '';
    for (const line of ['desertUnlocked=1', 'removeADS=1', 'sensitivity=20', 'musicVolume=6'])
      check(text.includes(line), `${line} is not in the stored ${JSON.stringify(text)}`);
  } finally {
    await context.close();
  }
});

let passed = 0, failed = 0, skipped = 0;
for (const t of tests) {
  if (ONLY && !t.name.includes(ONLY)) continue;
  const started = Date.now();
  try {
    await t.fn();
    passed++;
    console.log(`ok    ${t.name} (${Date.now() - started} ms)`);
  } catch (e) {
    if (e instanceof Skip) {
      skipped++;
      console.log(`skip  ${t.name}: ${e.message}`);
    } else {
      failed++;
      console.log(`FAIL  ${t.name}: ${e.message}`);
    }
  }
}

if (!ONLY) {
  try {
    await measureFrames();
  } catch (e) {
    console.log(`figures: frame time not measured (${e.message})`);
  }
  const sizes = siteSizes();
  const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
  if (sizes) {
    for (const [name, r] of Object.entries(sizes.rows))
      console.log(`size  ${name.padEnd(20)} ${mb(r.bytes).padStart(9)}  gzip ${mb(r.gzip).padStart(9)}  brotli ${mb(r.brotli).padStart(9)}`);
    console.log(`size  total                ${mb(sizes.raw).padStart(9)}  gzip ${mb(sizes.gz).padStart(9)}  brotli ${mb(sizes.br).padStart(9)} (target under 5 MB gzipped)`);
  }
  if (figures.screenshot)
    console.log(`image scene ${figures.screenshot.scene} screenshot: mean grey ${figures.screenshot.mean.toFixed(1)}, ` +
                `${figures.screenshot.colours} colours, ${(figures.screenshot.black * 100).toFixed(1)}% black`);
  if (figures.adScreenshot)
    console.log(`image advertisement over the forest: mean grey ${figures.adScreenshot.mean.toFixed(1)}, ` +
                `${figures.adScreenshot.colours} colours`);
  for (const w of figures.world || [])
    console.log(`image world ${w.tag.padEnd(20)} mean grey ${w.mean.toFixed(1)}, ${w.colours} colours, ` +
                `${(w.black * 100).toFixed(1)}% black`);
  for (const r of figures.restore || [])
    console.log(`image after a context restore (${r.name}): ${r.diff.toFixed(2)} grey levels from before, ${r.noise.toFixed(2)} between two shots`);
  for (const a of figures.audio || [])
    console.log(`sound ${a.name}: peak ${a.visible.toFixed(3)} visible, ${a.hidden.toFixed(5)} hidden (${a.states})`);
  if (figures.faceColours) console.log(`image faces at death, mean r/g/b by skin: ${figures.faceColours}`);
  if (figures.firstFrameMs !== undefined) console.log(`time  navigation to first frame: ${figures.firstFrameMs.toFixed(0)} ms`);
  for (const f of figures.frames || [])
    console.log(`time  median frame (scene ${f.scene}, quality ${f.quality}): ${f.frameMs.toFixed(2)} ms of work, ` +
                `${f.intervalMs.toFixed(2)} ms between frames`);
}
// The device's own figures, also when only these tests ran.
if (figures.faces)
  console.log(`faces ${figures.faces.measured} button faces measured, the shortest ${figures.faces.smallest.toFixed(1)} CSS px`);
for (const f of figures.levelFit || [])
  console.log(`level ${f.name.padEnd(30)} level ${f.level} from ${f.ms.toFixed(1)} ms frames`);
if (figures.scaleFit)
  console.log(`scale the match at level 0, throttled 10x: ${(figures.scaleFit.scale * 100).toFixed(0)} % at ${figures.scaleFit.intervalMs.toFixed(1)} ms a frame`);
await browser.close();
if (skipped) console.log(`${skipped} skipped`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
