// Makes the published site from a folder of the app's files:
//   node stamp-site.mjs <files> <site> <version>
// Copies every file, puts the version into index.html, and writes into the
// service worker the list of files with their hashes and a version name that
// changes whenever any file does, so that each publication is a new version
// to the browsers that have the app.
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const [source, site, version] = process.argv.slice(2);
if (!version) {
    console.error('usage: node stamp-site.mjs <files> <site> <version>');
    process.exit(2);
}

function replaceOnce(text, from, to, file) {
    if (text.split(from).length !== 2)
        throw new Error(`${file}: expected "${from}" once`);
    return text.replace(from, () => to);
}

fs.rmSync(site, { recursive: true, force: true });
fs.mkdirSync(site, { recursive: true });

const names = fs.readdirSync(source).filter(name => name !== 'sw.js').sort();
const integrity = {};
const digest = createHash('sha256');
for (const name of names) {
    let content = fs.readFileSync(path.join(source, name));
    if (name === 'index.html')
        content = Buffer.from(replaceOnce(content.toString('utf8'), '@VERSION@', version, name));
    fs.writeFileSync(path.join(site, name), content);
    integrity[name] = `sha256-${createHash('sha256').update(content).digest('base64')}`;
    digest.update(`${name}\0${integrity[name]}\0`);
}

const cacheVersion = `${version}-${digest.digest('hex').slice(0, 12)}`;
let worker = fs.readFileSync(path.join(source, 'sw.js'), 'utf8');
worker = replaceOnce(worker, "const VERSION = 'development';", `const VERSION = ${JSON.stringify(cacheVersion)};`, 'sw.js');
worker = replaceOnce(worker, 'const FILES = {};', `const FILES = ${JSON.stringify(integrity, null, 4)};`, 'sw.js');
fs.writeFileSync(path.join(site, 'sw.js'), worker);
console.log(cacheVersion);
