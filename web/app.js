// The page's controls, wired to the form logic. Every decision (the closing
// lines, the fields of a tab, what a kind disables and empties, what
// "Limpar Campos" empties, the MAC rewriting, what a paste or a code read
// keeps, what is a MAC, a value that repeats its line's fixed texts) is the
// logic's; this script reads the controls, asks, and writes the answer back.
// The pages' fields, kinds and fixed texts are the logic's too, stamped into
// the page (web/tools/service-pages.mjs).
import { afterPaint } from './after-paint.js';
import { closingTexts, emptyNamed } from './closing-text.js';
import { codeTarget, codesReadInto, setCodesReadInto } from './code-targets.js';
import { fieldNotes } from './field-notes.js';
import { kindRules } from './kind-rules.js';
import { fitOnResize, fitToText } from './layout.js';
import { limparDialog } from './limpar.js';
import { loadLogic, TextTooLongError } from './logic.js';
import { moveOnEnter, nextField } from './enter-key.js';
import { macPage } from './mac-page.js';
import { offerNames } from './names.js';
import { moveIfIdle, startOffline } from './offline.js';
import { insertLine, takePastedText } from './paste-drop.js';
import { positionOfPages } from './position.js';
import { openScanner } from './reader/scanner.js';
import { canShare, copy, share, sharing } from './send.js';
import { showText } from './shown-text.js';
import { markStarted } from './started.js';
import { draftOf, followOtherTabs, restoreState, saveState, storageBlocked } from './state.js';
import { messageIn, statusBar } from './status-line.js';
import { tabList } from './tab-list.js';
import { kindUndo } from './undo-kind.js';

const logic = await loadLogic().catch(error => {
    document.getElementById('status').textContent = 'Não foi possível carregar o Quintaro. Recarregue a página.';
    document.getElementById('statusLine').classList.add('shown');
    throw error;
});

/** @typedef {HTMLInputElement | HTMLTextAreaElement} Field */
const tabButtons = [.../** @type {NodeListOf<HTMLButtonElement>} */ (document.querySelectorAll('[role="tab"]'))];
const pages = [.../** @type {NodeListOf<HTMLElement>} */ (document.querySelectorAll('[role="tabpanel"]'))];
const servicePages = pages.filter(page => page.dataset.tab);
const macInput = /** @type {HTMLInputElement} */ (document.getElementById('edtMAC1'));
const macOutput = /** @type {HTMLInputElement} */ (document.getElementById('edtMAC2'));
const dialog = /** @type {HTMLDialogElement} */ (document.getElementById('dlgLimpar'));
/** @type {(id: string) => HTMLButtonElement} */
const buttonNamed = id => /** @type {HTMLButtonElement} */ (document.getElementById(id));
const bar = statusBar(document.getElementById('statusLine'), document.getElementById('status'), document.getElementById('btnDesfazer'));
const say = bar.say;

// A text too long for the logic leaves the page as it was, and says so.
window.addEventListener('error', event => {
    if (event.error instanceof TextTooLongError) {
        say('Texto longo demais.');
        event.preventDefault();
    }
});

/** @type {(page: HTMLElement) => string} */
const tabOf = page => page.dataset.tab;
/** @type {(page: HTMLElement) => HTMLInputElement[]} */
const kindRadios = page => [...page.querySelectorAll('input[type="radio"]')].map(radio => /** @type {HTMLInputElement} */ (radio));
/** @type {(page: HTMLElement) => string} */
const kindOf = page => /** @type {HTMLInputElement} */ (page.querySelector('input[type="radio"]:checked')).value;
// Each page's fields by name: they are read at every change.
/** @type {Map<HTMLElement, Map<string, Field>>} */
const fieldInputs = new Map(servicePages.map(page => [page, new Map([.../** @type {NodeListOf<Field>} */ (page.querySelectorAll('[data-field]'))].map(input => [input.dataset.field, input]))]));
/** @type {(page: HTMLElement, field: string) => Field} */
const fieldInput = (page, field) => fieldInputs.get(page).get(field);
const position = positionOfPages(logic, servicePages, fieldInput);
const names = offerNames(servicePages.map(page => fieldInput(page, 'Tecnico')));

// What Baixa, Copiar and Compartilhar answer shows under those buttons, in
// each page's line of its own.
const sendMessages = new Map([...document.querySelectorAll('.send-status')].map(line => [line.closest('.page'), messageIn(line)]));
const saySent = (page, { scroll = true } = {}) => text => {
    sendMessages.get(page)(text);
    if (text !== '' && scroll)
        page.querySelector('.send-status').scrollIntoView({ block: 'nearest' });
};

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

// Every change of a field goes through the logic's rule for pasted text, as
// the desktop's fields do: a line break typed (a keyboard's or an IME's
// U+2028, in Observações, which wraps, or in any field) becomes what a paste
// would make of it. The text held no line break before the change, so the
// rule applied up to the cursor changes only what the change put in. A text
// too long for the logic stays as it is, and says so.
const takesOneLine = input => (input instanceof HTMLInputElement && input.type === 'text' && !input.readOnly)
    || (input instanceof HTMLTextAreaElement && Boolean(input.dataset.field));
function keepOneLine(input) {
    const cursor = input.selectionEnd ?? input.value.length;
    const before = input.value.slice(0, cursor);
    let kept;
    try {
        kept = logic.pastedLine(before);
    } catch (error) {
        if (!(error instanceof TextTooLongError))
            throw error;
        say('Texto longo demais.', input.closest('.field') ?? undefined);
        return;
    }
    if (kept !== before) {
        input.value = kept + input.value.slice(cursor);
        input.setSelectionRange(kept.length, kept.length);
    }
    fitToText(input);
}

// A stored text as the field takes it: through the same rule, whole, but
// for one longer than the logic takes, which stays as it was typed.
const restoredText = text => (text.length > logic.mostInputUnits ? text : logic.pastedLine(text));

// Only what differs is set, so that a field being typed into keeps its
// cursor when another tab's change is shown.
function setText(input, text) {
    if (input.value !== text)
        input.value = text;
}

// A field's caption, as its label shows it, without the colon: looked up
// once, since Baixa names each field it wrote empty.
const captions = new Map();
function captionOf(input) {
    if (!captions.has(input))
        captions.set(input, document.querySelector(`label[for="${input.id}"]`).textContent.replace(/:$/, ''));
    return captions.get(input);
}

const kinds = kindRules(logic, { kindOf, fieldInput, captionOf, scannedInput: button => scannedInput(button), position });

function kindChanged(page, kindBefore) {
    const emptied = kinds.apply(page);
    notes.followPage(page);
    closing.follow(page);
    changed();
    undos.kindChanged(page, kindBefore, emptied);
}

// Desfazer: the kind before and the texts emptied, put back; what was typed
// since in the other fields stays.
const undos = kindUndo(bar, (page, field) => captionOf(fieldInput(page, field)), ({ page, kind, texts }) => {
    const radio = kindRadios(page).find(input => input.value === kind);
    radio.checked = true;
    kinds.apply(page);
    for (const [field, text] of texts)
        fieldInput(page, field).value = text;
    notes.followPage(page);
    closing.follow(page);
    changed();
    radio.focus();
});

const notes = fieldNotes(logic, say, fieldInput);

const closing = closingTexts(logic, { pages: servicePages, kindOf, fieldInput, captionOf, changed });

// What Limpar empties, as a part of the page's state: every field it
// empties is its change, even one this tab showed empty already.
const emptiedByLimpar = page => ({
    pages: { [page.id]: { fields: Object.fromEntries(logic.clearFields(tabOf(page)).map(field => [field, ''])), lines: [] } },
});

// The field with the focus, as a path of the page's state: another tab's
// change of it waits until it loses the focus.
function fieldBeingEdited() {
    const input = /** @type {HTMLElement | null} */ (document.activeElement);
    if (input === macInput)
        return ['mac', 'anm'];
    const page = input?.closest?.('.service');
    return page && input.dataset.field ? ['pages', page.id, 'fields', input.dataset.field] : null;
}

function clearPage(page) {
    position.stop(page, '');
    for (const field of logic.clearFields(tabOf(page)))
        fieldInput(page, field).value = '';
    closing.clear(page);
}

// What the technician chose and typed, for the page's storage. Which fields
// are enabled is not kept: it follows from the kind, by the logic's rules of
// the version that restores it.
function snapshot() {
    return {
        shown: tabs.shownPage().id,
        pages: Object.fromEntries(servicePages.map(page => [page.id, {
            kind: kindOf(page),
            fields: Object.fromEntries(logic.tabFields(tabOf(page)).map(field => [field, fieldInput(page, field).value])),
            lines: closing.lines(page),
            codes: Object.fromEntries(readFields(page).map(input => [input.dataset.field, codesReadInto(input)])),
        }])),
        mac: { anm: macInput.value, cad: macOutput.value },
    };
}

// Puts back what a snapshot holds (draftOf). Every control is set, since a
// browser may have put back on its own what a control held before the
// reload (Firefox does with a kind).
function restore(found) {
    const draft = draftOf(found);
    for (const page of servicePages) {
        const stored = draft.page(page.id);
        const radios = kindRadios(page);
        (radios.find(input => input.value === stored.kind) ?? radios.find(input => input.defaultChecked)).checked = true;
        for (const field of logic.tabFields(tabOf(page)))
            setText(fieldInput(page, field), restoredText(stored.text(field)));
        for (const input of readFields(page))
            setCodesReadInto(input, stored.codes(input.dataset.field));
        kinds.apply(page);
        closing.setLines(page, logic.couldCompose(tabOf(page), stored.lines) ? stored.lines : []);
        closing.follow(page);
    }
    setText(macInput, restoredText(draft.mac.anm));
    setText(macOutput, restoredText(draft.mac.cad));
    const shown = pages.find(page => page.id === draft.shown);
    if (shown)
        tabs.show(shown);
}

const NOT_KEPT = 'Este navegador não deixa o Quintaro guardar o que foi digitado.';
const CHANGE_NOT_KEPT = 'O navegador não guardou a última mudança: fica guardado o que foi digitado antes dela.';

// Saves the page's state, `alsoChanged` (in part) counted as changed
// whatever it was; gives what the status must say of it: nothing, or that
// the browser refused it.
const kept = alsoChanged => (saveState(snapshot(), alsoChanged) || storageBlocked ? '' : CHANGE_NOT_KEPT);

// Any change saves the page (`alsoChanged`, in part, counted as changed
// whatever it was), and ends the messages about what was before it; the bar
// says when the browser refused to keep it.
function changed(alsoChanged) {
    const refused = kept(alsoChanged);
    if (refused === '')
        bar.clear();
    else
        say(refused, { again: false });
    sendMessages.forEach(message => message(''));
}

// Shows a state put back from storage (null: none), and gives the page's
// state as it then stands.
function show(state) {
    undos.withdraw();
    restore(state);
    macTab.follow();
    servicePages.forEach(notes.followPage);
    names.follow();
    return snapshot();
}

// A "Ler código" button's field is the one beside it.
/** @type {(button: HTMLElement) => Field} */
const scannedInput = button => button.parentElement.querySelector('input, textarea');
// The page's fields that codes are read into.
const readFields = page => [.../** @type {NodeListOf<HTMLButtonElement>} */ (page.querySelectorAll('[data-action="ler"]'))].map(scannedInput);

const tabs = tabList(tabButtons, pages, {
    shown: page => page.querySelectorAll('textarea').forEach(fitToText),
    chosen: page => { changed(); undos.follow(page); },
});

for (const page of servicePages) {
    for (const radio of page.querySelectorAll('input[type="radio"]'))
        radio.addEventListener('change', () => kindChanged(page, kinds.appliedOn(page)));
    const saySentHere = saySent(page);
    const sayBaixa = saySent(page, { scroll: false });
    page.querySelector('[data-action="baixa"]').addEventListener('click', () => {
        const empty = closing.compose(page);
        // The frame asked for shows the text first. Then: the save (the
        // fields were saved as they were typed; the box's lines, which a
        // draft put back without them shows as out of date), what the status
        // says of the text (the fields written empty, a save refused), the
        // name, and the result, the status with it, brought into view whole,
        // measured once laid out for that frame rather than laid out here.
        const name = fieldInput(page, 'Tecnico').value;
        afterPaint(() => {
            sayBaixa([kept(), emptyNamed(empty)].filter(text => text !== '').join(' '));
            showResult(page);
            names.remember(name);
        });
    });
    page.querySelector('[data-action="limpar"]').addEventListener('click', () => limpar.ask(page));
    page.querySelector('[data-action="copiar"]').addEventListener('click', () => copy(() => closing.fresh(page), saySentHere, 'Baixa'));
    page.querySelector('[data-action="compartilhar"]').addEventListener('click', () => share(() => closing.fresh(page), saySentHere, 'Baixa'));
}

for (const button of /** @type {NodeListOf<HTMLButtonElement>} */ (document.querySelectorAll('[data-action="ler"]')))
    button.addEventListener('click', () => {
        const input = scannedInput(button);
        openScanner(codeTarget(logic, input, {
            macInput, macOutput, changed: () => { macTab.follow(); changed(); }, insertLine, say,
            moveOn: field => nextField(field)?.focus(),
        }));
    });
for (const button of /** @type {NodeListOf<HTMLButtonElement>} */ (document.querySelectorAll('[data-action="compartilhar"]')))
    button.hidden = !canShare;

const limpar = limparDialog(dialog, page => {
    undos.withdraw();
    clearPage(page);
    notes.followPage(page);
    names.follow();
    changed(emptiedByLimpar(page));
}, page => fieldInput(page, 'Tecnico'));

document.getElementById('btnDesfazer').addEventListener('click', undos.undo);

const macTab = macPage(logic, {
    macInput, macOutput, changed, say: saySent(document.getElementById('pgMAC')),
    trocar: buttonNamed('btnTrocar'),
    copiar: buttonNamed('btnCopiarMAC'),
    compartilhar: buttonNamed('btnCompartilharMAC'),
});

// Only the field typed into can have a new note, and only its page an old
// text.
document.addEventListener('input', event => {
    const input = /** @type {Field} */ (event.target);
    // A kind's own handler follows it, on its change event.
    if (input.type === 'radio')
        return;
    if (takesOneLine(input))
        keepOneLine(input);
    changed();
    if (input.dataset?.field) {
        const page = /** @type {HTMLElement} */ (input.closest('.service'));
        undos.typed(page, input.dataset.field);
        notes.follow(input);
        closing.follow(page);
    }
});
fitOnResize();
moveOnEnter();
takePastedText(logic);

servicePages.forEach(position.follow);
restoreState(show);
followOtherTabs(show, fieldBeingEdited);
// Said once: the page works on, and keeps nothing.
if (storageBlocked)
    say(NOT_KEPT);
markStarted();

// A newer version waits while a dialog is open (Ler código, Foto, Limpar),
// a position is awaited or a share is pending (and while the technician
// types: offline.js).
startOffline(() => document.querySelector('dialog[open]') !== null || position.waiting() || sharing());
for (const each of document.querySelectorAll('dialog'))
    each.addEventListener('close', moveIfIdle);
