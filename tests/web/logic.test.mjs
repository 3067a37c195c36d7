// The logic's WebAssembly module and logic.js, in Node, without a page: the
// C interface refuses any tab or kind it does not have, or that the tab does
// not offer, and logic.js refuses a name the module does not know, naming it,
// rather than follow the rules of another tab or kind.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { before, test } from 'node:test';

import { root } from './harness.mjs';
import { Logic, TextTooLongError } from '../../web/logic.js';

const wasmFile = path.join(root, 'build-web/wasm/quintaro.wasm');
let module;

before(async () => {
    if (!fs.existsSync(wasmFile))
        throw new Error(`no module in ${wasmFile}: run scripts/web-build.sh`);
    module = await WebAssembly.compile(fs.readFileSync(wasmFile));
}, { timeout: 30_000 });

// A fresh instance's exports, not yet initialised, as Logic takes them.
const fresh = () => new WebAssembly.Instance(module, {}).exports;

async function api() {
    const { exports } = await WebAssembly.instantiate(module, {});
    exports._initialize();
    return exports;
}

const TABS = { tabFTTH: 0, tabPAC: 1, tabRADIO: 2 };
const OFFERED = { tabFTTH: ['skInstMud', 'skManu'], tabPAC: ['skInstMud', 'skManu', 'skCanc'], tabRADIO: ['skInstMud', 'skManu', 'skCanc'] };
const KINDS = { skInstMud: 0, skManu: 1, skCanc: 2 };
const INT_MIN = -(2 ** 31);
const INT_MAX = 2 ** 31 - 1;

// How many fields the logic has.
const fieldCount = exports => exports.quintaro_names(2);

// Every field empty, so that the input's lengths add up.
function emptyInput(exports) {
    exports.quintaro_input(0);
    new Uint32Array(exports.memory.buffer, exports.quintaro_input_lengths(), fieldCount(exports)).fill(0);
}

test('the C interface answers every tab and the kinds it offers, and 0 to any other number', { timeout: 10_000 }, async () => {
    const exports = await api();
    for (const [tab, kinds] of Object.entries(OFFERED)) {
        assert.ok(exports.quintaro_tab_fields(TABS[tab]) > 0, tab);
        assert.ok(exports.quintaro_clear_fields(TABS[tab]) > 0, tab);
        for (const kind of kinds) {
            assert.ok(exports.quintaro_apply_service_kind(TABS[tab], KINDS[kind]) > 0, `${tab} ${kind}`);
            emptyInput(exports);
            assert.ok(exports.quintaro_compose_baixa(TABS[tab], KINDS[kind]) > 0, `${tab} ${kind}`);
        }
    }

    const badTabs = [-1, 3, 4, 255, INT_MAX, INT_MIN];
    for (const tab of badTabs) {
        assert.equal(exports.quintaro_tab_fields(tab), 0, `tab ${tab}`);
        assert.equal(exports.quintaro_tab_kinds(tab), 0, `tab ${tab}`);
        assert.equal(exports.quintaro_clear_fields(tab), 0, `tab ${tab}`);
    }
    const badPairs = [
        ...badTabs.map(tab => [tab, KINDS.skInstMud]),
        ...[-1, 3, 7, INT_MAX, INT_MIN].flatMap(kind => Object.values(TABS).map(tab => [tab, kind])),
        [TABS.tabFTTH, KINDS.skCanc],
    ];
    for (const [tab, kind] of badPairs) {
        assert.equal(exports.quintaro_apply_service_kind(tab, kind), 0, `tab ${tab}, kind ${kind}`);
        emptyInput(exports);
        assert.equal(exports.quintaro_compose_baixa(tab, kind), 0, `tab ${tab}, kind ${kind}`);
    }
    assert.equal(exports.quintaro_names(4), 0);
    assert.equal(exports.quintaro_names(-1), 0);
});

test('the C interface refuses field lengths that do not add up to the input', { timeout: 10_000 }, async () => {
    const cases = [
        { name: 'longer than the input', input: 'abc', lengths: { 0: 4 } },
        { name: 'past the input from a later field', input: 'abc', lengths: { 0: 3, 17: 1 } },
        { name: 'wrapping round 32 bits', input: 'ab', lengths: { 0: 2 ** 32 - 1, 1: 3 } },
        { name: 'shorter than the input', input: 'abcd', lengths: { 0: 2 } },
    ];
    for (const c of cases) {
        const exports = await api();
        const at = exports.quintaro_input(c.input.length);
        new Uint16Array(exports.memory.buffer, at, c.input.length).set([...c.input].map(ch => ch.charCodeAt(0)));
        const lengths = new Uint32Array(exports.memory.buffer, exports.quintaro_input_lengths(), fieldCount(exports));
        lengths.fill(0);
        for (const [field, length] of Object.entries(c.lengths))
            lengths[field] = length;
        assert.equal(exports.quintaro_compose_baixa(TABS.tabPAC, KINDS.skManu), 0, c.name);
    }
});

test('logic.js throws on a tab or kind the module does not have or refuses, naming it', { timeout: 10_000 }, async () => {
    const logic = new Logic(fresh);
    const cases = [
        { call: () => logic.tabFields('tabFTH'), names: /"tabFTH"/ },
        { call: () => logic.clearFields('FTTH'), names: /"FTTH"/ },
        { call: () => logic.tabFields(undefined), names: /undefined/ },
        { call: () => logic.applyServiceKind('tabPAC', 'skCancel'), names: /"skCancel"/ },
        { call: () => logic.applyServiceKind('tabRadio', 'skManu'), names: /"tabRadio"/ },
        { call: () => logic.applyServiceKind('tabFTTH', 'skCanc'), names: /"skCanc".*"tabFTTH"/ },
        { call: () => logic.composeBaixa('tabPAC', 'skInstMud ', {}), names: /"skInstMud "/ },
        { call: () => logic.composeBaixa('tabFTTH', 'skCanc', { Tecnico: 'Ana' }), names: /"skCanc".*"tabFTTH"/ },
        { call: () => logic.composeBaixa('', 'skManu', {}), names: /""/ },
    ];
    for (const c of cases)
        assert.throws(c.call, { name: 'RangeError', message: c.names }, c.call.toString());
    // What it accepts still works after a refusal.
    assert.equal(logic.composeBaixa('tabPAC', 'skCanc', { Tecnico: 'Ana' })[0], '*****Cancelamento*****');
});

test('logic.js asks the module for the tabs\' lists of fields once, not at each call', { timeout: 10_000 }, async () => {
    const exports = fresh();
    const asked = { quintaro_tab_fields: 0, quintaro_clear_fields: 0 };
    const counted = { ...exports };
    for (const name of Object.keys(asked))
        counted[name] = tab => { ++asked[name]; return exports[name](tab); };
    const logic = new Logic(() => counted);
    const first = { ...asked };
    for (let i = 0; i < 10; ++i) {
        for (const tab of Object.keys(TABS)) {
            assert.ok(logic.tabFields(tab).includes('Tecnico'));
            assert.ok(logic.clearFields(tab).includes('Obs'));
        }
    }
    assert.deepEqual(asked, first);
    assert.deepEqual(logic.tabFields('tabRADIO'), ['Tecnico', 'MatRet', 'MatUtil', 'Sinal', 'CCQ', 'Latitude', 'Longitude',
        'Down1', 'Up1', 'Down2', 'Up2', 'Media', 'Obs']);
});

// The position rule itself is the logic's (its own tests hold the table of
// cases); this is that it crosses whole: both texts, or null.
test('logic.js gives a position as the coordinates\' digits, or null outside them', { timeout: 10_000 }, async () => {
    const logic = new Logic(fresh);
    assert.deepEqual(logic.positionDigits(-22.90712, -47.0605), { latitude: '907120', longitude: '060500' });
    assert.deepEqual(logic.positionDigits(-22.0000004, -47.999999), { latitude: '000000', longitude: '999999' });
    for (const [latitude, longitude] of [[-22.9999996, -47.5], [-22.5, -46.99], [NaN, -47.5], [-22.5, -Infinity]])
        assert.equal(logic.positionDigits(latitude, longitude), null, `${latitude}, ${longitude}`);
});

// The kinds each tab offers make the page's radios, in this order.
test('logic.js gives the kinds each tab offers, in the forms\' order', { timeout: 10_000 }, async () => {
    const logic = new Logic(fresh);
    for (const [tab, kinds] of Object.entries(OFFERED))
        assert.deepEqual(logic.tabKinds(tab), kinds, tab);
    assert.throws(() => logic.tabKinds('tabRadio'), { name: 'RangeError', message: /"tabRadio"/ });
});

// The MAC and repeated fixed texts' rules are the logic's (their tables are
// in its own tests); these are that they cross whole, and that a field the
// module lacks is refused rather than read as another.
test('logic.js gives a code\'s MAC, a field\'s fixed texts and the ones a value repeats as the module does', { timeout: 10_000 }, async () => {
    const exports = fresh();
    const logic = new Logic(() => exports);
    assert.equal(logic.macFromCode('001a2b3c4d5e', 'Code128'), '00-1A-2B-3C-4D-5E');
    assert.equal(logic.macFromCode('001A.2B3C.4D5E', 'QRCode'), '00-1A-2B-3C-4D-5E');
    assert.equal(logic.macFromCode('ZTEGC1234567', 'DataMatrix'), null);
    assert.equal(logic.macFromCode('', 'Code128'), null);
    // The retail formats by the decoder's names, and no other.
    for (const format of ['EAN8', 'EAN13', 'UPCA', 'UPCE'])
        assert.equal(logic.macFromCode('012345678905', format), null, format);
    assert.equal(logic.macFromCode('012345678905', 'ITF'), '01-23-45-67-89-05');
    assert.equal(logic.printedCode('0012345678905', 'EAN13'), '012345678905');
    assert.equal(logic.printedCode('0012345000065', 'UPCE'), '01234565');
    assert.equal(logic.printedCode('0012345678905', 'Code128'), '0012345678905');

    assert.deepEqual(logic.fieldAffixes('LuzPoste'), { before: '-', after: ' dBm' });
    assert.deepEqual(logic.fieldAffixes('Latitude'), { before: '-22.', after: '' });
    assert.deepEqual(logic.fieldAffixes('Tecnico'), { before: '', after: '' });
    assert.equal(logic.fixedDegrees('Latitude'), '-22');
    assert.equal(logic.fixedDegrees('Longitude'), '-47');
    assert.deepEqual(logic.repeatedFixedTexts('LuzInterna', '-18,5 dBm'), { before: '-', after: 'dBm', line: 'Luz Interna: --18,5 dBm dBm' });
    assert.deepEqual(logic.repeatedFixedTexts('Latitude', '-22.9\u2028'), { before: '-22.', after: '', line: 'Latitude: -22.-22.9\u2028' });
    assert.equal(logic.repeatedFixedTexts('LuzInterna', '18,5'), null);
    assert.equal(logic.repeatedFixedTexts('Sinal', '-60'), null);

    for (const field of [-1, fieldCount(exports), INT_MAX, INT_MIN]) {
        assert.equal(exports.quintaro_field_affixes(field), 0, `field ${field}`);
        exports.quintaro_input(1);
        assert.equal(exports.quintaro_repeated_fixed_texts(field), 0, `field ${field}`);
    }
    for (const call of [() => logic.fieldAffixes('Luz'), () => logic.repeatedFixedTexts('luzposte', '-1')])
        assert.throws(call, { name: 'RangeError', message: /"(Luz|luzposte)"/ });
});

// The most code units the module takes in one call (kInputUnitsMax).
const INPUT_MAX = 2 ** 20;

// What each text-taking call of logic.js answers with a text of `length`
// code units, split over two fields for the closing text.
const textCalls = [
    { name: 'convertMAC', call: (logic, length) => logic.convertMAC('a-'.repeat(length / 2)) },
    { name: 'pastedLine', call: (logic, length) => logic.pastedLine('a\n'.repeat(length / 2)) },
    { name: 'macFromCode', call: (logic, length) => logic.macFromCode(' '.repeat(length), 'Code128') },
    { name: 'printedCode', call: (logic, length) => logic.printedCode(' '.repeat(length), 'EAN13') },
    { name: 'repeatedFixedTexts', call: (logic, length) => logic.repeatedFixedTexts('LuzPoste', '-'.repeat(length)) },
    { name: 'composeBaixa', call: (logic, length) =>
        logic.composeBaixa('tabFTTH', 'skManu', { Tecnico: 'x'.repeat(length / 2), Obs: 'y'.repeat(length / 2) }) },
];

// Every call of `logic` answers as one on a module never pushed to its limits.
function assertAnswersAsFresh(logic, context) {
    const reference = new Logic(fresh);
    const fields = { Tecnico: 'Ana', MatRet: 'ONU', Obs: 'ok' };
    for (const tab of Object.keys(TABS)) {
        for (const kind of OFFERED[tab]) {
            assert.deepEqual(logic.composeBaixa(tab, kind, fields), reference.composeBaixa(tab, kind, fields), `${context}: ${tab} ${kind}`);
            assert.deepEqual(logic.applyServiceKind(tab, kind), reference.applyServiceKind(tab, kind), `${context}: ${tab} ${kind}`);
        }
    }
    assert.equal(logic.convertMAC('00-1A-2B-3C-4D-5E'), '00:1A:2B:3C:4D:5E', context);
    assert.equal(logic.pastedLine('a\r\nb'), 'a b', context);
}

test('logic.js answers a text as long as the module takes, and refuses a longer one saying so', { timeout: 60_000 }, async () => {
    const logic = new Logic(fresh);
    for (const { name, call } of textCalls) {
        assert.doesNotThrow(() => call(logic, INPUT_MAX), name);
        assert.throws(() => call(logic, INPUT_MAX + 2), TextTooLongError, name);
        assertAnswersAsFresh(logic, `after ${name}`);
    }
    assert.equal(logic.convertMAC('a-'.repeat(INPUT_MAX / 2)), 'a:'.repeat(INPUT_MAX / 2));
});

// A phone's browser may give the module less memory than it asks for: every
// text-taking call, with no memory left to grow into, fails saying so, and
// what it left half done (the memory it held included) does not reach the
// next call.
test('a call the module has no memory for fails as too long, and the next calls answer rightly', { timeout: 60_000 }, async () => {
    for (const { name, call } of textCalls) {
        const logic = new Logic(fresh);
        const memory = logic.api.memory;
        const maxPages = 64 * 16;
        memory.grow(maxPages - memory.buffer.byteLength / 65536);
        assert.throws(() => call(logic, 2 ** 18), TextTooLongError, name);
        assertAnswersAsFresh(logic, `after ${name} without memory`);
        assert.doesNotThrow(() => call(logic, 2 ** 18), `${name} again`);
    }
});
