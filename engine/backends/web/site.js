// Makes the folder a static host serves for an application built for the
// web backend:
// - the assets in packs (a pack is its files one after the other; a pack of
//   one file is that file), as the config lists them: each file in the
//   first pack whose patterns match it, every other file in a pack of its
//   top folder (folders with numbers first, by number); a pack marked
//   "first" comes before the first frame, one marked "start" (the rest of
//   the first screen) at once beside it;
// - every file but the page and the service worker named by its content
//   (NAME.HASH.EXT), so a host may keep them for ever;
// - index.html from the page template: {{boot}} becomes the loader
//   (loader.js) and the table of files it loads, {{preload}} the links
//   that have the browser fetch the first files (module, wasm, first
//   packs) while it reads the page, {{url:NAME}} the address of a
//   single-file pack, an icon or the manifest ("manifest");
// - the web manifest from the config, its icons from the icon folder;
// - sw.js, the service worker, with the build's name and its files;
// - next to each file that shrinks, NAME.br and NAME.gz (brotli 11, gzip
//   9), for a server that sends them as they are;
// - build.json: every file with its sizes (for tests and figures).
// The same inputs give the same bytes.
//
//   node site.js --config FILE --module DIR --assets DIR --page FILE
//                --icons DIR --out DIR
//
// DIR of --module holds the linked index.js and index.wasm.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

function args(argv) {
  const out = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error(`bad argument ${argv[i]}`);
    out[argv[i].slice(2)] = argv[i + 1];
  }
  for (const k of ['config', 'module', 'assets', 'page', 'icons', 'out'])
    if (!out[k]) throw new Error(`--${k} is missing`);
  return out;
}

function walk(dir, base = '') {
  const out = [];
  for (const e of fs.readdirSync(path.join(dir, base), { withFileTypes: true })) {
    const rel = base ? `${base}/${e.name}` : e.name;
    if (e.isDirectory()) out.push(...walk(dir, rel));
    else if (e.isFile()) out.push(rel);
  }
  return out;
}

// Names in order, numbers by value first: 1, 2, 10, end, shop.
function natural(a, b) {
  const na = /^\d+$/.test(a), nb = /^\d+$/.test(b);
  if (na && nb) return Number(a) - Number(b);
  if (na !== nb) return na ? -1 : 1;
  return a < b ? -1 : a > b ? 1 : 0;
}

// "dir/*" (the files of a folder and below), "dir/name*" (a prefix) or a
// whole path.
function matches(pattern, file) {
  if (pattern.endsWith('/*')) return file.startsWith(pattern.slice(0, -1));
  if (pattern.endsWith('*')) {
    const prefix = pattern.slice(0, -1);
    return file.startsWith(prefix) && !file.slice(prefix.length).includes('/');
  }
  return file === pattern;
}

const hash = (buf) => crypto.createHash('sha256').update(buf).digest('hex').slice(0, 12);

function named(stem, ext, buf) {
  return `${stem}.${hash(buf)}${ext}`;
}

function build(o) {
  const config = JSON.parse(fs.readFileSync(o.config, 'utf8'));
  const files = new Map();  // url -> bytes
  const add = (url, buf) => {
    files.set(url, buf);
    return url;
  };
  const urls = {};

  // --- packs ---
  const assets = walk(o.assets).sort();
  const taken = new Set();
  const packs = [];
  for (const p of config.packs) {
    const mine = assets.filter((f) => !taken.has(f) && p.files.some((pat) => matches(pat, f)));
    if (!mine.length) throw new Error(`pack ${p.name}: no file matches ${p.files.join(' ')}`);
    mine.forEach((f) => taken.add(f));
    packs.push({ name: p.name, first: !!p.first, start: !!(p.start || p.first), files: mine });
  }
  const rest = {};
  for (const f of assets.filter((f) => !taken.has(f))) {
    const top = f.includes('/') ? f.slice(0, f.indexOf('/')) : '.';
    (rest[top] = rest[top] || []).push(f);
  }
  for (const top of Object.keys(rest).sort(natural))
    packs.push({ name: top, first: false, start: false, files: rest[top] });

  const table = [];
  for (const p of packs) {
    const parts = [], entries = [];
    let at = 0;
    for (const f of p.files) {
      const buf = fs.readFileSync(path.join(o.assets, f));
      parts.push(buf);
      entries.push([f, at, buf.length]);
      at += buf.length;
    }
    const data = Buffer.concat(parts);
    let url;
    if (p.files.length === 1) {
      const ext = path.extname(p.files[0]);
      url = add(`data/${named(path.basename(p.files[0], ext), ext.toLowerCase(), data)}`, data);
      urls[p.files[0]] = url;
    } else {
      url = add(`data/${named(p.name, '.pack', data)}`, data);
    }
    table.push({ url, first: p.first, start: p.start, bytes: data.length, files: entries });
  }

  // --- the module ---
  const js = fs.readFileSync(path.join(o.module, 'index.js'));
  const wasm = fs.readFileSync(path.join(o.module, 'index.wasm'));
  const jsUrl = add(named('index', '.js', js), js);
  const wasmUrl = add(named('index', '.wasm', wasm), wasm);

  // --- icons and manifest ---
  for (const f of fs.existsSync(o.icons) ? fs.readdirSync(o.icons).sort() : []) {
    const buf = fs.readFileSync(path.join(o.icons, f));
    const ext = path.extname(f);
    urls[`icons/${f}`] = add(`icons/${named(path.basename(f, ext), ext, buf)}`, buf);
  }
  const manifest = Object.assign({}, config.manifest);
  manifest.icons = (manifest.icons || []).map((icon) => {
    if (!urls[icon.src]) throw new Error(`manifest: no icon ${icon.src} in ${o.icons}`);
    return Object.assign({}, icon, { src: urls[icon.src] });
  });
  const manifestBuf = Buffer.from(JSON.stringify(manifest, null, 1) + '\n');
  urls.manifest = add(named('manifest', '.webmanifest', manifestBuf), manifestBuf);

  // --- compressed copies, and the wire size of each file ---
  const squeezed = new Map();
  for (const [url, buf] of files) squeezed.set(url, squeeze(buf));
  const wire = (url) => {
    const s = squeezed.get(url);
    return Math.min(files.get(url).length, s.br ? s.br.length : Infinity, s.gz ? s.gz.length : Infinity);
  };

  // --- the page ---
  // The build's name: of every file (their names are of their contents),
  // the page and the loader.
  const loader = fs.readFileSync(path.join(__dirname, 'loader.js'), 'utf8');
  const template = fs.readFileSync(o.page, 'utf8');
  const buildId = hash(Buffer.from(JSON.stringify([[...files.keys()].sort(), template, loader])));
  const site = {
    build: buildId,
    root: config.assetRoot || '/assets',
    js: { url: jsUrl, bytes: js.length, wire: wire(jsUrl) },
    wasm: { url: wasmUrl, bytes: wasm.length, wire: wire(wasmUrl) },
    packs: table.map((t) => Object.assign(t, { wire: wire(t.url) })),
  };
  const boot = `var ENG_SITE = ${JSON.stringify(site)};\n${loader}`;
  // As the loader's fetch asks for them (same-origin "cors"), so that it
  // gets these very responses; a font so, as the page's style uses it too.
  const preload = [wasmUrl, ...table.filter((t) => t.first).map((t) => t.url)].map((u) =>
    `<link rel="preload" href="${u}" as="${/\.(ttf|otf|woff2?)$/.test(u) ? 'font' : 'fetch'}" crossorigin>`)
    .concat([`<link rel="preload" href="${jsUrl}" as="script">`]).join('\n');
  let page = template.replace(/\{\{boot\}\}/g, () => boot)
    .replace(/\{\{preload\}\}/g, () => preload)
    .replace(/\{\{url:([^}]+)\}\}/g, (m, name) => {
      if (!urls[name]) throw new Error(`page: nothing is named ${name}`);
      return urls[name];
    });
  const pageBuf = Buffer.from(page);
  files.set('index.html', pageBuf);
  squeezed.set('index.html', squeeze(pageBuf));

  // --- the service worker: the page and every file ---
  const cached = ['./', ...[...files.keys()].filter((u) => u !== 'index.html').sort()];
  const sw = Buffer.from(`var ENG_BUILD = ${JSON.stringify(buildId)};\n` +
                         `var ENG_FILES = ${JSON.stringify(cached)};\n` +
                         fs.readFileSync(path.join(__dirname, 'sw.js'), 'utf8'));
  files.set('sw.js', sw);
  squeezed.set('sw.js', squeeze(sw));

  // --- out ---
  fs.rmSync(o.out, { recursive: true, force: true });
  const listing = [];
  for (const url of [...files.keys()].sort()) {
    const buf = files.get(url), s = squeezed.get(url);
    const file = path.join(o.out, url);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, buf);
    if (s.br) fs.writeFileSync(`${file}.br`, s.br);
    if (s.gz) fs.writeFileSync(`${file}.gz`, s.gz);
    listing.push({ url, bytes: buf.length, br: s.br ? s.br.length : null, gz: s.gz ? s.gz.length : null });
  }
  fs.writeFileSync(path.join(o.out, 'build.json'),
                   JSON.stringify({ build: buildId, first: table.filter((t) => t.first).map((t) => t.url),
                                    start: table.filter((t) => t.start).map((t) => t.url),
                                    files: listing }, null, 1) + '\n');
  return { build: buildId, files: listing };
}

// Brotli and gzip copies, each kept only where it saves a tenth or more.
function squeeze(buf) {
  const br = zlib.brotliCompressSync(buf, { params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: buf.length,
  } });
  const gz = zlib.gzipSync(buf, { level: 9 });
  const worth = (c) => c.length <= buf.length * 0.9;
  return { br: worth(br) ? br : null, gz: worth(gz) ? gz : null };
}

module.exports = { build };

if (require.main === module) {
  try {
    const r = build(args(process.argv.slice(2)));
    const total = r.files.reduce((n, f) => n + Math.min(f.bytes, f.br || Infinity), 0);
    console.log(`site: ${r.files.length} files, build ${r.build}, ${(total / 1048576).toFixed(2)} MB ` +
                'over the wire with brotli');
  } catch (e) {
    console.error(`site: ${e.message}`);
    process.exit(1);
  }
}
