// Every message is seen and heard: each shows in a live region that stays
// where it is in the page while its text changes (screen readers often say
// nothing of a region moved just before); a message repeated (Copiar
// twice, the same kind's message again) is emptied and shown anew, and so
// announced again; a change of kind is announced once, in one region. Seen
// through MutationObservers on every live region, in the engine
// QUINTARO_ENGINE names.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { engineName, engineAndSite } from './engines.mjs';

const { engine, server } = await engineAndSite();
const context = await engine.newContext({ width: 360, height: 740 });
const tab = await context.open(server.origin);

// From here on the page records each live region's text at each change,
// and whether any of them left the document or was moved in it.
const listen = () => tab.evaluate(() => {
    const regions = [...document.querySelectorAll('[role="status"], [aria-live]')];
    const listening = 'heard' in window;
    window.heard = [];
    window.movedRegions = [];
    if (listening)
        return;
    for (const region of regions) {
        new MutationObserver(() => window.heard.push([region.id || region.className, region.textContent]))
            .observe(region, { childList: true, characterData: true, subtree: true });
    }
    new MutationObserver(records => {
        for (const record of records) {
            for (const node of record.removedNodes) {
                if (regions.some(region => node === region || node.contains?.(region)))
                    window.movedRegions.push(node.id || node.className);
            }
        }
    }).observe(document.body, { childList: true, subtree: true });
});
const heard = () => tab.evaluate(() => window.heard);
// Waits for `count` records, then gives them.
async function heardUpTo(count) {
    await tab.waitFor(n => window.heard.length >= n, count);
    return heard();
}
const movedRegions = () => tab.evaluate(() => window.movedRegions);

test(`${engineName}: Copiar twice says "Texto copiado." twice, in a region that stays put`, { timeout: 60_000 }, async () => {
    await tab.click('#tab-pgFTTH');
    await tab.fill('#edtTecnico', 'Ana');
    await tab.click('#btnBaixa');
    // Baixa names the fields it wrote empty once its text is on screen.
    await tab.waitFor(() => document.getElementById('sendStatus').textContent.startsWith('Vazios:'));
    await listen();
    await tab.click('#btnCopiar');
    await heardUpTo(1);
    await tab.click('#btnCopiar');
    // Emptied, then written again.
    assert.deepEqual(await heardUpTo(3), [
        ['sendStatus', 'Texto copiado.'], ['sendStatus', ''], ['sendStatus', 'Texto copiado.'],
    ]);
    assert.deepEqual(await movedRegions(), []);
    assert.deepEqual(await tab.errors(), []);
});

test(`${engineName}: a kind that empties fields is announced once, in the bar; the same message again is announced again`, { timeout: 60_000 }, async () => {
    await tab.click('#tab-pgPAC');
    await tab.click('label:has(> #rdbInstMud2)');
    await tab.fill('#edtMatUtil2', 'cabo');
    await tab.fill('#edtMedia2', '9');
    await listen();
    await tab.click('label:has(> #rdbCanc2)');
    const message = ['status', 'Esvaziados: Material Utilizado, Média.'];
    // One region, one text: nothing else said of the change (the line of
    // what the kind leaves out is read with the kinds, not announced).
    assert.deepEqual(await heardUpTo(1), [message]);
    await tab.evaluate(() => { window.heard = []; });
    // The kind meant after the mistake: the offer, said again.
    await tab.click('label:has(> #rdbInstMud2)');
    assert.deepEqual(await heardUpTo(2), [['status', ''], message]);
    assert.deepEqual(await movedRegions(), []);
    assert.deepEqual(await tab.errors(), []);
});

test(`${engineName}: a kind that empties nothing announces nothing in the bar`, { timeout: 60_000 }, async () => {
    await tab.click('#tab-pgFTTH');
    await tab.click('label:has(> #rdbInstMud)');
    await listen();
    await tab.click('label:has(> #rdbManu)');
    await tab.waitFor(() => document.querySelector('#pgFTTH .unused').textContent !== '');
    assert.deepEqual(await heard(), []);
    assert.deepEqual(await tab.errors(), []);
});
