// The whole page as a user sees it: every control's text, enabled state and
// selection, the page shown. Tests compare it before and after an action.
// `tab` is a tab of tests/web/lib/engines.mjs.
export function pageState(tab) {
    return tab.evaluate(() => {
        const state = {};
        for (const control of document.querySelectorAll('main input, main textarea')) {
            state[control.id] = control.type === 'radio'
                ? { checked: control.checked }
                : { value: control.value, disabled: control.disabled };
        }
        state.shown = document.querySelector('[role="tabpanel"]:not([hidden])').id;
        return state;
    });
}

// The part of a state on one page (by the page's element id).
export async function statesByPage(tab) {
    const state = await pageState(tab);
    const ids = await tab.evaluate(() => Object.fromEntries([...document.querySelectorAll('[role="tabpanel"]')]
        .map(panel => [panel.id, [...panel.querySelectorAll('input, textarea')].map(c => c.id)])));
    return Object.fromEntries(Object.entries(ids).map(([pageId, controls]) =>
        [pageId, Object.fromEntries(controls.map(id => [id, state[id]]))]));
}

// Puts a distinct text into every field of a page that takes typing, each
// as an edit the page hears.
export function fillPage(tab, pageId) {
    return tab.evaluate(id => {
        for (const input of document.querySelectorAll(`#${id} input[type="text"]:not([readonly]):enabled, #${id} textarea[data-field]:enabled`)) {
            input.value = `v ${input.id}`;
            input.dispatchEvent(new Event('input', { bubbles: true }));
        }
    }, pageId);
}
