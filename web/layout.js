// The page's layout as its texts and kinds change: a box shows all its
// lines, as the desktop's does, and the fields a kind leaves out are folded
// away.

// Browsers without CSS field-sizing (Safari) get a box's height set from
// its text.
const sizesItself = CSS.supports('field-sizing', 'content');

/** @param {HTMLElement} box  a text box, shown all of it */
export function fitToText(box) {
    if (sizesItself || box.offsetParent === null)
        return;
    box.style.height = 'auto';
    box.style.height = `${box.scrollHeight + box.offsetHeight - box.clientHeight}px`;
}

// A turned phone wraps the lines anew.
export const fitOnResize = () => window.addEventListener('resize', () => document.querySelectorAll('textarea').forEach(fitToText));

// A field that is out, and a group or a pair all of whose fields are, are
// folded away. Marked here rather than matched in the style sheet, which
// would have the browser check the page's groups again at every change of
// their text.
/** @param {HTMLElement} page  a service page */
export function foldUnused(page) {
    for (const field of page.querySelectorAll('.field'))
        field.classList.toggle('folded', field.querySelector('[data-field]:disabled') !== null);
    for (const group of page.querySelectorAll('fieldset, .row'))
        group.classList.toggle('folded', group.querySelector('[data-field]:enabled') === null);
}
