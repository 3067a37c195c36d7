// Makes the published site from a folder of the app's files:
//   node web/tools/stamp-site.mjs <files> <site> <version>
// The service-order pages' markup is made from the logic's module
// (service-pages.mjs): from its build that describes the form
// (quintaro-form.wasm), which is not published. The page goes out as one
// file: its style sheet, its modules (joined and minified) and the logic's
// WebAssembly module (in hexadecimal) are put inside index.html, with the
// hashes of the inline style and script in its Content-Security-Policy,
// so that a first visit needs one request before the page works instead of
// two in a row. The version goes into the page, and the service worker gets
// the list of files with their hashes and a version name that changes
// whenever any file does, so that each publication is a new version to the
// browsers that have the app.
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

import { minify } from 'terser';

import { instantiateLogic } from '../logic.js';
import { servicePages } from './service-pages.mjs';

const [source, site, version] = process.argv.slice(2);
if (!version) {
    console.error('usage: node web/tools/stamp-site.mjs <files> <site> <version>');
    process.exit(2);
}

// Files are named by their path in the folder, with "/" between folders.
const read = name => fs.readFileSync(path.join(source, name), 'utf8');
const hash = content => `sha256-${createHash('sha256').update(content).digest('base64')}`;

function replaceOnce(text, from, to, file) {
    if (text.split(from).length !== 2)
        throw new Error(`${file}: expected "${from}" once`);
    return text.replace(from, () => to);
}

// The page's modules as one script, each after the modules it imports, all
// in one scope. That is sound for what our modules do, and only that is
// taken: imports of plain names from relative files inside the folder, each
// name exported by that file; exports of declarations; no top-level name
// declared in two modules. Anything else (a renamed, default or namespace import, an export
// list, a dynamic import, a top-level destructuring whose names this cannot
// see) stops the build rather than make a script that breaks.
const IMPORT = /^import\s*\{([^}]*)\}\s*from\s*'(\.\.?\/(?:[\w-]+\/|\.\.\/)*[\w-]+\.js)';\n/gm;
const DECLARATION = /^(?:export\s+)?(?:async\s+function|function|const|let|var|class)\s+([\w$]+)/gm;
const EXPORTED = /^export\s+(?:async\s+function|function|const|let|var|class)\s+([\w$]+)/gm;

// A module's import, as a name in the folder.
function imported(name, specifier) {
    const from = path.posix.join(path.posix.dirname(name), specifier);
    if (from.startsWith('../'))
        throw new Error(`${name}: imports ${specifier}, which is outside the folder`);
    return from;
}

function importsOf(name, text) {
    return [...text.matchAll(IMPORT)].map(([, names, specifier]) => ({
        from: imported(name, specifier),
        names: names.split(',').map(each => each.trim()).filter(each => each !== '').map(each => {
            if (!/^[A-Za-z_$][\w$]*$/.test(each))
                throw new Error(`${name}: cannot inline the import "${each}" from ${specifier}: only plain names`);
            return each;
        }),
    }));
}

function oneScript(entry) {
    const order = [];
    const visit = (name, path = []) => {
        if (path.includes(name))
            throw new Error(`${name}: imported in a cycle (${[...path, name].join(' > ')})`);
        if (order.includes(name))
            return;
        const text = read(name);
        for (const { from, names } of importsOf(name, text)) {
            visit(from, [...path, name]);
            const exported = new Set([...read(from).matchAll(EXPORTED)].map(([, each]) => each));
            for (const each of names.filter(each => !exported.has(each)))
                throw new Error(`${name}: imports ${each}, which ${from} does not export`);
        }
        order.push(name);
    };
    visit(entry);
    const declared = new Map();
    const parts = order.map(name => {
        const text = read(name)
            .replace(IMPORT, '')
            .replace(/^export\s+(?=(?:async\s+)?function\s|const\s|let\s|var\s|class\s)/gm, '');
        if (/^\s*(import|export)\b/m.test(text) || /\bimport\s*\(/.test(text) || /\bimport\.meta\b/.test(text))
            throw new Error(`${name}: an import or export this script cannot inline`);
        if (/^(const|let|var)\s*[[{]/m.test(text))
            throw new Error(`${name}: a top-level destructuring, whose names this script cannot see`);
        for (const [, declaredName] of text.matchAll(DECLARATION)) {
            if (declared.has(declaredName))
                throw new Error(`${name}: ${declaredName} is declared in ${declared.get(declaredName)} too`);
            declared.set(declaredName, name);
        }
        return text;
    });
    return { script: parts.join('\n'), inlined: order };
}

// A script as published: without its comments (notes for the page's
// developers) and with short names, since a first visit waits for every
// byte and parses it: half the size, a quarter less to send.
async function publishedScript(script, { module }) {
    const { code } = await minify(script, { module, compress: { passes: 2 }, format: { comments: false } });
    return code;
}

// The style sheet as published: without its comments and with each run of
// blanks one blank, which is all the same to CSS outside its strings (kept
// as they are).
function publishedStyle(sheet) {
    let published = '';
    const blank = () => { published += published.endsWith(' ') ? '' : ' '; };
    // Where what starts at `i` ends, past its closing mark.
    const endOf = (i, mark) => {
        const at = sheet.indexOf(mark, i);
        if (at < 0)
            throw new Error(`app.css: a comment or a string that does not end, at ${i}`);
        return at + mark.length;
    };
    for (let i = 0; i < sheet.length;) {
        if (sheet.startsWith('/*', i)) {
            i = endOf(i + 2, '*/');
            blank();
        } else if (sheet[i] === '"' || sheet[i] === "'") {
            const end = endOf(i + 1, sheet[i]);
            if (sheet.slice(i, end).includes('\\'))
                throw new Error(`app.css: an escape in a string, at ${i}`);
            published += sheet.slice(i, end);
            i = end;
        } else if (/\s/.test(sheet[i])) {
            blank();
            ++i;
        } else {
            published += sheet[i++];
        }
    }
    return published.trim();
}

function forbidClosing(text, tag, file) {
    if (text.toLowerCase().includes(`</${tag}`))
        throw new Error(`${file}: holds "</${tag}", which would end the page's element`);
    return text;
}

// The service worker keeps the code reader's files, in a folder of their
// own, apart from the page's, and after them.
const READER = ['decoder-worker.js', 'zxing-reader.js', 'zxing_reader.wasm', 'zxing-wasm-LICENSE.txt', 'zxing-cpp-LICENSE.txt']
    .map(name => `reader/${name}`);
for (const name of READER.filter(name => !fs.existsSync(path.join(source, name))))
    throw new Error(`the code reader's ${name} is not in ${source}`);

// Each element's text exactly as its hash covers it.
const style = `\n${forbidClosing(publishedStyle(read('app.css')), 'style', 'app.css')}`;
const { script: modules, inlined } = oneScript('app.js');
// V8's hint that every function of the script runs at the start: compiled
// as the script is, with no second pass over each function at its first call.
const script = `\n//# allFunctionsCalledOnLoad\n${forbidClosing(await publishedScript(modules, { module: true }), 'script', 'the modules')}`;
// The page's first script, which says when the rest did not arrive.
const watch = forbidClosing(await publishedScript(read('start-watch.js'), { module: false }), 'script', 'start-watch.js');
const wasm = fs.readFileSync(path.join(source, 'quintaro.wasm')).toString('hex');
// The page's markup is made with the module's build that also describes the form.
const logic = await instantiateLogic(fs.readFileSync(path.join(source, 'quintaro-form.wasm')));

let page = read('index.html');
if (!page.includes('@VERSION@'))
    throw new Error('index.html: expected "@VERSION@"');
page = page.replaceAll('@VERSION@', version);
// The service-order pages in place of the marker's line, at its indent.
const PAGES_MARKER = /^( *)<!-- @SERVICE_PAGES@.*-->\n/m;
if (page.split('@SERVICE_PAGES@').length !== 2 || !PAGES_MARKER.test(page))
    throw new Error('index.html: expected "@SERVICE_PAGES@" once, in a comment on a line of its own');
page = page.replace(PAGES_MARKER, (_, indent) => `${servicePages(logic, indent.length)}\n`);
page = replaceOnce(page, "script-src 'self'", `script-src '${hash(watch)}' '${hash(script)}'`, 'index.html');
page = replaceOnce(page, "style-src 'self'", `style-src '${hash(style)}'`, 'index.html');
page = replaceOnce(page, '<link rel="stylesheet" href="app.css">', `<style>${style}</style>`, 'index.html');
page = replaceOnce(page, '<script type="application/wasm" id="quintaro-wasm"></script>',
    `<script type="application/wasm" id="quintaro-wasm">${wasm}</script>`, 'index.html');
page = replaceOnce(page, '<script src="start-watch.js"></script>', `<script>${watch}</script>`, 'index.html');
page = replaceOnce(page, '<script type="module" src="app.js"></script>', `<script type="module">${script}</script>`, 'index.html');

// Every file under `folder`, by its path there, in name order.
const filesUnder = folder => fs.readdirSync(folder, { recursive: true })
    .map(name => name.split(path.sep).join('/'))
    .filter(name => fs.statSync(path.join(folder, name)).isFile())
    .sort();

fs.rmSync(site, { recursive: true, force: true });
fs.mkdirSync(site, { recursive: true });
fs.writeFileSync(path.join(site, 'index.html'), page);
const skipped = new Set(['index.html', 'sw.js', 'app.css', 'start-watch.js', 'quintaro.wasm', 'quintaro-form.wasm', ...inlined]);
for (const name of filesUnder(source).filter(name => !skipped.has(name))) {
    fs.mkdirSync(path.dirname(path.join(site, name)), { recursive: true });
    fs.copyFileSync(path.join(source, name), path.join(site, name));
}

const published = filesUnder(site);

const digestOf = (names, more = '') => {
    const digest = createHash('sha256');
    for (const name of names)
        digest.update(`${name}\0${hash(fs.readFileSync(path.join(site, name)))}\0`);
    return digest.update(more).digest('hex').slice(0, 12);
};
const integrityOf = names => Object.fromEntries(names.map(name => [name, hash(fs.readFileSync(path.join(site, name)))]));
let worker = read('sw.js');
// The worker's own code names the version too: a new worker under the old
// one's name would write into the caches the old one serves from.
const cacheVersion = `${version}-${digestOf(published, worker)}`;
worker = replaceOnce(worker, "const VERSION = 'development';", `const VERSION = ${JSON.stringify(cacheVersion)};`, 'sw.js');
worker = replaceOnce(worker, 'const FILES = {};',
    `const FILES = ${JSON.stringify(integrityOf(published.filter(name => !READER.includes(name))), null, 4)};`, 'sw.js');
worker = replaceOnce(worker, "const READER_VERSION = 'development';", `const READER_VERSION = ${JSON.stringify(digestOf(READER))};`, 'sw.js');
worker = replaceOnce(worker, 'const READER_FILES = {};', `const READER_FILES = ${JSON.stringify(integrityOf(READER), null, 4)};`, 'sw.js');
fs.writeFileSync(path.join(site, 'sw.js'), worker);
console.log(cacheVersion);
