// Installable, offline, and updated whole: Chromium finds the app
// installable; after one visit it works with the network gone; once a new
// version is published, the next start runs it whole, with no file of the
// old one left. In the engine QUINTARO_ENGINE names; installability is
// Chromium's report alone.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { engineName, launchEngine, poll } from './engines.mjs';
import { launchWithProfile, openApp, root, site, startServer } from './harness.mjs';

let engine, scratch;

before(async () => {
    engine = await launchEngine();
    scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quintaro-web-'));
}, { timeout: 60_000 });

after(async () => {
    await engine?.close();
    fs.rmSync(scratch, { recursive: true, force: true });
}, { timeout: 60_000 });

const controlled = tab => tab.waitFor(() => navigator.serviceWorker.controller !== null);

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
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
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
    await context.close();
    await server.stop();
});

// The server stopped, as a phone out of reach of any network: nothing
// answers the page's address.
test(`${engineName}: after one visit the app opens and works with the network gone`, { timeout: 60_000 }, async () => {
    const server = await startServer(site);
    const context = await engine.newContext();
    const tab = await context.open(server.origin);
    await controlled(tab);
    await server.stop();

    await tab.reload();
    await baixaWorks(tab);
    const another = await context.open(server.origin);
    await baixaWorks(another);
    await context.close();
});

// The next version: every file of this one changed in a way the page shows
// or the cache's hashes tell, published with its own version number.
function nextVersion() {
    const stage = path.join(scratch, 'stage');
    fs.cpSync(path.join(root, 'build-web/stage'), stage, { recursive: true });
    for (const name of fs.readdirSync(stage)) {
        const file = path.join(stage, name);
        const marks = {
            '.js': `\n;(globalThis.quintaroNext ??= []).push(${JSON.stringify(name)});\n`,
            '.css': '\n:root { --quintaro-next: 1; }\n',
            '.html': '\n<!-- next -->\n',
            '.webmanifest': '',
            // A custom section named "next": a module may end with any.
            '.wasm': Buffer.from([0, 5, 4, ...Buffer.from('next')]),
            // Bytes after a PNG's end are not read.
            '.png': Buffer.from('next'),
            '.txt': '\nnext\n',
        };
        const mark = marks[path.extname(name)];
        if (name.endsWith('.webmanifest'))
            fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replace('"Quintaro"', '"Quintaro "'));
        else
            fs.appendFileSync(file, mark);
    }
    const next = path.join(scratch, 'next');
    const cache = execFileSync('node', [path.join(root, 'web/tools/stamp-site.mjs'), stage, next, '1.0.1'], { encoding: 'utf8' }).trim();
    return { next, cache };
}

// Polls across the reloads of an update until the page runs `version`; a
// look that lands in the middle of a reload fails and is tried again.
function waitForVersion(tab, version) {
    return poll(() => tab.evaluate(wanted => 'ready' in document.documentElement.dataset
        && document.querySelector('meta[name="quintaro-version"]').content === wanted, version).catch(() => false),
    { timeout: 20_000, what: `version ${version}` });
}

test(`${engineName}: a new version published is what the next start runs, whole, and the old cache goes`, { timeout: 90_000 }, async () => {
    const { next, cache } = nextVersion();
    const server = await startServer(site);
    const context = await engine.newContext();
    const first = await context.open(server.origin);
    await controlled(first);
    assert.equal(await first.evaluate(() => document.querySelector('meta[name="quintaro-version"]').content), '1.0.0');

    server.root = next;
    // Opened before the first closes: a browser keeps a window open.
    const tab = await context.open(server.origin);
    await first.close();
    await waitForVersion(tab, '1.0.1');
    await baixaWorks(tab);

    const running = await tab.evaluate(async () => ({
        scripts: [...(globalThis.quintaroNext ?? [])].sort(),
        style: getComputedStyle(document.documentElement).getPropertyValue('--quintaro-next').trim(),
        caches: await caches.keys(),
    }));
    // Every module of the page, as web/ holds them (the workers are not
    // modules of the page).
    const workers = new Set(['sw.js', 'decoder-worker.js']);
    const modules = fs.readdirSync(path.join(root, 'web')).filter(name => name.endsWith('.js') && !workers.has(name)).sort();
    assert.ok(modules.length > 0);
    assert.deepEqual(running.scripts, modules);
    assert.equal(running.style, '1');
    assert.equal(running.caches.length, 1);
    assert.ok(running.caches[0].endsWith(` ${cache}`), running.caches[0]);

    // Every file kept is the new version's, byte for byte.
    const kept = await tab.evaluate(async () => {
        const store = await caches.open((await caches.keys())[0]);
        const files = {};
        for (const request of await store.keys()) {
            const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await (await store.match(request)).arrayBuffer()));
            // The page is kept under its folder's address.
            files[new URL(request.url).pathname.slice(1) || 'index.html'] = [...digest].map(b => b.toString(16).padStart(2, '0')).join('');
        }
        return files;
    });
    const published = fs.readdirSync(next).filter(name => name !== 'sw.js').sort();
    assert.deepEqual(Object.keys(kept).sort(), published);
    for (const name of published)
        assert.equal(kept[name], createHash('sha256').update(fs.readFileSync(path.join(next, name))).digest('hex'), name);
    await context.close();
    await server.stop();
});
