// The service worker in headless Chromium: a first visit downloads each file once (the
// worker keeps what the page fetched instead of fetching it again), the game then starts
// with the server gone, and a new version of the site, once served, replaces the kept one.
//   node --test offline.test.js        (SITE=dir, default ../site)
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { launch, startServer, game, waitFor } = require('./browser');

const SITE = process.env.SITE || path.join(__dirname, '..', 'site');

// The files the worker keeps and its version, as make-site.js wrote them into sw.js.
function workerList(dir) {
  const sw = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  return { version: /const VERSION = '([^']+)'/.exec(sw)[1], files: JSON.parse(/const FILES = (\[.*\]);/.exec(sw)[1]) };
}

// The names of the worker's stores and how many files the current one holds.
const keptFiles = (page, version) => page.evaluate(async (v) => {
  const names = await caches.keys();
  return { names, count: names.includes(v) ? (await (await caches.open(v)).keys()).length : 0 };
}, version);

const started = (page) => waitFor('the first frame', () => page.evaluate(() => window.truckPage.ready || window.truckPage.failed), 120);

// A new version of the site in `dir`: a changed page, and a worker of another version.
function publishNewVersion(dir) {
  const write = (name, text) => {
    fs.writeFileSync(path.join(dir, name), text);
    fs.writeFileSync(path.join(dir, name + '.gz'), zlib.gzipSync(text));
  };
  write('index.html', fs.readFileSync(path.join(dir, 'index.html'), 'utf8').replace('<head>', '<head>\n<meta name="site-version" content="next">'));
  const { version } = workerList(dir);
  write('sw.js', fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').replace(version, version + '-next'));
  return version + '-next';
}

test('a first visit downloads each file once, the game starts offline after it, and a new version replaces it', async (t) => {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'truckgame-site-'));
  fs.cpSync(SITE, site, { recursive: true });
  let { server, url } = await startServer(site);
  const browser = await launch();
  t.after(async () => { await browser.close(); server.close(); fs.rmSync(site, { recursive: true, force: true }); });
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  const { version, files } = workerList(site);

  await page.goto(url);
  await started(page);
  assert.strictEqual(await page.evaluate(() => window.truckPage.failed), '');
  await waitFor('the worker to keep every file', async () => (await keptFiles(page, version)).count === files.length, 60);
  const twice = Object.entries(server.sent).filter(([at, bytes]) => {
    const file = path.join(site, at.endsWith('/') ? at + 'index.html' : at);
    return bytes > fs.statSync(fs.existsSync(file + '.gz') ? file + '.gz' : file).size;
  });
  assert.deepStrictEqual(twice, [], 'files sent more than once on the first visit');
  const total = Object.values(server.sent).reduce((a, b) => a + b, 0);
  console.log(`first visit: ${(total / 1048576).toFixed(2)} MiB sent for ${Object.keys(server.sent).length} files`);

  // The server goes away: the game starts from what the worker kept.
  server.closeAllConnections();
  await new Promise((r) => server.close(r));
  await page.reload();
  await started(page);
  assert.strictEqual(await page.evaluate(() => window.truckPage.failed), '');
  await waitFor('the start-up scene offline', async () => (await game.scene(page)) !== '', 30);

  // Served again, in a new version: the worker takes it, and the next start shows it.
  const next = publishNewVersion(site);
  ({ server, url } = await new Promise((resolve) => require('./serve').start(site, Number(new URL(url).port), (s, u) => resolve({ server: s, url: u }))));
  await page.reload();
  await started(page);
  await waitFor('the new version kept', async () => {
    const k = await keptFiles(page, next);
    return k.count === files.length && !k.names.includes(version);
  }, 180);  // the browser looks for a new worker once the page lets it: late on a busy CPU
  await page.reload();
  await started(page);
  assert.strictEqual(await page.evaluate(() => document.querySelector('meta[name="site-version"]')?.content || ''), 'next',
                     'the page after the update is still the old one');
  assert.strictEqual(await page.evaluate(() => window.truckPage.failed), '');
});
