// web/tools/stamp-site.mjs puts the page's modules into one inline script of
// one scope: it must stop at any module it cannot inline soundly, naming the
// file, rather than publish a page that breaks; and what it takes must run,
// with the hashes of the inline style and script in the page's policy. The
// service-order pages it makes hold what the logic says of each tab.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import vm from 'node:vm';

import { filesUnder, root } from './harness.mjs';
import { instantiateLogic } from '../../web/logic.js';
import { formFacts } from '../../web/tools/form-facts.mjs';

const STAMP = path.join(root, 'web/tools/stamp-site.mjs');
const WASM = path.join(root, 'build-web/wasm/quintaro.wasm');
const FORM_WASM = path.join(root, 'build-web/wasm/quintaro-form.wasm');
const READER = ['decoder-worker.js', 'zxing-reader.js', 'zxing_reader.wasm', 'zxing-wasm-LICENSE.txt', 'zxing-cpp-LICENSE.txt']
    .map(name => `reader/${name}`);
let scratch;

before(() => {
    if (!fs.existsSync(WASM))
        throw new Error(`no module in ${WASM}: run scripts/web-build.sh`);
    scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quintaro-stamp-'));
});
after(() => fs.rmSync(scratch, { recursive: true, force: true }));

const PAGE = `<!DOCTYPE html><html><head>
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'">
<script src="start-watch.js"></script>
<meta name="quintaro-version" content="@VERSION@">
<link rel="stylesheet" href="app.css">
<script type="application/wasm" id="quintaro-wasm"></script>
<script type="module" src="app.js"></script>
</head><body><main>
    <!-- @SERVICE_PAGES@: made here -->
</main></body></html>
`;

// The smallest folder of files that the stamping takes, with `modules`
// (and any of those files in place of its own).
function stamp(name, modules) {
    const files = path.join(scratch, name, 'files');
    const site = path.join(scratch, name, 'site');
    fs.mkdirSync(files, { recursive: true });
    const fixed = {
        'index.html': PAGE,
        'app.css': 'body { margin: 0; }\n',
        // The page's first script: not a module.
        'start-watch.js': "// Said first.\nglobalThis.watched = document.title;\n",
        'sw.js': "const VERSION = 'development';\nconst FILES = {};\nconst READER_VERSION = 'development';\nconst READER_FILES = {};\n",
        'quintaro.wasm': fs.readFileSync(WASM),
        'quintaro-form.wasm': fs.readFileSync(FORM_WASM),
        'web-192.png': 'png',
        ...Object.fromEntries(READER.map(file => [file, `${file}\n`])),
    };
    for (const [file, text] of Object.entries({ ...fixed, ...modules })) {
        if (text !== null) {
            fs.mkdirSync(path.dirname(path.join(files, file)), { recursive: true });
            fs.writeFileSync(path.join(files, file), text);
        }
    }
    const run = spawnSync(process.execPath, [STAMP, files, site, '9.9.9'], { encoding: 'utf8', timeout: 20_000 });
    return { ...run, site };
}

const GREET = "export function greet() {\n    return 'oi';\n}\n";
const REFUSED = [
    { name: 'a renamed import', modules: { 'app.js': "import { greet as hello } from './x.js';\nglobalThis.result = hello();\n", 'x.js': GREET },
      says: /app\.js: .*"greet as hello"/ },
    { name: 'a name the module does not export', modules: { 'app.js': "import { wave } from './x.js';\nwave();\n", 'x.js': GREET },
      says: /app\.js: imports wave, which x\.js does not export/ },
    { name: 'an export list', modules: { 'app.js': "import { greet } from './x.js';\ngreet();\n", 'x.js': "function greet() {}\nexport { greet };\n" },
      says: /app\.js: imports greet, which x\.js does not export/ },
    { name: 'a default import', modules: { 'app.js': "import greet from './x.js';\ngreet();\n", 'x.js': 'export default function () {}\n' },
      says: /app\.js: an import or export/ },
    { name: 'a namespace import', modules: { 'app.js': "import * as x from './x.js';\nx.greet();\n", 'x.js': GREET },
      says: /app\.js: an import or export/ },
    { name: 'a default export', modules: { 'app.js': "import { greet } from './x.js';\ngreet();\n", 'x.js': `${GREET}export default greet;\n` },
      says: /x\.js: an import or export/ },
    { name: 'a dynamic import', modules: { 'app.js': "const x = await import('./x.js');\nx.greet();\n", 'x.js': GREET },
      says: /app\.js: an import or export/ },
    { name: 'a name declared at the top of two modules',
      modules: { 'app.js': "import { greet } from './x.js';\nfunction helper() {}\ngreet(helper);\n", 'x.js': `const helper = 1;\n${GREET}` },
      says: /app\.js: helper is declared in x\.js too/ },
    { name: 'a top-level destructuring', modules: { 'app.js': "import { greet } from './x.js';\nconst { a, b } = greet();\n", 'x.js': GREET },
      says: /app\.js: a top-level destructuring/ },
    { name: 'an import from outside the folder', modules: { 'app.js': "import { greet } from './in/x.js';\ngreet();\n", 'in/x.js': "import { KEY } from '../../y.js';\nexport function greet() {}\n" },
      says: /in\/x\.js: imports \.\.\/\.\.\/y\.js, which is outside the folder/ },
    { name: 'an import cycle', modules: { 'app.js': "import { greet } from './x.js';\nexport const KEY = 1;\n", 'x.js': `import { KEY } from './app.js';\n${GREET}` },
      says: /imported in a cycle \(app\.js > x\.js > app\.js\)/ },
];

for (const c of REFUSED) {
    test(`the stamping refuses ${c.name}, naming the file`, { timeout: 30_000 }, () => {
        const run = stamp(c.name.replaceAll(' ', '-'), c.modules);
        assert.notEqual(run.status, 0, run.stdout);
        assert.match(run.stderr, c.says);
        assert.equal(fs.existsSync(path.join(run.site, 'index.html')), false);
    });
}

test('modules it takes run as one script, each after what it imports, under the page\'s policy', { timeout: 30_000 }, () => {
    const run = stamp('sound', {
        'app.js': "import { greet } from './x.js';\nimport { KEY, twice } from './y.js';\nimport { LINES, JOINED } from './z.js';\nimport { inner } from './in/w.js';\nglobalThis.result = [greet(), twice(KEY), LINES, JOINED, inner()];\n",
        // A module in a folder, importing from beside it and from above.
        'in/w.js': "import { twice } from '../y.js';\nimport { HALF } from './v.js';\nexport const inner = () => twice(HALF);\n",
        'in/v.js': "export const HALF = 'w';\n",
        'x.js': "import {\n    KEY,\n} from './y.js';\n\nexport function greet() {\n    return `oi ${KEY}`;\n}\n",
        'y.js': "// The key, said twice.\nexport const KEY = 'k';\nexport async function later() {}\nexport function twice(text) {\n    // Not a line of the page's.\n    return text + text; /* nor this */\n}\n",
        // Text that only looks like a comment is text.
        'z.js': "export const LINES = `one\n// two`;\nexport const JOINED = 'three \\\n// four';\n",
    });
    assert.equal(run.status, 0, run.stderr);
    const page = fs.readFileSync(path.join(run.site, 'index.html'), 'utf8');
    const script = page.match(/<script type="module">([^]*?)<\/script>/)[1];
    const watch = page.match(/<script>([^]*?)<\/script>/)[1];
    const style = page.match(/<style>([^]*?)<\/style>/)[1];
    // The comments are left out; what runs is the same.
    assert.doesNotMatch(script, /The key, said twice|Not a line of the page's|nor this/);
    const context = vm.createContext({});
    vm.runInContext(script, context);
    assert.equal(vm.runInContext('JSON.stringify(result)', context), JSON.stringify(['oi k', 'kk', 'one\n// two', 'three // four', 'ww']));
    const hash = text => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;
    const policy = page.match(/content="(default-src[^"]*)"/)[1];
    assert.ok(policy.includes(`script-src ${hash(watch)} ${hash(script)} 'wasm-unsafe-eval'`), policy);
    assert.equal(watch, 'globalThis.watched=document.title;');
    // V8's hint that the script's functions all run at the start.
    assert.match(script, /^\n\/\/# allFunctionsCalledOnLoad\n/);
    assert.ok(policy.includes(`style-src ${hash(style)}`), policy);
    assert.match(page, /content="9\.9\.9"/);
    assert.deepEqual(filesUnder(run.site), ['index.html', 'sw.js', 'web-192.png', ...READER].sort());

    // The worker keeps the page's files and the reader's apart, each with
    // the hash of what was published.
    const worker = vm.createContext({ self: { registration: { scope: 'https://x/' }, addEventListener() {} } });
    vm.runInContext(`${fs.readFileSync(path.join(run.site, 'sw.js'), 'utf8')}\nthis.lists = { FILES, READER_FILES };`, worker);
    const { FILES, READER_FILES } = worker.lists;
    const published = name => `sha256-${createHash('sha256').update(fs.readFileSync(path.join(run.site, name))).digest('base64')}`;
    assert.deepEqual(Object.keys(FILES).sort(), ['index.html', 'web-192.png']);
    assert.deepEqual(Object.keys(READER_FILES).sort(), [...READER].sort());
    for (const [name, integrity] of Object.entries({ ...FILES, ...READER_FILES }))
        assert.equal(integrity, published(name), name);
});

// The sheet goes out without its comments and with each run of blanks one
// blank, its strings as they are.
const STYLES = [
    { name: 'comments, an apostrophe in one, and blanks',
      sheet: "/* The window's caption. */\nh1 {\n    margin: 0;   /* none */\n\tpadding: 0 4px;\n}\n",
      published: 'h1 { margin: 0; padding: 0 4px; }' },
    { name: 'strings with blanks and comment marks',
      sheet: ".a::before { content: \"two  blanks /* not a comment */\"; }\n.b { font-family: 'DejaVu Sans',  sans-serif; }\n",
      published: ".a::before { content: \"two  blanks /* not a comment */\"; } .b { font-family: 'DejaVu Sans', sans-serif; }" },
];

for (const c of STYLES) {
    test(`the published style sheet: ${c.name}`, { timeout: 30_000 }, () => {
        const run = stamp(`style-${STYLES.indexOf(c)}`, { 'app.js': 'globalThis.result = 1;\n', 'app.css': c.sheet });
        assert.equal(run.status, 0, run.stderr);
        const page = fs.readFileSync(path.join(run.site, 'index.html'), 'utf8');
        assert.equal(page.match(/<style>\n([^<]*)<\/style>/)?.[1], c.published);
    });
}

test('the stamping stops at a comment that does not end', { timeout: 30_000 }, () => {
    const run = stamp('style-unended', { 'app.js': 'globalThis.result = 1;\n', 'app.css': 'body { margin: 0; } /* open\n' });
    assert.notEqual(run.status, 0);
    assert.match(run.stderr, /app\.css: a comment or a string that does not end/);
});

test('the stamping stops when a file of the code reader is missing, naming it', { timeout: 30_000 }, () => {
    const run = stamp('no-reader', { 'app.js': 'globalThis.result = 1;\n', 'reader/zxing_reader.wasm': null });
    assert.notEqual(run.status, 0, run.stdout);
    assert.match(run.stderr, /zxing_reader\.wasm is not in/);
    assert.equal(fs.existsSync(path.join(run.site, 'index.html')), false);
});

test('the stamping stops without the service pages\' marker, or with two', { timeout: 30_000 }, () => {
    const marker = '    <!-- @SERVICE_PAGES@: made here -->\n';
    for (const [name, page] of [['no-marker', PAGE.replace(marker, '')], ['two-markers', PAGE.replace(marker, marker + marker)]]) {
        const run = stamp(name, { 'app.js': 'globalThis.result = 1;\n', 'index.html': page });
        assert.notEqual(run.status, 0, run.stdout);
        assert.match(run.stderr, /index\.html: expected "@SERVICE_PAGES@" once/);
        assert.equal(fs.existsSync(path.join(run.site, 'index.html')), false);
    }
});

// Each page's radios are the kinds its tab offers, in order, the first one
// checked; its fields are the tab's, each showing its line's fixed texts, and
// labelled as the logic labels it (the coordinates' with the degrees their
// lines fix).
test('the service pages hold each tab\'s kinds, fields and fixed texts as the logic gives them', { timeout: 30_000 }, async () => {
    const run = stamp('pages', { 'app.js': 'globalThis.result = 1;\n' });
    assert.equal(run.status, 0, run.stderr);
    const page = fs.readFileSync(path.join(run.site, 'index.html'), 'utf8');
    const logic = await instantiateLogic(fs.readFileSync(WASM));
    const facts = formFacts(await instantiateLogic(fs.readFileSync(FORM_WASM)));
    const sections = [...page.matchAll(/<section id="(\w+)"[^>]* data-tab="(\w+)"[^>]*>([^]*?)<\/section>/g)];
    assert.deepEqual(sections.map(([, , tab]) => tab), [...logic.tabs.keys()]);
    for (const [, id, tab, markup] of sections) {
        const radios = [...markup.matchAll(/<input type="radio"[^>]* value="(\w+)"( checked)?>/g)];
        assert.deepEqual(radios.map(([, kind]) => kind), logic.tabKinds(tab), `${id}: kinds`);
        assert.deepEqual(radios.map(([, , checked]) => Boolean(checked)), logic.tabKinds(tab).map((_, i) => i === 0), `${id}: checked`);
        const fields = [...markup.matchAll(/<label for="(\w+)">([^<]*)<\/label>(?:<div class="with-button">)?(?:<div class="affixed">(?:<span class="affix before"[^>]*>([^<]*)<\/span>)?)?<(?:input|textarea) id="\1" data-field="(\w+)"[^>]*>(?:<span class="affix after"[^>]*>([^<]*)<\/span>)?/g)];
        assert.deepEqual(fields.map(each => each[4]), logic.tabFields(tab), `${id}: fields`);
        for (const [, , caption, before = '', field, after = ''] of fields) {
            assert.deepEqual({ before, after }, logic.fieldAffixes(field), `${id}: ${field}`);
            assert.equal(caption, facts.field(field).label, `${id}: ${field}`);
        }
    }
});
