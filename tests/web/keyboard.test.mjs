// The phone's keyboard: every field's Enter key says "next" and moves to the
// next enabled field, the last one's says "done" and does Baixa; in MAC ANM
// it does Trocar. In Chromium alone: the page's own handling of a key, the
// same in every engine.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { fieldIds, formLogic } from './form-logic.mjs';
import { pageErrors } from './harness.mjs';
import { phoneApp } from './phone-app.mjs';

const app = phoneApp();
const logic = await formLogic();

// The enabled fields of each page under a kind, in the order Enter visits them.
const CASES = [
    { tab: 'pgFTTH', kind: 'rdbManu', baixa: 'btnBaixa', memo: 'memBaixa', order: fieldIds(logic, 'tabFTTH', 'skManu') },
    { tab: 'pgPAC', kind: 'rdbCanc2', baixa: 'btnBaixa2', memo: 'memBaixa2', order: fieldIds(logic, 'tabPAC', 'skCanc') },
    { tab: 'pgRADIO', kind: 'rdbInstMud3', baixa: 'btnBaixa3', memo: 'memBaixa3', order: fieldIds(logic, 'tabRADIO', 'skInstMud') },
];

for (const c of CASES) {
    test(`Chromium: ${c.tab} under ${c.kind}: Enter goes through the enabled fields, "next" on each, and "done" on the last does Baixa`, { timeout: 30_000 }, async () => {
        await app.page.click(`#tab-${c.tab}`);
        await app.page.click(`label:has(> #${c.kind})`);
        const hints = await app.page.locator(`#${c.tab} [data-field]:enabled`).evaluateAll(inputs => inputs.map(input => [input.id, input.enterKeyHint]));
        assert.deepEqual(hints, c.order.map((id, i) => [id, i === c.order.length - 1 ? 'done' : 'next']));
        await app.page.focus(`#${c.order[0]}`);
        const visited = [];
        for (let i = 0; i < c.order.length; ++i) {
            visited.push(await app.page.evaluate(() => document.activeElement.id));
            await app.page.keyboard.type(`${i}`);
            await app.page.keyboard.press('Enter');
        }
        assert.deepEqual(visited, c.order);
        assert.equal(await app.page.evaluate(() => document.activeElement.id), c.baixa);
        const lines = (await app.page.inputValue(`#${c.memo}`)).split('\n');
        assert.equal(lines[1], 'Responsável: 0');
        assert.equal(lines.at(-1), `Observações: ${c.order.length - 1}`, 'nothing typed was cut by a line break');
        assert.deepEqual(await pageErrors(app.page), []);
    });
}

test('Chromium: Enter in MAC ANM does Trocar', { timeout: 30_000 }, async () => {
    await app.page.click('#tab-pgMAC');
    await app.page.fill('#edtMAC1', '00-1a-2b-3c-4d-5e');
    await app.page.focus('#edtMAC1');
    await app.page.keyboard.press('Enter');
    assert.equal(await app.page.inputValue('#edtMAC2'), '00:1a:2b:3c:4d:5e');
    assert.deepEqual(await pageErrors(app.page), []);
});
