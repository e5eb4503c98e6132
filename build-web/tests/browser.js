// Headless Chromium on the site: finding the browser, starting it with the flags these
// machines need, serving the site, and reading the game's state from the page.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const serve = require('./serve');

// CHROMIUM names the browser; else the first chromium on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', 'command -v "$0"', name], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set CHROMIUM)');
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'truckgame-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                `--user-data-dir=${profile}`,
                // WebGL 2 on the CPU: there is no GPU here.
                '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), args, headless: true, userDataDir: profile });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

function startServer(siteDir) {
  return new Promise((resolve) => serve.start(siteDir, 0, (server, url) => resolve({ server, url })));
}

// The game's own answers (WebMain.cpp).
const game = {
  scene: (page) => page.evaluate(() => window.Module.ccall('truck_scene', 'string', [], [])),
  frames: (page) => page.evaluate(() => window.Module.ccall('truck_frames', 'number', [], [])),
  adOnScreen: (page) => page.evaluate(() => window.Module.ccall('truck_ad_on_screen', 'number', [], [])),
  consentPending: (page) => page.evaluate(() => window.Module.ccall('truck_consent_pending', 'number', [], [])),
  // The centre of a shown widget in CSS pixels, or null.
  widget: (page, objectPath) => page.evaluate((p) => {
    const box = window.Module.ccall('truck_widget_box', 'string', ['string'], [p]);
    if (!box) return null;
    const [x0, y0, x1, y1] = box.split(' ').map(Number);
    const c = window.Module.canvas, k = c.clientWidth / c.width;
    return { x: (x0 + x1) / 2 * k, y: (y0 + y1) / 2 * k };
  }, objectPath),
};

async function waitFor(what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > until) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Share of the picture's most common colour and the number of distinct colours (in 4-bit
// steps per channel): a blank or one-colour page has one colour almost everywhere.
async function pictureStats(page, png) {
  return page.evaluate(async (b64) => {
    const blob = await (await fetch('data:image/png;base64,' + b64)).blob();
    const img = await createImageBitmap(blob);
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, img.width, img.height).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 16) {
      const key = (px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | px[i + 2] >> 4;
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const top = Math.max(...counts.values());
    return { colours: counts.size, dominant: top / (px.length / 16), width: img.width, height: img.height };
  }, png.toString('base64'));
}

// Share of the pixels in the middle of the picture (the central half of each side) that are
// nearly black: a level whose world is not drawn is black behind its interface.
async function darkMiddle(page, png) {
  return page.evaluate(async (b64) => {
    const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const w = Math.floor(img.width / 2), h = Math.floor(img.height / 2);
    const c = new OffscreenCanvas(w, h);
    c.getContext('2d').drawImage(img, img.width / 4, img.height / 4, w, h, 0, 0, w, h);
    const px = c.getContext('2d').getImageData(0, 0, w, h).data;
    let dark = 0;
    for (let i = 0; i < px.length; i += 4) if (px[i] + px[i + 1] + px[i + 2] < 3 * 8) dark++;
    return dark / (px.length / 4);
  }, png.toString('base64'));
}

// Every line the browser itself logs for the page (WebGL errors among them), which the page's
// console events do not carry.
async function browserLog(page) {
  const lines = [];
  const cdp = await page.target().createCDPSession();
  cdp.on('Log.entryAdded', ({ entry }) => lines.push(`${entry.level}: ${entry.text}`));
  await cdp.send('Log.enable');
  return lines;
}

module.exports = { launch, startServer, game, waitFor, pictureStats, darkMiddle, browserLog, findChromium };
