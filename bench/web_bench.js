// Figures of the web build in headless chromium (./tools/web --bench runs
// it): the size of what a player downloads, the time from page load to the
// first drawn home screen, and what a frame costs the page's main thread.
//
//   node bench/web_bench.js SITE [RUNS]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { launch, Game, sleep } = require('../tests/web/harness');
const { serve } = require('../tests/web/serve');

const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
const mb = (n) => `${(n / 1048576).toFixed(2)} MB`;
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

function sizes(site) {
  console.log('== download (raw, and gzip -9 as a server would send it)');
  let total = 0, gz = 0;
  for (const name of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
    const data = fs.readFileSync(path.join(site, name));
    const z = zlib.gzipSync(data, { level: 9 }).length;
    total += data.length;
    gz += z;
    console.log(`  ${name.padEnd(11)} ${mb(data.length).padStart(9)}  gzip ${mb(z).padStart(9)}`);
  }
  console.log(`  ${'total'.padEnd(11)} ${mb(total).padStart(9)}  gzip ${mb(gz).padStart(9)}`);
}

// Milliseconds since the page's navigation began, noted in the page at the
// end of the first animation frame that drew the built home screen (the
// game's frame runs first in each animation frame, this check after it).
async function firstHome(browser, url) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  await context.addInitScript(() => {
    const look = () => {
      const M = window.Module;
      if (M && M.brainvaleGame) {
        if (window.mainAt === undefined) window.mainAt = performance.now();
        const s = JSON.parse(M.UTF8ToString(M._brainvale_state(M.brainvaleGame)));
        if (s.scene === 'SceneHome' && s.built && s.frames > 0) {
          window.homeAt = performance.now();
          return;
        }
      }
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.homeAt !== undefined, null, { timeout: 120000 });
  const t = await page.evaluate(() => ({ main: window.mainAt, home: window.homeAt }));
  await context.close();
  return t;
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
    console.log(`\n== page load to the first drawn home screen (${runs} fresh visits, 540 x 960; ` +
                'the browser already running)');
    const loads = [];
    for (let i = 0; i < runs; i++) {
      const t = await firstHome(browser, server.url);
      loads.push(t);
      console.log(`  run ${i + 1}: main ran at ${t.main.toFixed(0)} ms, home drawn at ` +
                  `${t.home.toFixed(0)} ms`);
    }
    console.log(`  median: main ${median(loads.map((t) => t.main)).toFixed(0)} ms, home drawn ` +
                `${median(loads.map((t) => t.home)).toFixed(0)} ms (of it the game's own 0.5 s ` +
                'before the home screen builds)');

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
