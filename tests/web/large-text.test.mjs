// Large text and zoom: with the root's font size doubled (what a phone's
// largest text setting does to a page sized in rem) on a 320 px screen, and
// at 200 % zoom of a 360 px one (180 CSS px), every tab, filled and after
// Baixa, and the Limpar dialog: nothing scrolls sideways, no control's or
// caption's text spills out of its box, and no field is narrower than six
// characters of its own font. Screenshots of each, to look at. In the engine
// QUINTARO_ENGINE names.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import { engineName, engineAndSite } from './lib/engines.mjs';
import { screenshots } from './lib/harness.mjs';

const { engine, server } = await engineAndSite();

const shot = name => path.join(screenshots, engineName, `${name}.png`);

const TABS = [
    { file: 'ftth', pageId: 'pgFTTH' },
    { file: 'pac', pageId: 'pgPAC' },
    { file: 'radio', pageId: 'pgRADIO' },
    { file: 'mac', pageId: 'pgMAC' },
];

// WebKitGTK's window is never narrower than 334 px: there the text is
// doubled at 340 px, and a zoomed page cannot be had.
const NARROWEST = engineName === 'webkit' ? 340 : 320;
const VIEWS = [
    { name: `text 200 % at ${NARROWEST} px`, file: `text200-${NARROWEST}`, width: NARROWEST, height: 740, rootSize: '200%' },
    { name: 'zoom 200 % (180 CSS px)', file: 'zoom200-180', width: 180, height: 370, rootSize: '',
        skip: engineName === 'webkit' && "WebKitGTK's window is at least 334 px wide" },
];

// What does not fit, among what is shown: how far the page scrolls
// sideways, the texts wider than their box, and the fields narrower than
// six characters ("0" of the field's own font).
function misfits() {
    const shown = element => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
    const scope = document.querySelector('dialog[open]') ?? document;
    const name = element => element.id || element.textContent.trim().slice(0, 30);
    const texts = [...scope.querySelectorAll('button, label, legend, p, [role="tab"], .affix, div, fieldset, section, form, dialog')].filter(shown);
    const spilled = texts.filter(t => t.scrollWidth > t.clientWidth + 1).map(t => `${name(t)} ${t.scrollWidth} > ${t.clientWidth}`);
    const context = document.createElement('canvas').getContext('2d');
    const fields = [...scope.querySelectorAll('input[type="text"], textarea')].filter(shown);
    const narrow = fields.flatMap(field => {
        const style = getComputedStyle(field);
        context.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
        const room = field.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
        const six = 6 * context.measureText('0').width;
        return room < six ? [`${field.id} ${Math.round(room)} < ${Math.round(six)}`] : [];
    });
    return { sideways: document.documentElement.scrollWidth - window.innerWidth, spilled, narrow };
}

const FITS = { sideways: 0, spilled: [], narrow: [] };

for (const view of VIEWS) {
    test(`${engineName}: ${view.name}: nothing scrolls sideways, spills out of its box or gets too narrow`, { timeout: 90_000, skip: view.skip }, async () => {
        const context = await engine.newContext({ width: view.width, height: view.height });
        const tab = await context.open(server.origin);
        await tab.evaluate(size => { document.documentElement.style.fontSize = size; }, view.rootSize);
        if (view.rootSize !== '')
            assert.equal(await tab.evaluate(() => getComputedStyle(document.body).fontSize), '32px');
        // A name kept, so that the names offered under Técnico are shown.
        await tab.fill('#edtTecnico', 'Maria Aparecida dos Santos');
        await tab.click('#btnBaixa');
        await tab.waitFor(() => localStorage.getItem('quintaro names /') !== null);
        for (const page of TABS) {
            const on = selector => `#${page.pageId} ${selector}`;
            await tab.click(`#tab-${page.pageId}`);
            if (page.pageId === 'pgMAC') {
                await tab.fill('#edtMAC1', '00-1A-2B-3C-4D-5E');
                await tab.click('#btnTrocar');
            } else {
                await tab.fill(on('[data-field="Tecnico"]'), 'M');
                await tab.fill(on('[data-field="Obs"]'), 'cabo-drop-substituído'.repeat(10));
                await tab.click(on('[data-action="baixa"]'));
            }
            // Taken first: a view that fails is the one to look at.
            await tab.evaluate(() => window.scrollTo(0, 0));
            await tab.screenshot(shot(`${view.file}-${page.file}`));
            assert.deepEqual(await tab.evaluate(misfits), FITS, `${view.name}: ${page.pageId}`);
        }
        await tab.click('#tab-pgFTTH');
        await tab.click('#pgFTTH [data-action="limpar"]');
        await tab.waitFor(() => document.getElementById('dlgLimpar').open);
        await tab.screenshot(shot(`${view.file}-dialog`), { whole: false });
        assert.deepEqual(await tab.evaluate(misfits), FITS, `${view.name}: the dialog`);
        await tab.key('Escape');
        await tab.waitFor(() => !document.getElementById('dlgLimpar').open);
        assert.deepEqual(await tab.errors(), []);
        await context.close();
    });
}
