// Serves the site (build-web/site) on 127.0.0.1 only: static files, each path resolved
// inside the site's directory (nothing outside it is ever read), the WebAssembly type for
// .wasm, and the precompressed .gz twin of a file when the browser accepts gzip. Every
// answer carries a validator (ETag), so a browser that holds a file asks whether it changed
// and gets it again only when it did. server.sent counts the body bytes sent, by path.
//   node serve.js SITE-DIR [PORT]      PORT 0 picks a free one; the address is printed
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.data': 'application/octet-stream', '.css': 'text/css; charset=utf-8', '.svg': 'image/svg+xml',
};

function resolveInside(root, urlPath) {
  let rel;
  try {
    rel = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (rel.includes('\0')) return null;
  if (rel.endsWith('/')) rel += 'index.html';
  const full = path.resolve(root, '.' + path.posix.normalize('/' + rel));
  return full === root || full.startsWith(root + path.sep) ? full : null;
}

function start(siteDir, port, onListening) {
  const root = fs.realpathSync(siteDir);
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = resolveInside(root, req.url);
    let stat = null;
    try {
      stat = file && fs.statSync(file);
    } catch {}
    if (!stat || !stat.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                      'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' };
    let body = file;
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && fs.existsSync(file + '.gz')) {
      body = file + '.gz';
      headers['Content-Encoding'] = 'gzip';
    }
    const bodyStat = fs.statSync(body);
    headers.ETag = `"${bodyStat.size.toString(16)}-${Math.floor(bodyStat.mtimeMs).toString(16)}"`;
    if ((req.headers['if-none-match'] || '').split(/\s*,\s*/).includes(headers.ETag)) {
      res.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = bodyStat.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    const at = req.url.split('?')[0];
    server.sent[at] = (server.sent[at] || 0) + bodyStat.size;
    fs.createReadStream(body).pipe(res);
  });
  server.sent = {};
  server.listen(port, '127.0.0.1', () => onListening(server, `http://127.0.0.1:${server.address().port}/`));
  return server;
}

module.exports = { start, resolveInside };

if (require.main === module) {
  const [siteDir, port = '8080'] = process.argv.slice(2);
  if (!siteDir || !fs.existsSync(path.join(siteDir, 'index.html'))) {
    console.error(`serve.js: no site in '${siteDir || ''}' (./run web builds it)`);
    process.exit(2);
  }
  if (!/^\d+$/.test(port) || Number(port) > 65535) {
    console.error(`serve.js: the port must be a number from 0 to 65535, got '${port}'`);
    process.exit(2);
  }
  start(siteDir, Number(port), (_, url) => console.log(`The game is served at ${url} (Ctrl+C stops)`));
}
