// What was typed outlives the app: a phone ends an app in the background
// whenever it needs memory, and the app started again from its icon is a
// new session. The page's state is kept in localStorage under one key, with
// the time of its last change, and brought back for KEEP_MS after that
// change; an older one is removed at start. Opening the app is no change.
//
// Each tab also leaves its own state in its sessionStorage when the page
// goes (a reload, an update), so that a reloaded tab shows what it showed
// even when another tab changed something since; it is taken once and
// removed. The version before this one kept its state there, without a
// time: it is taken over the same way.
const KEY = 'quintaro';
export const KEEP_MS = 12 * 60 * 60 * 1000;

const isRecord = value => typeof value === 'object' && value !== null && typeof value.changedAt === 'number' && 'state' in value;

function read(storage) {
    try {
        const text = storage.getItem(KEY);
        return text === null ? null : JSON.parse(text);
    } catch {
        return null;
    }
}

function write(storage, record) {
    try {
        storage.setItem(KEY, JSON.stringify(record));
    } catch {
        // Storage full or refused: the page goes on, and a new start finds
        // nothing rather than an older state.
        remove(storage);
    }
}

function remove(storage) {
    try {
        storage.removeItem(KEY);
    } catch {
        // No storage at all: nothing to bring back either.
    }
}

let lastChange = null;

export function saveState(state) {
    lastChange = Date.now();
    const record = { changedAt: lastChange, state };
    write(localStorage, record);
}

// The tab's own state, for its next load; `state` as saveState had it.
export function leaveStateForReload(state) {
    if (lastChange !== null)
        write(sessionStorage, { changedAt: lastChange, state });
}

// The state to show at start, or null. What the tab left for itself comes
// first (and, from the version before, is written where a new start finds
// it); then what the last change of any tab left.
export function restoreState() {
    const now = Date.now();
    const fresh = record => isRecord(record) && now - record.changedAt < KEEP_MS;
    const kept = read(localStorage);
    if (kept !== null && !fresh(kept))
        remove(localStorage);
    const own = read(sessionStorage);
    remove(sessionStorage);
    if (own !== null && !isRecord(own)) {
        lastChange = now;
        write(localStorage, { changedAt: now, state: own });
        return own;
    }
    const found = [own, kept].find(fresh);
    if (!found)
        return null;
    lastChange = found.changedAt;
    return found.state;
}
