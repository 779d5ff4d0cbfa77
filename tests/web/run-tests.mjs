// Browser tests of the phone build: Debian's chromium, driven by playwright-core, against the site
// served at VANTOR_BASE_URL. Prints the figures, then "N passed, N failed" as the last line.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

const BASE = process.env.VANTOR_BASE_URL || 'http://127.0.0.1:8080/';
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
      let black = 0, white = 0, sum = 0;
      const colours = new Set();
      const n = d.length / 4;
      for (let i = 0; i < d.length; i += 4) {
        const r = d[i], gr = d[i + 1], b = d[i + 2];
        if (Math.max(r, gr, b) < 8) black++;
        if (Math.min(r, gr, b) > 247) white++;
        sum += (r + gr + b) / 3;
        if (colours.size < 4096) colours.add((r << 16) | (gr << 8) | b);
      }
      return { width: c.width, height: c.height, black: black / n, white: white / n, mean: sum / n, colours: colours.size };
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

test('the browser grows the same forest as the desktop, tree for tree', async () => {
  const { context, page } = await openGame();
  try {
    await waitFirstFrame(page);
    const print = await page.evaluate(() => Module.vantorTestForestFingerprint());
    if (!print) throw new Skip('this build has no forest');
    // The value tests/content/ForestLayoutTest.cpp pins for the desktop.
    check(print === '914049db5dce79f8', `the browser's forest fingerprint is ${print}, the desktop's 914049db5dce79f8`);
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
    const desktop = { desert: '4e28c59f6074a032', farm: '5f46d2b8ace5b816' };
    for (const [map, print] of Object.entries(desktop)) {
      check(prints[map] === print, `the browser's ${map} fingerprint is ${prints[map]}, the desktop's ${print}`);
    }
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

test('every menu panel shows on both phone shapes', async () => {
  // Two phones held sideways, at one device pixel per CSS pixel. With VANTOR_SHOT_DIR the pictures are
  // kept, in all three languages; otherwise one language per shape, the longer texts.
  const shapes = [
    { width: 844, height: 390, languages: process.env.VANTOR_SHOT_DIR ? [0, 1, 2] : [1] },
    { width: 915, height: 412, languages: process.env.VANTOR_SHOT_DIR ? [0, 1, 2] : [2] },
  ];
  const panels = ['main', 'options', 'maps', 'confirm', 'loading', 'store', 'notice'];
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

test('hiding the page sends the game to the background and showing it brings it back', async () => {
  const { context, page } = await openGame();
  try {
    await waitFirstFrame(page);
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await waitFor(page, () => Module.vantorTestState().background, null, 'the background');
    await setHidden(false);
    await waitFor(page, () => !Module.vantorTestState().background, null, 'the foreground');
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
  for (const name of readdirSync(SITE)) {
    const path = join(SITE, name);
    if (!statSync(path).isFile()) continue;
    const bytes = readFileSync(path);
    const zipped = gzipSync(bytes, { level: 9 }).length;
    rows[name] = { bytes: bytes.length, gzip: zipped };
    raw += bytes.length;
    gz += zipped;
  }
  return { rows, raw, gz };
}

// ---------------------------------------------------------------------------------------------
// Advertising: the built-in network when the page brings nothing, the page's provider when it does.

test('without a provider the built-in advertisement covers the game and takes its fingers', async () => {
  const { context, page, errors } = await openGame();
  try {
    await waitFirstFrame(page);
    const s0 = await waitFrames(page, 3);
    check(s0.ads.service === 'built-in', `service is ${s0.ads.service}`);
    check(s0.ads.started, 'the forest did not start the advertising service');
    // The first advertisement loads a few seconds after start.
    await waitFor(page, () => Module.vantorTestState().ads.ready, null, 'an advertisement to load', 30000);
    await page.evaluate(() => Module.vantorTestShowAd(false));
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
    initialize(gameId, testMode, events) { window.__ads.calls.push(['initialize', gameId, testMode]); window.__ads.events = events; },
    isReady(p) { return window.__ads.ready && p === 'interstitial'; },
    show(p) { window.__ads.calls.push(['show', p]); window.__ads.events.started(p); },
    showBanner(p, where) { window.__ads.calls.push(['banner', p, where]); },
  };
};

test('an advertisement provider the page brings is started with the game id and its answers reach the game', async () => {
  const { context, page, errors } = await openGame({ initScript: FAKE_ADS });
  try {
    await waitFirstFrame(page);
    const s0 = await waitFrames(page, 3);
    check(s0.ads.service === 'page', `service is ${s0.ads.service}`);
    const init = await page.evaluate(() => window.__ads.calls[0]);
    check(init && init[0] === 'initialize' && /^\d{7}$/.test(init[1]) && init[2] === false,
          `initialize was ${JSON.stringify(init)}`);
    check(s0.ads.ready, 'the provider is ready but the game says not');
    await page.evaluate(() => Module.vantorTestShowAd(false));
    await waitFor(page, () => Module.vantorTestState().ads.interstitialIsShowing, null, 'the advertisement to show');
    check((await state(page)).ads.audioHeld, 'the game sound plays on under the advertisement');
    // Odd answers: an unknown result counts as failed, a huge message is cut, nothing breaks.
    await page.evaluate(() => { window.__ads.events.error('x'.repeat(100000)); window.__ads.events.finished('interstitial', 'bogus'); });
    await waitFor(page, () => !Module.vantorTestState().ads.showing, null, 'the show to end');
    const s1 = await waitFrames(page, 2);
    check(!s1.ads.interstitialIsShowing && !s1.ads.audioHeld, `after the show: ${JSON.stringify(s1.ads)}`);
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
      const s0 = await waitFrames(page, 3);
      check(s0.ads.service === service, `${name}: service ${s0.ads.service}`);
      // The built-in network loads its first advertisement a few seconds after it starts.
      await waitFor(page, () => Module.vantorTestState().ads.ready, null, `${name}: an advertisement to load`, 40000);
      await page.evaluate(() => Module.vantorTestShowAd(false));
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
    if ((await waitFrames(page, 3)).scene !== 0) throw new Skip('this build has no menu');
    // The low level: the software rasteriser draws the menu frames quicker there.
    await page.evaluate(() => { Module.vantorTestSetQuality(0); Module.vantorTestMenuPanel('maps'); });
    await providerSays(page, ['press', 'started']);
    const s0 = await state(page);
    check(s0.ads.showing && s0.ads.audioHeld, `the show did not start: ${JSON.stringify(s0.ads)}`);
    await waitFor(page, () => !Module.vantorTestState().ads.showing, null, 'the show to be given up', 240000);
    const s1 = await state(page);
    check(s1.time - s0.time >= 59.5, `given up after ${(s1.time - s0.time).toFixed(1)} s of game time`);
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
      console.log(`size  ${name.padEnd(12)} ${mb(r.bytes).padStart(9)}  gzip ${mb(r.gzip).padStart(9)}`);
    console.log(`size  total        ${mb(sizes.raw).padStart(9)}  gzip ${mb(sizes.gz).padStart(9)} (target under 5 MB gzipped)`);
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
  if (figures.firstFrameMs !== undefined) console.log(`time  navigation to first frame: ${figures.firstFrameMs.toFixed(0)} ms`);
  for (const f of figures.frames || [])
    console.log(`time  median frame (scene ${f.scene}, quality ${f.quality}): ${f.frameMs.toFixed(2)} ms of work, ` +
                `${f.intervalMs.toFixed(2)} ms between frames`);
}
await browser.close();
if (skipped) console.log(`${skipped} skipped`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
