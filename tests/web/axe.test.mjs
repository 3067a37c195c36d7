// axe-core finds no accessibility violation on any page or in the dialog,
// with the bar's Desfazer and MAC CAD's note shown, on a phone and on a
// wide screen, in the light scheme and the dark one.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';

import { launch, newContext, openApp, pageErrors, phones, site, startServer } from './lib/harness.mjs';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

let browser, server;

before(async () => {
    browser = await launch();
    server = await startServer(site);
}, { timeout: 60_000 });

after(async () => {
    await browser?.close();
    await server?.stop();
}, { timeout: 60_000 });

// The page's policy admits no script from outside: axe comes in through
// the driver, as the page's own code would not.
async function violations(page) {
    await page.evaluate(axeSource);
    return page.evaluate(async () => (await window.axe.run(document)).violations
        .map(v => `${v.id}: ${v.nodes.map(n => n.target.join(' ')).join(', ')}`));
}

const VIEWS = [['phone 360x740', phones[0].options], ['wide screen', { viewport: { width: 1280, height: 800 } }]];
for (const [name, options, colorScheme] of VIEWS.flatMap(view => [[...view, 'light'], [...view, 'dark']])) {
    test(`Chromium only, ${name}, ${colorScheme} scheme: no violation on any page, filled or empty, nor in the dialog`, { timeout: 60_000 }, async () => {
        const context = await newContext(browser, { ...options, colorScheme });
        const page = await openApp(context, server.origin);
        for (const tab of ['FTTH', 'PAC', 'RÁDIO', 'MAC']) {
            await page.getByRole('tab', { name: tab, exact: true }).click();
            assert.deepEqual(await violations(page), [], tab);
        }
        // MAC CAD from an older MAC ANM, saying so.
        await page.locator('#edtMAC1').fill('00-1A-2B-3C-4D-5E');
        await page.locator('#btnTrocar').click();
        await page.locator('#edtMAC1').fill('00-1A-2B-3C-4D-5F');
        assert.deepEqual(await violations(page), [], 'MAC, MAC CAD from before');
        // A kind that empties a field: the bar with Desfazer, over the page,
        // through Baixa.
        await page.getByRole('tab', { name: 'PAC', exact: true }).click();
        await page.locator('#edtMatUtil2').fill('cabo');
        await page.locator('#rdbCanc2').check();
        await page.locator('#btnDesfazer').waitFor({ state: 'visible' });
        await page.locator('#btnBaixa2').click();
        assert.deepEqual(await violations(page), [], 'PAC, Cancelamento, after Baixa, Desfazer offered');
        await page.locator('#btnLimparCampos2').click();
        await page.getByRole('dialog').waitFor({ state: 'visible' });
        assert.deepEqual(await violations(page), [], 'dialog');
        assert.deepEqual(await pageErrors(page), []);
        await context.close();
    });
}
