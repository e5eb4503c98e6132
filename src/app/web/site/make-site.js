// Finishes the site next to the built game: copies the page's files, draws the app icons
// (a truck on the game's blue, drawn here pixel by pixel), writes the service worker's list
// of files with a version from their contents, and a gzip twin of every file for the server.
//   node make-site.js SOURCE-DIR SITE-DIR
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const crypto = require('crypto');

const [src, site] = process.argv.slice(2);
if (!src || !site) {
  console.error('usage: node make-site.js SOURCE-DIR SITE-DIR');
  process.exit(2);
}
for (const f of ['index.html', 'page.js', 'manifest.webmanifest']) fs.copyFileSync(path.join(src, f), path.join(site, f));

// --- icons: PNG, RGBA, drawn from a few shapes in a 1x1 square ---
function crc32(buf) {
  let c = ~0;
  for (const b of buf) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}
function png(size, pixel) {
  const raw = Buffer.alloc((size * 4 + 1) * size);
  for (let y = 0; y < size; y++)
    for (let x = 0; x < size; x++) {
      const [r, g, b, a] = pixel((x + 0.5) / size, (y + 0.5) / size);
      raw.set([r, g, b, a], y * (size * 4 + 1) + 1 + x * 4);
    }
  const chunk = (type, data) => {
    const len = Buffer.alloc(4);
    len.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type), data]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([len, body, crc]);
  };
  const head = Buffer.alloc(13);
  head.writeUInt32BE(size, 0);
  head.writeUInt32BE(size, 4);
  head.set([8, 6, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([0x89, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', head),
                        chunk('IDAT', zlib.deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}
const box = (u, v, x0, y0, x1, y1) => u >= x0 && u <= x1 && v >= y0 && v <= y1;
const disc = (u, v, cx, cy, r) => (u - cx) ** 2 + (v - cy) ** 2 <= r * r;
function truckIcon(u, v) {
  if (disc(u, v, 0.3, 0.7, 0.085) || disc(u, v, 0.7, 0.7, 0.085)) return disc(u, v, 0.3, 0.7, 0.035) || disc(u, v, 0.7, 0.7, 0.035) ? [200, 200, 200, 255] : [30, 30, 34, 255];
  if (box(u, v, 0.14, 0.3, 0.6, 0.66)) return [242, 178, 51, 255];                // the load box
  if (box(u, v, 0.62, 0.4, 0.86, 0.66)) return box(u, v, 0.66, 0.44, 0.8, 0.53) ? [190, 226, 250, 255] : [214, 64, 52, 255];
  if (box(u, v, 0.1, 0.78, 0.9, 0.8)) return [255, 255, 255, 110];                 // the road
  return [29, 111, 184, 255];                                                      // the game's blue
}
for (const size of [192, 512]) fs.writeFileSync(path.join(site, `icon-${size}.png`), png(size, truckIcon));

// --- the service worker: the files it keeps, under a version of their contents ---
const files = fs.readdirSync(site).filter((f) => !f.endsWith('.gz') && f !== 'sw.js').sort();
const hash = crypto.createHash('sha256');
for (const f of files) hash.update(f).update(fs.readFileSync(path.join(site, f)));
const sw = fs.readFileSync(path.join(src, 'sw.js'), 'utf8')
  .replace('@VERSION@', hash.digest('hex').slice(0, 16))
  .replace('@FILES@', JSON.stringify(['./', ...files]));
fs.writeFileSync(path.join(site, 'sw.js'), sw);

for (const f of [...files, 'sw.js']) {
  const body = fs.readFileSync(path.join(site, f));
  fs.writeFileSync(path.join(site, f + '.gz'), zlib.gzipSync(body, { level: 9 }));
}
console.log(`site: ${files.length + 1} files in ${site}`);
