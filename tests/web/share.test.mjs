// Compartilhar hands the text Copiar copies to the phone's share sheet,
// and is shown only where the browser can share. No share sheet can run
// here: navigator.share is stood in for before the page loads, where the
// engine's driver can run a script that early (Chromium, Firefox); in every
// engine the button is checked against what the engine itself offers.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { clipboardText } from './clipboard.mjs';
import { engineName, engineAndSite } from './engines.mjs';

const { engine, server } = await engineAndSite();
const earlyScripts = engineName !== 'webkit';
const WEBKIT_SKIP = !earlyScripts && 'WebKitGTK\'s driver runs no script before the page\'s own';

// What the share sheet would be given, and how it answers: "ok", or the
// name of the error it fails with ("AbortError" when the user cancels).
function shareStandIn() {
    window.quintaroShare = { shared: [], answer: 'ok' };
    navigator.share = async data => {
        window.quintaroShare.shared.push(data);
        if (window.quintaroShare.answer !== 'ok')
            throw new DOMException('stand-in', window.quintaroShare.answer);
    };
}

const shownButtons = tab => tab.evaluate(() => [...document.querySelectorAll('[data-action="compartilhar"]')]
    .map(button => button.getClientRects().length > 0));
const said = (tab, text) => tab.waitFor(t => document.getElementById('status').textContent === t, text);

test(`${engineName}: Compartilhar is shown exactly where the engine can share`, { timeout: 60_000 }, async () => {
    const context = await engine.newContext({ width: 412, height: 915 });
    const tab = await context.open(server.origin);
    const canShare = await tab.evaluate(() => typeof navigator.share === 'function');
    for (const page of ['pgFTTH', 'pgPAC', 'pgRADIO', 'pgMAC']) {
        await tab.click(`#tab-${page}`);
        const shown = await tab.evaluate(id => document.querySelector(`#${id} [data-action="compartilhar"]`).getClientRects().length > 0, page);
        assert.equal(shown, canShare, page);
    }
    await context.close();
});

test(`${engineName}: Compartilhar hands over what Copiar copies, on a service page and on the MAC page`, { timeout: 60_000, skip: WEBKIT_SKIP }, async () => {
    const context = await engine.newContext({ width: 412, height: 915, beforeLoad: shareStandIn });
    const tab = await context.open(server.origin);
    // The shown page's button; the others are on hidden pages.
    assert.deepEqual(await shownButtons(tab), [true, false, false, false]);

    await tab.click('#tab-pgRADIO');
    await tab.click('#btnCompartilhar3');
    await said(tab, 'Nada a compartilhar.');
    await tab.fill('#edtTecnico3', 'Ana 📡');
    await tab.fill('#edtSinal', '-61');
    await tab.click('#btnBaixa3');
    await tab.click('#btnCopiar3');
    await said(tab, 'Texto copiado.');
    const copied = await clipboardText(tab);
    await tab.click('#btnCompartilhar3');
    await tab.waitFor(() => window.quintaroShare.shared.length === 1);
    assert.deepEqual(await tab.evaluate(() => window.quintaroShare.shared), [{ text: copied }]);
    assert.ok(copied.startsWith('*****Instalação/Mudança*****\nResponsável: Ana 📡\n'), copied);

    await tab.click('#tab-pgMAC');
    await tab.fill('#edtMAC1', '00-1a-2b-3c-4d-5e');
    await tab.click('#btnTrocar');
    await tab.click('#btnCompartilharMAC');
    await tab.waitFor(() => window.quintaroShare.shared.length === 2);
    assert.deepEqual((await tab.evaluate(() => window.quintaroShare.shared))[1], { text: '00:1a:2b:3c:4d:5e' });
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

    await tab.evaluate(() => { window.quintaroShare.answer = 'AbortError'; });
    await tab.click('#btnCompartilhar');
    await tab.waitFor(() => window.quintaroShare.shared.length === 1);
    await said(tab, '');

    await tab.evaluate(() => { window.quintaroShare.answer = 'NotAllowedError'; });
    await tab.click('#btnCompartilhar');
    await said(tab, 'Não foi possível compartilhar.');
    await tab.click('#btnCopiar');
    await said(tab, 'Texto copiado.');
    assert.ok((await clipboardText(tab)).includes('Responsável: Rui\n'));
    assert.deepEqual(await tab.errors(), []);
    await context.close();
});
