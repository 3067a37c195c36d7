// What the form shows of each field, from the logic (form.h), through the
// calls that the stamping's build of the module alone has (form_api.h):
// `logic` is a Logic (../logic.js) made from quintaro-form.wasm.

// The output's texts of the last call, as logic.js reads them.
function outputTexts(api, count) {
    const lengths = new Uint32Array(api.memory.buffer, api.quintaro_output_lengths(), count);
    const units = new Uint16Array(api.memory.buffer, api.quintaro_output_text(), lengths.reduce((a, b) => a + b, 0));
    let at = 0;
    return [...lengths].map(length => String.fromCharCode(...units.subarray(at, (at += length))));
}

const outputValues = (api, count) => [...new Int32Array(api.memory.buffer, api.quintaro_output_values(), count)];

function names(api, list) {
    const count = api.quintaro_form_names(list);
    const values = outputValues(api, count);
    return new Map(outputTexts(api, count).map((name, i) => [values[i], name]));
}

// { field(name), group(name) }: a field's { caption, label, degrees,
// controls (its control's id on each tab, '' where the tab lacks it),
// keyboard ('kbNumbers'), readsCode, group ('fgSpeed'), line }, and a
// group's { legend, controls }.
export function formFacts(logic) {
    const { api } = logic;
    if (typeof api.quintaro_field_facts !== 'function')
        throw new Error('the module has no description of the form: the stamping takes quintaro-form.wasm');
    const keyboards = names(api, 0);
    const groups = names(api, 1);
    const tabsInOrder = [...logic.tabs].sort(([, a], [, b]) => a - b).map(([tab]) => tab);
    const byTab = texts => Object.freeze(Object.fromEntries(tabsInOrder.map((tab, i) => [tab, texts[i]])));
    const fields = new Map([...logic.fields].map(([name, value]) => {
        const [caption, label, degrees, ...controls] = outputTexts(api, api.quintaro_field_facts(value));
        const [keyboard, readsCode, group, line] = outputValues(api, 4);
        return [name, Object.freeze({
            caption, label, degrees, controls: byTab(controls),
            keyboard: keyboards.get(keyboard), readsCode: readsCode !== 0, group: groups.get(group), line,
        })];
    }));
    const groupFacts = new Map([...groups].filter(([, name]) => name !== 'fgNone').map(([value, name]) => {
        const [legend, ...controls] = outputTexts(api, api.quintaro_group_facts(value));
        return [name, Object.freeze({ legend, controls: byTab(controls) })];
    }));
    const known = (map, what) => name => {
        if (!map.has(name))
            throw new RangeError(`no ${what} ${JSON.stringify(name)}`);
        return map.get(name);
    };
    return { field: known(fields, 'field'), group: known(groupFacts, 'group') };
}
