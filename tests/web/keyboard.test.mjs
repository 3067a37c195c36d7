// The phone's keyboard: every field's Enter key says "next" and moves to the
// next enabled field, the last one's says "done" and does Baixa; in MAC ANM
// it does Trocar. In Chromium alone: the page's own handling of a key, the
// same in every engine.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launch, newContext, openApp, pageErrors, site, startServer } from './harness.mjs';

let browser, server, page;

before(async () => {
    browser = await launch();
    server = await startServer(site);
    page = await openApp(await newContext(browser, { viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true }), server.origin);
}, { timeout: 60_000 });

after(async () => {
    await browser?.close();
    await server?.stop();
}, { timeout: 60_000 });

// The enabled fields of each page under a kind, in the order Enter visits them.
const CASES = [
    { tab: 'pgFTTH', kind: 'rdbManu', baixa: 'btnBaixa', memo: 'memBaixa', order: ['edtTecnico', 'edtMatRet', 'edtMatUtil', 'edtPAC', 'edtPorta',
        'edtLuzPoste', 'edtLuzInterna', 'edtLuzSistema', 'edtDown1', 'edtUp1', 'edtDown2', 'edtUp2', 'edtMedia', 'edtObs'] },
    { tab: 'pgPAC', kind: 'rdbCanc2', baixa: 'btnBaixa2', memo: 'memBaixa2', order: ['edtTecnico2', 'edtMatRet2', 'edtPAC2', 'edtPorta2', 'edtObs2'] },
    { tab: 'pgRADIO', kind: 'rdbInstMud3', baixa: 'btnBaixa3', memo: 'memBaixa3', order: ['edtTecnico3', 'edtMatRet3', 'edtMatUtil3', 'edtSinal', 'edtCCQ',
        'edtLatitude3', 'edtLongitude3', 'edtDown5', 'edtUp5', 'edtDown6', 'edtUp6', 'edtMedia3', 'edtObs3'] },
];

for (const c of CASES) {
    test(`Chromium: ${c.tab} under ${c.kind}: Enter goes through the enabled fields, "next" on each, and "done" on the last does Baixa`, { timeout: 30_000 }, async () => {
        await page.click(`#tab-${c.tab}`);
        await page.click(`label:has(> #${c.kind})`);
        const hints = await page.locator(`#${c.tab} [data-field]:enabled`).evaluateAll(inputs => inputs.map(input => [input.id, input.enterKeyHint]));
        assert.deepEqual(hints, c.order.map((id, i) => [id, i === c.order.length - 1 ? 'done' : 'next']));
        await page.focus(`#${c.order[0]}`);
        const visited = [];
        for (let i = 0; i < c.order.length; ++i) {
            visited.push(await page.evaluate(() => document.activeElement.id));
            await page.keyboard.type(`${i}`);
            await page.keyboard.press('Enter');
        }
        assert.deepEqual(visited, c.order);
        assert.equal(await page.evaluate(() => document.activeElement.id), c.baixa);
        const lines = (await page.inputValue(`#${c.memo}`)).split('\n');
        assert.equal(lines[1], 'Responsável: 0');
        assert.equal(lines.at(-1), `Observações: ${c.order.length - 1}`, 'nothing typed was cut by a line break');
        assert.deepEqual(await pageErrors(page), []);
    });
}

test('Chromium: Enter in MAC ANM does Trocar', { timeout: 30_000 }, async () => {
    await page.click('#tab-pgMAC');
    await page.fill('#edtMAC1', '00-1a-2b-3c-4d-5e');
    await page.focus('#edtMAC1');
    await page.keyboard.press('Enter');
    assert.equal(await page.inputValue('#edtMAC2'), '00:1a:2b:3c:4d:5e');
    assert.deepEqual(await pageErrors(page), []);
});
