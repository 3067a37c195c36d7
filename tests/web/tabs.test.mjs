// Two or three tabs of the app on one page lose nothing of each other's:
// each value a tab changes (a field, the kind, the closing text) is kept
// on its own, Limpar changes every field it empties, and each tab takes in
// the others' changes as they are written, but for the field being typed
// into. A tab that has not heard yet (one frozen in the background: the
// test holds back its storage and focus events) may change the page too,
// and its stale copy of the other values overwrites none of them. In the
// engine QUINTARO_ENGINE names; a tab's renderer ended (CDP's Page.crash) in
// Chromium alone, which can end one, and a reload elsewhere.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { engineName, engineAndSite, poll } from './lib/engines.mjs';
import { hideAndShow } from './lib/versions.mjs';

const { engine, server } = await engineAndSite();
const beforeLoad = engine.honours('beforeLoad') ? holdBack : undefined;

// A tab opened to hear no other (HELD), from its start.
async function openHeld(context) {
    const tab = await context.open(`${server.origin}/${HELD}`);
    await tab.evaluate(holdBack);
    return tab;
}

// A tab opened at HELD hears no other tab's change, nor a field losing the
// focus; `heldBack` counts the changes it did not hear. Run before the
// page's own scripts where the driver can, so that it is heard first; in
// WebKit, after them, where a listener for the capture runs first.
const HELD = '#held';
function holdBack() {
    if (location.hash !== '#held' || window.quintaroHeldBack !== undefined)
        return;
    window.quintaroHeldBack = 0;
    window.addEventListener('storage', event => {
        window.quintaroHeldBack += 1;
        event.stopImmediatePropagation();
    }, { capture: true });
    window.addEventListener('focusout', event => event.stopImmediatePropagation(), { capture: true });
}
const heldBack = tab => tab.evaluate(() => window.quintaroHeldBack);

// Until the tab has heard (or been held back from) `count` changes.
const heardOf = (tab, count) => poll(async () => (await heldBack(tab)) >= count, { what: 'the tab to hear the change' });

const values = (tab, ids) => tab.evaluate(list => list.map(id => {
    const control = document.getElementById(id);
    return control.type === 'radio' ? control.checked : control.value;
}), ids);

// Until the tab shows `expected` of `ids`.
const showsSoon = (tab, ids, expected) => poll(async () => JSON.stringify(await values(tab, ids)) === JSON.stringify(expected),
    { what: `${JSON.stringify(ids)} to show ${JSON.stringify(expected)}` }).catch(async error => {
    assert.deepEqual(await values(tab, ids), expected, error.message);
});

async function confirmLimpar(tab) {
    await tab.click('#btnLimparCampos');
    await tab.waitFor(() => document.getElementById('dlgLimpar').open);
    await tab.click('#dlgLimpar button[value="sim"]');
    await tab.waitFor(() => !document.getElementById('dlgLimpar').open);
}

// Ends the tab's renderer, as a phone does to a tab in the background
// (no pagehide), and loads it again through CDP, since Playwright gives a
// crashed page up: gives what the page then shows of `ids`.
async function crashAndReload(tab, ids) {
    const session = await tab.page.context().newCDPSession(tab.page);
    const crashed = new Promise(resolve => { tab.page.once('crash', resolve); });
    session.send('Page.crash').catch(() => {
        // The renderer is gone before it answers.
    });
    await crashed;
    await session.send('Page.reload');
    const look = `'ready' in document.documentElement.dataset && JSON.stringify(${JSON.stringify(ids)}.map(id => document.getElementById(id).value))`;
    return JSON.parse(await poll(async () => {
        const { result } = await session.send('Runtime.evaluate', { expression: look, returnByValue: true }).catch(() => ({ result: {} }));
        return result.value;
    }, { what: 'the tab loaded again' }));
}

const canCrash = engineName === 'chromium';
// What a tab ended and loaded again shows: by Page.crash in Chromium, by a
// reload elsewhere.
async function endedAndBack(tab, ids) {
    if (canCrash)
        return crashAndReload(tab, ids);
    await tab.reload();
    return values(tab, ids);
}
const ended = canCrash ? 'ended (Page.crash)' : "reloaded (only Chromium's driver can end a renderer)";

// Firefox's driver gives a tab behind another no focus events: there a
// field's wait for the focus to leave it ends when the app is shown again.
const noFocusEvents = engineName === 'firefox';

for (const follows of [true, false]) {
    const second = follows ? 'B, following' : 'B, which has not heard of it';
    test(`${engineName}: A types Técnico, then ${second} types Observações: A ${ended}, and a new start, show both`, { timeout: 60_000 }, async () => {
        const context = await engine.newContext({ width: 412, height: 915, beforeLoad });
        const a = await context.open(server.origin);
        const b = follows ? await context.open(server.origin) : await openHeld(context);
        await a.type('#edtTecnico', 'Ana Lima');
        if (follows)
            await showsSoon(b, ['edtTecnico'], ['Ana Lima']);
        else
            await heardOf(b, 1);
        await b.type('#edtObs', 'portão azul');
        assert.deepEqual(await values(b, ['edtTecnico']), [follows ? 'Ana Lima' : '']);
        if (follows)
            await showsSoon(a, ['edtObs'], ['portão azul']);

        const ids = ['edtTecnico', 'edtObs'];
        assert.deepEqual(await endedAndBack(a, ids), ['Ana Lima', 'portão azul'], 'A again');
        const again = await context.open(server.origin);
        assert.deepEqual(await values(again, ids), ['Ana Lima', 'portão azul'], 'a new start');
        await b.reload();
        assert.deepEqual(await values(b, ids), ['Ana Lima', 'portão azul'], 'B reloaded');
        for (const each of [b, again])
            assert.deepEqual(await each.errors(), []);
        await context.close();
    });

    test(`${engineName}: A does Limpar and types a new order, then ${second} taps a kind: a new start and A reloaded show the new order, of B's kind`, { timeout: 60_000 }, async () => {
        const context = await engine.newContext({ width: 412, height: 915, beforeLoad });
        const a = await context.open(server.origin);
        await a.type('#edtTecnico', 'Ana');
        await a.fill('#edtObs', 'cliente 1: CPF 111.111.111-11');
        await a.click('#btnBaixa');
        await a.waitFor(() => /cliente 1/.test(localStorage.getItem('quintaro /')) && /Responsável: Ana/.test(localStorage.getItem('quintaro /')));
        const b = follows ? await context.open(server.origin) : await openHeld(context);
        assert.deepEqual(await values(b, ['edtObs']), ['cliente 1: CPF 111.111.111-11']);
        await confirmLimpar(a);
        await a.fill('#edtObs', 'cliente 2');
        if (follows)
            await showsSoon(b, ['edtObs', 'edtTecnico', 'memBaixa'], ['cliente 2', '', '']);
        else
            await heardOf(b, 2);
        await b.click('label:has(> #rdbManu)');

        const ids = ['rdbManu', 'edtTecnico', 'edtObs', 'memBaixa'];
        const expected = [true, '', 'cliente 2', ''];
        const again = await context.open(server.origin);
        assert.deepEqual(await values(again, ids), expected, 'a new start');
        await a.reload();
        assert.deepEqual(await values(a, ids), expected, 'A reloaded');
        assert.doesNotMatch(await a.evaluate(() => localStorage.getItem('quintaro /')), /cliente 1/);
        for (const each of [a, b, again])
            assert.deepEqual(await each.errors(), []);
        await context.close();
    });
}

test(`${engineName}: three tabs taking turns (typing, Limpar, a kind, typing again), one of them not hearing the others until it is shown again, one ${ended}: every tab and a new start show the last change of each field`, { timeout: 90_000 }, async () => {
    const context = await engine.newContext({ width: 412, height: 915, beforeLoad });
    const [a, b] = [await context.open(server.origin), await context.open(server.origin)];
    await a.type('#edtTecnico', 'Ana');
    await b.type('#edtPorta', '8');
    await showsSoon(a, ['edtPorta'], ['8']);
    // C starts from there, and hears nothing more.
    const c = await openHeld(context);
    assert.deepEqual(await values(c, ['edtTecnico', 'edtPorta']), ['Ana', '8']);
    await confirmLimpar(a);
    // Limpar left the focus on Técnico, and B's is on Porta: each takes the
    // others' changes of that field once it moves on.
    await a.click('#tab-pgFTTH');
    await showsSoon(b, ['edtTecnico'], ['']);
    await b.type('#edtObs', 'novo');
    await c.click('label:has(> #rdbManu)');
    await c.type('#edtTecnico', 'Caio');
    await c.click('#tab-pgPAC');
    await c.type('#edtTecnico2', 'Bia');

    const ids = ['rdbManu', 'edtTecnico', 'edtPorta', 'edtObs', 'edtTecnico2'];
    const expected = [true, 'Caio', '', 'novo', 'Bia'];
    await showsSoon(a, ids, expected);
    await showsSoon(b, ids, expected);
    // C heard nothing: it shows its own changes and its stale copy, and
    // wrote nothing of that copy.
    assert.deepEqual(await values(c, ids), [true, 'Caio', '8', '', 'Bia']);
    const again = await context.open(server.origin);
    assert.deepEqual(await values(again, ids), expected, 'a new start');
    // Shown again, C shows the draft as it stands.
    await hideAndShow(c);
    assert.deepEqual(await values(c, ids), expected, 'C shown again');
    await c.type('#edtObs2', 'fim');
    assert.deepEqual(await endedAndBack(c, ['edtTecnico', 'edtPorta', 'edtObs', 'edtTecnico2', 'edtObs2']), [...expected.slice(1), 'fim'], 'C again');
    for (const each of [a, b, again])
        assert.deepEqual(await each.errors(), []);
    await context.close();
});

test(`${engineName}: Limpar in a tab that had not heard of another tab's typing empties that field too, at a new start and in the other tab`, { timeout: 60_000 }, async () => {
    const context = await engine.newContext({ width: 412, height: 915, beforeLoad });
    const a = await openHeld(context);
    const b = await context.open(server.origin);
    await a.type('#edtTecnico', 'Ana');
    await showsSoon(b, ['edtTecnico'], ['Ana']);
    await b.type('#edtObs', 'cliente 1');
    await heardOf(a, 2);
    assert.deepEqual(await values(a, ['edtObs']), ['']);
    await confirmLimpar(a);

    const ids = ['edtTecnico', 'edtObs'];
    const again = await context.open(server.origin);
    assert.deepEqual(await values(again, ids), ['', ''], 'a new start');
    await b.click('#tab-pgFTTH');
    if (noFocusEvents)
        await hideAndShow(b);
    await showsSoon(b, ids, ['', '']);
    for (const each of [a, b, again])
        assert.deepEqual(await each.errors(), []);
    await context.close();
});

test(`${engineName}: another tab's change of the field being typed into waits until it loses the focus${noFocusEvents ? " (Firefox's driver sends a tab behind another no focus events: until the app is shown again)" : ''}; the others show at once`, { timeout: 60_000 }, async () => {
    const context = await engine.newContext({ width: 412, height: 915, beforeLoad });
    const a = await context.open(server.origin);
    const b = await context.open(server.origin);
    await a.type('#edtObs', 'meu texto');
    await showsSoon(b, ['edtObs'], ['meu texto']);
    await b.fill('#edtObs', 'de B');
    await b.fill('#edtTecnico', 'Bia');
    await showsSoon(a, ['edtTecnico'], ['Bia']);
    assert.deepEqual(await a.evaluate(() => {
        const obs = document.getElementById('edtObs');
        return [document.activeElement === obs, obs.value, obs.selectionStart];
    }), [true, 'meu texto', 'meu texto'.length]);
    await a.click('#edtTecnico');
    if (noFocusEvents)
        await hideAndShow(a);
    await showsSoon(a, ['edtObs'], ['de B']);
    for (const each of [a, b])
        assert.deepEqual(await each.errors(), []);
    await context.close();
});
