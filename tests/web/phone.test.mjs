// The page on phones (360 × 740 and 412 × 915, touch): nothing scrolls
// sideways, every target is at least 48 px square and all text at least
// 16 px, on every tab and in the dialog; screenshots of each, to look at.
// On a wide screen the closing box stands beside the fields.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { launch, newContext, openApp, phones, screenshots, site, startServer } from './harness.mjs';

let browser, server;

before(async () => {
    browser = await launch();
    server = await startServer(site);
    fs.mkdirSync(screenshots, { recursive: true });
}, { timeout: 60_000 });

after(async () => {
    await browser?.close();
    await server?.stop();
}, { timeout: 60_000 });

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

for (const phone of phones) {
    test(`phone ${phone.name}: one column, 48 px targets, 16 px text, no sideways scrolling`, { timeout: 60_000 }, async () => {
        const context = await newContext(browser, phone.options);
        const page = await openApp(context, server.origin);
        for (const tab of TABS) {
            await page.getByRole('tab', { name: tab.caption, exact: true }).tap();
            const panel = page.locator(`#${tab.pageId}`);
            if (tab.pageId === 'pgMAC') {
                await panel.getByRole('textbox', { name: 'MAC ANM:' }).fill('00-1A-2B-3C-4D-5E');
                await panel.getByRole('button', { name: 'Trocar' }).tap();
            } else {
                await panel.getByRole('textbox', { name: 'Técnico Responsável:' }).fill('Maria Aparecida dos Santos');
                // A long run without blanks must wrap, not widen the page.
                await panel.getByRole('textbox', { name: 'Observações:' }).fill('cabo-drop-substituído'.repeat(40));
                await panel.getByRole('button', { name: 'Baixa' }).tap();
            }
            const found = await page.evaluate(measure);
            assert.deepEqual(found, { small: [], smallText: [], clipped: [], sideways: 0 }, `${phone.name} ${tab.caption}`);
            if (tab.pageId !== 'pgMAC') {
                // One column: each field spans the page's width.
                const boxes = await panel.locator('input[type="text"]').evaluateAll(all => all.map(i => i.getBoundingClientRect().left));
                assert.equal(new Set(boxes.map(Math.round)).size <= 2, true, `${tab.caption}: fields in one column`);
            }
            await page.evaluate(() => window.scrollTo(0, 0));
            await page.screenshot({ path: path.join(screenshots, `${phone.name}-${tab.file}.png`), fullPage: true });
        }
        await page.getByRole('tab', { name: 'FTTH', exact: true }).tap();
        await page.locator('#pgFTTH').getByRole('button', { name: 'Limpar Campos' }).tap();
        await page.getByRole('dialog').waitFor({ state: 'visible' });
        assert.deepEqual(await page.evaluate(measure), { small: [], smallText: [], clipped: [], sideways: 0 }, `${phone.name} dialog`);
        await page.screenshot({ path: path.join(screenshots, `${phone.name}-dialog.png`) });
        await context.close();
    });
}

test('wide screen: the fields on the left, the closing box on the right', { timeout: 30_000 }, async () => {
    const context = await newContext(browser, { viewport: { width: 1280, height: 800 } });
    const page = await openApp(context, server.origin);
    const fieldBox = await page.locator('#edtTecnico').boundingBox();
    const closingBox = await page.locator('#memBaixa').boundingBox();
    assert.ok(closingBox.x >= fieldBox.x + fieldBox.width, 'the box is right of the fields');
    assert.ok(closingBox.y < fieldBox.y + fieldBox.height, 'the box starts beside the first fields');
    await page.screenshot({ path: path.join(screenshots, 'wide-ftth.png') });
    await context.close();
});

test('a browser without CSS field-sizing still shows every line of the box', { timeout: 30_000 }, async () => {
    const context = await newContext(browser, phones[1].options);
    // Safari's case: the property unknown, the box as tall as its CSS says.
    await context.addInitScript(() => {
        const supports = CSS.supports.bind(CSS);
        CSS.supports = (...args) => (String(args[0]).includes('field-sizing') ? false : supports(...args));
    });
    const page = await openApp(context, server.origin);
    await page.locator('.closing').evaluateAll(boxes => boxes.forEach(box => { box.style.fieldSizing = 'fixed'; }));
    await page.locator('#edtObs').fill('palavra '.repeat(400));
    await page.locator('#btnBaixa').click();
    const box = page.locator('#memBaixa');
    const fits = () => box.evaluate(b => b.scrollHeight <= b.clientHeight && b.clientHeight > 400);
    assert.ok(await fits(), 'after Baixa');
    // Narrower, the lines wrap more and need more height.
    await page.setViewportSize(phones[0].viewport);
    await page.waitForFunction(() => {
        const b = document.getElementById('memBaixa');
        return b.scrollHeight <= b.clientHeight;
    });
    await context.close();
});
