// The page's state lives in the tab's session storage only: a reload brings
// everything back, another tab starts empty, nothing is kept elsewhere, and
// a session raises no error; in the engine QUINTARO_ENGINE names.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { engineName, engineAndSite } from './engines.mjs';
import { fillPage, pageState } from './page-state.mjs';

const { engine, server } = await engineAndSite();

// A page of every kind of state: texts (odd ones too), kinds, disabled
// fields, closing texts, the MAC page, and a tab other than the first shown.
async function useEveryPage(tab) {
    await fillPage(tab, 'pgFTTH');
    await tab.fill('#edtObs', '😀 \uD800 fim\u2028');
    await tab.click('#btnBaixa');
    await tab.click('#tab-pgPAC');
    await fillPage(tab, 'pgPAC');
    await tab.click('label:has(> #rdbCanc2)');
    await tab.click('#btnBaixa2');
    await tab.click('#tab-pgRADIO');
    await tab.click('label:has(> #rdbManu3)');
    await fillPage(tab, 'pgRADIO');
    await tab.click('#tab-pgMAC');
    await tab.type('#edtMAC1', 'aa-bb');
    await tab.click('#btnTrocar');
    await tab.type('#edtMAC1', 'aa-bb-cc');
    await tab.click('#tab-pgRADIO');
}

test(`${engineName}: a reload brings back the whole page; another tab starts empty; nothing kept but in session storage; no error on the way`, { timeout: 90_000 }, async () => {
    const context = await engine.newContext({ width: 412, height: 915 });
    const tab = await context.open(server.origin);
    const empty = await pageState(tab);
    await useEveryPage(tab);
    const used = await pageState(tab);
    assert.notDeepEqual(used, empty);
    assert.equal(used.shown, 'pgRADIO');
    assert.equal(used.edtObs.value, '😀 \uD800 fim\u2028');

    await tab.reload();
    assert.deepEqual(await pageState(tab), used);
    // The worker is installed and its files fetched by now.
    await tab.waitFor(() => navigator.serviceWorker.controller !== null);

    const other = await context.open(server.origin);
    assert.deepEqual(await pageState(other), empty);

    const kept = await tab.evaluate(async () => ({
        session: Object.keys(sessionStorage),
        local: localStorage.length,
        cookies: document.cookie,
        databases: (await indexedDB.databases()).length,
    }));
    assert.deepEqual(kept, { session: ['quintaro'], local: 0, cookies: '', databases: 0 });
    // The page's own files passed its policy, and nothing failed on the way.
    assert.deepEqual(await tab.errors(), []);
    assert.deepEqual(await other.errors(), []);
    await context.close();
});

test(`${engineName}: when the storage refuses a change, a reload starts empty rather than with an older state or what the browser kept of the controls`, { timeout: 60_000 }, async () => {
    const context = await engine.newContext();
    const tab = await context.open(server.origin);
    const empty = await pageState(tab);
    await tab.type('#edtTecnico', 'primeiro');
    await tab.evaluate(() => {
        Storage.prototype.setItem = () => { throw new DOMException('cheio', 'QuotaExceededError'); };
    });
    await tab.type('#edtTecnico', 'segundo');
    await tab.click('label:has(> #rdbManu)');
    await tab.reload();
    assert.deepEqual(await pageState(tab), empty);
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

test(`${engineName}: a reload takes the enabled fields from the kind's rules, and from a stored state of any shape keeps only what is sound`, { timeout: 120_000 }, async () => {
    const context = await engine.newContext();
    const tab = await context.open(server.origin);
    const empty = await pageState(tab);
    for (const c of STORED) {
        await tab.evaluate(raw => sessionStorage.setItem('quintaro', raw), c.raw ?? JSON.stringify(c.stored));
        await tab.reload();
        assert.deepEqual(await pageState(tab), { ...empty, ...c.shows }, c.name);
        assert.deepEqual(await tab.errors(), [], c.name);

        // The page works on from there.
        await tab.click('#tab-pgFTTH');
        await tab.fill('#edtTecnico', 'Depois');
        await tab.click('#btnBaixa');
        assert.equal((await tab.value('#memBaixa')).split('\n')[1], 'Responsável: Depois', c.name);
    }
    await context.close();
});
