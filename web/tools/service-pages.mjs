// The three service-order pages' markup, made when the site is stamped from
// the logic's description of the form: which fields a page shows, their
// captions, their ids (the desktop form's control names), their keyboards,
// their lines and groups, which kinds a page offers, and the fixed texts
// each field's box shows around it (with a note under it for a value that
// repeats them).

import { formFacts } from './form-facts.mjs';

// Each page, and the ids of its controls that are not fields.
const PAGES = [
    { id: 'pgFTTH', tab: 'tabFTTH', kindName: 'kindFTTH', number: '', limpar: 'btnLimparCampos' },
    { id: 'pgPAC', tab: 'tabPAC', kindName: 'kindPAC', number: '2', limpar: 'btnLimparCampos2' },
    { id: 'pgRADIO', tab: 'tabRADIO', kindName: 'kindRADIO', number: '3', limpar: 'edtLimparCampos3' },
];

const KIND_CAPTIONS = { skInstMud: 'Instalação/Mudança', skManu: 'Manutenção', skCanc: 'Cancelamento' };

// The group whose fields a position fills, with the buttons that ask for it.
const GPS_GROUP = 'fgCoordinates';

// The page's parts, top to bottom, from the fields its tab carries by their
// lines and groups: a line of fields (side by side where it has more than
// one), or a group (`group`, what it holds).
function partsOf(logic, facts, tab) {
    const fields = [...logic.tabFields(tab)].sort((a, b) => facts.field(a).line - facts.field(b).line);
    const parts = [];
    for (const name of fields) {
        const { line, group } = facts.field(name);
        let into = parts;
        if (group !== 'fgNone') {
            if (parts.at(-1)?.group !== group)
                parts.push({ group, parts: [] });
            into = parts.at(-1).parts;
        }
        if (into.at(-1)?.line === line)
            into.at(-1).fields.push(name);
        else
            into.push({ line, fields: [name] });
    }
    return parts;
}

const ESCAPES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };
const escape = text => text.replace(/[&<>"]/g, c => ESCAPES[c]);
const indent = (depth, lines) => lines.map(line => `${' '.repeat(depth)}${line}`);

// A field's box shows the fixed texts its line writes around the value, so
// that nobody types them a second time, and the note under it (app.js fills
// it) says when the value repeats one all the same.
function fieldMarkup(logic, facts, page, name) {
    const { caption, label, controls, keyboard, readsCode } = facts.field(name);
    const [numeric, names, prose] = ['kbNumbers', 'kbNames', 'kbProse'].map(each => keyboard === each);
    const grows = prose || readsCode;
    const id = controls[page.tab];
    const { before, after } = logic.fieldAffixes(name);
    const affix = (text, side) => `<span class="affix ${side}" id="${id}-${side}">${escape(text)}</span>`;
    const described = [before && `${id}-before`, after && `${id}-after`].filter(Boolean);
    const affixed = described.length > 0;
    // What the phone's keyboard offers: Enter moves to the next field
    // (app.js makes the last one's "done").
    const typing = prose ? 'autocomplete="off" autocorrect="on" autocapitalize="sentences" spellcheck="true"'
        : `autocomplete="off" autocorrect="off" autocapitalize="${names ? 'words' : 'off'}" spellcheck="false"`;
    // Prose and the codes read wrap in a box that grows with them, read back
    // whole; it is still one line (app.js).
    const input = grows
        ? `<textarea id="${id}" data-field="${name}" rows="1" ${typing} enterkeyhint="next"></textarea>`
        : `<input id="${id}" data-field="${name}" type="text" ${typing} enterkeyhint="next"`
            + `${numeric ? ' inputmode="decimal"' : ''}${affixed ? ` aria-describedby="${[...described, `${id}-note`].join(' ')}"` : ''}>`;
    let box = affixed
        ? `<div class="affixed">${before ? affix(before, 'before') : ''}${input}${after ? affix(after, 'after') : ''}</div><p class="field-note" id="${id}-note"></p>`
        : input;
    // The names typed before, which app.js offers under Técnico.
    if (names)
        box = `${box}<div class="names" id="${id}-names" role="group" aria-label="Nomes usados antes" hidden></div>`;
    if (readsCode)
        box = `<div class="with-button">${box}<button type="button" id="btnLer${name}${page.number}" data-action="ler" aria-label="Ler código: ${caption}">Ler código</button></div>`;
    return `<div class="field"><label for="${id}">${escape(label)}</label>${box}</div>`;
}

function partMarkup(logic, facts, page, part) {
    if (part.group) {
        const n = page.number;
        const { legend, controls } = facts.group(part.group);
        const gps = part.group !== GPS_GROUP ? [] : [
            '<div class="buttons gps">',
            `    <button type="button" id="btnUsarGPS${n}" data-action="gps">Usar GPS</button>`,
            `    <button type="button" id="btnCancelarGPS${n}" data-action="gps-cancelar" hidden>Cancelar</button>`,
            '</div>',
            '<p class="status gps-status" role="status"></p>',
        ];
        return [
            `<fieldset id="${controls[page.tab]}"><legend>${escape(legend)}</legend>`,
            ...indent(4, [...part.parts.flatMap(each => partMarkup(logic, facts, page, each)), ...gps]),
            '</fieldset>',
        ];
    }
    const fields = part.fields.map(name => fieldMarkup(logic, facts, page, name));
    return fields.length > 1 ? ['<div class="row">', ...indent(4, fields), '</div>'] : fields;
}

function pageMarkup(logic, facts, page, shown) {
    const parts = partsOf(logic, facts, page.tab);
    const n = page.number;
    const kinds = logic.tabKinds(page.tab).map((kind, i) => {
        if (!(kind in KIND_CAPTIONS))
            throw new Error(`${page.id}: no caption for the kind ${kind}`);
        // A caption of two words joined by "/" may break after it on a
        // narrow line (the text unchanged).
        const caption = KIND_CAPTIONS[kind].replaceAll('/', '/<wbr>');
        return `<label class="kind"><input type="radio" name="${page.kindName}" id="rdb${kind.slice(2)}${n}" value="${kind}"${i === 0 ? ' checked' : ''}><span>${caption}</span></label>`;
    });
    return [
        `<section id="${page.id}" class="page service" role="tabpanel" aria-labelledby="tab-${page.id}" data-tab="${page.tab}"${shown ? '' : ' hidden'}>`,
        ...indent(2, [
            '<div class="form">',
            ...indent(2, [
                `<div class="kinds" role="radiogroup" aria-label="Tipo de serviço" aria-describedby="${page.id}-unused">`,
                ...indent(2, kinds),
                '</div>',
                ...parts.flatMap(part => partMarkup(logic, facts, page, part)),
                // What the kind leaves out of the form and of the text, named
                // by app.js, above Baixa: there it moves no field above it
                // when a kind is tapped, and is read before the text is made.
                // The bar's one message announces the change of kind.
                `<p class="unused" id="${page.id}-unused"></p>`,
                '<div class="buttons">',
                `  <button type="button" id="btnBaixa${n}" data-action="baixa">Baixa</button>`,
                `  <button type="button" id="${page.limpar}" data-action="limpar">Limpar Campos</button>`,
                '</div>',
            ]),
            '</div>',
            '<div class="result">',
            ...indent(2, [
                `<label for="memBaixa${n}">Conclusão:</label>`,
                `<p class="stale-note" id="memBaixa${n}-note"></p>`,
                `<textarea id="memBaixa${n}" class="closing" readonly spellcheck="false" aria-describedby="memBaixa${n}-note"></textarea>`,
                `<div class="buttons share"><button type="button" id="btnCopiar${n}" data-action="copiar">Copiar</button><button type="button" id="btnCompartilhar${n}" data-action="compartilhar" hidden>Compartilhar</button></div>`,
                `<p class="status send-status" id="sendStatus${n}" role="status"></p>`,
            ]),
            '</div>',
        ]),
        '</section>',
    ];
}

// The pages' markup, each line indented by `depth`; the first page is the
// one shown. `logic` is made from the stamping's module, which describes the
// form (form-facts.mjs).
export function servicePages(logic, depth) {
    const facts = formFacts(logic);
    return indent(depth, PAGES.flatMap((page, i) => pageMarkup(logic, facts, page, i === 0))).join('\n');
}
