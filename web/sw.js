// Keeps one version of the app for use without network, in two parts:
// - the page and what it needs to work (FILES), kept at install, all of them
//   or none: a version caught half uploaded is never taken, and the one
//   before goes on working;
// - the code reader (READER_FILES, a megabyte), kept apart once the page is,
//   when the page asks: at each start and on "Ler código", until it is kept,
//   so that a cut download of it never costs the page its offline copy.
// Every file is checked against the hash it was published with. Installing
// asks the server for each file again (what the page has just loaded comes
// back as "not modified"); then this version takes over and the caches of
// older ones go.
const VERSION = 'development';
const FILES = {};
const READER_VERSION = 'development';
const READER_FILES = {};

const PREFIX = `quintaro ${self.registration.scope} `;
const CACHE = PREFIX + VERSION;
const READER_CACHE = `${PREFIX}reader ${READER_VERSION}`;

// The page is kept under its folder's address, the one it is opened by, so
// that the first visit's own copy comes back "not modified".
const PAGE = './';
const address = file => (file === 'index.html' ? PAGE : file);
// A host may add Vary (on Accept, on the user agent): what is kept answers
// whatever the request's headers.
const MATCH = { ignoreSearch: true, ignoreVary: true };

// What is kept of a response: its body and type, as a response of its own.
// A redirected response (a host sending the folder's address on to
// index.html) cannot answer a navigation; Vary and the transfer's encoding
// and length belong to the transfer, not to the file.
async function keepable(response) {
    const headers = new Headers(response.headers);
    for (const name of ['Vary', 'Content-Encoding', 'Content-Length'])
        headers.delete(name);
    return new Response(await response.arrayBuffer(), { status: response.status, statusText: response.statusText, headers });
}

// Fetches every file of `files` and checks it, then keeps them all in
// `cacheName`; nothing is kept unless every file came whole. A failure
// says whether the server gave any file at all (`reachable`): a file that
// fails its hash, even a 404's body, fails as a lost network does.
async function keepAll(cacheName, files) {
    const settled = await Promise.allSettled(Object.entries(files).map(async ([file, integrity]) => {
        const response = await fetch(new Request(address(file), { cache: 'no-cache', integrity }));
        if (!response.ok)
            throw new Error(`${file}: ${response.status}`);
        return [address(file), await keepable(response)];
    }));
    const failed = settled.filter(result => result.status === 'rejected');
    if (failed.length > 0)
        throw Object.assign(new Error(String(failed[0].reason)), { reachable: failed.length < settled.length });
    const cache = await caches.open(cacheName);
    await Promise.all(settled.map(({ value: [key, response] }) => cache.put(key, response)));
}

async function readerKept() {
    const cache = await caches.open(READER_CACHE);
    const found = await Promise.all(Object.keys(READER_FILES).map(file => cache.match(file, MATCH)));
    return found.every(Boolean);
}

// One download of the reader at a time, however many ask: { kept }, and
// when it is not kept, whether the server answered (a file missing there)
// or not (no network).
let readerDownload = null;
function keepReader() {
    readerDownload ??= (async () => {
        try {
            if (!await readerKept())
                await keepAll(READER_CACHE, READER_FILES);
            return { kept: true };
        } catch (error) {
            return { kept: false, reachable: error.reachable === true };
        } finally {
            readerDownload = null;
        }
    })();
    return readerDownload;
}

self.addEventListener('install', event => {
    event.waitUntil((async () => {
        await keepAll(CACHE, FILES);
        await self.skipWaiting();
    })());
});

self.addEventListener('activate', event => {
    event.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name.startsWith(PREFIX) && name !== CACHE && name !== READER_CACHE)
                await caches.delete(name);
        }
        await self.clients.claim();
    })());
});

// "keep-reader", from the page: the reader is fetched unless kept, and the
// answer goes back on the port the page sent.
self.addEventListener('message', event => {
    if (event.data !== 'keep-reader')
        return;
    event.waitUntil(keepReader().then(answer => event.ports[0]?.postMessage(answer)));
});

const readerFile = request => {
    const file = new URL(request.url).pathname.slice(new URL(self.registration.scope).pathname.length);
    return Object.hasOwn(READER_FILES, file) ? file : null;
};

// Every file from this version's caches; a page opened in the app's folder
// is its one page.
self.addEventListener('fetch', event => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
        return;
    event.respondWith((async () => {
        if (request.mode === 'navigate')
            return (await (await caches.open(CACHE)).match(PAGE, MATCH)) ?? fetch(request);
        if (readerFile(request)) {
            const reader = await caches.open(READER_CACHE);
            const kept = (await reader.match(request, MATCH)) ?? ((await keepReader()).kept ? await reader.match(request, MATCH) : undefined);
            return kept ?? fetch(request);
        }
        return (await (await caches.open(CACHE)).match(request, MATCH)) ?? fetch(request);
    })());
});
