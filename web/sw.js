// Keeps one version of the app for use without network. Installing asks the
// server for every file of the version (what the page has just loaded comes
// back as "not modified"), each checked against the hash it was published
// with, so that a version caught half uploaded is never kept; then this
// version takes over and the caches of older ones go.
const VERSION = 'development';
const FILES = {};

const PREFIX = `quintaro ${self.registration.scope} `;
const CACHE = PREFIX + VERSION;

// The page is kept under its folder's address, the one it is opened by, so
// that the first visit's own copy comes back "not modified".
const PAGE = './';
const address = file => (file === 'index.html' ? PAGE : file);

self.addEventListener('install', event => {
    event.waitUntil((async () => {
        const cache = await caches.open(CACHE);
        await cache.addAll(Object.entries(FILES).map(([file, integrity]) =>
            new Request(address(file), { cache: 'no-cache', integrity })));
        await self.skipWaiting();
    })());
});

self.addEventListener('activate', event => {
    event.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name.startsWith(PREFIX) && name !== CACHE)
                await caches.delete(name);
        }
        await self.clients.claim();
    })());
});

// Every file of the page from this version's cache; a page opened in the
// app's folder is its one page.
self.addEventListener('fetch', event => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
        return;
    event.respondWith((async () => {
        const cache = await caches.open(CACHE);
        const kept = request.mode === 'navigate'
            ? await cache.match(PAGE)
            : await cache.match(request, { ignoreSearch: true });
        return kept ?? fetch(request);
    })());
});
