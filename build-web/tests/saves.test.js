// Saves a player can trust in a browser, in headless Chromium: a site quota too small for
// them shows the notice and loses nothing once space returns; storage cleared under a
// running game is written again; a second tab waits, never writes over the first, and takes
// the saves over only when asked.
//   node --test saves.test.js        (SITE=dir, default ../site)
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('path');
const { launch, startServer, game, waitFor } = require('./browser');

const SITE = process.env.SITE || path.join(__dirname, '..', 'site');

// The consent form's accept button (AdsOverlay.cpp: 130 units left of the centre, 80 below,
// in units of a 720-high window).
async function acceptConsent(page) {
  await waitFor('the consent form', () => game.consentPending(page), 60);
  const { w, h } = await page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
  const s = h / 720;
  await page.mouse.click(w / 2 - 130 * s, h / 2 + 80 * s);
  await waitFor('the consent answer', async () => !(await game.consentPending(page)), 10);
}
const notice = (page) => page.evaluate(() => window.Module.ccall('truck_save_notice', 'string', [], []));
const ready = (page) => waitFor('the first frame', () => page.evaluate(() => window.truckPage && (window.truckPage.ready || window.truckPage.failed)), 120);
// The files the game's storage holds (IndexedDB '/data').
const storedFiles = (page) => page.evaluate(() => new Promise((resolve) => {
  const req = indexedDB.open('/data');
  req.onupgradeneeded = () => req.transaction.abort();
  req.onerror = () => resolve(0);
  req.onsuccess = () => {
    const db = req.result;
    try {
      const c = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').count();
      c.onsuccess = () => { db.close(); resolve(c.result); };
      c.onerror = () => { db.close(); resolve(0); };
    } catch (e) { db.close(); resolve(0); }
  };
}));

async function newPage(browser, problems) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => problems.push(String(e)));
  await page.setViewport({ width: 1280, height: 720 });
  return page;
}

test('saves in the browser', async (t) => {
  const { server, url } = await startServer(SITE);
  const origin = new URL(url).origin;
  t.after(() => server.close());

  await t.test('a 1 KB quota shows the notice, and nothing is lost once space returns', async () => {
    const browser = await launch();
    try {
      const problems = [];
      const page = await newPage(browser, problems);
      const cdp = await page.target().createCDPSession();
      await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1024 });
      await page.goto(url);
      await ready(page);
      await acceptConsent(page);  // the answer is saved: the store writes
      const said = await waitFor('the save notice', () => notice(page), 20);
      assert.match(said, /^Progress could not be saved: the browser's storage for this site is full/);
      assert.doesNotMatch(said, /disk is full/);
      await cdp.send('Storage.overrideQuotaForOrigin', { origin });  // space returns
      await waitFor('the notice to go', async () => (await notice(page)) === '', 30);
      await page.reload();
      await ready(page);
      await waitFor('the menu after the reload', async () => (await game.scene(page)) === 'menu', 60);
      assert.strictEqual(await game.consentPending(page), 0, 'the consent answer was lost');
      assert.deepStrictEqual(problems, []);
    } finally {
      await browser.close();
    }
  });

  await t.test('storage cleared during play is noticed and written again', async () => {
    const browser = await launch();
    try {
      const problems = [];
      const page = await newPage(browser, problems);
      const logs = [];
      page.on('console', (m) => logs.push(m.text()));
      await page.goto(url);
      await ready(page);
      await acceptConsent(page);
      await waitFor('the saves stored', async () => (await storedFiles(page)) > 0, 20);
      const cdp = await page.target().createCDPSession();
      await cdp.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
      await waitFor('the saves written again', async () => (await storedFiles(page)) > 0, 20);
      assert.ok(logs.some((l) => /Browser storage was cleared/.test(l)), 'the clearing was noticed');
      await page.reload();
      await ready(page);
      await waitFor('the menu after the reload', async () => (await game.scene(page)) === 'menu', 60);
      assert.strictEqual(await game.consentPending(page), 0, 'the consent answer was lost with the storage');
      assert.deepStrictEqual(problems, []);
    } finally {
      await browser.close();
    }
  });

  await t.test('a second tab never writes over the first, and takes over only when asked', async () => {
    const browser = await launch();
    try {
      const problems = [];
      const first = await newPage(browser, problems);
      await first.goto(url);
      await ready(first);
      await acceptConsent(first);
      await waitFor('the saves stored', async () => (await storedFiles(first)) > 0, 20);

      const second = await newPage(browser, problems);
      await second.goto(url);
      await waitFor('the other-tab notice', () => second.evaluate(() => window.truckPage.otherTab === true), 60);
      const layer = await second.evaluate(() => getComputedStyle(document.getElementById('othertab')).display);
      assert.strictEqual(layer, 'flex');
      assert.strictEqual(await second.evaluate(() => window.truckPage.ready), false, 'the second tab must not start a game');

      // The first tab plays on: what it saves now must survive the second tab.
      await first.evaluate(() => window.Module.ccall('truck_scene', 'string', [], []));
      const before = await storedFiles(first);
      await new Promise((r) => setTimeout(r, 1500));
      assert.ok((await storedFiles(first)) >= before, 'the second tab wrote over the first');

      await second.click('#playhere');
      await waitFor('the first tab to hand over', () => first.evaluate(() => window.truckPage.handedOver === true), 20);
      await ready(second);
      await waitFor('the menu in the second tab', async () => (await game.scene(second)) === 'menu', 60);
      assert.strictEqual(await game.consentPending(second), 0, 'the second tab did not get the first tab\'s saves');
      assert.deepStrictEqual(problems, []);
    } finally {
      await browser.close();
    }
  });
});
