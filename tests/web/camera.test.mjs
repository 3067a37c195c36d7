// "Ler código" with a camera, in Chromium, which takes a video file as its
// camera: labels made by tests/web/lib/labels.mjs, each read into MAC ANM and
// into a material field; the camera ended on every way out, and when it
// stops by itself; a refused or missing camera; the torch; Foto with a
// still of each label; reading offline; a decoder that cannot start. No
// test leaves a page error, unhandled rejections included.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { launch, newContext, openApp, poll, screenshots, site, startServer, waitReady } from './lib/harness.mjs';
import { makeLabels } from './lib/labels.mjs';
import {
    FIELDS, MANY, NO_CAMERA, NO_CODE_LIVE, READS, REAR_CAMERA, inPage, labelCamera, outcome, readerView, watchCamera, watchDecoder,
} from './lib/reader-helpers.mjs';

const labels = makeLabels();
const { MAC, MAT_RET_PAC } = FIELDS;
let server;
// One browser at a time, kept while the tests in a row want the same
// camera: asking for another closes it.
let browser = null;

before(async () => {
    server = await startServer(site);
}, { timeout: 30_000 });

after(async () => {
    await browser?.close();
    await server?.stop();
}, { timeout: 60_000 });

// The label's video as the camera, granted at once; `refused`, the camera
// asked for refused as a user refuses it; '' for no camera at all.
async function cameraBrowser(label, refused) {
    const key = `${label} ${refused}`;
    if (browser?.key !== key) {
        await browser?.close();
        browser = null;
        const camera = label === '' ? [] : ['--use-fake-device-for-media-stream', `--use-file-for-fake-video-capture=${labels[label].y4m}`];
        const launched = await launch([...camera, refused ? '--deny-permission-prompts' : '--use-fake-ui-for-media-stream']);
        browser = { key, launched, close: () => launched.close() };
    }
    return browser.launched;
}

// `origin`: a site of the test's own, where the shared one will not do.
// `serviceWorkers: 'block'`: a page no service worker takes, as on a
// first visit before the worker is in, or a browser without them.
// `decoder`: watchDecoder's options. The page's errors are kept in `errors`.
async function openWithCamera(label, { grant = true, beforeLoad, origin = server.origin, serviceWorkers = 'allow', decoder = {} } = {}) {
    const context = await newContext(await cameraBrowser(label, !grant), { viewport: { width: 412, height: 915 }, serviceWorkers });
    if (grant)
        await context.grantPermissions(['camera'], { origin });
    await context.addInitScript(watchCamera);
    await context.addInitScript({ content: inPage(watchDecoder, decoder) });
    if (beforeLoad)
        await context.addInitScript(beforeLoad);
    const errors = [];
    context.on('page', page => page.on('pageerror', error => errors.push(error.message)));
    const page = await openApp(context, origin);
    const view = readerView({ evaluate: (fn, arg) => page.evaluate(fn, arg), waitFor: (fn, arg) => page.waitForFunction(fn, arg) });
    return { context, page, view, errors };
}

// Every track the page was given has ended, and it asked for the rear
// camera without a microphone.
async function cameraEnded(view) {
    await view.cameraEnded();
    const { asked, tracks } = await view.camera();
    assert.ok(tracks.flat().every(state => state === 'ended'), JSON.stringify(tracks));
    for (const constraints of asked)
        assert.deepEqual(constraints, REAR_CAMERA);
}

async function startReading(page, field, { typed = '', caret = typed.length } = {}) {
    await page.click(field.tab);
    await page.locator(field.input).fill(typed);
    await page.locator(field.input).evaluate((input, at) => input.setSelectionRange(at, at), caret);
    await page.locator(field.button).click();
    assert.equal(await page.evaluate(() => document.getElementById('dlgLer').open), true);
}

// The codes listed to pick from, and nothing filled before the pick.
async function listed(page, view, read) {
    await page.locator('#dlgLer .candidates button').first().waitFor();
    // In the order the decoder found them.
    assert.deepEqual((await view.candidates()).sort(), [...read.list].sort());
    assert.equal(await view.status(), MANY);
    assert.equal(await page.locator(read.field.input).inputValue(), '', 'nothing filled before the pick');
}

// The view closed on the field filled, and MAC CAD with MAC ANM.
async function filled(page, view, read) {
    await view.closed();
    assert.equal(await page.locator(read.field.input).inputValue(), read.filled);
    if (read.cad)
        assert.equal(await page.locator('#edtMAC2').inputValue(), read.cad);
    if (read.said)
        assert.equal(await page.locator('#status').textContent(), read.said);
}

// Grouped by label, so that each camera's browser is started once. The
// decoder lists the codes in turn in either order, as a decoder may: two
// frames in a row still agree.
const byLabel = [...READS].sort((a, b) => (a.label === 'no-code') - (b.label === 'no-code') || a.label.localeCompare(b.label));

for (const read of byLabel) {
    test(`Chromium's camera on the ${read.label} label, ${read.field.name} ${read.field.input}: ${outcome(read)}`, { timeout: 60_000 }, async () => {
        const { context, page, view, errors } = await openWithCamera(read.label, { decoder: { flip: true } });
        try {
            await startReading(page, read.field, read);
            if (read.list) {
                await listed(page, view, read);
                await cameraEnded(view);
                await page.screenshot({ path: path.join(screenshots, 'chromium', `camera-${read.label}-list.png`) });
                await page.locator('#dlgLer .candidates button', { hasText: read.pick }).click();
            }
            if (read.filled) {
                await filled(page, view, read);
                await cameraEnded(view);
                // As typing would: kept through a reload.
                await page.reload();
                await waitReady(page);
                assert.equal(await page.locator(read.field.input).inputValue(), read.filled);
            } else {
                await view.says(read.says);
                // Reading goes on, fills nothing, and the status, saying
                // the same, is not written again.
                await page.evaluate(() => {
                    window.quintaroStatusWrites = 0;
                    new MutationObserver(records => { window.quintaroStatusWrites += records.length; })
                        .observe(document.querySelector('#dlgLer .scan-status'), { childList: true, characterData: true, subtree: true });
                });
                await view.moreRead(3);
                assert.equal(await page.evaluate(() => window.quintaroStatusWrites), 0, 'the status written again');
                assert.equal(await view.status(), read.says);
                assert.equal(await view.open(), true);
                assert.equal(await page.locator(read.field.input).inputValue(), read.typed ?? '');
                await page.screenshot({ path: path.join(screenshots, 'chromium', `camera-${read.label}-${read.field.name}.png`) });
                await page.getByRole('button', { name: 'Cancelar' }).click();
                await cameraEnded(view);
                assert.equal(await page.locator(read.field.input).inputValue(), read.typed ?? '');
            }
            assert.deepEqual(errors, []);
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
    { name: 'the page hidden for good (pagehide)', leave: page => page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide'))) },
    { name: 'Foto, which needs the camera', leave: async page => {
        const chooser = page.waitForEvent('filechooser');
        await page.locator('#dlgLer').getByRole('button', { name: 'Foto' }).click();
        await chooser;
    }, staysOpen: true },
];

for (const way of WAYS_OUT) {
    test(`Chromium's camera: ${way.name} ends every track of the camera`, { timeout: 60_000 }, async () => {
        const { context, page, view, errors } = await openWithCamera('no-code');
        try {
            await startReading(page, MAC);
            await view.moreRead(1);
            await way.leave(page);
            await cameraEnded(view);
            assert.equal(await view.open(), way.staysOpen ?? false);
            assert.deepEqual(errors, []);
        } finally {
            await context.close();
        }
    });
}

test('Chromium\'s camera: a view closed before the camera answers ends the camera when it comes', { timeout: 60_000 }, async () => {
    const { context, page, view, errors } = await openWithCamera('no-code');
    try {
        await page.click(MAC.tab);
        await page.evaluate(() => {
            document.getElementById('btnLerMAC1').click();
            document.getElementById('dlgLer').close();
        });
        await page.waitForFunction(() => window.quintaroCamera.streams.length > 0);
        await cameraEnded(view);
        assert.equal(await view.open(), false);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

// A track that ends, or is muted, by itself (another app took the camera):
// the view says so and lets the camera go, staying open for Foto.
for (const event of ['ended', 'mute']) {
    test(`Chromium's camera, its track ${event === 'ended' ? 'ended' : 'muted'} by the phone: the view says the camera stopped and lets it go`, { timeout: 60_000 }, async () => {
        const { context, page, view, errors } = await openWithCamera('no-code');
        try {
            await startReading(page, MAC);
            await view.moreRead(1);
            await page.evaluate(type => window.quintaroCamera.streams[0].getVideoTracks()[0].dispatchEvent(new Event(type)), event);
            await view.says('A câmera foi interrompida. Tente de novo ou use Foto.');
            await cameraEnded(view);
            assert.equal(await view.open(), true);
            assert.equal(await page.locator('#dlgLer').getByRole('button', { name: 'Foto' }).isVisible(), true);
            assert.deepEqual(errors, []);
        } finally {
            await context.close();
        }
    });
}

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
    const { context, page, view, errors } = await openWithCamera('no-code');
    try {
        await startReading(page, MAC);
        await view.moreRead(1);
        await setVisibility(page, 'hidden');
        await cameraEnded(view);
        assert.equal(await view.open(), true);
        await setVisibility(page, 'visible');
        await page.waitForFunction(() => window.quintaroCamera.streams.length === 2);
        await view.moreRead(1);
        assert.deepEqual((await view.camera()).tracks.map(s => s.every(state => state === 'live')), [false, true]);
        await page.keyboard.press('Escape');
        await cameraEnded(view);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

// Chromium's test camera has no torch: its track is made to offer one, and
// what the page asks of it is kept; `works: false`, a torch that fails.
function torchOffered(works) {
    window.quintaroTorch = [];
    if (!window.isSecureContext)
        return;
    const getUserMedia = MediaDevices.prototype.getUserMedia;
    MediaDevices.prototype.getUserMedia = async function (constraints) {
        const stream = await getUserMedia.call(this, constraints);
        const [track] = stream.getVideoTracks();
        const capabilities = track.getCapabilities();
        track.getCapabilities = () => ({ ...capabilities, torch: true });
        track.applyConstraints = async wanted => {
            window.quintaroTorch.push(wanted.advanced[0].torch);
            if (!works)
                throw new DOMException('the torch is busy', 'NotReadableError');
        };
        return stream;
    };
}

const luz = page => page.locator('#dlgLer [data-action="luz"]');

test('Chromium\'s camera with a torch: Luz is offered and turns it on and off; without one it is not', { timeout: 60_000 }, async () => {
    const plain = await openWithCamera('no-code');
    try {
        await startReading(plain.page, MAC);
        await plain.view.moreRead(1);
        assert.equal(await luz(plain.page).isVisible(), false);
    } finally {
        await plain.context.close();
    }
    const { context, page, view, errors } = await openWithCamera('no-code', { beforeLoad: inPage(torchOffered, true) });
    try {
        await startReading(page, MAC);
        await luz(page).waitFor();
        await luz(page).click();
        await page.waitForFunction(() => window.quintaroTorch.length === 1);
        assert.equal(await luz(page).getAttribute('aria-pressed'), 'true');
        await luz(page).click();
        await page.waitForFunction(() => window.quintaroTorch.length === 2);
        assert.deepEqual(await page.evaluate(() => window.quintaroTorch), [true, false]);
        assert.equal(await luz(page).getAttribute('aria-pressed'), 'false');
        await page.keyboard.press('Escape');
        await cameraEnded(view);
        assert.deepEqual([...plain.errors, ...errors], []);
    } finally {
        await context.close();
    }
});

test('Chromium\'s camera, its torch failing: the view says so while nothing is in view, Luz stays off, reading goes on', { timeout: 60_000 }, async () => {
    const { context, page, view, errors } = await openWithCamera('no-code', { beforeLoad: inPage(torchOffered, false) });
    try {
        await startReading(page, MAC);
        await luz(page).click();
        await view.says('Não foi possível acender a luz.');
        await view.moreRead(3);
        assert.equal(await view.status(), 'Não foi possível acender a luz.');
        assert.equal(await luz(page).getAttribute('aria-pressed'), 'false');
        assert.deepEqual(await page.evaluate(() => window.quintaroTorch), [true]);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

// Something the view does not expect (here the camera's track failing to
// say what it offers) leaves the view saying so, the camera let go, and the
// error reported as the page's, not an unhandled rejection.
test('Chromium\'s camera, its track throwing: the view says it has no camera, the camera ends, the error is the page\'s', { timeout: 60_000 }, async () => {
    const throwing = () => {
        if (!window.isSecureContext)
            return;
        const getUserMedia = MediaDevices.prototype.getUserMedia;
        MediaDevices.prototype.getUserMedia = async function (constraints) {
            const stream = await getUserMedia.call(this, constraints);
            stream.getVideoTracks()[0].getCapabilities = () => { throw new Error('capabilities unknown'); };
            return stream;
        };
    };
    const { context, page, view, errors } = await openWithCamera('no-code', { beforeLoad: throwing });
    try {
        await page.evaluate(() => {
            window.quintaroRejections = 0;
            window.addEventListener('unhandledrejection', () => { window.quintaroRejections += 1; });
        });
        await startReading(page, MAC);
        await view.says(NO_CAMERA);
        await cameraEnded(view);
        await poll(() => errors.length > 0, { what: 'the error reported' });
        assert.deepEqual(errors, ['capabilities unknown']);
        assert.equal(await page.evaluate(() => window.quintaroRejections), 0);
    } finally {
        await context.close();
    }
});

// No camera granted (Chromium then refuses it), and none at all.
for (const { name, label, grant } of [{ name: 'refused', label: 'mac-code128', grant: false }, { name: 'missing', label: '', grant: true }]) {
    test(`Chromium, camera ${name}: the view says so, offers Foto, and typing still works with nothing lost`, { timeout: 60_000 }, async () => {
        const { context, page, view, errors } = await openWithCamera(label, { grant });
        try {
            await startReading(page, MAC, { typed: '00-1a' });
            await view.says(NO_CAMERA);
            assert.deepEqual((await view.camera()).asked, [REAR_CAMERA]);
            assert.equal(await page.locator('#dlgLer').getByRole('button', { name: 'Foto' }).isVisible(), true);
            await page.keyboard.press('Escape');
            assert.equal(await page.locator(MAC.input).inputValue(), '00-1a');
            await page.locator(MAC.input).press('End');
            await page.locator(MAC.input).pressSequentially('-2b');
            assert.equal(await page.locator(MAC.input).inputValue(), '00-1a-2b');
            assert.deepEqual(errors, []);
        } finally {
            await context.close();
        }
    });
}

// A camera giving frames larger than the reader needs: each is read at
// 1280 px on its long side, on the one canvas of the page's own.
test('Chromium, a camera of 2560 × 1440: frames read at 1280 × 720, no canvas made per frame, the label still read', { timeout: 60_000 }, async () => {
    const countCanvases = () => {
        window.quintaroCanvases = 0;
        const createElement = Document.prototype.createElement;
        Document.prototype.createElement = function (name, ...rest) {
            if (String(name).toLowerCase() === 'canvas')
                window.quintaroCanvases += 1;
            return createElement.call(this, name, ...rest);
        };
    };
    const { context, page, view, errors } = await openWithCamera('', { beforeLoad: countCanvases });
    try {
        const picture = fs.readFileSync(labels['serial-datamatrix'].png).toString('base64');
        await page.evaluate(inPage(labelCamera, picture, 2));
        await startReading(page, MAC);
        await view.says('ZTEGC1234567: não é um MAC');
        const made = await page.evaluate(() => window.quintaroCanvases);
        await view.moreRead(3);
        assert.equal(await page.evaluate(() => window.quintaroCanvases), made, 'a canvas made while reading');
        const sizes = await page.evaluate(() => window.quintaroDecoder.sent);
        assert.ok(sizes.length >= 4);
        assert.deepEqual(new Set(sizes.map(({ width, height }) => `${width}x${height}`)), new Set(['1280x720']));
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

// A still is read once: no second look, and a label without a code says so.
for (const read of READS) {
    const says = read.saysOfPhoto ?? read.says;
    test(`Chromium, Foto of the ${read.label} label, ${read.field.name} ${read.field.input}: ${outcome({ ...read, says })}`, { timeout: 60_000 }, async () => {
        const { context, page, view, errors } = await openWithCamera('');
        try {
            await startReading(page, read.field, read);
            const chooser = page.waitForEvent('filechooser');
            await page.locator('#dlgLer').getByRole('button', { name: 'Foto' }).click();
            await (await chooser).setFiles(labels[read.label].png);
            if (read.list) {
                await listed(page, view, read);
                await page.locator('#dlgLer .candidates button', { hasText: read.pick }).click();
            }
            if (read.filled) {
                await filled(page, view, read);
            } else {
                await view.says(says);
                assert.equal(await view.open(), true);
                assert.equal(await page.locator(read.field.input).inputValue(), read.typed ?? '');
            }
            assert.deepEqual(errors, []);
        } finally {
            await context.close();
        }
    });
}

test('Chromium\'s camera, offline after one visit: Ler código loads the decoder from the app\'s cache and reads a label', { timeout: 60_000 }, async () => {
    const own = await startServer(site);
    const { context, page, view, errors } = await openWithCamera('mac-code128', { origin: own.origin });
    try {
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        // The reader is kept after the page, apart.
        await poll(() => page.evaluate(async () => (await caches.match(new URL('reader/zxing_reader.wasm', location.href).href)) !== undefined),
            { what: 'the reader to be kept' });
        // The network cut, the server still up and counting what reaches it.
        own.offline = true;
        const asked = own.requests.length;
        await page.reload();
        await waitReady(page);
        await startReading(page, MAC);
        await view.closed();
        assert.equal(await page.locator(MAC.input).inputValue(), '00-1A-2B-3C-4D-5E');
        // Only the start's look for a newer version.
        assert.deepEqual(own.requests.slice(asked).filter(address => address !== '/sw.js'), [], 'nothing else asked of the network');
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
        await own.stop();
    }
});

// The decoder fails to start while a file of it is missing from the
// server, and starts at the next Ler código once it is back: its module,
// with the service worker (which keeps the reader only whole) and without
// one (the decoder straight from the network, whose failed start is let
// go); its worker's script, which does not start at all.
const DECODER_BROKEN = [
    { file: 'reader/zxing_reader.wasm', serviceWorkers: 'allow', how: 'the app kept by its service worker, the decoder\'s module missing' },
    { file: 'reader/zxing_reader.wasm', serviceWorkers: 'block', how: 'no service worker, the decoder\'s module missing' },
    { file: 'reader/decoder-worker.js', serviceWorkers: 'block', how: 'no service worker, the decoder\'s worker missing' },
];

for (const { file, serviceWorkers, how } of DECODER_BROKEN) {
    test(`Chromium's camera, ${how}: the view says so, the camera ends, the field is as it was; the file back, the next Ler código reads`, { timeout: 60_000 }, async () => {
        const broken = fs.mkdtempSync(path.join(os.tmpdir(), 'quintaro-site-'));
        fs.cpSync(site, broken, { recursive: true });
        fs.rmSync(path.join(broken, file));
        const own = await startServer(broken);
        const { context, page, view, errors } = await openWithCamera('mac-code128', { origin: own.origin, serviceWorkers });
        try {
            if (serviceWorkers === 'allow')
                await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
            await startReading(page, MAC, { typed: '00-1a' });
            await view.says('Não foi possível carregar o leitor de códigos. Digite o código.');
            await cameraEnded(view);
            await page.keyboard.press('Escape');
            assert.equal(await page.locator(MAC.input).inputValue(), '00-1a');

            fs.copyFileSync(path.join(site, file), path.join(broken, file));
            await startReading(page, MAC, { typed: '00-1a' });
            await view.closed();
            assert.equal(await page.locator(MAC.input).inputValue(), '00-1A-2B-3C-4D-5E');
            assert.deepEqual(errors, []);
        } finally {
            await context.close();
            await own.stop();
            fs.rmSync(broken, { recursive: true, force: true });
        }
    });
}
