// "Ler código" with a camera, in Chromium, which takes a video file as its
// camera: labels made by tests/web/labels.mjs, each read into MAC ANM and
// into a material field; the camera ended on every way out; a refused or
// missing camera; Foto with a still of each label; reading offline.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { launch, newContext, openApp, poll, screenshots, site, startServer, waitReady } from './harness.mjs';
import { makeLabels } from './labels.mjs';

const labels = makeLabels();
let server;
const browsers = new Map();  // label (or '' for no camera) -> browser

before(async () => {
    server = await startServer(site);
}, { timeout: 30_000 });

after(async () => {
    for (const browser of browsers.values())
        await browser.close();
    await server?.stop();
}, { timeout: 60_000 });

// One browser per label, the label's video its camera, granted at once;
// `refused`, the camera asked for refused as a user refuses it.
async function cameraBrowser(label, { refused = false } = {}) {
    const key = `${label} ${refused}`;
    if (!browsers.has(key)) {
        const camera = label === '' ? [] : ['--use-fake-device-for-media-stream', `--use-file-for-fake-video-capture=${labels[label].y4m}`];
        browsers.set(key, await launch([...camera, refused ? '--deny-permission-prompts' : '--use-fake-ui-for-media-stream']));
    }
    return browsers.get(key);
}

// The page's camera streams and the decoder's answers, as the page gets
// them, for the test to look at.
function watchCamera() {
    window.quintaroTest = { streams: [], decoded: 0 };
    const getUserMedia = MediaDevices.prototype.getUserMedia;
    MediaDevices.prototype.getUserMedia = async function (constraints) {
        const stream = await getUserMedia.call(this, constraints);
        window.quintaroTest.streams.push(stream);
        return stream;
    };
    const PageWorker = window.Worker;
    window.Worker = class extends PageWorker {
        constructor(...args) {
            super(...args);
            this.addEventListener('message', () => { window.quintaroTest.decoded += 1; });
        }
    };
}

// `origin`: a site of the test's own, where the shared one will not do.
// `serviceWorkers: 'block'`: a page no service worker takes, as on a
// first visit before the worker is in, or a browser without them.
async function openWithCamera(label, { grant = true, beforeLoad, origin = server.origin, serviceWorkers = 'allow' } = {}) {
    const context = await newContext(await cameraBrowser(label, { refused: !grant }), { viewport: { width: 412, height: 915 }, serviceWorkers });
    if (grant)
        await context.grantPermissions(['camera'], { origin });
    await context.addInitScript(watchCamera);
    if (beforeLoad)
        await context.addInitScript(beforeLoad);
    return { context, page: await openApp(context, origin) };
}

const dialogOpen = page => page.evaluate(() => document.getElementById('dlgLer').open);
const scanStatus = page => page.locator('#dlgLer .scan-status').textContent();
const streams = page => page.evaluate(() => window.quintaroTest.streams.map(s => s.getTracks().map(t => t.readyState)));

// Every track the page was given reads "ended", and there was one at least.
async function cameraEnded(page) {
    await page.waitForFunction(() => window.quintaroTest.streams.every(s => s.getTracks().every(t => t.readyState === 'ended')));
    const all = await streams(page);
    assert.ok(all.length > 0, 'the camera was opened');
    assert.ok(all.flat().every(state => state === 'ended'), JSON.stringify(all));
}

// The decoder has answered `count` more frames than it had.
async function moreFramesRead(page, count) {
    const now = await page.evaluate(() => window.quintaroTest.decoded);
    await page.waitForFunction(wanted => window.quintaroTest.decoded >= wanted, now + count);
}

const MAC = { tab: 'MAC', input: '#edtMAC1', button: '#btnLerMAC1' };
const MAT_RET_PAC = { tab: 'PAC', input: '#edtMatRet2', button: '#btnLerMatRet2' };
const MAT_UTIL_FTTH = { tab: 'FTTH', input: '#edtMatUtil', button: '#btnLerMatUtil' };
const MAT_RET_RADIO = { tab: 'RÁDIO', input: '#edtMatRet3', button: '#btnLerMatRet3' };

// What each label gives each field: the field's text after the read (from
// `typed`, the caret after `caret` characters), a list to pick from, or
// nothing, and what the view says.
const CASES = [
    { label: 'mac-code128', field: MAC, filled: '00-1A-2B-3C-4D-5E', cad: '00:1A:2B:3C:4D:5E' },
    { label: 'mac-qr', field: MAC, typed: '11-22-33-44-55-66', filled: 'A4-2B-8C-D0-E1-FF', cad: 'A4:2B:8C:D0:E1:FF' },
    { label: 'mac-and-serial', field: MAC, filled: '00-1A-2B-3C-4D-5E', cad: '00:1A:2B:3C:4D:5E' },
    { label: 'serial-datamatrix', field: MAC, typed: 'a4-2b', says: 'ZTEGC1234567: não é um MAC' },
    { label: 'two-macs', field: MAC, list: ['00-1A-2B-3C-4D-5E', 'A4-2B-8C-D0-E1-FF'], pick: 'A4-2B-8C-D0-E1-FF', filled: 'A4-2B-8C-D0-E1-FF', cad: 'A4:2B:8C:D0:E1:FF' },
    { label: 'no-code', field: MAC, says: 'Aponte para o código.' },
    { label: 'serial-datamatrix', field: MAT_UTIL_FTTH, typed: 'ONU , fonte', caret: 4, filled: 'ONU ZTEGC1234567, fonte' },
    { label: 'mac-code128', field: MAT_RET_RADIO, filled: '001A2B3C4D5E' },
    { label: 'mac-and-serial', field: MAT_RET_PAC, list: ['001A2B3C4D5E', 'ZTEGC1234567'], pick: 'ZTEGC1234567', filled: 'ZTEGC1234567' },
    { label: 'no-code', field: MAT_RET_PAC, typed: 'cabo', says: 'Aponte para o código.' },
];

async function startReading(page, field, { typed = '', caret = typed.length } = {}) {
    await page.getByRole('tab', { name: field.tab, exact: true }).click();
    await page.locator(field.input).fill(typed);
    await page.locator(field.input).evaluate((input, at) => input.setSelectionRange(at, at), caret);
    await page.locator(field.button).click();
    assert.equal(await dialogOpen(page), true);
}

// The codes listed to pick from, and nothing filled before the pick.
async function listed(page, c) {
    await page.locator('#dlgLer .candidates button').first().waitFor();
    // In the order the decoder found them.
    assert.deepEqual((await page.locator('#dlgLer .candidates button').allTextContents()).sort(), [...c.list].sort());
    assert.equal(await scanStatus(page), 'Vários códigos: escolha um.');
    assert.equal(await page.locator(c.field.input).inputValue(), '', 'nothing filled before the pick');
}

// The view closed on the field filled, and MAC CAD with MAC ANM.
async function filled(page, c) {
    await page.waitForFunction(() => !document.getElementById('dlgLer').open);
    assert.equal(await page.locator(c.field.input).inputValue(), c.filled);
    if (c.cad)
        assert.equal(await page.locator('#edtMAC2').inputValue(), c.cad);
}

for (const c of CASES) {
    const outcome = c.list ? `a list of ${c.list.length}` : c.filled ? `"${c.filled}"` : `nothing ("${c.says}")`;
    test(`Chromium's camera on the ${c.label} label, ${c.field.tab} ${c.field.input}: ${outcome}`, { timeout: 60_000 }, async () => {
        const { context, page } = await openWithCamera(c.label);
        try {
            await startReading(page, c.field, c);
            if (c.list) {
                await listed(page, c);
                await cameraEnded(page);
                await page.screenshot({ path: path.join(screenshots, 'chromium', `camera-${c.label}-list.png`) });
                await page.locator('#dlgLer .candidates button', { hasText: c.pick }).click();
            }
            if (c.filled) {
                await filled(page, c);
                await cameraEnded(page);
                // As typing would: kept through a reload.
                await page.reload();
                await waitReady(page);
                assert.equal(await page.locator(c.field.input).inputValue(), c.filled);
            } else {
                await page.waitForFunction(says => document.querySelector('#dlgLer .scan-status').textContent === says, c.says);
                // Reading goes on, and fills nothing.
                await moreFramesRead(page, 3);
                assert.equal(await scanStatus(page), c.says);
                assert.equal(await dialogOpen(page), true);
                assert.equal(await page.locator(c.field.input).inputValue(), c.typed ?? '');
                await page.screenshot({ path: path.join(screenshots, 'chromium', `camera-${c.label}-${c.field.tab}.png`) });
                await page.getByRole('button', { name: 'Cancelar' }).click();
                await cameraEnded(page);
                assert.equal(await page.locator(c.field.input).inputValue(), c.typed ?? '');
            }
        } finally {
            await context.close();
        }
    });
}

// Each way out of the view, with a label the field does not take, so that
// only the way out closes it.
const WAYS_OUT = [
    { name: 'Cancelar', leave: page => page.locator('#dlgLer').getByRole('button', { name: 'Cancelar' }).click() },
    { name: 'Escape', leave: page => page.keyboard.press('Escape') },
    // What a phone's Back asks of an open dialog.
    { name: 'Back (the dialog asked to close)', leave: page => page.evaluate(() => document.getElementById('dlgLer').requestClose()) },
    { name: 'the dialog closed by the page', leave: page => page.evaluate(() => document.getElementById('dlgLer').close()) },
    { name: 'Foto, which needs the camera', leave: async page => {
        const chooser = page.waitForEvent('filechooser');
        await page.locator('#dlgLer').getByRole('button', { name: 'Foto' }).click();
        await chooser;
    }, staysOpen: true },
];

for (const way of WAYS_OUT) {
    test(`Chromium's camera: ${way.name} ends every track of the camera`, { timeout: 60_000 }, async () => {
        const { context, page } = await openWithCamera('no-code');
        try {
            await startReading(page, MAC);
            await moreFramesRead(page, 1);
            await way.leave(page);
            await cameraEnded(page);
            assert.equal(await dialogOpen(page), way.staysOpen ?? false);
        } finally {
            await context.close();
        }
    });
}

test('Chromium\'s camera: a view closed before the camera answers ends the camera when it comes', { timeout: 60_000 }, async () => {
    const { context, page } = await openWithCamera('no-code');
    try {
        await page.getByRole('tab', { name: 'MAC', exact: true }).click();
        await page.evaluate(() => {
            document.getElementById('btnLerMAC1').click();
            document.getElementById('dlgLer').close();
        });
        await page.waitForFunction(() => window.quintaroTest.streams.length > 0);
        await cameraEnded(page);
        assert.equal(await dialogOpen(page), false);
    } finally {
        await context.close();
    }
});

// Headless Chromium keeps every page visible, behind another tab or
// minimised: the page is told it is hidden, and then shown, as a phone
// tells it when the technician switches apps.
function setVisibility(page, state) {
    return page.evaluate(wanted => {
        if (wanted === 'hidden')
            Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        else
            delete document.visibilityState;
        document.dispatchEvent(new Event('visibilitychange'));
    }, state);
}

test('Chromium\'s camera: a hidden page holds no camera, and takes it again back in view', { timeout: 60_000 }, async () => {
    const { context, page } = await openWithCamera('no-code');
    try {
        await startReading(page, MAC);
        await moreFramesRead(page, 1);
        await setVisibility(page, 'hidden');
        await cameraEnded(page);
        assert.equal(await dialogOpen(page), true);
        await setVisibility(page, 'visible');
        await page.waitForFunction(() => window.quintaroTest.streams.length === 2);
        await moreFramesRead(page, 1);
        assert.deepEqual((await streams(page)).map(s => s.every(state => state === 'live')), [false, true]);
        await page.keyboard.press('Escape');
        await cameraEnded(page);
    } finally {
        await context.close();
    }
});

// Chromium's test camera has no torch: its track is made to offer one, and
// what the page asks of it is kept.
function torchOffered() {
    window.quintaroTorch = [];
    const getUserMedia = MediaDevices.prototype.getUserMedia;
    MediaDevices.prototype.getUserMedia = async function (constraints) {
        const stream = await getUserMedia.call(this, constraints);
        const [track] = stream.getVideoTracks();
        const capabilities = track.getCapabilities();
        track.getCapabilities = () => ({ ...capabilities, torch: true });
        track.applyConstraints = async wanted => { window.quintaroTorch.push(wanted.advanced[0].torch); };
        return stream;
    };
}

test('Chromium\'s camera with a torch: Luz is offered and turns it on and off; without one it is not', { timeout: 60_000 }, async () => {
    const luz = page => page.locator('#dlgLer [data-action="luz"]');
    const { context, page } = await openWithCamera('no-code');
    try {
        await startReading(page, MAC);
        await moreFramesRead(page, 1);
        assert.equal(await luz(page).isVisible(), false);
    } finally {
        await context.close();
    }
    const torch = await openWithCamera('no-code', { beforeLoad: torchOffered });
    try {
        await startReading(torch.page, MAC);
        await luz(torch.page).waitFor();
        await luz(torch.page).click();
        await torch.page.waitForFunction(() => window.quintaroTorch.length === 1);
        assert.equal(await luz(torch.page).getAttribute('aria-pressed'), 'true');
        await luz(torch.page).click();
        await torch.page.waitForFunction(() => window.quintaroTorch.length === 2);
        assert.deepEqual(await torch.page.evaluate(() => window.quintaroTorch), [true, false]);
        assert.equal(await luz(torch.page).getAttribute('aria-pressed'), 'false');
        await torch.page.keyboard.press('Escape');
        await cameraEnded(torch.page);
    } finally {
        await torch.context.close();
    }
});

// No camera granted (Chromium then refuses it), and none at all.
for (const { name, label, grant } of [{ name: 'refused', label: 'mac-code128', grant: false }, { name: 'missing', label: '', grant: true }]) {
    test(`Chromium, camera ${name}: the view says so, offers Foto, and typing still works with nothing lost`, { timeout: 60_000 }, async () => {
        const { context, page } = await openWithCamera(label, { grant });
        try {
            await startReading(page, MAC, { typed: '00-1a' });
            await page.waitForFunction(() => document.querySelector('#dlgLer .scan-status').textContent.startsWith('Sem acesso'));
            assert.equal(await scanStatus(page), 'Sem acesso à câmera. Digite o código ou use Foto.');
            assert.equal(await page.locator('#dlgLer').getByRole('button', { name: 'Foto' }).isVisible(), true);
            await page.keyboard.press('Escape');
            assert.equal(await page.locator(MAC.input).inputValue(), '00-1a');
            await page.locator(MAC.input).press('End');
            await page.locator(MAC.input).pressSequentially('-2b');
            assert.equal(await page.locator(MAC.input).inputValue(), '00-1a-2b');
        } finally {
            await context.close();
        }
    });
}

// A still is read once: no second look, and a label without a code says so.
const PHOTOS = [
    ...CASES.filter(c => c.label !== 'no-code'),
    { label: 'no-code', field: MAC, says: 'Nenhum código na foto. Tente outra ou digite.' },
    { label: 'no-code', field: MAT_RET_PAC, typed: 'cabo', says: 'Nenhum código na foto. Tente outra ou digite.' },
];

for (const c of PHOTOS) {
    const outcome = c.list ? `a list of ${c.list.length}` : c.filled ? `"${c.filled}"` : `nothing ("${c.says}")`;
    test(`Chromium, Foto of the ${c.label} label, ${c.field.tab} ${c.field.input}: ${outcome}`, { timeout: 60_000 }, async () => {
        const { context, page } = await openWithCamera('');
        try {
            await startReading(page, c.field, c);
            const chooser = page.waitForEvent('filechooser');
            await page.locator('#dlgLer').getByRole('button', { name: 'Foto' }).click();
            await (await chooser).setFiles(labels[c.label].png);
            if (c.list) {
                await listed(page, c);
                await page.locator('#dlgLer .candidates button', { hasText: c.pick }).click();
            }
            if (c.filled) {
                await filled(page, c);
            } else {
                await page.waitForFunction(says => document.querySelector('#dlgLer .scan-status').textContent === says, c.says);
                assert.equal(await dialogOpen(page), true);
                assert.equal(await page.locator(c.field.input).inputValue(), c.typed ?? '');
            }
        } finally {
            await context.close();
        }
    });
}

test('Chromium\'s camera, offline after one visit: Ler código loads the decoder from the app\'s cache and reads a label', { timeout: 60_000 }, async () => {
    const own = await startServer(site);
    const { context, page } = await openWithCamera('mac-code128', { origin: own.origin });
    try {
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        // The reader is kept after the page, apart.
        await poll(() => page.evaluate(async () => (await caches.match(new URL('zxing_reader.wasm', location.href).href)) !== undefined),
            { what: 'the reader to be kept' });
        // The network cut, the server still counting what reaches it.
        own.offline = true;
        const asked = own.requests.length;
        await page.reload();
        await waitReady(page);
        await startReading(page, MAC);
        await page.waitForFunction(() => !document.getElementById('dlgLer').open);
        assert.equal(await page.locator(MAC.input).inputValue(), '00-1A-2B-3C-4D-5E');
        // Only the start's look for a newer version.
        assert.deepEqual(own.requests.slice(asked).filter(address => address !== '/sw.js'), [], 'nothing else asked of the network');
    } finally {
        await context.close();
        await own.stop();
    }
});

// The decoder fails to start while its module is missing from the server,
// and starts at the next Ler código once it is back: with the service
// worker (which keeps the reader only whole) and without one (the decoder
// straight from the network, whose failed start is let go).
for (const serviceWorkers of ['allow', 'block']) {
    const how = serviceWorkers === 'allow' ? 'the app kept by its service worker' : 'no service worker';
    test(`Chromium's camera, ${how}, the decoder's module missing: the view says so, the camera ends, the field is as it was; the module back, the next Ler código reads`, { timeout: 60_000 }, async () => {
        const broken = fs.mkdtempSync(path.join(os.tmpdir(), 'quintaro-site-'));
        fs.cpSync(site, broken, { recursive: true });
        fs.rmSync(path.join(broken, 'zxing_reader.wasm'));
        const own = await startServer(broken);
        const { context, page } = await openWithCamera('mac-code128', { origin: own.origin, serviceWorkers });
        try {
            if (serviceWorkers === 'allow')
                await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
            await startReading(page, MAC, { typed: '00-1a' });
            await page.waitForFunction(() => document.querySelector('#dlgLer .scan-status').textContent.startsWith('Não foi possível'));
            assert.equal(await scanStatus(page), 'Não foi possível carregar o leitor de códigos. Digite o código.');
            await cameraEnded(page);
            await page.keyboard.press('Escape');
            assert.equal(await page.locator(MAC.input).inputValue(), '00-1a');

            fs.copyFileSync(path.join(site, 'zxing_reader.wasm'), path.join(broken, 'zxing_reader.wasm'));
            await startReading(page, MAC, { typed: '00-1a' });
            await page.waitForFunction(() => !document.getElementById('dlgLer').open);
            assert.equal(await page.locator(MAC.input).inputValue(), '00-1A-2B-3C-4D-5E');
        } finally {
            await context.close();
            await own.stop();
            fs.rmSync(broken, { recursive: true, force: true });
        }
    });
}
