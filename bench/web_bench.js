// Figures of the web build in headless chromium (./tools/web --bench runs
// it): the size of what a player downloads, what a first visit downloads
// before the first frame, until level 1 and in all, how long it takes on
// this machine and on a slow phone's connection (1.6 Mbit/s, 150 ms, the CPU
// 4 times slower), and what a frame costs the page's main thread.
//
//   node bench/web_bench.js SITE [RUNS]
'use strict';
const fs = require('fs');
const path = require('path');
const { launch, Game, firstVisit, sleep } = require('../tests/web/harness');
const { serve } = require('../tests/web/serve');

const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
const mb = (n) => `${(n / 1048576).toFixed(2)} MB`;
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// The site's files as build.json lists them: raw, and as a server that
// sends the brotli copies sends them.
function sizes(site) {
  const built = JSON.parse(fs.readFileSync(path.join(site, 'build.json'), 'utf8'));
  const wire = (f) => Math.min(f.bytes, f.br || Infinity);
  const groups = [
    ['page (index.html)', (f) => f.url === 'index.html'],
    ['module script', (f) => /^index\.[0-9a-f]+\.js$/.test(f.url)],
    ['wasm', (f) => /\.wasm$/.test(f.url)],
    ['first packs', (f) => built.first.includes(f.url)],
    ['start packs', (f) => built.start.includes(f.url) && !built.first.includes(f.url)],
    ['other packs', (f) => f.url.startsWith('data/') && !built.start.includes(f.url)],
    ['manifest, icons, sw', (f) => /^(icons\/|manifest|sw\.js)/.test(f.url)],
  ];
  console.log('== the site (build-web/site): raw, and with brotli as the server sends it');
  let raw = 0, br = 0;
  for (const [name, test] of groups) {
    const files = built.files.filter(test);
    const r = files.reduce((n, f) => n + f.bytes, 0), b = files.reduce((n, f) => n + wire(f), 0);
    raw += r;
    br += b;
    console.log(`  ${name.padEnd(20)} ${String(files.length).padStart(3)} files ${mb(r).padStart(9)}` +
                `  brotli ${mb(b).padStart(9)}`);
  }
  console.log(`  ${'total'.padEnd(30)} ${mb(raw).padStart(9)}  brotli ${mb(br).padStart(9)}`);
}

// First visits: the median of `runs` of each figure.
async function visits(browser, url, slow, runs) {
  const all = [];
  for (let i = 0; i < runs; i++) {
    const { context, figures } = await firstVisit(browser, url, { slow });
    await context.close();
    all.push(figures);
    console.log(`  run ${i + 1}: first frame ${figures.shown.toFixed(0)} ms, home screen ` +
                `${figures.home.toFixed(0)} ms, level 1 ${figures.level1.toFixed(0)} ms, all ` +
                `${figures.complete.toFixed(0)} ms`);
  }
  const m = (k) => median(all.map((f) => f[k]));
  console.log(`  median: first frame ${m('shown').toFixed(0)} ms, home screen taking input ` +
              `${m('home').toFixed(0)} ms (of it the game's own 0.5 s before the home screen builds), ` +
              `level 1's pictures ${m('level1').toFixed(0)} ms, every file ${m('complete').toFixed(0)} ms`);
  console.log(`  over the wire: ${kb(all[0].bytesShown)} before the first frame, ` +
              `${kb(all[0].bytesLevel1)} until level 1's pictures, ${kb(all[0].bytesAll)} in all`);
}

// CPU seconds (user + system) of every process this one started: the
// browser and its renderer, GPU and utility processes.
function childrenCpu() {
  const parent = {}, cpu = {};
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    } catch (e) {
      continue;  // gone meanwhile
    }
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent[pid] = f[1];
    cpu[pid] = (Number(f[11]) + Number(f[12])) / 100;  // clock ticks of 1/100 s
  }
  let total = 0;
  for (const pid of Object.keys(cpu)) {
    for (let p = parent[pid]; p && p !== '0'; p = parent[p]) {
      if (p === String(process.pid)) {
        total += cpu[pid];
        break;
      }
    }
  }
  return total;
}

// Main-thread time of the animation frames while a scene runs, per frame
// of the game (40 a second; the display's other animation frames do
// nothing but look at the clock), and the CPU time of all the browser's
// processes per game frame (the GPU process draws the pixels).
async function frameCost(game, seconds) {
  await game.page.evaluate(() => {
    window.frameTimes = [];
  });
  const from = (await game.state()).frames, cpu0 = childrenCpu();
  await sleep(seconds * 1000);
  const to = (await game.state()).frames, cpu1 = childrenCpu();
  const ms = await game.page.evaluate(() => window.frameTimes);
  const work = ms.filter((t) => t > 0.2);  // the animation frames that ran a game frame
  const frames = Math.max(1, to - from);
  return {
    perFrame: ms.reduce((a, b) => a + b, 0) / frames,
    median: median(work),
    p90: [...work].sort((a, b) => a - b)[Math.floor(work.length * 0.9)],
    cpu: ((cpu1 - cpu0) * 1000) / frames,
    fps: (to - from) / seconds,
  };
}

async function main() {
  const [site, runsArg] = process.argv.slice(2);
  if (!site) {
    console.error('usage: node bench/web_bench.js SITE [RUNS]');
    return 2;
  }
  const runs = Number(runsArg || 5);
  sizes(site);
  const server = await serve(site);
  const browser = await launch();
  try {
    console.log(`\n== first visits on this machine (${runs}, 540 x 960, nothing cached, the browser ` +
                'already running)');
    await visits(browser, server.url, false, runs);
    console.log('\n== first visits on a slow phone\'s connection (3; 1.6 Mbit/s down, 150 ms, the CPU ' +
                '4 times slower)');
    await visits(browser, server.url, true, 3);

    for (const ratio of [1, 2]) {
      console.log(`\n== a frame in the page, ${540 * ratio} x ${960 * ratio} device pixels ` +
                  `(540 x 960 at ratio ${ratio}), WebGL on swiftshader`);
      const context = await browser.newContext({ viewport: { width: 540, height: 960 },
                                                 deviceScaleFactor: ratio });
      await context.addInitScript(() => {
        const ask = window.requestAnimationFrame.bind(window);
        window.requestAnimationFrame = (f) => ask((t) => {
          const start = performance.now();
          f(t);
          if (window.frameTimes) window.frameTimes.push(performance.now() - start);
        });
      });
      const game = await Game.open(context, server.url);
      const scenes = [
        ['home', async () => game.built('SceneHome')],
        ['level01', async () => {
          await game.tap(540, 620);
          await game.built('S001');
        }],
        ['end', async () => {  // the level complete screen: the box shakes, opens, lights turn
          await game.drag([260, 800], [880, 800]);
          await game.built('SceneEnd');
        }],
      ];
      console.log('  scene      main thread ms per game frame (mean, median, p90)' +
                  '   all processes CPU ms per game frame   game frames/s');
      for (const [name, reach] of scenes) {
        await reach();
        await sleep(500);
        const f = await frameCost(game, 4);
        console.log(`  ${name.padEnd(9)} ${f.perFrame.toFixed(2).padStart(14)} ` +
                    `${f.median.toFixed(2).padStart(6)} ${f.p90.toFixed(2).padStart(6)}` +
                    `${f.cpu.toFixed(1).padStart(48)}${f.fps.toFixed(1).padStart(17)}`);
      }
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  return 0;
}

main().then((s) => process.exit(s), (e) => {
  console.error(e);
  process.exit(1);
});
