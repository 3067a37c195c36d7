// The form logic, from its WebAssembly build: every rule the page follows is
// asked of it. Texts are JavaScript strings, which are UTF-16 like the
// logic's, so code units cross unchanged, lone surrogates included.

// The module travels inside the page, in hexadecimal, so that a first visit
// needs no request of its own for it: each byte two characters, which the
// server's compression takes back to a tenth more than the module's own
// compressed size (base64's four characters for three bytes leave a third
// more). It imports nothing: it reads no clock, file or environment.
export function loadLogic() {
    const hex = document.getElementById('quintaro-wasm').textContent.trim();
    return instantiateLogic(bytesOfHex(hex));
}

// The browser's own decoder where it has one; elsewhere a plain loop, which
// a slow phone runs several times faster than a callback per character. A
// digit's value from its code: "0"-"9" are 0x30-0x39, "a"-"f" 0x61-0x66.
const digitValue = code => (code & 15) + (code >> 6) * 9;
function bytesOfHex(hex) {
    if (typeof Uint8Array.fromHex === 'function')
        return Uint8Array.fromHex(hex);
    const bytes = new Uint8Array(hex.length >> 1);
    for (let i = 0; i < bytes.length; ++i)
        bytes[i] = (digitValue(hex.charCodeAt(2 * i)) << 4) | digitValue(hex.charCodeAt(2 * i + 1));
    return bytes;
}

// The logic from the module's bytes, wherever they come from. The module
// is compiled at once: the asynchronous compile's hops between threads cost
// a slow phone's start ten times what the compile itself does (134 ms
// against 13 at 4x CPU slowdown).
export async function instantiateLogic(bytes) {
    const module = new WebAssembly.Module(bytes);
    return new Logic(() => new WebAssembly.Instance(module, {}).exports);
}

// A text longer than the module takes, or one whose answer does not fit in
// its memory: the call has no answer, and the logic is ready for the next.
export class TextTooLongError extends Error {
    constructor() {
        super('the text is too long for the logic');
        this.name = 'TextTooLongError';
    }
}

export class Logic {
    // `makeExports` gives a fresh instance's exports, at the start and after
    // a call that trapped: the module traps when its memory runs out, and
    // what the call left half done is not to be used again.
    constructor(makeExports) {
        this.makeExports = makeExports;
        this.#start();
        this.tabs = this.#names(0);
        this.kinds = this.#names(1);
        this.fields = this.#names(2);
        this.codeFormats = this.#names(3);
        this.fieldNames = new Map([...this.fields].map(([name, value]) => [value, name]));
        // The fields of each tab never change: asked once, not at every
        // change of the page.
        this.tabFieldLists = new Map([...this.tabs.keys()].map(tab =>
            [tab, Object.freeze(this.#fieldList(this.api.quintaro_tab_fields(this.tabs.get(tab)), tab))]));
        this.kindNames = new Map([...this.kinds].map(([name, value]) => [value, name]));
        this.tabKindLists = new Map([...this.tabs.keys()].map(tab => {
            const count = this.#answer(this.api.quintaro_tab_kinds(this.tabs.get(tab)), tab);
            return [tab, Object.freeze([...this.#values(count)].map(value => this.kindNames.get(value)))];
        }));
        this.fieldAffixList = new Map([...this.fields].map(([name, value]) => {
            const [before, after] = this.#texts(this.api.quintaro_field_affixes(value));
            return [name, Object.freeze({ before, after })];
        }));
        this.clearFieldLists = new Map([...this.tabs.keys()].map(tab =>
            [tab, Object.freeze(this.#fieldList(this.api.quintaro_clear_fields(this.tabs.get(tab)), tab))]));
    }

    #start() {
        this.api = this.makeExports();
        this.api._initialize();
    }

    // `work` with the module, made anew if it traps.
    #guarded(work) {
        try {
            return work();
        } catch (error) {
            if (!(error instanceof WebAssembly.RuntimeError))
                throw error;
            this.#start();
            throw new TextTooLongError();
        }
    }

    // The tab's fields, by name, in the logic's order.
    tabFields(tab) {
        this.#tab(tab);
        return this.tabFieldLists.get(tab);
    }

    // The kinds of order `tab` offers, by name, in the forms' order.
    tabKinds(tab) {
        this.#tab(tab);
        return this.tabKindLists.get(tab);
    }

    // What selecting `kind` does to each field of `tab`.
    applyServiceKind(tab, kind) {
        const count = this.#answer(this.#guarded(() => this.api.quintaro_apply_service_kind(this.#tab(tab), this.#kind(kind))), tab, kind);
        const values = this.#values(count * 3);
        const rules = [];
        for (let i = 0; i < count; ++i)
            rules.push({ field: this.fieldNames.get(values[3 * i]), enabled: values[3 * i + 1] !== 0, clear: values[3 * i + 2] !== 0 });
        return rules;
    }

    // The fields of `tab` that `kind` leaves enabled but whose lines its
    // closing text leaves out whatever they hold.
    fieldsLeftOut(tab, kind) {
        const [tabValue, kindValue] = [this.#tab(tab), this.#kind(kind)];
        return [...this.#values(this.api.quintaro_fields_left_out(tabValue, kindValue))].map(value => this.fieldNames.get(value));
    }

    // The fields that "Limpar Campos" empties on `tab`.
    clearFields(tab) {
        this.#tab(tab);
        return this.clearFieldLists.get(tab);
    }

    // The fixed texts that the field's closing line writes right before and
    // after its value: { before: '-', after: ' dBm' } for Luz Poste.
    fieldAffixes(field) {
        this.#field(field);
        return this.fieldAffixList.get(field);
    }

    // The degrees a coordinate's line fixes, as the page writes them: '-22'
    // for Latitude, whose line writes "-22." before the digits.
    fixedDegrees(field) {
        return this.fieldAffixes(field).before.replace(/\.$/, '');
    }

    // Where `text` in `field` repeats a fixed text its line writes around
    // the value: { before: '-22.', after: '', line: 'Latitude: -22.-22.9' },
    // or null.
    repeatedFixedTexts(field, text) {
        const value = this.#field(field);
        return this.#guarded(() => {
            this.#writeInput(text);
            const count = this.api.quintaro_repeated_fixed_texts(value);
            if (count === 0)
                return null;
            const [before, after, line] = this.#texts(count);
            return { before, after, line };
        });
    }

    // A code read off a label as the label prints it; `format` is the
    // decoder's name for its format.
    printedCode(code, format) {
        return this.#guarded(() => {
            this.#writeInput(code);
            return this.#text(this.api.quintaro_printed_code(this.#codeFormat(format)));
        });
    }

    // The MAC a code of `format` read off a label holds, as MAC ANM takes
    // it, or null.
    macFromCode(code, format) {
        return this.#guarded(() => {
            this.#writeInput(code);
            const length = this.api.quintaro_mac_from_code(this.#codeFormat(format));
            return length === 0 ? null : this.#text(length);
        });
    }

    // The closing text's lines; `fields` maps field names to texts, and a
    // field it lacks is empty.
    composeBaixa(tab, kind, fields) {
        return this.baixa(tab, kind, fields).lines;
    }

    // The closing text's lines, and the fields left empty whose lines it
    // writes all the same ("PAC: "), by name, in the text's order.
    baixa(tab, kind, fields) {
        const [tabValue, kindValue] = [this.#tab(tab), this.#kind(kind)];
        const texts = [...this.fieldNames.keys()].sort((a, b) => a - b)
            .map(value => fields[this.fieldNames.get(value)] ?? '');
        return this.#guarded(() => {
            const lengths = new Uint32Array(this.#memory(), this.api.quintaro_input_lengths(), texts.length);
            texts.forEach((text, i) => { lengths[i] = text.length; });
            this.#writeInput(texts.join(''));
            const lines = this.#texts(this.#answer(this.api.quintaro_compose_baixa(tabValue, kindValue), tab, kind));
            const empty = [...this.#values(this.api.quintaro_output_values_count())].map(value => this.fieldNames.get(value));
            return { lines, writtenEmpty: empty };
        });
    }

    // The most code units a text, or a page's fields together, may have for
    // the module to take them.
    get mostInputUnits() {
        return this.api.quintaro_input_units_max();
    }

    // Whether `lines` are no longer than a closing text of `tab` can be: no
    // more lines than its kinds write with every field filled, and no more
    // code units than the module takes with the fixed texts around them.
    couldCompose(tab, lines) {
        const most = this.#longestBaixa(tab);
        if (lines.length > most.lines)
            return false;
        let units = 0;
        for (const line of lines)
            units += line.length;
        return units <= this.mostInputUnits + most.units;
    }

    // The lines and code units of `tab`'s longest closing text with every
    // field one unit long, asked once.
    #longest = new Map();
    #longestBaixa(tab) {
        if (!this.#longest.has(tab)) {
            const fields = Object.fromEntries(this.tabFields(tab).map(field => [field, '0']));
            const texts = this.tabKinds(tab).map(kind => this.composeBaixa(tab, kind, fields));
            this.#longest.set(tab, {
                lines: Math.max(...texts.map(lines => lines.length)),
                units: Math.max(...texts.map(lines => lines.reduce((sum, line) => sum + line.length, 0))),
            });
        }
        return this.#longest.get(tab);
    }

    convertMAC(text) {
        return this.#guarded(() => {
            this.#writeInput(text);
            return this.#text(this.api.quintaro_convert_mac());
        });
    }

    // What a single-line field keeps of pasted or dropped text.
    pastedLine(text) {
        return this.#guarded(() => {
            this.#writeInput(text);
            return this.#text(this.api.quintaro_pasted_line());
        });
    }

    // A position as the digits of Latitude and Longitude, or null where it
    // lies outside the coordinates' fixed degrees.
    positionDigits(latitude, longitude) {
        const count = this.#guarded(() => this.api.quintaro_position_digits(Number(latitude), Number(longitude)));
        if (count === 0)
            return null;
        const [latitudeDigits, longitudeDigits] = this.#texts(count);
        return { latitude: latitudeDigits, longitude: longitudeDigits };
    }

    // The module's memory may grow on any call, which detaches earlier
    // views: each view is made just before it is used.
    #memory() {
        return this.api.memory.buffer;
    }

    // The module refuses more input than it takes with a null pointer.
    #writeInput(text) {
        const at = this.api.quintaro_input(text.length);
        if (at === 0)
            throw new TextTooLongError();
        const units = new Uint16Array(this.#memory(), at, text.length);
        for (let i = 0; i < text.length; ++i)
            units[i] = text.charCodeAt(i);
    }

    #text(length) {
        return decode(new Uint16Array(this.#memory(), this.api.quintaro_output_text(), length));
    }

    #texts(count) {
        const lengths = new Uint32Array(this.#memory(), this.api.quintaro_output_lengths(), count);
        const units = new Uint16Array(this.#memory(), this.api.quintaro_output_text(), lengths.reduce((a, b) => a + b, 0));
        const texts = [];
        let at = 0;
        for (const length of lengths) {
            texts.push(decode(units.subarray(at, at + length)));
            at += length;
        }
        return texts;
    }

    #values(count) {
        return new Int32Array(this.#memory(), this.api.quintaro_output_values(), count).slice();
    }

    #fieldList(count, tab) {
        return [...this.#values(this.#answer(count, tab))].map(value => this.fieldNames.get(value));
    }

    // A name the module does not know would reach it as some other value,
    // and the page would follow the rules of another tab or kind.
    #tab(tab) {
        if (!this.tabs.has(tab))
            throw new RangeError(`no tab ${JSON.stringify(tab)}`);
        return this.tabs.get(tab);
    }

    #field(field) {
        if (!this.fields.has(field))
            throw new RangeError(`no field ${JSON.stringify(field)}`);
        return this.fields.get(field);
    }

    // The logic names the formats it tells apart; any other is just a code.
    #codeFormat(format) {
        return this.codeFormats.get(format) ?? -1;
    }

    #kind(kind) {
        if (!this.kinds.has(kind))
            throw new RangeError(`no kind ${JSON.stringify(kind)}`);
        return this.kinds.get(kind);
    }

    // The module answers 0 to a tab or kind it refuses, such as a kind the
    // tab does not offer; no call it accepts answers 0.
    #answer(count, tab, kind) {
        if (count === 0)
            throw new RangeError(kind === undefined ? `the logic refuses tab ${JSON.stringify(tab)}`
                : `the logic refuses kind ${JSON.stringify(kind)} on tab ${JSON.stringify(tab)}`);
        return count;
    }

    #names(list) {
        const count = this.api.quintaro_names(list);
        const values = this.#values(count);
        const names = this.#texts(count);
        return new Map(names.map((name, i) => [name, values[i]]));
    }
}

// Code units to a string in slices, since String.fromCharCode takes its
// units as arguments and a call has a limit on how many. (TextDecoder would
// replace lone surrogates.)
function decode(units) {
    const slice = 8192;
    let text = '';
    for (let at = 0; at < units.length; at += slice)
        text += String.fromCharCode.apply(null, units.subarray(at, at + slice));
    return text;
}
