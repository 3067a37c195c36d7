// "Usar GPS": one fresh position written into Latitude and Longitude as the
// logic's digits, or a message and the fields as they were. Chromium takes
// an emulated position from Playwright; the waits that no emulation can
// hold open (Cancelar, a time limit reached) use a stand-in for
// navigator.geolocation that answers when the test says.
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

test('in Chromium: Usar GPS is enabled exactly when Latitude and Longitude are, and follows the kind', { timeout: 60_000 }, async () => {
    const { context, page } = await openWithPosition(null);
    try {
        for (const p of PAGES) {
            await showTab(page, p);
            const button = panel(page, p).getByRole('button', { name: 'Usar GPS' });
            const kinds = await panel(page, p).getByRole('radio').all();
            for (const kind of kinds) {
                await kind.check();
                const enabled = await page.locator(p.latitude).isEnabled();
                assert.equal(await button.isEnabled(), enabled, `${p.tab}, ${await kind.getAttribute('value')}`);
                assert.equal(enabled, await page.locator(p.longitude).isEnabled());
            }
            await kinds[1].check();  // Manutenção: no coordinates
            assert.ok(await button.isDisabled());
        }
        // A reload follows the stored kind, on the pages not shown too.
        await page.reload();
        await waitReady(page);
        for (const p of PAGES)
            assert.ok(await panel(page, p).locator('[data-action="gps"]').isDisabled(), p.tab);
    } finally {
        await context.close();
    }
});

// Holds each request open until the test answers it through
// window.answerPosition(position) or window.failPosition(code).
function holdPositionRequests() {
    window.positionRequests = [];
    const geolocation = {
        getCurrentPosition(success, failure, options) {
            window.positionRequests.push(options);
            window.answerPosition = coords => success({ coords, timestamp: Date.now() });
            window.failPosition = code => failure({ code, message: '' });
        },
    };
    Object.defineProperty(navigator, 'geolocation', { value: geolocation, configurable: true });
}

async function openHeld() {
    const context = await newContext(browser);
    await context.addInitScript(holdPositionRequests);
    return { context, page: await openApp(context, server.origin) };
}

test('in Chromium with a stand-in for the receiver: one fresh, precise request with a 30 s limit; Cancelar stops waiting and a later answer changes nothing', { timeout: 60_000 }, async () => {
    const p = PAGES[0];
    const { context, page } = await openHeld();
    try {
        await page.locator(p.latitude).fill('111');
        await useGps(page, p);
        await assert.doesNotReject(gpsStatus(page, p).getByText('Buscando posição…').waitFor());
        assert.deepEqual(await page.evaluate(() => window.positionRequests),
            [{ enableHighAccuracy: true, maximumAge: 0, timeout: 30_000 }]);
        const cancel = panel(page, p).getByRole('button', { name: 'Cancelar' });
        assert.ok(await cancel.isVisible());
        await cancel.click();
        assert.ok(await panel(page, p).getByRole('button', { name: 'Usar GPS' }).isVisible());
        assert.equal(await gpsStatus(page, p).textContent(), '');

        await page.evaluate(coords => window.answerPosition(coords), CAMPINAS);
        assert.equal(await page.locator(p.latitude).inputValue(), '111');
        assert.equal(await page.locator(p.longitude).inputValue(), '');
        assert.equal(await gpsStatus(page, p).textContent(), '');
    } finally {
        await context.close();
    }
});

test('in Chromium with a stand-in for the receiver: no position in time, or none available, says so; a kind without coordinates ends the wait', { timeout: 60_000 }, async () => {
    const p = PAGES[2];
    const { context, page } = await openHeld();
    try {
        await showTab(page, p);
        for (const code of [3, 2]) {  // TIMEOUT, POSITION_UNAVAILABLE
            await useGps(page, p);
            await page.evaluate(c => window.failPosition(c), code);
            await assert.doesNotReject(gpsStatus(page, p).getByText('Posição não encontrada. Tente de novo ou digite.').waitFor());
        }
        await useGps(page, p);
        await panel(page, p).getByRole('radio', { name: 'Cancelamento' }).check();
        await page.evaluate(coords => window.answerPosition(coords), CAMPINAS);
        assert.equal(await page.locator(p.latitude).inputValue(), '');
        assert.ok(await panel(page, p).getByRole('button', { name: 'Usar GPS' }).isDisabled());
    } finally {
        await context.close();
    }
});

test('in Chromium, as a browser without geolocation: Usar GPS says so', { timeout: 60_000 }, async () => {
    const context = await newContext(browser);
    await context.addInitScript(() => { delete Navigator.prototype.geolocation; });
    try {
        const page = await openApp(context, server.origin);
        await useGps(page, PAGES[0]);
        await assert.doesNotReject(gpsStatus(page, PAGES[0]).getByText('Sem acesso à localização. Digite as coordenadas.').waitFor());
    } finally {
        await context.close();
    }
});
