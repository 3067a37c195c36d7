// Copiar puts exactly the closing text on the clipboard, each line followed
// by a line break, the last included; on the MAC page, the converted
// address. The clipboard is read back as a user would: pasted, with the
// keys, into a box of its own.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { clipboardText, setClipboard } from './lib/clipboard.mjs';
import { engineName, engineAndSite } from './lib/engines.mjs';

const { engine, server } = await engineAndSite();
const context = await engine.newContext({ width: 412, height: 915 });
const tab = await context.open(server.origin);

const said = text => tab.waitFor(t => document.querySelector('.page:not([hidden]) .send-status').textContent === t, text);
const noErrors = async () => assert.deepEqual(await tab.errors(), []);

test(`${engineName}: Copiar on a service page copies the closing text whole and says so`, { timeout: 60_000 }, async () => {
    await tab.click('#tab-pgPAC');
    await tab.click('label:has(> #rdbCanc2)');
    await tab.fill('#edtTecnico2', 'José 📡');
    await tab.fill('#edtMatRet2', ' ');
    await tab.fill('#edtObs2', '  fim  ');
    await tab.click('#btnBaixa2');
    await setClipboard(tab, 'antes');
    await tab.click('#btnCopiar2');
    await said('Texto copiado.');
    assert.equal(await clipboardText(tab),
        '*****Cancelamento*****\nResponsável: José 📡\nMaterial Retirado:  \nPAC: \nPorta: \nObservações:   fim  \n');

    await noErrors();
});

test(`${engineName}: Copiar with no closing text yet leaves the clipboard alone`, { timeout: 60_000 }, async () => {
    await tab.click('#tab-pgRADIO');
    await setClipboard(tab, 'antes');
    await tab.click('#btnCopiar3');
    await said('Nada a copiar: toque em Baixa primeiro.');
    assert.equal(await clipboardText(tab), 'antes');

    await noErrors();
});

test(`${engineName}: Copiar on the MAC page copies MAC CAD as it reads`, { timeout: 60_000 }, async () => {
    await tab.click('#tab-pgMAC');
    await tab.type('#edtMAC1', '00-1a-2B-3c-4D-5e');
    await tab.click('#btnTrocar');
    await tab.click('#btnCopiarMAC');
    await said('Texto copiado.');
    assert.equal(await clipboardText(tab), '00:1a:2B:3c:4D:5e');
    await noErrors();
});
