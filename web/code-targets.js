// What "Ler código" fills, of the codes read, each as its label prints it.
// MAC ANM takes a code that is a MAC, written as that field holds it, and
// MAC CAD follows as Trocar would make it: a read replaces it. A material
// field takes any code, as a paste would, at the cursor, set apart from the
// text around it, and once: a code already in it is not added again. The
// reader (reader/scanner.js) asks the target what the codes are worth to its
// field.
const distinct = values => [...new Set(values)];

// The codes read into each field: the text after one of them is another
// code, set apart by ", "; after a word the technician typed, by a blank.
// They are kept with the draft, so that this holds after a reload too.
const readInto = new WeakMap();
const SEPARATOR = /[\s,;]/;
const partsOf = text => text.split(/[\s,;]+/).filter(part => part !== '');
const holds = (text, code) => (SEPARATOR.test(code) ? text.includes(code) : partsOf(text).includes(code));

// The codes read into `input` that it still holds, for the draft.
export const codesReadInto = input => [...(readInto.get(input) ?? [])].filter(code => holds(input.value, code));

// Puts back the codes a draft kept as read into `input`.
export function setCodesReadInto(input, codes) {
    readInto.set(input, new Set(codes.filter(code => typeof code === 'string')));
}

// The code as it goes in at the cursor of `input`.
function setApart(input, code) {
    const before = input.value.slice(0, input.selectionStart);
    const after = input.value.slice(input.selectionEnd);
    const codes = readInto.get(input) ?? new Set();
    let lead = ' ';
    if (before === '' || /\s$/.test(before))
        lead = '';
    else if (codes.has(partsOf(before).at(-1)))
        lead = ', ';
    const trail = after === '' || SEPARATOR.test(after[0]) ? '' : ' ';
    return `${lead}${code}${trail}`;
}

// The target of a read into `input`. `changed` saves the page;
// `insertLine(input, line)` puts a line in at the cursor, as a paste would;
// `say(text)` tells what was read; `moveOn(input)` takes the focus to the
// next field, once a material field has its code (the button's Enter would
// open the reader again).
export function codeTarget(logic, input, { macInput, macOutput, changed, insertLine, say, moveOn }) {
    const printed = code => logic.printedCode(code.text, code.format);
    if (input === macInput) {
        return {
            refusal: 'não é um MAC',
            candidates: codes => {
                const macs = codes.map(code => {
                    const text = printed(code);
                    return { text, mac: logic.macFromCode(text, code.format) };
                });
                return {
                    values: distinct(macs.map(({ mac }) => mac).filter(mac => mac !== null)),
                    refused: distinct(macs.filter(({ mac }) => mac === null).map(({ text }) => text)),
                };
            },
            fill: mac => {
                macInput.value = mac;
                macOutput.value = logic.convertMAC(mac);
                changed();
                say(`Lido: ${mac}`);
            },
        };
    }
    return {
        refusal: '',
        candidates: codes => ({ values: distinct(codes.map(code => logic.pastedLine(printed(code))).filter(line => line !== '')), refused: [] }),
        fill: line => {
            if (holds(input.value, line)) {
                say(`Já está no campo: ${line}`);
            } else {
                // Known as read before the field's change is saved.
                const text = setApart(input, line);
                readInto.set(input, (readInto.get(input) ?? new Set()).add(line));
                insertLine(input, text);
                say(`Lido: ${line}`);
            }
            moveOn(input);
        },
    };
}
