// The site in headless Chromium, as a player meets it: the page loads the game, the
// start-up scene asks for consent, the menu opens after a tap, Play leads to the modes.
// Screenshots along the way must show the game (many colours), not a blank or error page.
// A reload then starts from the saves in the browser's storage: the answer is remembered.
//   node --test site.test.js        (SITE=dir, default ../site; SHOTS=dir keeps the pictures)
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { launch, startServer, game, waitFor, pictureStats } = require('./browser');

const SITE = process.env.SITE || path.join(__dirname, '..', 'site');
const SHOTS = process.env.SHOTS || '';

async function shot(page, name) {
  const png = await page.screenshot({ type: 'png' });
  if (SHOTS) fs.writeFileSync(path.join(SHOTS, name + '.png'), png);
  const stats = await pictureStats(page, png);
  assert.ok(stats.colours >= 40 && stats.dominant < 0.85,
            `${name}: the picture looks blank (${stats.colours} colours, ${(stats.dominant * 100).toFixed(0)}% one colour)`);
  return stats;
}

// The consent form's accept button (AdsOverlay.cpp: 130 units left of the centre, 80 below,
// in units of a 720-high window).
async function acceptConsent(page) {
  const { w, h } = await page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
  const s = h / 720;
  await page.mouse.click(w / 2 - 130 * s, h / 2 + 80 * s);
}

async function press(page, objectPath, how = 'click') {
  const spot = await waitFor(objectPath, () => game.widget(page, objectPath), 30);
  if (how === 'tap') await page.touchscreen.tap(spot.x, spot.y);
  else await page.mouse.click(spot.x, spot.y);
}

test('the game plays in the browser, from the start-up scene to the modes, and a reload keeps its saves', async (t) => {
  if (SHOTS) fs.mkdirSync(SHOTS, { recursive: true });
  const { server, url } = await startServer(SITE);
  const browser = await launch();
  t.after(async () => { await browser.close(); server.close(); });
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  page.on('console', (m) => { if (/Aborted|exception|RuntimeError/i.test(m.text())) problems.push(m.text()); });
  await page.setViewport({ width: 1280, height: 720, hasTouch: true });

  await page.goto(url);
  await waitFor('the first frame', () => page.evaluate(() => window.truckPage.ready || window.truckPage.failed), 120);
  assert.strictEqual(await page.evaluate(() => window.truckPage.failed), '');
  assert.strictEqual(await game.scene(page), 'startup');

  await waitFor('the consent form', () => game.consentPending(page), 30);
  await shot(page, '1-consent');
  await acceptConsent(page);
  await waitFor('the consent answer', async () => !(await game.consentPending(page)), 10);

  await waitFor('the menu', async () => (await game.scene(page)) === 'menu', 60);
  await press(page, '/Canvas/OpeningPanel/StartButton', 'tap');
  // Full-screen ads come between the screens; they close by themselves.
  const noAd = async () => !(await game.adOnScreen(page));
  await waitFor('the main menu', async () => (await noAd()) && game.widget(page, '/Canvas/MainMenu/PlayButton'), 30);
  await new Promise((r) => setTimeout(r, 500));  // the panel's opening transition
  await shot(page, '2-menu');
  // A page cannot close itself: the menu offers no Exit.
  assert.strictEqual(await game.widget(page, '/Canvas/MainMenu/ExitButton'), null, 'the menu shows Exit in a browser');
  await press(page, '/Canvas/MainMenu/PlayButton');
  await waitFor('the mode choice', async () => (await noAd()) && game.widget(page, '/Canvas/ModeSelection/Mode1Button'), 30);
  await shot(page, '3-modes');
  assert.deepStrictEqual(problems, []);

  // Saved in the browser: the consent answer is remembered, so no form this time.
  await page.reload();
  await waitFor('the first frame after the reload', () => page.evaluate(() => window.truckPage.ready || window.truckPage.failed), 120);
  await waitFor('the menu after the reload', async () => (await game.scene(page)) === 'menu', 60);
  assert.strictEqual(await game.consentPending(page), 0, 'the consent form came back after a reload');
  assert.deepStrictEqual(problems, []);
});
