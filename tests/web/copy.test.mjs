// Copiar puts exactly the closing text on the clipboard, each line followed
// by a line break, the last included; on the MAC page, the converted address.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launch, newContext, openApp, site, startServer } from './harness.mjs';

let browser, server, page;

before(async () => {
    browser = await launch();
    server = await startServer(site);
    const context = await newContext(browser);
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.origin });
    page = await openApp(context, server.origin);
}, { timeout: 60_000 });

after(async () => {
    await browser?.close();
    await server?.stop();
}, { timeout: 60_000 });

const clipboard = () => page.evaluate(() => navigator.clipboard.readText());

test('Copiar on a service page copies the closing text whole', { timeout: 30_000 }, async () => {
    await page.getByRole('tab', { name: 'PAC', exact: true }).click();
    const panel = page.locator('#pgPAC');
    await panel.getByRole('radio', { name: 'Cancelamento' }).check();
    await panel.getByRole('textbox', { name: 'Técnico Responsável:' }).fill('José 📡');
    await panel.getByRole('textbox', { name: 'Material Retirado:' }).fill(' ');
    await panel.getByRole('textbox', { name: 'Observações:' }).fill('  fim  ');
    await panel.getByRole('button', { name: 'Baixa' }).click();
    await page.evaluate(() => navigator.clipboard.writeText('antes'));
    await panel.getByRole('button', { name: 'Copiar' }).click();
    await page.getByRole('status').filter({ hasText: 'Texto copiado.' }).waitFor();
    assert.equal(await clipboard(),
        '*****Cancelamento*****\nResponsável: José 📡\nMaterial Retirado:  \nPAC: \nPorta: \nObservações:   fim  \n');
});

test('Copiar with no closing text yet leaves the clipboard alone', { timeout: 30_000 }, async () => {
    await page.getByRole('tab', { name: 'RÁDIO', exact: true }).click();
    await page.evaluate(() => navigator.clipboard.writeText('antes'));
    await page.locator('#pgRADIO').getByRole('button', { name: 'Copiar' }).click();
    await page.getByRole('status').filter({ hasText: 'Nada a copiar.' }).waitFor();
    assert.equal(await clipboard(), 'antes');
});

test('Copiar on the MAC page copies MAC CAD as it reads', { timeout: 30_000 }, async () => {
    await page.getByRole('tab', { name: 'MAC', exact: true }).click();
    await page.getByRole('textbox', { name: 'MAC ANM:' }).fill('00-1a-2B-3c-4D-5e');
    await page.getByRole('button', { name: 'Trocar' }).click();
    await page.locator('#pgMAC').getByRole('button', { name: 'Copiar' }).click();
    await page.getByRole('status').filter({ hasText: 'Texto copiado.' }).waitFor();
    assert.equal(await clipboard(), '00:1a:2B:3c:4D:5e');
});
