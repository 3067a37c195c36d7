// "Usar GPS" through the browser's own receiver: Chromium takes an emulated
// position, and a refusal, from Playwright. Every other answer and wait is
// tried in every engine by tests/web/position.test.mjs.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launch, newContext, openApp, site, startServer, waitReady } from './harness.mjs';

let browser, server;

before(async () => {
    browser = await launch();
    server = await startServer(site);
}, { timeout: 60_000 });

after(async () => {
    await browser?.close();
    await server?.stop();
}, { timeout: 60_000 });

const CAMPINAS = { latitude: -22.90712, longitude: -47.0605, accuracy: 8 };

const PAGES = [
    { tab: 'FTTH', pageId: 'pgFTTH', latitude: '#edtLatitude', longitude: '#edtLongitude', box: '#memBaixa' },
    { tab: 'PAC', pageId: 'pgPAC', latitude: '#edtLatitude2', longitude: '#edtLongitude2', box: '#memBaixa2' },
    { tab: 'RÁDIO', pageId: 'pgRADIO', latitude: '#edtLatitude3', longitude: '#edtLongitude3', box: '#memBaixa3' },
];

async function openWithPosition(position) {
    const context = await newContext(browser, position ? { geolocation: position } : {});
    if (position)
        await context.grantPermissions(['geolocation'], { origin: server.origin });
    return { context, page: await openApp(context, server.origin) };
}

const panel = (page, p) => page.locator(`#${p.pageId}`);
const gpsStatus = (page, p) => panel(page, p).locator('.gps-status');
const showTab = (page, p) => page.getByRole('tab', { name: p.tab, exact: true }).click();
const useGps = (page, p) => panel(page, p).getByRole('button', { name: 'Usar GPS' }).click();

for (const p of PAGES) {
    test(`in Chromium with an emulated position, ${p.tab}: Usar GPS replaces both fields, Baixa writes them, a reload keeps them`, { timeout: 60_000 }, async () => {
        const { context, page } = await openWithPosition(CAMPINAS);
        try {
            await showTab(page, p);
            await page.locator(p.latitude).fill('999');  // replaced, not appended to
            await useGps(page, p);
            await assert.doesNotReject(gpsStatus(page, p).getByText('Posição com precisão de ± 8 m.').waitFor());
            assert.equal(await page.locator(p.latitude).inputValue(), '907120');
            assert.equal(await page.locator(p.longitude).inputValue(), '060500');

            await panel(page, p).getByRole('button', { name: 'Baixa' }).click();
            const lines = (await page.locator(p.box).inputValue()).split('\n');
            assert.ok(lines.includes('Latitude: -22.907120'), lines.join('\n'));
            assert.ok(lines.includes('Longitude: -47.060500'), lines.join('\n'));

            await page.reload();
            await waitReady(page);
            assert.equal(await page.locator(p.latitude).inputValue(), '907120');
            assert.equal(await page.locator(p.longitude).inputValue(), '060500');
        } finally {
            await context.close();
        }
    });
}

test('in Chromium with an emulated position: a position outside -22/-47 leaves the fields as they were and says so; a rough one fills and says so', { timeout: 60_000 }, async () => {
    const p = PAGES[1];
    const { context, page } = await openWithPosition({ latitude: -23.5505, longitude: -46.6333, accuracy: 8 });
    try {
        await showTab(page, p);
        await page.locator(p.latitude).fill('1234');
        await page.locator(p.longitude).fill('5678');
        await useGps(page, p);
        await assert.doesNotReject(gpsStatus(page, p).getByText('Posição fora de -22/-47: digite as coordenadas.').waitFor());
        assert.equal(await page.locator(p.latitude).inputValue(), '1234');
        assert.equal(await page.locator(p.longitude).inputValue(), '5678');

        await context.setGeolocation({ ...CAMPINAS, accuracy: 120.4 });
        await useGps(page, p);
        await assert.doesNotReject(gpsStatus(page, p).getByText('Precisão baixa (± 120 m): confira antes de enviar.').waitFor());
        assert.equal(await page.locator(p.latitude).inputValue(), '907120');
        assert.equal(await page.locator(p.longitude).inputValue(), '060500');
    } finally {
        await context.close();
    }
});

test('in Chromium, permission refused: Usar GPS says so and typing still works', { timeout: 60_000 }, async () => {
    const p = PAGES[0];
    const { context, page } = await openWithPosition(null);
    try {
        await useGps(page, p);
        await assert.doesNotReject(gpsStatus(page, p).getByText('Sem acesso à localização. Digite as coordenadas.').waitFor());
        await page.locator(p.latitude).pressSequentially('9071');
        assert.equal(await page.locator(p.latitude).inputValue(), '9071');
        assert.ok(await panel(page, p).getByRole('button', { name: 'Usar GPS' }).isEnabled());
    } finally {
        await context.close();
    }
});
