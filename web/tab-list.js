// The tab list: one tab's page shown at a time, the tab selected with it;
// the arrow keys move between the tabs, as in any tab list.

/**
 * @param {HTMLElement[]} tabButtons  the tabs, in order
 * @param {HTMLElement[]} pages  each tab's page, in the same order
 * @param {{ shown(page: HTMLElement): void, chosen(page: HTMLElement): void }} follow
 *   `shown` after any page is shown, `chosen` after a tab is chosen (tapped, or by the arrow keys)
 */
export function tabList(tabButtons, pages, { shown, chosen }) {
    /** @param {HTMLElement} page */
    const show = page => {
        for (const [i, button] of tabButtons.entries()) {
            const selected = pages[i] === page;
            button.setAttribute('aria-selected', String(selected));
            button.tabIndex = selected ? 0 : -1;
            pages[i].hidden = !selected;
        }
        shown(page);
    };
    for (const [i, button] of tabButtons.entries()) {
        button.addEventListener('click', () => { show(pages[i]); chosen(pages[i]); });
        button.addEventListener('keydown', event => {
            const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
            if (!step)
                return;
            const next = tabButtons[(i + step + tabButtons.length) % tabButtons.length];
            next.focus();
            next.click();
        });
    }
    return { show, shownPage: () => pages.find(page => !page.hidden) };
}
