// The site's figures in headless Chromium (software WebGL): what a first visit downloads
// (gzip, as served), the time to the first frame, and the frame times of the benchmark page
// (?bench=N: the truck driven on level 0) at 1280x720 and at a phone's 844x390 CSS px at 3x.
//   node figures.js [FRAMES per size, default 120]
'use strict';
const fs = require('fs');
const path = require('path');
const { launch, startServer, waitFor } = require('./browser');

const SITE = process.env.SITE || path.join(__dirname, '..', 'site');
const frames = Number(process.argv[2] || 120);

function downloadSize() {
  const first = ['index.html', 'page.js', 'game.js', 'game.wasm', 'game.data', 'manifest.webmanifest', 'icon-192.png'];
  let gz = 0, raw = 0;
  for (const f of first) {
    raw += fs.statSync(path.join(SITE, f)).size;
    gz += fs.statSync(path.join(SITE, f + '.gz')).size;
  }
  return { raw, gz };
}

async function measure(browser, url, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(`${url}?bench=${frames}&level=0`);
  await waitFor('the first frame', () => page.evaluate(() => window.truckPage.ready || window.truckPage.failed), 120);
  const failed = await page.evaluate(() => window.truckPage.failed);
  if (failed) throw new Error(failed);
  const firstFrameMs = await page.evaluate(() => window.truckPage.firstFrameMs);
  const bench = await waitFor('the benchmark', () => page.evaluate(() => window.truckPage.bench), 60 + frames * 5);
  await page.close();
  return { firstFrameMs, bench };
}

(async () => {
  const size = downloadSize();
  console.log(`download: ${(size.gz / 1048576).toFixed(2)} MiB gzip (${(size.raw / 1048576).toFixed(2)} MiB as files)`);
  const { server, url } = await startServer(SITE);
  const browser = await launch();
  try {
    const sizes = [['1280x720', { width: 1280, height: 720 }],
                   ['phone 844x390 at 3x', { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true }]];
    for (const [name, viewport] of sizes) {
      const m = await measure(browser, url, viewport);
      console.log(`${name}: first frame ${(m.firstFrameMs / 1000).toFixed(2)} s after navigation; ${m.bench}`);
    }
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error(String(e));
  process.exit(1);
});
