// "Usar GPS": one fresh position written into Latitude and Longitude as the
// logic's digits, or a message and the fields as they were; in the engine
// QUINTARO_ENGINE names. A stand-in for navigator.geolocation, put in after
// the page is ready (the page asks for it at each press), holds each request
// until the test answers it, so that every answer, failure and wait can be
// given in every engine; tests/web/geolocation.test.mjs gives Chromium's
// emulated receiver, and Firefox's test provider is tried below.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { engineName, engineAndSite, launchEngine } from './engines.mjs';

const { engine, server } = await engineAndSite();

const CAMPINAS = { latitude: -22.90712, longitude: -47.0605, accuracy: 8 };

const PAGES = [
    { tab: 'FTTH', pageId: 'pgFTTH', latitude: '#edtLatitude', longitude: '#edtLongitude', box: '#memBaixa' },
    { tab: 'PAC', pageId: 'pgPAC', latitude: '#edtLatitude2', longitude: '#edtLongitude2', box: '#memBaixa2' },
    { tab: 'RÁDIO', pageId: 'pgRADIO', latitude: '#edtLatitude3', longitude: '#edtLongitude3', box: '#memBaixa3' },
];

// Holds each request open until the test answers it through
// window.answerPosition(coords) or window.failPosition(code).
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
    const context = await engine.newContext({ width: 412, height: 915 });
    const tab = await context.open(server.origin);
    await tab.evaluate(holdPositionRequests);
    return { context, tab };
}

const on = (p, selector) => `#${p.pageId} ${selector}`;
const useGps = (tab, p) => tab.click(on(p, '[data-action="gps"]'));
const said = (tab, p, text) => tab.waitFor((s, t) => document.querySelector(s).textContent === t, on(p, '.gps-status'), text);
const statusOf = (tab, p) => tab.evaluate(s => document.querySelector(s).textContent, on(p, '.gps-status'));
const answer = (tab, coords) => tab.evaluate(c => window.answerPosition(c), coords);
const fail = (tab, code) => tab.evaluate(c => window.failPosition(c), code);
const chooseKind = (tab, p, kind) => tab.click(`#${p.pageId} label:has(> input[value="${kind}"])`);
const buttons = (tab, p) => tab.evaluate(id => {
    const [gps, cancel] = ['gps', 'gps-cancelar'].map(action => document.querySelector(`#${id} [data-action="${action}"]`));
    return { gps: gps.hidden ? 'hidden' : (gps.disabled ? 'disabled' : 'enabled'), cancel: cancel.hidden ? 'hidden' : 'shown' };
}, p.pageId);

for (const p of PAGES) {
    test(`${engineName}, ${p.tab}: Usar GPS replaces both fields with the position's digits, Baixa writes them, a reload keeps them`, { timeout: 60_000 }, async () => {
        const { context, tab } = await openHeld();
        await tab.click(`#tab-${p.pageId}`);
        await tab.fill(p.latitude, '999');  // replaced, not appended to
        await useGps(tab, p);
        await answer(tab, CAMPINAS);
        await said(tab, p, 'Posição com precisão de ± 8 m.');
        assert.equal(await tab.value(p.latitude), '907120');
        assert.equal(await tab.value(p.longitude), '060500');

        await tab.click(on(p, '[data-action="baixa"]'));
        const lines = (await tab.value(p.box)).split('\n');
        assert.ok(lines.includes('Latitude: -22.907120'), lines.join('\n'));
        assert.ok(lines.includes('Longitude: -47.060500'), lines.join('\n'));

        await tab.reload();
        assert.equal(await tab.value(p.latitude), '907120');
        assert.equal(await tab.value(p.longitude), '060500');
        await context.close();
    });
}

test(`${engineName}: a position outside -22/-47 leaves the fields as they were and says so; a rough one fills and says so`, { timeout: 60_000 }, async () => {
    const p = PAGES[1];
    const { context, tab } = await openHeld();
    await tab.click(`#tab-${p.pageId}`);
    await tab.fill(p.latitude, '1234');
    await tab.fill(p.longitude, '5678');
    await useGps(tab, p);
    await answer(tab, { latitude: -23.5505, longitude: -46.6333, accuracy: 8 });
    await said(tab, p, 'Posição fora de -22/-47: digite as coordenadas.');
    assert.equal(await tab.value(p.latitude), '1234');
    assert.equal(await tab.value(p.longitude), '5678');

    await useGps(tab, p);
    await answer(tab, { ...CAMPINAS, accuracy: 120.4 });
    await said(tab, p, 'Precisão baixa (± 120 m): confira antes de enviar.');
    assert.equal(await tab.value(p.latitude), '907120');
    assert.equal(await tab.value(p.longitude), '060500');
    await context.close();
});

test(`${engineName}: a refused permission says so, and typing still works`, { timeout: 60_000 }, async () => {
    const p = PAGES[0];
    const { context, tab } = await openHeld();
    await useGps(tab, p);
    await fail(tab, 1);  // PERMISSION_DENIED
    await said(tab, p, 'Sem acesso à localização. Digite as coordenadas.');
    await tab.type(p.latitude, '9071');
    assert.equal(await tab.value(p.latitude), '9071');
    assert.deepEqual(await buttons(tab, p), { gps: 'enabled', cancel: 'hidden' });
    await context.close();
});

test(`${engineName}: one fresh, precise request with a 30 s limit; Cancelar stops waiting and a later answer changes nothing`, { timeout: 60_000 }, async () => {
    const p = PAGES[0];
    const { context, tab } = await openHeld();
    await tab.fill(p.latitude, '111');
    await useGps(tab, p);
    await said(tab, p, 'Buscando posição…');
    assert.deepEqual(await tab.evaluate(() => window.positionRequests),
        [{ enableHighAccuracy: true, maximumAge: 0, timeout: 30_000 }]);
    assert.deepEqual(await buttons(tab, p), { gps: 'hidden', cancel: 'shown' });
    await tab.click(on(p, '[data-action="gps-cancelar"]'));
    assert.deepEqual(await buttons(tab, p), { gps: 'enabled', cancel: 'hidden' });
    assert.equal(await statusOf(tab, p), '');

    await answer(tab, CAMPINAS);
    assert.equal(await tab.value(p.latitude), '111');
    assert.equal(await tab.value(p.longitude), '');
    assert.equal(await statusOf(tab, p), '');
    await context.close();
});

test(`${engineName}: no position in time, or none available, says so; a kind without coordinates ends the wait`, { timeout: 60_000 }, async () => {
    const p = PAGES[2];
    const { context, tab } = await openHeld();
    await tab.click(`#tab-${p.pageId}`);
    for (const code of [3, 2]) {  // TIMEOUT, POSITION_UNAVAILABLE
        await useGps(tab, p);
        await fail(tab, code);
        await said(tab, p, 'Posição não encontrada. Tente de novo ou digite.');
    }
    await useGps(tab, p);
    await chooseKind(tab, p, 'skCanc');
    await answer(tab, CAMPINAS);
    assert.equal(await tab.value(p.latitude), '');
    assert.deepEqual(await buttons(tab, p), { gps: 'disabled', cancel: 'hidden' });
    await context.close();
});

test(`${engineName}: Usar GPS is enabled exactly when Latitude and Longitude are, and follows the kind, after a reload too`, { timeout: 60_000 }, async () => {
    const context = await engine.newContext({ width: 412, height: 915 });
    const tab = await context.open(server.origin);
    for (const p of PAGES) {
        await tab.click(`#tab-${p.pageId}`);
        const kinds = await tab.evaluate(id => [...document.querySelectorAll(`#${id} input[type="radio"]`)].map(r => r.value), p.pageId);
        for (const kind of kinds) {
            await chooseKind(tab, p, kind);
            const state = await tab.evaluate((...s) => s.map(selector => !document.querySelector(selector).disabled),
                p.latitude, p.longitude, on(p, '[data-action="gps"]'));
            assert.deepEqual(state, Array(3).fill(kind === 'skInstMud'), `${p.tab}, ${kind}: Latitude, Longitude, Usar GPS enabled`);
        }
        await chooseKind(tab, p, 'skManu');
    }
    // A reload follows the stored kind, on the pages not shown too.
    await tab.reload();
    for (const p of PAGES)
        assert.deepEqual(await buttons(tab, p), { gps: 'disabled', cancel: 'hidden' }, p.tab);
    await context.close();
});

test(`${engineName}: a browser without geolocation: Usar GPS says so`, { timeout: 60_000 }, async () => {
    const context = await engine.newContext();
    const tab = await context.open(server.origin);
    await tab.evaluate(() => { delete Navigator.prototype.geolocation; });
    await useGps(tab, PAGES[0]);
    await said(tab, PAGES[0], 'Sem acesso à localização. Digite as coordenadas.');
    await context.close();
});

// Firefox's own receiver, fed by its test provider: the position arrives
// through the real navigator.geolocation, granted or refused.
const firefoxWith = allow => ({
    'geo.provider.network.url': `data:application/json,${JSON.stringify({ location: { lat: CAMPINAS.latitude, lng: CAMPINAS.longitude }, accuracy: 8 })}`,
    'geo.provider.testing': true,
    'geo.provider.use_geoclue': false,
    'geo.prompt.testing': true,
    'geo.prompt.testing.allow': allow,
});

test('in Firefox with its test provider: a granted position fills the fields, a refused one says so', {
    timeout: 90_000, skip: engineName !== 'firefox' && 'Firefox alone has a test provider for its receiver',
}, async () => {
    for (const allow of [true, false]) {
        const firefox = await launchEngine('firefox', { prefs: firefoxWith(allow) });
        try {
            const tab = await (await firefox.newContext()).open(server.origin);
            const p = PAGES[0];
            await useGps(tab, p);
            if (allow) {
                await said(tab, p, 'Posição com precisão de ± 8 m.');
                assert.deepEqual([await tab.value(p.latitude), await tab.value(p.longitude)], ['907120', '060500']);
            } else {
                await said(tab, p, 'Sem acesso à localização. Digite as coordenadas.');
                assert.deepEqual([await tab.value(p.latitude), await tab.value(p.longitude)], ['', '']);
            }
        } finally {
            await firefox.close();
        }
    }
});
