// The page on phones (360 × 740 and 412 × 915): one column but for pairs of
// short fields side by side, nothing scrolls sideways,
// every target is at least 48 px square and all text at least 16 px (but
// the version at the page's foot, which nobody works with), on every tab
// and in the dialogs; screenshots of each, to look at. On a wide
// screen the closing box stands beside the fields. In the engine
// QUINTARO_ENGINE names; Chromium alone emulates a touch screen.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import { engineName, engineAndSite } from './lib/engines.mjs';
import { screenshots } from './lib/harness.mjs';

const { engine, server } = await engineAndSite();

const PHONES = [{ width: 360, height: 740 }, { width: 412, height: 915 }];
const shot = name => path.join(screenshots, engineName, `${name}.png`);

const TABS = [
    { caption: 'FTTH', file: 'ftth', pageId: 'pgFTTH' },
    { caption: 'PAC', file: 'pac', pageId: 'pgPAC' },
    { caption: 'RÁDIO', file: 'radio', pageId: 'pgRADIO' },
    { caption: 'MAC', file: 'mac', pageId: 'pgMAC' },
];

// Targets too small and texts too small among what is shown, and how far
// the page scrolls sideways.
function measure() {
    const shown = element => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
    const scope = document.querySelector('dialog[open]') ?? document;
    // A radio button's target is its label, which holds it.
    const targets = [...scope.querySelectorAll('button, input:not([type="radio"]), textarea, label.kind')].filter(shown);
    const small = targets.map(t => ({ id: t.id || t.textContent.trim(), box: t.getBoundingClientRect() }))
        .filter(t => t.box.width < 48 || t.box.height < 48)
        .map(t => `${t.id} ${t.box.width}×${t.box.height}`);
    const texts = [...scope.querySelectorAll('button, input:not([type="radio"]), textarea, label, legend, p, [role="tab"]')].filter(shown);
    const smallText = texts.filter(t => parseFloat(getComputedStyle(t).fontSize) < 16).map(t => t.id || t.textContent.trim());
    const clipped = texts.filter(t => t.tagName !== 'INPUT' && t.tagName !== 'TEXTAREA' && t.scrollWidth > t.clientWidth + 1)
        .map(t => t.id || t.textContent.trim());
    return { small, smallText, clipped, sideways: document.documentElement.scrollWidth - window.innerWidth };
}

for (const phone of PHONES) {
    const size = `${phone.width}x${phone.height}`;
    test(`${engineName}: phone ${size}: one column, 48 px targets, 16 px text, no sideways scrolling`, { timeout: 60_000 }, async () => {
        const context = await engine.newContext({ ...phone, touch: engine.honours('touch') });
        const tab = await context.open(server.origin);
        for (const page of TABS) {
            const on = selector => `#${page.pageId} ${selector}`;
            await tab.click(`#tab-${page.pageId}`);
            if (page.pageId === 'pgMAC') {
                await tab.fill('#edtMAC1', '00-1A-2B-3C-4D-5E');
                await tab.click('#btnTrocar');
            } else {
                await tab.fill(on('[data-field="Tecnico"]'), 'Maria Aparecida dos Santos');
                // A long run without blanks must wrap, not widen the page.
                await tab.fill(on('[data-field="Obs"]'), 'cabo-drop-substituído'.repeat(40));
                await tab.click(on('[data-action="baixa"]'));
            }
            const found = await tab.evaluate(measure);
            assert.deepEqual(found, { small: [], smallText: [], clipped: [], sideways: 0 }, `${size} ${page.caption}`);
            if (page.pageId !== 'pgMAC') {
                // One column: each field spans the page's width, but the
                // pairs of short fields, side by side on one line.
                const lefts = await tab.evaluate(id => [...document.querySelectorAll(`#${id} .field`)]
                    .filter(field => !field.closest('.row')).map(i => Math.round(i.getBoundingClientRect().left)), page.pageId);
                assert.equal(new Set(lefts).size <= 2, true, `${page.caption}: fields in one column`);
                const pairs = await tab.evaluate(id => [...document.querySelectorAll(`#${id} .row`)].map(row =>
                    [...row.querySelectorAll('.field')].map(field => Math.round(field.getBoundingClientRect().top))), page.pageId);
                for (const tops of pairs)
                    assert.equal(new Set(tops).size, 1, `${page.caption}: a pair side by side`);
            }
            await tab.evaluate(() => window.scrollTo(0, 0));
            await tab.screenshot(shot(`${size}-${page.file}`));
        }
        await tab.click('#tab-pgFTTH');
        await tab.click('#pgFTTH [data-action="limpar"]');
        await tab.waitFor(() => document.getElementById('dlgLimpar').open);
        assert.deepEqual(await tab.evaluate(measure), { small: [], smallText: [], clipped: [], sideways: 0 }, `${size} dialog`);
        await tab.screenshot(shot(`${size}-dialog`), { whole: false });
        await tab.key('Escape');
        await tab.waitFor(() => !document.getElementById('dlgLimpar').open);

        // The code reader's view, its camera refused (stood in for: engines
        // differ in what a headless camera does; counted, since the engine's
        // own refusal says the same), and a minus the light field's line
        // already writes.
        await tab.evaluate(() => {
            window.quintaroCameraAsked = 0;
            MediaDevices.prototype.getUserMedia = () => {
                window.quintaroCameraAsked += 1;
                return Promise.reject(new DOMException('refused', 'NotAllowedError'));
            };
        });
        await tab.fill('#edtLuzPoste', '-18,5');
        await tab.click('#btnLerMatRet');
        await tab.waitFor(() => document.querySelector('#dlgLer .scan-status').textContent.startsWith('Sem acesso'));
        assert.equal(await tab.evaluate(() => window.quintaroCameraAsked), 1);
        assert.deepEqual(await tab.evaluate(measure), { small: [], smallText: [], clipped: [], sideways: 0 }, `${size} code reader`);
        await tab.screenshot(shot(`${size}-scanner`), { whole: false });
        await tab.click('#dlgLer [data-action="fechar-leitura"]');
        await tab.evaluate(() => window.scrollTo(0, 0));
        await tab.screenshot(shot(`${size}-ftth-minus`), { whole: false });
        assert.deepEqual(await tab.errors(), []);
        await context.close();
    });
}

test(`${engineName}: wide screen: the fields on the left, the closing box on the right`, { timeout: 30_000 }, async () => {
    const context = await engine.newContext({ width: 1280, height: 800 });
    const tab = await context.open(server.origin);
    const [fieldBox, closingBox] = await tab.evaluate(() => ['edtTecnico', 'memBaixa'].map(id => {
        const { x, y, width, height } = document.getElementById(id).getBoundingClientRect();
        return { x, y, width, height };
    }));
    assert.ok(closingBox.x >= fieldBox.x + fieldBox.width, 'the box is right of the fields');
    assert.ok(closingBox.y < fieldBox.y + fieldBox.height, 'the box starts beside the first fields');
    await tab.screenshot(shot('wide-ftth'));
    assert.deepEqual(await tab.errors(), []);
    await context.close();
});

// Safari's case: the property unknown, the box as tall as its CSS says.
// WebKitGTK lacks it as Safari does (and its driver runs no script before
// the page's); elsewhere the page is made to.
function withoutFieldSizing() {
    const supports = CSS.supports.bind(CSS);
    CSS.supports = (...args) => (String(args[0]).includes('field-sizing') ? false : supports(...args));
}

test(`${engineName}: a browser without CSS field-sizing still shows every line of the box`, { timeout: 60_000 }, async () => {
    const context = await engine.newContext({ ...PHONES[1], beforeLoad: engine.honours('beforeLoad') && withoutFieldSizing });
    const tab = await context.open(server.origin);
    assert.equal(await tab.evaluate(() => CSS.supports('field-sizing', 'content')), false);
    await tab.evaluate(() => document.querySelectorAll('.closing').forEach(box => { box.style.fieldSizing = 'fixed'; }));
    await tab.fill('#edtObs', 'palavra '.repeat(400));
    await tab.click('#btnBaixa');
    const fits = () => tab.evaluate(() => {
        const box = document.getElementById('memBaixa');
        return box.scrollHeight <= box.clientHeight && box.clientHeight > 400;
    });
    assert.ok(await fits(), 'after Baixa');
    // Narrower, as a phone turned or a smaller one: the lines wrap more
    // and need more height.
    await tab.resize(PHONES[0].width, PHONES[0].height);
    await tab.waitFor(() => {
        const box = document.getElementById('memBaixa');
        return box.scrollHeight <= box.clientHeight;
    });
    assert.deepEqual(await tab.errors(), []);
    await context.close();
});
