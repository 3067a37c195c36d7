// An open app moves to a newer version: it asks for one each time the page
// is shown again, and every open tab, a first visit's too, loads again from
// the new version once it is kept whole, with what was typed; never while
// any tab is busy (a field with the focus, typing, a dialog open, a position
// awaited, a share pending), but once that ends or the tab is hidden, and
// until then the tabs run their own version's files. In the engine
// QUINTARO_ENGINE names.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { engineName, launchEngine, poll } from './lib/engines.mjs';
import { site, startServer } from './lib/harness.mjs';
import { hideAndShow, nextVersion, setVisibility, waitForVersion, waitForWaiting } from './lib/versions.mjs';

let engine, scratch, next;

before(async () => {
    engine = await launchEngine();
    scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quintaro-updates-'));
    ({ next } = nextVersion(scratch));
}, { timeout: 60_000 });

after(async () => {
    await engine?.close();
    fs.rmSync(scratch, { recursive: true, force: true });
}, { timeout: 60_000 });

const version = tab => tab.evaluate(() => document.querySelector('meta[name="quintaro-version"]').content);

// A first visit, with something typed, the worker in control.
async function firstVisit(context, server) {
    const tab = await context.open(server.origin);
    await tab.controlled();
    await tab.type('#edtTecnico', 'Ana');
    await tab.click('#tab-pgPAC');
    await tab.type('#edtObs2', 'fim do serviço');
    return tab;
}

async function typedIsThere(tab) {
    assert.equal(await tab.value('#edtTecnico'), 'Ana');
    assert.equal(await tab.value('#edtObs2'), 'fim do serviço');
    assert.equal(await tab.evaluate(() => document.querySelector('[role="tabpanel"]:not([hidden])').id), 'pgPAC');
}

// Typed key by key, `pause` ms apart, as a technician types on a phone.
async function typeSlowly(tab, text, pause = 60) {
    for (const key of text) {
        await tab.key(key);
        await new Promise(resolve => { setTimeout(resolve, pause); });
    }
}

const focusedId = tab => tab.evaluate(() => document.activeElement?.id ?? null);
// The caches of the version the page runs are still there.
const ownCachesKept = tab => tab.evaluate(async () => {
    const version = document.querySelector('meta[name="quintaro-version"]').content;
    return (await caches.keys()).some(name => name.includes(` ${version}-`));
});

test(`${engineName}: a newer version published while the technician types waits, in every tab, until the typing tab is hidden; then the tabs of a first visit move to it, with what was typed`, { timeout: 90_000 }, async () => {
    const server = await startServer(site);
    try {
        const context = await engine.newContext({ width: 412, height: 915 });
        const tab = await firstVisit(context, server);
        // Another tab: its start asks for a newer version by itself, and
        // finds none yet.
        const workerAsked = () => server.requests.filter(request => request === '/sw.js').length;
        const asked = workerAsked();
        const other = await context.open(server.origin);
        await other.controlled();
        await poll(() => workerAsked() > asked, { what: "the other tab's start to ask for a newer version" });
        assert.deepEqual(await tab.evaluate(() => document.querySelector('footer.version').textContent), 'Quintaro 1.0.0');

        // The app shown again, and typing goes on while the version comes.
        server.root = next;
        await tab.evaluate(() => { window.quintaroSameLoad = true; });
        await tab.click('#edtObs2');
        await hideAndShow(tab);
        await typeSlowly(tab, 'trocado');
        await waitForWaiting(tab);
        await typeSlowly(tab, 'conector');
        assert.equal(await tab.evaluate(() => window.quintaroSameLoad), true);
        assert.equal(await version(tab), '1.0.0');
        assert.equal(await version(other), '1.0.0');
        assert.equal(await tab.value('#edtObs2'), 'fim do serviçotrocadoconector');
        assert.equal(await focusedId(tab), 'edtObs2');
        assert.equal(await ownCachesKept(tab), true);

        await setVisibility(tab, 'hidden');
        await waitForVersion(tab, '1.0.1');
        assert.equal(await tab.value('#edtTecnico'), 'Ana');
        assert.equal(await tab.value('#edtObs2'), 'fim do serviçotrocadoconector');
        assert.deepEqual(await tab.evaluate(() => document.querySelector('footer.version').textContent), 'Quintaro 1.0.1');
        // The other tab, never hidden, moves too.
        await waitForVersion(other, '1.0.1');
        assert.deepEqual(await tab.errors(), []);
        assert.deepEqual(await other.errors(), []);
        await context.close();
    } finally {
        await server.stop();
    }
});

// What keeps the technician mid-task, and how it ends. The stand-ins count
// their calls: the engine's own refusal would say the same.
const TASKS = [
    {
        name: 'the Limpar dialog open',
        start: async tab => {
            await tab.click('#btnLimparCampos2');
            await tab.waitFor(() => document.getElementById('dlgLimpar').open);
        },
        end: tab => tab.click('#dlgLimpar button[value="cancelar"]'),
    },
    {
        name: "the code reader's view open",
        start: async tab => {
            await tab.evaluate(() => {
                window.quintaroCameraAsked = 0;
                MediaDevices.prototype.getUserMedia = () => {
                    window.quintaroCameraAsked += 1;
                    return Promise.reject(new DOMException('no', 'NotAllowedError'));
                };
            });
            await tab.click('#btnLerMatUtil2');
            await tab.waitFor(() => document.querySelector('#dlgLer .scan-status').textContent.startsWith('Sem acesso'));
            assert.equal(await tab.evaluate(() => window.quintaroCameraAsked), 1);
        },
        end: tab => tab.key('Escape'),
    },
    {
        name: 'a position awaited',
        start: async tab => {
            await tab.evaluate(() => {
                window.quintaroPositionAsked = 0;
                Geolocation.prototype.getCurrentPosition = () => { window.quintaroPositionAsked += 1; };
                Geolocation.prototype.watchPosition = () => { window.quintaroPositionAsked += 1; return 1; };
            });
            await tab.click('#btnUsarGPS2');
            await tab.waitFor(() => window.quintaroPositionAsked === 1);
        },
        end: tab => tab.click('#btnCancelarGPS2'),
    },
    {
        name: 'a share pending',
        // The share sheet stood in for before the page loads, held open
        // until the test ends it.
        beforeLoad: () => {
            navigator.share = () => new Promise(resolve => { window.quintaroEndShare = resolve; });
        },
        skip: engineName === 'webkit' && "WebKitGTK's driver runs no script before the page's own",
        start: async tab => {
            await tab.click('#btnBaixa2');
            await tab.click('#btnCompartilhar2');
            await tab.waitFor(() => typeof window.quintaroEndShare === 'function');
        },
        end: tab => tab.evaluate(() => window.quintaroEndShare()),
    },
];

for (const task of TASKS) {
    test(`${engineName}: with ${task.name}, a newer version waits until that ends, running on its own files, then the tab moves to it`, { timeout: 90_000, skip: task.skip }, async () => {
        const server = await startServer(site);
        try {
            const context = await engine.newContext({ width: 412, height: 915, ...(task.beforeLoad ? { beforeLoad: task.beforeLoad } : {}) });
            const tab = await firstVisit(context, server);
            // Loaded again, the page has had no typing and no field has the
            // focus: what keeps it is the task alone.
            await tab.reload();
            await typedIsThere(tab);
            await task.start(tab);
            await tab.evaluate(() => {
                window.quintaroSameLoad = true;
                navigator.serviceWorker.addEventListener('controllerchange', () => { window.quintaroNewer = true; });
            });

            server.root = next;
            await hideAndShow(tab);
            await waitForWaiting(tab);
            // Hidden with the task open, it still waits.
            await hideAndShow(tab);
            assert.equal(await tab.evaluate(() => window.quintaroSameLoad), true);
            assert.equal(await tab.evaluate(() => window.quintaroNewer ?? false), false);
            assert.equal(await version(tab), '1.0.0');
            assert.equal(await ownCachesKept(tab), true);

            await task.end(tab);
            await waitForVersion(tab, '1.0.1');
            await typedIsThere(tab);
            assert.deepEqual(await tab.errors(), []);
            await context.close();
        } finally {
            await server.stop();
        }
    });
}
