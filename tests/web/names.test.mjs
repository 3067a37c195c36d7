// The names typed before in Técnico are offered under it on every tab: the
// last five that went into a closing text, the latest first, those that
// begin with what is typed; a tap puts one in, × forgets it; they outlive a
// reload and Limpar, in a key of their own kept as long as the draft. In
// Chromium alone: the page's own lists and storage, the same in every engine.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { pageErrors, waitReady } from './harness.mjs';
import { phoneApp } from './phone-app.mjs';

const app = phoneApp();

const offered = id => app.page.locator(`#${id}-names .name`).allTextContents();

async function baixaWith(tab, n, name) {
    await app.page.click(`#tab-${tab}`);
    await app.page.fill(`#edtTecnico${n}`, name);
    await app.page.click(`#btnBaixa${n}`);
}

test('Chromium: a name that went into a text is offered on every tab, the latest first, five at most, and a tap puts it in', { timeout: 30_000 }, async () => {
    assert.deepEqual(await offered('edtTecnico'), []);
    assert.equal(await app.page.locator('#edtTecnico-names').isVisible(), false);
    for (const name of ['Ana Souza', 'Rui', 'Bia', 'Caio', 'Duda', 'Rui', 'Eva'])
        await baixaWith('pgFTTH', '', name);
    // Typed text is only ever a draft: not offered until a Baixa.
    await app.page.fill('#edtTecnico', 'Zé');
    await app.page.click('#tab-pgPAC');
    await app.page.fill('#edtTecnico2', '');
    assert.deepEqual(await offered('edtTecnico2'), ['Eva', 'Rui', 'Duda', 'Caio', 'Bia']);
    // What is typed narrows the list; the name the field holds is not offered.
    await app.page.fill('#edtTecnico2', 'r');
    assert.deepEqual(await offered('edtTecnico2'), ['Rui']);
    await app.page.click('#edtTecnico2-names .name');
    assert.equal(await app.page.inputValue('#edtTecnico2'), 'Rui');
    assert.equal(await app.page.locator('#edtTecnico2-names').isVisible(), false);
    await app.page.click('#btnBaixa2');
    assert.equal((await app.page.inputValue('#memBaixa2')).split('\n')[1], 'Responsável: Rui');
    assert.deepEqual(await pageErrors(app.page), []);
});

test('Chromium: × forgets a name; the names outlive a reload and Limpar, in a key of their own', { timeout: 30_000 }, async () => {
    await app.page.click('#tab-pgRADIO');
    await app.page.fill('#edtTecnico3', '');
    assert.deepEqual(await offered('edtTecnico3'), ['Rui', 'Eva', 'Duda', 'Caio', 'Bia']);
    await app.page.click('#edtTecnico3-names [aria-label="Esquecer Duda"]');
    assert.deepEqual(await offered('edtTecnico3'), ['Rui', 'Eva', 'Caio', 'Bia']);
    await app.page.click('#edtLimparCampos3');
    await app.page.click('#dlgLimpar button[value="sim"]');
    await app.page.reload();
    await waitReady(app.page);
    assert.deepEqual(await offered('edtTecnico3'), ['Rui', 'Eva', 'Caio', 'Bia']);
    const stored = await app.page.evaluate(() => JSON.parse(localStorage.getItem('quintaro names /')));
    assert.deepEqual(stored.names, ['Rui', 'Eva', 'Caio', 'Bia']);
    assert.ok(Math.abs(stored.changedAt - Date.now()) < 60_000);
    assert.deepEqual(await pageErrors(app.page), []);
});

test('Chromium: names older than the draft is kept are gone at the next start', { timeout: 30_000 }, async () => {
    await app.page.evaluate(() => {
        const record = JSON.parse(localStorage.getItem('quintaro names /'));
        record.changedAt -= 13 * 60 * 60 * 1000;
        localStorage.setItem('quintaro names /', JSON.stringify(record));
    });
    await app.page.reload();
    await waitReady(app.page);
    await app.page.click('#tab-pgRADIO');
    assert.deepEqual(await offered('edtTecnico3'), []);
    assert.equal(await app.page.evaluate(() => localStorage.getItem('quintaro names /')), null);
    assert.deepEqual(await pageErrors(app.page), []);
});
