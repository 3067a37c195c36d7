// A page that arrived cut short (a weak signal ended its connection) takes
// no typing that it could not keep, and says so at the top of the screen;
// a whole page starts and says nothing, however slowly it arrives, until
// the time after which a page that has not started is said not to have
// loaded (a download that stalled). The clock is held by the test, not
// waited on. In the engine QUINTARO_ENGINE names.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { engineName, engineAndSite } from './engines.mjs';

const { engine, server } = await engineAndSite();

const WORDS = 'O Quintaro não carregou por inteiro. Recarregue a página.';

// Whether the words show, in view at the top; which of the page's
// controls (its dialogs' aside) take the focus when asked; what its fields
// hold.
const state = tab => tab.evaluate(() => {
    const words = document.getElementById('notLoaded');
    const box = words?.getBoundingClientRect();
    const shown = Boolean(words && !words.hidden && box.height > 0 && box.top >= 0 && box.bottom <= innerHeight / 3);
    const controls = [...document.querySelectorAll('input, textarea, button')].filter(control => !control.closest('dialog'));
    const focused = controls.filter(control => {
        control.focus();
        return document.activeElement === control;
    }).map(control => control.id);
    document.activeElement?.blur();
    const typed = [...document.querySelectorAll('input[type="text"], textarea')].map(field => field.value).filter(value => value !== '');
    return { shown, text: words?.textContent ?? null, focused, typed };
});

// Keys typed as a technician would into the first field, whatever has
// the focus then.
async function typeIntoTecnico(tab) {
    await tab.evaluate(() => document.getElementById('edtTecnico')?.focus());
    for (const key of ['a', 'n', 'a'])
        await tab.key(key);
}

// Cut in the style sheet (the words are before it), in the form, in the
// script, in the module, and in the module's last bytes.
for (const share of [0.02, 0.2, 0.5, 0.8, 0.95, 0.999]) {
    test(`${engineName}: a page cut at ${share * 100} % of its bytes takes no typing and says it did not load`, { timeout: 60_000 }, async () => {
        server.cut.set('index.html', share);
        const context = await engine.newContext({ width: 360, height: 740 });
        try {
            const tab = await context.open(server.origin, { until: 'load' });
            await tab.waitFor(() => document.readyState === 'complete');
            const before = await state(tab);
            await typeIntoTecnico(tab);
            const after = await state(tab);
            assert.deepEqual({ ...before, focused: before.focused.length }, { shown: true, text: WORDS, focused: 0, typed: [] });
            assert.deepEqual(after.typed, []);
        } finally {
            server.cut.delete('index.html');
            await context.close();
        }
    });
}

test(`${engineName}: a whole page starts, says nothing of loading, and takes typing`, { timeout: 60_000 }, async () => {
    const context = await engine.newContext({ width: 360, height: 740 });
    try {
        const tab = await context.open(server.origin);
        const started = await state(tab);
        assert.equal(started.shown, false);
        assert.equal(started.text, null);
        assert.ok(started.focused.includes('edtTecnico'), started.focused.join(' '));
        await typeIntoTecnico(tab);
        assert.equal(await tab.value('#edtTecnico'), 'ana');
        assert.deepEqual(await tab.errors(), []);
    } finally {
        await context.close();
    }
});

// The page's timers of a second or more wait for the test to move a clock
// of their own: what the page says after so many seconds without a start
// is seen at once.
function holdLongTimers() {
    const setTimer = window.setTimeout;
    const held = [];
    let now = 0;
    window.setTimeout = (work, ms = 0, ...args) => {
        if (ms < 1_000)
            return setTimer(work, ms, ...args);
        held.push({ at: now + ms, work: () => work(...args) });
        return 0;
    };
    window.heldClock = {
        advance(ms) {
            now += ms;
            for (const timer of held.filter(each => each.at <= now)) {
                held.splice(held.indexOf(timer), 1);
                timer.work();
            }
        },
    };
}

// Half the page arrives and the rest waits: a start slower than a slow
// phone's on a slow network says nothing, and one that waits 8 s says it
// did not load, until the rest comes and the app starts.
const STALLS = [
    { seconds: 7.9, says: false },
    { seconds: 8, says: true },
];
for (const stall of STALLS) {
    test(`${engineName}: a page whose second half waits ${stall.seconds} s ${stall.says ? 'says it did not load' : 'says nothing'}, then starts when it comes`, {
        timeout: 60_000,
        skip: engine.honours('beforeLoad') ? false : "this engine's driver runs no script before the page's (the clock cannot be held) and waits for a page's end",
    }, async () => {
        server.held.set('index.html', 0.5);
        const context = await engine.newContext({ width: 360, height: 740, beforeLoad: holdLongTimers });
        try {
            const tab = await context.open(server.origin, { until: 'sent' });
            await tab.waitFor(() => document.getElementById('notLoaded') !== null && 'heldClock' in window);
            await tab.evaluate(ms => window.heldClock.advance(ms), stall.seconds * 1000);
            const waiting = await state(tab);
            assert.deepEqual({ ...waiting, focused: waiting.focused.length }, { shown: stall.says, text: WORDS, focused: 0, typed: [] });
            server.release();
            await tab.ready();
            await tab.evaluate(() => window.heldClock.advance(60_000));
            const started = await state(tab);
            assert.equal(started.shown, false);
            assert.ok(started.focused.includes('edtTecnico'), started.focused.join(' '));
            await typeIntoTecnico(tab);
            assert.equal(await tab.value('#edtTecnico'), 'ana');
            assert.deepEqual(await tab.errors(), []);
        } finally {
            server.held.delete('index.html');
            server.release();
            await context.close();
        }
    });
}
