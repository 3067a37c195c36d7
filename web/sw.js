// Keeps one version of the app for use without network, in two parts:
// - the page and what it needs to work (FILES), kept at install, all of them
//   or none: a version caught half uploaded is never taken, and the one
//   before goes on working;
// - the code reader (READER_FILES, a megabyte), kept apart once the page is,
//   when the page asks: at each start and on "Ler código", until it is kept,
//   so that a cut download of it never costs the page its offline copy.
// Every file is checked against the hash it was published with, and a
// download that stalls is given up. Installing asks the server for each file
// again (what the page has just loaded comes back as "not modified"); then
// this version waits until every open page lets it take over (offline.js),
// or until the next start, and the caches of older ones go. The reader kept
// before goes only once this version's reader is kept whole: until then it
// serves, so that an update never costs the phone its code reader.
const VERSION = 'development';
const FILES = {};
const READER_VERSION = 'development';
const READER_FILES = {};

const PREFIX = `quintaro ${self.registration.scope} `;
const CACHE = PREFIX + VERSION;
const READER_PREFIX = `${PREFIX}reader `;
const READER_CACHE = READER_PREFIX + READER_VERSION;
// A download with no byte coming for this long has stalled: on a phone's
// weak signal bytes still trickle.
const STALL_MS = 8000;
// How long a page that asks whether it is busy may take to answer: a page
// the phone has frozen in the background answers nothing, and types nothing.
const ANSWER_MS = 2000;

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
function keepable(response, body) {
    const headers = new Headers(response.headers);
    for (const name of ['Vary', 'Content-Encoding', 'Content-Length'])
        headers.delete(name);
    return new Response(body, { status: response.status, statusText: response.statusText, headers });
}

const base64 = bytes => btoa(Array.from(bytes, byte => String.fromCharCode(byte)).join(''));

// A request whose answer, and each piece of its body, must come within
// STALL_MS of the last: { response, body } with the whole body, or a
// failure.
async function fetchWhole(request) {
    const controller = new AbortController();
    let timer;
    const waitAgain = () => {
        clearTimeout(timer);
        timer = setTimeout(() => controller.abort(new Error(`${request.url}: stalled`)), STALL_MS);
    };
    waitAgain();
    try {
        const response = await fetch(request, { signal: controller.signal });
        const reader = response.body?.getReader();
        const pieces = [];
        while (reader) {
            const { done, value } = await reader.read();
            if (done)
                break;
            waitAgain();
            pieces.push(value);
        }
        return { response, body: await new Blob(pieces).arrayBuffer() };
    } finally {
        clearTimeout(timer);
    }
}

// A file of the app, as published: its hash checked here, since a check by
// the browser would hold the body back until all of it came.
async function fetchChecked(file, integrity) {
    const { response, body } = await fetchWhole(new Request(address(file), { cache: 'no-cache' }));
    if (!response.ok)
        throw new Error(`${file}: ${response.status}`);
    const digest = `sha256-${base64(new Uint8Array(await crypto.subtle.digest('SHA-256', body)))}`;
    if (digest !== integrity)
        throw new Error(`${file}: not the file published`);
    return keepable(response, body);
}

// Fetches every file of `files` and checks it, then keeps them all in
// `cacheName`; nothing is kept unless every file came whole. A failure
// says whether the server gave any file at all (`reachable`): a file that
// fails its hash, even a 404's body, fails as a lost network does.
async function keepAll(cacheName, files) {
    const settled = await Promise.allSettled(Object.entries(files).map(async ([file, integrity]) =>
        [address(file), await fetchChecked(file, integrity)]));
    const failed = settled.filter(result => result.status === 'rejected');
    if (failed.length > 0)
        throw Object.assign(new Error(String(failed[0].reason)), { reachable: failed.length < settled.length });
    const cache = await caches.open(cacheName);
    await Promise.all(settled.map(({ value: [key, response] }) => cache.put(key, response)));
}

// Whether this version's reader is kept whole. Asking does not make its
// cache.
async function readerKept() {
    if (!await caches.has(READER_CACHE))
        return false;
    const cache = await caches.open(READER_CACHE);
    const found = await Promise.all(Object.keys(READER_FILES).map(file => cache.match(file, MATCH)));
    return found.every(Boolean);
}

// The reader caches of older versions; only ever kept whole.
const olderReaders = async () => (await caches.keys()).filter(name => name.startsWith(READER_PREFIX) && name !== READER_CACHE);

async function dropOlderReaders() {
    for (const name of await olderReaders())
        await caches.delete(name);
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
            await dropOlderReaders();
            return { kept: true };
        } catch (error) {
            // The reader kept before serves until this one is whole.
            if ((await olderReaders()).length > 0)
                return { kept: true };
            return { kept: false, reachable: error.reachable === true };
        } finally {
            readerDownload = null;
        }
    })();
    return readerDownload;
}

self.addEventListener('install', event => {
    event.waitUntil(keepAll(CACHE, FILES));
});

self.addEventListener('activate', event => {
    event.waitUntil((async () => {
        const readerWhole = await readerKept();
        for (const name of await caches.keys()) {
            const reader = name.startsWith(READER_PREFIX);
            if (name.startsWith(PREFIX) && name !== CACHE && name !== READER_CACHE && (!reader || readerWhole))
                await caches.delete(name);
        }
        await self.clients.claim();
    })());
});

// Whether an open page is busy; one that does not answer is not.
function pageBusy(client) {
    return new Promise(resolve => {
        const channel = new MessageChannel();
        const timer = setTimeout(() => resolve(false), ANSWER_MS);
        channel.port1.onmessage = ({ data }) => {
            clearTimeout(timer);
            resolve(data !== false);
        };
        client.postMessage('busy?', [channel.port2]);
    });
}

// A waiting version takes over once no open page is busy (the page asks
// the waiting worker alone).
async function moveIfNoPageBusy() {
    const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
    const answers = await Promise.all(pages.map(pageBusy));
    if (!answers.includes(true))
        await self.skipWaiting();
}

// From a page: "keep-reader", the reader fetched unless kept, the answer
// sent back on the port the page sent; "move", a page that is not busy
// lets a waiting version take over.
self.addEventListener('message', event => {
    if (event.data === 'keep-reader')
        event.waitUntil(keepReader().then(answer => event.ports[0]?.postMessage(answer)));
    else if (event.data === 'move')
        event.waitUntil(moveIfNoPageBusy());
});

// A file of the reader from this version's reader, or else from the one
// kept before, or else kept now.
async function keptReaderFile(request) {
    const match = async name => (await caches.has(name) ? (await caches.open(name)).match(request, MATCH) : undefined);
    for (const name of [READER_CACHE, ...await olderReaders()]) {
        const kept = await match(name);
        if (kept)
            return kept;
    }
    return (await keepReader()).kept ? match(READER_CACHE) : undefined;
}

// What is not kept comes from the network, unless its answer stalls.
async function fetchWithin(request) {
    const controller = new AbortController();
    const timer = setTimeout(() => controller.abort(), STALL_MS);
    try {
        return await fetch(request, { signal: controller.signal });
    } finally {
        clearTimeout(timer);
    }
}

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
        if (readerFile(request))
            return (await keptReaderFile(request)) ?? fetchWithin(request);
        return (await (await caches.open(CACHE)).match(request, MATCH)) ?? fetchWithin(request);
    })());
});
