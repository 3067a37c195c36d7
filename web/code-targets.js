// What "Ler código" fills, of the codes read, each as its label prints it.
// MAC ANM takes a code that is a MAC, written as that field holds it, and
// MAC CAD follows as Trocar would make it; a material field takes any code,
// as a paste would. The reader (reader/scanner.js) asks the target what the
// codes are worth to its field.
const distinct = values => [...new Set(values)];

// The target of a read into `input`. `mac` is MAC ANM and MAC CAD with
// `changed`, which saves the page; `insertLine(input, line)` puts a line in
// at the cursor, as a paste would.
export function codeTarget(logic, input, { macInput, macOutput, changed, insertLine }) {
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
            },
        };
    }
    return {
        refusal: '',
        candidates: codes => ({ values: distinct(codes.map(code => logic.pastedLine(printed(code))).filter(line => line !== '')), refused: [] }),
        fill: line => insertLine(input, line),
    };
}
