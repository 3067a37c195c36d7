// axe-core finds no accessibility violation on any page or in the dialog,
// with the bar's Desfazer and MAC CAD's note shown, on a phone and on a
// wide screen, in the light scheme and the dark one.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';

import { chromiumAlone } from './lib/chromium-alone.mjs';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const SCHEMES = ['light', 'dark'];
const engines = {};
let server;

before(async () => {
    for (const colorScheme of SCHEMES)
        ({ engine: engines[colorScheme], server } = await chromiumAlone({ colorScheme, server }));
}, { timeout: 60_000 });

after(async () => {
    for (const engine of Object.values(engines))
        await engine.close();
    await server?.stop();
}, { timeout: 60_000 });

// The page's policy admits no script from outside: axe comes in through
// the driver, as the page's own code would not.
async function violations(tab) {
    await tab.inject(axeSource);
    return tab.evaluate(async () => (await window.axe.run(document)).violations
        .map(v => `${v.id}: ${v.nodes.map(n => n.target.join(' ')).join(', ')}`));
}

const VIEWS = [['phone 360x740', { width: 360, height: 740, touch: true }], ['wide screen', { width: 1280, height: 800 }]];
for (const [name, options, colorScheme] of VIEWS.flatMap(view => SCHEMES.map(scheme => [...view, scheme]))) {
    test(`Chromium only, ${name}, ${colorScheme} scheme: no violation on any page, filled or empty, nor in the dialog`, { timeout: 60_000 }, async () => {
        const context = await engines[colorScheme].newContext(options);
        const tab = await context.open(server.origin);
        for (const [caption, page] of [['FTTH', 'pgFTTH'], ['PAC', 'pgPAC'], ['RÁDIO', 'pgRADIO'], ['MAC', 'pgMAC']]) {
            await tab.click(`#tab-${page}`);
            assert.deepEqual(await violations(tab), [], caption);
        }
        // MAC CAD from an older MAC ANM, saying so.
        await tab.fill('#edtMAC1', '00-1A-2B-3C-4D-5E');
        await tab.click('#btnTrocar');
        await tab.fill('#edtMAC1', '00-1A-2B-3C-4D-5F');
        assert.deepEqual(await violations(tab), [], 'MAC, MAC CAD from before');
        // A kind that empties a field: the bar with Desfazer, over the page,
        // through Baixa.
        await tab.click('#tab-pgPAC');
        await tab.fill('#edtMatUtil2', 'cabo');
        await tab.click('label:has(> #rdbCanc2)');
        await tab.waitFor(() => document.getElementById('btnDesfazer').getClientRects().length > 0);
        await tab.click('#btnBaixa2');
        assert.deepEqual(await violations(tab), [], 'PAC, Cancelamento, after Baixa, Desfazer offered');
        await tab.click('#btnLimparCampos2');
        await tab.waitFor(() => document.querySelector('dialog[open]') !== null);
        assert.deepEqual(await violations(tab), [], 'dialog');
        assert.deepEqual(await tab.errors(), []);
        await context.close();
    });
}
