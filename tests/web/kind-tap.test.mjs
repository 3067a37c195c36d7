// A tap on a kind moves nothing under the finger: the fields above those it
// folds or unfolds, and the kinds themselves, stay where they were, the
// kind's messages and Desfazer showing in the bar at the bottom of the
// screen, over no kind and not over Técnico; and the kinds stand at
// least 24 px apart both ways where they wrap, since a kind tapped by
// mistake empties fields. At 360 × 740 and 412 × 915, in the engine
// QUINTARO_ENGINE names.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import { engineName, engineAndSite } from './lib/engines.mjs';
import { screenshots } from './lib/harness.mjs';

const { engine, server } = await engineAndSite();
const context = await engine.newContext({ width: 360, height: 740 });
const tab = await context.open(server.origin);

// Where every control of the page shown is, and which are shown, in the
// page's order; the kinds' labels; the bar and Desfazer.
const layout = () => tab.evaluate(() => {
    const rect = element => { const r = element.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
    const page = [...document.querySelectorAll('.page')].find(each => !each.hidden);
    return {
        controls: [...page.querySelectorAll('input, textarea, button')].map(control => ({
            id: control.id, shown: control.getClientRects().length > 0, rect: rect(control),
        })),
        kinds: [...page.querySelectorAll('.kind')].map(rect),
        undo: document.getElementById('btnDesfazer').hidden ? null : rect(document.getElementById('btnDesfazer')),
        bar: rect(document.getElementById('statusLine')),
        view: window.innerHeight,
    };
});

const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// Each page, every field filled, then a kind; the kinds are tapped in turn.
const CASES = [
    { page: 'pgPAC', n: '2', kinds: ['Canc', 'Manu', 'InstMud'] },
    { page: 'pgFTTH', n: '', kinds: ['Manu', 'InstMud'] },
    { page: 'pgRADIO', n: '3', kinds: ['Canc', 'InstMud'] },
];

for (const [width, height] of [[360, 740], [412, 915]]) {
    for (const c of CASES) {
        test(`${engineName}, ${width} × ${height}, ${c.page}: a tap on a kind moves no control above what it folds, and Desfazer covers none of them`, { timeout: 60_000 }, async () => {
            await tab.resize(width, height);
            await tab.waitFor((w, h) => window.innerWidth === w && window.innerHeight === h, width, height);
            await tab.click(`#tab-${c.page}`);
            await tab.click(`label:has(> #rdbInstMud${c.n})`);
            await tab.waitFor(id => document.getElementById(id).checked, `rdbInstMud${c.n}`);
            for (const id of await tab.evaluate(page => [...document.querySelectorAll(`#${page} [data-field]`)].map(input => input.id), c.page))
                await tab.fill(`#${id}`, '1');
            // At the top, the focus out of the fields (an engine may scroll
            // to the last one filled after a frame), the page still.
            await tab.evaluate(() => document.activeElement?.blur());
            await tab.waitFor(() => new Promise(resolve => {
                window.scrollTo(0, 0);
                requestAnimationFrame(() => requestAnimationFrame(() => resolve(window.scrollY === 0)));
            }));
            for (const kind of c.kinds) {
                const before = await layout();
                await tab.click(`label:has(> #rdb${kind}${c.n})`);
                // The page's handler runs as the radio is checked.
                await tab.waitFor(id => document.getElementById(id).checked, `rdb${kind}${c.n}`);
                const after = await layout();
                if (width === 360 && kind === c.kinds[0])
                    await tab.screenshot(path.join(screenshots, engineName, `kind-tap-${c.page}-${kind}.png`), { whole: false });
                assert.deepEqual(after.kinds, before.kinds, `${kind}: the kinds moved`);
                // The controls before the first one folded or unfolded stay put.
                const changed = before.controls.findIndex((control, i) => control.shown !== after.controls[i].shown);
                const still = changed === -1 ? before.controls : before.controls.slice(0, changed);
                assert.ok(still.some(control => control.id.startsWith('edtTecnico')), `${kind}: Técnico is above what folds`);
                for (const [i, control] of still.entries())
                    assert.deepEqual(after.controls[i].rect, control.rect, `${kind}: ${control.id} moved`);
                // The bar lies at the bottom of the screen, and Desfazer over
                // no kind and not over Técnico, where the next tap aims.
                if (after.undo) {
                    assert.ok(Math.abs(after.bar.bottom - after.view) <= 1, `${kind}: the bar ends at ${after.bar.bottom}, the view at ${after.view}`);
                    const tecnico = after.controls.find(control => control.id.startsWith('edtTecnico')).rect;
                    for (const rect of [...after.kinds, tecnico])
                        assert.ok(!overlap(after.undo, rect), `${kind}: Desfazer over ${JSON.stringify(rect)}`);
                }
            }
            const kinds = (await layout()).kinds;
            for (const [i, a] of kinds.entries()) {
                for (const b of kinds.slice(i + 1)) {
                    const apart = Math.max(b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom);
                    assert.ok(apart >= 24 - 0.5, `kinds ${JSON.stringify(a)} and ${JSON.stringify(b)} ${apart} px apart`);
                }
            }
            assert.deepEqual(await tab.errors(), []);
        });
    }
}
