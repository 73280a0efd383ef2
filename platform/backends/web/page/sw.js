// The page's service worker: keeps every file of one build in a cache named after the build, so
// the game starts with no network once it has been opened. A new build comes with a new worker
// (this file changes with the build's hash): it fills its own cache beside the old one and takes
// over only when no page of the old build is open any more, then deletes the old cache. A page
// is served by one worker all its life, so it never sees files of two builds.
'use strict';

const CACHE = 'spireleap-{{build}}';
const FILES = [{{files}}];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((key) => key.startsWith('spireleap-') && key !== CACHE).map((key) => caches.delete(key)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // Every address of the page (index.html, the folder, with a query) is this build's page.
  const key = request.mode === 'navigate' ? './' : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, { ignoreSearch: request.mode === 'navigate' }))
    .then((kept) => kept || fetch(request)));
});
