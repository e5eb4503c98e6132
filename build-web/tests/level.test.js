// A level in headless Chromium at a desktop's and at a phone's size: the 3D world is drawn
// (the middle of the picture is not black behind the interface) and the browser logs no
// WebGL error while the truck drives.
//   node --test level.test.js        (SITE=dir, default ../site; SHOTS=dir keeps the pictures)
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { launch, startServer, game, waitFor, darkMiddle, browserLog } = require('./browser');

const SITE = process.env.SITE || path.join(__dirname, '..', 'site');
const SHOTS = process.env.SHOTS || '';

const sizes = [
  { name: 'desktop', viewport: { width: 1280, height: 720 } },
  // Anti-aliased: the multisampled frame resolved into a canvas without alpha.
  { name: 'desktop-antialiased', query: '&quality=2', viewport: { width: 1280, height: 720 } },
  { name: 'phone', viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true } },
];

test('a level shows its world, without a WebGL error, at a desktop\'s and a phone\'s size', async (t) => {
  if (SHOTS) fs.mkdirSync(SHOTS, { recursive: true });
  const { server, url } = await startServer(SITE);
  const browser = await launch();
  t.after(async () => { await browser.close(); server.close(); });
  for (const size of sizes) {
    await t.test(size.name, async () => {
      const page = await browser.newPage();
      const log = await browserLog(page);
      const problems = [];
      page.on('pageerror', (e) => problems.push(String(e)));
      await page.setViewport(size.viewport);
      await page.goto(url + '?scene=2' + (size.query || ''));
      await waitFor('the first frame', () => page.evaluate(() => window.truckPage.ready || window.truckPage.failed), 120);
      assert.strictEqual(await page.evaluate(() => window.truckPage.failed), '');
      const f0 = await game.frames(page);
      await waitFor('a few frames of the level', async () => (await game.frames(page)) >= f0 + 20, 90);
      const png = await page.screenshot({ type: 'png' });
      if (SHOTS) fs.writeFileSync(path.join(SHOTS, `level-${size.name}.png`), png);
      const dark = await darkMiddle(page, png);
      assert.ok(dark < 0.5, `${size.name}: ${(dark * 100).toFixed(0)}% of the picture's middle is black`);
      const glErrors = log.filter((l) => /GL_INVALID|INVALID_(ENUM|VALUE|OPERATION|FRAMEBUFFER)|CONTEXT_LOST/i.test(l));
      assert.deepStrictEqual(glErrors, [], `${size.name}: the browser logged WebGL errors`);
      assert.deepStrictEqual(problems, []);
      await page.close();
    });
  }
});
