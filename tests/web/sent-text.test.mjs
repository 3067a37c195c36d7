// What leaves the app is what the fields say. The box may keep the last
// Baixa's text while fields or the kind change, but then says that it is
// from before; Copiar and Compartilhar compose it anew first and say so,
// never sending the old text without a word, and name the fields it writes
// empty (the box is usually out of view by then). A draft restored with
// lines that no longer match its fields counts as changed. The MAC page
// holds to the same rule: MAC CAD made from an older MAC ANM says so, and
// is converted anew. Copiar in every engine;
// Compartilhar through a stand-in where the engine can run one before the
// page (not WebKitGTK).
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { clipboardText, setClipboard } from './lib/clipboard.mjs';
import { engineName, engineAndSite } from './lib/engines.mjs';
import { answerShare, shareStandIn, shared, sharing } from './lib/share-stand-in.mjs';

const { engine, server } = await engineAndSite();
const canStandIn = engineName !== 'webkit';
const context = await engine.newContext({ width: 412, height: 915, ...(canStandIn ? { beforeLoad: shareStandIn } : {}) });
const tab = await context.open(server.origin);

const said = text => tab.waitFor(t => document.querySelector('.page:not([hidden]) .send-status').textContent === t, text);
const staleNote = n => tab.evaluate(id => document.getElementById(id).textContent, `memBaixa${n}-note`);
const OLD = 'Texto de antes das últimas mudanças: toque em Baixa para refazê-lo.';
const RECOMPOSED = 'Texto refeito com os campos atuais';

// Each case: the page, what is typed before Baixa, what changes after it,
// a line the text then sent must hold (null: the text is Baixa's own), and
// the fields it then writes empty.
const CASES = [
    { name: 'a field changed (Porta 7, then 8)', page: 'pgFTTH', n: '', before: [['#edtPorta', '7']],
      change: () => tab.fill('#edtPorta', '8'), line: 'Porta: 8',
      empty: 'Técnico Responsável, Material Utilizado, PAC, Luz Poste, Luz Interna, Luz Sistema, Download 1, Upload 1, Download 2, Upload 2, Média, Latitude (-22), Longitude (-47)' },
    { name: 'the kind changed', page: 'pgPAC', n: '2', before: [['#edtTecnico2', 'Ana']], kind: 'label:has(> #rdbInstMud2)',
      change: () => tab.click('label:has(> #rdbManu2)'), line: '*****Manutenção*****',
      empty: 'Material Utilizado, PAC, Porta, Download 1, Upload 1, Download 2, Upload 2, Média' },
    { name: 'a field changed, then the page reloaded (a restored draft)', page: 'pgRADIO', n: '3', before: [['#edtSinal', '-60']],
      change: async () => { await tab.fill('#edtSinal', '-61'); await tab.reload(); }, line: 'Sinal: -61 dBm',
      empty: 'Técnico Responsável, Material Utilizado, CCQ, Download 1, Upload 1, Download 2, Upload 2, Média, Latitude (-22), Longitude (-47)' },
    { name: 'a field changed and changed back', page: 'pgFTTH', n: '', before: [['#edtPorta', '7']],
      change: async () => { await tab.fill('#edtPorta', '8'); await tab.fill('#edtPorta', '7'); }, line: null },
];

const WAYS = [
    { name: 'Copiar', button: n => `#btnCopiar${n}`, skip: false,
      async send(empty) {
          await said(empty === undefined ? 'Texto copiado.' : `${RECOMPOSED} e copiado.${empty ? ` Vazios: ${empty}.` : ''}`);
          return clipboardText(tab);
      } },
    { name: 'Compartilhar', button: n => `#btnCompartilhar${n}`, skip: !canStandIn && 'WebKitGTK\'s driver runs no script before the page\'s own',
      async send(empty) {
          await sharing(tab);
          await answerShare(tab, 'ok');
          await said(empty === undefined ? '' : `${RECOMPOSED}.${empty ? ` Vazios: ${empty}.` : ''}`);
          return (await shared(tab)).at(-1).text;
      } },
];

for (const way of WAYS) {
    for (const c of CASES) {
        test(`${engineName}: ${way.name} after ${c.name} sends what the fields say${c.line ? ', composed anew and said' : ''}`, { timeout: 60_000, skip: way.skip }, async () => {
            await tab.click(`#tab-${c.page}`);
            if (c.kind)
                await tab.click(c.kind);
            for (const [input, text] of c.before)
                await tab.fill(input, text);
            await tab.click(`#btnBaixa${c.n}`);
            const baixa = `${await tab.value(`#memBaixa${c.n}`)}\n`;
            assert.equal(await staleNote(c.n), '');
            await c.change();
            assert.equal(await staleNote(c.n), c.line ? OLD : '');
            await setClipboard(tab, 'antes');
            await tab.click(way.button(c.n));
            const sent = await way.send(c.empty);
            if (c.line) {
                assert.ok(sent.split('\n').includes(c.line), sent);
                assert.notEqual(sent, baixa);
            } else {
                assert.equal(sent, baixa);
            }
            // The box holds what went out, and no longer says it is old.
            assert.equal(`${await tab.value(`#memBaixa${c.n}`)}\n`, sent);
            assert.equal(await staleNote(c.n), '');
            assert.deepEqual(await tab.errors(), []);
        });
    }
}

for (const way of WAYS) {
    test(`${engineName}: ${way.name} on the MAC page after MAC ANM was corrected sends the new MAC CAD, converted anew and said`, { timeout: 60_000, skip: way.skip }, async () => {
        await tab.click('#tab-pgMAC');
        await tab.fill('#edtMAC1', '00-1A-2B-3C-4D-5E');
        await tab.click('#btnTrocar');
        const macNote = () => tab.evaluate(() => document.getElementById('edtMAC2-note').textContent);
        assert.equal(await macNote(), '');
        await tab.fill('#edtMAC1', '00-1A-2B-3C-4D-5F');
        assert.equal(await macNote(), 'MAC de antes da última mudança no MAC ANM: toque em Trocar para refazê-lo.');
        // Changed back, it is MAC CAD's own again.
        await tab.fill('#edtMAC1', '00-1A-2B-3C-4D-5E');
        assert.equal(await macNote(), '');
        await tab.fill('#edtMAC1', '00-1A-2B-3C-4D-5F');
        await setClipboard(tab, 'antes');
        await tab.click(way.name === 'Copiar' ? '#btnCopiarMAC' : '#btnCompartilharMAC');
        assert.equal(await way.send(''), '00:1A:2B:3C:4D:5F');
        assert.equal(await tab.value('#edtMAC2'), '00:1A:2B:3C:4D:5F');
        assert.equal(await macNote(), '');
        // A reload keeps what went out.
        await tab.reload();
        assert.equal(await tab.value('#edtMAC2'), '00:1A:2B:3C:4D:5F');
        assert.equal(await macNote(), '');
        assert.deepEqual(await tab.errors(), []);
    });
}
