// The page's controls, wired to the form logic. Every decision (the closing
// lines, the fields of a tab, what a kind disables and empties, what
// "Limpar Campos" empties, the MAC rewriting, what a paste or a code read
// keeps, what is a MAC, a value that repeats its line's fixed texts) is the
// logic's; this script reads the controls, asks, and writes the answer back.
// The pages' fields, kinds and fixed texts are the logic's too, stamped into
// the page (web/tools/service-pages.mjs).
import { afterPaint } from './after-paint.js';
import { codeTarget } from './code-targets.js';
import { loadLogic, TextTooLongError } from './logic.js';
import { followEnterKeys, moveOnEnter } from './enter-key.js';
import { offerNames } from './names.js';
import { moveIfIdle, startOffline } from './offline.js';
import { positionOfPages } from './position.js';
import { openScanner } from './reader/scanner.js';
import { canShare, copy, share, sharing } from './send.js';
import { showHidden, showText } from './shown-text.js';
import { dropStaleNote } from './stale-note.js';
import { markStarted } from './started.js';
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
const statusLine = document.getElementById('statusLine');
const undoButton = document.getElementById('btnDesfazer');

// A text too long for the logic leaves the page as it was, and says so.
window.addEventListener('error', event => {
    if (event.error instanceof TextTooLongError) {
        say('Texto longo demais.');
        event.preventDefault();
    }
});

// The closing lines last composed on each page, kept as lines so that
// Copiar gives them exactly.
const closingLines = new Map(servicePages.map(page => [page, []]));
// The kind whose rules each page's fields follow.
const kindsApplied = new Map();
let pageToClear = null;

const tabOf = page => page.dataset.tab;
const kindOf = page => page.querySelector('input[type="radio"]:checked').value;
// Each page's fields by name: they are read at every change.
const fieldInputs = new Map(servicePages.map(page => [page, new Map([...page.querySelectorAll('[data-field]')].map(input => [input.dataset.field, input]))]));
const fieldInput = (page, field) => fieldInputs.get(page).get(field);
const closingBox = page => page.querySelector('.closing');
const shownPage = () => pages.find(page => !page.hidden);
const position = positionOfPages(logic, servicePages, fieldInput);
const names = offerNames(servicePages.map(page => fieldInput(page, 'Tecnico')));

function showPage(page) {
    for (const [i, button] of tabButtons.entries()) {
        const selected = pages[i] === page;
        button.setAttribute('aria-selected', String(selected));
        button.tabIndex = selected ? 0 : -1;
        pages[i].hidden = !selected;
    }
    page.querySelectorAll('textarea').forEach(fitToText);
}

function setClosingLines(page, lines) {
    closingLines.set(page, lines);
    closingBox(page).value = lines.join('\n');
    fitToText(closingBox(page));
}

// Each message shows where the eye is: under what it answers (`near`; by
// default the field or buttons with the focus, or the shown page's end), in
// view.
function say(text, near = document.activeElement?.closest('.field, .buttons') ?? shownPage().lastElementChild, { scroll = true } = {}) {
    if (near.nextElementSibling !== statusLine)
        near.after(statusLine);
    showText(status, text);
    if (text !== '' && scroll)
        statusLine.scrollIntoView({ block: 'nearest' });
}

// After Baixa, the end of the result (the text and the buttons that send
// it, and the status under them) in view below the sticky header: all of
// it where it fits.
const MARGIN = 8;
function showResult(page) {
    const top = document.querySelector('header').getBoundingClientRect().bottom + MARGIN;
    const bottom = window.innerHeight - MARGIN;
    const result = page.querySelector('.result').getBoundingClientRect();
    let by = 0;
    if (result.bottom > bottom || result.height > bottom - top)
        by = result.bottom - bottom;
    else if (result.top < top)
        by = result.top - top;
    // Not at all when it is in view already, as a Baixa after another finds it.
    if (Math.abs(by) >= 1)
        window.scrollBy(0, by);
}

// The box shows all its lines, as the desktop's does. Browsers without CSS
// field-sizing (Safari) get the height set from the text.
const sizesItself = CSS.supports('field-sizing', 'content');
// A field that wraps (Observações) is still one line, as a single-line
// field is: a line break that reached it anyway is what the paste rule
// makes of it.
function keepOneLine(box) {
    if (/[\r\n]/.test(box.value))
        box.value = logic.pastedLine(box.value);
    fitToText(box);
}

function fitToText(box) {
    if (sizesItself || box.offsetParent === null)
        return;
    box.style.height = 'auto';
    box.style.height = `${box.scrollHeight + box.offsetHeight - box.clientHeight}px`;
}

// Applies the kind's rules; gives the texts it emptied, by field.
function applyKind(page) {
    kindsApplied.set(page, kindOf(page));
    const rules = logic.applyServiceKind(tabOf(page), kindOf(page));
    for (const rule of rules)
        fieldInput(page, rule.field).disabled = !rule.enabled;
    const emptied = new Map();
    for (const rule of rules.filter(rule => rule.clear)) {
        const input = fieldInput(page, rule.field);
        if (input.value !== '')
            emptied.set(rule.field, input.value);
        input.value = '';
    }
    position.follow(page);
    // "Ler código" is there exactly when its field is.
    for (const button of page.querySelectorAll('[data-action="ler"]'))
        button.disabled = scannedInput(button).disabled;
    followEnterKeys(page);
    foldUnused(page);
    nameUnused(page);
    return emptied;
}

// The fields the kind leaves out are folded away: a field that is out, and
// a group or a pair all of whose fields are. Marked here rather than matched
// in the style sheet, which would have the browser check the page's groups
// again at every change of their text.
function foldUnused(page) {
    for (const field of page.querySelectorAll('.field'))
        field.classList.toggle('folded', field.querySelector('[data-field]:disabled') !== null);
    for (const group of page.querySelectorAll('fieldset, .row'))
        group.classList.toggle('folded', group.querySelector('[data-field]:enabled') === null);
}

// A field's caption, as its label shows it, without the colon: looked up
// once, since Baixa names each field it wrote empty.
const captions = new Map();
function captionOf(input) {
    if (!captions.has(input))
        captions.set(input, document.querySelector(`label[for="${input.id}"]`).textContent.replace(/:$/, ''));
    return captions.get(input);
}

// One line under the kinds names the fields folded away: a group all of
// whose fields are out, by its caption.
function nameUnused(page) {
    const names = [];
    for (const input of page.querySelectorAll('[data-field]:disabled')) {
        const group = input.closest('fieldset');
        const whole = group && group.querySelector('[data-field]:enabled') === null;
        const name = whole ? group.querySelector('legend').textContent : captionOf(input);
        if (!names.includes(name))
            names.push(name);
    }
    const caption = page.querySelector('input[type="radio"]:checked').parentElement.textContent;
    showText(page.querySelector('.unused'), names.length > 0 ? `Não usados em ${caption}: ${names.join(', ')}.` : '');
}

// A kind tapped by mistake empties fields: until anything else changes, the
// status offers Desfazer, which brings back the kind before and every text
// that kinds emptied since ({ page, kind, texts }, or null).
let undo = null;

function kindChanged(page, kindBefore) {
    const emptied = applyKind(page);
    followFieldNotes(page);
    followClosing(page);
    const offered = undo?.page === page ? undo : null;
    changed();
    if (emptied.size === 0 && !offered)
        return;
    undo = offered ?? { page, kind: kindBefore, texts: new Map() };
    for (const [field, text] of emptied) {
        if (!undo.texts.has(field))
            undo.texts.set(field, text);
    }
    const names = [...undo.texts.keys()].map(field => captionOf(fieldInput(page, field)));
    say(`Esvaziados: ${names.join(', ')}.`, page.querySelector('.kinds'));
    showHidden(undoButton, false);
}

function undoKind() {
    const { page, kind, texts } = undo;
    const radio = page.querySelector(`input[type="radio"][value="${kind}"]`);
    radio.checked = true;
    applyKind(page);
    for (const [field, text] of texts)
        fieldInput(page, field).value = text;
    followFieldNotes(page);
    followClosing(page);
    changed();
    radio.focus();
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
        showText(note, '');
        say('Texto longo demais.', input.closest('.field'));
        return;
    }
    if (repeated === null) {
        showText(note, '');
        return;
    }
    const texts = [repeated.before, repeated.after].filter(text => text !== '').map(text => `"${text}"`);
    showText(note, `O texto já traz ${texts.join(' e ')}: a linha fica "${repeated.line}"`);
}

function followFieldNotes(page) {
    for (const field of logic.tabFields(tabOf(page)))
        followFieldNote(fieldInput(page, field));
}

// The page's closing text as the fields say it now: { lines, writtenEmpty }.
function composed(page) {
    const fields = {};
    for (const field of logic.tabFields(tabOf(page)))
        fields[field] = fieldInput(page, field).value;
    return logic.baixa(tabOf(page), kindOf(page), fields);
}

// Composes the page's text; gives the captions of the fields left empty
// whose lines it writes all the same, for a forgotten one to be seen.
function compose(page) {
    const { lines, writtenEmpty } = composed(page);
    setClosingLines(page, lines);
    dropStaleNote(staleNote(page));
    return writtenEmpty.map(field => captionOf(fieldInput(page, field)));
}

const emptyNamed = captions => (captions.length > 0 ? `Vazios: ${captions.join(', ')}.` : '');

// The box may keep the last Baixa's text while the fields change, but then
// says that its text is from before; Copiar and Compartilhar compose it
// anew rather than send it (`fresh`). A draft restored with lines that no
// longer match its fields counts as changed too.
const staleNote = page => page.querySelector('.stale-note');
const isStale = page => staleNote(page).textContent !== '';

function followClosing(page) {
    const lines = closingLines.get(page);
    let stale = false;
    if (lines.length > 0) {
        try {
            const now = composed(page).lines;
            stale = now.length !== lines.length || now.some((line, i) => line !== lines[i]);
        } catch (error) {
            if (!(error instanceof TextTooLongError))
                throw error;
            stale = true;
        }
    }
    showText(staleNote(page), stale ? 'Texto de antes das últimas mudanças: toque em Baixa para refazê-lo.' : '');
}

// The page's text as it goes out: composed anew first when the fields have
// changed since, which the message then says.
function fresh(page) {
    const recomposed = isStale(page);
    if (recomposed) {
        compose(page);
        changed();
    }
    return { text: closingLines.get(page).map(line => `${line}\n`).join(''), recomposed };
}

function clearPage(page) {
    position.stop(page, '');
    for (const field of logic.clearFields(tabOf(page)))
        fieldInput(page, field).value = '';
    setClosingLines(page, []);
    showText(staleNote(page), '');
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
        page.querySelectorAll('textarea[data-field]').forEach(keepOneLine);
        applyKind(page);
        const lines = Array.isArray(stored.lines) && stored.lines.every(line => typeof line === 'string') ? stored.lines : [];
        setClosingLines(page, lines);
        followClosing(page);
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

// Saves the page's state; gives what the status must say of it: nothing,
// or that the browser refused it.
const kept = () => (saveState(snapshot()) || storageBlocked ? '' : CHANGE_NOT_KEPT);

// Any change ends the Desfazer offer.
function endUndo() {
    undo = null;
    showHidden(undoButton, true);
}

function changed() {
    endUndo();
    showText(status, kept());
}

// Shows a state put back from storage (null: none), and gives the page's
// state as it then stands.
function show(state) {
    restore(state);
    servicePages.forEach(followFieldNotes);
    names.follow();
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
    const field = input instanceof HTMLInputElement || (input instanceof HTMLTextAreaElement && input.dataset.field);
    if (!field || input.readOnly || input.disabled)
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
        radio.addEventListener('change', () => kindChanged(page, kindsApplied.get(page)));
    const sendButtons = page.querySelector('.result .share');
    page.querySelector('[data-action="baixa"]').addEventListener('click', () => {
        const empty = compose(page);
        endUndo();
        // The frame asked for shows the text first. Then: the save (the
        // fields were saved as they were typed; the box's lines, which a
        // draft put back without them shows as out of date), what the status
        // says of the text (the fields written empty, a save refused), the
        // name, and the result, the status with it, brought into view whole,
        // measured once laid out for that frame rather than laid out here.
        const name = fieldInput(page, 'Tecnico').value;
        afterPaint(() => {
            say([kept(), emptyNamed(empty)].filter(text => text !== '').join(' '), sendButtons, { scroll: false });
            showResult(page);
            names.remember(name);
        });
    });
    page.querySelector('[data-action="limpar"]').addEventListener('click', () => {
        pageToClear = page;
        dialog.showModal();
    });
    page.querySelector('[data-action="copiar"]').addEventListener('click', () => copy(() => fresh(page), text => say(text, sendButtons), 'Baixa'));
    page.querySelector('[data-action="compartilhar"]').addEventListener('click', () => share(() => fresh(page), text => say(text, sendButtons), 'Baixa'));
}

for (const button of document.querySelectorAll('[data-action="ler"]'))
    button.addEventListener('click', () => {
        const input = scannedInput(button);
        const sayBesideField = text => say(text, input.closest('.field'));
        openScanner(codeTarget(logic, input, { macInput, macOutput, changed, insertLine, say: sayBesideField }));
    });
for (const button of document.querySelectorAll('[data-action="compartilhar"]'))
    button.hidden = !canShare;

// Sim submits the dialog's form, and the page is emptied before the dialog
// closes; Cancelar, Escape and any other way out leave it as it was.
// A page emptied starts again at its top, on Técnico, once the dialog has
// given the focus back.
let pageCleared = null;
dialog.querySelector('form').addEventListener('submit', event => {
    if (event.submitter?.value === 'sim' && pageToClear) {
        clearPage(pageToClear);
        followFieldNotes(pageToClear);
        names.follow();
        changed();
        pageCleared = pageToClear;
    }
    pageToClear = null;
});
dialog.addEventListener('close', () => {
    pageToClear = null;
    if (pageCleared) {
        fieldInput(pageCleared, 'Tecnico').focus({ preventScroll: true });
        window.scrollTo(0, 0);
    }
    pageCleared = null;
});

undoButton.addEventListener('click', undoKind);

// Enter in MAC ANM does Trocar.
macInput.addEventListener('keydown', event => {
    if (event.key === 'Enter' && !event.isComposing) {
        event.preventDefault();
        document.getElementById('btnTrocar').click();
    }
});
document.getElementById('btnTrocar').addEventListener('click', () => {
    macOutput.value = logic.convertMAC(macInput.value);
    changed();
});
const macSendButtons = document.querySelector('#pgMAC .share');
const macText = () => ({ text: macOutput.value, recomposed: false });
document.getElementById('btnCopiarMAC').addEventListener('click', () => copy(macText, text => say(text, macSendButtons), 'Trocar'));
document.getElementById('btnCompartilharMAC').addEventListener('click', () => share(macText, text => say(text, macSendButtons), 'Trocar'));

// Only the field typed into can have a new note, and only its page an old
// text.
document.addEventListener('input', event => {
    // A kind's own handler follows it, on its change event.
    if (event.target.type === 'radio')
        return;
    if (event.target instanceof HTMLTextAreaElement && event.target.dataset.field)
        keepOneLine(event.target);
    changed();
    if (event.target.dataset?.field) {
        followFieldNote(event.target);
        followClosing(event.target.closest('.service'));
    }
});
// A turned phone wraps the lines anew.
window.addEventListener('resize', () => document.querySelectorAll('textarea').forEach(fitToText));
moveOnEnter();
document.addEventListener('paste', event => insertPasted(event, event.clipboardData));
document.addEventListener('drop', event => insertPasted(event, event.dataTransfer));

servicePages.forEach(position.follow);
restoreState(show);
// Said once: the page works on, and keeps nothing.
if (storageBlocked)
    status.textContent = NOT_KEPT;
markStarted();

// A newer version waits while a dialog is open (Ler código, Foto, Limpar),
// a position is awaited or a share is pending (and while the technician
// types: offline.js).
startOffline(() => document.querySelector('dialog[open]') !== null || position.waiting() || sharing());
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
