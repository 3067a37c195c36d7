// Text pasted or dropped into a single-line field goes in as the logic
// keeps it, where the selection is, as typing would.

/**
 * Text for a single-line field, pasted, dropped or read off a label.
 * @param {HTMLInputElement | HTMLTextAreaElement} input
 * @param {string} line
 */
export function insertLine(input, line) {
    input.setRangeText(line, input.selectionStart, input.selectionEnd, 'end');
    input.dispatchEvent(new Event('input', { bubbles: true }));
}

/** @param {{ pastedLine(text: string): string }} logic  the form logic (logic.js) */
export function takePastedText(logic) {
    /**
     * @param {Event} event
     * @param {DataTransfer | null} data
     */
    const insertPasted = (event, data) => {
        const input = event.target;
        const field = input instanceof HTMLInputElement || (input instanceof HTMLTextAreaElement && input.dataset.field);
        if (!field || input.readOnly || input.disabled)
            return;
        event.preventDefault();
        if (!data || !data.types.includes('text/plain'))
            return;
        input.focus();
        insertLine(input, logic.pastedLine(data.getData('text/plain')));
    };
    document.addEventListener('paste', event => insertPasted(event, event.clipboardData));
    document.addEventListener('drop', event => insertPasted(event, event.dataTransfer));
}
