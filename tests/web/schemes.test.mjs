// The light and the dark scheme: the page follows the one the browser is
// told (prefers-color-scheme), and in each every text shown stands out from
// what is behind it by 4.5 : 1 at least and every control's edge by 3 : 1
// (a disabled control aside, as WCAG has it), on every tab filled and after
// Baixa, with a kind's disabled fields, a box out of date and the dialog.
// Screenshots of each, to look at. In the engine QUINTARO_ENGINE names.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, test } from 'node:test';

import { engineName, launchEngine } from './lib/engines.mjs';
import { screenshots, site, startServer } from './lib/harness.mjs';

const server = await startServer(site);
after(() => server.stop(), { timeout: 60_000 });

const shot = name => path.join(screenshots, engineName, `${name}.png`);

// The page's scheme, and what stands out too little.
function contrasts() {
    // What is drawn: not the caption kept for screen readers alone (1 px).
    const shown = element => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden'
        && element.getBoundingClientRect().width > 1;
    const rgba = text => {
        const [r, g, b, a = 1] = text.match(/[\d.]+/g).map(Number);
        return { r, g, b, a };
    };
    const channel = c => (c / 255 <= 0.03928 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
    const luminance = ({ r, g, b }) => 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
    const ratio = (x, y) => {
        const [light, dark] = [luminance(x), luminance(y)].sort((p, q) => q - p);
        return (light + 0.05) / (dark + 0.05);
    };
    // The first background that is not transparent, from `element` up.
    const behind = element => {
        for (let at = element; at; at = at.parentElement) {
            const colour = rgba(getComputedStyle(at).backgroundColor);
            if (colour.a > 0)
                return colour;
        }
        return { r: 255, g: 255, b: 255, a: 1 };
    };
    const name = element => `${element.id || element.className || element.tagName} "${element.textContent.trim().slice(0, 20)}"`;
    const scope = document.querySelector('dialog[open]') ?? document.body;
    const low = [];
    for (const element of [scope, ...scope.querySelectorAll('*')].filter(shown)) {
        const style = getComputedStyle(element);
        const disabled = element.disabled || element.closest('.affixed')?.querySelector('input:disabled');
        const ownText = [...element.childNodes].some(node => node.nodeType === Node.TEXT_NODE && node.textContent.trim() !== '')
            || (['INPUT', 'TEXTAREA'].includes(element.tagName) && element.value !== '');
        if (ownText && !disabled) {
            const figure = ratio(rgba(style.color), behind(element));
            if (figure < 4.5)
                low.push(`text ${name(element)} ${figure.toFixed(2)}`);
        }
        const control = element.matches('button:not([role="tab"]), input[type="text"]:not(.affixed input), textarea, .affixed');
        if (control && !disabled) {
            // An edge is the border, or the fill where it differs.
            const around = behind(element.parentElement);
            const edge = Math.max(ratio(rgba(style.borderTopColor), around), ratio(behind(element), around));
            if (edge < 3)
                low.push(`edge ${name(element)} ${edge.toFixed(2)}`);
        }
    }
    return {
        dark: matchMedia('(prefers-color-scheme: dark)').matches,
        ground: luminance(behind(document.body)) < 0.1 ? 'dark' : 'light',
        low,
    };
}

for (const scheme of ['light', 'dark']) {
    test(`${engineName}: the ${scheme} scheme, every text and control edge standing out`, { timeout: 90_000 }, async () => {
        const engine = await launchEngine(engineName, { colorScheme: scheme });
        try {
            const context = await engine.newContext({ width: 360, height: 740 });
            const tab = await context.open(server.origin);
            const expected = { dark: scheme === 'dark', ground: scheme, low: [] };
            const look = async (file, where) => {
                await tab.evaluate(() => window.scrollTo(0, 0));
                await tab.screenshot(shot(`${scheme}-${file}`), { whole: !where.includes('dialog') });
                assert.deepEqual(await tab.evaluate(contrasts), expected, `${scheme}: ${where}`);
            };
            await look('empty', 'FTTH empty');
            await tab.fill('#edtTecnico', 'Maria');
            await tab.click('#btnBaixa');
            await tab.fill('#edtTecnico', '');
            // The name is kept once the text is on screen, and then offered.
            await tab.waitFor(() => document.querySelector('#edtTecnico-names .name') !== null);
            await tab.fill('#edtLuzPoste', '-18,5 dBm');
            await look('ftth', 'FTTH after Baixa, a field changed since, a name offered');
            await tab.click('#tab-pgPAC');
            await tab.click('#rdbCanc2');
            await tab.click('#btnBaixa2');
            await look('pac', 'PAC, Cancelamento, after Baixa');
            await tab.click('#tab-pgRADIO');
            await tab.click('#btnBaixa3');
            await look('radio', 'RÁDIO after Baixa');
            await tab.click('#tab-pgMAC');
            await tab.fill('#edtMAC1', '00-1A-2B-3C-4D-5E');
            await tab.click('#btnTrocar');
            await look('mac', 'MAC');
            await tab.click('#tab-pgFTTH');
            await tab.click('#pgFTTH [data-action="limpar"]');
            await tab.waitFor(() => document.getElementById('dlgLimpar').open);
            await look('dialog', 'the dialog');
            await tab.key('Escape');
            assert.deepEqual(await tab.errors(), []);
            await context.close();
        } finally {
            await engine.close();
        }
    });
}
