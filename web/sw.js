// Keeps the site for offline play. The build stamps BUILD (made from every file's bytes) and FILES
// (cmake/web/pack-site.mjs): a new build is a new worker with a cache of its own, filled whole
// before it may take over, and the old cache goes only once it has. A page is served by one worker
// from start to end, so it never mixes two builds' files; the page asks a waiting worker to take
// over at its next start (web/loader.js), before it loads anything.
const BUILD = 'unstamped';
const FILES = [];
const CACHE = `vantor-${BUILD}`;

self.addEventListener('install', (event) => {
  // Straight from the server (not the browser's HTTP cache, which may hold the old build's files).
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('vantor-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's address carries its test flags (?test=1&scene=3): one cached page answers them all.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
