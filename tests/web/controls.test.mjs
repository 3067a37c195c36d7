// Every control carries the desktop's name as its id and is found by its
// role and its caption or label; fields leave what is typed alone, and the
// fields of numbers bring up the numeric keypad.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { formLogic } from './form-logic.mjs';
import { launch, newContext, openApp, pageErrors, site, startServer } from './harness.mjs';

let browser, server, page;

before(async () => {
    browser = await launch();
    server = await startServer(site);
    page = await openApp(await newContext(browser), server.origin);
}, { timeout: 60_000 });

after(async () => {
    await browser?.close();
    await server?.stop();
}, { timeout: 60_000 });

const { logic, facts } = await formLogic();

// Each page's controls: the desktop's, and "Ler código" beside the fields a
// label's code goes into; [id, role, accessible name].
const fields = tab => logic.tabFields(tab).map(name => [facts.field(name).controls[tab], 'textbox', facts.field(name).label]);
const PAGES = [
    { tab: 'FTTH', pageId: 'pgFTTH', controls: [
        ['rdbInstMud', 'radio', 'Instalação/Mudança'], ['rdbManu', 'radio', 'Manutenção'],
        ...fields('tabFTTH'), ['memBaixa', 'textbox', 'Conclusão:'], ['btnBaixa', 'button', 'Baixa'],
        ['btnLimparCampos', 'button', 'Limpar Campos'], ['btnCopiar', 'button', 'Copiar'], ['btnUsarGPS', 'button', 'Usar GPS'],
        ['btnLerMatRet', 'button', 'Ler código: Material Retirado'], ['btnLerMatUtil', 'button', 'Ler código: Material Utilizado'],
    ] },
    { tab: 'PAC', pageId: 'pgPAC', controls: [
        ['rdbInstMud2', 'radio', 'Instalação/Mudança'], ['rdbManu2', 'radio', 'Manutenção'],
        ['rdbCanc2', 'radio', 'Cancelamento'],
        ...fields('tabPAC'), ['memBaixa2', 'textbox', 'Conclusão:'], ['btnBaixa2', 'button', 'Baixa'],
        ['btnLimparCampos2', 'button', 'Limpar Campos'], ['btnCopiar2', 'button', 'Copiar'], ['btnUsarGPS2', 'button', 'Usar GPS'],
        ['btnLerMatRet2', 'button', 'Ler código: Material Retirado'], ['btnLerMatUtil2', 'button', 'Ler código: Material Utilizado'],
    ] },
    { tab: 'RÁDIO', pageId: 'pgRADIO', controls: [
        ['rdbInstMud3', 'radio', 'Instalação/Mudança'], ['rdbManu3', 'radio', 'Manutenção'],
        ['rdbCanc3', 'radio', 'Cancelamento'],
        ...fields('tabRADIO'), ['memBaixa3', 'textbox', 'Conclusão:'], ['btnBaixa3', 'button', 'Baixa'],
        ['edtLimparCampos3', 'button', 'Limpar Campos'], ['btnCopiar3', 'button', 'Copiar'], ['btnUsarGPS3', 'button', 'Usar GPS'],
        ['btnLerMatRet3', 'button', 'Ler código: Material Retirado'], ['btnLerMatUtil3', 'button', 'Ler código: Material Utilizado'],
    ] },
    { tab: 'MAC', pageId: 'pgMAC', controls: [
        ['edtMAC1', 'textbox', 'MAC ANM:'], ['btnTrocar', 'button', 'Trocar'], ['edtMAC2', 'textbox', 'MAC CAD:'],
        ['btnCopiarMAC', 'button', 'Copiar'], ['btnLerMAC1', 'button', 'Ler código: MAC ANM'],
    ] },
];

test('Chromium only (its accessibility tree): each page holds the desktop\'s controls and its Ler código buttons, by id, role and name, and nothing else', { timeout: 30_000 }, async () => {
    assert.equal(await page.getAttribute('html', 'lang'), 'pt-BR');
    for (const { tab, pageId, controls } of PAGES) {
        const tabButton = page.getByRole('tab', { name: tab, exact: true });
        assert.equal(await tabButton.getAttribute('aria-controls'), pageId);
        await tabButton.click();
        const panel = page.getByRole('tabpanel', { name: tab, exact: true });
        assert.equal(await panel.getAttribute('id'), pageId);
        for (const [id, role, name] of controls)
            assert.equal(await panel.getByRole(role, { name, exact: true }).getAttribute('id'), id, `${tab}: ${role} "${name}"`);
        // Cancelar of "Usar GPS" shows only while a position is awaited;
        // Compartilhar only where the browser can share (Chromium on Linux
        // cannot).
        const present = await panel.locator('input, textarea, button').evaluateAll(all => all.filter(c => !c.hidden).map(c => c.id));
        assert.deepEqual(present.sort(), controls.map(([id]) => id).sort(), `${tab}: controls`);
    }
    assert.deepEqual(await pageErrors(page), []);
});

test('Chromium only: every field keeps what is typed: no autocorrection, capitals, completion or spelling but a name\'s capitals and Observações\' spelling help; numbers bring the numeric keypad', { timeout: 30_000 }, async () => {
    const fields = await page.locator('input[type="text"], textarea[data-field]').evaluateAll(all => all.map(input => ({
        id: input.id,
        field: input.dataset.field ?? null,
        attributes: ['autocomplete', 'autocorrect', 'autocapitalize', 'spellcheck'].map(a => input.getAttribute(a)),
        inputmode: input.getAttribute('inputmode'),
        pattern: input.getAttribute('pattern'),
        maxlength: input.getAttribute('maxlength'),
    })));
    const keyboard = field => (field ? facts.field(field).keyboard : 'kbText');
    // The service pages' fields and the MAC page's two.
    assert.equal(fields.length, [...logic.tabs.keys()].reduce((sum, tab) => sum + logic.tabFields(tab).length, 0) + 2);
    // A name gets capitals on its words; remarks are prose.
    const typing = { kbNames: ['off', 'off', 'words', 'false'], kbProse: ['off', 'on', 'sentences', 'true'] };
    for (const f of fields) {
        assert.deepEqual(f.attributes, typing[keyboard(f.field)] ?? ['off', 'off', 'off', 'false'], f.id);
        assert.equal(f.inputmode, keyboard(f.field) === 'kbNumbers' ? 'decimal' : null, f.id);
        assert.equal(f.pattern, null, `${f.id} validates nothing`);
        assert.equal(f.maxlength, null, `${f.id} has no length limit`);
    }
    // Whatever goes into a number field stays as typed.
    await page.getByRole('tab', { name: 'FTTH', exact: true }).click();
    const light = page.getByRole('textbox', { name: 'Luz Poste:' });
    await light.fill('-19,5 dBm?');
    assert.equal(await light.inputValue(), '-19,5 dBm?');
    assert.deepEqual(await pageErrors(page), []);
});

test('Chromium only: the arrow keys move between the tabs, round the ends', { timeout: 30_000 }, async () => {
    const tab = name => page.getByRole('tab', { name, exact: true });
    await tab('FTTH').click();
    await tab('FTTH').press('ArrowRight');
    assert.equal(await tab('PAC').getAttribute('aria-selected'), 'true');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'PAC');
    await tab('PAC').press('ArrowLeft');
    await tab('FTTH').press('ArrowLeft');
    assert.equal(await tab('MAC').getAttribute('aria-selected'), 'true');
    assert.ok(await page.locator('#pgMAC').isVisible());
    assert.ok(await page.locator('#pgFTTH').isHidden());
    assert.deepEqual(await pageErrors(page), []);
});

test('Chromium only (its accessibility tree): every status region is in the tree while empty, so that its next message is announced', { timeout: 30_000 }, async () => {
    const statuses = await page.locator('[role="status"]').evaluateAll(all => all.map(s => s.textContent));
    assert.ok(statuses.length > 0 && statuses.every(text => text === ''), 'the statuses start empty');
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    await cdp.detach();
    // The pages not shown are hidden, and their regions with them.
    const shownStatuses = await page.locator('[role="status"]').evaluateAll(all => all.filter(s => !s.closest('[hidden], dialog:not([open])')).length);
    const inTree = nodes.filter(node => node.role?.value === 'status' && !node.ignored);
    assert.equal(inTree.length, shownStatuses);
});

test('Chromium only: a field focused while under the sticky header comes out with its caption below it', { timeout: 30_000 }, async () => {
    await page.setViewportSize({ width: 360, height: 740 });
    await page.getByRole('tab', { name: 'FTTH', exact: true }).click();
    for (const name of ['Técnico Responsável:', 'Luz Poste:', 'Observações:']) {
        const field = page.getByRole('textbox', { name, exact: true });
        // The page scrolled so that the field's top lies under the header.
        await field.evaluate(f => window.scrollBy(0, f.getBoundingClientRect().top - 20));
        await field.focus();
        const [captionTop, headerBottom] = await field.evaluate(f => [f.labels[0].getBoundingClientRect().top,
            document.querySelector('header').getBoundingClientRect().bottom]);
        assert.ok(captionTop >= headerBottom, `${name}'s caption at ${captionTop}, the header down to ${headerBottom}`);
    }
});
