// What was typed outlives the app: a phone ends an app in the background
// whenever it needs memory, often without telling the page, and the app
// started again from its icon is a new session. Each page of the app (the
// three service pages, the MAC page) is brought back for KEEP_MS after its
// own last change; older ones are removed at start and whenever the app is
// shown again. Opening the app, or moving to another tab, is no change.
//
// Every change is written at once, twice: to localStorage, where a new start
// and the other tabs find it, and to the tab's sessionStorage, where the tab
// finds it when it is loaded again (a reload, an update, a tab the phone
// ended). Each value of a page (its kind, each field, its closing lines) is
// kept with the count of the save that last changed it: every save counts
// past the highest count seen in either storage, so that which change is
// the later never depends on the clock, which a phone may set back at any
// time (the clock decides only what has expired). Two tabs may change one
// page at once: a write keeps, value by value, the later change of what is
// stored and what the tab has, so that a tab never undoes another's change
// with its older copy, Limpar's emptiness included; and each tab takes in
// the other tabs' changes as they are written (followOtherTabs).
//
// The key carries the app's folder, so that two copies of the app on one
// host keep apart. The versions before kept each page whole with the time
// of its change alone (read here as changes counted 0, the later time first
// among them), one record under "quintaro" with one time for the whole
// state, or the state alone in the tab's session storage: the last two are
// taken over once and removed. A record written here is still read by the
// version before, which sees each page whole with its last change's time.
export const APP_FOLDER = new URL('./', location.href).pathname;
const KEY = `quintaro ${APP_FOLDER}`;
const OLD_KEY = 'quintaro';
export const KEEP_MS = 12 * 60 * 60 * 1000;
// A change dated further ahead than this comes from a clock set wrong: it
// is not trusted to be recent.
const AHEAD_MS = 5 * 60 * 1000;
// A count beyond this comes from a record made up: a phone saves far fewer
// times, and past it the count could no longer be raised by one.
const MOST_COUNT = 2 ** 48;

// The browser may refuse storage outright (site data blocked): the getter
// itself throws. Then nothing is kept, and the page works on.
/**
 * @param {'localStorage' | 'sessionStorage'} name
 * @returns {Storage | null}
 */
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

/** @type {(value: unknown) => value is Record<string, any>} */
export const isDictionary = value => typeof value === 'object' && value !== null && !Array.isArray(value);
// A stored record is read into plain objects by its names: one named
// "__proto__" would set an object's prototype rather than a value.
const entriesOf = value => Object.entries(value).filter(([name]) => name !== '__proto__');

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

// A path of the app's state (["pages", "pgFTTH", "fields", "Tecnico"]) as
// a part and the name of its value there ("fields.Tecnico").
const cellOfPath = path => (path[0] === 'pages' ? [path[1], path.slice(2).join('.')] : [path[0], path.slice(1).join('.')]);

// A part's values, by name: what is not a dictionary is one value (a text,
// the closing lines), and a dictionary's entries are named after it.
function valuesOf(value, prefix = '', values = {}) {
    if (!isDictionary(value) || (prefix === '' && Object.keys(value).length === 0)) {
        values[prefix] = value;
        return values;
    }
    for (const [name, entry] of entriesOf(value))
        valuesOf(entry, prefix === '' ? name : `${prefix}.${name}`, values);
    return values;
}

// The part put together again from its values, the later change over the
// earlier where the names disagree on its shape (a record of the versions
// before held a field's text in an object).
function partOf(cells) {
    let part = {};
    for (const [name, cell] of Object.entries(cells).sort(([, a], [, b]) => a.at - b.at)) {
        if (name === '') {
            part = cell.value;
            continue;
        }
        if (!isDictionary(part))
            part = {};
        const keys = name.split('.');
        let into = part;
        for (const key of keys.slice(0, -1)) {
            if (!isDictionary(into[key]))
                into[key] = {};
            into = into[key];
        }
        into[keys.at(-1)] = cell.value;
    }
    return part;
}

// Of two changes of one value, whether `a` is the later: the higher count;
// of two of one count (two tabs saving at once, or the versions before),
// the later time.
const isLater = (a, b) => (a.at !== b.at ? a.at > b.at : a.changedAt > b.changedAt);

// A part's last change, which its time to expire follows.
const lastChange = cells => Object.values(cells).reduce((last, cell) => (last === null || isLater(cell, last) ? cell : last), null);

// Whether a change made at `changedAt` is still kept at `now`.
export const isFresh = (changedAt, now) => Number.isFinite(changedAt) && changedAt <= now + AHEAD_MS && now - changedAt < KEEP_MS;

const isCount = value => Number.isSafeInteger(value) && value >= 0 && value <= MOST_COUNT;

/**
 * One value's last change: the count of the save that made it, its time.
 * @typedef {{ at: number, changedAt: number, value: unknown }} Change
 */
/**
 * A record as this tab holds it, each part's values by name; `count` the
 * highest count it holds.
 * @typedef {{ shown: string | undefined, count: number, parts: Record<string, Record<string, Change>> }} Held
 */
/** @returns {Held} */
const emptyRecord = () => ({ shown: undefined, count: 0, parts: {} });

function withCount(record) {
    for (const cells of Object.values(record.parts)) {
        for (const cell of Object.values(cells))
            record.count = Math.max(record.count, cell.at);
    }
    return record;
}

// What is sound and fresh of a stored record: as stored now, { shown,
// count, parts: { [part]: { changedAt, value, at: { [name]: count } } } }
// (the version before stored no count); as the versions before that
// stored it, { changedAt, state }, or the state alone (`undated`, taken as
// of now).
function recordOf(found, now, undated = false) {
    if (!isDictionary(found))
        return null;
    const record = emptyRecord();
    if (isDictionary(found.parts)) {
        for (const [part, entry] of entriesOf(found.parts)) {
            if (!isDictionary(entry) || !('value' in entry) || !isFresh(entry.changedAt, now))
                continue;
            const counts = isDictionary(entry.at) ? entry.at : {};
            record.parts[part] = Object.fromEntries(Object.entries(valuesOf(entry.value)).map(([name, value]) =>
                [name, { at: isCount(counts[name]) ? counts[name] : 0, changedAt: entry.changedAt, value }]));
        }
        // The tab shown goes with the last page kept.
        record.shown = Object.keys(record.parts).length > 0 ? found.shown : undefined;
        record.count = isCount(found.count) ? found.count : 0;
        return withCount(record);
    }
    const dated = typeof found.changedAt === 'number' && 'state' in found;
    if (!dated && !undated)
        return null;
    const state = dated ? found.state : found;
    const changedAt = dated ? found.changedAt : now;
    if (!isDictionary(state) || !isFresh(changedAt, now))
        return record;
    for (const [part, value] of entriesOf(statePartsOf(state)))
        record.parts[part] = Object.fromEntries(Object.entries(valuesOf(value)).map(([name, each]) => [name, { at: 0, changedAt, value: each }]));
    record.shown = state.shown;
    return record;
}

// The record as stored.
function storedOf(record) {
    const parts = {};
    for (const [part, cells] of Object.entries(record.parts)) {
        const last = lastChange(cells);
        if (!last)
            continue;
        parts[part] = {
            changedAt: last.changedAt,
            value: partOf(cells),
            at: Object.fromEntries(Object.entries(cells).map(([name, cell]) => [name, cell.at])),
        };
    }
    return { shown: record.shown, count: record.count, parts };
}

// Value by value, the later change; of two alike, the one of the record
// named first.
function later(...records) {
    const merged = emptyRecord();
    for (const record of records.filter(Boolean)) {
        merged.count = Math.max(merged.count, record.count);
        for (const [part, cells] of Object.entries(record.parts)) {
            const into = (merged.parts[part] ??= {});
            for (const [name, cell] of Object.entries(cells)) {
                if (!into[name] || isLater(cell, into[name]))
                    into[name] = cell;
            }
        }
    }
    return merged;
}

// The parts of `record` still kept at `now`.
function freshOf(record, now) {
    const parts = Object.fromEntries(Object.entries(record.parts).filter(([, cells]) => isFresh(lastChange(cells)?.changedAt, now)));
    return { ...record, parts };
}

const stateOf = record => {
    const { mac, ...pages } = Object.fromEntries(Object.entries(record.parts).map(([part, cells]) => [part, partOf(cells)]));
    return { ...(record.shown === undefined ? {} : { shown: record.shown }), pages, ...(mac === undefined ? {} : { mac }) };
};

// What this tab holds: each value as last saved, restored or taken in from
// another tab, with its count and time.
let own = emptyRecord();
// Each value's text as the page shows it now, by part and name, to tell a
// change from a save that changes nothing (a tab switch).
let shownText = {};

// Writes the tab's record and, merged with what is stored, the one all tabs
// share; says whether the shared one is kept. Of two changes alike, the
// tab's, as the page took it (a stored closing text it did not put back
// is not written again). Nothing left to keep: the key goes.
function writeBoth(now, stored = recordOf(read(local, KEY), now)) {
    const merged = later(freshOf(own, now), stored);
    merged.shown = own.shown;
    if (Object.keys(merged.parts).length === 0) {
        remove(local, KEY);
        remove(session, KEY);
        return local !== null;
    }
    const kept = local !== null && write(local, KEY, storedOf(merged));
    if (session !== null)
        write(session, KEY, storedOf(freshOf(own, now)));
    return kept;
}

// The page's state as shown: what a later save compares with. A value that
// was put back keeps its count, with its text as the page took it; a
// value the page added to a part it holds counts as never changed.
function remember(state) {
    for (const [part, value] of Object.entries(statePartsOf(state))) {
        const values = valuesOf(value);
        shownText[part] = Object.fromEntries(Object.entries(values).map(([name, each]) => [name, JSON.stringify(each)]));
        const cells = own.parts[part];
        const last = cells && lastChange(cells);
        if (!last)
            continue;
        const { changedAt } = last;
        own.parts[part] = Object.fromEntries(Object.entries(values).map(([name, each]) =>
            [name, { ...(cells[name] ?? { at: 0, changedAt }), value: each }]));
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

const dictionaryOr = value => (isDictionary(value) ? value : {});
const textOr = (value, otherwise) => (typeof value === 'string' ? value : otherwise);

/**
 * A service page's draft as put back: a field's text, the codes read into
 * a field, the closing lines.
 * @typedef {{ kind: unknown, text(field: string): string, codes(field: string): unknown[], lines: string[] }} PageDraft
 */
/**
 * A state put back from storage, as a snapshot holds it. The storage may
 * hold anything (another version's state, one edited or cut short,
 * nothing): whatever is not what a snapshot holds reads as the page starts
 * (no text, no codes, no lines, and a kind or a tab shown that no control
 * has). A field's text the version before kept in an object holding it.
 * @param {unknown} found
 * @returns {{ shown: unknown, page(id: string): PageDraft, mac: { anm: string, cad: string } }}
 */
export function draftOf(found) {
    const state = dictionaryOr(found);
    const pages = dictionaryOr(state.pages);
    const mac = dictionaryOr(state.mac);
    const page = id => {
        const stored = dictionaryOr(pages[id]);
        const fields = dictionaryOr(stored.fields);
        const codes = dictionaryOr(stored.codes);
        return {
            kind: stored.kind,
            text: field => textOr(isDictionary(fields[field]) ? fields[field].text : fields[field], ''),
            codes: field => (Array.isArray(codes[field]) ? codes[field] : []),
            lines: Array.isArray(stored.lines) && stored.lines.every(line => typeof line === 'string') ? stored.lines : [],
        };
    };
    return { shown: state.shown, page, mac: { anm: textOr(mac.anm, ''), cad: textOr(mac.cad, '') } };
}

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
    own = later(left, kept, oldLeft, oldKept);
    own.shown = left?.shown ?? oldLeft?.shown ?? kept?.shown ?? oldKept?.shown;
    const found = Object.keys(own.parts).length > 0 || own.shown !== undefined;
    remember(show(found ? stateOf(own) : null));
    // What a version before kept is now kept as this one keeps it, and
    // what has expired goes.
    if (oldKept || oldLeft || kept || left) {
        writeBoth(now, kept);
        remove(local, OLD_KEY);
        remove(session, OLD_KEY);
    }
}

// Saves the page's state: the values that differ from what the tab last
// showed are changed now, and so are those `alsoChanged` holds (a state of
// the same shape, in part), whatever they were: Limpar changes every field
// it empties, even one this tab showed empty already. Says whether it is
// kept: false when the storage refused it, and then the last state kept
// stays as it was.
export function saveState(state, alsoChanged = {}) {
    const now = Date.now();
    const stored = recordOf(read(local, KEY), now);
    const count = Math.max(own.count, stored?.count ?? 0) + 1;
    const forced = statePartsOf(alsoChanged);
    let changed = false;
    for (const [part, value] of Object.entries(statePartsOf(state))) {
        const values = valuesOf(value);
        const renewed = part in forced ? valuesOf(forced[part]) : {};
        const texts = {};
        for (const [name, each] of Object.entries(values)) {
            texts[name] = JSON.stringify(each);
            if (shownText[part]?.[name] !== texts[name] || name in renewed) {
                (own.parts[part] ??= {})[name] = { at: count, changedAt: now, value: each };
                changed = true;
            }
        }
        shownText[part] = texts;
    }
    own.count = changed ? count : count - 1;
    own.shown = state.shown;
    return writeBoth(now, stored);
}

// Takes in what other tabs changed since, and drops what has expired:
// each value whose stored change is later than the tab's, but for the one
// `editing()` names (a path of the state, or null), which is being typed
// into. `show` shows the state that results (as at start).
function catchUp(show, editing) {
    const now = Date.now();
    const stored = recordOf(read(local, KEY), now);
    const [editedPart, editedName] = cellOfPath(editing() ?? []);
    const fresh = freshOf(own, now);
    const expired = Object.keys(fresh.parts).length !== Object.keys(own.parts).length;
    let taken = expired;
    own = fresh;
    if (stored) {
        own.count = Math.max(own.count, stored.count);
        for (const [part, cells] of Object.entries(stored.parts)) {
            for (const [name, cell] of Object.entries(cells)) {
                const mine = own.parts[part]?.[name];
                if ((part === editedPart && name === editedName) || (mine && !isLater(cell, mine)))
                    continue;
                (own.parts[part] ??= {})[name] = cell;
                // The tab's own save read back (stored with its part's time)
                // changes nothing on the page.
                if (!mine || JSON.stringify(cell.value) !== JSON.stringify(mine.value))
                    taken = true;
            }
        }
    }
    if (!taken)
        return;
    remember(show(stateOf(own)));
    if (expired)
        writeBoth(now, stored);
}

// Follows the other tabs of the app: their changes are taken in as they
// are written (the storage event), and what was held back from the field
// being typed into once it loses the focus; when the app is shown again,
// from the background or from the browser's back-forward cache (an app
// kept open for hours), what expired meanwhile goes too.
export function followOtherTabs(show, editing) {
    const update = () => catchUp(show, editing);
    window.addEventListener('storage', event => {
        if (event.storageArea === local && (event.key === KEY || event.key === null))
            update();
    });
    document.addEventListener('focusout', update);
    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'visible')
            update();
    });
    window.addEventListener('pageshow', event => {
        if (event.persisted)
            update();
    });
}
