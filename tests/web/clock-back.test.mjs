// A phone sets its clock back on its own (network time once a signal is
// back): what was typed after the step, and a Limpar after it, outlive a
// reload and a new start, whatever the step. Which change is the later is
// counted, never read off the clock. In the engine QUINTARO_ENGINE names.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { engineName, engineAndSite } from './lib/engines.mjs';

const { engine, server } = await engineAndSite();

// The page's clock stopped at the time the test last set (in a key of its
// own), for every document the tab loads: run before the page's scripts
// where the driver can.
// A document without storage of its own (Chromium's blank first page) is
// left alone.
function stoppedClock() {
    let at = 0;
    try {
        at = Number(localStorage.getItem('quintaro-test-clock'));
    } catch {
        return;
    }
    if (!at)
        return;
    const Real = Date;
    window.Date = class extends Real {
        constructor(...args) {
            super(...(args.length > 0 ? args : [at]));
        }

        static now() {
            return at;
        }
    };
}

// The clock of the page in `tab` set to `at`, and kept there for the next
// documents where the engine runs a script before the page's own.
async function setClock(tab, at) {
    await tab.evaluate(time => localStorage.setItem('quintaro-test-clock', String(time)), at);
    await tab.evaluate(stoppedClock);
}

// WebKit's driver runs no script before the page's own: there a reload and
// a new start read the phone's real clock, as after the clock is put right.
const beforeLoad = engine.honours('beforeLoad') ? stoppedClock : undefined;
const after = beforeLoad ? 'with the clock still set back' : "(WebKit's driver cannot keep the page's clock set back through a load: the real clock then)";

const STEPS = [{ name: '1 s', by: 1000 }, { name: '2 min', by: 2 * 60_000 }];

async function confirmLimpar(tab) {
    await tab.click('#btnLimparCampos');
    await tab.waitFor(() => document.getElementById('dlgLimpar').open);
    await tab.click('#dlgLimpar button[value="sim"]');
    await tab.waitFor(() => !document.getElementById('dlgLimpar').open);
}

const shows = (tab, ids) => tab.evaluate(list => list.map(id => document.getElementById(id).value), ids);

for (const step of STEPS) {
    test(`${engineName}: the clock set back ${step.name}: what was typed after the step is there after a reload and at a new start ${after}`, { timeout: 60_000 }, async () => {
        const context = await engine.newContext({ width: 412, height: 915, beforeLoad });
        const tab = await context.open(server.origin);
        const now = Date.now();
        await setClock(tab, now);
        await tab.type('#edtTecnico', 'antes');
        await tab.type('#edtObs', 'antes');
        await setClock(tab, now - step.by);
        await tab.type('#edtTecnico', 'depois');
        await tab.click('#tab-pgMAC');
        await tab.type('#edtMAC1', 'aa-bb');

        const expected = ['depois', 'antes', 'aa-bb'];
        const ids = ['edtTecnico', 'edtObs', 'edtMAC1'];
        await tab.reload();
        assert.deepEqual(await shows(tab, ids), expected, 'reloaded');
        const again = await context.open(server.origin);
        assert.deepEqual(await shows(again, ids), expected, 'a new start');
        assert.deepEqual(await tab.errors(), []);
        assert.deepEqual(await again.errors(), []);
        await context.close();
    });

    test(`${engineName}: the clock set back ${step.name}: a Limpar after the step stays done after a reload and at a new start ${after}`, { timeout: 60_000 }, async () => {
        const context = await engine.newContext({ width: 412, height: 915, beforeLoad });
        const tab = await context.open(server.origin);
        const now = Date.now();
        await setClock(tab, now);
        await tab.type('#edtTecnico', 'Ana');
        await tab.fill('#edtObs', 'cliente 2: CPF 123.456.789-00');
        await tab.click('#btnBaixa');
        await tab.waitFor(() => /Responsável: Ana/.test(localStorage.getItem('quintaro /')));
        await setClock(tab, now - step.by);
        await confirmLimpar(tab);

        const ids = ['edtTecnico', 'edtObs', 'memBaixa'];
        await tab.reload();
        assert.deepEqual(await shows(tab, ids), ['', '', ''], 'reloaded');
        const again = await context.open(server.origin);
        assert.deepEqual(await shows(again, ids), ['', '', ''], 'a new start');
        assert.doesNotMatch(await again.evaluate(() => localStorage.getItem('quintaro /')), /CPF/);
        assert.deepEqual(await tab.errors(), []);
        assert.deepEqual(await again.errors(), []);
        await context.close();
    });
}
