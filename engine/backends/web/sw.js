// The service worker of a site that site.js built (it writes ENG_BUILD and
// ENG_FILES, the build's files, above this): it keeps every file of one
// build in a cache of that build's own, so that after one visit the
// application starts without the network.
// - The page itself comes from the network while there is one (so a visit
//   gets the newest build at once), else from the cache. Every other file
//   has a name of its content: the cache answers it, or else the network.
// - A new build is cached whole, then takes over at once and drops the old
//   builds' caches. A page registers the worker only once every file of its
//   build has come, so a page of the old build that is still open needs
//   nothing more from it; and a page only ever asks for the files of its
//   own build, so it never gets a mix.
'use strict';
var CACHE = 'eng-' + ENG_BUILD;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // From the browser's cache where the page just fetched them.
    return cache.addAll(ENG_FILES.map(function (f) { return new Request(f, { cache: 'default' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) {
      return n.indexOf('eng-') === 0 && n !== CACHE;
    }).map(function (n) { return caches.delete(n); }));
  }));
});

function isPage(request, url) {
  return request.mode === 'navigate' || url.pathname === self.registration.scope.replace(/^[^/]*\/\/[^/]*/, '') ||
         /\/index\.html$/.test(url.pathname);
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (isPage(request, url)) {
    event.respondWith(fetch(request, { cache: 'no-cache' }).catch(function () {
      return caches.open(CACHE).then(function (cache) {
        return cache.match('./').then(function (r) { return r || cache.match(request); });
      }).then(function (r) { return r || Response.error(); });
    }));
    return;
  }
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (r) { return r || fetch(request); });
  }));
});
