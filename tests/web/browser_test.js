// The web build played in headless chromium: served on a loopback port,
// driven with real pointer, touch and key events, read through the page's
// state call, its canvas compared with the headless renderer's pictures of
// the same scenes.
//
//   node browser_test.js CASE SITE PROGRAM ASSETS
//   node browser_test.js --list
//
// SITE holds index.html and the rest of the build; PROGRAM is the desktop
// program (its headless mode draws the reference pictures); CASE is one of
// the cases below. Exits 0 only when every check of the case ran and held.
'use strict';
const assert = require('assert/strict');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {
  launch, Game, headlessPictures, pixelDifferences, decodePng, firstVisit, sleep, LONG,
} = require('./harness');
const { serve } = require('./serve');
const siteBuilder = require('../../engine/backends/web/site');

// Canvas points in flat parts of each scene: sky, hills, the title's and
// the play button's fill at home; level 1's background, frame, header bar
// and the slider's bar.
const HOME_POINTS = [[300, 1650], [540, 100], [380, 560], [150, 1100]];
const LEVEL1_POINTS = [[540, 60], [30, 1000], [540, 1000], [700, 1700], [960, 800]];
// At a landscape tab's smaller scale, only the wide flat parts.
const SMALL_HOME_POINTS = [[300, 1650], [540, 100], [150, 1100], [800, 900]];
const SMALL_LEVEL1_POINTS = [[540, 60], [540, 1000], [700, 1700], [960, 800]];
const PLAY = [540, 620];
const SETTINGS = [100, 1800];
const SETTINGS_SOUND = [680, 920];
const SETTINGS_CLOSE = [1000, 1180];
const SHOP = [940, 1800];
const SLIDER = [[260, 800], [880, 800]];  // level 1: the knob along its bar
const NEXT = [740, 600];  // the level complete screen's next button

const SAVE_REFUSED = 'Progress cannot be saved in this browser';
const MB = 1e6;  // bytes: the limits are in decimal megabytes, the stricter reading
const PURCHASE_NOTE = 'Simulated purchase: coin pack 3 bought';

function samePicture(web, ref, frame, points, what) {
  const diff = pixelDifferences(web, ref, frame, points);
  assert.deepEqual(diff, [], `${what}: the browser's canvas differs from the headless picture`);
}

// Level 1 from the home screen with the mouse: play, then the knob slid
// along its bar; the complete screen pays the first-time bonus.
async function winLevel1(game) {
  await game.tap(...PLAY);
  await game.built('S001');
  await game.drag(...SLIDER);
  await game.until('level 1 done', (s) => s.isDone);
  await game.built('SceneEnd');
  return game.until('the bonus paid', (s) => s.varJewel === 11);
}

const cases = {
  // Home, pixels, audio on the first tap, level 1 won with the mouse, and
  // the progress kept over a reload, a closed tab and a damaged file.
  async play({ url, browser, reference }) {
    const refs = reference([540, 960], 'wait 1\nscreenshot home.png\ntap 540 620\nwait 1\n' +
                                       'screenshot level1.png\n');
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    let game = await Game.open(context, url);
    let s = await game.built('SceneHome');
    assert.deepEqual(s.frameSize, [540, 960]);
    assert.equal(s.varLevel, 1);
    assert.deepEqual(s.host, ['showAdmob false']);
    await game.frames(2);
    samePicture(await game.canvasPicture(), refs.home, s.frameSize, HOME_POINTS, 'home');
    assert.ok(s.musicPlaying, 'the home screen plays no music');
    // Browsers hold audio back until the player first taps or types; headless
    // chromium does not, so the test holds it back as they do, and the first
    // tap must let it play.
    const audio = () => game.page.evaluate(() => Module.SDL2.audioContext.state);
    await game.page.evaluate(() => Module.SDL2.audioContext.suspend());
    assert.equal(await audio(), 'suspended');

    await game.tap(...PLAY);
    await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
    s = await game.built('S001');
    await game.frames(2);
    samePicture(await game.canvasPicture(), refs.level1, s.frameSize, LEVEL1_POINTS, 'level 1');
    await game.drag(...SLIDER);
    await game.until('level 1 done', (st) => st.isDone);
    await game.built('SceneEnd');
    s = await game.until('the bonus paid', (st) => st.varJewel === 11);
    assert.equal(s.varLevel, 2);
    assert.equal(s.settings.vzq, 2);
    assert.equal(s.settings.vzw, 11);
    const stored = async () => {
      await game.page.waitForFunction(() => !Module.engWeb.pending);
      return game.savedFiles();
    };
    let files = await stored();
    const settings = files['/save/brainvale/settings.dat'];
    assert.ok(settings, `no settings file in IndexedDB: ${Object.keys(files)}`);
    assert.match(settings, /^i vzq 2$/m);

    // A reload starts where the player left.
    await game.page.reload();
    s = await game.built('SceneHome');
    assert.equal(s.varLevel, 2);
    assert.equal(s.varJewel, 11);
    assert.deepEqual(s.notes, []);

    // So does a tab closed and opened again.
    await game.page.close();
    game = await Game.open(context, url);
    s = await game.built('SceneHome');
    assert.equal(s.varLevel, 2);
    assert.equal(s.varJewel, 11);

    // The file is replaced as on the desktop: the last good copy beside it,
    // and a damaged file gives way to it. The tab stops writing back first,
    // as a tab killed right after the damage would.
    files = await stored();
    const bak = files['/save/brainvale/settings.dat.bak'];
    assert.match(bak, /^brainvale-settings 1\n/);
    assert.match(bak, /^i vzq 2$/m);
    await game.page.evaluate(() => { Module.engWeb.loaded = false; });
    await game.storeFile('/save/brainvale/settings.dat', 'brainvale-settings 1\ni vzq 3');
    await game.page.reload();
    s = await game.built('SceneHome');
    assert.equal(s.varLevel, 2);
    assert.equal(s.varJewel, 11);
    assert.ok(game.console.some((l) => /settings\.dat" is damaged; using the backup copy/.test(l)),
              'no line about the backup copy');
    await context.close();
  },

  // Fingers and keys, on a phone-like page of twice the pixels: a finger's
  // tap counts once (not again as the mouse the browser makes of it), the
  // mouse still works, a finger's drag wins level 1; Escape, Backspace and
  // the browser's back button are the back key, and the page stays.
  async input({ url, browser }) {
    const context = await browser.newContext({
      viewport: { width: 540, height: 960 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
    });
    const game = await Game.open(context, url);
    let s = await game.built('SceneHome');
    assert.deepEqual(s.frameSize, [1080, 1920]);
    await game.finger([SETTINGS]);
    await game.finger([SETTINGS_SOUND]);
    s = await game.state();
    assert.equal(s.isSound, false, 'a finger tap did not switch the sound exactly once');
    await game.tap(...SETTINGS_SOUND);
    assert.equal((await game.state()).isSound, true, 'the mouse did not switch the sound back');
    await game.finger([SETTINGS_SOUND]);
    assert.equal((await game.state()).isSound, false);
    await game.finger([SETTINGS_CLOSE]);
    await game.finger([PLAY]);
    await game.built('S001');

    const page = game.page.url();
    const dialog = (name) => game.until(`dialog ${name}`, (st) => st.dialog === name);
    await game.page.keyboard.press('Escape');
    await dialog('pause');
    await game.page.keyboard.press('Backspace');
    await dialog('none');
    await game.page.goBack();
    await dialog('pause');
    await game.page.goBack();
    await dialog('none');
    assert.equal(game.page.url(), page, 'the back button left the page');

    const [from, to] = SLIDER;
    const path = [];
    for (let i = 0; i <= 10; i++) path.push([from[0] + (to[0] - from[0]) * i / 10, from[1]]);
    await game.finger(path);
    await game.until('level 1 done', (st) => st.isDone);
    await context.close();
  },

  // A hidden tab is the background: the game hears it, its settings are
  // written back, the frames stop; shown again, it goes on. The canvas
  // follows the tab: turned to landscape and back, the game fits again,
  // draws as the headless mode does at that size, and taps land.
  async lifecycle({ url, browser, reference }) {
    const script = 'wait 1\nscreenshot home.png\ntap 540 620\nwait 1\nscreenshot level1.png\n';
    const portrait = reference([540, 960], script);
    const landscape = reference([960, 540], script);
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    await context.addInitScript(() => {
      // The animation frames the page asks for, and a tab the test hides.
      window.framesAsked = 0;
      const ask = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (f) => {
        window.framesAsked++;
        return ask(f);
      };
      let hidden = false;
      Object.defineProperty(document, 'hidden', { get: () => hidden });
      Object.defineProperty(document, 'visibilityState', { get: () => (hidden ? 'hidden' : 'visible') });
      window.hideTab = (h) => {
        hidden = h;
        document.dispatchEvent(new Event('visibilitychange'));
      };
    });
    const game = await Game.open(context, url);
    let s = await game.built('SceneHome');
    await game.page.waitForFunction(() => !Module.engWeb.pending);
    const saves = (await game.storage()).saves;

    // The sound plays, and stops with the hidden tab as a phone's would,
    // the game's own switches and its music untouched; it plays on when
    // the tab is shown.
    const audio = () => game.page.evaluate(() => Module.SDL2.audioContext.state);
    // On a busy machine the browser's audio output now and then stays
    // suspended at start; asked again, as a page does on a tap, it runs.
    await game.page.waitForFunction(() => {
      const a = Module.SDL2.audioContext;
      if (a.state === 'suspended') a.resume();
      return a.state === 'running';
    }, null, { polling: 500 });
    await game.page.evaluate(() => hideTab(true));
    s = await game.until('the background', (st) => !st.animating);
    assert.equal(await audio(), 'suspended', 'the hidden tab plays on');
    assert.ok(s.musicPlaying && s.isMusic && s.isSound, 'the hidden tab changed the game\'s sound');
    await game.page.waitForFunction((n) => Module.engWeb.saves > n && !Module.engWeb.pending, saves);
    const asked = () => game.page.evaluate(() => window.framesAsked);
    await sleep(300);
    const before = await asked();
    await sleep(300);
    assert.equal(await asked(), before, 'the hidden tab still runs frames');
    assert.equal((await game.state()).frames, s.frames);

    await game.page.evaluate(() => hideTab(false));
    await game.until('the foreground', (st) => st.animating);
    await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
    await game.frames(2);
    s = await game.state();
    samePicture(await game.canvasPicture(), portrait.home, s.frameSize, HOME_POINTS, 'home');

    await game.page.setViewportSize({ width: 960, height: 540 });
    s = await game.until('the landscape frame', (st) => st.frameSize[0] === 960 && st.frameSize[1] === 540);
    await game.frames(2);
    samePicture(await game.canvasPicture(), landscape.home, s.frameSize, SMALL_HOME_POINTS,
                'landscape home');
    await game.tap(...PLAY);
    await game.built('S001');
    await game.frames(2);
    s = await game.state();
    samePicture(await game.canvasPicture(), landscape.level1, s.frameSize, SMALL_LEVEL1_POINTS,
                'landscape level 1');

    await game.page.setViewportSize({ width: 540, height: 960 });
    s = await game.until('the portrait frame', (st) => st.frameSize[0] === 540 && st.frameSize[1] === 960);
    await game.frames(2);
    samePicture(await game.canvasPicture(), portrait.level1, s.frameSize, LEVEL1_POINTS,
                'level 1 turned back');
    await context.close();
  },

  // Storage the browser refuses: the game plays on, says once that the
  // progress cannot be saved, and starts afresh after a reload.
  async storage({ url, browser }) {
    const refusals = [
      ['no IndexedDB', /SecurityError/, () => {
        Object.defineProperty(window, 'indexedDB', {
          get() { throw new DOMException('Access denied.', 'SecurityError'); },
        });
      }],
      ['a full quota', /QuotaExceededError/, () => {
        IDBObjectStore.prototype.put = function () {
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        };
      }],
      // The write is accepted and then lost with its transaction, which is
      // how a quota shows when the transaction commits.
      ['a write aborted', /aborted/, () => {
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...args) {
          const request = put.apply(this, args);
          const transaction = this.transaction;
          request.addEventListener('success', () => transaction.abort());
          return request;
        };
      }],
    ];
    for (const [what, why, refuse] of refusals) {
      const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
      await context.addInitScript(refuse);
      const game = await Game.open(context, url);
      await game.built('SceneHome');
      let s = await winLevel1(game);
      assert.equal(s.varLevel, 2, what);
      s = await game.until(`the note (${what})`, (st) => st.notes.length > 0);
      assert.deepEqual(s.notes, [SAVE_REFUSED], what);
      const storage = await game.storage();
      assert.match(storage.refused, why, what);
      if (storage.loaded) assert.ok(storage.failures >= 2, `${what}: later flushes were not tried`);

      await game.page.reload();
      s = await game.built('SceneHome');
      assert.equal(s.varLevel, 1, `${what}: progress came back from storage that refused it`);
      s = await game.until(`the note after the reload (${what})`, (st) => st.notes.length > 0);
      assert.deepEqual(s.notes, [SAVE_REFUSED], what);
      await context.close();
    }
  },

  // One tab at a time on the saved game: a second tab waits, says why, and
  // starts with the first one's progress once it is closed.
  async tabs({ url, browser }) {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const first = await Game.open(context, url);
    await first.built('SceneHome');
    const second = await Game.open(context, url);
    await second.page.waitForFunction(() => window.Module && Module.engWeb && Module.engWeb.waiting);
    assert.equal(await second.state(), null, 'the second tab started');
    assert.match(await second.page.locator('#status').textContent(), /open in another tab/);

    await first.page.bringToFront();  // the tab a player looks at, not throttled
    await winLevel1(first);
    await first.page.waitForFunction(() => !Module.engWeb.pending);
    await first.page.close();
    const s = await second.built('SceneHome');
    assert.equal(s.varLevel, 2);
    assert.equal(s.varJewel, 11);
    assert.equal(await second.page.locator('#status').isVisible(), false);
    await context.close();
  },

  // The host's requests, answered as the desktop's stand-ins answer them.
  async host({ url, browser }) {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const game = await Game.open(context, url);
    await game.built('SceneHome');
    await game.tap(...SHOP);
    await game.built('SceneShop');
    await game.tap(540, 800);  // pack 3
    let s = await game.until('the purchase answered', (st) => st.varJewel === 2401);
    assert.equal(s.inShopItemBuy, 3);
    // Said on the screen, as in the desktop window, and gone after a while.
    s = await game.until('the purchase note', (st) => st.shownNotes.includes(PURCHASE_NOTE));
    s = await game.until('the notes gone', (st) => st.shownNotes.length === 0);
    await game.tap(540, 1460);  // the free video
    s = await game.until('the video answered', (st) => st.varJewel === 2436);
    assert.deepEqual(s.host, ['showAdmob false', 'showBuyItem 3', 'showRewardsVideos']);
    await context.close();
  },

  // The server does what the README asks of a static host: the types, the
  // brotli or gzip copy as the request takes it, long-lived caching for
  // names with a hash of their content and revalidation for the rest.
  async server({ url, siteDir }) {
    const get = (file, headers = {}) => new Promise((resolve, reject) => {
      http.get(url + file, { headers }, (r) => {
        let n = 0;
        r.on('data', (c) => { n += c.length; });
        r.on('end', () => resolve({ status: r.statusCode, headers: r.headers, bytes: n }));
      }).on('error', reject);
    });
    const built = JSON.parse(fs.readFileSync(path.join(siteDir, 'build.json'), 'utf8'));
    const file = (re) => built.files.find((f) => re.test(f.url));
    const wasm = file(/^index\.[0-9a-f]+\.wasm$/);
    const png = built.files.find((f) => f.url.startsWith('data/') && !f.br && !f.gz);
    const immutable = /^public, max-age=31536000, immutable$/;
    const always = /^no-cache$/;
    const cases = [
      [wasm, 'gzip, deflate, br', 'br', immutable, 'application/wasm'],
      [wasm, 'gzip', 'gzip', immutable, 'application/wasm'],
      [wasm, 'br;q=0, gzip', 'gzip', immutable, 'application/wasm'],
      [wasm, '', undefined, immutable, 'application/wasm'],
      [file(/^index\.html$/), 'br', 'br', always, 'text/html; charset=utf-8'],
      [file(/^sw\.js$/), 'gzip', 'gzip', always, 'text/javascript; charset=utf-8'],
      [png, 'br, gzip', undefined, immutable, 'application/octet-stream'],
    ];
    for (const [f, accept, encoding, cache, type] of cases) {
      const what = `${f.url} with "${accept}"`;
      const r = await get(f.url === 'index.html' ? '' : f.url, { 'accept-encoding': accept });
      assert.equal(r.status, 200, what);
      assert.equal(r.headers['content-encoding'], encoding, what);
      assert.equal(r.bytes, encoding ? f[encoding === 'br' ? 'br' : 'gz'] : f.bytes, what);
      assert.match(r.headers['cache-control'], cache, what);
      assert.equal(r.headers['content-type'], type, what);
      assert.equal(r.headers.vary, 'Accept-Encoding', what);
    }
    const page = await get('', { 'accept-encoding': 'br' });
    const again = await get('', { 'accept-encoding': 'br', 'if-none-match': page.headers.etag });
    assert.equal(again.status, 304);
    for (const bad of ['index.html.br', '..%2f..%2fetc%2fpasswd', 'nothing.js'])
      assert.equal((await get(bad)).status, 404, bad);
  },

  // The first download, counted from the page's own resource timings: the
  // home screen draws after at most 1 MB over the wire, level 1's pictures
  // are all there after at most 1 MB, the whole game after at most 3 MB;
  // before the first frame only the page, the module, its wasm and the
  // first packs come, compressed, and the rest of the home screen's packs
  // beside them or after; the home screen waits for those, on its backdrop;
  // then level 1 plays with no picture missing.
  async download({ url, browser }) {
    const { context, page, figures: f } = await firstVisit(browser, url);
    const game = new Game(page);
    const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
    assert.ok(f.bytesShown <= MB, `${kb(f.bytesShown)} before the first frame`);
    assert.ok(f.bytesLevel1 <= MB, `${kb(f.bytesLevel1)} until level 1's pictures`);
    assert.ok(f.bytesAll <= 3 * MB, `${kb(f.bytesAll)} for the whole game`);
    const built = await page.evaluate(() => Module.engSite);
    const first = [built.js, built.wasm, ...built.packs.filter((p) => p.first)];
    const start = built.packs.filter((p) => p.start && !p.first);
    assert.ok(start.length > 0, 'no pack comes after the first frame for the home screen');
    const until = (t) => f.files.filter((x) => x.end <= t).map((x) => new URL(x.url).pathname.slice(1));
    for (const [files, by, when] of [[first, f.shown, 'the first frame'], [start, f.home, 'the home screen']]) {
      for (const file of files) {
        assert.ok(until(by).includes(file.url), `${file.url} came after ${when}`);
        const got = f.files.find((x) => x.url.endsWith(file.url) && x.bytes > 0);
        assert.ok(got.bytes < file.wire + 1000, `${file.url} came uncompressed (${got.bytes} bytes)`);
      }
    }
    const allowed = new Set(['', ...first.map((x) => x.url), ...start.map((x) => x.url)]);
    const extra = until(f.shown).filter((x) => !allowed.has(x) && !x.startsWith('icons/'));
    assert.deepEqual(extra, [], 'fetched before the first frame');
    await game.tap(...PLAY);
    await game.built('S001');
    await game.drag(...SLIDER);
    await game.built('SceneEnd');
    assert.deepEqual(game.console.filter((l) => /missing/.test(l)), []);
    await context.close();

    // A level whose pictures have not come yet waits on the loading
    // screen, and opens once they are here.
    const held = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const later = new Game(await held.newPage());
    let release = null;
    const gate = new Promise((r) => { release = r; });
    await later.page.route(/data\/2\.[0-9a-f]+\.pack$/, async (route) => {
      await gate;
      await route.continue();
    });
    await later.page.goto(url);
    await later.built('SceneHome');
    await winLevel1(later);
    await later.tap(...NEXT);
    await later.until('the loading screen', (st) => st.scene === '');
    await sleep(500);
    assert.equal((await later.state()).scene, '', 'level 2 opened before its pictures came');
    release();
    await later.built('S002');
    assert.deepEqual(later.console.filter((l) => /missing/.test(l)), []);
    await held.close();

    // The home screen's own pictures late: its backdrop stays, the game's
    // clock stands before the home screen builds, and it builds once they
    // are here.
    const slowHome = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const waiting = new Game(await slowHome.newPage());
    let come = null;
    const homeGate = new Promise((r) => { come = r; });
    await waiting.page.route(/data\/home\.[0-9a-f]+\.pack$/, async (route) => {
      await homeGate;
      await route.continue();
    });
    await waiting.page.goto(url);
    await waiting.page.waitForFunction(() => window.gameShownAt !== undefined, null, { timeout: LONG });
    await sleep(1500);
    const before = await waiting.state();
    assert.ok(before && before.scene === 'SceneHome' && !before.built, 'the home screen built before its pictures came');
    come();
    await waiting.built('SceneHome');
    assert.deepEqual(waiting.console.filter((l) => /missing/.test(l)), []);
    await slowHome.close();
  },

  // What stops the game says what to do, with a Reload button: a data file
  // or the wasm that cannot be fetched, a browser without WebAssembly or
  // WebGL; the Reload button starts the game once the cause is gone. A
  // crash keeps the saved game, and says so.
  async errors({ url, browser }) {
    const failures = [
      ['a missing data file', /data\/home\.[0-9a-f]+\.pack$/, null, 'could not be downloaded', /home\..*HTTP 404/],
      ['a missing wasm', /\.wasm$/, null, 'could not be downloaded', /\.wasm: HTTP 404/],
      ['no WebAssembly', null, () => { delete window.WebAssembly; }, 'cannot run the game', /^$/],
      ['no WebGL', null, () => {
        const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
        };
      }, 'cannot draw the game', /^$/],
    ];
    const shown = async (page, title, detail, what) => {
      await page.locator('#error-screen').waitFor({ state: 'visible' });
      assert.match(await page.locator('#error-title').textContent(), new RegExp(title), what);
      assert.match(await page.locator('#error-detail').textContent(), detail, what);
      assert.ok(await page.locator('#reload-button').isVisible(), `${what}: no Reload button`);
      assert.equal(await page.locator('#load-screen').isVisible(), false, what);
    };
    for (const [what, missing, refuse, title, detail] of failures) {
      const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
      if (refuse) await context.addInitScript(refuse);
      const page = await context.newPage();
      if (missing) await page.route(missing, (r) => r.fulfill({ status: 404, body: 'not found' }));
      await page.goto(url);
      await shown(page, title, detail, what);
      if (missing) {
        await page.unroute(missing);
        await page.locator('#reload-button').click();
        await new Game(page).built('SceneHome');
      }
      await context.close();
    }

    // During play: a level whose pack never comes waits on the loading
    // screen while it is tried again, then says so.
    const lost = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const playing = new Game(await lost.newPage());
    const level2 = /data\/2\.[0-9a-f]+\.pack$/;
    await playing.page.route(level2, (r) => r.fulfill({ status: 503, body: 'busy' }));
    await playing.page.goto(url);
    await playing.built('SceneHome');
    await winLevel1(playing);
    await playing.tap(...NEXT);
    await playing.until('the loading screen', (st) => st.scene === '');
    await shown(playing.page, 'could not be downloaded', /data\/2\..*HTTP 503/, 'a lost pack');
    await lost.close();

    // A crash in the game's code: a call it makes into the page throws, on
    // the way home from the level complete screen.
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const game = await Game.open(context, url);
    await game.built('SceneHome');
    await winLevel1(game);
    await game.page.waitForFunction(() => !Module.engWeb.pending);
    await game.page.evaluate(() => {
      Module.engAssets.ready = () => { throw new Error('the test breaks the game here'); };
    });
    await game.page.keyboard.press('Escape');
    await shown(game.page, 'stopped after an error', /the test breaks the game/, 'a crash');
    assert.match(await game.page.locator('#error-text').textContent(), /saved game is kept/);
    // No frame after it, not even for a tap or a key.
    const frames = (await game.state()).frames;
    await game.page.mouse.click(20, 20);
    await game.page.keyboard.press('Escape');
    await sleep(500);
    assert.equal((await game.state()).frames, frames, 'the game runs on after the crash');
    await game.page.locator('#reload-button').click();
    const s = await game.built('SceneHome');
    assert.equal(s.varLevel, 2, 'the crash lost the saved game');
    assert.equal(s.varJewel, 11);
    await context.close();
  },

  // After one visit the game starts and plays with the network off; a new
  // build served meanwhile is what the next visit gets, whole, and the
  // visit after that gets it offline too: never a file of the other build.
  async offline({ url, browser, server, siteDir, assets }) {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    let game = await Game.open(context, url);
    await game.built('SceneHome');
    // Every file of the page's build in the service worker's cache of that
    // build, and its worker the active one.
    const kept = async (g) => {
      const build = await g.page.evaluate(() => Module.engSite);
      for (const end = Date.now() + 120000; ; await sleep(100)) {
        const done = await g.page.evaluate(async (b) => {
          const reg = await navigator.serviceWorker.getRegistration();
          if (!reg || !reg.active || reg.installing || reg.waiting || !(await caches.has('eng-' + b.build)))
            return false;
          const keys = (await (await caches.open('eng-' + b.build)).keys()).map((r) => r.url);
          return [b.js.url, b.wasm.url, ...b.packs.map((p) => p.url)]
            .every((u) => keys.includes(new URL(u, location.href).href));
        }, build);
        if (done) return build;
        if (Date.now() > end) throw new Error(`build ${build.build} never kept offline`);
      }
    };
    const first = await kept(game);
    const ownFiles = async (g, build) => {
      const urls = await g.page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));
      const mine = new Set([build.js.url, build.wasm.url, ...build.packs.map((p) => p.url)]);
      const foreign = urls.map((u) => new URL(u).pathname.slice(1))
        .filter((u) => /^(index\.|data\/)/.test(u) && !mine.has(u));
      assert.deepEqual(foreign, [], 'files of another build');
    };

    await context.setOffline(true);
    await game.page.reload();
    await game.built('SceneHome');
    assert.ok(await game.page.evaluate(() => !!navigator.serviceWorker.controller));
    await winLevel1(game);
    await ownFiles(game, first);
    await context.setOffline(false);

    // A new build: the same game with another module script.
    const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'brainvale-web-build-'));
    try {
      const mod = path.join(tmp, 'module');
      fs.mkdirSync(mod);
      const built = JSON.parse(fs.readFileSync(path.join(siteDir, 'build.json'), 'utf8'));
      const js = built.files.find((f) => /^index\.[0-9a-f]+\.js$/.test(f.url)).url;
      const wasm = built.files.find((f) => /^index\.[0-9a-f]+\.wasm$/.test(f.url)).url;
      fs.writeFileSync(path.join(mod, 'index.js'),
                       fs.readFileSync(path.join(siteDir, js), 'utf8') + '\n// the next build\n');
      fs.copyFileSync(path.join(siteDir, wasm), path.join(mod, 'index.wasm'));
      const web = path.join(__dirname, '..', '..', 'web');
      siteBuilder.build({ config: path.join(web, 'site.json'), module: mod, page: path.join(web, 'shell.html'),
                   icons: path.join(web, 'icons'), assets, out: path.join(tmp, 'site') });
      server.root = fs.realpathSync(path.join(tmp, 'site'));

      await game.page.reload();
      await game.built('SceneHome');
      const second = await game.page.evaluate(() => Module.engSite);
      assert.notEqual(second.js.url, first.js.url, 'the next visit did not get the new build');
      await ownFiles(game, second);
      await kept(game);
      await game.page.close();

      await context.setOffline(true);
      game = await Game.open(context, url);
      await game.built('SceneHome');
      assert.equal((await game.page.evaluate(() => Module.engSite)).js.url, second.js.url,
                   'offline, the old build came back');
      await ownFiles(game, second);
    } finally {
      server.root = fs.realpathSync(siteDir);
      fs.rmSync(tmp, { recursive: true, force: true });
    }
    await context.close();
  },

  // On a phone: the canvas covers the screen to its last device pixel at a
  // ratio of 2.625 (412 CSS pixels, 1081.5 device pixels); held sideways, a
  // note asks to turn it (a desktop browser's landscape window has none);
  // the back button on the home screen leaves the page, as on any site.
  async phone({ url, browser }) {
    const context = await browser.newContext({
      viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true,
    });
    const page = await context.newPage();
    const before = url + 'build.json';
    await page.goto(before);
    await page.goto(url);
    const game = new Game(page);
    const s = await game.built('SceneHome');
    assert.ok(s.frameSize[0] >= Math.ceil(412 * 2.625) && s.frameSize[1] >= Math.ceil(915 * 2.625),
              `the game draws ${s.frameSize} device pixels of 1081.5 x 2401.9`);
    await game.frames(2);
    const shot = decodePng(await page.screenshot());
    for (const y of [40, 1200, shot.height - 40]) {
      const last = shot.rgb(shot.width - 1, y), inside = shot.rgb(shot.width - 4, y);
      assert.ok(last.every((v, i) => Math.abs(v - inside[i]) <= 8),
                `the last column at ${y} is ${last}, the game beside it ${inside}`);
    }
    const note = page.locator('#turn-note');
    assert.equal(await note.isVisible(), false);
    await page.setViewportSize({ width: 915, height: 412 });
    await note.waitFor({ state: 'visible' });
    assert.match(await note.textContent(), /Turn your phone upright/);
    await page.setViewportSize({ width: 412, height: 915 });
    await note.waitFor({ state: 'hidden' });

    await page.goBack();
    await page.waitForURL(before);
    await context.close();

    const desktop = await browser.newContext({ viewport: { width: 960, height: 540 } });
    const wide = await Game.open(desktop, url);
    await wide.built('SceneHome');
    assert.equal(await wide.page.locator('#turn-note').isVisible(), false, 'a desktop window is told to turn');
    await desktop.close();
  },
};

async function main() {
  if (process.argv[2] === '--list') {  // for CTest: one test per case
    console.log(Object.keys(cases).join(';'));
    return 0;
  }
  const [name, site, program, assets] = process.argv.slice(2);
  if (!cases[name] || !site || !program || !assets) {
    console.error(`usage: node browser_test.js ${Object.keys(cases).join('|')} SITE PROGRAM ASSETS`);
    return 2;
  }
  const server = await serve(site);
  let browser = null, failed = null;
  try {
    browser = await launch();
    const reference = (frame, script) => headlessPictures(program, assets, frame, script);
    await cases[name]({ url: server.url, browser, reference, server, siteDir: site, assets });
  } catch (e) {
    failed = e;
  } finally {
    if (browser) await browser.close();
    server.close();
  }
  if (failed) {
    console.error(`web.${name}: FAILED: ${failed.stack || failed}`);
    return 1;
  }
  console.log(`web.${name}: passed`);
  return 0;
}

main().then((status) => process.exit(status), (e) => {
  console.error(e);
  process.exit(1);
});
