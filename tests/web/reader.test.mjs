// "Ler código" in every engine, its camera stood in for after the page has
// loaded (the page asks for one only when the button is pressed): a camera
// refused, missing or not offered at all says so and loses nothing; a
// canvas showing a label, captured as a video stream, is read by the
// decoder's worker as a camera's frames would be, and the stream ends with
// the view; Foto reads a still where the camera is refused. Chromium's own
// camera, fed a video file, is tried by tests/web/camera.test.mjs. In the
// engine QUINTARO_ENGINE names.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { test } from 'node:test';

import { engineName, engineAndSite } from './engines.mjs';
import { makeLabels } from './labels.mjs';

const labels = makeLabels();
const { engine, server } = await engineAndSite();
const context = await engine.newContext({ width: 412, height: 915 });
const tab = await context.open(server.origin);

const scanStatus = () => tab.evaluate(() => document.querySelector('#dlgLer .scan-status').textContent);
const dialogOpen = () => tab.evaluate(() => document.getElementById('dlgLer').open);

// Stood in on MediaDevices' prototype: WebKit may drop what is set on
// navigator.mediaDevices itself, when it makes that object anew.
const REFUSALS = [
    { name: 'refused', standIn: () => { MediaDevices.prototype.getUserMedia = () => Promise.reject(new DOMException('no', 'NotAllowedError')); } },
    { name: 'missing', standIn: () => { MediaDevices.prototype.getUserMedia = () => Promise.reject(new DOMException('no', 'NotFoundError')); } },
    { name: 'not offered by the browser', standIn: () => { Object.defineProperty(navigator, 'mediaDevices', { value: undefined, configurable: true }); } },
];

for (const refusal of REFUSALS) {
    test(`${engineName}, camera ${refusal.name}: the view says so, offers Foto; after it typing goes on, nothing lost`, { timeout: 60_000 }, async () => {
        await tab.reload();
        await tab.evaluate(refusal.standIn);
        await tab.click('#tab-pgPAC');
        await tab.fill('#edtMatUtil2', 'cabo drop');
        await tab.click('#btnLerMatUtil2');
        await tab.waitFor(() => document.querySelector('#dlgLer .scan-status').textContent !== 'Abrindo a câmera…');
        assert.equal(await scanStatus(), 'Sem acesso à câmera. Digite o código ou use Foto.');
        assert.equal(await tab.evaluate(() => document.querySelector('#dlgLer [data-action="foto"]').getClientRects().length > 0), true);
        await tab.key('Escape');
        await tab.waitFor(() => !document.getElementById('dlgLer').open);
        assert.equal(await tab.value('#edtMatUtil2'), 'cabo drop');
        await tab.type('#edtMatUtil2', 'cabo drop 50 m');
        assert.equal(await tab.value('#edtMatUtil2'), 'cabo drop 50 m');
    });
}

// A camera that shows `png`: the picture drawn on a canvas, captured as a
// stream, every stream given kept for the test to look at.
function labelCamera(base64) {
    const bytes = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
    window.quintaroStreams = [];
    MediaDevices.prototype.getUserMedia = async () => {
        const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
        const canvas = document.createElement('canvas');
        canvas.width = picture.width;
        canvas.height = picture.height;
        const context = canvas.getContext('2d');
        const stream = canvas.captureStream(15);
        // Drawn again and again: a captured canvas gives frames as it changes.
        const draw = () => {
            if (stream.getTracks().some(track => track.readyState === 'live')) {
                context.drawImage(picture, 0, 0);
                setTimeout(draw, 60);
            }
        };
        draw();
        window.quintaroStreams.push(stream);
        return stream;
    };
}

const allEnded = () => tab.waitFor(() => window.quintaroStreams.length > 0
    && window.quintaroStreams.every(stream => stream.getTracks().every(track => track.readyState === 'ended')));

test(`${engineName}: a camera showing a QR label fills MAC ANM and MAC CAD, and the camera ends`, { timeout: 60_000 }, async () => {
    await tab.reload();
    await tab.evaluate(labelCamera, fs.readFileSync(labels['mac-qr'].png).toString('base64'));
    await tab.click('#tab-pgMAC');
    await tab.click('#btnLerMAC1');
    await tab.waitFor(() => !document.getElementById('dlgLer').open);
    assert.equal(await tab.value('#edtMAC1'), 'A4-2B-8C-D0-E1-FF');
    assert.equal(await tab.value('#edtMAC2'), 'A4:2B:8C:D0:E1:FF');
    await allEnded();
    assert.deepEqual(await tab.errors(), []);
});

test(`${engineName}: a camera showing a MAC and a serial lists both for a material field; the one picked goes in`, { timeout: 60_000 }, async () => {
    await tab.reload();
    await tab.evaluate(labelCamera, fs.readFileSync(labels['mac-and-serial'].png).toString('base64'));
    await tab.click('#tab-pgRADIO');
    await tab.click('#btnLerMatRet3');
    await tab.waitFor(() => document.querySelectorAll('#dlgLer .candidates button').length > 0);
    assert.deepEqual(await tab.evaluate(() => [...document.querySelectorAll('#dlgLer .candidates button')].map(b => b.textContent).sort()),
        ['001A2B3C4D5E', 'ZTEGC1234567']);
    await allEnded();
    assert.equal(await tab.value('#edtMatRet3'), '');
    await tab.evaluate(() => [...document.querySelectorAll('#dlgLer .candidates button')].find(b => b.textContent === 'ZTEGC1234567').id = 'serialPicked');
    await tab.click('#serialPicked');
    await tab.waitFor(() => !document.getElementById('dlgLer').open);
    assert.equal(await tab.value('#edtMatRet3'), 'ZTEGC1234567');
    assert.equal(await dialogOpen(), false);
});

// Foto where the camera is refused: the still, chosen as the phone's picker
// gives it, read by the same worker.
const PHOTOS = [
    { label: 'mac-code128', button: '#btnLerMAC1', tab: '#tab-pgMAC', field: '#edtMAC1', filled: '00-1A-2B-3C-4D-5E' },
    { label: 'serial-datamatrix', button: '#btnLerMatUtil', tab: '#tab-pgFTTH', field: '#edtMatUtil', filled: 'ZTEGC1234567' },
    { label: 'no-code', button: '#btnLerMatRet2', tab: '#tab-pgPAC', field: '#edtMatRet2', says: 'Nenhum código na foto. Tente outra ou digite.' },
];

for (const photo of PHOTOS) {
    test(`${engineName}: Foto of the ${photo.label} label, the camera refused: ${photo.filled ?? photo.says}`, { timeout: 60_000 }, async () => {
        await tab.reload();
        await tab.evaluate(REFUSALS[0].standIn);
        await tab.click(photo.tab);
        await tab.click(photo.button);
        await tab.waitFor(() => document.querySelector('#dlgLer .scan-status').textContent.startsWith('Sem acesso'));
        await tab.upload('#fileFoto', labels[photo.label].png);
        if (photo.filled) {
            await tab.waitFor(() => !document.getElementById('dlgLer').open);
            assert.equal(await tab.value(photo.field), photo.filled);
        } else {
            await tab.waitFor(says => document.querySelector('#dlgLer .scan-status').textContent === says, photo.says);
            assert.equal(await tab.value(photo.field), '');
            await tab.key('Escape');
        }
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
});
