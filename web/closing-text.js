// Each service page's closing text: composed at Baixa from the fields, kept
// as lines so that Copiar gives them exactly. The box may keep the last
// Baixa's text while the fields change, but then says that its text is
// from before; Copiar and Compartilhar compose it anew rather than send it
// (`fresh`). A draft restored with lines that no longer match its fields
// counts as changed too.
import { fitToText } from './layout.js';
import { TextTooLongError } from './logic.js';
import { showText } from './shown-text.js';
import { dropStaleNote } from './stale-note.js';

const OLD_TEXT = 'Texto de antes das últimas mudanças: toque em Baixa para refazê-lo.';

/** @param {string[]} captions  the fields a text wrote empty */
export const emptyNamed = captions => (captions.length > 0 ? `Vazios: ${captions.join(', ')}.` : '');

/**
 * @param {{ tabFields(tab: string): readonly string[],
 *   baixa(tab: string, kind: string, fields: Record<string, string>): { lines: string[], writtenEmpty: string[] } }} logic
 *   the form logic (logic.js)
 * @param {{ pages: HTMLElement[], kindOf(page: HTMLElement): string,
 *   fieldInput(page: HTMLElement, field: string): HTMLInputElement | HTMLTextAreaElement,
 *   captionOf(input: HTMLElement): string, changed(): void }} form
 *   the service pages; `changed` after a text composed anew on its way out
 */
export function closingTexts(logic, { pages, kindOf, fieldInput, captionOf, changed }) {
    /** @type {Map<HTMLElement, string[]>} */
    const closingLines = new Map(pages.map(page => [page, []]));
    /** @type {(page: HTMLElement) => HTMLTextAreaElement} */
    const box = page => page.querySelector('.closing');
    /** @type {(page: HTMLElement) => HTMLElement} */
    const oldNote = page => page.querySelector('.stale-note');
    const isOld = page => oldNote(page).textContent !== '';

    /** @param {HTMLElement} page  @param {string[]} lines */
    const setLines = (page, lines) => {
        closingLines.set(page, lines);
        box(page).value = lines.join('\n');
        fitToText(box(page));
    };

    // The page's closing text as the fields say it now.
    const composed = page => {
        /** @type {Record<string, string>} */
        const fields = {};
        for (const field of logic.tabFields(page.dataset.tab))
            fields[field] = fieldInput(page, field).value;
        return logic.baixa(page.dataset.tab, kindOf(page), fields);
    };

    // Composes the page's text; gives the captions of the fields left empty
    // whose lines it writes all the same, for a forgotten one to be seen.
    /** @param {HTMLElement} page  @returns {string[]} */
    const compose = page => {
        const { lines, writtenEmpty } = composed(page);
        setLines(page, lines);
        dropStaleNote(oldNote(page));
        return writtenEmpty.map(field => captionOf(fieldInput(page, field)));
    };

    // Whether the box's text is still what the fields say, said under it.
    /** @param {HTMLElement} page */
    const follow = page => {
        const lines = closingLines.get(page);
        let old = false;
        if (lines.length > 0) {
            try {
                const now = composed(page).lines;
                old = now.length !== lines.length || now.some((line, i) => line !== lines[i]);
            } catch (error) {
                if (!(error instanceof TextTooLongError))
                    throw error;
                old = true;
            }
        }
        showText(oldNote(page), old ? OLD_TEXT : '');
    };

    // The page's text as it goes out: composed anew first when the fields
    // have changed since, which the message then says, with the fields it
    // wrote empty.
    /** @param {HTMLElement} page */
    const fresh = page => {
        const recomposed = isOld(page);
        let empty = '';
        if (recomposed) {
            empty = emptyNamed(compose(page));
            changed();
        }
        return { text: closingLines.get(page).map(line => `${line}\n`).join(''), recomposed, empty };
    };

    /** @param {HTMLElement} page */
    const clear = page => {
        setLines(page, []);
        showText(oldNote(page), '');
    };

    return { lines: page => closingLines.get(page), setLines, compose, follow, fresh, clear };
}
