// Each field shows inside its box the fixed texts its closing line writes
// before and after the value, exactly those, for every field of every tab,
// and is described by them (aria-describedby) and by its note; a light
// level typed with its own minus sign gets a note under it, and is still
// written as typed. In the engine QUINTARO_ENGINE names.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { engineName, engineAndSite } from './engines.mjs';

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

test(`${engineName}: a light level typed with a minus sign gets a note and is written as typed; others do not`, { timeout: 60_000 }, async () => {
    const note = id => tab.evaluate(i => {
        const shown = document.getElementById(`${i}-note`);
        return shown && shown.getClientRects().length > 0 ? shown.textContent : '';
    }, id);
    await tab.click('#tab-pgFTTH');
    const plain = await description(tab, 'edtLuzPoste');
    await tab.type('#edtLuzPoste', '-18,5');
    assert.equal(await note('edtLuzPoste'), 'O texto já traz o sinal de menos.');
    // The note is part of what describes the field while it shows, and is
    // gone from it with it.
    const noted = await description(tab, 'edtLuzPoste');
    assert.deepEqual(noted.missing, []);
    assert.ok(noted.texts.includes(await note('edtLuzPoste')), JSON.stringify(noted.texts));
    assert.ok(!plain.texts.includes(await note('edtLuzPoste')), JSON.stringify(plain.texts));
    await tab.type('#edtLuzInterna', '\u221219');
    assert.equal(await note('edtLuzInterna'), 'O texto já traz o sinal de menos.');
    await tab.type('#edtLuzSistema', '18,5');
    assert.equal(await note('edtLuzSistema'), '');
    await tab.click('#btnBaixa');
    const lines = (await tab.value('#memBaixa')).split('\n');
    assert.ok(lines.includes('Luz Poste: --18,5 dBm'), lines.join('\n'));
    assert.ok(lines.includes('Luz Interna: -\u221219 dBm'), lines.join('\n'));

    // Restored with the text it follows; gone with it.
    await tab.reload();
    assert.equal(await note('edtLuzPoste'), 'O texto já traz o sinal de menos.');
    await tab.type('#edtLuzPoste', '18,5');
    assert.equal(await note('edtLuzPoste'), '');
    assert.deepEqual(await description(tab, 'edtLuzPoste'), plain);

    await tab.click('#tab-pgRADIO');
    await tab.type('#edtSinal', '-60');
    assert.equal(await tab.evaluate(() => document.getElementById('edtSinal-note')?.textContent ?? ''), '');
    assert.deepEqual(await tab.errors(), []);
});
