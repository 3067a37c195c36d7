// A tab the phone ends in the background gets no pagehide: Android and iOS
// end the renderer. Chromium alone can do that to a tab (CDP's Page.crash).
// Loaded again, the tab shows what it had typed, and what another tab
// typed on other pages since; a state the tab left in its session storage
// when it went into the back-forward cache does not beat a later change.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { engineName, engineAndSite, poll } from './lib/engines.mjs';

const { engine, server } = await engineAndSite();
const skip = engineName !== 'chromium' && 'Chromium alone can end a renderer (CDP)';

// Ends the tab's renderer, as a phone does, then loads the tab again, as
// the phone does when the technician comes back to it: its session storage
// is the tab's, and stays. Playwright gives a crashed page up, so the tab is
// driven on through CDP: gives what the page then shows of `ids`.
async function crashAndReload(tab, ids) {
    const session = await tab.devtools();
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

test('Chromium only: a tab ended without pagehide comes back with its own text and the other tab\'s newer pages', { timeout: 60_000, skip }, async () => {
    const context = await engine.newContext({ width: 412, height: 915 });
    const first = await context.open(server.origin);
    const second = await context.open(server.origin);
    await first.type('#edtTecnico', 'Ana');
    await second.click('#tab-pgPAC');
    await second.type('#edtTecnico2', 'Bia');
    assert.deepEqual(await crashAndReload(first, ['edtTecnico', 'edtTecnico2']), ['Ana', 'Bia']);
    assert.deepEqual(await second.errors(), []);
    await context.close();
});

test('Chromium only: a page back from the back-forward cache (told so by the test), changed and then ended, comes back with the change', { timeout: 60_000, skip }, async () => {
    const context = await engine.newContext({ width: 412, height: 915 });
    const tab = await context.open(server.origin);
    await tab.type('#edtTecnico', 'uno');
    // The driver keeps the cache off: the page is told it went in and came
    // back, as the cache tells it.
    await tab.evaluate(() => {
        for (const type of ['pagehide', 'pageshow'])
            window.dispatchEvent(new PageTransitionEvent(type, { persisted: true }));
    });
    await tab.type('#edtTecnico', 'dos');
    assert.deepEqual(await crashAndReload(tab, ['edtTecnico']), ['dos']);
    await context.close();
});
