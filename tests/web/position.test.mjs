// "Usar GPS": one fresh position written into Latitude and Longitude as the
// logic's digits, or a message and the fields as they were; in the engine
// QUINTARO_ENGINE names. The position comes from a source: a stand-in for
// navigator.geolocation, put in after the page is ready (the page asks for
// it at each press), holds each request until the test answers it, so that
// every answer, failure and wait can be given in every engine, and shows
// whether the page turned the receiver off; Chromium's emulated receiver
// and Firefox's test provider give the browser's own.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { engineName, engineAndSite, launchEngine } from './lib/engines.mjs';
import { INSECURE_HOST } from './lib/harness.mjs';

const { engine, server } = await engineAndSite();

const CAMPINAS = { latitude: -22.90712, longitude: -47.0605, accuracy: 8 };
const REFUSED = 'refused';

const PAGES = [
    { tab: 'FTTH', pageId: 'pgFTTH', latitude: '#edtLatitude', longitude: '#edtLongitude', box: '#memBaixa' },
    { tab: 'PAC', pageId: 'pgPAC', latitude: '#edtLatitude2', longitude: '#edtLongitude2', box: '#memBaixa2' },
    { tab: 'RÁDIO', pageId: 'pgRADIO', latitude: '#edtLatitude3', longitude: '#edtLongitude3', box: '#memBaixa3' },
];

// Holds each request open until the test answers the last one through
// window.answerPosition(coords) or window.failPosition(code); each request
// is kept with how it was made and whether its watch was cleared.
function holdPositionRequests() {
    window.positionRequests = [];
    const ask = how => (success, failure, options) => {
        const request = { how, options, cleared: false };
        window.positionRequests.push(request);
        window.answerPosition = coords => success({ coords, timestamp: Date.now() });
        window.failPosition = code => failure({ code, message: '' });
        return window.positionRequests.length;
    };
    const geolocation = {
        getCurrentPosition: ask('getCurrentPosition'),
        watchPosition: ask('watchPosition'),
        clearWatch: id => { window.positionRequests[id - 1].cleared = true; },
    };
    Object.defineProperty(navigator, 'geolocation', { value: geolocation, configurable: true });
}

const on = (p, selector) => `#${p.pageId} ${selector}`;
const useGps = (tab, p) => tab.click(on(p, '[data-action="gps"]'));
const said = (tab, p, text) => tab.waitFor((s, t) => document.querySelector(s).textContent === t, on(p, '.gps-status'), text);
const statusOf = (tab, p) => tab.evaluate(s => document.querySelector(s).textContent, on(p, '.gps-status'));
const answer = (tab, coords) => tab.evaluate(c => window.answerPosition(c), coords);
const fail = (tab, code) => tab.evaluate(c => window.failPosition(c), code);
const requests = tab => tab.evaluate(() => window.positionRequests);
const chooseKind = (tab, p, kind) => tab.click(`#${p.pageId} label:has(> input[value="${kind}"])`);
const buttons = (tab, p) => tab.evaluate(id => {
    const [gps, cancel] = ['gps', 'gps-cancelar'].map(action => document.querySelector(`#${id} [data-action="${action}"]`));
    return { gps: gps.hidden ? 'hidden' : (gps.disabled ? 'disabled' : 'enabled'), cancel: cancel.hidden ? 'hidden' : 'shown' };
}, p.pageId);

// Every request the page made was a watch, and it has been cleared: the
// receiver is off.
async function receiverOff(tab) {
    const made = await requests(tab);
    assert.ok(made.length > 0, 'a position was asked for');
    for (const request of made)
        assert.deepEqual({ how: request.how, cleared: request.cleared }, { how: 'watchPosition', cleared: true });
}

async function openHeld(options = { width: 412, height: 915 }) {
    const context = await engine.newContext(options);
    const tab = await context.open(server.origin);
    await tab.evaluate(holdPositionRequests);
    return { context, tab };
}

// Where the position comes from. `press(tab, p, answer)` presses Usar GPS
// and has the source answer with `answer` (a position, or REFUSED);
// `ended(tab)` checks what the source can tell of the receiver once the
// wait is over.
const SOURCES = [
    {
        name: 'a stand-in',
        skip: false,
        open: openHeld,
        async press(tab, p, given) {
            const asked = (await requests(tab)).length;
            await useGps(tab, p);
            await tab.waitFor(n => window.positionRequests.length > n, asked);
            await (given === REFUSED ? fail(tab, 1) : answer(tab, given));  // 1: PERMISSION_DENIED
        },
        ended: receiverOff,
    },
    {
        name: "Chromium's emulated receiver",
        skip: engineName !== 'chromium' && 'Chromium alone emulates a position through its driver',
        async open() {
            const context = await engine.newContext({ width: 412, height: 915 });
            return { context, tab: await context.open(server.origin) };
        },
        async press(tab, p, given) {
            const context = tab.page.context();
            if (given === REFUSED) {
                await context.clearPermissions();
            } else {
                await context.grantPermissions(['geolocation'], { origin: server.origin });
                await context.setGeolocation(given);
            }
            await useGps(tab, p);
        },
        ended: async () => {},
    },
];

// What every source is tried with.
const CASES = [
    ...PAGES.map(p => ({
        name: `${p.tab}: Usar GPS replaces both fields with the position's digits, Baixa writes them, a reload keeps them`,
        async run(source, tab) {
            await tab.click(`#tab-${p.pageId}`);
            await tab.fill(p.latitude, '999');  // replaced, not appended to
            await source.press(tab, p, CAMPINAS);
            await said(tab, p, 'Posição com precisão de ± 8 m.');
            assert.equal(await tab.value(p.latitude), '907120');
            assert.equal(await tab.value(p.longitude), '060500');
            await source.ended(tab);

            await tab.click(on(p, '[data-action="baixa"]'));
            const lines = (await tab.value(p.box)).split('\n');
            assert.ok(lines.includes('Latitude: -22.907120'), lines.join('\n'));
            assert.ok(lines.includes('Longitude: -47.060500'), lines.join('\n'));

            await tab.reload();
            assert.equal(await tab.value(p.latitude), '907120');
            assert.equal(await tab.value(p.longitude), '060500');
        },
    })),
    {
        name: 'a position outside -22/-47 leaves the fields as they were and says so; a rough one fills and says so',
        async run(source, tab) {
            const p = PAGES[1];
            await tab.click(`#tab-${p.pageId}`);
            await tab.fill(p.latitude, '1234');
            await tab.fill(p.longitude, '5678');
            await source.press(tab, p, { latitude: -23.5505, longitude: -46.6333, accuracy: 8 });
            await said(tab, p, 'Posição fora de -22/-47: digite as coordenadas.');
            assert.equal(await tab.value(p.latitude), '1234');
            assert.equal(await tab.value(p.longitude), '5678');
            await source.ended(tab);

            await source.press(tab, p, { ...CAMPINAS, accuracy: 120.4 });
            await said(tab, p, 'Precisão baixa (± 120 m): confira antes de enviar.');
            assert.equal(await tab.value(p.latitude), '907120');
            assert.equal(await tab.value(p.longitude), '060500');
            await source.ended(tab);
            // Typed over by hand, the coordinates are no longer the position's.
            await tab.type(p.latitude, '907125');
            await said(tab, p, '');
        },
    },
    {
        name: 'a refused permission says so, and typing still works',
        async run(source, tab) {
            const p = PAGES[0];
            await source.press(tab, p, REFUSED);
            await said(tab, p, 'Sem acesso à localização. Digite as coordenadas.');
            await source.ended(tab);
            await tab.type(p.latitude, '9071');
            assert.equal(await tab.value(p.latitude), '9071');
            assert.deepEqual(await buttons(tab, p), { gps: 'enabled', cancel: 'hidden' });
        },
    },
];

for (const source of SOURCES) {
    for (const c of CASES) {
        test(`${engineName}, through ${source.name}: ${c.name}`, { timeout: 60_000, skip: source.skip }, async () => {
            const { context, tab } = await source.open();
            await c.run(source, tab);
            assert.deepEqual(await tab.errors(), []);
            await context.close();
        });
    }
}

test(`${engineName}: one fresh, precise watch with a 30 s limit; Cancelar stops waiting, turns the receiver off, and a later answer changes nothing`, { timeout: 60_000 }, async () => {
    const p = PAGES[0];
    const { context, tab } = await openHeld();
    await tab.fill(p.latitude, '111');
    await useGps(tab, p);
    await said(tab, p, 'Buscando posição…');
    assert.deepEqual(await requests(tab),
        [{ how: 'watchPosition', options: { enableHighAccuracy: true, maximumAge: 0, timeout: 30_000 }, cleared: false }]);
    assert.deepEqual(await buttons(tab, p), { gps: 'hidden', cancel: 'shown' });
    await tab.click(on(p, '[data-action="gps-cancelar"]'));
    assert.deepEqual(await buttons(tab, p), { gps: 'enabled', cancel: 'hidden' });
    assert.equal(await statusOf(tab, p), '');
    await receiverOff(tab);

    await answer(tab, CAMPINAS);
    assert.equal(await tab.value(p.latitude), '111');
    assert.equal(await tab.value(p.longitude), '');
    assert.equal(await statusOf(tab, p), '');
    assert.deepEqual(await tab.errors(), []);
    await context.close();
});

test(`${engineName}: no position in time, or none available, says so; a kind without coordinates ends the wait; each turns the receiver off`, { timeout: 60_000 }, async () => {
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
    await receiverOff(tab);
    await answer(tab, CAMPINAS);
    assert.equal(await tab.value(p.latitude), '');
    assert.deepEqual(await buttons(tab, p), { gps: 'disabled', cancel: 'hidden' });
    assert.deepEqual(await tab.errors(), []);
    await context.close();
});

test(`${engineName}: Limpar during a wait: answered Cancelar the wait goes on, answered Sim it ends with the receiver off and a later answer fills nothing`, { timeout: 60_000 }, async () => {
    const p = PAGES[1];
    const { context, tab } = await openHeld();
    await tab.click(`#tab-${p.pageId}`);
    await tab.fill(p.latitude, '111');
    await useGps(tab, p);
    const limpar = async choice => {
        await tab.click(on(p, '[data-action="limpar"]'));
        await tab.waitFor(() => document.getElementById('dlgLimpar').open);
        await tab.click(`#dlgLimpar button[value="${choice}"]`);
        await tab.waitFor(() => !document.getElementById('dlgLimpar').open);
    };
    await limpar('cancelar');
    assert.deepEqual(await buttons(tab, p), { gps: 'hidden', cancel: 'shown' });
    assert.equal(await statusOf(tab, p), 'Buscando posição…');
    assert.equal((await requests(tab))[0].cleared, false);

    await limpar('sim');
    assert.deepEqual(await buttons(tab, p), { gps: 'enabled', cancel: 'hidden' });
    assert.equal(await statusOf(tab, p), '');
    await receiverOff(tab);
    await answer(tab, CAMPINAS);
    assert.deepEqual([await tab.value(p.latitude), await tab.value(p.longitude), await statusOf(tab, p)], ['', '', '']);
    assert.deepEqual(await tab.errors(), []);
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
    assert.deepEqual(await tab.errors(), []);
    await context.close();
});

test(`${engineName}: a browser without geolocation: Usar GPS says so`, { timeout: 60_000 }, async () => {
    const context = await engine.newContext();
    const tab = await context.open(server.origin);
    // The stand-in took: the engine's own refusal says the same.
    assert.equal(await tab.evaluate(() => {
        delete Navigator.prototype.geolocation;
        return 'geolocation' in navigator;
    }), false);
    await useGps(tab, PAGES[0]);
    await said(tab, PAGES[0], 'Sem acesso à localização. Digite as coordenadas.');
    assert.deepEqual(await tab.errors(), []);
    await context.close();
});

// An http:// address that is not the loopback: the browser gives neither
// the position nor the camera, and the page says why.
test(`${engineName}: a page that is not a secure context says Usar GPS and Ler código need https`, {
    timeout: 60_000, skip: engineName !== 'chromium' && "Chromium's host resolver rules give the loopback another name",
}, async () => {
    const context = await engine.newContext({ width: 412, height: 915 });
    const tab = await context.open(server.origin.replace('127.0.0.1', INSECURE_HOST));
    assert.equal(await tab.evaluate(() => window.isSecureContext), false);
    await useGps(tab, PAGES[0]);
    await said(tab, PAGES[0], 'Sem acesso à localização: o endereço não é https. Avise o suporte; enquanto isso, digite as coordenadas.');
    await tab.click('#btnLerMatRet');
    await tab.waitFor(() => document.querySelector('#dlgLer .scan-status').textContent.startsWith('Sem acesso'));
    assert.equal(await tab.evaluate(() => document.querySelector('#dlgLer .scan-status').textContent),
        'Sem acesso à câmera: o endereço não é https. Avise o suporte; enquanto isso, digite o código ou use Foto.');
    await tab.key('Escape');
    assert.deepEqual(await tab.errors(), []);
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
            assert.deepEqual(await tab.errors(), []);
        } finally {
            await firefox.close();
        }
    }
});
