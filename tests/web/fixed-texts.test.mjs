// Each field shows inside its box the fixed texts its closing line writes
// before and after the value, exactly those, for every field of every tab,
// and is described by them (aria-describedby) and by its note; a value that
// repeats one (a coordinate pasted whole, a unit typed again) gets a note
// under it naming it and showing the line, and is still written as typed.
// In the engine QUINTARO_ENGINE names.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { engineName, engineAndSite } from './lib/engines.mjs';

const { engine, server } = await engineAndSite();
const context = await engine.newContext({ width: 412, height: 915 });
const tab = await context.open(server.origin);

// What describes a field to a screen reader: the texts its aria-describedby
// names, in order, and the names that lead nowhere.
const description = (tab, id) => tab.evaluate(i => {
    const ids = (document.getElementById(i).getAttribute('aria-describedby') ?? '').split(/\s+/).filter(Boolean);
    return { texts: ids.map(each => document.getElementById(each)?.textContent ?? null), missing: ids.filter(each => !document.getElementById(each)) };
}, id);

const SERVICE_PAGES = [
    { caption: 'FTTH', pageId: 'pgFTTH' },
    { caption: 'PAC', pageId: 'pgPAC' },
    { caption: 'RÁDIO', pageId: 'pgRADIO' },
];

for (const page of SERVICE_PAGES) {
    test(`${engineName}, ${page.caption}: every field's fixed texts, shown in its box, are what its closing line writes around the value`, { timeout: 60_000 }, async () => {
        await tab.click(`#tab-${page.pageId}`);
        // Instalação/Mudança writes every field's line, given a text.
        await tab.click(`#${page.pageId} .kind:first-child`);
        const fields = await tab.evaluate(id => [...document.querySelectorAll(`#${id} [data-field]`)].map((input, i) => {
            const box = input.closest('.affixed');
            const shown = side => {
                const span = box?.querySelector(`.affix.${side}`);
                if (!span)
                    return '';
                const [outer, inner] = [box.getBoundingClientRect(), span.getBoundingClientRect()];
                const inside = inner.width > 0 && inner.left >= outer.left && inner.right <= outer.right
                    && inner.top >= outer.top && inner.bottom <= outer.bottom;
                return inside ? span.textContent : `(${side} not inside the box)`;
            };
            return { id: input.id, marker: `Q${i}Z`, before: shown('before'), after: shown('after') };
        }), page.pageId);
        assert.ok(fields.length >= 13);
        for (const field of fields)
            await tab.fill(`#${field.id}`, field.marker);
        await tab.click(`#${page.pageId} [data-action="baixa"]`);
        const lines = (await tab.value(`#${page.pageId} .closing`)).split('\n');
        for (const field of fields) {
            const line = lines.find(each => each.includes(field.marker));
            assert.ok(line, `${field.id}: a line`);
            const caption = line.slice(0, line.indexOf(': ') + 2);
            assert.equal(line, `${caption}${field.before}${field.marker}${field.after}`, field.id);
        }
        assert.ok(fields.some(field => field.before !== '' || field.after !== ''), 'some fixed texts shown');
        // A field with fixed texts is described by them, and by nothing that
        // is not there.
        for (const field of fields.filter(each => each.before !== '' || each.after !== '')) {
            const { texts, missing } = await description(tab, field.id);
            assert.deepEqual(missing, [], field.id);
            for (const fixed of [field.before, field.after].filter(Boolean))
                assert.ok(texts.includes(fixed), `${field.id}: described by "${fixed}": ${JSON.stringify(texts)}`);
        }
        assert.deepEqual(await tab.errors(), []);
    });
}

// [field's id, what is typed, the note]: the line the note shows is the one
// Baixa writes.
const NOTES = [
    ['edtLatitude', '-22.907120', 'O texto já traz "-22.": a linha fica "Latitude: -22.-22.907120"'],
    ['edtLuzPoste', '18,5 dBm', 'O texto já traz "dBm": a linha fica "Luz Poste: -18,5 dBm dBm"'],
    ['edtLuzInterna', '\u221219 dBm', 'O texto já traz "-" e "dBm": a linha fica "Luz Interna: -\u221219 dBm dBm"'],
    ['edtDown1', '300 Mb', 'O texto já traz "Mb": a linha fica "Download 1: 300 Mb Mb"'],
    ['edtLuzSistema', '18,5', ''],
    ['edtLongitude', '060500', ''],
    ['edtUp1', '300', ''],
];

test(`${engineName}: a value that repeats its line's fixed text gets a note naming it and showing the line, and is written as typed; plain values get none`, { timeout: 60_000 }, async () => {
    const note = id => tab.evaluate(i => {
        const shown = document.getElementById(`${i}-note`);
        return shown && shown.getClientRects().length > 0 ? shown.textContent : '';
    }, id);
    await tab.click('#tab-pgFTTH');
    await tab.click('#pgFTTH .kind:first-child');
    const plain = await description(tab, 'edtLuzPoste');
    for (const [id, text, expected] of NOTES) {
        await tab.type(`#${id}`, text);
        assert.equal(await note(id), expected, id);
    }
    // The note is part of what describes the field while it shows, and is
    // gone from it with it.
    const noted = await description(tab, 'edtLuzPoste');
    assert.deepEqual(noted.missing, []);
    assert.ok(noted.texts.includes(await note('edtLuzPoste')), JSON.stringify(noted.texts));
    assert.ok(!plain.texts.includes(await note('edtLuzPoste')), JSON.stringify(plain.texts));
    await tab.click('#btnBaixa');
    const lines = (await tab.value('#memBaixa')).split('\n');
    for (const [id, , expected] of NOTES.filter(([, , each]) => each !== ''))
        assert.ok(lines.includes(expected.match(/a linha fica "(.*)"$/)[1]), `${id}: ${lines.join('\n')}`);

    // Restored with the text it follows; gone with it.
    await tab.reload();
    assert.equal(await note('edtLatitude'), NOTES[0][2]);
    await tab.type('#edtLatitude', '907120');
    assert.equal(await note('edtLatitude'), '');
    await tab.fill('#edtLuzPoste', '');
    assert.deepEqual(await description(tab, 'edtLuzPoste'), plain);

    await tab.click('#tab-pgRADIO');
    await tab.type('#edtSinal', '-60');
    assert.equal(await note('edtSinal'), '');
    await tab.type('#edtSinal', '-60 dBm');
    assert.equal(await note('edtSinal'), 'O texto já traz "dBm": a linha fica "Sinal: -60 dBm dBm"');
    assert.deepEqual(await tab.errors(), []);
});
