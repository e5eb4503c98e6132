// The site's figures in headless Chromium (software WebGL): what a first visit downloads
// (gzip, as served), the time to the first frame, and frames per second on a level while
// the truck drives (gas held), at 1280x720 and at a phone's 2340x1080.
//   node figures.js [SECONDS per size, default 8]
'use strict';
const fs = require('fs');
const path = require('path');
const { launch, startServer, game, waitFor } = require('./browser');

const SITE = process.env.SITE || path.join(__dirname, '..', 'site');
const seconds = Number(process.argv[2] || 8);

function downloadSize() {
  const first = ['index.html', 'page.js', 'game.js', 'game.wasm', 'game.data', 'manifest.webmanifest', 'icon-192.png'];
  let gz = 0, raw = 0;
  for (const f of first) {
    raw += fs.statSync(path.join(SITE, f)).size;
    gz += fs.statSync(path.join(SITE, f + '.gz')).size;
  }
  return { raw, gz };
}

async function measure(browser, url, width, height) {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  await page.goto(url + '?scene=2');
  await waitFor('the first frame', () => page.evaluate(() => window.truckPage.ready || window.truckPage.failed), 120);
  const failed = await page.evaluate(() => window.truckPage.failed);
  if (failed) throw new Error(failed);
  const firstFrameMs = await page.evaluate(() => window.truckPage.firstFrameMs);
  await new Promise((r) => setTimeout(r, 2000));  // settle: textures, shaders
  await page.focus('#canvas');
  await page.keyboard.down('ArrowUp');
  const f0 = await game.frames(page), t0 = Date.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const f1 = await game.frames(page), t1 = Date.now();
  await page.keyboard.up('ArrowUp');
  await page.close();
  return { firstFrameMs, fps: (f1 - f0) / ((t1 - t0) / 1000) };
}

(async () => {
  const size = downloadSize();
  console.log(`download: ${(size.gz / 1048576).toFixed(2)} MiB gzip (${(size.raw / 1048576).toFixed(2)} MiB as files)`);
  const { server, url } = await startServer(SITE);
  const browser = await launch();
  try {
    for (const [w, h] of [[1280, 720], [2340, 1080]]) {
      const m = await measure(browser, url, w, h);
      console.log(`${w}x${h}: first frame ${(m.firstFrameMs / 1000).toFixed(2)} s after navigation; ${m.fps.toFixed(1)} fps on a level, driving`);
    }
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error(String(e));
  process.exit(1);
});
