// Desfazer waits: a kind tapped by mistake may be noticed only at Baixa's
// text, after more typing. The offer stands through Baixa, through typing in
// the fields it would not bring back (whose new texts undoing keeps) and
// while another page is shown; it ends with Limpar and with typing into a
// field it would bring back, whose new text then stays. In the engine
// QUINTARO_ENGINE names.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { engineName, engineAndSite } from './lib/engines.mjs';

const { engine, server } = await engineAndSite();
const context = await engine.newContext({ width: 360, height: 740 });
const tab = await context.open(server.origin);

// Every field of PAC filled under Instalação/Mudança; gives the texts by id.
async function fillPAC() {
    await tab.click('#tab-pgPAC');
    await tapKind('InstMud');
    const ids = await tab.evaluate(() => [...document.querySelectorAll('#pgPAC [data-field]')].map(input => input.id));
    const texts = {};
    for (const id of ids) {
        texts[id] = `texto de ${id}`;
        await tab.fill(`#${id}`, texts[id]);
    }
    return texts;
}

// A button that the bar at the bottom may cover, brought above it first,
// as a finger would scroll it (a driver clicks what it finds in view).
async function tapClear(selector) {
    await tab.evaluate(s => document.querySelector(s).scrollIntoView({ block: 'center' }), selector);
    await tab.click(selector);
}

const textsOfPAC = () => tab.evaluate(() => Object.fromEntries([...document.querySelectorAll('#pgPAC [data-field]')].map(input => [input.id, input.value])));
const offered = () => tab.evaluate(() => !document.getElementById('btnDesfazer').hidden);
// A kind tapped, its handler run (it runs as the radio is checked).
async function tapKind(kind) {
    await tab.click(`label:has(> #rdb${kind}2)`);
    await tab.waitFor(id => document.getElementById(id).checked, `rdb${kind}2`);
}
const EMPTIED = ['edtMatUtil2', 'edtLatitude2', 'edtLongitude2', 'edtDown3', 'edtUp3', 'edtDown4', 'edtUp4', 'edtMedia2'];

test(`${engineName}: PAC filled, Cancelamento, Baixa, more typing, another page: Desfazer brings back every text emptied and keeps what was typed since`, { timeout: 60_000 }, async () => {
    const texts = await fillPAC();
    await tapKind('Canc');
    await tapClear('#btnBaixa2');
    assert.equal((await tab.value('#memBaixa2')).split('\n')[0], '*****Cancelamento*****');
    assert.equal(await offered(), true, 'offered after Baixa');
    await tab.fill('#edtTecnico2', 'Ana Lima');
    await tab.fill('#edtObs2', 'cliente mudou de ideia');
    assert.equal(await offered(), true, 'offered after typing in fields it does not bring back');
    // Another page shows no offer of PAC's; PAC shows it again.
    await tab.click('#tab-pgFTTH');
    assert.equal(await offered(), false, 'not offered on FTTH');
    await tab.click('#tab-pgPAC');
    assert.equal(await offered(), true, 'offered again on PAC');
    await tab.click('#btnDesfazer');
    assert.deepEqual(await textsOfPAC(), { ...texts, edtTecnico2: 'Ana Lima', edtObs2: 'cliente mudou de ideia' });
    assert.equal(await tab.evaluate(() => document.getElementById('rdbInstMud2').checked), true);
    assert.equal(await offered(), false);
    // The text made under Cancelamento is then from before.
    assert.notEqual(await tab.evaluate(() => document.getElementById('memBaixa2-note').textContent), '');
    assert.deepEqual(await tab.errors(), []);
});

test(`${engineName}: typing into a field Desfazer would bring back ends the offer, and the new text stays`, { timeout: 60_000 }, async () => {
    const texts = await fillPAC();
    await tapKind('Canc');
    // The kind meant after the mistake: the emptied fields are open again.
    await tapKind('InstMud');
    assert.equal(await offered(), true);
    await tab.fill('#edtMatUtil2', 'conector novo');
    assert.equal(await offered(), false);
    assert.deepEqual(await textsOfPAC(), { ...texts, ...Object.fromEntries(EMPTIED.map(id => [id, ''])), edtMatUtil2: 'conector novo' });
    assert.deepEqual(await tab.errors(), []);
});

test(`${engineName}: Limpar ends the offer`, { timeout: 60_000 }, async () => {
    await fillPAC();
    await tapKind('Canc');
    assert.equal(await offered(), true);
    await tapClear('#btnLimparCampos2');
    await tab.click('#dlgLimpar button[value="sim"]');
    await tab.waitFor(() => !document.getElementById('dlgLimpar').open);
    assert.equal(await offered(), false);
    assert.equal(await tab.evaluate(() => document.getElementById('status').textContent), '');
    assert.deepEqual(await tab.errors(), []);
});
