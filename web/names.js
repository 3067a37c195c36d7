// The names typed before in Técnico, offered under it on every tab, so that
// the technician taps a name rather than type it for each order; each can
// be forgotten (×), and brought back at once (Desfazer).
//
// A technician's name is not the customer's data, and the day's first order
// comes after a night: each name is kept for NAMES_KEEP_MS after its last use (a
// Baixa that wrote it), Limpar leaves them, and one older is dropped at the
// next start. Kept under a key of their own in localStorage, for the app's
// folder as the draft is, through the draft's guarded storage (a browser
// that refuses storage offers none).
//
// One entry a person: names are the same whatever their case, the blanks
// around them and their accents ("João Silva ", "joao silva"), and the
// entry keeps the latest spelling. The list is short and so is each name,
// when kept and when read back: a stored text of any length costs the start
// nothing (a long run without blanks, laid out in a button that breaks it
// anywhere, took the engine seconds).
import { APP_FOLDER, localRecords } from './state.js';

const NAMES_KEY = `quintaro names ${APP_FOLDER}`;
// The last few names, the latest first.
const NAMES_KEPT = 5;
// A longer text in Técnico is no name to offer again.
const NAME_MOST = 80;
const NAMES_KEEP_MS = 30 * 24 * 60 * 60 * 1000;

const fold = text => text.trim().normalize('NFD').replace(/\p{M}/gu, '').toLocaleLowerCase('pt-BR');
const isName = text => typeof text === 'string' && text.length <= NAME_MOST && text.trim() !== '';
// A time far off either way comes from a clock set wrong: not kept.
const isRecent = (usedAt, now) => Number.isFinite(usedAt) && Math.abs(now - usedAt) < NAMES_KEEP_MS;

/** @typedef {{ name: string, usedAt: number }} NameEntry */

function storeNames(/** @type {NameEntry[]} */ entries) {
    if (entries.length === 0)
        localRecords.remove(NAMES_KEY);
    else
        localRecords.write(NAMES_KEY, { names: entries });
    // Storage full or refused: the names are offered until the page goes.
}

// What is kept and sound of it; the versions before kept the names alone,
// with one time for them all. What is dropped goes from the storage too.
/** @returns {NameEntry[]} */
function storedNames(now) {
    const record = localRecords.read(NAMES_KEY);
    if (record === null)
        return [];
    const found = Array.isArray(record?.names) ? record.names : [];
    /** @type {NameEntry[]} */
    const entries = [];
    for (const each of found) {
        if (entries.length === NAMES_KEPT)
            break;
        const entry = typeof each === 'string' ? { name: each, usedAt: record.changedAt } : each;
        if (isName(entry?.name) && isRecent(entry.usedAt, now) && !entries.some(kept => fold(kept.name) === fold(entry.name)))
            entries.push({ name: entry.name.trim(), usedAt: entry.usedAt });
    }
    const tidy = Array.isArray(record?.names) && !('changedAt' in record) && entries.length === found.length
        && entries.every((entry, i) => entry.name === found[i].name);
    if (!tidy)
        storeNames(entries);
    return entries;
}

// The names offered under each of `inputs` (the Técnico fields): those that
// begin with what the field holds, but not the name it holds.
export function offerNames(inputs) {
    let entries = storedNames(Date.now());
    // The name last forgotten, where it stood, and the field it was
    // forgotten under, until it is brought back or another is forgotten.
    /** @type {{ entry: NameEntry, index: number, input: HTMLInputElement } | null} */
    let forgotten = null;

    // The line that offers the name forgotten back, under the field's list,
    // made at the first name forgotten there: its status stays in the page,
    // so that each message is announced.
    function undoLine(input) {
        const list = document.getElementById(`${input.id}-names`);
        const line = document.createElement('div');
        line.className = 'name-undo';
        const said = document.createElement('p');
        said.setAttribute('role', 'status');
        const button = document.createElement('button');
        button.type = 'button';
        button.id = `${input.id}-undo`;
        button.textContent = 'Desfazer';
        button.addEventListener('click', () => {
            if (forgotten && !entries.some(entry => fold(entry.name) === fold(forgotten.entry.name))) {
                entries.splice(Math.min(forgotten.index, entries.length), 0, forgotten.entry);
                entries = entries.slice(0, NAMES_KEPT);
                storeNames(entries);
            }
            forgotten = null;
            inputs.forEach(show);
            input.focus();
        });
        line.append(said, button);
        list.after(line);
        return line;
    }

    // Offered under the field it was forgotten under, until it is back in
    // the list (Desfazer, or a Baixa that wrote it).
    function showUndo(input) {
        const offered = forgotten?.input === input && !entries.some(entry => fold(entry.name) === fold(forgotten.entry.name));
        const line = document.getElementById(`${input.id}-undo`)?.parentElement ?? (offered ? undoLine(input) : null);
        if (!line)
            return;
        const [said, button] = /** @type {HTMLCollectionOf<HTMLElement>} */ (line.children);
        const text = offered ? `Nome esquecido: ${forgotten.entry.name}.` : '';
        if (said.textContent !== text)
            said.textContent = text;
        button.hidden = !offered;
    }

    function show(input) {
        const list = document.getElementById(`${input.id}-names`);
        const typed = input.value.trim();
        // A text longer than any name kept begins none of them.
        const folded = typed.length > NAME_MOST ? null : fold(typed);
        const offered = input.disabled || folded === null ? []
            : entries.map(entry => entry.name).filter(name => fold(name).startsWith(folded) && fold(name) !== folded);
        showUndo(input);
        // The page is not laid out again for a list that stays the same
        // (a Baixa's, most often).
        const key = JSON.stringify(offered);
        if (list.dataset.offered === key)
            return;
        list.dataset.offered = key;
        list.replaceChildren(...offered.map(name => {
            const pick = document.createElement('button');
            pick.type = 'button';
            pick.className = 'name';
            pick.textContent = name;
            pick.addEventListener('click', () => {
                input.value = name;
                input.dispatchEvent(new Event('input', { bubbles: true }));
                input.focus();
            });
            const forget = document.createElement('button');
            forget.type = 'button';
            forget.className = 'forget';
            forget.textContent = '×';
            forget.setAttribute('aria-label', `Esquecer ${name}`);
            forget.addEventListener('click', () => {
                const index = entries.findIndex(entry => entry.name === name);
                forgotten = { entry: entries[index], index, input };
                entries = entries.filter((_, i) => i !== index);
                storeNames(entries);
                inputs.forEach(show);
                document.getElementById(`${input.id}-undo`).focus();
            });
            const chip = document.createElement('span');
            chip.className = 'name-chip';
            chip.append(pick, forget);
            return chip;
        }));
        list.hidden = offered.length === 0;
    }

    for (const input of inputs)
        input.addEventListener('input', () => show(input));
    inputs.forEach(show);

    return {
        // A name that went into a closing text, offered first from now on,
        // in the spelling it went in with (but the blanks around it).
        remember(typed) {
            const name = typed.trim();
            if (!isName(name))
                return;
            const now = Date.now();
            const before = entries.map(entry => entry.name);
            entries = [{ name, usedAt: now }, ...entries.filter(entry => fold(entry.name) !== fold(name) && isRecent(entry.usedAt, now))]
                .slice(0, NAMES_KEPT);
            storeNames(entries);
            // The same name again (most Baixas) offers what it did.
            if (entries.some((entry, i) => entry.name !== before[i]) || entries.length !== before.length)
                inputs.forEach(show);
        },
        // Follows what the fields hold after the page set them (a restore,
        // Limpar).
        follow: () => inputs.forEach(show),
    };
}
