// The page's side of starting an application built for the web backend,
// written into index.html by site.js (it runs before the module's script):
// - checks that the browser can run it (WebAssembly, WebGL);
// - fetches the module's script, its wasm (compiled as it streams) and the
//   asset packs marked "first" at once, reporting one fraction over all of
//   them, weighted by the bytes each sends over the wire; the packs marked
//   "start" (the rest of the first screen) as the wasm's last bytes come,
//   so that they do not hold it back but arrive while it starts;
// - writes the first packs under the asset root before main runs, each
//   other pack as it arrives; after the first frame fetches the other packs
//   in order, one at a time, a pack the application asks for
//   (Module.engAssets.fetch) first, and tells which are here
//   (Module.engAssets.ready, Module.engAssets.started: every start pack);
// - reports what stops it: a file that cannot be fetched, a browser that
//   cannot run it, a start that fails, a crash.
// The page gives the look: EngLoader.start(site, ui) with ui.progress(f),
// ui.shown() (the first frame is on the canvas), ui.complete() (every pack
// is here) and ui.failed(what), where what is { kind: 'download' | 'nowasm'
// | 'nowebgl' | 'start' | 'crash', file, detail }.
var EngLoader = (function () {
  'use strict';

  // A fetch that counts the bytes as they arrive; rejects with the file's
  // name and what went wrong.
  function fetchCounted(url, onBytes, onEnd) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw { file: url, detail: 'HTTP ' + response.status };
      if (!response.body || !window.ReadableStream) {
        return response.arrayBuffer().then(function (buf) {
          onBytes(buf.byteLength);
          if (onEnd) onEnd();
          return new Response(buf, { headers: response.headers });
        });
      }
      var reader = response.body.getReader();
      var counted = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (r) {
            if (r.done) {
              if (onEnd) onEnd();
              return controller.close();
            }
            onBytes(r.value.byteLength);
            controller.enqueue(r.value);
          });
        },
        cancel: function (why) { return reader.cancel(why); },
      });
      return new Response(counted, { headers: response.headers });
    }, function (err) {
      throw { file: url, detail: 'no connection (' + (err && err.message || err) + ')' };
    });
  }

  function webglMissing() {
    try {
      var c = document.createElement('canvas');
      var gl = c.getContext('webgl') || c.getContext('experimental-webgl');
      if (!gl) return true;
      var lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return false;
    } catch (e) {
      return true;
    }
  }

  function start(site, ui) {
    var Module = { preRun: [], engSite: site };
    var failed = false;
    var fail = function (what) {
      if (failed) return;
      failed = true;
      ui.failed(what);
    };
    Module.engFail = fail;

    if (typeof WebAssembly != 'object' || !WebAssembly.instantiate) {
      fail({ kind: 'nowasm' });
      return Module;
    }
    if (webglMissing()) {
      fail({ kind: 'nowebgl' });
      return Module;
    }

    // --- what must arrive before the first frame, and how far it is ------
    var items = [];
    function item(bytes, wire) {
      var it = { bytes: bytes || 1, wire: wire || bytes || 1, got: 0 };
      items.push(it);
      return it;
    }
    var reported = -1;
    function progress() {
      var all = 0, done = 0;
      items.forEach(function (it) {
        all += it.wire;
        done += it.wire * Math.min(1, it.got / it.bytes);
      });
      var f = all ? done / all : 1;
      if (f !== reported) {
        reported = f;
        ui.progress(f);
      }
    }
    function counter(it) {
      return function (n) {
        it.got += n;
        progress();
      };
    }

    // --- the packs ------------------------------------------------------
    var root = site.root.replace(/\/$/, '');
    var packs = site.packs.map(function (p) {
      return { url: p.url, files: p.files, first: !!p.first, start: !!p.start, bytes: p.bytes, wire: p.wire,
               state: 'waiting', tries: 0, wanted: false, data: null };
    });
    var byFile = {};
    packs.forEach(function (p) {
      p.files.forEach(function (f) { byFile[f[0]] = p; });
    });
    function packsOf(path) {
      path = String(path).replace(/^\/+|\/+$/g, '');
      if (byFile[path]) return [byFile[path]];
      var out = [];
      packs.forEach(function (p) {
        if (p.files.some(function (f) { return f[0].indexOf(path + '/') === 0; })) out.push(p);
      });
      return out;
    }
    var fsReady = false, completed = false;
    function unpack(p) {
      var bytes = new Uint8Array(p.data);
      p.files.forEach(function (f) {
        var slash = f[0].lastIndexOf('/');
        var dir = root + (slash < 0 ? '' : '/' + f[0].slice(0, slash));
        Module.FS_createPath('/', dir.slice(1), true, true);
        Module.FS_createDataFile(dir, f[0].slice(slash + 1), bytes.subarray(f[1], f[1] + f[2]),
                                 true, true, true);
      });
      p.data = null;
      p.state = 'here';
      if (!completed && packs.every(function (q) { return q.state === 'here'; })) {
        completed = true;
        if (ui.complete) ui.complete();
      }
    }
    function arrived(p, buf) {
      p.data = buf;
      p.state = 'arrived';
      if (fsReady) unpack(p);
    }

    // One pack at a time in the background; a pack the application waits
    // for (or the start, once the wasm is here) starts at once beside it.
    var backgroundOn = false;
    var fetching = 0;
    function due(q) { return q.state === 'waiting' && !(q.notBefore > Date.now()); }
    function next() {
      if (failed) return;
      var p = null;
      packs.forEach(function (q) {
        if (!p && q.wanted && due(q) && fetching < 2) p = q;
      });
      packs.forEach(function (q) {
        if (!p && backgroundOn && !q.start && !q.wanted && due(q) && q.tries < 3 && fetching === 0)
          p = q;
      });
      if (!p) return;
      fetching++;
      p.state = 'fetching';
      p.tries++;
      fetchCounted(p.url, function () {}).then(function (r) { return r.arrayBuffer(); }).then(
        function (buf) {
          fetching--;
          arrived(p, buf);
          next();
        },
        function (err) {
          fetching--;
          p.state = 'waiting';
          if (p.wanted && p.tries >= 3) {
            fail({ kind: 'download', file: err.file || p.url, detail: err.detail });
            return;
          }
          // Tried again a moment later, three times at most; a pack
          // nobody waits for after that only when someone asks for it.
          p.notBefore = Date.now() + 1000 * p.tries;
          setTimeout(next, 1000 * p.tries + 10);
          next();
        });
      next();
    }

    Module.engAssets = {
      ready: function (path) {
        return packsOf(path).every(function (p) { return p.state === 'here'; });
      },
      started: function () {
        return packs.every(function (p) { return !p.start || p.state === 'here'; });
      },
      fetch: function (path) {
        packsOf(path).forEach(function (p) {
          if (p.state !== 'here' && !p.wanted) {
            p.wanted = true;
            p.tries = 0;
            p.notBefore = 0;
          }
        });
        next();
      },
      // For tests and figures: each pack's address and state.
      packs: packs,
    };

    // --- the start: script, wasm and first packs at once -------------------
    var wasm = item(site.wasm.bytes, site.wasm.wire);
    // The start packs are asked for when the wasm's last bytes are about
    // one round trip away, so that the line never stands idle between them
    // and never carries them while the wasm still needs it: its round trip
    // is the wait for its first bytes, its pace that of the bytes since.
    var startAsked = false;
    function askStart() {
      if (startAsked) return;
      startAsked = true;
      packs.forEach(function (p) {
        if (p.start && !p.first) p.wanted = true;
      });
      next();
    }
    var wasmAsked = Date.now(), wasmFirst = 0;
    var wasmCounter = counter(wasm);
    var wasmResponse = fetchCounted(site.wasm.url, function (n) {
      wasmCounter(n);
      var now = Date.now();
      if (!wasmFirst) wasmFirst = now;
      var trip = wasmFirst - wasmAsked, since = now - wasmFirst;
      var done = Math.min(1, wasm.got / wasm.bytes);
      if (since > trip && wasm.wire * (1 - done) <= (wasm.wire * done / since) * trip) askStart();
    }, askStart);
    wasmResponse.catch(function (err) { fail({ kind: 'download', file: err.file, detail: err.detail }); });
    var starting = [];
    packs.forEach(function (p) {
      if (!p.first) return;
      var it = item(p.bytes, p.wire);
      p.state = 'fetching';
      starting.push(fetchCounted(p.url, counter(it)).then(function (r) { return r.arrayBuffer(); })
        .then(function (buf) { arrived(p, buf); }, function (err) {
          fail({ kind: 'download', file: err.file, detail: err.detail });
          throw err;
        }));
    });
    var script = item(site.js.bytes, site.js.wire);

    Module.instantiateWasm = function (imports, receive) {
      wasmResponse.then(function (response) {
        var bytes = function () {
          return response.clone().arrayBuffer().then(function (buf) {
            return WebAssembly.instantiate(buf, imports);
          });
        };
        if (!WebAssembly.instantiateStreaming) return bytes();
        // A server that sends another type than application/wasm makes
        // the streaming compile refuse; the bytes still compile.
        return WebAssembly.instantiateStreaming(response.clone(), imports).catch(bytes);
      }).then(function (result) {
        receive(result.instance, result.module);
      }, function (err) {
        if (err && err.file) return;  // said already
        fail({ kind: 'start', detail: 'the wasm does not compile: ' + (err && err.message || err) });
      });
      return {};
    };

    // The first packs are under the asset root before main.
    Module.preRun.push(function () {
      Module.addRunDependency('eng-start-packs');
      Promise.all(starting).then(function () {
        fsReady = true;
        packs.forEach(function (p) {
          if (p.state === 'arrived') unpack(p);
        });
        Module.removeRunDependency('eng-start-packs');
      }, function () {});
    });

    // The first frame is drawn: the rest comes in the background.
    Module.engShown = function () {
      if (backgroundOn) return;
      backgroundOn = true;
      ui.shown();
      next();
    };

    // --- what stops it ----------------------------------------------------
    var running = false;
    Module.onRuntimeInitialized = function () { running = true; };
    var crash = function (detail) {
      if (failed) return;
      if (Module.pauseMainLoop) {
        try {
          Module.pauseMainLoop();
        } catch (e) {}
      }
      if (Module.engWeb && Module.engWeb.stop) Module.engWeb.stop();
      fail({ kind: running ? 'crash' : 'start', detail: detail });
    };
    Module.onAbort = function (what) { crash(String(what)); };
    // Only what came through the module: its wasm or its script.
    var fromModule = function (err, file) {
      var stack = String(err && err.stack || '');
      return (err instanceof WebAssembly.RuntimeError) || /wasm/.test(stack) ||
             (file && file.indexOf(site.js.url) >= 0) || stack.indexOf(site.js.url) >= 0;
    };
    window.addEventListener('error', function (e) {
      if (fromModule(e.error, e.filename)) crash(String(e.message || e.error));
    });
    window.addEventListener('unhandledrejection', function (e) {
      if (fromModule(e.reason, '')) crash(String(e.reason && e.reason.message || e.reason));
    });

    var tag = document.createElement('script');
    tag.src = site.js.url;
    tag.async = true;
    tag.onload = function () {
      script.got = script.bytes;
      progress();
    };
    tag.onerror = function () {
      fail({ kind: 'download', file: site.js.url, detail: 'the script did not load' });
    };
    progress();
    document.body.appendChild(tag);
    return Module;
  }

  return { start: start };
})();
