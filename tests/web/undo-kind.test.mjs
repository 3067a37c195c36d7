// A kind tapped by mistake: a kind that empties fields offers Desfazer in
// the status, which brings back the kind before and every text emptied,
// through any kinds tapped since (what else it waits through, and what ends
// it: undo-waits.test.mjs). In Chromium alone: the page's own script, no
// engine's path of its own.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { phoneTab } from './lib/chromium-alone.mjs';

const app = phoneTab();

const PAGES = { PAC: { id: 'pgPAC', n: '2' }, RÁDIO: { id: 'pgRADIO', n: '3' } };
const kind = (tab, name) => `label:has(> #rdb${name}${PAGES[tab].n})`;

// Every field of the page filled with a text of its own; gives them.
async function fillAll(tab) {
    await app.tab.click(`#tab-${PAGES[tab].id}`);
    await app.tab.click(kind(tab, 'InstMud'));
    const ids = await app.tab.evaluate(page => [...document.querySelectorAll(`#${page} [data-field]`)].map(input => input.id), PAGES[tab].id);
    const texts = {};
    for (const id of ids) {
        texts[id] = `texto de ${id}`;
        await app.tab.fill(`#${id}`, texts[id]);
    }
    return texts;
}

const textsOf = tab => app.tab.evaluate(page => Object.fromEntries([...document.querySelectorAll(`#${page} [data-field]`)].map(input => [input.id, input.value])), PAGES[tab].id);
const checked = tab => app.tab.evaluate(page => document.querySelector(`#${page} input[type="radio"]:checked`).id, PAGES[tab].id);
const undoShown = () => app.tab.shown('#btnDesfazer');

// The kinds tapped after every field is filled, and what the status names.
const CASES = [
    { tab: 'PAC', kinds: ['Manu'], emptied: 'Latitude (-22), Longitude (-47)' },
    { tab: 'PAC', kinds: ['Canc'], emptied: 'Material Utilizado, Latitude (-22), Longitude (-47), Download 1, Upload 1, Download 2, Upload 2, Média' },
    { tab: 'RÁDIO', kinds: ['Manu'], emptied: 'Latitude (-22), Longitude (-47)' },
    { tab: 'RÁDIO', kinds: ['Canc'], emptied: 'Material Utilizado, Latitude (-22), Longitude (-47), Download 1, Upload 1, Download 2, Upload 2, Média' },
    // The mistake, then the kind meant: nothing more emptied, all brought back.
    { tab: 'PAC', kinds: ['Canc', 'InstMud'], emptied: 'Material Utilizado, Latitude (-22), Longitude (-47), Download 1, Upload 1, Download 2, Upload 2, Média' },
    { tab: 'RÁDIO', kinds: ['Manu', 'Canc'], emptied: 'Latitude (-22), Longitude (-47), Material Utilizado, Download 1, Upload 1, Download 2, Upload 2, Média' },
];

for (const c of CASES) {
    test(`Chromium: ${c.tab}, every field filled, ${c.kinds.join(' then ')}: Desfazer brings back Instalação/Mudança and every text`, { timeout: 30_000 }, async () => {
        const texts = await fillAll(c.tab);
        for (const each of c.kinds)
            await app.tab.click(kind(c.tab, each));
        assert.notDeepEqual(await textsOf(c.tab), texts);
        // A second kind that empties nothing more says the offer again.
        await app.tab.waitFor(text => document.getElementById('status').textContent === text, `Esvaziados: ${c.emptied}.`);
        assert.equal(await undoShown(), true);
        await app.tab.click('#btnDesfazer');
        assert.deepEqual(await textsOf(c.tab), texts);
        assert.equal(await checked(c.tab), `rdbInstMud${PAGES[c.tab].n}`);
        assert.equal(await app.tab.evaluate(page => document.querySelectorAll(`#${page} [data-field]:disabled`).length, PAGES[c.tab].id), 0);
        assert.equal(await undoShown(), false);
        // What was brought back is kept, as typing would keep it.
        await app.tab.reload();
        assert.deepEqual(await textsOf(c.tab), texts);
        assert.deepEqual(await app.tab.errors(), []);
    });
}
