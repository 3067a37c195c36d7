// What was typed outlives the app: a phone ends an app in the background
// whenever it needs memory, often without telling the page, and the app
// started again from its icon is a new session. Each page of the app (the
// three service pages, the MAC page) is kept on its own, with the time of
// its own last change, and brought back for KEEP_MS after that change;
// older ones are removed at start and whenever the app is shown again.
// Opening the app, or moving to another tab, is no change.
//
// Every change is written at once, twice: to localStorage, where a new start
// finds it, and to the tab's sessionStorage, where the tab finds it when it
// is loaded again (a reload, an update, a tab the phone ended). Two tabs may
// change pages at once: each write keeps, page by page, the newer of what is
// stored and what the tab has, so that a tab never undoes a newer change of
// another with an older copy (Limpar's emptiness included). At start, the
// newer of the two records wins, page by page.
//
// The key carries the app's folder, so that two copies of the app on one
// host keep apart. The versions before kept one record under "quintaro",
// with one time for the whole state (and before that, the state alone in
// the tab's session storage): such a record is taken over once and removed.
export const APP_FOLDER = new URL('./', location.href).pathname;
const KEY = `quintaro ${APP_FOLDER}`;
const OLD_KEY = 'quintaro';
export const KEEP_MS = 12 * 60 * 60 * 1000;
// A change dated further ahead than this comes from a clock set wrong: it
// is not trusted to be recent.
const AHEAD_MS = 5 * 60 * 1000;

// The browser may refuse storage outright (site data blocked): the getter
// itself throws. Then nothing is kept, and the page works on.
function storageNamed(name) {
    try {
        const storage = window[name];
        storage.getItem(KEY);
        return storage;
    } catch {
        return null;
    }
}
const local = storageNamed('localStorage');
const session = storageNamed('sessionStorage');

const isDictionary = value => typeof value === 'object' && value !== null && !Array.isArray(value);

function read(storage, key) {
    try {
        const text = storage?.getItem(key) ?? null;
        return text === null ? null : JSON.parse(text);
    } catch {
        return null;
    }
}

function write(storage, key, record) {
    try {
        storage.setItem(key, JSON.stringify(record));
        return true;
    } catch {
        return false;
    }
}

function remove(storage, key) {
    try {
        storage?.removeItem(key);
    } catch {
        // Nothing to remove it from.
    }
}

// The app's state in parts, one a page: { [part]: value }. The MAC page's
// part is "mac".
const statePartsOf = state => ({ ...(isDictionary(state.pages) ? state.pages : {}), ...('mac' in state ? { mac: state.mac } : {}) });
function stateOf(parts, shown) {
    const { mac, ...pages } = parts;
    return { ...(shown === undefined ? {} : { shown }), pages, ...(mac === undefined ? {} : { mac }) };
}

// Whether a change made at `changedAt` is still kept at `now`.
export const isFresh = (changedAt, now) => Number.isFinite(changedAt) && changedAt <= now + AHEAD_MS && now - changedAt < KEEP_MS;

// A record as stored now: { shown, parts: { [part]: { changedAt, value } } },
// what is sound and fresh of it. The versions before stored
// { changedAt, state }, or the state alone (`undated`, taken as of now).
function recordOf(found, now, undated = false) {
    if (!isDictionary(found))
        return null;
    if (isDictionary(found.parts)) {
        const parts = {};
        for (const [part, entry] of Object.entries(found.parts)) {
            if (isDictionary(entry) && 'value' in entry && isFresh(entry.changedAt, now))
                parts[part] = { changedAt: entry.changedAt, value: entry.value };
        }
        // The tab shown goes with the last page kept.
        return { shown: Object.keys(parts).length > 0 ? found.shown : undefined, parts };
    }
    const dated = typeof found.changedAt === 'number' && 'state' in found;
    if (!dated && !undated)
        return null;
    const state = dated ? found.state : found;
    const changedAt = dated ? found.changedAt : now;
    if (!isDictionary(state) || !isFresh(changedAt, now))
        return { shown: undefined, parts: {} };
    const parts = Object.fromEntries(Object.entries(statePartsOf(state)).map(([part, value]) => [part, { changedAt, value }]));
    return { shown: state.shown, parts };
}

// Page by page, the newer; of two changes made at the same time, the one
// of the record named first.
function newer(...records) {
    const parts = {};
    for (const record of records.filter(Boolean)) {
        for (const [part, entry] of Object.entries(record.parts)) {
            if (!parts[part] || entry.changedAt > parts[part].changedAt)
                parts[part] = entry;
        }
    }
    return parts;
}

// What this tab holds: each part as last saved or restored, with its time.
let own = { shown: undefined, parts: {} };
// Each part's text as the page shows it now, to tell a change from a save
// that changes nothing (a tab switch).
let shownText = {};

// Nothing left to keep: the key goes.
function writeBoth() {
    const now = Date.now();
    const stored = recordOf(read(local, KEY), now);
    const merged = { shown: own.shown, parts: newer(own, stored) };
    if (Object.keys(merged.parts).length === 0) {
        remove(local, KEY);
        remove(session, KEY);
        return local !== null;
    }
    const kept = local !== null && write(local, KEY, merged);
    if (session !== null)
        write(session, KEY, own);
    return kept;
}

const valuesOf = parts => Object.fromEntries(Object.entries(parts).map(([part, entry]) => [part, entry.value]));

// The page's state as shown: what a later save compares with. A part that
// was put back keeps its time, with its value as the page took it.
function remember(state) {
    const parts = statePartsOf(state);
    shownText = Object.fromEntries(Object.entries(parts).map(([part, value]) => [part, JSON.stringify(value)]));
    for (const [part, entry] of Object.entries(own.parts)) {
        if (part in parts)
            entry.value = parts[part];
    }
}

// localStorage as the draft is kept in it, for the app's other records
// (the names typed as Técnico): nothing read and nothing kept where the
// browser refuses storage; a write says whether it was kept.
export const localRecords = {
    read: key => read(local, key),
    write: (key, record) => local !== null && write(local, key, record),
    remove: key => remove(local, key),
};

// Whether the browser refuses to keep anything at all.
export const storageBlocked = local === null;

// Puts back, at start, what is kept: `show(state)` shows a state (null for
// none) and gives the page's state as it then stands.
export function restoreState(show) {
    const now = Date.now();
    const kept = recordOf(read(local, KEY), now);
    const left = recordOf(read(session, KEY), now);
    const oldKept = recordOf(read(local, OLD_KEY), now);
    const oldLeft = recordOf(read(session, OLD_KEY), now, true);
    own = { shown: left?.shown ?? oldLeft?.shown ?? kept?.shown ?? oldKept?.shown, parts: newer(left, kept, oldLeft, oldKept) };
    const found = Object.keys(own.parts).length > 0 || own.shown !== undefined;
    remember(show(found ? stateOf(valuesOf(own.parts), own.shown) : null));
    // What a version before kept is now kept as this one keeps it, and
    // what has expired goes.
    if (oldKept || oldLeft || kept || left) {
        writeBoth();
        remove(local, OLD_KEY);
        remove(session, OLD_KEY);
    }
}

// Saves the page's state: the parts that differ from what the tab last
// held are changed now. Says whether it is kept: false when the storage
// refused it, and then the last state kept stays as it was.
export function saveState(state) {
    const now = Date.now();
    for (const [part, value] of Object.entries(statePartsOf(state))) {
        const text = JSON.stringify(value);
        if (shownText[part] !== text) {
            own.parts[part] = { changedAt: now, value };
            shownText[part] = text;
        }
    }
    own.shown = state.shown;
    return writeBoth();
}

// When the app is shown again: the parts past their time are removed from
// the storage, and `show` shows what is left (as at start).
export function expireState(show) {
    const now = Date.now();
    const expired = Object.keys(own.parts).filter(part => !isFresh(own.parts[part].changedAt, now));
    if (expired.length === 0)
        return;
    for (const part of expired)
        delete own.parts[part];
    remember(show(stateOf(valuesOf(own.parts), own.shown)));
    writeBoth();
}
