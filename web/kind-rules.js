// A kind's rules on its page, by the logic: the fields it leaves out
// disabled (and folded away), those it empties emptied, "Ler código" there
// exactly when its field is, and one line above Baixa naming the fields
// folded away (a group all of whose fields are out, by its caption) and
// those left to fill in that the text leaves out all the same.
import { followEnterKeys } from './enter-key.js';
import { foldUnused } from './layout.js';
import { showText } from './shown-text.js';

// "A", "A e B", "A, B e C".
/** @param {string[]} items */
const listed = items => (items.length > 1 ? `${items.slice(0, -1).join(', ')} e ${items.at(-1)}` : items[0]);

/**
 * @param {{ applyServiceKind(tab: string, kind: string): { field: string, enabled: boolean, clear: boolean }[],
 *   fieldsLeftOut(tab: string, kind: string): readonly string[] }} logic  the form logic (logic.js)
 * @param {{ kindOf(page: HTMLElement): string,
 *   fieldInput(page: HTMLElement, field: string): HTMLInputElement | HTMLTextAreaElement,
 *   captionOf(input: HTMLElement): string, scannedInput(button: HTMLElement): HTMLInputElement | HTMLTextAreaElement,
 *   position: { follow(page: HTMLElement): void } }} form
 */
export function kindRules(logic, { kindOf, fieldInput, captionOf, scannedInput, position }) {
    /** @type {Map<HTMLElement, string>} */
    const applied = new Map();

    /** @param {HTMLElement} page */
    const nameUnused = page => {
        const names = [];
        for (const input of page.querySelectorAll('[data-field]:disabled')) {
            const group = input.closest('fieldset');
            const whole = group && group.querySelector('[data-field]:enabled') === null;
            const name = whole ? group.querySelector('legend').textContent : captionOf(/** @type {HTMLElement} */ (input));
            if (!names.includes(name))
                names.push(name);
        }
        const caption = page.querySelector('input[type="radio"]:checked').parentElement.textContent;
        const lines = [];
        if (names.length > 0)
            lines.push(`Não usados em ${caption}: ${names.join(', ')}.`);
        // Fields left to fill in whose lines the kind's text leaves out, by the logic.
        const left = logic.fieldsLeftOut(page.dataset.tab, kindOf(page)).map(field => captionOf(fieldInput(page, field)));
        if (left.length > 0)
            lines.push(`${listed(left)} não ${left.length > 1 ? 'entram' : 'entra'} no texto de ${caption}.`);
        showText(page.querySelector('.unused'), lines.join(' '));
    };

    // Applies the kind's rules; gives the texts it emptied, by field.
    /** @param {HTMLElement} page  @returns {Map<string, string>} */
    const apply = page => {
        applied.set(page, kindOf(page));
        const rules = logic.applyServiceKind(page.dataset.tab, kindOf(page));
        for (const rule of rules)
            fieldInput(page, rule.field).disabled = !rule.enabled;
        const emptied = new Map();
        for (const rule of rules.filter(rule => rule.clear)) {
            const input = fieldInput(page, rule.field);
            if (input.value !== '')
                emptied.set(rule.field, input.value);
            input.value = '';
        }
        position.follow(page);
        for (const button of /** @type {NodeListOf<HTMLButtonElement>} */ (page.querySelectorAll('[data-action="ler"]')))
            button.disabled = scannedInput(button).disabled;
        followEnterKeys(page);
        foldUnused(page);
        nameUnused(page);
        return emptied;
    };

    // The kind whose rules the page's fields follow.
    return { apply, appliedOn: page => applied.get(page) };
}
