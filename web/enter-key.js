// The keyboard's Enter key on a service page: "next" moves to the next
// enabled field, and the last one's, "done", does Baixa, the keyboard put
// away. Which fields are enabled is the kind's rule, which the page has
// applied.
const enabledFields = page => [...page.querySelectorAll('[data-field]')].filter(input => !input.disabled);

// What each field's key says, after the page's kind was applied.
export function followEnterKeys(page) {
    enabledFields(page).forEach((input, i, all) => input.setAttribute('enterkeyhint', i === all.length - 1 ? 'done' : 'next'));
}

// The enabled field after `input` on its page, or null after the last.
export function nextField(input) {
    const fields = enabledFields(input.closest('.service'));
    return fields[fields.indexOf(input) + 1] ?? null;
}

// A phone's keyboard may send no key but a line break to insert: the same.
function enterPressed(event) {
    const input = event.target;
    const enter = event.type === 'keydown' ? event.key === 'Enter' && !event.isComposing
        : event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph';
    if (!enter || !input.dataset?.field)
        return;
    event.preventDefault();
    const next = nextField(input);
    if (next) {
        next.focus();
        return;
    }
    const baixa = input.closest('.service').querySelector('[data-action="baixa"]');
    baixa.focus({ preventScroll: true });
    baixa.click();
}

export function moveOnEnter() {
    document.addEventListener('keydown', enterPressed);
    document.addEventListener('beforeinput', enterPressed);
}
