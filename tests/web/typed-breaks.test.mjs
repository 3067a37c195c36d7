// A line break typed, not pasted (a keyboard's or an IME's insertText of
// U+2028, U+2029 or U+0085), keeps one line per field, as the desktop's
// fields keep it: each change goes through the logic's rule for pasted
// text, so that a break typed at the cursor goes, and none reaches the
// closing text. In the engine QUINTARO_ENGINE names.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { engineName, engineAndSite } from './lib/engines.mjs';

const { engine, server } = await engineAndSite();

const BREAKS = [{ name: 'U+2028', text: '\u2028' }, { name: 'U+2029', text: '\u2029' }, { name: 'U+0085', text: '\u0085' }];
const FIELDS = [
    { name: 'Observações', input: '#edtObs' },
    { name: 'Técnico', input: '#edtTecnico' },
    { name: 'Material Utilizado', input: '#edtMatUtil' },
];

test(`${engineName}: a line break typed into a field is not kept, in the field nor in the closing text`, { timeout: 90_000 }, async () => {
    const context = await engine.newContext({ width: 412, height: 915 });
    const tab = await context.open(server.origin);
    for (const field of FIELDS) {
        for (const each of BREAKS) {
            const what = `${each.name} typed into ${field.name}`;
            await tab.type(field.input, `um${each.text}dois${each.text}`);
            assert.equal(await tab.value(field.input), 'umdois', what);
            // The text typed on goes on at the cursor.
            assert.equal(await tab.evaluate(s => document.querySelector(s).selectionStart, field.input), 'umdois'.length, what);
            await tab.click('#btnBaixa');
            const text = await tab.value('#memBaixa');
            assert.match(text, /umdois/, what);
            assert.doesNotMatch(text, /[\u2028\u2029\u0085]/, what);
            await tab.fill(field.input, '');
        }
    }
    await tab.click('#tab-pgMAC');
    await tab.type('#edtMAC1', 'aa\u2028bb');
    assert.equal(await tab.value('#edtMAC1'), 'aabb', 'MAC ANM');
    assert.deepEqual(await tab.errors(), []);
    await context.close();
});
