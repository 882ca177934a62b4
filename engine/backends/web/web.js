// The web backend's part of the page, linked with --pre-js (it runs inside
// the module, before main):
// - the saved game's folder (`root`, web::kSaveRoot in WebStorage.h) is a
//   MEMFS folder kept in IndexedDB: read in preRun, so main finds the files,
//   and written back after every flush of the settings store, one write-back
//   at a time;
// - one tab at a time uses it: a second tab of the page waits until the
//   first is closed, as a second copy of the game on one data folder would
//   undo the first one's saves;
// - the browser's back button is the back key, except on a scene that has
//   no use for it (Scene::setBackLeavesApp), where it leaves the page as on
//   any site; the page going away flushes;
// - a hidden tab's sound is paused (the audio context suspended) and plays
//   on when the tab is shown, as a phone's system does: the application's
//   own state of its music and sound stays as it is;
// - after a crash (the loader's), `stop` ends the frames for good and
//   writes what the last flush left back to IndexedDB.
// What the browser refuses (no IndexedDB, a full quota, a write that fails)
// is kept in `refused`; the game plays on and says so once.
(function () {
  var root = '/save';
  var web = Module['engWeb'] = {
    loaded: false,   // the folder was read from IndexedDB
    waiting: false,  // another tab of the page holds the saved game
    saves: 0,        // write-backs that reached IndexedDB
    failures: 0,     // write-backs the browser refused
    pending: false,  // a write-back is in flight
    refused: '',     // why the saved game is not kept, once anything failed
  };
  var current = null;  // the end of the write-back in flight
  var again = false;   // a flush came while it was in flight

  function describe(err) {
    if (!err) return 'refused';
    if (err.name && err.message) return err.name + ': ' + err.message;
    if (err.errno !== undefined) return 'file system error ' + err.errno;
    return String(err.message || err.name || err);
  }

  function refuse(err) {
    if (!web.refused) web.refused = describe(err);
  }

  // IDBFS reports neither an aborted transaction (a quota error arrives
  // that way) nor one the database refuses to open: both end the
  // write-back that made them here.
  function watch(db) {
    if (!db || db.engWatched) return;
    db.engWatched = true;
    var open = db.transaction;
    db.transaction = function () {
      var end = current;
      var t;
      try {
        t = open.apply(db, arguments);
      } catch (e) {
        if (end) end(e);
        throw e;
      }
      t.addEventListener('abort', function () {
        if (end) end(t.error || new Error('the browser aborted the write'));
      });
      return t;
    };
  }

  var save = web.save = function () {
    if (!web.loaded) return;
    if (current) {
      again = true;
      return;
    }
    var over = false;
    web.pending = true;
    var end = current = function (err) {
      if (over) return;
      over = true;
      current = null;
      web.pending = again;
      if (err) {
        web.failures++;
        refuse(err);
      } else {
        web.saves++;
      }
      if (again) {
        again = false;
        save();
      }
    };
    try {
      FS.syncfs(false, function (err) { end(err); });
    } catch (e) {
      end(e);
    }
  };

  function load(done) {
    var idb = null;
    try {
      idb = typeof indexedDB != 'undefined' ? indexedDB : null;
    } catch (e) {  // some private modes throw on the very name
      refuse(e);
      return done();
    }
    if (!idb) {
      refuse(new Error('this browser has no IndexedDB'));
      return done();
    }
    try {
      FS.syncfs(true, function (err) {
        if (err) {
          refuse(err);
        } else {
          web.loaded = true;
          watch(IDBFS.dbs[root]);
        }
        done();
      });
    } catch (e) {
      refuse(e);
      done();
    }
  }

  // Holds the page's lock on the saved game for as long as the page lives,
  // then runs `then`.
  function lockTab(then) {
    var locks = typeof navigator != 'undefined' && navigator.locks;
    if (!locks) return then();
    var name = 'eng-save ' + root;
    var started = false;
    var start = function () {
      if (started) return;
      started = true;
      web.waiting = false;
      then();
    };
    var hold = function () {
      start();
      return new Promise(function () {});
    };
    locks.request(name, { ifAvailable: true }, function (lock) {
      if (lock) return hold();
      web.waiting = true;
      if (Module['setStatus'])
        Module['setStatus']('The game is open in another tab of this browser. ' +
                            'It starts here when that tab is closed.');
      locks.request(name, hold);
      return null;
    }).catch(start);  // no locks to be had here: play without one
  }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(root);
    FS.mount(IDBFS, {}, root);
    addRunDependency('eng-save');
    lockTab(function () {
      load(function () {
        if (Module['setStatus']) Module['setStatus']('');
        removeRunDependency('eng-save');
      });
    });
  });

  // After a crash: no frame runs again (`stopped`, which the loop looks
  // at), and the files as the last flush wrote them are written back.
  web.stopped = false;
  web.stop = function () {
    if (web.stopped) return;
    web.stopped = true;
    current = null;
    again = false;
    save();
  };

  // An entry of our own on top of the page's: the back button leaves it,
  // and it is put back at once. A reload finds it there already.
  var mark = function () {
    if (window.history && history.pushState && !(history.state && history.state.engBack))
      history.pushState({ engBack: true }, '');
  };
  // The running scene uses the back key (or, false, has no use for it).
  web.backUsed = function (used) {
    if (used) mark();
  };

  web.install = function () {
    if (typeof window == 'undefined') return;
    if (window.history && history.pushState) {
      mark();
      window.addEventListener('popstate', function () {
        if (Module['_eng_web_back_leaves']()) {
          // Back past the page's own entry, as on any site; the entry comes
          // back once a scene uses the back key again.
          history.back();
          return;
        }
        mark();
        Module['_eng_web_back']();
      });
      window.addEventListener('pageshow', function () {
        if (!Module['_eng_web_back_leaves']()) mark();
      });
    }
    window.addEventListener('pagehide', function () { Module['_eng_web_pagehide'](); });
    var paused = false;
    document.addEventListener('visibilitychange', function () {
      var audio = Module['SDL2'] && Module['SDL2'].audioContext;
      if (!audio) return;
      if (document.hidden) {
        if (audio.state === 'running') {
          paused = true;
          audio.suspend();
        }
      } else if (paused) {
        paused = false;
        audio.resume();
      }
    });
  };
})();
