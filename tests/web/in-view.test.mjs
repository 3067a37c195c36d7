// Where the eye is: after Baixa the end of the result (the text, Copiar and
// Compartilhar, and the status naming the fields whose lines went out
// empty) is on the screen below the sticky tabs, all of it where it fits,
// and Copiar's message shows under its button, in view: at 360 × 740
// and 412 × 915 (one column) and 915 × 412 (a phone turned: the text beside
// the fields). In the engine QUINTARO_ENGINE names.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { engineName, engineAndSite, poll } from './lib/engines.mjs';
import { fieldIds, formLogic } from './lib/form-logic.mjs';

const logic = await formLogic();
const { engine, server } = await engineAndSite();
const context = await engine.newContext({ width: 360, height: 740 });
const tab = await context.open(server.origin);

// The viewport's part below the header, and where each thing is in it.
const where = () => tab.evaluate(() => {
    const rect = element => { const r = element.getBoundingClientRect(); return { top: r.top, bottom: r.bottom }; };
    const page = document.getElementById('pgFTTH');
    return {
        view: { top: document.querySelector('header').getBoundingClientRect().bottom, bottom: window.innerHeight },
        box: rect(page.querySelector('.closing')),
        buttons: rect(page.querySelector('.result .share')),
        status: rect(page.querySelector('.send-status')),
        result: rect(page.querySelector('.result')),
        statusUnderButtons: page.querySelector('.send-status').previousElementSibling === page.querySelector('.result .share'),
    };
});
// What the text then writes with nothing in it, by their labels (the
// logic's): Técnico and Observações are filled.
const TYPED = { Tecnico: 'Maria', Obs: 'cliente ausente, deixado com o vizinho' };
const EMPTY = `Vazios: ${logic.logic.baixa('tabFTTH', 'skInstMud', TYPED).writtenEmpty
    .map(field => logic.facts.field(field).label.replace(/:$/, '')).join(', ')}.`;
// The window at its new size, which a driver may answer before the page has it.
async function resize(width, height) {
    await tab.resize(width, height);
    await tab.waitFor((w, h) => window.innerWidth === w && window.innerHeight === h, width, height);
}
const within = (thing, view) => thing.top >= view.top - 1 && thing.bottom <= view.bottom + 1;
const inView = (thing, view, what) => assert.ok(within(thing, view),
    `${what} at ${thing.top}–${thing.bottom}, the view ${view.top}–${view.bottom}`);

for (const [width, height] of [[360, 740], [412, 915], [915, 412]]) {
    test(`${engineName}, ${width} × ${height}: after Baixa the text's end, its buttons and the fields left empty are in view, and Copiar's message under them`, { timeout: 60_000 }, async () => {
        await resize(width, height);
        await tab.fill('#edtTecnico', TYPED.Tecnico);
        await tab.fill('#edtObs', TYPED.Obs);
        await tab.evaluate(() => window.scrollTo(0, 0));
        await tab.click('#btnBaixa');
        // Brought into view once the text is on screen (each look waits for
        // it, the last one checked below).
        const after = await poll(async () => {
            const now = await where();
            return within(now.buttons, now.view) && within(now.status, now.view) && now.box.bottom <= now.view.bottom + 1 ? now : null;
        }).catch(() => where());
        inView(after.buttons, after.view, 'Copiar and Compartilhar');
        inView(after.status, after.view, 'the status');
        assert.equal(await tab.evaluate(() => document.querySelector('.page:not([hidden]) .send-status').textContent), EMPTY);
        assert.ok(after.box.bottom <= after.view.bottom + 1, `the box ends at ${after.box.bottom}`);
        // Where the whole result fits, the text's first lines too.
        if (after.result.bottom - after.result.top <= after.view.bottom - after.view.top)
            inView(after.result, after.view, 'the result');
        await tab.click('#btnCopiar');
        await tab.waitFor(() => document.querySelector('.page:not([hidden]) .send-status').textContent === 'Texto copiado.');
        const copied = await where();
        assert.equal(copied.statusUnderButtons, true);
        inView(copied.status, copied.view, '"Texto copiado."');
        assert.deepEqual(await tab.errors(), []);
    });
}

// Baixa's handler leaves the laying out to the frame it asks for: what
// brings the result into view measures the page after that frame has been
// drawn, not in the handler, where it would lay the page out first.
test(`${engineName}, 360 × 740: Baixa measures and scrolls the page only after its frame`, { timeout: 60_000 }, async () => {
    await resize(360, 740);
    await tab.fill('#edtObs', 'medido depois do quadro');
    await tab.evaluate(() => window.scrollTo(0, 0));
    const calls = await tab.evaluate(async () => {
        const made = [];
        const watched = [[Element.prototype, 'getBoundingClientRect'], [Element.prototype, 'scrollIntoView'], [window, 'scrollBy'], [window, 'scrollTo']];
        const own = watched.map(([holder, name]) => [holder, name, holder[name]]);
        for (const [holder, name, original] of own) {
            holder[name] = function (...args) {
                made.push(name);
                return original.apply(this, args);
            };
        }
        document.getElementById('btnBaixa').click();
        const inHandler = made.splice(0);
        await new Promise(resolve => { requestAnimationFrame(() => setTimeout(resolve)); });
        for (let frames = 0; !made.includes('scrollBy') && frames < 100; ++frames)
            await new Promise(resolve => { requestAnimationFrame(resolve); });
        for (const [holder, name, original] of own)
            holder[name] = original;
        return { inHandler, after: [...new Set(made)] };
    });
    assert.deepEqual(calls.inHandler, []);
    assert.ok(calls.after.includes('getBoundingClientRect') && calls.after.includes('scrollBy'), calls.after.join(' '));
    assert.deepEqual(await tab.errors(), []);
});

// A text from before the last changes is made anew by Baixa where it
// stood: in the frame that shows the new text the box does not move and
// looks as a fresh one does, the note's words gone; the note's room goes
// after that frame.
test(`${engineName}, 360 × 740: Baixa's new text shows where the old one stood, its note gone a frame later`, { timeout: 60_000 }, async () => {
    await resize(360, 740);
    await tab.fill('#edtObs', 'primeira');
    await tab.click('#btnBaixa');
    // The first Baixa's work after its frame done, before the second's.
    await tab.evaluate(() => new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done)))));
    await tab.fill('#edtObs', 'segunda');
    await tab.waitFor(() => document.getElementById('memBaixa-note').textContent !== '');
    const seen = await tab.evaluate(async () => {
        const box = document.getElementById('memBaixa');
        const note = document.getElementById('memBaixa-note');
        const look = () => ({
            top: box.getBoundingClientRect().top + window.scrollY,
            border: getComputedStyle(box).borderTopColor,
            note: note.textContent !== '',
            room: note.getClientRects().length > 0 && note.offsetHeight > 0,
        });
        const stale = look();
        const fresh = document.createElement('textarea');
        fresh.className = 'closing';
        box.after(fresh);
        const freshBorder = getComputedStyle(fresh).borderTopColor;
        fresh.remove();
        document.getElementById('btnBaixa').click();
        const inFrame = await new Promise(resolve => { requestAnimationFrame(() => resolve(look())); });
        let later = look();
        for (let frames = 0; later.room && frames < 100; ++frames)
            later = await new Promise(resolve => { requestAnimationFrame(() => resolve(look())); });
        return { stale, inFrame, later, freshBorder };
    });
    assert.equal(seen.stale.note, true);
    assert.notEqual(seen.stale.border, seen.freshBorder);
    assert.deepEqual(seen.inFrame, { top: seen.stale.top, border: seen.freshBorder, note: false, room: true });
    assert.deepEqual({ ...seen.later, top: undefined }, { top: undefined, border: seen.freshBorder, note: false, room: false });
    assert.match(await tab.value('#memBaixa'), /Observações: segunda$/);
    assert.deepEqual(await tab.errors(), []);
});

// Observações wraps and grows, so that a long remark is read back whole
// while typed (by field-sizing, or where an engine lacks it, by the page);
// its text is still one line of the closing text, a line break that reaches
// it made a blank by the paste rule.
test(`${engineName}, 360 × 740: Observações grows with a long remark, and stays one line of the text`, { timeout: 60_000 }, async () => {
    await resize(360, 740);
    const height = () => tab.evaluate(() => document.getElementById('edtObs').getBoundingClientRect().height);
    await tab.fill('#edtObs', 'curta');
    const one = await height();
    const remark = 'cliente pediu para passar o cabo pela janela da sala e fixar a ONU atrás da televisão';
    await tab.fill('#edtObs', remark);
    assert.ok(await height() > one * 1.5, `${one} px, then ${await height()} px`);
    assert.equal(await tab.evaluate(() => document.getElementById('edtObs').scrollHeight <= document.getElementById('edtObs').clientHeight + 1), true);
    await tab.fill('#edtObs', 'linha um\nlinha dois\n');
    assert.equal(await tab.value('#edtObs'), 'linha um linha dois');
    await tab.click('#btnBaixa');
    assert.equal((await tab.value('#memBaixa')).split('\n').at(-1), 'Observações: linha um linha dois');
    assert.deepEqual(await tab.errors(), []);
});

// What a kind leaves out is folded away, and one line above Baixa says
// what: a group all of whose fields are out, by its caption, and the fields
// left to fill in whose lines the text leaves out all the same.
const FOLDED = [
    { page: 'pgFTTH', kind: 'rdbManu', shown: fieldIds(logic, 'tabFTTH', 'skManu'), line: 'Não usados em Manutenção: Coordenadas.' },
    { page: 'pgPAC', kind: 'rdbCanc2', shown: fieldIds(logic, 'tabPAC', 'skCanc'),
      line: 'Não usados em Cancelamento: Material Utilizado, Coordenadas, Teste de Velocidade.' },
    // Sinal and CCQ stay to be filled in, but the text leaves them out.
    { page: 'pgRADIO', kind: 'rdbCanc3', shown: fieldIds(logic, 'tabRADIO', 'skCanc'),
      line: 'Não usados em Cancelamento: Material Utilizado, Coordenadas, Teste de Velocidade. Sinal e CCQ não entram no texto de Cancelamento.' },
    { page: 'pgRADIO', kind: 'rdbInstMud3', shown: fieldIds(logic, 'tabRADIO', 'skInstMud'), line: '' },
];

test(`${engineName}, 360 × 740: the fields a kind leaves out are folded away, and the line above Baixa names them and what the text leaves out`, { timeout: 60_000 }, async () => {
    await resize(360, 740);
    for (const c of FOLDED) {
        await tab.click(`#tab-${c.page}`);
        await tab.click(`label:has(> #${c.kind})`);
        const shown = await tab.evaluate(id => [...document.querySelectorAll(`#${id} [data-field]`)]
            .filter(input => input.getClientRects().length > 0).map(input => input.id), c.page);
        assert.deepEqual(shown, c.shown, `${c.page} ${c.kind}`);
        assert.equal(await tab.evaluate(id => document.querySelector(`#${id} .unused`).textContent, c.page), c.line, `${c.page} ${c.kind}`);
        const gps = await tab.evaluate(id => document.querySelector(`#${id} [data-action="gps"]`).getClientRects().length > 0, c.page);
        assert.equal(gps, c.shown.some(id => id.startsWith('edtLatitude')), `${c.page} ${c.kind}: Usar GPS`);
    }
    assert.deepEqual(await tab.errors(), []);
});
