// "Ler código" in every engine, its camera stood in for after the page has
// loaded (the page asks for one only when the button is pressed): a camera
// refused, missing or not offered at all says so and loses nothing; a
// canvas showing a label, captured as a video stream, is read by the
// decoder's worker as a camera's frames would be, and the stream ends with
// the view; nothing read after the view is left fills the field; a long code
// stays inside a phone's screen; Foto, pressed, reads the still chosen, a
// large one at 2048 px, and says so of a file that is no picture. Chromium's own camera, fed a video file, is tried by
// tests/web/camera.test.mjs. In the engine QUINTARO_ENGINE names.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { engineName, engineAndSite } from './lib/engines.mjs';
import { screenshots } from './lib/harness.mjs';
import { WIFI_NETWORK, WIFI_PASSWORD, enlarged, makeLabels, notAPhoto } from './lib/labels.mjs';
import { FIELDS, NO_CAMERA, NO_CODE_PHOTO, REAR_CAMERA, REFUSALS, labelCamera, readerView, watchDecoder } from './lib/reader-helpers.mjs';

const labels = makeLabels();
const { engine, server } = await engineAndSite();
const context = await engine.newContext({ width: 412, height: 915 });
const tab = await context.open(server.origin);
const view = readerView({ evaluate: (fn, ...args) => tab.evaluate(fn, ...args), waitFor: (fn, ...args) => tab.waitFor(fn, ...args) });
const { MAC, MAT_UTIL_FTTH, MAT_RET_PAC, MAT_UTIL_PAC, MAT_RET_RADIO } = FIELDS;

const png = label => fs.readFileSync(labels[label].png).toString('base64');

// A fresh page whose camera shows `label` (or is refused, for null), its
// decoder watched, and the fields the reader fills empty (the page keeps
// them through a reload).
async function withLabelCamera(label, decoder = {}) {
    await tab.reload();
    if (label === null)
        await tab.evaluate(REFUSALS[0].standIn);
    else
        await tab.evaluate(labelCamera, png(label));
    await tab.evaluate(watchDecoder, decoder);
    await tab.evaluate(() => {
        for (const input of document.querySelectorAll('#edtMAC1, #edtMAC2, .with-button [data-field]')) {
            input.value = '';
            input.dispatchEvent(new Event('input', { bubbles: true }));
        }
    });
}

for (const refusal of REFUSALS) {
    test(`${engineName}, camera ${refusal.name}: the view says so, offers Foto; after it typing goes on, nothing lost`, { timeout: 60_000 }, async () => {
        await tab.reload();
        await tab.evaluate(refusal.standIn);
        await tab.click(MAT_UTIL_PAC.tab);
        await tab.fill(MAT_UTIL_PAC.input, 'cabo drop');
        await tab.click(MAT_UTIL_PAC.button);
        await tab.waitFor(() => document.querySelector('#dlgLer .scan-status').textContent !== 'Abrindo a câmera…');
        assert.equal(await view.status(), NO_CAMERA);
        // The stand-in took: the page asked it, for the rear camera alone,
        // or looked for it.
        const { asked } = await view.camera();
        if (refusal.name.startsWith('not offered'))
            assert.ok(asked.length > 0 && asked.every(ask => ask === 'looked'), JSON.stringify(asked));
        else
            assert.deepEqual(asked, [REAR_CAMERA]);
        assert.equal(await tab.evaluate(() => document.querySelector('#dlgLer [data-action="foto"]').getClientRects().length > 0), true);
        await tab.key('Escape');
        await view.closed();
        assert.equal(await tab.value(MAT_UTIL_PAC.input), 'cabo drop');
        await tab.type(MAT_UTIL_PAC.input, 'cabo drop 50 m');
        assert.equal(await tab.value(MAT_UTIL_PAC.input), 'cabo drop 50 m');
        assert.deepEqual(await tab.errors(), []);
    });
}

test(`${engineName}: a camera showing a QR label fills MAC ANM and MAC CAD, and the camera ends`, { timeout: 60_000 }, async () => {
    await withLabelCamera('mac-qr');
    await tab.click(MAC.tab);
    await tab.click(MAC.button);
    await view.closed();
    assert.equal(await tab.value('#edtMAC1'), 'A4-2B-8C-D0-E1-FF');
    assert.equal(await tab.value('#edtMAC2'), 'A4:2B:8C:D0:E1:FF');
    await view.cameraEnded();
    assert.deepEqual((await view.camera()).asked, [REAR_CAMERA]);
    assert.deepEqual(await tab.errors(), []);
});

test(`${engineName}: a camera showing a MAC and a serial lists both for a material field; the one picked goes in`, { timeout: 60_000 }, async () => {
    await withLabelCamera('mac-and-serial');
    await tab.click(MAT_RET_RADIO.tab);
    await tab.click(MAT_RET_RADIO.button);
    await tab.waitFor(() => document.querySelectorAll('#dlgLer .candidates button').length > 0);
    assert.deepEqual((await view.candidates()).sort(), ['001A2B3C4D5E', 'ZTEGC1234567']);
    await view.cameraEnded();
    assert.equal(await tab.value(MAT_RET_RADIO.input), '');
    await tab.evaluate(() => [...document.querySelectorAll('#dlgLer .candidates button')].find(b => b.textContent === 'ZTEGC1234567').id = 'serialPicked');
    await tab.click('#serialPicked');
    await view.closed();
    assert.equal(await tab.value(MAT_RET_RADIO.input), 'ZTEGC1234567');
    assert.deepEqual(await tab.errors(), []);
});

// A material field holding several codes shows them all, wrapping and
// growing as Observações does; after a read, and after a code it already
// holds, the focus goes to the next field, not back to "Ler código" (whose
// Enter would open the reader again); the same code read once more is said
// once more.
const CODES_HELD = [
    { name: 'a code added', typed: 'ALCL12345678, 012345678905, 001A2B3C4D5E', said: 'Lido: ZTEGC1234567' },
    { name: 'a code it holds', typed: 'ALCL12345678, ZTEGC1234567, 001A2B3C4D5E', said: 'Já está no campo: ZTEGC1234567' },
];
for (const c of CODES_HELD) {
    test(`${engineName}: a material field holding several codes shows them all, and after ${c.name} the focus goes to the next field`, { timeout: 60_000 }, async () => {
        await withLabelCamera('serial-datamatrix');
        await tab.click(MAT_RET_PAC.tab);
        await tab.click('label:has(> #rdbInstMud2)');
        await tab.fill(MAT_RET_PAC.input, 'curto');
        const oneLine = await tab.evaluate(id => document.querySelector(id).getBoundingClientRect().height, MAT_RET_PAC.input);
        await tab.fill(MAT_RET_PAC.input, c.typed);
        await tab.click(MAT_RET_PAC.button);
        await view.closed();
        await tab.waitFor(text => document.getElementById('status').textContent === text, c.said);
        const box = await tab.evaluate(id => {
            const field = document.querySelector(id);
            return { value: field.value, height: field.getBoundingClientRect().height, scroll: field.scrollHeight, client: field.clientHeight,
                scrollWidth: field.scrollWidth, clientWidth: field.clientWidth, focused: document.activeElement.id };
        }, MAT_RET_PAC.input);
        assert.ok(box.value.includes('ZTEGC1234567') && box.value.startsWith(c.typed.split(',')[0]), box.value);
        assert.ok(box.height > oneLine * 1.5, `${oneLine} px for one line, ${box.height} px for "${box.value}"`);
        assert.ok(box.scroll <= box.client + 1 && box.scrollWidth <= box.clientWidth + 1, JSON.stringify(box));
        assert.equal(box.focused, 'edtMatUtil2');
        // The same code read again: a message the same as the last is said
        // again, emptied first.
        await tab.evaluate(() => {
            const status = document.getElementById('status');
            window.quintaroHeard = [];
            new MutationObserver(() => window.quintaroHeard.push(status.textContent)).observe(status, { childList: true, characterData: true, subtree: true });
        });
        await tab.click(MAT_RET_PAC.button);
        await view.closed();
        const again = 'Já está no campo: ZTEGC1234567';
        const heard = c.said === again ? ['', again] : [again];
        await tab.waitFor(n => window.quintaroHeard.length >= n, heard.length);
        assert.deepEqual(await tab.evaluate(() => window.quintaroHeard), heard);
        assert.deepEqual(await tab.errors(), []);
    });
}

// The decoder's answer that would fill MAC ANM is held, and handed on the
// moment the dialog loses its open attribute: before its close event, which
// comes in a later task. The view has ended by then.
const releaseOnClose = () => {
    const dialog = document.getElementById('dlgLer');
    window.quintaroReleased = false;
    new MutationObserver(() => {
        if (!dialog.open && !window.quintaroReleased) {
            window.quintaroReleased = true;
            window.quintaroDecoder.release();
        }
    }).observe(dialog, { attributes: true, attributeFilter: ['open'] });
};

const WAYS_OUT = [
    { name: 'Cancelar', leave: () => tab.click('#dlgLer [data-action="fechar-leitura"]') },
    { name: 'Escape', leave: () => tab.key('Escape') },
    // What a phone's Back asks of an open dialog, where the engine has it.
    { name: 'Back (the dialog asked to close)', leave: () => tab.evaluate(() => document.getElementById('dlgLer').requestClose()),
        offered: () => typeof HTMLDialogElement.prototype.requestClose === 'function' },
];

for (const way of WAYS_OUT) {
    test(`${engineName}: a code read as the view is left by ${way.name} fills nothing`, { timeout: 60_000 }, async t => {
        // The first answer passes (the code seen once), the second is held.
        await withLabelCamera('mac-qr', { holdFrom: 2 });
        if (way.offered && !await tab.evaluate(way.offered)) {
            t.skip(`${engineName} has no requestClose`);
            return;
        }
        await tab.evaluate(releaseOnClose);
        await tab.click(MAC.tab);
        await tab.click(MAC.button);
        await tab.waitFor(() => window.quintaroDecoder.held.length === 1);
        await way.leave();
        await tab.waitFor(() => window.quintaroReleased);
        await view.closed();
        assert.equal(await tab.value('#edtMAC1'), '');
        assert.equal(await tab.value('#edtMAC2'), '');
        await view.cameraEnded();
        assert.deepEqual(await tab.errors(), []);
    });
}

test(`${engineName}: a view closed and opened again at once reads on, the first one's close event ending nothing`, { timeout: 60_000 }, async () => {
    await withLabelCamera('mac-qr');
    await tab.click(MAC.tab);
    await tab.evaluate(() => {
        document.getElementById('btnLerMAC1').click();
        document.getElementById('dlgLer').close();
        document.getElementById('btnLerMAC1').click();
    });
    await view.closed();
    assert.equal(await tab.value('#edtMAC1'), 'A4-2B-8C-D0-E1-FF');
    await view.cameraEnded();
    assert.deepEqual(await tab.errors(), []);
});

// A Wi-Fi QR, one long run without blanks, on a 360 px screen: refused by
// MAC ANM, listed for a material field, it wraps inside the dialog.
const WIFI = `WIFI:S:${WIFI_NETWORK};T:WPA;P:${WIFI_PASSWORD};;`;
const LONG = [
    { field: MAC, shown: () => tab.waitFor(() => document.querySelector('#dlgLer .scan-status').textContent.endsWith(': não é um MAC')),
        check: async () => assert.deepEqual((await view.status()).replace(': não é um MAC', '').split(', ').sort(), [WIFI, 'ZTEGC1234567']) },
    { field: MAT_RET_PAC, shown: () => tab.waitFor(() => document.querySelectorAll('#dlgLer .candidates button').length === 2),
        check: async () => assert.deepEqual((await view.candidates()).sort(), [WIFI, 'ZTEGC1234567']) },
];

for (const long of LONG) {
    test(`${engineName}, 360 px wide: a long Wi-Fi code read for ${long.field.input} wraps inside the reader's dialog`, { timeout: 60_000 }, async () => {
        await tab.resize(360, 740);
        try {
            await withLabelCamera('wifi-and-serial');
            await tab.click(long.field.tab);
            await tab.click(long.field.button);
            await long.shown();
            await long.check();
            const box = await tab.evaluate(() => {
                const dialog = document.getElementById('dlgLer');
                return { right: dialog.getBoundingClientRect().right, view: innerWidth, scroll: dialog.scrollWidth, client: dialog.clientWidth };
            });
            assert.ok(box.right <= box.view && box.scroll <= box.client, JSON.stringify(box));
            await tab.screenshot(path.join(screenshots, engineName, `reader-long-${long.field.name}.png`), { whole: false });
            await tab.key('Escape');
            await view.closed();
        } finally {
            await tab.resize(412, 915);
        }
        assert.deepEqual(await tab.errors(), []);
    });
}

// Foto pressed where the camera is refused (camera.test.mjs has it let a
// live camera go), the phone's picker caught (its click counted and
// cancelled, so that no picker opens), then the still chosen as the picker
// gives it, read by the same worker.
const catchPicker = () => {
    window.quintaroPicker = 0;
    document.getElementById('fileFoto').addEventListener('click', event => {
        window.quintaroPicker += 1;
        event.preventDefault();
    });
};

const PHOTOS = [
    { label: 'mac-code128', field: MAC, filled: '00-1A-2B-3C-4D-5E' },
    { label: 'serial-datamatrix', field: MAT_UTIL_FTTH, filled: 'ZTEGC1234567' },
    { label: 'no-code', field: MAT_RET_PAC, says: NO_CODE_PHOTO },
    { label: 'mac-code128', name: 'a 4096 px photo of the mac-code128 label', file: () => enlarged(labels['mac-code128'].png, 4096),
        field: MAC, filled: '00-1A-2B-3C-4D-5E', readAt: { width: 2048, height: 1152 } },
    { name: 'a file that is no picture', file: notAPhoto, field: MAC, says: 'Não foi possível abrir a foto. Tente outra ou digite.' },
];

for (const photo of PHOTOS) {
    test(`${engineName}: Foto of ${photo.name ?? `the ${photo.label} label`}: ${photo.filled ?? photo.says}`, { timeout: 60_000 }, async () => {
        await withLabelCamera(null);
        await tab.evaluate(catchPicker);
        await tab.click(photo.field.tab);
        await tab.click(photo.field.button);
        await view.says(NO_CAMERA);
        await tab.click('#dlgLer [data-action="foto"]');
        assert.equal(await tab.evaluate(() => window.quintaroPicker), 1, 'the picker asked for');
        assert.equal(await view.status(), '');
        assert.equal(await view.open(), true);
        await tab.upload('#fileFoto', photo.file?.() ?? labels[photo.label].png);
        if (photo.filled) {
            await view.closed();
            assert.equal(await tab.value(photo.field.input), photo.filled);
        } else {
            await view.says(photo.says);
            assert.equal(await tab.value(photo.field.input), '');
            await tab.key('Escape');
        }
        if (photo.readAt)
            assert.deepEqual(await tab.evaluate(() => window.quintaroDecoder.sent), [photo.readAt]);
        assert.deepEqual(await tab.errors(), []);
    });
}

test(`${engineName}: Ler código is there exactly when its field is`, { timeout: 60_000 }, async () => {
    await tab.reload();
    await tab.click('#tab-pgPAC');
    const enabled = () => tab.evaluate(() => ['edtMatRet2', 'btnLerMatRet2', 'edtMatUtil2', 'btnLerMatUtil2']
        .map(id => !document.getElementById(id).disabled));
    assert.deepEqual(await enabled(), [true, true, true, true]);
    await tab.click('label:has(> #rdbCanc2)');
    const [matRet, , matUtil] = await enabled();
    assert.deepEqual(await enabled(), [matRet, matRet, matUtil, matUtil]);
    assert.equal(matUtil, false, 'Cancelamento leaves Material Utilizado out');
    await tab.click('label:has(> #rdbInstMud2)');
    assert.deepEqual(await enabled(), [true, true, true, true]);
    assert.deepEqual(await tab.errors(), []);
});

test(`${engineName}: a second code read after a reload is set apart by ", " as before it, the codes read being kept with the draft`, { timeout: 60_000 }, async () => {
    const readByFoto = async label => {
        await tab.evaluate(REFUSALS[0].standIn);
        await tab.evaluate(catchPicker);
        await tab.click(MAT_UTIL_FTTH.tab);
        await tab.click(MAT_UTIL_FTTH.button);
        await view.says(NO_CAMERA);
        await tab.click('#dlgLer [data-action="foto"]');
        await tab.upload('#fileFoto', labels[label].png);
        await view.closed();
    };
    await withLabelCamera(null);
    await readByFoto('serial-datamatrix');
    assert.equal(await tab.value(MAT_UTIL_FTTH.input), 'ZTEGC1234567');
    await tab.reload();
    await readByFoto('mac-code128');
    assert.equal(await tab.value(MAT_UTIL_FTTH.input), 'ZTEGC1234567, 001A2B3C4D5E');
    assert.deepEqual(await tab.errors(), []);
});
