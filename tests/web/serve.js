// Serves a built site (build-web/site) on the loopback interface: what
// ./tools/web runs for a player, and what the browser test opens. It does
// what the README asks of any static host:
// - only files inside the folder, with their types (.wasm as
//   application/wasm);
// - the brotli or gzip copy next to a file (NAME.br, NAME.gz) when the
//   browser takes that encoding (Accept-Encoding), as it is, with
//   Content-Encoding and Vary: Accept-Encoding;
// - names that carry a hash of their content (index.1a2b3c4d5e6f.wasm)
//   kept for a year, immutable; every other file (index.html, sw.js)
//   revalidated on each visit, by its ETag (304 when unchanged).
//
//   node serve.js DIR [PORT]   prints the URL; PORT 0 (default 8080) takes any free one
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.ttf': 'font/ttf',
  '.mp3': 'audio/mpeg',
  '.pack': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
};
const HASHED = /\.[0-9a-f]{12}\.[a-z0-9]+$/;

// The encodings a request takes, in the order we prefer them.
function accepted(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name);
  }
  return ['br', 'gzip'].filter((e) => out.has(e) || out.has('*'));
}

// Resolves once the server listens; `server.url` is the page's address.
// `server.root` may be changed to serve another folder.
function serve(dir, port = 0) {
  const etags = new Map();  // path -> [mtime, size, etag]
  const etagOf = (file, st) => {
    const known = etags.get(file);
    if (known && known[0] === st.mtimeMs && known[1] === st.size) return known[2];
    const etag = `"${crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex').slice(0, 16)}"`;
    etags.set(file, [st.mtimeMs, st.size, etag]);
    return etag;
  };
  const server = http.createServer((req, res) => {
    let file = null;
    if (req.method === 'GET' || req.method === 'HEAD') {
      let name;
      try {
        name = decodeURIComponent(new URL(req.url, 'http://host').pathname);
      } catch (e) {
        name = null;
      }
      if (name && name.endsWith('/')) name += 'index.html';
      if (name && !name.includes('\0')) {
        const wanted = path.resolve(server.root, '.' + name);
        try {
          const real = fs.realpathSync(wanted);
          if (real.startsWith(server.root + path.sep) && fs.statSync(real).isFile()) file = real;
        } catch (e) {
          file = null;
        }
      }
    }
    if (!file || /\.(br|gz)$/.test(file)) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
      return;
    }
    let body = file, encoding = null;
    for (const e of accepted(req.headers['accept-encoding'])) {
      const copy = `${file}.${e === 'gzip' ? 'gz' : 'br'}`;
      if (fs.existsSync(copy)) {
        body = copy;
        encoding = e;
        break;
      }
    }
    const st = fs.statSync(body);
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Vary': 'Accept-Encoding',
      'Cache-Control': HASHED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
      'ETag': etagOf(body, st),
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    if (req.headers['if-none-match'] === headers.ETag) {
      res.writeHead(304, headers);
      res.end();
      return;
    }
    headers['Content-Length'] = st.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') return res.end();
    fs.createReadStream(body).pipe(res);
  });
  server.root = fs.realpathSync(dir);
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      resolve(server);
    });
  });
}

module.exports = { serve, accepted };

if (require.main === module) {
  const [dir, port] = process.argv.slice(2);
  if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
    console.error('usage: node serve.js DIR [PORT]   (DIR holds index.html)');
    process.exit(2);
  }
  serve(dir, port === undefined ? 8080 : Number(port)).then(
    (server) => console.log(`web: the game is at ${server.url}  (Ctrl-C stops)`),
    (err) => {
      console.error(`web: cannot serve on port ${port === undefined ? 8080 : port}: ${err.message}`);
      process.exit(1);
    });
}
