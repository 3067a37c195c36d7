// What the desktop window's tests show of its pages, on the web page, in
// the engine QUINTARO_ENGINE names: the kind rules and what they do to the
// fields, Baixa, Limpar Campos with each answer, the MAC page, pasted and
// dropped text, and pages that never touch one another.
import assert from 'node:assert/strict';
import { beforeEach, test } from 'node:test';

import { setClipboard } from './lib/clipboard.mjs';
import { engineName, engineAndSite } from './lib/engines.mjs';
import { formLogic } from './lib/form-logic.mjs';
import { fillPage, statesByPage } from './lib/page-state.mjs';

const { engine, server } = await engineAndSite();
const context = await engine.newContext({ width: 412, height: 915 });
let tab;

// A radio button is tapped by its label, the 48 px target that holds it.
// A fresh tab for each test, with what the one before kept removed, so
// nothing carries over. The one before goes once the new one is open (a
// context keeps a tab), and only then is the storage emptied: tabs take in
// each other's changes, so one still open could hand its draft on.
beforeEach(async () => {
    const before = tab;
    tab = await context.open(server.origin);
    await before?.close();
    if (before) {
        await tab.evaluate(() => { localStorage.clear(); sessionStorage.clear(); });
        await tab.reload();
    }
}, { timeout: 60_000 });

const showTab = pageId => tab.click(`[aria-controls="${pageId}"]`);
// A driver's click may return before the page has handled it (WebKit's):
// a kind tapped, its handler run once its radio is checked.
const tapKind = async label => {
    await tab.click(label);
    await tab.waitFor(radio => document.querySelector(radio).checked, label.match(/#\w+/)[0]);
};
// Baixa's work after its frame (the status, the save, the scroll) done.
const afterFrame = () => tab.evaluate(() => new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done)))));
const noErrors = async () => assert.deepEqual(await tab.errors(), []);

// Each page after the action equals the page before, except `pageId`.
async function othersUnchanged(before, pageId) {
    const now = await statesByPage(tab);
    for (const other of Object.keys(before).filter(id => id !== pageId))
        assert.deepEqual(now[other], before[other], `page ${other} changed`);
}

const KIND_RULES = [
    { tab: 'FTTH', pageId: 'pgFTTH', kind: 'label:has(> #rdbManu)', back: 'label:has(> #rdbInstMud)', baixa: '#btnBaixa', disabled: ['edtLatitude', 'edtLongitude'] },
    { tab: 'PAC', pageId: 'pgPAC', kind: 'label:has(> #rdbManu2)', back: 'label:has(> #rdbInstMud2)', baixa: '#btnBaixa2', disabled: ['edtLatitude2', 'edtLongitude2'] },
    { tab: 'PAC', pageId: 'pgPAC', kind: 'label:has(> #rdbCanc2)', back: 'label:has(> #rdbInstMud2)', baixa: '#btnBaixa2',
      disabled: ['edtMatUtil2', 'edtLatitude2', 'edtLongitude2', 'edtDown3', 'edtUp3', 'edtDown4', 'edtUp4', 'edtMedia2'] },
    { tab: 'RÁDIO', pageId: 'pgRADIO', kind: 'label:has(> #rdbManu3)', back: 'label:has(> #rdbInstMud3)', baixa: '#btnBaixa3', disabled: ['edtLatitude3', 'edtLongitude3'] },
    { tab: 'RÁDIO', pageId: 'pgRADIO', kind: 'label:has(> #rdbCanc3)', back: 'label:has(> #rdbInstMud3)', baixa: '#btnBaixa3',
      disabled: ['edtMatUtil3', 'edtLatitude3', 'edtLongitude3', 'edtDown5', 'edtUp5', 'edtDown6', 'edtUp6', 'edtMedia3'] },
];

for (const rule of KIND_RULES) {
    test(`${engineName}: ${rule.tab}, ${rule.kind}: disables and empties its fields, keeps the rest; Instalação/Mudança enables all again`, { timeout: 60_000 }, async () => {
        await showTab(rule.pageId);
        await fillPage(tab, rule.pageId);
        await tab.click(rule.baixa);
        // Baixa brings its text into view after its frame: a tap sent
        // before then could land where the scroll takes the page.
        await afterFrame();
        const before = await statesByPage(tab);

        await tapKind(rule.kind);
        let now = (await statesByPage(tab))[rule.pageId];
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

        await tapKind(rule.back);
        now = (await statesByPage(tab))[rule.pageId];
        for (const id of rule.disabled)
            assert.deepEqual(now[id], { value: '', disabled: false }, id);
        await noErrors();
    });
}

test(`${engineName}: Baixa twice shows the closing text once, of what was typed key by key`, { timeout: 60_000 }, async () => {
    await tab.type('#edtTecnico', 'Ana Lúcia');
    await tab.click('#btnBaixa');
    const once = await tab.value('#memBaixa');
    await tab.click('#btnBaixa');
    assert.equal(await tab.value('#memBaixa'), once);
    assert.equal(once.split('\n')[1], 'Responsável: Ana Lúcia');
    // The logic's lines, one after another.
    assert.equal(once, (await formLogic()).logic.composeBaixa('tabFTTH', 'skInstMud', { Tecnico: 'Ana Lúcia' }).join('\n'));
    await noErrors();
});

const ANSWERS = [
    { how: 'Sim', clears: true, answer: () => tab.click('#dlgLimpar button[value="sim"]') },
    { how: 'Enter', clears: true, answer: () => tab.key('Enter') },
    { how: 'Cancelar', clears: false, answer: () => tab.click('#dlgLimpar button[value="cancelar"]') },
    { how: 'Escape', clears: false, answer: () => tab.key('Escape') },
];

for (const { how, clears, answer } of ANSWERS) {
    test(`${engineName}: Limpar Campos answered with ${how} ${clears ? 'empties the page, keeping kind and enabled states, and starts it again at its top on Técnico' : 'changes nothing'}`, { timeout: 60_000 }, async () => {
        await showTab('pgRADIO');
        await fillPage(tab, 'pgRADIO');
        await tapKind('label:has(> #rdbCanc3)');
        await fillPage(tab, 'pgRADIO');
        // A remark long enough that the page scrolls, scrolled to its end.
        await tab.fill('#edtObs3', 'cabo passado pela janela da sala e fixado na parede; '.repeat(12));
        await tab.click('#btnBaixa3');
        await afterFrame();
        const before = await statesByPage(tab);
        await tab.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));

        await tab.click('#edtLimparCampos3');
        // The dialog opens on Sim, so that Enter answers it.
        assert.equal(await tab.waitFor(() => document.getElementById('dlgLimpar').open && document.activeElement.value), 'sim');
        // Where the page stood as the dialog opened (a driver may scroll
        // to the button it clicks).
        const scrolled = await tab.evaluate(() => window.scrollY);
        assert.ok(scrolled > 0, 'the page scrolled');
        await answer();
        await tab.waitFor(() => !document.getElementById('dlgLimpar').open);

        const now = (await statesByPage(tab)).pgRADIO;
        for (const [id, state] of Object.entries(now)) {
            if (!clears || id.startsWith('rdb'))
                assert.deepEqual(state, before.pgRADIO[id], id);
            else
                assert.deepEqual(state, { ...before.pgRADIO[id], value: '' }, id);
        }
        assert.equal(now.rdbCanc3.checked, true);
        if (clears)
            await tab.waitFor(() => window.scrollY === 0 && document.activeElement.id === 'edtTecnico3');
        else
            assert.equal(await tab.evaluate(() => window.scrollY), scrolled);
        await othersUnchanged(before, 'pgRADIO');
        await noErrors();
    });
}

test(`${engineName}: MAC: Trocar writes the colon notation, keeps what was typed, and touches no other page`, { timeout: 60_000 }, async () => {
    await fillPage(tab, 'pgFTTH');
    await showTab('pgMAC');
    const before = await statesByPage(tab);
    await tab.type('#edtMAC1', 'aa-BB-0c--dD-');
    await tab.click('#btnTrocar');
    assert.equal(await tab.value('#edtMAC2'), 'aa:BB:0c::dD:');
    assert.equal(await tab.value('#edtMAC1'), 'aa-BB-0c--dD-');
    assert.equal(await tab.evaluate(() => document.getElementById('edtMAC2').readOnly), true);
    await tab.fill('#edtMAC1', '');
    await tab.click('#btnTrocar');
    assert.equal(await tab.value('#edtMAC2'), '');
    await othersUnchanged(before, 'pgMAC');
    await noErrors();
});

// What the engine's own paste (Control+V) puts in: a text on the clipboard.
async function pasteWithKeys(selector, text) {
    await setClipboard(tab, text);
    await tab.evaluate(s => document.querySelector(s).focus(), selector);
    await tab.key('Control+V');
}

test(`${engineName}: a paste with the keys puts each line break as one blank at the selection and drops a trailing one`, { timeout: 60_000 }, async () => {
    await tab.fill('#edtTecnico', '[]');
    await tab.evaluate(() => document.getElementById('edtTecnico').setSelectionRange(1, 1));
    await pasteWithKeys('#edtTecnico', 'linha1\r\nlinha2\n');
    // Focusing keeps the caret where it was set in every engine but one: put
    // it back, and wait for the paste, which some engines deliver later.
    await tab.waitFor(() => document.getElementById('edtTecnico').value !== '[]');
    assert.equal(await tab.value('#edtTecnico'), '[linha1 linha2]');
    await tab.click('#btnBaixa');
    assert.equal((await tab.value('#memBaixa')).split('\n')[1], 'Responsável: [linha1 linha2]');
    await noErrors();
});

test(`${engineName}: the paste event a phone raises has every kind of line break made a blank, replacing the selection`, { timeout: 60_000 }, async () => {
    await tab.fill('#edtObs', 'velho');
    await tab.evaluate(() => {
        const input = document.getElementById('edtObs');
        input.select();
        const data = new DataTransfer();
        data.setData('text/plain', 'a\rb\nc\u2028d\u2029e\u0085f\r\n');
        const event = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
        // Gecko gives a made event a clipboard of its own, empty.
        if (!event.clipboardData.types.includes('text/plain'))
            event.clipboardData.setData('text/plain', data.getData('text/plain'));
        input.dispatchEvent(event);
    });
    assert.equal(await tab.value('#edtObs'), 'a b c d e f');
    await noErrors();
});

test(`${engineName}: text dropped into a field is kept as one line`, { timeout: 60_000 }, async () => {
    await showTab('pgPAC');
    await tab.evaluate(() => {
        const data = new DataTransfer();
        data.setData('text/plain', 'cabo\ntrocado\n');
        document.getElementById('edtObs2').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    });
    assert.equal(await tab.value('#edtObs2'), 'cabo trocado');
    // The drop is an edit like typing: the page's storage has it.
    assert.match(await tab.evaluate(() => localStorage.getItem('quintaro /')), /cabo trocado/);
    await noErrors();
});

// Longer than the logic takes (kInputUnitsMax code units).
test(`${engineName}: a paste too long for the logic leaves the field as it was and says so; the page goes on`, { timeout: 60_000 }, async () => {
    await tab.fill('#edtObs', 'velho');
    await tab.evaluate(() => {
        const data = new DataTransfer();
        data.setData('text/plain', 'a\n'.repeat(2 ** 19 + 1));
        const event = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
        if (!event.clipboardData.types.includes('text/plain'))
            event.clipboardData.setData('text/plain', data.getData('text/plain'));
        document.getElementById('edtObs').dispatchEvent(event);
    });
    await tab.waitFor(() => document.getElementById('status').textContent !== '');
    assert.equal(await tab.evaluate(() => document.getElementById('status').textContent), 'Texto longo demais.');
    assert.equal(await tab.value('#edtObs'), 'velho');
    await tab.click('#btnBaixa');
    assert.equal((await tab.value('#memBaixa')).split('\n').at(-1), 'Observações: velho');
    for (const error of await tab.errors())
        assert.match(error, /too long/);
});

test(`${engineName}: a text too long for the logic's note on its field is still kept and says so, and the page starts with it`,
    { timeout: 60_000, skip: engineName === 'webkit' && "WebKit cuts a field's text at 524,288 characters, below the logic's limit" }, async () => {
    await tab.evaluate(() => {
        const input = document.getElementById('edtLuzPoste');
        input.value = '1'.repeat(2 ** 20 + 1);
        input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    assert.equal(await tab.evaluate(() => document.getElementById('status').textContent), 'Texto longo demais.');
    await tab.reload();
    assert.equal((await tab.value('#edtLuzPoste')).length, 2 ** 20 + 1);
    assert.equal(await tab.evaluate(() => document.getElementById('status').textContent), 'Texto longo demais.');
    await tab.fill('#edtLuzPoste', '');
    for (const error of await tab.errors())
        assert.match(error, /too long/);
});
