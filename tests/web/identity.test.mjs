// One table of cases, typed into the page and given to the native logic:
// the closing texts must be the same code units.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { engineName, engineAndSite } from './lib/engines.mjs';
import { nativeLines } from './lib/native.mjs';

const KINDS = {
    tabFTTH: ['skInstMud', 'skManu'],
    tabPAC: ['skInstMud', 'skManu', 'skCanc'],
    tabRADIO: ['skInstMud', 'skManu', 'skCanc'],
};
const PAGES = { tabFTTH: 'pgFTTH', tabPAC: 'pgPAC', tabRADIO: 'pgRADIO' };

const LONG = 'x'.repeat(99_990) + ' 0123456789'.slice(0, 10);
const ODD = [
    ' ', '   ', '😀📡👍🏽', '\uD800', 'a\uDC00b', '\uDBFF', 'Zé\u0301 Ñ ç', 'مرحبا עולם', '\u2028\u2029\u0085',
    '\u0000', '\t', '-19,5', '\uFEFF', '*****', 'Responsável: ', '%s %n {0}', '<b>&amp;</b>',
];

// Each field of the page gets a text made from its name and position, so
// that a field read into the wrong member shows.
function fill(fields, make) {
    return Object.fromEntries(fields.map((field, i) => [field, make(field, i)]));
}

function casesFor(tab, kind, fields) {
    return [
        { name: 'empty', fields: {} },
        { name: 'full', fields: fill(fields, field => `${field} 1`) },
        { name: 'odd', fields: fill(fields, (field, i) => ODD[i % ODD.length]) },
        { name: 'odd, shifted', fields: fill(fields, (field, i) => ODD[(i + 7) % ODD.length] + field) },
        { name: 'one blank in MatRet and Obs', fields: { MatRet: ' ', Obs: ' ' } },
        { name: '100,000 characters', fields: fill(fields, (field, i) => (i % 4 === 0 ? LONG : field)) },
    ].map(c => ({ ...c, tab, kind }));
}

const { engine, server } = await engineAndSite();
const browserTab = await (await engine.newContext()).open(server.origin);

// Selects the kind, types each field the kind leaves enabled (those it
// disables it has emptied itself, of the case before), presses Baixa and
// reads the box.
function throughPage(c) {
    return browserTab.evaluate((pageId, kind, wanted) => {
        const pageElement = document.getElementById(pageId);
        document.querySelector(`[aria-controls="${pageId}"]`).click();
        pageElement.querySelector(`input[type="radio"][value="${kind}"]`).click();
        const inputs = [...pageElement.querySelectorAll('[data-field]:enabled')];
        for (const input of inputs)
            input.value = wanted[input.dataset.field] ?? '';
        // One input event for the lot: the page saves its whole state at
        // each, which with the long cases would be most of the test's time.
        inputs.at(-1).dispatchEvent(new Event('input', { bubbles: true }));
        pageElement.querySelector('[data-action="baixa"]').click();
        return pageElement.querySelector('.closing').value;
    }, PAGES[c.tab], c.kind, c.fields);
}

// The native side is given each case's own fields, every one the tab
// carries, and the kind's rules: a field the page lets through that the
// kind disables, or reads into the wrong line, shows as a difference.
test(`${engineName}: the page and the native logic write the same closing texts`, { timeout: 300_000 }, async () => {
    const fieldsOf = {};
    for (const [tab, pageId] of Object.entries(PAGES))
        fieldsOf[tab] = await browserTab.evaluate(id => [...document.querySelectorAll(`#${id} [data-field]`)].map(i => i.dataset.field), pageId);
    const cases = Object.entries(KINDS).flatMap(([tab, kinds]) =>
        kinds.flatMap(kind => casesFor(tab, kind, fieldsOf[tab])));

    const boxes = [];
    for (const c of cases)
        boxes.push(await throughPage(c));
    const expected = nativeLines(cases);
    for (const [i, c] of cases.entries())
        assert.equal(boxes[i], expected[i].join('\n'), `${c.tab} ${c.kind} ${c.name}: the closing texts differ`);
    assert.deepEqual(await browserTab.errors(), []);
});
