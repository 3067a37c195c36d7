// A text or a flag written only when it differs from what the page shows:
// the browser styles and lays out again whatever is written, even the same
// text, and Baixa and typing write their notes at every change.
export function showText(element, text) {
    if (element.textContent !== text)
        element.textContent = text;
}

export function showHidden(element, hidden) {
    if (element.hidden !== hidden)
        element.hidden = hidden;
}
