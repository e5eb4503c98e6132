// The site on a phone held sideways (844x390 CSS px at 3x, touch), in headless Chromium:
// each finger on the driving controls on its own (real multi-touch through the DevTools
// protocol), targets a thumb can hit clear of a notch, and full screen asked at the end of
// a gesture until it is granted. Screenshots of a level, the menu and the settings.
//   node --test phone.test.js        (SITE=dir, default ../site; SHOTS=dir keeps the pictures)
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { launch, startServer, game, waitFor, pictureStats } = require('./browser');

const SITE = process.env.SITE || path.join(__dirname, '..', 'site');
const SHOTS = process.env.SHOTS || '';
const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true, isLandscape: true };
const NOTCH = 47;  // CSS px on the left

async function shot(page, name) {
  const png = await page.screenshot({ type: 'png' });
  if (SHOTS) fs.writeFileSync(path.join(SHOTS, name + '.png'), png);
  const stats = await pictureStats(page, png);
  assert.ok(stats.colours >= 40 && stats.dominant < 0.85, `${name}: the picture looks blank`);
}

// A page at phone size with a notch on the left, started at `scene`.
const opened = [];  // closed after each part, passed or not (the saves' lock goes with them)
async function phonePage(browser, url, scene) {
  const page = await browser.newPage();
  opened.push(page);
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  await page.setViewport(PHONE);
  const cdp = await page.target().createCDPSession();
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { left: NOTCH, top: 0, right: 0, bottom: 0 } });
  await page.goto(`${url}?scene=${scene}`);
  await waitFor('the first frame', () => page.evaluate(() => window.truckPage.ready || window.truckPage.failed), 120);
  assert.strictEqual(await page.evaluate(() => window.truckPage.failed), '');
  await waitFor('the page to tell the game its screen', () => page.evaluate(() => window.truckPage.screen), 10);
  return { page, cdp, problems };
}

// A box "x0 y0 x1 y1" in canvas pixels as CSS pixels, with its centre.
function cssBox(page, text) {
  return page.evaluate((t) => {
    if (!t) return null;
    const [x0, y0, x1, y1] = t.split(' ').map(Number);
    const c = window.Module.canvas, k = c.clientWidth / c.width;
    return { x0: x0 * k, y0: y0 * k, x1: x1 * k, y1: y1 * k, w: (x1 - x0) * k, h: (y1 - y0) * k,
             x: (x0 + x1) / 2 * k, y: (y0 + y1) / 2 * k };
  }, text);
}
const control = async (page, name) =>
  cssBox(page, await page.evaluate((n) => window.Module.ccall('truck_control_box', 'string', ['string'], [n]), name));
const widgetBox = async (page, p) =>
  cssBox(page, await page.evaluate((q) => window.Module.ccall('truck_widget_box', 'string', ['string'], [q]), p));
async function drive(page) {
  const [throttle, steer, brake] = (await page.evaluate(() => window.Module.ccall('truck_drive', 'string', [], []))).split(' ').map(Number);
  return { throttle, steer, brake };
}
// Waits (at most 60 s: a software renderer draws a phone's screen slowly) until the drive
// input passes `test`.
async function until(page, what, test) {
  let last = null;
  try {
    await waitFor(what, async () => test(last = await drive(page)), 60);
  } catch (e) {
    throw new Error(`${e.message}; the drive input: ${JSON.stringify(last)}`);
  }
}
const frames = async (page, n) => {
  const until = (await game.frames(page)) + n;
  await waitFor(`${n} frames`, async () => (await game.frames(page)) >= until, 60);
};
// Fingers through the DevTools protocol: touchStart and touchMove list every finger down
// (the new or moved one among them), touchEnd the fingers lifted.
const touch = (cdp, type, points) => cdp.send('Input.dispatchTouchEvent', {
  type, touchPoints: points.map(([id, x, y]) => ({ id, x, y, radiusX: 4, radiusY: 4, force: 1 })) });

async function levelPage(browser, url) {
  const p = await phonePage(browser, url, 2);
  await waitFor('the driving controls', () => control(p.page, 'the accelerator'), 60);
  return p;
}

test('on a phone', async (t) => {
  if (SHOTS) fs.mkdirSync(SHOTS, { recursive: true });
  const { server, url } = await startServer(SITE);
  const browser = await launch();
  t.after(async () => { await browser.close(); server.close(); });
  t.afterEach(async () => { for (const p of opened.splice(0)) await p.close().catch(() => {}); });

  await t.test('each finger on the driving controls is let go by its own lift', async () => {
    const { page, cdp, problems } = await levelPage(browser, url);
    const gas = await control(page, 'the accelerator'), right = await control(page, 'the right arrow');
    const brake = await control(page, 'the brake');
    assert.ok(gas && right && brake, 'pedals and arrows are shown');

    await touch(cdp, 'touchStart', [[1, gas.x, gas.y]]);
    await touch(cdp, 'touchStart', [[1, gas.x, gas.y], [2, right.x, right.y]]);
    await until(page, 'gas and right held', (d) => d.throttle > 0.5 && d.steer > 0.5);

    await touch(cdp, 'touchEnd', [[2, right.x, right.y]]);  // the arrow's finger is lifted
    await until(page, 'the lifted arrow to let the steering go', (d) => Math.abs(d.steer) < 0.05);
    await frames(page, 3);
    let d = await drive(page);
    assert.ok(d.throttle > 0.5 && Math.abs(d.steer) < 0.05, `the gas is still held, the arrow not: ${JSON.stringify(d)}`);

    // The gas finger slides off its pedal onto the world: the gas lets go ...
    await touch(cdp, 'touchMove', [[1, 422, 150]]);
    await until(page, 'sliding off the pedal to let it go', (x) => x.throttle < 0.05);
    // ... and onto the brake: it presses it.
    await touch(cdp, 'touchMove', [[1, brake.x, brake.y]]);
    await until(page, 'sliding onto the brake to press it', (x) => x.throttle < -0.5);
    await touch(cdp, 'touchEnd', [[1, brake.x, brake.y]]);
    await until(page, 'every finger up: nothing held', (x) => Math.abs(x.throttle) < 0.05);

    // A finger that lands beside the controls and slides onto the accelerator presses it.
    await touch(cdp, 'touchStart', [[3, 422, 150]]);
    await frames(page, 2);
    await touch(cdp, 'touchMove', [[3, gas.x, gas.y]]);
    await until(page, 'a thumb sliding onto the pedal to press it', (x) => x.throttle > 0.5);
    await touch(cdp, 'touchEnd', [[3, gas.x, gas.y]]);
    assert.deepStrictEqual(problems, []);
  });

  await t.test('the first level\'s hint names the pedals before a finger has touched the screen', async () => {
    const { page, problems } = await levelPage(browser, url);
    const hint = () => page.evaluate(() => window.Module.ccall('truck_text', 'string', ['string'], ['/Canvas/TutorialPanel/Hint']));
    await waitFor('the hint', hint, 60);
    assert.match(await hint(), /pedal on the right/, 'a touch screen starts on its pedals, not on W');
    assert.deepStrictEqual(problems, []);
  });

  await t.test('targets are a thumb wide and clear of the notch', async () => {
    const { page, problems } = await levelPage(browser, url);
    const pause = await widgetBox(page, '/Canvas/HUD/PauseButton');
    assert.ok(pause, 'the pause button is shown');
    assert.ok(Math.min(pause.w, pause.h) >= 44 - 0.5, `the pause button is ${pause.w.toFixed(1)}x${pause.h.toFixed(1)} CSS px`);
    assert.ok(pause.x0 >= NOTCH, `the pause button starts ${pause.x0.toFixed(1)} px from the edge, under the notch`);
    for (const name of ['the accelerator', 'the brake', 'the left arrow', 'the right arrow']) {
      const c = await control(page, name);
      assert.ok(Math.min(c.w, c.h) >= 48 - 0.5, `${name} is ${c.w.toFixed(1)}x${c.h.toFixed(1)} CSS px`);
      assert.ok(c.x0 >= NOTCH, `${name} starts under the notch`);
    }
    await new Promise((r) => setTimeout(r, 1500));
    await shot(page, 'phone-level');
    assert.deepStrictEqual(problems, []);
  });

  await t.test('full screen is asked at the end of a tap, and again until it is granted', async () => {
    const { page, cdp } = await phonePage(browser, url, 1);
    const asks = () => page.evaluate(() => window.truckPage.fullscreenAsks);
    const full = () => page.evaluate(() => !!document.fullscreenElement);
    // The player refuses at first.
    await page.evaluate(() => {
      const root = document.documentElement;
      window.realFull = root.requestFullscreen;
      root.requestFullscreen = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
    });
    await touch(cdp, 'touchStart', [[1, 400, 200]]);
    await new Promise((r) => setTimeout(r, 300));
    assert.strictEqual(await asks(), 0, 'not at a touch\'s start: it is no user activation');
    await touch(cdp, 'touchEnd', [[1, 400, 200]]);
    await waitFor('the first ask', async () => (await asks()) === 1, 5);
    await new Promise((r) => setTimeout(r, 300));
    await page.touchscreen.tap(400, 200);
    await waitFor('a second ask after the refusal', async () => (await asks()) === 2, 5);
    // Granted at the next tap; after that it is not asked again.
    await page.evaluate(() => { document.documentElement.requestFullscreen = window.realFull; });
    await new Promise((r) => setTimeout(r, 300));
    await page.touchscreen.tap(400, 200);
    await waitFor('full screen', full, 5);
    await new Promise((r) => setTimeout(r, 300));
    const granted = await asks();
    await page.touchscreen.tap(400, 200);
    await new Promise((r) => setTimeout(r, 500));
    assert.strictEqual(await asks(), granted, 'asked again once granted');
  });

  await t.test('the menu and the settings at phone size', async () => {
    const { page, problems } = await phonePage(browser, url, 1);
    const tap = async (p) => {
      const b = await waitFor(p, () => widgetBox(page, p), 30);
      await page.touchscreen.tap(b.x, b.y);
    };
    await tap('/Canvas/OpeningPanel/StartButton');
    await waitFor('the main menu', async () => !(await game.adOnScreen(page)) && widgetBox(page, '/Canvas/MainMenu/SettingsButton'), 30);
    await new Promise((r) => setTimeout(r, 800));
    await shot(page, 'phone-menu');
    await tap('/Canvas/MainMenu/SettingsButton');
    await waitFor('the settings', () => widgetBox(page, '/Canvas/SettingsPanel/CloseButton'), 30);
    await new Promise((r) => setTimeout(r, 800));
    await shot(page, 'phone-settings');
    assert.deepStrictEqual(problems, []);
  });
});
