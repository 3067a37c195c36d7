// The whole page as a user sees it: every control's text, enabled state and
// selection, the page shown. Tests compare it before and after an action.
export function pageState(page) {
    return page.evaluate(() => {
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
export async function statesByPage(page) {
    const state = await pageState(page);
    const ids = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll('[role="tabpanel"]')]
        .map(panel => [panel.id, [...panel.querySelectorAll('input, textarea')].map(c => c.id)])));
    return Object.fromEntries(Object.entries(ids).map(([pageId, controls]) =>
        [pageId, Object.fromEntries(controls.map(id => [id, state[id]]))]));
}

// Types a distinct text into every field of a page that takes typing.
export async function fillPage(page, pageId) {
    for (const input of await page.locator(`#${pageId} input[type="text"]:not([readonly]):enabled`).all())
        await input.fill(`v ${await input.getAttribute('id')}`);
}
