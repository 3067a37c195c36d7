// The MAC page: Trocar (or Enter in MAC ANM) writes MAC ANM's address as
// MAC CAD takes it, by the logic's rule. MAC CAD may keep the address made
// from an older MAC ANM while that one is corrected, but then says so under
// it; Copiar and Compartilhar convert anew rather than send the old
// address, and say so, as a service page does with its closing text.
import { TextTooLongError } from './logic.js';
import { copy, share } from './send.js';
import { showText } from './shown-text.js';

const OLD = 'MAC de antes da última mudança no MAC ANM: toque em Trocar para refazê-lo.';

/**
 * @param {{ convertMAC(text: string): string }} logic  the form logic (logic.js)
 * @param {{ macInput: HTMLInputElement, macOutput: HTMLInputElement, trocar: HTMLButtonElement,
 *   copiar: HTMLButtonElement, compartilhar: HTMLButtonElement, changed: () => void, say: (text: string) => void }} page
 */
export function macPage(logic, { macInput, macOutput, trocar, copiar, compartilhar, changed, say }) {
    const note = document.getElementById(`${macOutput.id}-note`);
    const isOld = () => {
        if (macOutput.value === '')
            return false;
        try {
            return macOutput.value !== logic.convertMAC(macInput.value);
        } catch (error) {
            if (!(error instanceof TextTooLongError))
                throw error;
            return true;
        }
    };
    // Whether MAC CAD still follows MAC ANM, said under it.
    const follow = () => showText(note, isOld() ? OLD : '');
    const convert = () => {
        macOutput.value = logic.convertMAC(macInput.value);
        follow();
        changed();
    };
    const fresh = () => {
        const recomposed = note.textContent !== '';
        if (recomposed)
            convert();
        return { text: macOutput.value, recomposed, empty: '' };
    };

    macInput.addEventListener('keydown', event => {
        if (event.key === 'Enter' && !event.isComposing) {
            event.preventDefault();
            trocar.click();
        }
    });
    macInput.addEventListener('input', follow);
    trocar.addEventListener('click', convert);
    copiar.addEventListener('click', () => copy(fresh, say, 'Trocar'));
    compartilhar.addEventListener('click', () => share(fresh, say, 'Trocar'));
    // After MAC ANM and MAC CAD were set together (a draft put back, a code read).
    return { follow };
}
