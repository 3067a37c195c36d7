// What was typed outlives the app: each page's state is kept in the local
// storage, under one key for the app's folder, with the time of that page's
// last change, and in the tab's session storage; a new start (a new tab, the
// browser closed and started again) or a reload brings back, page by page,
// the last change, for 12 hours after it. Limpar removes its page's texts at
// once; states kept by the versions before are taken over once; nothing
// else is kept. In the engine QUINTARO_ENGINE names.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { engineName, engineAndSite, launchEngine, poll } from './lib/engines.mjs';
import { site, startServer } from './lib/harness.mjs';
import { fillPage, pageState } from './lib/page-state.mjs';
import { hideAndShow } from './lib/versions.mjs';

const { engine, server } = await engineAndSite();
let scratch;
before(() => { scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quintaro-storage-')); });
after(() => fs.rmSync(scratch, { recursive: true, force: true }));

// A page of every kind of state: texts (odd ones too), kinds, disabled
// fields, closing texts, the MAC page, and a tab other than the first shown.
async function useEveryPage(tab) {
    await fillPage(tab, 'pgFTTH');
    await tab.fill('#edtObs', '😀 \uD800 fim');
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

// The key of the app served from the server's root folder.
const KEY = 'quintaro /';
const storedRecord = tab => tab.evaluate(key => JSON.parse(localStorage.getItem(key)), KEY);

// A Baixa's lines are written once its text is on screen: until the FTTH
// page's are kept as the box shows them.
async function baixaKept(tab) {
    const lines = (await tab.value('#memBaixa')).split('\n');
    await poll(async () => JSON.stringify((await storedRecord(tab))?.parts?.pgFTTH?.value?.lines) === JSON.stringify(lines),
        { what: "the Baixa's lines kept" });
}

const kept = tab => tab.evaluate(async () => ({
    local: Object.keys(localStorage),
    session: Object.keys(sessionStorage),
    cookies: document.cookie,
    databases: (await indexedDB.databases()).length,
}));

// A context of its own for each test: its storage starts empty.
async function freshContext(options = {}) {
    return engine.newContext({ width: 412, height: 915, ...options });
}

test(`${engineName}: a reload and a new tab bring back the whole page; nothing kept but the page's key and the names' (web/names.js); no error on the way`, { timeout: 90_000 }, async () => {
    const context = await freshContext();
    const tab = await context.open(server.origin);
    const empty = await pageState(tab);
    await useEveryPage(tab);
    const used = await pageState(tab);
    assert.notDeepEqual(used, empty);
    assert.equal(used.shown, 'pgRADIO');
    assert.equal(used.edtObs.value, '😀 \uD800 fim');

    await tab.reload();
    assert.deepEqual(await pageState(tab), used);
    // The worker is installed and its files fetched by now.
    await tab.controlled();
    const other = await context.open(server.origin);
    assert.deepEqual(await pageState(other), used);

    const found = await kept(tab);
    assert.deepEqual({ ...found, local: found.local.sort() }, { local: [KEY, 'quintaro names /'], session: [KEY], cookies: '', databases: 0 });
    const record = await storedRecord(tab);
    assert.deepEqual(Object.keys(record).sort(), ['count', 'parts', 'shown']);
    assert.deepEqual(Object.keys(record.parts).sort(), ['mac', 'pgFTTH', 'pgPAC', 'pgRADIO']);
    for (const part of Object.values(record.parts)) {
        assert.ok(Math.abs(part.changedAt - Date.now()) < 60_000, `${part.changedAt}`);
        assert.ok(Object.values(part.at).every(count => count >= 0 && count <= record.count), JSON.stringify(part.at));
    }
    // The page's own files passed its policy, and nothing failed on the way.
    assert.deepEqual(await tab.errors(), []);
    assert.deepEqual(await other.errors(), []);
    await context.close();
});

test(`${engineName}: two tabs: a reload and a new start bring back, page by page, the last change of either`, { timeout: 60_000 }, async () => {
    const context = await freshContext();
    const first = await context.open(server.origin);
    await first.type('#edtTecnico', 'Ana');
    const second = await context.open(server.origin);
    assert.equal(await second.value('#edtTecnico'), 'Ana');
    await second.type('#edtTecnico', 'Bia');
    await first.click('#tab-pgPAC');
    await first.type('#edtTecnico2', 'Caio');

    await first.reload();
    assert.deepEqual([await first.value('#edtTecnico'), await first.value('#edtTecnico2')], ['Bia', 'Caio']);
    const third = await context.open(server.origin);
    assert.deepEqual([await third.value('#edtTecnico'), await third.value('#edtTecnico2')], ['Bia', 'Caio']);
    for (const each of [first, second, third])
        assert.deepEqual(await each.errors(), []);
    await context.close();
});

test(`${engineName}: Limpar in one tab is not undone by typing in another tab that still shows the page's texts`, { timeout: 60_000 }, async () => {
    const context = await freshContext();
    const first = await context.open(server.origin);
    await first.type('#edtObs', 'Cliente Fulano');
    const second = await context.open(server.origin);
    assert.equal(await second.value('#edtObs'), 'Cliente Fulano');
    await first.click('#btnLimparCampos');
    await first.waitFor(() => document.getElementById('dlgLimpar').open);
    await first.click('#dlgLimpar button[value="sim"]');
    await first.waitFor(() => !document.getElementById('dlgLimpar').open);
    await second.click('#tab-pgMAC');
    await second.type('#edtMAC1', 'aa-bb');

    const again = await context.open(server.origin);
    assert.equal(await again.value('#edtObs'), '');
    assert.equal(await again.value('#edtMAC1'), 'aa-bb');
    for (const each of [first, second, again])
        assert.deepEqual(await each.errors(), []);
    await context.close();
});

test(`${engineName}: Limpar, once confirmed, removes its page's texts from what is kept at once, and only its page's`, { timeout: 60_000 }, async () => {
    const context = await freshContext();
    const tab = await context.open(server.origin);
    await fillPage(tab, 'pgFTTH');
    await tab.click('#btnBaixa');
    await tab.click('#tab-pgPAC');
    await fillPage(tab, 'pgPAC');
    await tab.click('#tab-pgFTTH');
    await tab.click('#btnLimparCampos');
    await tab.waitFor(() => document.getElementById('dlgLimpar').open);
    await tab.click('#dlgLimpar button[value="sim"]');
    await tab.waitFor(() => !document.getElementById('dlgLimpar').open);

    const stored = (await storedRecord(tab)).parts;
    assert.deepEqual(Object.values(stored.pgFTTH.value.fields).filter(text => text !== ''), []);
    assert.deepEqual(stored.pgFTTH.value.lines, []);
    const again = await context.open(server.origin);
    assert.equal(await again.value('#edtTecnico'), '');
    assert.equal(await again.value('#memBaixa'), '');
    assert.equal(await again.value('#edtTecnico2'), 'v edtTecnico2');
    assert.deepEqual(await tab.errors(), []);
    await context.close();
});

// The page's clock, moved on by the hours its address names after "#hours=".
function clockAhead() {
    const hours = Number(/#hours=(\d+)/.exec(location.hash)?.[1] ?? 0);
    const now = Date.now;
    Date.now = () => now() + hours * 3_600_000;
}

// WebKit's driver runs no script before the page's own: there the time of
// the last change is moved back instead, which the page cannot tell apart.
const agedOnly = engineName === 'webkit';
test(`${engineName}: ${agedOnly ? "(WebKit's driver cannot set the page's clock before it loads: the last change's time moved back instead) " : 'with the clock moved on, '}what was typed is there 11 hours after the last change, opening it is no change, and 13 hours after it is gone from the page and from storage`,
    { timeout: 60_000 }, async () => {
    const context = await freshContext(agedOnly ? {} : { beforeLoad: clockAhead });
    const tab = await context.open(server.origin);
    const empty = await pageState(tab);
    await tab.type('#edtTecnico', 'Ana');
    await tab.click('#tab-pgPAC');
    await tab.type('#edtObs2', 'fim');
    const used = await pageState(tab);
    let movedOn = 0;
    const openAfter = async hours => {
        if (!agedOnly)
            return context.open(`${server.origin}/#hours=${hours}`);
        await tab.evaluate((key, by) => {
            const record = JSON.parse(localStorage.getItem(key));
            for (const part of Object.values(record.parts))
                part.changedAt -= by * 3_600_000;
            localStorage.setItem(key, JSON.stringify(record));
        }, KEY, hours - movedOn);
        movedOn = hours;
        return context.open(server.origin);
    };

    const later = await openAfter(11);
    assert.deepEqual(await pageState(later), used);
    await later.close();
    const gone = await openAfter(13);
    assert.deepEqual(await pageState(gone), empty);
    assert.deepEqual((await kept(gone)).local, []);
    assert.deepEqual(await tab.errors(), []);
    assert.deepEqual(await gone.errors(), []);
    await context.close();
});

// The page's clock moved on by `hours` while it stays open.
const moveClock = (tab, hours) => tab.evaluate(by => {
    const now = Date.now;
    Date.now = () => now() + by * 3_600_000;
}, hours);

test(`${engineName}: an app kept open and shown again 13 hours after the last change shows and keeps nothing of it; moving to another tab is no change`, { timeout: 60_000 }, async () => {
    const context = await freshContext();
    const tab = await context.open(server.origin);
    const empty = await pageState(tab);
    await tab.type('#edtTecnico', 'Ana');
    await tab.click('#tab-pgMAC');
    await tab.type('#edtMAC1', 'aa-bb');
    const times = async () => Object.fromEntries(Object.entries((await storedRecord(tab)).parts).map(([part, entry]) => [part, entry.changedAt]));
    const changed = await times();
    await moveClock(tab, 6);
    await tab.click('#tab-pgFTTH');
    assert.deepEqual(await times(), changed);
    assert.equal((await storedRecord(tab)).shown, 'pgFTTH');

    await moveClock(tab, 7);
    await hideAndShow(tab);
    assert.deepEqual(await pageState(tab), empty);
    assert.deepEqual((await kept(tab)).local, []);
    assert.deepEqual(await pageState(await context.open(server.origin)), empty);
    assert.deepEqual(await tab.errors(), []);
    await context.close();
});

// A change dated ahead of the page's clock: a clock set back since, or a
// record made up. A few minutes are a clock's drift.
const AHEAD = [
    { name: '4 minutes ahead', by: 4 * 60_000, kept: true },
    { name: '6 minutes ahead', by: 6 * 60_000, kept: false },
    { name: '72 hours ahead (the clock set back)', by: 72 * 3_600_000, kept: false },
    { name: 'at 1e300', at: 1e300, kept: false },
];

test(`${engineName}: a change dated more than a few minutes ahead of the clock counts as expired`, { timeout: 60_000 }, async () => {
    const context = await freshContext();
    let tab = await context.open(server.origin);
    for (const c of AHEAD) {
        await tab.evaluate((key, by, at) => {
            localStorage.clear();
            const part = { changedAt: at ?? Date.now() + by, value: { kind: 'skManu', fields: { Tecnico: 'Ana' }, lines: [] } };
            localStorage.setItem(key, JSON.stringify({ shown: 'pgPAC', parts: { pgPAC: part } }));
        }, KEY, c.by ?? 0, c.at ?? null);
        const before = tab;
        tab = await context.open(server.origin);
        await before.close();
        assert.equal(await tab.value('#edtTecnico2'), c.kept ? 'Ana' : '', c.name);
        assert.deepEqual((await kept(tab)).local, c.kept ? [KEY] : [], c.name);
        assert.deepEqual(await tab.errors(), [], c.name);
    }
    await context.close();
});

// As the version before kept a draft: each page whole, with the time of
// its last change, in both storages; of the two, page by page, the later.
test(`${engineName}: a draft the version before kept (each page whole with its time) is put back, page by page the later of the two storages, and kept on from there`, { timeout: 60_000 }, async () => {
    const context = await freshContext();
    const tab = await context.open(server.origin);
    await tab.evaluate(key => {
        const now = Date.now();
        const page = (changedAt, kind, fields) => ({ changedAt, value: { kind, fields, lines: [] } });
        localStorage.setItem(key, JSON.stringify({ shown: 'pgPAC', parts: {
            pgFTTH: page(now - 60_000, 'skInstMud', { Tecnico: 'velho' }),
            pgPAC: page(now - 1_000, 'skManu', { Tecnico: 'Bia', Obs: 'local' }),
            mac: { changedAt: now - 5_000, value: { anm: 'aa-bb', cad: 'aa:bb' } },
        } }));
        sessionStorage.setItem(key, JSON.stringify({ shown: 'pgPAC', parts: {
            pgFTTH: page(now - 30_000, 'skManu', { Tecnico: 'novo' }),
            pgPAC: page(now - 2_000, 'skInstMud', { Tecnico: 'antigo' }),
        } }));
    }, KEY);
    await tab.reload();
    const ids = ['rdbManu', 'edtTecnico', 'rdbManu2', 'edtTecnico2', 'edtObs2', 'edtMAC1', 'edtMAC2'];
    const shows = each => each.evaluate(list => list.map(id => {
        const control = document.getElementById(id);
        return control.type === 'radio' ? control.checked : control.value;
    }), ids);
    const expected = [true, 'novo', true, 'Bia', 'local', 'aa-bb', 'aa:bb'];
    assert.deepEqual(await shows(tab), expected);
    assert.equal((await pageState(tab)).shown, 'pgPAC');
    // A change now is later than any of them.
    await tab.type('#edtObs2', 'depois');
    const again = await context.open(server.origin);
    assert.deepEqual(await shows(again), [true, 'novo', true, 'Bia', 'depois', 'aa-bb', 'aa:bb']);
    assert.deepEqual(await tab.errors(), []);
    assert.deepEqual(await again.errors(), []);
    await context.close();
});

test(`${engineName}: a state the version before kept in the tab's session storage is taken over once, then removed from there`, { timeout: 60_000 }, async () => {
    const context = await freshContext();
    const tab = await context.open(server.origin);
    const earlier = { shown: 'pgPAC', pages: { pgPAC: { kind: 'skManu', fields: { Tecnico: 'Caio', Obs: 'antes' }, lines: ['a'] } }, mac: { anm: 'aa-bb', cad: 'aa:bb' } };
    // As the version before left it: the state itself, in the tab's
    // session storage, written last as the page goes.
    await tab.evaluate(state => {
        window.addEventListener('pagehide', () => sessionStorage.setItem('quintaro', JSON.stringify(state)));
    }, earlier);
    await tab.reload();
    const shows = async each => [await each.value('#edtTecnico2'), await each.value('#edtObs2'), await each.value('#memBaixa2'),
        await each.value('#edtMAC2'), (await pageState(each)).shown];
    const expected = ['Caio', 'antes', 'a', 'aa:bb', 'pgPAC'];
    assert.deepEqual(await shows(tab), expected);
    assert.deepEqual(await kept(tab), { local: [KEY], session: [KEY], cookies: '', databases: 0 });
    assert.deepEqual(await shows(await context.open(server.origin)), expected);
    assert.deepEqual(await tab.errors(), []);
    await context.close();
});

const noProfile = engineName === 'webkit';
test(`${engineName}: ${noProfile ? "(not tried: WebKit's driver cannot keep a profile between launches) " : ''}the browser closed whole and started again brings back each page's texts and kinds`,
    { timeout: 120_000, skip: noProfile && "WebKit's driver starts every session with no data" }, async () => {
    const profile = path.join(scratch, 'profile');
    const open = async () => {
        const browser = await launchEngine(engineName, { profile });
        const context = await browser.newContext({ width: 412, height: 915 });
        return { browser, context, tab: await context.open(server.origin) };
    };
    const first = await open();
    let used;
    try {
        await useEveryPage(first.tab);
        used = await pageState(first.tab);
    } finally {
        await first.context.close();
        await first.browser.close();
    }
    const again = await open();
    try {
        assert.deepEqual(await pageState(again.tab), used);
        assert.deepEqual(await again.tab.errors(), []);
    } finally {
        await again.context.close();
        await again.browser.close();
    }
});

test(`${engineName}: when the storage refuses a change, the page says so, and a reload and a new tab bring back the last change it kept rather than nothing or what the browser kept of the controls`, { timeout: 60_000 }, async () => {
    const context = await freshContext();
    const tab = await context.open(server.origin);
    await tab.type('#edtTecnico', 'primeiro');
    const kept = await pageState(tab);
    await tab.evaluate(() => {
        Storage.prototype.setItem = () => { throw new DOMException('cheio', 'QuotaExceededError'); };
    });
    await tab.type('#edtTecnico', 'segundo');
    await tab.click('label:has(> #rdbManu)');
    const status = () => tab.evaluate(() => document.getElementById('status').textContent);
    assert.equal(await status(), 'O navegador não guardou a última mudança: fica guardado o que foi digitado antes dela.');
    // Baixa says it too, under its text, beside the fields it names as empty.
    await tab.click('#btnBaixa');
    const sent = () => tab.evaluate(() => document.querySelector('#pgFTTH .send-status').textContent);
    await poll(async () => /^O navegador não guardou a última mudança: fica guardado o que foi digitado antes dela\. Vazios: /.test(await sent()),
        { what: "Baixa's status saying that its text was not kept" });
    await tab.reload();
    assert.deepEqual(await pageState(tab), kept);
    assert.deepEqual(await pageState(await context.open(server.origin)), kept);
    assert.deepEqual(await tab.errors(), []);
    await context.close();
});

test(`${engineName}: a Baixa's text is kept once it is on screen, and when the page is left before the browser draws again`, { timeout: 60_000 }, async () => {
    const context = await freshContext();
    const tab = await context.open(server.origin);
    await tab.fill('#edtTecnico', 'Ana');
    await tab.click('#btnBaixa');
    await baixaKept(tab);
    // A page that draws no frame more: the lines are written as it goes.
    await tab.evaluate(() => { window.requestAnimationFrame = () => 0; });
    await tab.fill('#edtPorta', '8');
    await tab.click('#btnBaixa');
    const lines = await tab.value('#memBaixa');
    assert.match(lines, /\nPorta: 8\n/);
    await tab.reload();
    assert.equal(await tab.value('#memBaixa'), lines);
    assert.equal(await tab.evaluate(() => document.getElementById('memBaixa-note').textContent), '');
    assert.deepEqual(await tab.errors(), []);
    await context.close();
});

test(`${engineName}: two copies of the app in two folders of one host keep their drafts apart`, { timeout: 60_000 }, async () => {
    const host = path.join(scratch, 'host');
    for (const folder of ['a', 'b'])
        fs.cpSync(site, path.join(host, folder), { recursive: true });
    const shared = await startServer(host);
    try {
        const context = await freshContext();
        for (const folder of ['a', 'b']) {
            const tab = await context.open(`${shared.origin}/${folder}/`);
            await tab.type('#edtTecnico', `técnico ${folder}`);
        }
        for (const folder of ['a', 'b']) {
            const tab = await context.open(`${shared.origin}/${folder}/`);
            assert.equal(await tab.value('#edtTecnico'), `técnico ${folder}`, folder);
            assert.deepEqual(await tab.errors(), [], folder);
        }
        assert.deepEqual((await kept(await context.open(`${shared.origin}/a/`))).local.sort(), ['quintaro /a/', 'quintaro /b/']);
        await context.close();
    } finally {
        await shared.stop();
    }
});

// Site data blocked, as a managed phone may have it: the storage's getter
// itself throws. In Chromium by its own content setting, in Firefox by a
// stand-in run before the page's scripts; WebKitGTK's driver can do neither.
function storageRefused() {
    for (const name of ['localStorage', 'sessionStorage']) {
        Object.defineProperty(window, name, {
            configurable: true,
            get: () => { throw new DOMException('The operation is insecure.', 'SecurityError'); },
        });
    }
}

test(`${engineName}: ${noProfile ? '(not tried: WebKitGTK\'s driver can neither block site data nor run a script before the page\'s own) ' : ''}with site data blocked the page starts, says once that nothing is kept, and works`,
    { timeout: 60_000, skip: noProfile && "WebKitGTK's driver can neither block site data nor run a script before the page's own" }, async () => {
    let browser = null;
    let context;
    if (engineName === 'chromium') {
        const profile = path.join(scratch, 'blocked');
        fs.mkdirSync(path.join(profile, 'Default'), { recursive: true });
        fs.writeFileSync(path.join(profile, 'Default', 'Preferences'),
            JSON.stringify({ profile: { default_content_setting_values: { cookies: 2 } } }));
        browser = await launchEngine(engineName, { profile });
        context = await browser.newContext({ width: 412, height: 915 });
    } else {
        context = await freshContext({ beforeLoad: storageRefused });
    }
    try {
        const tab = await context.open(server.origin);
        assert.equal(await tab.evaluate(() => { try { return typeof localStorage; } catch (error) { return error.name; } }), 'SecurityError');
        assert.equal(await tab.evaluate(() => document.getElementById('status').textContent),
            'Este navegador não deixa o Quintaro guardar o que foi digitado.');
        await tab.type('#edtTecnico', 'Ana');
        assert.equal(await tab.evaluate(() => document.getElementById('status').textContent), '');
        await tab.click('#btnBaixa');
        assert.equal((await tab.value('#memBaixa')).split('\n')[1], 'Responsável: Ana');
        assert.deepEqual(await tab.errors(), []);
    } finally {
        await context.close();
        await browser?.close();
    }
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

// Each case is what a new start finds, as the last change left it.
const asKept = c => {
    if (c.raw === undefined)
        return JSON.stringify({ changedAt: Date.now(), state: c.stored });
    try {
        return JSON.stringify({ changedAt: Date.now(), state: JSON.parse(c.raw) });
    } catch {
        return c.raw;
    }
};

test(`${engineName}: a new start takes the enabled fields from the kind's rules, and from a kept state of any shape keeps only what is sound`, { timeout: 120_000 }, async () => {
    const context = await freshContext();
    let tab = await context.open(server.origin);
    const empty = await pageState(tab);
    for (const c of STORED) {
        // As the version before kept it, under the origin's one key.
        await tab.evaluate(text => {
            localStorage.clear();
            localStorage.setItem('quintaro', text);
        }, asKept(c));
        const before = tab;
        tab = await context.open(server.origin);
        await before.close();
        assert.deepEqual(await pageState(tab), { ...empty, ...c.shows }, c.name);
        assert.deepEqual(await tab.errors(), [], c.name);

        // The page works on from there.
        await tab.click('#tab-pgFTTH');
        await tab.fill('#edtTecnico', 'Depois');
        await tab.click('#btnBaixa');
        assert.equal((await tab.value('#memBaixa')).split('\n')[1], 'Responsável: Depois', c.name);
        // Kept before the next case clears the storage behind the page.
        await baixaKept(tab);
    }
    await context.close();
});

// A stored closing text that the page could not have made does not slow
// its start: one of more lines than the logic ever composes is not put
// back; the rest of the page is.
test(`${engineName}: a stored closing text of 1,000,000 lines is not put back; the page's other values are`, { timeout: 60_000 }, async () => {
    const context = await freshContext();
    let tab = await context.open(server.origin);
    const stored = await tab.evaluate(key => {
        const value = { kind: 'skManu', fields: { Tecnico: 'Ana', Obs: 'fim' }, lines: new Array(1_000_000).fill('') };
        try {
            localStorage.setItem(key, JSON.stringify({ shown: 'pgFTTH', parts: { pgFTTH: { changedAt: Date.now(), value } } }));
            return true;
        } catch (error) {
            return error.name;
        }
    }, KEY);
    assert.equal(stored, true, 'the browser keeps it');
    const before = tab;
    tab = await context.open(server.origin);
    await before.close();
    assert.deepEqual([await tab.value('#edtTecnico'), await tab.value('#edtObs'), await tab.value('#memBaixa')], ['Ana', 'fim', '']);
    assert.equal(await tab.evaluate(() => document.getElementById('rdbManu').checked), true);
    // Nor is it written again, for the next start to read.
    assert.deepEqual((await storedRecord(tab)).parts.pgFTTH.value.lines, []);
    assert.equal(await tab.evaluate(() => sessionStorage.getItem('quintaro /').length < 10_000), true);
    assert.deepEqual(await tab.errors(), []);
    await context.close();
});

test(`${engineName}: a stored record whose names would set an object's prototype ("__proto__") changes no object but its own, and the rest of it is put back`, { timeout: 60_000 }, async () => {
    const context = await freshContext();
    let tab = await context.open(server.origin);
    await tab.evaluate(key => {
        const value = { kind: 'skManu', fields: { Tecnico: 'Ana' }, lines: [] };
        localStorage.setItem(key, `{"shown": "pgFTTH", "count": 3, "parts": {
            "__proto__": { "changedAt": ${Date.now()}, "value": { "planted": 1 }, "at": { "planted": 3 } },
            "pgFTTH": { "changedAt": ${Date.now()}, "value": ${JSON.stringify(value).replace('{', '{"__proto__": {"planted": 2}, ')}, "at": { "__proto__.planted": 3 } } } }`);
    }, KEY);
    const before = tab;
    tab = await context.open(server.origin);
    await before.close();
    assert.equal(await tab.value('#edtTecnico'), 'Ana');
    assert.equal(await tab.evaluate(() => document.getElementById('rdbManu').checked), true);
    await tab.type('#edtObs', 'fim');
    assert.deepEqual(await tab.evaluate(() => [({}).planted, Object.prototype.hasOwnProperty('planted')]), [null, false]);
    assert.deepEqual(await tab.errors(), []);
    await context.close();
});
