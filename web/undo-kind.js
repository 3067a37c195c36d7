// Desfazer: a kind tapped by mistake empties fields, and may be noticed
// only at the closing text ("*****Cancelamento*****"). The bar then offers
// Desfazer, which brings back the kind before and every text the kinds
// emptied since. The offer waits through Baixa, through other kinds tapped
// on the same page, and through typing in the fields it would not bring
// back, whose new texts undoing keeps. It ends with Desfazer, Limpar, a
// kind that empties fields on another page, a draft put back from storage,
// and typing into a field it would bring back (what was typed there stays).
// It shows only while its page does.

/**
 * @typedef {{ page: HTMLElement, kind: string, texts: Map<string, string> }} Undo
 * @param {{ offer(text: string | null): void }} bar
 * @param {(page: HTMLElement, field: string) => string} captionOf  a field's caption
 * @param {(undo: Undo) => void} putBack  sets the kind and the texts again
 */
export function kindUndo(bar, captionOf, putBack) {
    /** @type {Undo | null} */
    let undo = null;
    let shownPage = null;
    const message = () => `Esvaziados: ${[...undo.texts.keys()].map(field => captionOf(undo.page, field)).join(', ')}.`;
    const show = () => bar.offer(undo && undo.page === shownPage ? message() : null);
    const withdraw = () => {
        if (undo === null)
            return;
        undo = null;
        bar.offer(null);
    };
    return {
        // The kind of `page` changed from `kindBefore`, emptying `emptied`
        // (texts by field).
        kindChanged(page, kindBefore, emptied) {
            shownPage = page;
            if (undo?.page !== page) {
                withdraw();
                if (emptied.size === 0)
                    return;
                undo = { page, kind: kindBefore, texts: new Map() };
            }
            for (const [field, text] of emptied) {
                if (!undo.texts.has(field))
                    undo.texts.set(field, text);
            }
            show();
        },
        // `field` of `page` typed into.
        typed(page, field) {
            if (undo?.page === page && undo.texts.has(field))
                withdraw();
        },
        // The page shown now.
        follow(page) {
            shownPage = page;
            if (undo)
                show();
        },
        withdraw,
        undo() {
            const taken = undo;
            withdraw();
            if (taken)
                putBack(taken);
        },
    };
}
