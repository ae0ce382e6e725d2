// The offline copy of the game. The cache is named after the build, so a new build installs
// beside the old one and replaces it when it activates; the page then runs from it at the next
// start. Remote tuning is fetched fresh when the network is there, and from the cache when not.
'use strict';
const CACHE = 'fillworks-@VERSION@';
const FILES = @FILES@;
const FRESH_FIRST = ['remote.json'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((n) => n.startsWith('fillworks-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const name = new URL(request.url).pathname.split('/').pop();
  if (FRESH_FIRST.includes(name)) {
    event.respondWith(fetch(request).then((response) => {
      const copy = response.clone();
      if (response.ok) caches.open(CACHE).then((c) => c.put(request, copy));
      return response;
    }).catch(() => caches.match(request, { ignoreSearch: true })));
    return;
  }
  event.respondWith(caches.match(request, { ignoreSearch: true })
    .then((hit) => hit || fetch(request)));
});
