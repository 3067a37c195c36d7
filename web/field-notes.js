// A field whose box shows fixed texts (the page is stamped with them, from
// the logic) has a note under it, which says when the value repeats one of
// them and how its line will then read; the value is still used as typed.
// A text too long for the logic gets no note, and the page, its start
// included, goes on.
import { TextTooLongError } from './logic.js';
import { showText } from './shown-text.js';

/**
 * @param {{ repeatedFixedTexts(field: string, text: string): { before: string, after: string, line: string } | null,
 *   tabFields(tab: string): readonly string[] }} logic  the form logic (logic.js)
 * @param {(text: string) => void} say  the status line's message
 * @param {(page: HTMLElement, field: string) => HTMLInputElement | HTMLTextAreaElement} fieldInput  a page's field
 */
export function fieldNotes(logic, say, fieldInput) {
    /** @param {HTMLInputElement | HTMLTextAreaElement} input */
    const follow = input => {
        const note = document.getElementById(`${input.id}-note`);
        if (!note)
            return;
        let repeated;
        try {
            repeated = logic.repeatedFixedTexts(input.dataset.field, input.value);
        } catch (error) {
            if (!(error instanceof TextTooLongError))
                throw error;
            showText(note, '');
            say('Texto longo demais.');
            return;
        }
        if (repeated === null) {
            showText(note, '');
            return;
        }
        const texts = [repeated.before, repeated.after].filter(text => text !== '').map(text => `"${text}"`);
        showText(note, `O texto já traz ${texts.join(' e ')}: a linha fica "${repeated.line}"`);
    };
    /** @param {HTMLElement} page  a service page, every field's note */
    const followPage = page => {
        for (const field of logic.tabFields(page.dataset.tab))
            follow(fieldInput(page, field));
    };
    return { follow, followPage };
}
