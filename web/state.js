// The page's state lives in the tab's sessionStorage: a reload, or the phone
// bringing back a tab it dropped, finds it; closing the tab forgets it. The
// page keeps nothing anywhere else.
const KEY = 'quintaro';

export function saveState(state) {
    try {
        sessionStorage.setItem(KEY, JSON.stringify(state));
    } catch {
        // Storage full or refused: the page goes on, and a reload starts
        // empty rather than with an older state.
        try {
            sessionStorage.removeItem(KEY);
        } catch {
            // No storage at all: nothing to bring back either.
        }
    }
}

export function restoreState() {
    try {
        const text = sessionStorage.getItem(KEY);
        return text === null ? null : JSON.parse(text);
    } catch {
        return null;
    }
}
