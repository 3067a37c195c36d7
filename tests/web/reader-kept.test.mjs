// The code reader on the phone through an update and a hanging network: a
// new version whose reader does not come whole (its download cut, or its
// files not all uploaded yet) keeps the reader kept before, which reads
// offline until the new one is kept; a download that stalls ends Ler código
// with a word and the camera let go, and the next Ler código tries again. A
// reader is used whole or not at all: a cache of one cut short (a file left
// out, or refused by a full storage) is removed, and every file of the
// reader comes from one version's. In the engine QUINTARO_ENGINE names.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { engineName, launchEngine, poll } from './lib/engines.mjs';
import { site, startServer } from './lib/harness.mjs';
import { NO_CODE_LIVE, READER, blankCamera, countDecoderAnswers } from './lib/reader-helpers.mjs';
import { halfUploaded, hideAndShow, nextVersion, waitForVersion } from './lib/versions.mjs';

let engine, scratch;

before(async () => {
    engine = await launchEngine();
    scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quintaro-reader-kept-'));
}, { timeout: 60_000 });

after(async () => {
    await engine?.close();
    fs.rmSync(scratch, { recursive: true, force: true });
}, { timeout: 60_000 });

const NOT_KEPT = 'O leitor de códigos ainda não foi baixado. Conecte-se uma vez à internet e tente de novo.';
const scanStatus = tab => tab.evaluate(() => document.querySelector('#dlgLer .scan-status').textContent);
// The reader caches, and whether each holds every file of the reader.
const readerCaches = tab => tab.evaluate(async files => {
    const found = {};
    for (const name of (await caches.keys()).filter(key => key.includes(' reader '))) {
        const cache = await caches.open(name);
        found[name] = (await Promise.all(files.map(file => cache.match(new URL(file, location.href).href)))).every(Boolean);
    }
    return found;
}, READER);

// Ler código on MAC ANM, with a blank camera: the decoder reads frames.
async function readerReads(tab) {
    await tab.evaluate(blankCamera);
    await tab.evaluate(countDecoderAnswers);
    await tab.click('#tab-pgMAC');
    await tab.click('#btnLerMAC1');
    await tab.waitFor(() => window.quintaroAnswers >= 2);
    assert.equal(await scanStatus(tab), NO_CODE_LIVE);
    await tab.key('Escape');
    await tab.waitFor(() => !document.getElementById('dlgLer').open);
}

const UPDATES = [
    {
        name: 'its download cut',
        publish: server => {
            server.root = nextVersion(scratch, '1.0.1').next;
            server.refused = new Set(READER);
        },
    },
    {
        name: 'its files not all uploaded yet',
        publish: server => { server.root = halfUploaded(scratch, site, '1.0.1', 'reader/zxing_reader.wasm').next; },
    },
];

for (const update of UPDATES) {
    test(`${engineName}: a new version whose reader has ${update.name} keeps the reader kept before, which reads offline, until the new one is kept whole`, { timeout: 90_000 }, async () => {
        const server = await startServer(site);
        try {
            const context = await engine.newContext({ width: 412, height: 915 });
            const tab = await context.open(server.origin);
            await tab.controlled();
            await poll(async () => Object.values(await readerCaches(tab)).includes(true), { what: 'the reader to be kept' });
            const before = Object.keys(await readerCaches(tab));

            update.publish(server);
            await hideAndShow(tab);
            await waitForVersion(tab, '1.0.1');
            // The new reader was tried, and failed.
            await poll(() => server.requests.filter(request => request === '/reader/zxing_reader.wasm').length >= 2, { what: 'the new reader to be tried' });
            const kept = await readerCaches(tab);
            assert.deepEqual(Object.keys(kept).filter(name => kept[name]), before);

            server.offline = true;
            await tab.reload();
            await readerReads(tab);

            // The whole new version on the server: the next start keeps its
            // reader, and the one before goes.
            server.offline = false;
            server.refused = new Set();
            server.root = nextVersion(scratch, '1.0.1').next;
            await tab.reload();
            const now = await poll(async () => {
                const found = await readerCaches(tab);
                return Object.keys(found).length === 1 && !before.includes(Object.keys(found)[0]) && Object.values(found)[0] && found;
            }, { timeout: 20_000, what: 'the new reader kept, and the old one gone' });
            assert.equal(Object.keys(now).length, 1);
            await readerReads(tab);
            assert.deepEqual(await tab.errors(), []);
            await context.close();
        } finally {
            await server.stop();
        }
    });
}

test(`${engineName}: a reader download that stalls ends Ler código with a word and the camera let go, and the next Ler código reads`, { timeout: 90_000 }, async () => {
    const server = await startServer(site);
    try {
        server.stalled = new Set(READER);
        const context = await engine.newContext({ width: 412, height: 915 });
        const tab = await context.open(server.origin);
        await tab.controlled();
        await tab.evaluate(blankCamera);
        await tab.click('#tab-pgMAC');
        await tab.click('#btnLerMAC1');
        await tab.waitFor(() => window.quintaroStreams.length === 1);
        // The worker gives the download up, some seconds on.
        await poll(async () => (await scanStatus(tab)).startsWith('O leitor'), { timeout: 30_000, what: 'the stalled download to be given up' });
        assert.equal(await scanStatus(tab), NOT_KEPT);
        assert.equal(await tab.evaluate(() => window.quintaroStreams[0].getTracks().every(track => track.readyState === 'ended')), true);
        await tab.key('Escape');
        await tab.waitFor(() => !document.getElementById('dlgLer').open);

        // The host answers again: the next Ler código fetches the reader.
        server.stalled = new Set();
        await readerReads(tab);
        assert.deepEqual(await tab.errors(), []);
        await context.close();
    } finally {
        await server.stop();
    }
});

test('Chromium only (the same wait in every engine): a service worker that never answers ends Ler código with a word and the camera let go', { timeout: 60_000, skip: engineName !== 'chromium' && 'the page\'s own wait, the same in every engine' }, async () => {
    const server = await startServer(site);
    try {
        const context = await engine.newContext({ width: 412, height: 915 });
        const tab = await context.open(server.origin);
        await tab.controlled();
        // The page's messages to the worker go nowhere.
        await tab.evaluate(() => { ServiceWorker.prototype.postMessage = () => {}; });
        await tab.evaluate(blankCamera);
        await tab.click('#tab-pgMAC');
        await tab.click('#btnLerMAC1');
        await poll(async () => (await scanStatus(tab)).startsWith('O leitor'), { timeout: 30_000, what: "the page's wait to end" });
        assert.equal(await scanStatus(tab), NOT_KEPT);
        assert.equal(await tab.evaluate(() => window.quintaroStreams[0].getTracks().every(track => track.readyState === 'ended')), true);
        assert.deepEqual(await tab.errors(), []);
        await context.close();
    } finally {
        await server.stop();
    }
});

// What the reader's worker runs, looked at from inside it (Chromium alone:
// the other drivers reach no worker): which of its scripts are the next
// version's (each marks itself so), and whether the module it is served is.
async function readerWorkerRuns(tab) {
    const worker = await poll(() => tab.page.workers().find(each => each.url().endsWith('/reader/decoder-worker.js')), { what: "the reader's worker" });
    return worker.evaluate(async () => {
        const module = new Uint8Array(await (await fetch('zxing_reader.wasm')).arrayBuffer());
        return { nextScripts: [...(globalThis.quintaroNext ?? [])].sort(), nextModule: new TextDecoder().decode(module.slice(-4)) === 'next' };
    });
}

const ONE_VERSION = { nextScripts: [], nextModule: false };

// In the page: the worker asked to keep the reader, as the page asks at
// each start; its answer comes once any download under way has ended.
const askToKeep = () => new Promise(resolve => {
    const channel = new MessageChannel();
    channel.port1.onmessage = ({ data }) => resolve(data);
    navigator.serviceWorker.controller.postMessage('keep-reader', [channel.port2]);
});

// The files of `site`'s reader, but `left` out, as a cache cut short holds
// them, under the cache's name for that reader.
function cutReader(next, left) {
    const readerVersion = fs.readFileSync(path.join(next, 'sw.js'), 'utf8').match(/const READER_VERSION = "([^"]+)"/)[1];
    const files = Object.fromEntries(READER.filter(file => file !== left && !file.endsWith('.wasm'))
        .map(file => [file, fs.readFileSync(path.join(next, file), 'utf8')]));
    return { readerVersion, files };
}

test(`${engineName}: a reader cache cut short (a file left out) is removed and never served: the reader kept before reads offline, all of it one version's (in Chromium, as its worker sees it)`, { timeout: 90_000 }, async () => {
    const server = await startServer(site);
    try {
        const context = await engine.newContext({ width: 412, height: 915 });
        const tab = await context.open(server.origin);
        await tab.controlled();
        await poll(async () => Object.values(await readerCaches(tab)).includes(true), { what: 'the reader to be kept' });
        const before = Object.keys(await readerCaches(tab));

        // A new version whose reader the server does not give yet.
        const { next } = nextVersion(scratch, '1.0.1');
        server.root = next;
        server.refused = new Set(READER);
        await hideAndShow(tab);
        await waitForVersion(tab, '1.0.1');
        assert.deepEqual((await tab.evaluate(askToKeep)).kept, true);

        // Its reader's cache, as a cut run would leave it: no module.
        const { readerVersion, files } = cutReader(next, 'reader/zxing_reader.wasm');
        await tab.evaluate(async (name, texts) => {
            const cache = await caches.open(`quintaro ${(await navigator.serviceWorker.ready).scope} reader ${name}`);
            for (const [file, text] of Object.entries(texts))
                await cache.put(new URL(file, location.href).href, new Response(text, { headers: { 'Content-Type': 'text/javascript' } }));
        }, readerVersion, files);

        server.offline = true;
        await tab.reload();
        await readerReads(tab);
        if (engineName === 'chromium')
            assert.deepEqual(await readerWorkerRuns(tab), ONE_VERSION);
        assert.deepEqual(await readerCaches(tab), Object.fromEntries(before.map(name => [name, true])));
        assert.deepEqual(await tab.errors(), []);
        await context.close();
    } finally {
        await server.stop();
    }
});

// Room left in the origin's quota for a new version: too little for the new
// reader's module, or for the new page.
const ROOMS = [
    { name: "the new reader's module", room: 400_000, taken: true },
    { name: 'the new page', room: 60_000, taken: false },
];

for (const { name, room, taken } of ROOMS) {
    test(`Chromium only (its quota override): with no room left for ${name} during an update, no cache is left part kept, and the reader kept before reads, all of it one version's`, { timeout: 90_000, skip: engineName !== 'chromium' && 'Chromium alone overrides the quota' }, async () => {
        const server = await startServer(site);
        try {
            const context = await engine.newContext({ width: 412, height: 915 });
            const tab = await context.open(server.origin);
            await tab.controlled();
            await poll(async () => Object.values(await readerCaches(tab)).includes(true), { what: 'the reader to be kept' });
            const before = Object.keys(await readerCaches(tab));
            const session = await tab.page.context().newCDPSession(tab.page);
            const { usage } = await tab.evaluate(() => navigator.storage.estimate());
            await session.send('Storage.overrideQuotaForOrigin', { origin: server.origin, quotaSize: usage + room });

            const { next, cache } = nextVersion(scratch, '1.0.1');
            server.root = next;
            const asked = server.requests.length;
            await hideAndShow(tab);
            if (taken) {
                await waitForVersion(tab, '1.0.1');
                assert.deepEqual((await tab.evaluate(askToKeep)).kept, true);
            } else {
                await poll(() => server.requests.slice(asked).includes('/web-maskable-512.png'), { what: 'the new version to be tried' });
                await tab.waitFor(async () => {
                    const registration = await navigator.serviceWorker.getRegistration();
                    return registration.installing === null && registration.waiting === null;
                });
                assert.equal(await tab.evaluate(() => document.querySelector('meta[name="quintaro-version"]').content), '1.0.0');
            }
            const names = await tab.evaluate(() => caches.keys());
            assert.equal(names.some(each => each.endsWith(` ${cache}`)), taken, names.join(', '));
            assert.deepEqual(await readerCaches(tab), Object.fromEntries(before.map(each => [each, true])));

            await readerReads(tab);
            assert.deepEqual(await readerWorkerRuns(tab), ONE_VERSION);
            assert.deepEqual(await tab.errors(), []);
            await context.close();
        } finally {
            await server.stop();
        }
    });
}
