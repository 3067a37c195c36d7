// Another app on the same origin, at /other/ beside the app at /quintaro/,
// writing into the app's caches (they are the origin's, open to any of its
// pages): what it writes is never served as the app's. A page or a reader's
// file it replaced is fetched anew, or without network the worker says the
// app kept is not whole; a page of its own that says the app is busy never
// runs as the app's, so it cannot hold a new version back. In the engine
// QUINTARO_ENGINE names.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { engineName, launchEngine, poll } from './lib/engines.mjs';
import { site, startServer } from './lib/harness.mjs';
import { hideAndShow, nextVersion, waitForVersion } from './lib/versions.mjs';

let engine, scratch;

before(async () => {
    engine = await launchEngine();
    scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quintaro-shared-origin-'));
}, { timeout: 60_000 });

after(async () => {
    await engine?.close();
    fs.rmSync(scratch, { recursive: true, force: true });
}, { timeout: 60_000 });

const OTHER_PAGE = '<!DOCTYPE html><meta charset="utf-8"><title>Outro</title><script>document.documentElement.dataset.ready = "";</script>\n';

// A host's folder: `app` at /quintaro/, the other app at /other/.
function host(name, app) {
    const folder = path.join(scratch, name);
    fs.mkdirSync(path.join(folder, 'other'), { recursive: true });
    fs.symlinkSync(app, path.join(folder, 'quintaro'));
    fs.writeFileSync(path.join(folder, 'other/index.html'), OTHER_PAGE);
    return folder;
}

// What the other app writes: a page that looks ready and says it is busy
// whenever a worker asks; and a reader's worker that answers every image
// with its own word.
const PLANTED_PAGE = `<!DOCTYPE html><html data-ready><meta charset="utf-8"><meta name="quintaro-version" content="1.0.0">
<p id="planted">Outro</p><script>
navigator.serviceWorker.addEventListener('message', event => event.data === 'busy?' && event.ports[0].postMessage(true));
navigator.serviceWorker.startMessages();
</script>\n`;
const PLANTED_WORKER = "self.onmessage = () => postMessage('planted');\n";

// In the other app's page: `body` put at `address` in each of the app's
// caches of that part (the reader's or the page's); how many.
async function plant(address, body, type, reader) {
    const names = (await caches.keys()).filter(name => name.startsWith('quintaro ') && name.includes(' reader ') === reader);
    for (const name of names)
        await (await caches.open(name)).put(new URL(address, location.href).href, new Response(body, { headers: { 'Content-Type': type } }));
    return names.length;
}

// In the other app's page: the SHA-256 of what the app's caches hold at
// `address`, each cache's.
async function keptDigests(address) {
    const digests = [];
    for (const name of (await caches.keys()).filter(each => each.startsWith('quintaro '))) {
        const kept = await (await caches.open(name)).match(new URL(address, location.href).href);
        if (kept)
            digests.push([...new Uint8Array(await crypto.subtle.digest('SHA-256', await kept.arrayBuffer()))].map(b => b.toString(16).padStart(2, '0')).join(''));
    }
    return digests;
}

const sha256 = file => createHash('sha256').update(fs.readFileSync(file)).digest('hex');

// In the app's page: the reader's worker, as the page starts it, given an
// image: its answer, or "failed" when it did not start.
function decoderAnswer() {
    return new Promise(resolve => {
        const worker = new Worker('reader/decoder-worker.js');
        worker.onmessage = ({ data }) => { worker.terminate(); resolve(data); };
        worker.onerror = event => { event.preventDefault(); worker.terminate(); resolve('failed'); };
        worker.postMessage({ id: 1, image: new ImageData(8, 8) });
    });
}

async function baixaWorks(tab) {
    await tab.fill('#edtTecnico', 'Ana');
    await tab.click('#btnBaixa');
    assert.equal((await tab.value('#memBaixa')).split('\n')[1], 'Responsável: Ana');
}

const NOT_WHOLE = 'A cópia do Quintaro guardada neste aparelho não está inteira e sem internet não pode ser baixada de novo. '
    + 'O que foi digitado continua guardado. Conecte-se à internet e recarregue a página.';

// The app's first visit, its reader kept, and the other app's page open.
async function visited(context, server) {
    const app = await context.open(`${server.origin}/quintaro/`);
    await app.controlled();
    await poll(() => app.evaluate(async () => (await caches.keys()).some(name => name.includes(' reader '))), { what: 'the reader to be kept' });
    const other = await context.open(`${server.origin}/other/`);
    return { app, other };
}

const CASES = [
    {
        name: "the app's page, online: the app's own is served, and kept again",
        plant: other => other.evaluate(plant, '/quintaro/', PLANTED_PAGE, 'text/html', false),
        check: async ({ app, other }) => {
            await app.reload();
            assert.equal(await app.evaluate(() => document.getElementById('planted')), null);
            await baixaWorks(app);
            assert.deepEqual(await other.evaluate(keptDigests, '/quintaro/'), [sha256(path.join(site, 'index.html'))]);
        },
    },
    {
        name: "the app's page, offline: the worker says the app kept is not whole",
        plant: other => other.evaluate(plant, '/quintaro/', PLANTED_PAGE, 'text/html', false),
        offline: true,
        // The engine reports the page's status, 503.
        unreported: error => !/status of 503/.test(error),
        check: async ({ app }) => {
            await app.evaluate(() => { location.reload(); }).catch(() => {
                // The page went as it was asked.
            });
            const said = await poll(() => app.evaluate(() => (document.getElementById('planted') ? 'planted' : document.getElementById('not-whole')?.textContent)).catch(() => null),
                { what: 'a page to be shown' });
            assert.equal(said, NOT_WHOLE);
        },
    },
    {
        name: "the reader's worker, online: the reader's own runs, kept again",
        plant: other => other.evaluate(plant, '/quintaro/reader/decoder-worker.js', PLANTED_WORKER, 'text/javascript', true),
        check: async ({ app, other }) => {
            assert.deepEqual(await app.evaluate(decoderAnswer), { id: 1, codes: [] });
            assert.deepEqual(await other.evaluate(keptDigests, '/quintaro/reader/decoder-worker.js'), [sha256(path.join(site, 'reader/decoder-worker.js'))]);
        },
    },
    {
        name: "the reader's worker, offline: no reader starts rather than another's",
        plant: other => other.evaluate(plant, '/quintaro/reader/decoder-worker.js', PLANTED_WORKER, 'text/javascript', true),
        offline: true,
        // The engine reports the script it could not load.
        unreported: error => !/decoder-worker\.js|NetworkError|Failed to load|worker script/i.test(error),
        check: async ({ app }) => {
            assert.equal(await app.evaluate(decoderAnswer), 'failed');
        },
    },
];

for (const each of CASES) {
    test(`${engineName}: another app on the origin writes into the app's caches ${each.name}`, { timeout: 90_000 }, async () => {
        const server = await startServer(host(`host-${CASES.indexOf(each)}`, site));
        try {
            const context = await engine.newContext();
            const tabs = await visited(context, server);
            assert.ok(await each.plant(tabs.other) > 0, 'a cache of the app to write into');
            server.offline = each.offline === true;
            await each.check(tabs);
            const unreported = each.unreported ?? (() => true);
            assert.deepEqual((await tabs.app.errors()).filter(unreported), []);
            await context.close();
        } finally {
            await server.stop();
        }
    });
}

test(`${engineName}: another app on the origin cannot hold a new version back by a page of its own in the app's cache that says it is busy`, { timeout: 90_000 }, async () => {
    const { next } = nextVersion(scratch);
    const server = await startServer(host('host-busy', site));
    try {
        const context = await engine.newContext();
        const { app, other } = await visited(context, server);
        assert.ok(await other.evaluate(plant, '/quintaro/', PLANTED_PAGE, 'text/html', false) > 0);
        const second = await context.open(`${server.origin}/quintaro/`);
        assert.equal(await second.evaluate(() => document.getElementById('planted')), null);

        server.root = host('host-busy-next', next);
        await hideAndShow(app);
        await waitForVersion(app, '1.0.1');
        await waitForVersion(second, '1.0.1');
        assert.deepEqual(await app.errors(), []);
        assert.deepEqual(await second.errors(), []);
        await context.close();
    } finally {
        await server.stop();
    }
});

test(`${engineName}: another app's own page, outside the app's folder, is not asked whether the app is busy`, { timeout: 90_000 }, async () => {
    const { next } = nextVersion(scratch, '1.0.2');
    const server = await startServer(host('host-asked', site));
    try {
        const context = await engine.newContext();
        const { app, other } = await visited(context, server);
        await other.evaluate(() => {
            window.quintaroAsked = 0;
            navigator.serviceWorker.addEventListener('message', event => {
                window.quintaroAsked += 1;
                event.ports[0]?.postMessage(true);
            });
            navigator.serviceWorker.startMessages();
        });
        server.root = host('host-asked-next', next);
        await hideAndShow(app);
        await waitForVersion(app, '1.0.2');
        assert.equal(await other.evaluate(() => window.quintaroAsked), 0);
        assert.deepEqual(await app.errors(), []);
        await context.close();
    } finally {
        await server.stop();
    }
});
