// Installable, offline from the first visit, and updated whole: Chromium
// finds the app installable; after one visit it works with the network gone,
// even when the code reader's download failed, and the reader is kept once
// the network is back; a host's Vary or a redirected folder address changes
// nothing; a new version published is what the next start runs, whole, with
// no file of the old one left, and a version caught half uploaded is never
// taken. In the engine QUINTARO_ENGINE names; installability is Chromium's
// report alone.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { engineName, launchEngine, poll } from './lib/engines.mjs';
import { filesUnder, launchWithProfile, openApp, pageErrors, root, site, startServer, waitControlled } from './lib/harness.mjs';
import { READER, blankCamera, countDecoderAnswers } from './lib/reader-helpers.mjs';
import { halfUploaded, hideAndShow, nextVersion, isWaiting, setVisibility, waitForVersion } from './lib/versions.mjs';

let engine, scratch;

before(async () => {
    engine = await launchEngine();
    scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quintaro-web-'));
}, { timeout: 60_000 });

after(async () => {
    await engine?.close();
    fs.rmSync(scratch, { recursive: true, force: true });
}, { timeout: 60_000 });

const version = tab => tab.evaluate(() => document.querySelector('meta[name="quintaro-version"]').content);

const readerKept = tab => tab.evaluate(async files => {
    const found = await Promise.all(files.map(file => caches.match(new URL(file, location.href).href)));
    return found.every(Boolean);
}, READER);


async function baixaWorks(tab) {
    await tab.fill('#edtTecnico', 'Sem rede');
    await tab.click('#btnBaixa');
    assert.equal((await tab.value('#memBaixa')).split('\n')[1], 'Responsável: Sem rede');
}

test('Chromium only (its own report): the app is installable, with its name, language and icons',
    { timeout: 30_000, skip: engineName !== 'chromium' && 'Chromium alone reports installability' }, async () => {
    const server = await startServer(site);
    const context = await launchWithProfile(path.join(scratch, 'profile'));
    const page = await openApp(context, server.origin);
    await waitControlled(page);
    const session = await context.newCDPSession(page);
    const { errors } = await session.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    assert.deepEqual((await session.send('Page.getInstallabilityErrors')).installabilityErrors, []);

    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.name, 'Quintaro');
    assert.equal(manifest.short_name, 'Quintaro');
    assert.equal(manifest.lang, 'pt-BR');
    assert.equal(manifest.display, 'standalone');
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    // Each icon is a PNG of the size it claims; 192 and 512 px, one maskable.
    for (const icon of manifest.icons) {
        const png = fs.readFileSync(path.join(site, icon.src));
        assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
    }
    assert.deepEqual(new Set(manifest.icons.map(icon => icon.sizes)), new Set(['192x192', '512x512']));
    assert.ok(manifest.icons.some(icon => icon.purpose === 'maskable'));
    assert.deepEqual(await pageErrors(page), []);
    await context.close();
    await server.stop();
});

// The server stopped, as a phone out of reach of any network: nothing
// answers the page's address.
test(`${engineName}: after one visit the app opens and works with the network gone`, { timeout: 60_000 }, async () => {
    const server = await startServer(site);
    const context = await engine.newContext();
    const tab = await context.open(server.origin);
    await tab.controlled();
    await server.stop();

    await tab.reload();
    await baixaWorks(tab);
    const another = await context.open(server.origin);
    await baixaWorks(another);
    assert.deepEqual(await tab.errors(), []);
    assert.deepEqual(await another.errors(), []);
    await context.close();
});

test(`${engineName}: a first visit whose code reader is refused still works offline after it, says so on Ler código, and keeps the reader once the network is back`, { timeout: 90_000 }, async () => {
    const server = await startServer(site);
    try {
        server.refused = new Set(READER);
        const context = await engine.newContext({ width: 412, height: 915 });
        const tab = await context.open(server.origin);
        await tab.controlled();
        await poll(() => READER.every(file => server.requests.includes(`/${file}`)), { what: "the worker to ask for the reader's files" });
        assert.equal(await readerKept(tab), false);

        server.offline = true;
        await tab.reload();
        await baixaWorks(tab);
        await tab.evaluate(blankCamera);
        await tab.click('#tab-pgMAC');
        await tab.fill('#edtMAC1', 'aa-bb');
        await tab.click('#btnLerMAC1');
        await tab.waitFor(() => document.querySelector('#dlgLer .scan-status').textContent.startsWith('O leitor'));
        assert.equal(await tab.evaluate(() => document.querySelector('#dlgLer .scan-status').textContent),
            'O leitor de códigos ainda não foi baixado. Conecte-se uma vez à internet e tente de novo.');
        await tab.key('Escape');
        await tab.waitFor(() => !document.getElementById('dlgLer').open);
        assert.equal(await tab.value('#edtMAC1'), 'aa-bb');
        await tab.type('#edtMAC1', 'aa-bb-cc');

        // The network back, and the reader served: the next start keeps it,
        // and Ler código reads with it.
        server.offline = false;
        server.refused = new Set();
        await tab.reload();
        await poll(() => readerKept(tab), { what: 'the reader to be kept' });
        assert.equal(await tab.value('#edtMAC1'), 'aa-bb-cc');
        await tab.evaluate(blankCamera);
        await tab.evaluate(countDecoderAnswers);
        await tab.click('#btnLerMAC1');
        await tab.waitFor(() => window.quintaroAnswers >= 2);
        assert.equal(await tab.evaluate(() => document.querySelector('#dlgLer .scan-status').textContent), 'Aponte para o código.');
        await tab.key('Escape');
        assert.deepEqual(await tab.errors(), []);
        await context.close();
    } finally {
        await server.stop();
    }
});

test(`${engineName}: a host that adds Vary and sends the folder's address on to index.html still gives a page that works offline`, { timeout: 60_000 }, async () => {
    const server = await startServer(site);
    try {
        server.headers = { Vary: 'Accept, Accept-Encoding, User-Agent' };
        server.redirects = { '/': '/index.html' };
        const context = await engine.newContext();
        const tab = await context.open(server.origin);
        await tab.controlled();
        server.offline = true;
        for (const address of ['/', '/index.html']) {
            await tab.goto(server.origin + address);
            await baixaWorks(tab);
        }
        assert.deepEqual(await tab.errors(), []);
        await context.close();
    } finally {
        await server.stop();
    }
});


// Every file the caches hold, by name, with its SHA-256, and the caches;
// not the list a reader's cache holds of its files.
const keptFiles = tab => tab.evaluate(async () => {
    const files = {};
    for (const name of await caches.keys()) {
        const store = await caches.open(name);
        for (const request of (await store.keys()).filter(each => !each.url.endsWith('/reader/kept-whole.json'))) {
            const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await (await store.match(request)).arrayBuffer()));
            // The page is kept under its folder's address.
            files[new URL(request.url).pathname.slice(1) || 'index.html'] = [...digest].map(b => b.toString(16).padStart(2, '0')).join('');
        }
    }
    return { files, caches: await caches.keys() };
});

const sha256 = file => createHash('sha256').update(fs.readFileSync(file)).digest('hex');

test(`${engineName}: a new version published is what the next start runs, whole, reader included, and the old caches go`, { timeout: 90_000 }, async () => {
    const { next, cache } = nextVersion(scratch);
    const server = await startServer(site);
    try {
        const context = await engine.newContext();
        const first = await context.open(server.origin);
        await first.controlled();
        await poll(() => readerKept(first), { what: 'the reader to be kept' });
        assert.equal(await version(first), '1.0.0');

        server.root = next;
        // Opened before the first closes: a browser keeps a window open.
        const tab = await context.open(server.origin);
        assert.deepEqual(await first.errors(), []);
        await first.close();
        await waitForVersion(tab, '1.0.1');
        await baixaWorks(tab);

        const running = await tab.evaluate(async () => ({
            scripts: [...(globalThis.quintaroNext ?? [])].sort(),
            style: getComputedStyle(document.documentElement).getPropertyValue('--quintaro-next').trim(),
        }));
        // Every module of the page, as web/ and web/reader/ hold them (the
        // workers are not modules of the page).
        const workers = new Set(['sw.js', 'decoder-worker.js']);
        const modules = ['web', 'web/reader'].flatMap(folder => fs.readdirSync(path.join(root, folder)))
            .filter(name => name.endsWith('.js') && !workers.has(name)).sort();
        assert.ok(modules.length > 0);
        assert.deepEqual(running.scripts, modules);
        assert.equal(running.style, '1');

        // Every file kept is the new version's, byte for byte, the page's in
        // this version's cache and the reader's in its own: no other cache.
        const published = filesUnder(next).filter(name => name !== 'sw.js');
        const kept = await poll(async () => {
            const found = await keptFiles(tab);
            return Object.keys(found.files).length === published.length && found.caches.length === 2 && found;
        }, { what: "the new version's files, and no other" });
        assert.deepEqual(Object.keys(kept.files).sort(), published);
        for (const name of published)
            assert.equal(kept.files[name], sha256(path.join(next, name)), name);
        assert.ok(kept.caches.some(name => name.endsWith(` ${cache}`)), kept.caches.join(', '));
        assert.deepEqual(await tab.errors(), []);
        await context.close();
    } finally {
        await server.stop();
    }
});

test(`${engineName}: a version caught half uploaded is never taken: the one before goes on, offline too, and the next whole version is taken`, { timeout: 90_000 }, async () => {
    const server = await startServer(site);
    try {
        const context = await engine.newContext();
        const tab = await context.open(server.origin);
        await tab.controlled();
        await tab.type('#edtTecnico', 'Ana');

        // The new worker and page are up; the manifest is still the old one.
        server.root = halfUploaded(scratch, site, '1.0.1', 'manifest.webmanifest').next;
        const asked = server.requests.length;
        await hideAndShow(tab);
        await poll(() => server.requests.slice(asked).includes('/manifest.webmanifest'), { what: 'the half-uploaded version to be tried' });
        await tab.waitFor(async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            return registration.installing === null && registration.waiting === null;
        });
        assert.equal(await version(tab), '1.0.0');
        assert.deepEqual((await keptFiles(tab)).files['index.html'], sha256(path.join(site, 'index.html')));

        server.offline = true;
        await tab.reload();
        assert.equal(await version(tab), '1.0.0');
        await baixaWorks(tab);

        server.offline = false;
        server.root = nextVersion(scratch, '1.0.2').next;
        await hideAndShow(tab);
        // Typed into moments ago, the page may wait to be hidden.
        await poll(async () => await version(tab).catch(() => null) === '1.0.2' || await isWaiting(tab).catch(() => false),
            { what: 'version 1.0.2 waiting or taken' });
        await setVisibility(tab, 'hidden').catch(() => {
            // Loading again already.
        });
        await waitForVersion(tab, '1.0.2');
        assert.equal(await tab.value('#edtTecnico'), 'Sem rede');
        assert.deepEqual(await tab.errors(), []);
        await context.close();
    } finally {
        await server.stop();
    }
});
