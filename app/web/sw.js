// The site's offline copy. Installing caches every file of the build; after that each request is
// answered from the cache first, so that from the second start on the game needs no network.
//
// scripts/web.sh writes the build's hash and its files in place of the two marks below when it
// builds: a new build is a new worker with a cache of its own, and the old caches go when it
// takes over.
'use strict';

const BUILD = '@FLIPDUEL_BUILD@';
const FILES = [/* @FLIPDUEL_FILES@ */];

// Caches belong to the whole origin: the scope in the name keeps two copies of the site in two
// folders of one host apart.
const PREFIX = 'flipduel ' + self.registration.scope + ' ';
const CACHE = PREFIX + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    // Revalidated with the server: a file the HTTP cache kept from another build would mix two.
    cache.addAll(FILES.map((file) => new Request(file, {cache: 'no-cache'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// A new build's worker waits until a page asks it to take over, which the page does once it has
// loaded all it loads: a page still loading is never handed the next build's files halfway.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  // The page's query is the game's command line (?autoplay=perfect&seed=1): one page for all.
  const ignoreSearch = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, {ignoreSearch}))
    .then((cached) => cached || fetch(request)));
});
