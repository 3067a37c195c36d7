// A code read into a field that holds text: set apart from it by ", " after
// another code read, by a blank after a word typed; a code already there is
// not added again; the status says what was read; MAC ANM is replaced. The
// page's target (web/code-targets.js) with the logic's module, in Node, over
// a field that behaves as an input does at its cursor.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { root } from './lib/harness.mjs';
import { codeTarget } from '../../web/code-targets.js';
import { instantiateLogic } from '../../web/logic.js';

const logic = await instantiateLogic(fs.readFileSync(path.join(root, 'build-web/wasm/quintaro.wasm')));

const field = (value = '', caret = value.length) => ({ value, selectionStart: caret, selectionEnd: caret });
// As the page's insertLine: the line in place of the selection, the cursor
// after it.
function insertLine(input, line) {
    const caret = input.selectionStart + line.length;
    input.value = input.value.slice(0, input.selectionStart) + line + input.value.slice(input.selectionEnd);
    input.selectionStart = caret;
    input.selectionEnd = caret;
}

function reader(input, mac = { macInput: field(), macOutput: field() }) {
    const said = [];
    const target = codeTarget(logic, input, { ...mac, changed() {}, insertLine, say: text => said.push(text), moveOn() {} });
    return { said, read: text => target.fill(target.candidates([{ text, format: 'DataMatrix' }]).values[0]) };
}

const SERIAL = 'ZTEGC1234567';
const OTHER = 'ALCL12345678';
// What the field holds (typed, the caret at its end unless said), the codes
// read into it one after the other, and what it then holds and says.
const CASES = [
    { name: 'an empty field', reads: [SERIAL], holds: SERIAL, said: [`Lido: ${SERIAL}`] },
    { name: 'the same code read twice', reads: [SERIAL, SERIAL], holds: SERIAL, said: [`Lido: ${SERIAL}`, `Já está no campo: ${SERIAL}`] },
    { name: 'two codes read', reads: [SERIAL, OTHER], holds: `${SERIAL}, ${OTHER}`, said: [`Lido: ${SERIAL}`, `Lido: ${OTHER}`] },
    { name: 'a word typed', typed: 'ONU', reads: [SERIAL], holds: `ONU ${SERIAL}`, said: [`Lido: ${SERIAL}`] },
    { name: 'a word and a blank typed', typed: 'ONU ', reads: [SERIAL], holds: `ONU ${SERIAL}`, said: [`Lido: ${SERIAL}`] },
    { name: 'a code typed, read again', typed: `fonte, ${SERIAL}`, reads: [SERIAL], holds: `fonte, ${SERIAL}`, said: [`Já está no campo: ${SERIAL}`] },
    { name: 'the caret before a word', typed: 'fonte', caret: 0, reads: [SERIAL], holds: `${SERIAL} fonte`, said: [`Lido: ${SERIAL}`] },
    { name: 'the caret inside a list', typed: 'ONU , fonte', caret: 4, reads: [SERIAL], holds: `ONU ${SERIAL}, fonte`, said: [`Lido: ${SERIAL}`] },
];

for (const c of CASES) {
    test(`a code read into a material field: ${c.name}`, () => {
        const input = field(c.typed, c.caret);
        const { said, read } = reader(input);
        c.reads.forEach(read);
        assert.equal(input.value, c.holds);
        assert.deepEqual(said, c.said);
    });
}

test('a MAC read into MAC ANM replaces what it holds, and MAC CAD follows', () => {
    const mac = { macInput: field('11-22-33-44-55-66'), macOutput: field('11:22:33:44:55:66') };
    const { said, read } = reader(mac.macInput, mac);
    read('001A2B3C4D5E');
    read('001A2B3C4D5E');
    assert.equal(mac.macInput.value, '00-1A-2B-3C-4D-5E');
    assert.equal(mac.macOutput.value, '00:1A:2B:3C:4D:5E');
    assert.deepEqual(said, ['Lido: 00-1A-2B-3C-4D-5E', 'Lido: 00-1A-2B-3C-4D-5E']);
});
