// What the desktop window's tests show of its pages, on the web page: the
// kind rules and what they do to the fields, Baixa, Limpar Campos with each
// answer, the MAC page, pasted and dropped text, and pages that never touch
// one another.
import assert from 'node:assert/strict';
import { after, before, beforeEach, test } from 'node:test';

import { launch, newContext, openApp, site, startServer } from './harness.mjs';
import { fillPage, statesByPage } from './page-state.mjs';

let browser, server, context, page;

before(async () => {
    browser = await launch();
    server = await startServer(site);
}, { timeout: 60_000 });

after(async () => {
    await browser?.close();
    await server?.stop();
}, { timeout: 60_000 });

// A fresh tab for each test: its own session storage, so nothing carries over.
beforeEach(async () => {
    await context?.close();
    context = await newContext(browser);
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.origin });
    page = await openApp(context, server.origin);
}, { timeout: 60_000 });

const panel = pageId => page.locator(`#${pageId}`);
const showTab = caption => page.getByRole('tab', { name: caption, exact: true }).click();

// Each page after the action equals the page before, except `pageId`.
async function othersUnchanged(before, pageId) {
    const now = await statesByPage(page);
    for (const other of Object.keys(before).filter(id => id !== pageId))
        assert.deepEqual(now[other], before[other], `page ${other} changed`);
}

const KIND_RULES = [
    { tab: 'FTTH', pageId: 'pgFTTH', kind: 'Manutenção', disabled: ['edtLatitude', 'edtLongitude'] },
    { tab: 'PAC', pageId: 'pgPAC', kind: 'Manutenção', disabled: ['edtLatitude2', 'edtLongitude2'] },
    { tab: 'PAC', pageId: 'pgPAC', kind: 'Cancelamento',
      disabled: ['edtMatUtil2', 'edtLatitude2', 'edtLongitude2', 'edtDown3', 'edtUp3', 'edtDown4', 'edtUp4', 'edtMedia2'] },
    { tab: 'RÁDIO', pageId: 'pgRADIO', kind: 'Manutenção', disabled: ['edtLatitude3', 'edtLongitude3'] },
    { tab: 'RÁDIO', pageId: 'pgRADIO', kind: 'Cancelamento',
      disabled: ['edtMatUtil3', 'edtLatitude3', 'edtLongitude3', 'edtDown5', 'edtUp5', 'edtDown6', 'edtUp6', 'edtMedia3'] },
];

for (const rule of KIND_RULES) {
    test(`${rule.tab}, ${rule.kind}: disables and empties its fields, keeps the rest; Instalação/Mudança enables all again`, { timeout: 30_000 }, async () => {
        await showTab(rule.tab);
        await fillPage(page, rule.pageId);
        await panel(rule.pageId).getByRole('button', { name: 'Baixa' }).click();
        const before = await statesByPage(page);

        await panel(rule.pageId).getByRole('radio', { name: rule.kind }).check();
        let now = (await statesByPage(page))[rule.pageId];
        for (const [id, state] of Object.entries(now).filter(([id]) => id.startsWith('edt'))) {
            if (rule.disabled.includes(id))
                assert.deepEqual(state, { value: '', disabled: true }, id);
            else
                assert.deepEqual(state, before[rule.pageId][id], id);
        }
        // The box keeps the text of the kind selected before.
        const box = Object.keys(now).find(id => id.startsWith('memBaixa'));
        assert.deepEqual(now[box], before[rule.pageId][box]);
        await othersUnchanged(before, rule.pageId);

        await panel(rule.pageId).getByRole('radio', { name: 'Instalação/Mudança' }).check();
        now = (await statesByPage(page))[rule.pageId];
        for (const id of rule.disabled)
            assert.deepEqual(now[id], { value: '', disabled: false }, id);
    });
}

test('Baixa twice shows the closing text once', { timeout: 30_000 }, async () => {
    await page.getByRole('textbox', { name: 'Técnico Responsável:' }).fill('Ana');
    const baixa = panel('pgFTTH').getByRole('button', { name: 'Baixa' });
    await baixa.click();
    const once = await page.inputValue('#memBaixa');
    await baixa.click();
    assert.equal(await page.inputValue('#memBaixa'), once);
    assert.equal(once.split('\n')[1], 'Responsável: Ana');
    assert.equal(once.split('\n').length, 15);
});

const ANSWERS = [
    { how: 'Sim', clears: true, answer: dialog => dialog.getByRole('button', { name: 'Sim' }).click() },
    { how: 'Enter', clears: true, answer: () => page.keyboard.press('Enter') },
    { how: 'Cancelar', clears: false, answer: dialog => dialog.getByRole('button', { name: 'Cancelar' }).click() },
    { how: 'Escape', clears: false, answer: () => page.keyboard.press('Escape') },
];

for (const { how, clears, answer } of ANSWERS) {
    test(`Limpar Campos answered with ${how} ${clears ? 'empties the page, keeping kind and enabled states' : 'changes nothing'}`, { timeout: 30_000 }, async () => {
        await showTab('RÁDIO');
        await fillPage(page, 'pgRADIO');
        await panel('pgRADIO').getByRole('radio', { name: 'Cancelamento' }).check();
        await fillPage(page, 'pgRADIO');
        await panel('pgRADIO').getByRole('button', { name: 'Baixa' }).click();
        const before = await statesByPage(page);

        await panel('pgRADIO').getByRole('button', { name: 'Limpar Campos' }).click();
        const dialog = page.getByRole('dialog', { name: 'Limpar todos os campos?' });
        await dialog.waitFor({ state: 'visible' });
        await answer(dialog);
        await dialog.waitFor({ state: 'hidden' });

        const now = (await statesByPage(page)).pgRADIO;
        for (const [id, state] of Object.entries(now)) {
            if (!clears || id.startsWith('rdb'))
                assert.deepEqual(state, before.pgRADIO[id], id);
            else
                assert.deepEqual(state, { ...before.pgRADIO[id], value: '' }, id);
        }
        assert.equal(now.rdbCanc3.checked, true);
        await othersUnchanged(before, 'pgRADIO');
    });
}

test('MAC: Trocar writes the colon notation, keeps what was typed, and touches no other page', { timeout: 30_000 }, async () => {
    await fillPage(page, 'pgFTTH');
    await showTab('MAC');
    const before = await statesByPage(page);
    const anm = page.getByRole('textbox', { name: 'MAC ANM:' });
    const cad = page.getByRole('textbox', { name: 'MAC CAD:' });
    const trocar = page.getByRole('button', { name: 'Trocar' });
    await anm.fill('aa-BB-0c--dD-');
    await trocar.click();
    assert.equal(await cad.inputValue(), 'aa:BB:0c::dD:');
    assert.equal(await anm.inputValue(), 'aa-BB-0c--dD-');
    assert.equal(await cad.getAttribute('readonly'), '');
    await anm.fill('');
    await trocar.click();
    assert.equal(await cad.inputValue(), '');
    await othersUnchanged(before, 'pgMAC');
});

test('a paste puts each line break as one blank at the selection and drops a trailing one', { timeout: 30_000 }, async () => {
    const tecnico = page.getByRole('textbox', { name: 'Técnico Responsável:' });
    await tecnico.fill('[]');
    await tecnico.evaluate(input => input.setSelectionRange(1, 1));
    await page.evaluate(() => navigator.clipboard.writeText('linha1\r\nlinha2\n'));
    await tecnico.press('Control+V');
    assert.equal(await tecnico.inputValue(), '[linha1 linha2]');
    await panel('pgFTTH').getByRole('button', { name: 'Baixa' }).click();
    assert.equal((await page.inputValue('#memBaixa')).split('\n')[1], 'Responsável: [linha1 linha2]');

    // Every kind of line break, through the event a phone's paste raises,
    // replacing the selected text.
    const obs = page.getByRole('textbox', { name: 'Observações:' });
    await obs.fill('velho');
    await obs.evaluate(input => {
        input.select();
        const data = new DataTransfer();
        data.setData('text/plain', 'a\rb\nc\u2028d\u2029e\u0085f\r\n');
        input.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    });
    assert.equal(await obs.inputValue(), 'a b c d e f');
});

test('text dropped into a field is kept as one line', { timeout: 30_000 }, async () => {
    await showTab('PAC');
    const obs = panel('pgPAC').getByRole('textbox', { name: 'Observações:' });
    await obs.evaluate(input => {
        const data = new DataTransfer();
        data.setData('text/plain', 'cabo\ntrocado\n');
        input.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    });
    assert.equal(await obs.inputValue(), 'cabo trocado');
    // The drop is an edit like typing: the tab's storage has it.
    assert.match(await page.evaluate(() => sessionStorage.getItem('quintaro')), /cabo trocado/);
});
