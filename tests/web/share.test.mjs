// Compartilhar hands the text Copiar copies to the phone's share sheet,
// and is shown only where the browser can share. No share sheet can run
// here: navigator.share is stood in for before the page loads, where the
// engine's driver can run a script that early (Chromium, Firefox); in every
// engine the button is checked against what the engine itself offers.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { clipboardText } from './lib/clipboard.mjs';
import { engineName, engineAndSite } from './lib/engines.mjs';
import { answerShare, refused, shareStandIn, shared, sharing } from './lib/share-stand-in.mjs';

const { engine, server } = await engineAndSite();
const earlyScripts = engineName !== 'webkit';
const WEBKIT_SKIP = !earlyScripts && 'WebKitGTK\'s driver runs no script before the page\'s own';

const shownButtons = tab => tab.evaluate(() => [...document.querySelectorAll('[data-action="compartilhar"]')]
    .map(button => button.getClientRects().length > 0));
const said = (tab, text) => tab.waitFor(t => document.querySelector('.page:not([hidden]) .send-status').textContent === t, text);

test(`${engineName}: Compartilhar is shown exactly where the engine can share`, { timeout: 60_000 }, async () => {
    const context = await engine.newContext({ width: 412, height: 915 });
    const tab = await context.open(server.origin);
    const canShare = await tab.evaluate(() => typeof navigator.share === 'function');
    for (const page of ['pgFTTH', 'pgPAC', 'pgRADIO', 'pgMAC']) {
        await tab.click(`#tab-${page}`);
        const shown = await tab.evaluate(id => document.querySelector(`#${id} [data-action="compartilhar"]`).getClientRects().length > 0, page);
        assert.equal(shown, canShare, page);
    }
    assert.deepEqual(await tab.errors(), []);
    await context.close();
});

test(`${engineName}: Compartilhar hands over what Copiar copies, on a service page and on the MAC page`, { timeout: 60_000, skip: WEBKIT_SKIP }, async () => {
    const context = await engine.newContext({ width: 412, height: 915, beforeLoad: shareStandIn });
    const tab = await context.open(server.origin);
    // The shown page's button; the others are on hidden pages.
    assert.deepEqual(await shownButtons(tab), [true, false, false, false]);

    await tab.click('#tab-pgRADIO');
    await tab.click('#btnCompartilhar3');
    await said(tab, 'Nada a compartilhar: toque em Baixa primeiro.');
    await tab.fill('#edtTecnico3', 'Ana 📡');
    await tab.fill('#edtSinal', '-61');
    await tab.click('#btnBaixa3');
    await tab.click('#btnCopiar3');
    await said(tab, 'Texto copiado.');
    const copied = await clipboardText(tab);
    await tab.click('#btnCompartilhar3');
    await sharing(tab);
    assert.deepEqual(await shared(tab), [{ text: copied }]);
    assert.ok(copied.startsWith('*****Instalação/Mudança*****\nResponsável: Ana 📡\n'), copied);
    await answerShare(tab, 'ok');
    await said(tab, '');

    await tab.click('#tab-pgMAC');
    await tab.fill('#edtMAC1', '00-1a-2b-3c-4d-5e');
    await tab.click('#btnTrocar');
    await tab.click('#btnCompartilharMAC');
    await sharing(tab);
    assert.deepEqual((await shared(tab))[1], { text: '00:1a:2b:3c:4d:5e' });
    await answerShare(tab, 'ok');
    assert.deepEqual(await refused(tab), []);
    assert.deepEqual(await tab.errors(), []);
    await context.close();
});

test(`${engineName}: a share cancelled says nothing; one that fails says so, and Copiar still works`, { timeout: 60_000, skip: WEBKIT_SKIP }, async () => {
    const context = await engine.newContext({ width: 412, height: 915, beforeLoad: shareStandIn });
    const tab = await context.open(server.origin);
    await tab.fill('#edtTecnico', 'Rui');
    await tab.click('#btnBaixa');
    await tab.click('#btnCopiar');
    await said(tab, 'Texto copiado.');

    await tab.click('#btnCompartilhar');
    await sharing(tab);
    await answerShare(tab, 'AbortError');
    await said(tab, '');

    await tab.click('#btnCompartilhar');
    await sharing(tab);
    await answerShare(tab, 'DataError');
    await said(tab, 'Não foi possível compartilhar.');
    await tab.click('#btnCopiar');
    await said(tab, 'Texto copiado.');
    assert.ok((await clipboardText(tab)).includes('Responsável: Rui\n'));
    assert.deepEqual(await refused(tab), []);
    assert.deepEqual(await tab.errors(), []);
    await context.close();
});

test(`${engineName}: a second tap while the share sheet is open is ignored, and the first share's answer is what shows`, { timeout: 60_000, skip: WEBKIT_SKIP }, async () => {
    const context = await engine.newContext({ width: 412, height: 915, beforeLoad: shareStandIn });
    const tab = await context.open(server.origin);
    await tab.fill('#edtTecnico', 'Rui');
    await tab.click('#btnBaixa');
    await tab.click('#btnCompartilhar');
    await sharing(tab);
    // The stand-in refuses a share while one is open, as the real one.
    assert.equal(await tab.evaluate(() => navigator.share({ text: 'x' }).then(() => 'shared', error => error.name)), 'InvalidStateError');
    await tab.evaluate(() => { window.quintaroShare.refused = []; });
    // The page's handler has run by the time the tap returns.
    await tab.click('#btnCompartilhar');
    assert.deepEqual(await refused(tab), []);
    assert.equal(await tab.evaluate(() => document.querySelector('.page:not([hidden]) .send-status').textContent), '');
    await answerShare(tab, 'ok');
    await said(tab, '');
    // Once it has ended, the next tap shares again.
    await tab.click('#btnCompartilhar');
    await sharing(tab);
    assert.equal((await shared(tab)).length, 2);
    await answerShare(tab, 'AbortError');
    assert.deepEqual(await tab.errors(), []);
    await context.close();
});
