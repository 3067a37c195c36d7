// The three service-order pages' markup, made when the site is stamped from
// one description of the form: its groups of fields, top to bottom, with
// their captions. Which of them a page shows, which kinds it offers, and
// the fixed texts each field's box shows around it (with a note under it
// for a value that repeats them) are the logic's. Controls keep the desktop
// form's names as their ids.

// Each page, and the ids its controls bear where they are not the field's
// name and the page's number ("edtTecnico2"), as the desktop form has them.
const PAGES = [
    { id: 'pgFTTH', tab: 'tabFTTH', kindName: 'kindFTTH', number: '', limpar: 'btnLimparCampos',
      groups: { light: 'GroupBox1', coordinates: 'GroupBox2', speed: 'GroupBox3' }, ids: {} },
    { id: 'pgPAC', tab: 'tabPAC', kindName: 'kindPAC', number: '2', limpar: 'btnLimparCampos2',
      groups: { coordinates: 'GroupBox4', speed: 'GroupBox6' },
      ids: { Down1: 'edtDown3', Up1: 'edtUp3', Down2: 'edtDown4', Up2: 'edtUp4' } },
    { id: 'pgRADIO', tab: 'tabRADIO', kindName: 'kindRADIO', number: '3', limpar: 'edtLimparCampos3',
      groups: { coordinates: 'GroupBox7', speed: 'GroupBox9' },
      ids: { Sinal: 'edtSinal', CCQ: 'edtCCQ', Down1: 'edtDown5', Up1: 'edtUp5', Down2: 'edtDown6', Up2: 'edtUp6' } },
];

const KIND_CAPTIONS = { skInstMud: 'Instalação/Mudança', skManu: 'Manutenção', skCanc: 'Cancelamento' };

// Each field's caption, to which a coordinate's adds the degrees its line
// fixes ("Latitude (-22):"); `numeric` brings up the numeric keypad (not for
// Sinal, typed with its minus sign, which iOS's numeric keypads lack: it
// keeps the full keyboard); `reader` puts "Ler código" beside it, in a box
// that wraps and grows to show every code read into it; `name`
// capitalizes each word, `prose` each sentence, with the phone's spelling
// help.
const FIELDS = {
    Tecnico: { caption: 'Técnico Responsável', name: true },
    MatRet: { caption: 'Material Retirado', reader: true },
    MatUtil: { caption: 'Material Utilizado', reader: true },
    PAC: { caption: 'PAC' },
    Porta: { caption: 'Porta', numeric: true },
    Sinal: { caption: 'Sinal' },
    CCQ: { caption: 'CCQ', numeric: true },
    LuzPoste: { caption: 'Luz Poste', numeric: true },
    LuzInterna: { caption: 'Luz Interna', numeric: true },
    LuzSistema: { caption: 'Luz Sistema', numeric: true },
    Latitude: { caption: 'Latitude', degrees: true, numeric: true },
    Longitude: { caption: 'Longitude', degrees: true, numeric: true },
    Down1: { caption: 'Download 1', numeric: true },
    Up1: { caption: 'Upload 1', numeric: true },
    Down2: { caption: 'Download 2', numeric: true },
    Up2: { caption: 'Upload 2', numeric: true },
    Media: { caption: 'Média', numeric: true },
    Obs: { caption: 'Observações', prose: true },
};

// The form, top to bottom: a field, a row of fields side by side, or a
// group (`legend`, its id among the page's `groups`, what it holds). A part
// whose fields the page's tab does not carry is left out.
const field = name => ({ fields: [name] });
const row = (...names) => ({ row: true, fields: names });
const FORM = [
    field('Tecnico'),
    field('MatRet'),
    field('MatUtil'),
    row('PAC', 'Porta'),
    row('Sinal', 'CCQ'),
    { legend: 'Luz', group: 'light', parts: [field('LuzPoste'), field('LuzInterna'), field('LuzSistema')] },
    { legend: 'Coordenadas', group: 'coordinates', parts: [row('Latitude', 'Longitude')], gps: true },
    { legend: 'Teste de Velocidade', group: 'speed', parts: [row('Down1', 'Up1'), row('Down2', 'Up2'), field('Media')] },
    field('Obs'),
];

const ESCAPES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };
const escape = text => text.replace(/[&<>"]/g, c => ESCAPES[c]);
const indent = (depth, lines) => lines.map(line => `${' '.repeat(depth)}${line}`);
const fieldsOf = part => part.fields ?? part.parts.flatMap(fieldsOf);

// A field's box shows the fixed texts its line writes around the value, so
// that nobody types them a second time, and the note under it (app.js fills
// it) says when the value repeats one all the same.
function fieldMarkup(logic, page, name) {
    const { caption, degrees, numeric, reader, name: names, prose } = FIELDS[name];
    const grows = prose || reader;
    const id = page.ids[name] ?? `edt${name}${page.number}`;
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
    if (reader)
        box = `<div class="with-button">${box}<button type="button" id="btnLer${name}${page.number}" data-action="ler" aria-label="Ler código: ${caption}">Ler código</button></div>`;
    const label = degrees ? `${caption} (${escape(logic.fixedDegrees(name))})` : caption;
    return `<div class="field"><label for="${id}">${label}:</label>${box}</div>`;
}

function partMarkup(logic, page, part) {
    if (part.legend) {
        const n = page.number;
        const gps = !part.gps ? [] : [
            '<div class="buttons gps">',
            `    <button type="button" id="btnUsarGPS${n}" data-action="gps">Usar GPS</button>`,
            `    <button type="button" id="btnCancelarGPS${n}" data-action="gps-cancelar" hidden>Cancelar</button>`,
            '</div>',
            '<p class="status gps-status" role="status"></p>',
        ];
        return [
            `<fieldset id="${page.groups[part.group]}"><legend>${part.legend}</legend>`,
            ...indent(4, [...part.parts.flatMap(each => partMarkup(logic, page, each)), ...gps]),
            '</fieldset>',
        ];
    }
    const fields = part.fields.map(name => fieldMarkup(logic, page, name));
    return part.row ? ['<div class="row">', ...indent(4, fields), '</div>'] : fields;
}

function pageMarkup(logic, page, shown) {
    const carried = logic.tabFields(page.tab);
    const parts = FORM.filter(part => fieldsOf(part).every(name => carried.includes(name)));
    const laidOut = parts.flatMap(fieldsOf);
    // A field the form lacks would be missing from the page, one it shows
    // twice would be read twice: the form must lay out exactly the tab's.
    if ([...laidOut].sort().join() !== [...carried].sort().join())
        throw new Error(`${page.id}: the form lays out ${laidOut.join(', ')}, but ${page.tab} carries ${carried.join(', ')}`);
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
                ...parts.flatMap(part => partMarkup(logic, page, part)),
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
// one shown.
export function servicePages(logic, depth) {
    return indent(depth, PAGES.flatMap((page, i) => pageMarkup(logic, page, i === 0))).join('\n');
}
