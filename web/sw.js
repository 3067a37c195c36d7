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
//
// The caches are the origin's, not this worker's (whose own script the
// browser keeps): any page of the origin can write into them. So every file
// is checked again as it is served, against the hash this version lists (a
// reader an older version kept, against the list kept with it); a copy that
// fails is dropped and fetched anew. A reader counts only once its list of
// files, written after all of them, is in its cache, and all of a reader's
// files come from one cache.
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
// A reader's list of files with their hashes, written into its cache after
// all of them: the cache counts once it is there.
const READER_LIST = 'reader/kept-whole.json';
// The reader's worker runs under the policy sent with its script, not the
// page's: nothing but the app's own files, and WebAssembly. (Not the
// reader's folder alone: Gecko then refuses the files this worker serves.)
const READER_POLICY = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self'";
// What a navigation is answered with when the page kept is not this
// version's and the network cannot bring it: never another page.
const NOT_WHOLE = '<!DOCTYPE html><html lang="pt-BR"><head><meta charset="utf-8">'
    + '<meta name="viewport" content="width=device-width, initial-scale=1"><title>Quintaro</title>'
    // Its icon, or the browser asks for one the policy refuses.
    + `<link rel="icon" href="${self.registration.scope}web-192.png"></head>`
    + '<body><h1>Quintaro</h1><p id="not-whole">A cópia do Quintaro guardada neste aparelho não está inteira '
    + 'e sem internet não pode ser baixada de novo. O que foi digitado continua guardado. '
    + 'Conecte-se à internet e recarregue a página.</p></body></html>';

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
const digestOf = async body => `sha256-${base64(new Uint8Array(await crypto.subtle.digest('SHA-256', body)))}`;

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

// A file of the app, as the server has it now: { response, published },
// whether it is the file published with this version. Its hash is checked
// here, since a check by the browser would hold the body back until all of
// it came.
async function fetchFile(file, integrity) {
    const { response, body } = await fetchWhole(new Request(address(file), { cache: 'no-cache' }));
    return { response: keepable(response, body), published: response.ok && await digestOf(body) === integrity };
}

async function fetchChecked(file, integrity) {
    const { response, published } = await fetchFile(file, integrity);
    if (!response.ok)
        throw new Error(`${file}: ${response.status}`);
    if (!published)
        throw new Error(`${file}: not the file published`);
    return response;
}

// Fetches every file of `files` and checks it, then keeps them all in
// `cacheName`, and last `list` (a key for the list of files) where given;
// nothing is kept unless every file came whole and went in (the browser may
// refuse one, its storage full). A failure says whether the server gave any
// file at all (`reachable`): a file that fails its hash, even a 404's body,
// fails as a lost network does.
async function keepAll(cacheName, files, list) {
    const settled = await Promise.allSettled(Object.entries(files).map(async ([file, integrity]) =>
        [address(file), await fetchChecked(file, integrity)]));
    const failed = settled.filter(result => result.status === 'rejected');
    if (failed.length > 0)
        throw Object.assign(new Error(String(failed[0].reason)), { reachable: failed.length < settled.length });
    // What a cut run left there goes first.
    await caches.delete(cacheName);
    try {
        const cache = await caches.open(cacheName);
        await Promise.all(settled.map(({ value: [key, response] }) => cache.put(key, response)));
        if (list)
            await cache.put(list, new Response(JSON.stringify(files), { headers: { 'Content-Type': 'application/json' } }));
    } catch (error) {
        await caches.delete(cacheName);
        throw error;
    }
}

// A cache's file, if it is kept there as published (`integrity`), read
// whole and checked; a copy that is not is dropped. Asking makes no cache.
async function keptChecked(cacheName, file, integrity) {
    if (!await caches.has(cacheName))
        return null;
    const cache = await caches.open(cacheName);
    const kept = await cache.match(address(file), MATCH);
    if (!kept)
        return null;
    const body = await kept.arrayBuffer();
    if (await digestOf(body) === integrity)
        return new Response(body, { status: kept.status, statusText: kept.statusText, headers: kept.headers });
    await cache.delete(address(file), MATCH);
    return null;
}

// The list of files a reader cache holds whole, or null while it does not
// count (being written, cut, or not the reader's).
async function readerList(name) {
    if (!await caches.has(name))
        return null;
    const list = await (await caches.open(name)).match(READER_LIST, MATCH);
    const files = await list?.json().catch(() => null);
    return files && typeof files === 'object' && Object.values(files).every(value => typeof value === 'string') ? files : null;
}

const readerCaches = async () => (await caches.keys()).filter(name => name.startsWith(READER_PREFIX));

// The reader caches that count, this version's first: { name, files },
// each file with the hash to check it by (this version's own list for its
// own reader, since the list is only a cache's).
async function wholeReaders() {
    const found = [];
    for (const name of [READER_CACHE, ...(await readerCaches()).filter(each => each !== READER_CACHE)]) {
        const files = await readerList(name);
        if (files)
            found.push({ name, files: name === READER_CACHE ? READER_FILES : files });
    }
    return found;
}

// Reader caches that do not count, or once this version's counts, every
// other: none of them is ever served again.
async function dropReaders({ older }) {
    for (const name of await readerCaches())
        if ((older && name !== READER_CACHE) || !await readerList(name))
            await caches.delete(name);
}

// One download of the reader at a time, however many ask: { kept }, and
// when it is not kept, whether the server answered (a file missing there)
// or not (no network).
let readerDownload = null;
function keepReader() {
    readerDownload ??= (async () => {
        try {
            if (!await readerList(READER_CACHE))
                await keepAll(READER_CACHE, READER_FILES, READER_LIST);
            await dropReaders({ older: true });
            return { kept: true };
        } catch (error) {
            // The reader kept before serves until this one is whole.
            await dropReaders({ older: false });
            if ((await wholeReaders()).length > 0)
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
        const readerWhole = await readerList(READER_CACHE) !== null;
        for (const name of await caches.keys()) {
            if (name.startsWith(PREFIX) && !name.startsWith(READER_PREFIX) && name !== CACHE)
                await caches.delete(name);
        }
        await dropReaders({ older: readerWhole });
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
// the waiting worker alone). The pages are the app's, in its folder: the
// browser lists every page of the origin, another app's too.
async function moveIfNoPageBusy() {
    const pages = (await self.clients.matchAll({ type: 'window', includeUncontrolled: true }))
        .filter(page => page.url.startsWith(self.registration.scope));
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

// A file of the reader from the first reader cache that counts, checked
// against its list: one that fails makes its cache not whole, and it goes.
// With none, this version's is kept now.
async function keptReaderFile(file) {
    let downloaded = false;
    for (;;) {
        const [reader] = await wholeReaders();
        if (reader) {
            if (!Object.hasOwn(reader.files, file))
                return Response.error();
            const kept = await keptChecked(reader.name, file, reader.files[file]);
            if (kept) {
                kept.headers.set('Content-Security-Policy', READER_POLICY);
                return kept;
            }
            await caches.delete(reader.name);
        } else if (downloaded || !(await keepReader()).kept) {
            return Response.error();
        } else {
            downloaded = true;
        }
    }
}

// A file of the page kept as this version published it, or else fetched
// anew (and kept again, where the browser's storage takes it, when it is
// this version's), or else, without network, nothing.
async function pageFile(file) {
    const kept = await keptChecked(CACHE, file, FILES[file]);
    if (kept)
        return kept;
    let fetched;
    try {
        fetched = await fetchFile(file, FILES[file]);
    } catch {
        return null;
    }
    if (fetched.published)
        await (await caches.open(CACHE)).put(address(file), fetched.response.clone()).catch(() => {});
    return fetched.response;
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

// A request's file, by its path in the app's folder; null outside it.
function fileOf(request) {
    const url = new URL(request.url);
    url.search = '';
    url.hash = '';
    const scope = self.registration.scope;
    return url.href.startsWith(scope) ? url.href.slice(scope.length) || 'index.html' : null;
}

// Every file of this version from its caches; a page opened in the app's
// folder is its one page.
self.addEventListener('fetch', event => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
        return;
    event.respondWith((async () => {
        if (request.mode === 'navigate') {
            return (await pageFile('index.html')) ?? new Response(NOT_WHOLE, {
                status: 503,
                headers: { 'Content-Type': 'text/html; charset=utf-8', 'Content-Security-Policy': "default-src 'none'; img-src 'self'" },
            });
        }
        const file = fileOf(request);
        if (Object.hasOwn(READER_FILES, file))
            return keptReaderFile(file);
        if (Object.hasOwn(FILES, file))
            return (await pageFile(file)) ?? Response.error();
        return fetchWithin(request);
    })());
});
