// The names typed before in Técnico are offered under it on every tab: the
// last five that went into a closing text, the latest first, those that
// begin with what is typed, whatever its case, blanks around it and
// accents; one entry a person, in the latest spelling; a tap puts one in,
// × (a gap apart) forgets it and Desfazer brings it back; they outlive a
// reload and Limpar, in a key of their own, each for 30 days after its last
// use; what is kept is short, however long what was typed or planted. In
// Chromium alone: the page's own lists and storage, the same in every engine.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { phoneTab } from './lib/chromium-alone.mjs';

const app = phoneTab();
const KEY = 'quintaro names /';
const DAY = 24 * 60 * 60 * 1000;

const offered = id => app.tab.evaluate(list => [...document.querySelectorAll(`#${list}-names .name`)].map(name => name.textContent), id);
const stored = () => app.tab.evaluate(key => JSON.parse(localStorage.getItem(key)), KEY);

async function baixaWith(tab, n, name) {
    await app.tab.click(`#tab-${tab}`);
    await app.tab.fill(`#edtTecnico${n}`, name);
    await app.tab.click(`#btnBaixa${n}`);
}

// A record planted as a version before or another tab could leave it, and
// the app started on it; planted in a page just loaded, so that nothing the
// page before had still to keep (a Baixa's name) writes over it.
async function startWith(record) {
    await app.tab.reload();
    await app.tab.evaluate(([key, text]) => localStorage.setItem(key, text), [KEY, typeof record === 'string' ? record : JSON.stringify(record)]);
    await app.tab.reload();
    await app.tab.click('#tab-pgFTTH');
    await app.tab.fill('#edtTecnico', '');
}

test('Chromium: a name that went into a text is offered on every tab, the latest first, five at most, and a tap puts it in', { timeout: 30_000 }, async () => {
    assert.deepEqual(await offered('edtTecnico'), []);
    assert.equal(await app.tab.shown('#edtTecnico-names'), false);
    for (const name of ['Ana Souza', 'Rui', 'Bia', 'Caio', 'Duda', 'Rui', 'Eva'])
        await baixaWith('pgFTTH', '', name);
    // Typed text is only ever a draft: not offered until a Baixa.
    await app.tab.fill('#edtTecnico', 'Zé');
    await app.tab.click('#tab-pgPAC');
    await app.tab.fill('#edtTecnico2', '');
    assert.deepEqual(await offered('edtTecnico2'), ['Eva', 'Rui', 'Duda', 'Caio', 'Bia']);
    // What is typed narrows the list; the name the field holds is not offered.
    await app.tab.fill('#edtTecnico2', 'r');
    assert.deepEqual(await offered('edtTecnico2'), ['Rui']);
    await app.tab.click('#edtTecnico2-names .name');
    assert.equal(await app.tab.value('#edtTecnico2'), 'Rui');
    assert.equal(await app.tab.shown('#edtTecnico2-names'), false);
    await app.tab.click('#btnBaixa2');
    assert.equal((await app.tab.value('#memBaixa2')).split('\n')[1], 'Responsável: Rui');
    assert.deepEqual(await app.tab.errors(), []);
});

test('Chromium: × stands apart from its name, forgets it, and Desfazer puts it back where it stood; Limpar and a reload leave the names', { timeout: 30_000 }, async () => {
    await app.tab.click('#tab-pgRADIO');
    await app.tab.fill('#edtTecnico3', '');
    assert.deepEqual(await offered('edtTecnico3'), ['Rui', 'Eva', 'Duda', 'Caio', 'Bia']);
    const [name, forget] = await Promise.all(['.name', '.forget']
        .map(part => app.tab.evaluate(s => {
            const { x, y, width, height } = document.querySelector(s).getBoundingClientRect();
            return { x, y, width, height };
        }, `#edtTecnico3-names .name-chip:nth-child(3) ${part}`)));
    assert.ok(forget.x >= name.x + name.width + 8 || forget.y >= name.y + name.height + 8, 'a gap between the name and its ×');
    for (const box of [name, forget])
        assert.ok(box.width >= 24 && box.height >= 24, 'targets of 24 px at least');

    await app.tab.click('#edtTecnico3-names [aria-label="Esquecer Duda"]');
    assert.deepEqual(await offered('edtTecnico3'), ['Rui', 'Eva', 'Caio', 'Bia']);
    assert.deepEqual((await stored()).names.map(entry => entry.name), ['Rui', 'Eva', 'Caio', 'Bia']);
    assert.equal(await app.tab.evaluate(s => document.querySelector(s).textContent, '#edtTecnico3-names + .name-undo [role="status"]'), 'Nome esquecido: Duda.');
    // Only under the field it was forgotten under.
    await app.tab.click('#tab-pgPAC');
    assert.equal(await app.tab.shown('#edtTecnico2-undo'), false);
    await app.tab.click('#tab-pgRADIO');
    await app.tab.click('#edtTecnico3-undo');
    assert.deepEqual(await offered('edtTecnico3'), ['Rui', 'Eva', 'Duda', 'Caio', 'Bia']);
    assert.equal(await app.tab.shown('#edtTecnico3-undo'), false);
    assert.equal(await app.tab.evaluate(s => document.querySelector(s).textContent, '#edtTecnico3-names + .name-undo [role="status"]'), '');

    await app.tab.click('#edtTecnico3-names [aria-label="Esquecer Duda"]');
    await app.tab.click('#edtLimparCampos3');
    await app.tab.click('#dlgLimpar button[value="sim"]');
    await app.tab.reload();
    assert.deepEqual(await offered('edtTecnico3'), ['Rui', 'Eva', 'Caio', 'Bia']);
    const kept = await stored();
    assert.deepEqual(kept.names.map(entry => entry.name), ['Rui', 'Eva', 'Caio', 'Bia']);
    assert.ok(kept.names.every(entry => Math.abs(entry.usedAt - Date.now()) < 60_000));
    assert.deepEqual(await app.tab.errors(), []);
});

test('Chromium: one entry a person, whatever the case, the blanks around it and the accents, in the latest spelling; the text keeps what the field holds', { timeout: 30_000 }, async () => {
    await startWith({ names: [] });
    for (const typed of ['João Silva', 'João Silva ', ' JOÃO SILVA', 'joao silva', 'joão silva '])
        await baixaWith('pgFTTH', '', typed);
    assert.equal(await app.tab.value('#edtTecnico'), 'joão silva ');
    assert.equal((await app.tab.value('#memBaixa')).split('\n')[1].startsWith('Responsável: joão silva'), true);
    // The name is kept once the text is on screen.
    await app.tab.waitFor(key => JSON.parse(localStorage.getItem(key)).names[0].name === 'joão silva', KEY);
    assert.deepEqual((await stored()).names.map(entry => entry.name), ['joão silva']);
    for (const [typed, names] of [['Joa', ['joão silva']], ['  JOÃO S', ['joão silva']], ['jóão', ['joão silva']], ['Joana', []], ['joão silva', []], ['Ana', []]]) {
        await app.tab.fill('#edtTecnico', typed);
        assert.deepEqual(await offered('edtTecnico'), names, typed);
    }
    assert.deepEqual(await app.tab.errors(), []);
});

test('Chromium: each name is kept for 30 days after its last use, a version before\'s names taken over', { timeout: 30_000 }, async () => {
    const now = Date.now();
    await startWith({ names: [
        { name: 'Ontem', usedAt: now - DAY }, { name: 'Vinte e nove dias', usedAt: now - 29 * DAY },
        { name: 'Trinta e um dias', usedAt: now - 31 * DAY }, { name: 'Ano que vem', usedAt: now + 365 * DAY },
        { name: 'Sem data' }, { name: 42, usedAt: now },
    ] });
    assert.deepEqual(await offered('edtTecnico'), ['Ontem', 'Vinte e nove dias']);
    assert.deepEqual((await stored()).names.map(entry => entry.name), ['Ontem', 'Vinte e nove dias']);
    // The versions before kept the names alone and one time for them, 12 h.
    await startWith({ changedAt: now - 13 * 60 * 60 * 1000, names: ['Ana', 'Rui'] });
    assert.deepEqual(await offered('edtTecnico'), ['Ana', 'Rui']);
    assert.deepEqual(await stored(), { names: [{ name: 'Ana', usedAt: now - 13 * 60 * 60 * 1000 }, { name: 'Rui', usedAt: now - 13 * 60 * 60 * 1000 }] });
    await startWith({ changedAt: now - 31 * DAY, names: ['Ana'] });
    assert.deepEqual(await offered('edtTecnico'), []);
    assert.equal(await app.tab.evaluate(key => localStorage.getItem(key), KEY), null);
    for (const planted of ['{ not json', '5', '"Ana"', '{ "names": "Ana" }', '{ "names": [null, ["Ana"]] }']) {
        await startWith(planted);
        assert.deepEqual(await offered('edtTecnico'), [], planted);
        assert.equal(await app.tab.evaluate(key => localStorage.getItem(key), KEY), planted === '{ not json' ? planted : null, planted);
    }
    assert.deepEqual(await app.tab.errors(), []);
});

test('Chromium: what is kept is short: no long text is kept as a name, and planted long or many names are dropped at start', { timeout: 60_000 }, async () => {
    const now = Date.now();
    const many = Array.from({ length: 10_000 }, (_, i) => ({ name: `Técnico ${i}`, usedAt: now }));
    await startWith({ names: [{ name: 'A'.repeat(2_500_000), usedAt: now }, { name: `Ana ${'b'.repeat(77)}`, usedAt: now }, ...many] });
    assert.deepEqual(await offered('edtTecnico'), ['Técnico 0', 'Técnico 1', 'Técnico 2', 'Técnico 3', 'Técnico 4']);
    assert.ok((await app.tab.evaluate(key => localStorage.getItem(key).length, KEY)) < 1000);

    const pasted = `${'Ana Silva '.repeat(20_000)}Ana `;
    assert.equal(pasted.length, 200_004);
    await app.tab.fill('#edtTecnico', pasted);
    await app.tab.click('#btnBaixa');
    await app.tab.waitFor(() => document.getElementById('memBaixa').value.startsWith('*****'));
    // A name of 80 characters is kept; one of 81 is not.
    for (const name of ['C'.repeat(80), 'D'.repeat(81)])
        await baixaWith('pgFTTH', '', name);
    await app.tab.waitFor(key => JSON.parse(localStorage.getItem(key)).names[0].name.startsWith('C'), KEY);
    assert.deepEqual((await stored()).names.map(entry => entry.name), ['C'.repeat(80), 'Técnico 0', 'Técnico 1', 'Técnico 2', 'Técnico 3']);
    assert.deepEqual(await app.tab.errors(), []);
});
