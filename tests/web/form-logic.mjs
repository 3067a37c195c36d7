// The form logic as the stamping has it, in Node: the tests read the form's
// fields, their captions, controls and keyboards from it, as the page's
// markup is made, rather than list them again.
import fs from 'node:fs';
import path from 'node:path';

import { root } from './harness.mjs';
import { instantiateLogic } from '../../web/logic.js';
import { formFacts } from '../../web/tools/form-facts.mjs';

const wasmFile = path.join(root, 'build-web/wasm/quintaro-form.wasm');

// { logic, facts }: the logic (a Logic of web/logic.js) and what the form
// shows of its fields (web/tools/form-facts.mjs).
export async function formLogic() {
    if (!fs.existsSync(wasmFile))
        throw new Error(`no module in ${wasmFile}: run scripts/web-build.sh`);
    const logic = await instantiateLogic(fs.readFileSync(wasmFile));
    return { logic, facts: formFacts(logic) };
}

// The ids of the fields `tab` carries, in the logic's order; under `kind`,
// only those it leaves enabled.
export function fieldIds({ logic, facts }, tab, kind) {
    const enabled = kind && new Set(logic.applyServiceKind(tab, kind).filter(rule => rule.enabled).map(rule => rule.field));
    return logic.tabFields(tab).filter(field => !enabled || enabled.has(field)).map(field => facts.field(field).controls[tab]);
}
