// The page's state lives in the tab's session storage only: a reload brings
// everything back, another tab starts empty, nothing is kept elsewhere, and
// nothing is asked of any other origin.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launch, newContext, openApp, site, startServer, toPage, waitReady } from './harness.mjs';
import { fillPage, pageState } from './page-state.mjs';

let browser, server;

before(async () => {
    browser = await launch();
    server = await startServer(site);
}, { timeout: 60_000 });

after(async () => {
    await browser?.close();
    await server?.stop();
}, { timeout: 60_000 });

// A page of every kind of state: texts (odd ones too), kinds, disabled
// fields, closing texts, the MAC page, and a tab other than the first shown.
async function useEveryPage(page) {
    await fillPage(page, 'pgFTTH');
    await page.locator('#edtObs').evaluate((input, json) => {
        input.value = JSON.parse(json);
        input.dispatchEvent(new Event('input', { bubbles: true }));
    }, toPage('😀 \uD800 fim\u2028'));
    await page.locator('#btnBaixa').click();
    await page.getByRole('tab', { name: 'PAC', exact: true }).click();
    await fillPage(page, 'pgPAC');
    await page.locator('#rdbCanc2').check();
    await page.locator('#btnBaixa2').click();
    await page.getByRole('tab', { name: 'RÁDIO', exact: true }).click();
    await page.locator('#rdbManu3').check();
    await fillPage(page, 'pgRADIO');
    await page.getByRole('tab', { name: 'MAC', exact: true }).click();
    await page.locator('#edtMAC1').fill('aa-bb');
    await page.locator('#btnTrocar').click();
    await page.locator('#edtMAC1').fill('aa-bb-cc');
    await page.getByRole('tab', { name: 'RÁDIO', exact: true }).click();
}

test('a reload brings back the whole page; another tab starts empty; nothing kept but in session storage', { timeout: 60_000 }, async () => {
    const context = await newContext(browser);
    const page = await openApp(context, server.origin);
    const empty = await pageState(page);
    await useEveryPage(page);
    const used = await pageState(page);
    assert.notDeepEqual(used, empty);
    assert.equal(used.shown, 'pgRADIO');
    assert.equal(used.edtObs.value, '😀 \uD800 fim\u2028');

    await page.reload();
    await waitReady(page);
    assert.deepEqual(await pageState(page), used);

    const other = await openApp(context, server.origin);
    assert.deepEqual(await pageState(other), empty);

    const kept = await page.evaluate(async () => ({
        session: Object.keys(sessionStorage),
        local: localStorage.length,
        cookies: document.cookie,
        databases: (await indexedDB.databases()).length,
    }));
    assert.deepEqual(kept, { session: ['quintaro'], local: 0, cookies: '', databases: 0 });
    await context.close();
});

test('every request goes to the page\'s own origin, and the page may ask no other', { timeout: 60_000 }, async () => {
    const context = await newContext(browser);
    const requests = [];
    const problems = [];
    context.on('request', request => requests.push(request.url()));
    context.on('page', page => {
        page.on('pageerror', error => problems.push(error.message));
        page.on('console', message => message.type() === 'error' && problems.push(message.text()));
    });
    const page = await openApp(context, server.origin);
    await useEveryPage(page);
    await page.reload();
    await waitReady(page);
    // The service worker is installed and its files fetched by now.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    assert.ok(requests.length > 0);
    for (const url of requests)
        assert.equal(new URL(url).origin, server.origin, url);
    // The page's own files pass its policy, and nothing failed on the way.
    assert.deepEqual(problems, []);

    // The page's policy refuses anything else: a request elsewhere, a
    // script written into the page.
    const refused = await page.evaluate(async () => {
        window.violations = new Set();
        document.addEventListener('securitypolicyviolation', event => window.violations.add(event.violatedDirective));
        const elsewhere = await fetch('http://127.0.0.2:9/').then(() => 'sent', () => 'refused');
        const script = document.createElement('script');
        script.textContent = 'window.injected = true;';
        document.head.append(script);
        const image = new Image();
        const imageLoaded = new Promise(resolve => { image.onload = () => resolve('loaded'); image.onerror = () => resolve('refused'); });
        image.src = 'http://127.0.0.2:9/x.png';
        return { elsewhere, injected: window.injected === true, image: await imageLoaded };
    });
    assert.deepEqual(refused, { elsewhere: 'refused', injected: false, image: 'refused' });
    // Each refusal is reported as the policy's, not as a failed connection.
    await page.waitForFunction(() => ['connect-src', 'script-src-elem', 'img-src'].every(d => window.violations.has(d)));
    await context.close();
});

test('when the storage refuses a change, a reload starts empty rather than with an older state', { timeout: 30_000 }, async () => {
    const context = await newContext(browser);
    const page = await openApp(context, server.origin);
    const empty = await pageState(page);
    await page.locator('#edtTecnico').fill('primeiro');
    await page.evaluate(() => {
        Storage.prototype.setItem = () => { throw new DOMException('cheio', 'QuotaExceededError'); };
    });
    await page.locator('#edtTecnico').fill('segundo');
    await page.reload();
    await waitReady(page);
    assert.deepEqual(await pageState(page), empty);
    await context.close();
});

// The cancelled kind's fields on PAC, as the rules disable and empty them.
const PAC_CANCELLED = ['edtMatUtil2', 'edtLatitude2', 'edtLongitude2', 'edtDown3', 'edtUp3', 'edtDown4', 'edtUp4', 'edtMedia2'];
const off = ids => Object.fromEntries(ids.map(id => [id, { value: '', disabled: true }]));
const text = value => ({ value, disabled: false });
const EMPTY = {};

// What the storage may hold at a reload: the state of another version, one
// edited or cut short, anything at all; and what the page then shows, as
// changes to the empty page.
const STORED = [
    {
        name: 'enabled flags that contradict the kinds, as the version before stored them',
        stored: {
            shown: 'pgPAC',
            pages: {
                pgFTTH: { kind: 'skInstMud', fields: { Tecnico: { text: 'Ana', enabled: false }, Latitude: { text: '123', enabled: false } }, lines: ['a', 'b'] },
                pgPAC: { kind: 'skCanc', fields: { Tecnico: { text: 'Bia', enabled: true }, MatUtil: { text: 'cabo', enabled: true }, Down1: { text: '300', enabled: true } }, lines: [] },
                pgRADIO: { kind: 'skManu', fields: { Latitude: { text: '9', enabled: true }, Sinal: { text: '-60', enabled: false } } },
            },
        },
        shows: {
            edtTecnico: text('Ana'), edtLatitude: text('123'), memBaixa: text('a\nb'),
            rdbInstMud2: { checked: false }, rdbCanc2: { checked: true }, edtTecnico2: text('Bia'), ...off(PAC_CANCELLED),
            rdbInstMud3: { checked: false }, rdbManu3: { checked: true }, ...off(['edtLatitude3', 'edtLongitude3']), edtSinal: text('-60'),
            shown: 'pgPAC',
        },
    },
    {
        name: 'texts of fields that the kind disables',
        stored: { pages: { pgPAC: { kind: 'skManu', fields: { Tecnico: 'Caio', Latitude: '5', Longitude: '6' } } } },
        shows: { rdbInstMud2: { checked: false }, rdbManu2: { checked: true }, edtTecnico2: text('Caio'), ...off(['edtLatitude2', 'edtLongitude2']) },
    },
    { name: 'not JSON', raw: '{"pages": {"pgFTTH": {"kind": "skM', shows: EMPTY },
    { name: 'a number', raw: '42', shows: EMPTY },
    { name: 'an array', raw: '[{"pages": {}}]', shows: EMPTY },
    { name: 'null', raw: 'null', shows: EMPTY },
    { name: 'a string', raw: '"pgPAC"', shows: EMPTY },
    { name: 'no pages', stored: { shown: 'pgMAC' }, shows: { shown: 'pgMAC' } },
    { name: 'pages that are not an object', stored: { pages: [1, 2], mac: 'aa-bb' }, shows: EMPTY },
    {
        name: 'unknown kinds, fields and pages',
        stored: {
            shown: 'pgNada',
            pages: {
                pgFTTH: { kind: 'skCanc', fields: { Tecnico: 'Ana', Sinal: 'x', Nada: 'y' } },
                pgPAC: { kind: 'skNada', fields: { Obs: 'fim' } },
                pgRADIO: 'skManu',
                pgOutra: { kind: 'skManu' },
            },
        },
        shows: { edtTecnico: text('Ana'), edtObs2: text('fim') },
    },
    {
        name: 'texts, lines and kinds that are not strings',
        stored: {
            shown: 3,
            pages: {
                pgFTTH: { kind: 1, fields: { Tecnico: 5, MatRet: { text: 7 }, MatUtil: null, Obs: ['a'], PAC: { text: 'ok' }, Porta: true }, lines: [1, {}] },
                pgPAC: { kind: ['skManu'], fields: 'Tecnico', lines: 'a\nb' },
                pgRADIO: { kind: { value: 'skCanc' }, fields: [], lines: ['x', 2] },
            },
            mac: { anm: {}, cad: 12 },
        },
        shows: { edtPAC: text('ok') },
    },
];

test('a reload takes the enabled fields from the kind\'s rules, and from a stored state of any shape keeps only what is sound', { timeout: 60_000 }, async () => {
    const context = await newContext(browser);
    const problems = [];
    context.on('page', page => {
        page.on('pageerror', error => problems.push(error.message));
        page.on('console', message => message.type() === 'error' && problems.push(message.text()));
    });
    const page = await openApp(context, server.origin);
    const empty = await pageState(page);
    for (const c of STORED) {
        await page.evaluate(raw => sessionStorage.setItem('quintaro', raw), c.raw ?? JSON.stringify(c.stored));
        await page.reload();
        await waitReady(page);
        assert.deepEqual(await pageState(page), { ...empty, ...c.shows }, c.name);
        assert.deepEqual(problems, [], c.name);

        // The page works on from there.
        await page.getByRole('tab', { name: 'FTTH', exact: true }).click();
        await page.locator('#edtTecnico').fill('Depois');
        await page.locator('#btnBaixa').click();
        assert.equal((await page.inputValue('#memBaixa')).split('\n')[1], 'Responsável: Depois', c.name);
    }
    await context.close();
});
