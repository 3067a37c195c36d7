// The names typed before in Técnico, offered under it on every tab, so that
// the technician taps a name rather than type it for each order; each can
// be forgotten (×). Kept on the phone as the draft is, and as long: under a
// key of their own in localStorage (for the app's folder, as the draft's),
// with the time of the last change, removed at the first start past its
// time. A browser that refuses storage
// (site data blocked throws from `localStorage` itself) offers none.
import { APP_FOLDER, isFresh } from './state.js';

const NAMES_KEY = `quintaro names ${APP_FOLDER}`;
// A short list: the last few names, the latest first.
const NAMES_KEPT = 5;

function storedNames() {
    try {
        const record = JSON.parse(localStorage.getItem(NAMES_KEY));
        if (typeof record?.changedAt !== 'number' || !Array.isArray(record.names))
            return [];
        if (!isFresh(record.changedAt, Date.now())) {
            localStorage.removeItem(NAMES_KEY);
            return [];
        }
        return record.names.filter(name => typeof name === 'string' && name.trim() !== '').slice(0, NAMES_KEPT);
    } catch {
        return [];
    }
}

function storeNames(names) {
    try {
        if (names.length === 0)
            localStorage.removeItem(NAMES_KEY);
        else
            localStorage.setItem(NAMES_KEY, JSON.stringify({ changedAt: Date.now(), names }));
    } catch {
        // Storage full or refused: the names are offered until the page goes.
    }
}

// The names offered under each of `inputs` (the Técnico fields): those that
// begin with what the field holds, but not the name it holds.
export function offerNames(inputs) {
    let names = storedNames();

    const fold = text => text.trim().toLocaleLowerCase('pt-BR');
    function show(input) {
        const list = document.getElementById(`${input.id}-names`);
        const typed = fold(input.value);
        const offered = input.disabled ? [] : names.filter(name => fold(name).startsWith(typed) && fold(name) !== typed);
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
                names = names.filter(each => each !== name);
                storeNames(names);
                inputs.forEach(show);
                input.focus();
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
        // A name that went into a closing text, offered first from now on.
        remember(name) {
            if (name.trim() === '')
                return;
            const before = names;
            names = [name, ...names.filter(each => each !== name)].slice(0, NAMES_KEPT);
            storeNames(names);
            // The same name again (most Baixas) offers what it did.
            if (names.some((each, i) => each !== before[i]))
                inputs.forEach(show);
        },
        // Follows what the fields hold after the page set them (a restore,
        // Limpar).
        follow: () => inputs.forEach(show),
    };
}
