// Copiar puts exactly the closing text on the clipboard, each line followed
// by a line break, the last included; on the MAC page, the converted
// address. The clipboard is read back as a user would: pasted, with the
// keys, into a box of its own.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { engineName, launchEngine } from './engines.mjs';
import { site, startServer } from './harness.mjs';

let engine, server, context, tab;

before(async () => {
    engine = await launchEngine();
    server = await startServer(site);
    context = await engine.newContext({ width: 412, height: 915 });
    tab = await context.open(server.origin);
}, { timeout: 120_000 });

after(async () => {
    await context?.close();
    await engine?.close();
    await server?.stop();
}, { timeout: 60_000 });

// A box outside the page's fields, whose paste the page leaves alone.
function addBox(text) {
    return tab.evaluate(t => {
        const box = document.createElement('textarea');
        box.id = 'clipboardProbe';
        box.value = t;
        document.body.append(box);
        box.select();
    }, text);
}

async function setClipboard(text) {
    await addBox(text);
    await tab.key('Control+C');
    await tab.evaluate(() => document.getElementById('clipboardProbe').remove());
}

async function clipboard() {
    await addBox('');
    await tab.key('Control+V');
    // Some engines deliver the paste after the keys return.
    const text = await tab.waitFor(() => {
        const box = document.getElementById('clipboardProbe');
        return box.value === '' ? null : box.value;
    });
    await tab.evaluate(() => document.getElementById('clipboardProbe').remove());
    return text;
}

const said = text => tab.waitFor(t => document.getElementById('status').textContent === t, text);

test(`${engineName}: Copiar on a service page copies the closing text whole and says so`, { timeout: 60_000 }, async () => {
    await tab.click('#tab-pgPAC');
    await tab.click('label:has(> #rdbCanc2)');
    await tab.fill('#edtTecnico2', 'José 📡');
    await tab.fill('#edtMatRet2', ' ');
    await tab.fill('#edtObs2', '  fim  ');
    await tab.click('#btnBaixa2');
    await setClipboard('antes');
    await tab.click('#btnCopiar2');
    await said('Texto copiado.');
    assert.equal(await clipboard(),
        '*****Cancelamento*****\nResponsável: José 📡\nMaterial Retirado:  \nPAC: \nPorta: \nObservações:   fim  \n');
});

test(`${engineName}: Copiar with no closing text yet leaves the clipboard alone`, { timeout: 60_000 }, async () => {
    await tab.click('#tab-pgRADIO');
    await setClipboard('antes');
    await tab.click('#btnCopiar3');
    await said('Nada a copiar.');
    assert.equal(await clipboard(), 'antes');
});

test(`${engineName}: Copiar on the MAC page copies MAC CAD as it reads`, { timeout: 60_000 }, async () => {
    await tab.click('#tab-pgMAC');
    await tab.type('#edtMAC1', '00-1a-2B-3c-4D-5e');
    await tab.click('#btnTrocar');
    await tab.click('#btnCopiarMAC');
    await said('Texto copiado.');
    assert.equal(await clipboard(), '00:1a:2B:3c:4D:5e');
    assert.deepEqual(await tab.errors(), []);
});
