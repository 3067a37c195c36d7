// The page's controls, wired to the form logic. Every decision (the closing
// lines, the fields of a tab, what a kind disables and empties, what
// "Limpar Campos" empties, the MAC rewriting, what a paste or a code read
// keeps, what is a MAC, a value that repeats its line's fixed texts) is the
// logic's; this script reads the controls, asks, and writes the answer back.
// The pages' fields, kinds and fixed texts are the logic's too, stamped into
// the page (web/tools/service-pages.mjs).
import { codeTarget } from './code-targets.js';
import { loadLogic, TextTooLongError } from './logic.js';
import { moveIfIdle, startOffline } from './offline.js';
import { positionOfPages } from './position.js';
import { openScanner } from './reader/scanner.js';
import { expireState, restoreState, saveState, storageBlocked } from './state.js';

const logic = await loadLogic().catch(error => {
    document.getElementById('status').textContent = 'Não foi possível carregar o Quintaro. Recarregue a página.';
    throw error;
});

const tabButtons = [...document.querySelectorAll('[role="tab"]')];
const pages = [...document.querySelectorAll('[role="tabpanel"]')];
const servicePages = pages.filter(page => page.dataset.tab);
const macInput = document.getElementById('edtMAC1');
const macOutput = document.getElementById('edtMAC2');
const dialog = document.getElementById('dlgLimpar');
const status = document.getElementById('status');

// A text too long for the logic leaves the page as it was, and says so.
window.addEventListener('error', event => {
    if (event.error instanceof TextTooLongError) {
        status.textContent = 'Texto longo demais.';
        event.preventDefault();
    }
});

// The closing lines last composed on each page, kept as lines so that
// Copiar gives them exactly.
const closingLines = new Map(servicePages.map(page => [page, []]));
let pageToClear = null;

const tabOf = page => page.dataset.tab;
const kindOf = page => page.querySelector('input[type="radio"]:checked').value;
const fieldInput = (page, field) => page.querySelector(`[data-field="${field}"]`);
const closingBox = page => page.querySelector('.closing');
const shownPage = () => pages.find(page => !page.hidden);
const position = positionOfPages(logic, servicePages, fieldInput);

function showPage(page) {
    for (const [i, button] of tabButtons.entries()) {
        const selected = pages[i] === page;
        button.setAttribute('aria-selected', String(selected));
        button.tabIndex = selected ? 0 : -1;
        pages[i].hidden = !selected;
    }
    const box = page.querySelector('.closing');
    if (box)
        fitToText(box);
}

function setClosingLines(page, lines) {
    closingLines.set(page, lines);
    closingBox(page).value = lines.join('\n');
    fitToText(closingBox(page));
}

// The box shows all its lines, as the desktop's does. Browsers without CSS
// field-sizing (Safari) get the height set from the text.
const sizesItself = CSS.supports('field-sizing', 'content');
function fitToText(box) {
    if (sizesItself || box.offsetParent === null)
        return;
    box.style.height = 'auto';
    box.style.height = `${box.scrollHeight + box.offsetHeight - box.clientHeight}px`;
}

function applyKind(page) {
    const rules = logic.applyServiceKind(tabOf(page), kindOf(page));
    for (const rule of rules)
        fieldInput(page, rule.field).disabled = !rule.enabled;
    for (const rule of rules.filter(rule => rule.clear))
        fieldInput(page, rule.field).value = '';
    position.follow(page);
    // "Ler código" is there exactly when its field is.
    for (const button of page.querySelectorAll('[data-action="ler"]'))
        button.disabled = scannedInput(button).disabled;
}

// A field whose box shows fixed texts (the page is stamped with them, from
// the logic) has a note under it, which says when the value repeats one of
// them and how its line will then read; the value is still used as typed.
// A text too long for the logic gets no note, and the page, its start
// included, goes on.
function followFieldNote(input) {
    const note = document.getElementById(`${input.id}-note`);
    if (!note)
        return;
    let repeated;
    try {
        repeated = logic.repeatedFixedTexts(input.dataset.field, input.value);
    } catch (error) {
        if (!(error instanceof TextTooLongError))
            throw error;
        note.textContent = '';
        status.textContent = 'Texto longo demais.';
        return;
    }
    if (repeated === null) {
        note.textContent = '';
        return;
    }
    const texts = [repeated.before, repeated.after].filter(text => text !== '').map(text => `"${text}"`);
    note.textContent = `O texto já traz ${texts.join(' e ')}: a linha fica "${repeated.line}"`;
}

function followFieldNotes(page) {
    for (const field of logic.tabFields(tabOf(page)))
        followFieldNote(fieldInput(page, field));
}

function compose(page) {
    const fields = {};
    for (const field of logic.tabFields(tabOf(page)))
        fields[field] = fieldInput(page, field).value;
    setClosingLines(page, logic.composeBaixa(tabOf(page), kindOf(page), fields));
}

function clearPage(page) {
    position.stop(page, '');
    for (const field of logic.clearFields(tabOf(page)))
        fieldInput(page, field).value = '';
    setClosingLines(page, []);
}

// Where the phone can share, the text Copiar copies goes to its share sheet
// (the company's app, a chat); a share the technician cancels says nothing.
const canShare = typeof navigator.share === 'function';

let sharing = false;

async function share(text) {
    // The share sheet is open: a second share would be refused while the
    // first goes through.
    if (sharing)
        return;
    if (text === '') {
        status.textContent = 'Nada a compartilhar.';
        return;
    }
    sharing = true;
    try {
        await navigator.share({ text });
        status.textContent = '';
    } catch (error) {
        status.textContent = error?.name === 'AbortError' ? '' : 'Não foi possível compartilhar.';
    } finally {
        sharing = false;
        moveIfIdle();
    }
}

async function copy(text) {
    if (text === '') {
        status.textContent = 'Nada a copiar.';
        return;
    }
    try {
        await navigator.clipboard.writeText(text);
        status.textContent = 'Texto copiado.';
    } catch {
        status.textContent = 'Não foi possível copiar.';
    }
}

// What the technician chose and typed, for the page's storage. Which fields
// are enabled is not kept: it follows from the kind, by the logic's rules of
// the version that restores it.
function snapshot() {
    return {
        shown: shownPage().id,
        pages: Object.fromEntries(servicePages.map(page => [page.id, {
            kind: kindOf(page),
            fields: Object.fromEntries(logic.tabFields(tabOf(page)).map(field => [field, fieldInput(page, field).value])),
            lines: closingLines.get(page),
        }])),
        mac: { anm: macInput.value, cad: macOutput.value },
    };
}

const isObject = value => typeof value === 'object' && value !== null && !Array.isArray(value);
const textOr = (value, otherwise) => (typeof value === 'string' ? value : otherwise);

// A field's text as stored: a string, or, as the version before kept it,
// an object holding it.
const storedText = value => textOr(isObject(value) ? value.text : value, '');

// Puts back what a snapshot holds. The storage may hold anything (another
// version's state, one edited or cut short, nothing): whatever is not what a
// snapshot holds starts as the page does. Every control is set, since a
// browser may have put back on its own what a control held before the
// reload (Firefox does with a kind).
function restore(found) {
    const state = isObject(found) ? found : {};
    const saved = isObject(state.pages) ? state.pages : {};
    for (const page of servicePages) {
        const stored = isObject(saved[page.id]) ? saved[page.id] : {};
        const radios = [...page.querySelectorAll('input[type="radio"]')];
        (radios.find(input => input.value === stored.kind) ?? radios.find(input => input.defaultChecked)).checked = true;
        const texts = isObject(stored.fields) ? stored.fields : {};
        for (const field of logic.tabFields(tabOf(page)))
            fieldInput(page, field).value = storedText(texts[field]);
        applyKind(page);
        const lines = Array.isArray(stored.lines) && stored.lines.every(line => typeof line === 'string') ? stored.lines : [];
        setClosingLines(page, lines);
    }
    const mac = isObject(state.mac) ? state.mac : {};
    macInput.value = textOr(mac.anm, '');
    macOutput.value = textOr(mac.cad, '');
    const shown = pages.find(page => page.id === state.shown);
    if (shown)
        showPage(shown);
}

const NOT_KEPT = 'Este navegador não deixa o Quintaro guardar o que foi digitado.';
const CHANGE_NOT_KEPT = 'O navegador não guardou a última mudança: fica guardado o que foi digitado antes dela.';

function changed() {
    status.textContent = saveState(snapshot()) || storageBlocked ? '' : CHANGE_NOT_KEPT;
}

// Shows a state put back from storage (null: none), and gives the page's
// state as it then stands.
function show(state) {
    restore(state);
    servicePages.forEach(followFieldNotes);
    return snapshot();
}

// Text for a single-line field, pasted, dropped or read off a label: it goes
// in where the selection is, as typing would.
function insertLine(input, line) {
    input.setRangeText(line, input.selectionStart, input.selectionEnd, 'end');
    input.dispatchEvent(new Event('input', { bubbles: true }));
}

// The logic says what a single-line field keeps of pasted or dropped text.
function insertPasted(event, data) {
    const input = event.target;
    if (!(input instanceof HTMLInputElement) || input.readOnly || input.disabled)
        return;
    event.preventDefault();
    if (!data || !data.types.includes('text/plain'))
        return;
    input.focus();
    insertLine(input, logic.pastedLine(data.getData('text/plain')));
}

// A "Ler código" button's field is the input beside it.
const scannedInput = button => button.parentElement.querySelector('input');

for (const [i, button] of tabButtons.entries()) {
    button.addEventListener('click', () => { showPage(pages[i]); changed(); });
    // Arrow keys move between the tabs, as in any tab list.
    button.addEventListener('keydown', event => {
        const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
        if (!step)
            return;
        const next = tabButtons[(i + step + tabButtons.length) % tabButtons.length];
        next.focus();
        next.click();
    });
}

for (const page of servicePages) {
    for (const radio of page.querySelectorAll('input[type="radio"]'))
        radio.addEventListener('change', () => { applyKind(page); followFieldNotes(page); changed(); });
    page.querySelector('[data-action="baixa"]').addEventListener('click', () => {
        compose(page);
        changed();
        // On a phone the box is below the fields: bring the text into view.
        closingBox(page).scrollIntoView({ block: 'nearest' });
    });
    page.querySelector('[data-action="limpar"]').addEventListener('click', () => {
        pageToClear = page;
        dialog.showModal();
    });
    const copiedText = () => closingLines.get(page).map(line => `${line}\n`).join('');
    page.querySelector('[data-action="copiar"]').addEventListener('click', () => copy(copiedText()));
    page.querySelector('[data-action="compartilhar"]').addEventListener('click', () => share(copiedText()));
}

for (const button of document.querySelectorAll('[data-action="ler"]'))
    button.addEventListener('click', () => openScanner(codeTarget(logic, scannedInput(button), { macInput, macOutput, changed, insertLine })));
for (const button of document.querySelectorAll('[data-action="compartilhar"]'))
    button.hidden = !canShare;

// Sim submits the dialog's form, and the page is emptied before the dialog
// closes; Cancelar, Escape and any other way out leave it as it was.
dialog.querySelector('form').addEventListener('submit', event => {
    if (event.submitter?.value === 'sim' && pageToClear) {
        clearPage(pageToClear);
        followFieldNotes(pageToClear);
        changed();
    }
    pageToClear = null;
});
dialog.addEventListener('close', () => { pageToClear = null; });

document.getElementById('btnTrocar').addEventListener('click', () => {
    macOutput.value = logic.convertMAC(macInput.value);
    changed();
});
document.getElementById('btnCopiarMAC').addEventListener('click', () => copy(macOutput.value));
document.getElementById('btnCompartilharMAC').addEventListener('click', () => share(macOutput.value));

// Only the field typed into can have a new note.
document.addEventListener('input', event => {
    changed();
    if (event.target.dataset?.field)
        followFieldNote(event.target);
});
// A turned phone wraps the lines anew.
window.addEventListener('resize', () => servicePages.forEach(page => fitToText(closingBox(page))));
document.addEventListener('paste', event => insertPasted(event, event.clipboardData));
document.addEventListener('drop', event => insertPasted(event, event.dataTransfer));

servicePages.forEach(position.follow);
restoreState(show);
// Said once: the page works on, and keeps nothing.
if (storageBlocked)
    status.textContent = NOT_KEPT;
document.documentElement.dataset.ready = '';
performance.mark('quintaro-ready');

// A newer version waits while a dialog is open (Ler código, Foto, Limpar),
// a position is awaited or a share is pending (and while the technician
// types: offline.js).
startOffline(() => document.querySelector('dialog[open]') !== null || position.waiting() || sharing);
for (const each of document.querySelectorAll('dialog'))
    each.addEventListener('close', moveIfIdle);
// An app kept open for hours shows no draft past its time when it is shown
// again, from the background or from the browser's back-forward cache.
document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible')
        expireState(show);
});
window.addEventListener('pageshow', event => {
    if (event.persisted)
        expireState(show);
});
