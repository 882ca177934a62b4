// Serves a built site (index.html, .js, .wasm, .data) on the loopback
// interface: what ./tools/web runs for a player, and what the browser test
// opens. Only files inside the folder are served; nothing is cached, so a
// reload picks up a new build.
//
//   node serve.js DIR [PORT]   prints the URL; PORT 0 (default 8080) takes any free one
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// Resolves once the server listens; `server.url` is the page's address.
function serve(dir, port = 0) {
  const root = fs.realpathSync(dir);
  const server = http.createServer((req, res) => {
    let file = null;
    if (req.method === 'GET' || req.method === 'HEAD') {
      let name;
      try {
        name = decodeURIComponent(new URL(req.url, 'http://host').pathname);
      } catch (e) {
        name = null;
      }
      if (name === '/') name = '/index.html';
      if (name && !name.includes('\0')) {
        const wanted = path.resolve(root, '.' + name);
        try {
          const real = fs.realpathSync(wanted);
          if (real.startsWith(root + path.sep) && fs.statSync(real).isFile()) file = real;
        } catch (e) {
          file = null;
        }
      }
    }
    if (!file) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
      return;
    }
    res.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Content-Length': fs.statSync(file).size,
      'Cache-Control': 'no-store',
    });
    if (req.method === 'HEAD') return res.end();
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      resolve(server);
    });
  });
}

module.exports = { serve };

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
