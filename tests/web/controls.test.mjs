// Every control carries the desktop's name as its id and is found by its
// role and its caption or label; fields leave what is typed alone, and the
// fields of numbers bring up the numeric keypad.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { chromiumAlone } from './lib/chromium-alone.mjs';
import { formLogic } from './lib/form-logic.mjs';

let engine, server, page;

before(async () => {
    ({ engine, server } = await chromiumAlone());
    page = await (await engine.newContext()).open(server.origin);
}, { timeout: 60_000 });

after(async () => {
    await engine?.close();
    await server?.stop();
}, { timeout: 60_000 });

const attribute = (selector, name) => page.evaluate((s, n) => document.querySelector(s).getAttribute(n), selector, name);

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
    assert.equal(await attribute('html', 'lang'), 'pt-BR');
    for (const { tab, pageId, controls } of PAGES) {
        const [tabButton, ...more] = await page.idsByRole('tab', tab);
        assert.deepEqual(more, [], `one tab "${tab}"`);
        assert.equal(await attribute(`#${tabButton}`, 'aria-controls'), pageId);
        await page.click(`#${tabButton}`);
        assert.deepEqual(await page.idsByRole('tabpanel', tab), [pageId]);
        for (const [id, role, name] of controls)
            assert.deepEqual(await page.idsByRole(role, name, `#${pageId}`), [id], `${tab}: ${role} "${name}"`);
        // Cancelar of "Usar GPS" shows only while a position is awaited;
        // Compartilhar only where the browser can share (Chromium on Linux
        // cannot).
        const present = await page.evaluate(id => [...document.querySelectorAll(`#${id} :is(input, textarea, button)`)].filter(c => !c.hidden).map(c => c.id), pageId);
        assert.deepEqual(present.sort(), controls.map(([id]) => id).sort(), `${tab}: controls`);
    }
    assert.deepEqual(await page.errors(), []);
});

test('Chromium only: every field keeps what is typed: no autocorrection, capitals, completion or spelling but a name\'s capitals and Observações\' spelling help; numbers bring the numeric keypad', { timeout: 30_000 }, async () => {
    const fields = await page.evaluate(() => [...document.querySelectorAll('input[type="text"], textarea[data-field]')].map(input => ({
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
    await page.click('#tab-pgFTTH');
    const [light] = await page.idsByRole('textbox', 'Luz Poste:', '#pgFTTH');
    await page.fill(`#${light}`, '-19,5 dBm?');
    assert.equal(await page.value(`#${light}`), '-19,5 dBm?');
    assert.deepEqual(await page.errors(), []);
});

test('Chromium only: the arrow keys move between the tabs, round the ends', { timeout: 30_000 }, async () => {
    // A key pressed on a tab, as a keyboard's user focused on it does.
    const press = async (id, key) => {
        await page.evaluate(i => document.getElementById(i).focus(), id);
        await page.key(key);
    };
    await page.click('#tab-pgFTTH');
    await press('tab-pgFTTH', 'ArrowRight');
    assert.equal(await attribute('#tab-pgPAC', 'aria-selected'), 'true');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'PAC');
    await press('tab-pgPAC', 'ArrowLeft');
    await press('tab-pgFTTH', 'ArrowLeft');
    assert.equal(await attribute('#tab-pgMAC', 'aria-selected'), 'true');
    assert.ok(await page.shown('#pgMAC'));
    assert.ok(!await page.shown('#pgFTTH'));
    assert.deepEqual(await page.errors(), []);
});

test('Chromium only (its accessibility tree): every status region is in the tree while empty, so that its next message is announced', { timeout: 30_000 }, async () => {
    const statuses = await page.evaluate(() => [...document.querySelectorAll('[role="status"]')].map(s => s.textContent));
    assert.ok(statuses.length > 0 && statuses.every(text => text === ''), 'the statuses start empty');
    const session = await page.devtools();
    const { nodes } = await session.send('Accessibility.getFullAXTree');
    await session.detach();
    // The pages not shown are hidden, and their regions with them.
    const shownStatuses = await page.evaluate(() => [...document.querySelectorAll('[role="status"]')].filter(s => !s.closest('[hidden], dialog:not([open])')).length);
    const inTree = nodes.filter(node => node.role?.value === 'status' && !node.ignored);
    assert.equal(inTree.length, shownStatuses);
});

test('Chromium only: a field focused while under the sticky header comes out with its caption below it', { timeout: 30_000 }, async () => {
    await page.resize(360, 740);
    await page.click('#tab-pgFTTH');
    for (const name of ['Técnico Responsável:', 'Luz Poste:', 'Observações:']) {
        const [field] = await page.idsByRole('textbox', name, '#pgFTTH');
        // The page scrolled so that the field's top lies under the header.
        await page.evaluate(id => window.scrollBy(0, document.getElementById(id).getBoundingClientRect().top - 20), field);
        await page.evaluate(id => document.getElementById(id).focus(), field);
        const [captionTop, headerBottom] = await page.evaluate(id => [document.getElementById(id).labels[0].getBoundingClientRect().top,
            document.querySelector('header').getBoundingClientRect().bottom], field);
        assert.ok(captionTop >= headerBottom, `${name}'s caption at ${captionTop}, the header down to ${headerBottom}`);
    }
});
