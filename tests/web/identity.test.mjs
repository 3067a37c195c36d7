// One table of cases, typed into the page and given to the native logic:
// the closing texts must be the same code units.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { engineName, engineAndSite } from './engines.mjs';
import { nativeLines } from './native.mjs';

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

// Selects the kind, types each field the kind leaves enabled, presses Baixa
// and reads the box; returns the fields typed and the box's text.
function throughPage(c) {
    return browserTab.evaluate((pageId, kind, wanted) => {
        const pageElement = document.getElementById(pageId);
        document.querySelector(`[aria-controls="${pageId}"]`).click();
        pageElement.querySelector(`input[type="radio"][value="${kind}"]`).click();
        const typed = {};
        for (const input of pageElement.querySelectorAll('input[data-field]')) {
            input.value = input.disabled ? '' : (wanted[input.dataset.field] ?? '');
            input.dispatchEvent(new Event('input', { bubbles: true }));
            if (!input.disabled)
                typed[input.dataset.field] = input.value;
        }
        pageElement.querySelector('[data-action="baixa"]').click();
        return { typed, box: pageElement.querySelector('.closing').value };
    }, PAGES[c.tab], c.kind, c.fields);
}

test(`${engineName}: the page and the native logic write the same closing texts`, { timeout: 300_000 }, async () => {
    const fieldsOf = {};
    for (const [tab, pageId] of Object.entries(PAGES))
        fieldsOf[tab] = await browserTab.evaluate(id => [...document.querySelectorAll(`#${id} input[data-field]`)].map(i => i.dataset.field), pageId);
    const cases = Object.entries(KINDS).flatMap(([tab, kinds]) =>
        kinds.flatMap(kind => casesFor(tab, kind, fieldsOf[tab])));

    const typed = [];
    for (const c of cases) {
        const result = await throughPage(c);
        typed.push({ ...c, fields: result.typed, box: result.box });
    }
    const expected = nativeLines(typed);
    for (const [i, c] of typed.entries()) {
        // Every field the kind leaves enabled holds what the case typed.
        const asked = Object.fromEntries(Object.keys(c.fields).map(field => [field, cases[i].fields[field] ?? '']));
        assert.deepEqual(c.fields, asked, `${c.tab} ${c.kind} ${c.name}: a field lost what was typed`);
        assert.equal(c.box, expected[i].join('\n'), `${c.tab} ${c.kind} ${c.name}: the closing texts differ`);
    }
});
