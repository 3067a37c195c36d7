// The closing texts of the native form logic, through the helper that
// scripts/web-test.sh builds from the same sources (native/compose_cases).
import { execFileSync } from 'node:child_process';
import path from 'node:path';

import { formLogic } from './form-logic.mjs';
import { root } from './harness.mjs';

// The fields in the order of TBaixaFields' members, as the module names
// them (the C interface's fuzzer holds its names to the native logic's).
// The values of the tabs and kinds as the logic declares them: written here
// on their own, so that a name the page's module gives a wrong value shows
// as a difference.
const FIELDS = [...(await formLogic()).logic.fields].sort(([, a], [, b]) => a - b).map(([name]) => name);
const TABS = { tabFTTH: 0, tabPAC: 1, tabRADIO: 2 };
const KINDS = { skInstMud: 0, skManu: 1, skCanc: 2 };

const helper = path.join(root, 'build-web/native/compose_cases');

function number(value) {
    const bytes = Buffer.alloc(4);
    bytes.writeUInt32LE(value);
    return bytes;
}

function text(value) {
    const bytes = Buffer.alloc(2 * value.length);
    for (let i = 0; i < value.length; ++i)
        bytes.writeUInt16LE(value.charCodeAt(i), 2 * i);
    return Buffer.concat([number(value.length), bytes]);
}

// Each case's lines, for cases of { tab, kind, fields: { name: text } }.
export function nativeLines(cases) {
    const input = Buffer.concat(cases.flatMap(c =>
        [number(TABS[c.tab]), number(KINDS[c.kind]), ...FIELDS.map(field => text(c.fields[field] ?? ''))]));
    const output = execFileSync(helper, { input, maxBuffer: 1 << 28, timeout: 20_000 });
    let at = 0;
    const read = () => { const value = output.readUInt32LE(at); at += 4; return value; };
    return cases.map(() => {
        const lines = [];
        for (let count = read(); count > 0; --count) {
            const length = read();
            let line = '';
            for (let i = 0; i < length; ++i, at += 2)
                line += String.fromCharCode(output.readUInt16LE(at));
            lines.push(line);
        }
        return lines;
    });
}
