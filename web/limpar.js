// Limpar Campos asks first. Sim submits the dialog's form, and the page is
// emptied before the dialog closes; Cancelar, Escape and any other way out
// leave it as it was. A page emptied starts again at its top, on its first
// field, once the dialog has given the focus back.

/**
 * @param {HTMLDialogElement} dialog  the question
 * @param {(page: HTMLElement) => void} empty  empties a page
 * @param {(page: HTMLElement) => HTMLElement} firstField  where a page emptied starts again
 * @returns {{ ask(page: HTMLElement): void }}
 */
export function limparDialog(dialog, empty, firstField) {
    /** @type {HTMLElement | null} */
    let pageToClear = null;
    /** @type {HTMLElement | null} */
    let pageCleared = null;
    dialog.querySelector('form').addEventListener('submit', event => {
        const submitter = /** @type {HTMLButtonElement | null} */ (/** @type {SubmitEvent} */ (event).submitter);
        if (submitter?.value === 'sim' && pageToClear) {
            empty(pageToClear);
            pageCleared = pageToClear;
        }
        pageToClear = null;
    });
    dialog.addEventListener('close', () => {
        pageToClear = null;
        if (pageCleared) {
            firstField(pageCleared).focus({ preventScroll: true });
            window.scrollTo(0, 0);
        }
        pageCleared = null;
    });
    return {
        ask: page => {
            pageToClear = page;
            dialog.showModal();
        },
    };
}
