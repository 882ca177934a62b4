// What the browser test stands on: headless chromium through playwright-core,
// the game's page driven with real pointer events at canvas points, its
// state read through the page's state call, pictures of the canvas, and the
// desktop program's headless pictures of the same scenes to compare with.
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require('playwright-core');

const DESIGN = { width: 1080, height: 1920 };
const LONG = 120000;  // ms: only for what never comes; nothing waits this long when all is well

function executable(file) {
  try {
    fs.accessSync(file, fs.constants.X_OK);
    return fs.statSync(file).isFile();
  } catch (e) {
    return false;
  }
}

// BRAINVALE_WEB_CHROMIUM, else the first chromium on PATH.
function chromiumPath() {
  const named = process.env.BRAINVALE_WEB_CHROMIUM;
  if (named) {
    if (!executable(named)) throw new Error(`BRAINVALE_WEB_CHROMIUM=${named} is no program`);
    return named;
  }
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (dir && executable(path.join(dir, name))) return path.join(dir, name);
    }
  }
  throw new Error('no chromium on PATH: set BRAINVALE_WEB_CHROMIUM, or run ./tools/web, ' +
                  'which installs it');
}

function launch() {
  const args = [
    // WebGL in software: no GPU here.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // No traffic of the browser's own (updates, metrics, sync, first-run pages).
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--no-first-run', '--no-default-browser-check',
    '--metrics-recording-only',
  ];
  // Chromium's sandbox does not run as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The device pixel of a canvas point (design units, y up) in a frame of
// `frame` pixels, by the game's fit: the 1080 x 1920 canvas fills the
// frame's width (or, on a frame wider than 9:16, its height) and is
// centred in the rest.
function canvasToPixel(frame, x, y) {
  const [fw, fh] = frame;
  let scale, ox = 0, oy = 0;
  if (fw / fh > DESIGN.width / DESIGN.height) {
    scale = fh / DESIGN.height;
    ox = (fw / scale - DESIGN.width) / 2;
  } else {
    scale = fw / DESIGN.width;
    oy = (fh / scale - DESIGN.height) / 2;
  }
  return [(x + ox) * scale, fh - (y + oy) * scale];
}

// 8-bit RGB or RGBA PNGs, not interlaced: what chromium's screenshots and
// the headless mode write.
function decodePng(buf) {
  let pos = 8, w = 0, h = 0, depth = 0, type = 0, interlace = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), tag = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (tag === 'IHDR') {
      w = data.readUInt32BE(0);
      h = data.readUInt32BE(4);
      depth = data[8];
      type = data[9];
      interlace = data[12];
    }
    if (tag === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  if (depth !== 8 || (type !== 2 && type !== 6) || interlace)
    throw new Error(`unexpected PNG: depth ${depth}, colour type ${type}, interlace ${interlace}`);
  const bpp = type === 6 ? 4 : 3, stride = w * bpp;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const px = Buffer.alloc(h * stride);
  for (let y = 0; y < h; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? px[y * stride + x - bpp] : 0;
      const b = y ? px[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y ? px[(y - 1) * stride + x - bpp] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      px[y * stride + x] = v & 255;
    }
  }
  return {
    width: w,
    height: h,
    rgb(x, y) {
      const i = (y * w + x) * bpp;
      return [px[i], px[i + 1], px[i + 2]];
    },
  };
}

// Pictures the desktop program's headless mode draws of a script's scenes
// at a frame size: { name: picture } for every "screenshot NAME.png".
function headlessPictures(program, assets, frame, script) {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'brainvale-web-ref-'));
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'brainvale-web-data-'));
  try {
    const run = spawnSync(program, ['--headless', '--assets', assets, '--data-dir', data,
                                    '--screen', `${frame[0]}x${frame[1]}`, '--script', '-',
                                    '--output-dir', out],
                          { input: script, encoding: 'utf8' });
    if (run.error) throw new Error(`cannot run ${program}: ${run.error.message}`);
    if (run.status !== 0)
      throw new Error(`${program} --headless failed (${run.status}): ${run.stderr.trim()}`);
    const pictures = {};
    for (const name of fs.readdirSync(out))
      pictures[name.replace(/\.png$/, '')] = decodePng(fs.readFileSync(path.join(out, name)));
    return pictures;
  } finally {
    fs.rmSync(out, { recursive: true, force: true });
    fs.rmSync(data, { recursive: true, force: true });
  }
}

// The differences between the browser's picture and the headless one at
// canvas points, each channel within `tolerance`. The points must lie in
// flat parts of the headless picture (WebGL filters edges differently, and
// text sits a pixel apart without the desktop's text shaping): a point near
// an edge is the test's own mistake and fails it as such.
function pixelDifferences(web, ref, frame, points, tolerance = 12) {
  const out = [];
  for (const [x, y] of points) {
    const [fx, fy] = canvasToPixel(frame, x, y);
    const px = Math.floor(fx), py = Math.floor(fy);
    const want = ref.rgb(px, py);
    for (let dy = -2; dy <= 2; dy++) {
      for (let dx = -2; dx <= 2; dx++) {
        const n = ref.rgb(px + dx, py + dy);
        if (n.some((v, i) => Math.abs(v - want[i]) > 6))
          throw new Error(`canvas point (${x}, ${y}) is not in a flat part of the headless picture`);
      }
    }
    const got = web.rgb(px, py);
    if (got.some((v, i) => Math.abs(v - want[i]) > tolerance))
      out.push(`(${x}, ${y}) at pixel (${px}, ${py}): browser ${got}, headless ${want}`);
  }
  return out;
}

// The game in one page.
class Game {
  constructor(page) {
    this.page = page;
    this.console = [];
    page.on('console', (m) => this.console.push(m.text()));
    page.on('pageerror', (e) => this.console.push(`page error: ${e.message}`));
  }

  static async open(context, url) {
    const game = new Game(await context.newPage());
    await game.page.goto(url);
    return game;
  }

  // The state call's answer (the headless mode's dump and the page's own
  // keys), or null before the game runs.
  state() {
    return this.page.evaluate(() => (window.Module && Module.brainvaleGame ? Module.gameState() : null));
  }

  // Polls the state until `test` holds; the last state is in the error.
  async until(what, test, timeout = LONG) {
    const end = Date.now() + timeout;
    let s = null;
    for (;;) {
      s = await this.state();
      if (s && test(s)) return s;
      if (Date.now() > end) {
        if (s) delete s.nodes;
        throw new Error(`never saw ${what}; the last state: ${JSON.stringify(s)} CONSOLE: ${this.console.join(" | ")}`);
      }
      await sleep(40);
    }
  }

  // The scene is running and built (its input open).
  built(scene) {
    return this.until(`${scene} built`, (s) => s.scene === scene && s.built && !s.isBusy);
  }

  // Waits for n more director frames.
  async frames(n = 1) {
    const from = (await this.state()).frames;
    return this.until(`${n} frame(s) after frame ${from}`, (s) => s.frames >= from + n);
  }

  // A canvas point in page (CSS) pixels.
  async toPage(x, y) {
    const s = await this.state();
    const css = await this.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.clientWidth, c.clientHeight];
    });
    const [px, py] = canvasToPixel(s.frameSize, x, y);
    const ratio = s.frameSize[0] / css[0];
    return [px / ratio, py / ratio];
  }

  // The mouse: a press held for a frame, as a player's click.
  async tap(x, y) {
    const [px, py] = await this.toPage(x, y);
    await this.page.mouse.move(px, py);
    await this.page.mouse.down();
    await this.frames(1);
    await this.page.mouse.up();
    await this.frames(1);
  }

  async drag(from, to, steps = 10) {
    const a = await this.toPage(...from), b = await this.toPage(...to);
    await this.page.mouse.move(...a);
    await this.page.mouse.down();
    for (let i = 1; i <= steps; i++) {
      await this.page.mouse.move(a[0] + (b[0] - a[0]) * i / steps, a[1] + (b[1] - a[1]) * i / steps);
      await this.frames(1);
    }
    await this.page.mouse.up();
    await this.frames(1);
  }

  // A finger, through the browser's touch input (touchstart, touchmove,
  // touchend as a phone sends them).
  async finger(path) {
    if (!this.cdp) this.cdp = await this.page.context().newCDPSession(this.page);
    const points = [];
    for (const p of path) points.push(await this.toPage(...p));
    const send = (type, p) => this.cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: p ? [{ x: p[0], y: p[1], id: 1 }] : [],
    });
    await send('touchStart', points[0]);
    await this.frames(1);
    for (const p of points.slice(1)) {
      await send('touchMove', p);
      await this.frames(1);
    }
    await send('touchEnd', null);
    await this.frames(1);
  }

  async canvasPicture() {
    return decodePng(await this.page.locator('#canvas').screenshot());
  }

  // The web backend's storage status (web.js).
  storage() {
    return this.page.evaluate(() => Object.assign({}, Module.engWeb));
  }

  // What IndexedDB holds of the saved game's folder: { path: text }.
  savedFiles() {
    return this.page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/save');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const db = open.result, files = {};
        const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
        cursor.onerror = () => reject(cursor.error);
        cursor.onsuccess = () => {
          const c = cursor.result;
          if (!c) {
            db.close();
            resolve(files);
            return;
          }
          files[c.key] = c.value.contents ? new TextDecoder().decode(c.value.contents) : null;
          c.continue();
        };
      };
    }));
  }

  // Overwrites one stored file in IndexedDB.
  storeFile(key, text) {
    return this.page.evaluate(([key, text]) => new Promise((resolve, reject) => {
      const open = indexedDB.open('/save');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const db = open.result;
        const t = db.transaction('FILE_DATA', 'readwrite');
        const store = t.objectStore('FILE_DATA');
        const get = store.get(key);
        get.onsuccess = () => {
          const old = get.result;
          store.put({ timestamp: new Date(), mode: old.mode, contents: new TextEncoder().encode(text) }, key);
        };
        t.oncomplete = () => {
          db.close();
          resolve();
        };
        t.onerror = () => reject(t.error);
      };
    }), [key, text]);
  }
}

// A first visit of the page, in a context of its own (nothing cached), on
// the network and CPU of a slow phone when `slow` (1.6 Mbit/s, 150 ms,
// the CPU 4 times slower): the milliseconds from the start of the visit to
// the first frame, to the home screen taking input, to all of level 1's
// pictures and to every file; the bytes over the wire until each (the
// page's own resource timings, transferSize: headers and the compressed
// body); and every file fetched. The context stays open for the caller.
async function firstVisit(browser, url, { slow = false, viewport = { width: 540, height: 960 } } = {}) {
  const context = await browser.newContext({ viewport });
  await context.addInitScript(() => {
    const look = setInterval(() => {
      const M = window.Module;
      if (M && M.brainvaleGame && window.homeAt === undefined) {
        const s = M.gameState();
        if (s.scene === 'SceneHome' && s.built && !s.isBusy) window.homeAt = performance.now();
      }
      if (M && M.engAssets && window.level1At === undefined && M.engAssets.ready('1'))
        window.level1At = performance.now();
      if (window.homeAt !== undefined && window.level1At !== undefined) clearInterval(look);
    }, 20);
  });
  const page = await context.newPage();
  if (slow) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8,
    });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  }
  await page.goto(url);
  await page.waitForFunction(() => window.gameCompleteAt !== undefined && window.homeAt !== undefined &&
                                   window.level1At !== undefined, null, { timeout: LONG });
  const figures = await page.evaluate(() => {
    const all = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')];
    const until = (t) => all.filter((e) => e.responseEnd <= t).reduce((n, e) => n + e.transferSize, 0);
    // Level 1's pictures: until the last of their packs arrived (the packs
    // after them come one by one after it).
    const level1 = Module.engAssets.packs.filter((p) => p.files.some((f) => f[0].startsWith('1/')))
      .map((p) => new URL(p.url, location.href).href);
    const level1End = Math.max(...all.filter((e) => level1.includes(e.name)).map((e) => e.responseEnd));
    return {
      shown: window.gameShownAt, home: window.homeAt, level1: window.level1At,
      complete: window.gameCompleteAt, bytesShown: until(window.gameShownAt),
      bytesLevel1: until(level1End), bytesAll: until(Infinity),
      files: all.map((e) => ({ url: e.name, bytes: e.transferSize, start: e.startTime, end: e.responseEnd })),
    };
  });
  return { context, page, figures };
}

module.exports = {
  launch, Game, headlessPictures, pixelDifferences, canvasToPixel, decodePng, firstVisit, sleep, LONG,
};
