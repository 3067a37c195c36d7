// Versions of the site as a publication makes them: the next version, with
// every file changed in a way the page shows or the cache's hashes tell, and
// a version caught half uploaded; and what a tab of tests/web/lib/engines.mjs
// needs to follow an update.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { filesUnder, poll, root } from './harness.mjs';

// What marks each kind of file as the next version's, keeping it sound.
function mark(file) {
    const name = path.basename(file);
    if (name.endsWith('.webmanifest')) {
        fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replace('"Quintaro"', '"Quintaro "'));
        return;
    }
    const marks = {
        '.js': `\n;(globalThis.quintaroNext ??= []).push(${JSON.stringify(name)});\n`,
        '.css': '\n:root { --quintaro-next: 1; }\n',
        '.html': '\n<!-- next -->\n',
        // A custom section named "next": a module may end with any.
        '.wasm': Buffer.from([0, 5, 4, ...Buffer.from('next')]),
        // Bytes after a PNG's end are not read.
        '.png': Buffer.from('next'),
        '.txt': '\nnext\n',
    };
    fs.appendFileSync(file, marks[path.extname(name)]);
}

// The site of `version` in `scratch/<version>`, stamped from the built
// one's files after `change(stage)` has changed them; gives its folder and
// its cache's version name.
export function stampedSite(scratch, version, change) {
    const stage = path.join(scratch, `stage-${version}`);
    fs.rmSync(stage, { recursive: true, force: true });
    fs.cpSync(path.join(root, 'build-web/stage'), stage, { recursive: true });
    change(stage);
    const next = path.join(scratch, version);
    const cache = execFileSync('node', [path.join(root, 'web/tools/stamp-site.mjs'), stage, next, version], { encoding: 'utf8' }).trim();
    fs.rmSync(stage, { recursive: true, force: true });
    return { next, cache };
}

// The site of `version`, every file changed from the built one.
export function nextVersion(scratch, version = '1.0.1') {
    return stampedSite(scratch, version, stage => {
        for (const name of filesUnder(stage))
            mark(path.join(stage, name));
    });
}

// The site of `version` as a server holds it mid-upload: the new service
// worker is there, but `stale` is still the old site's file.
export function halfUploaded(scratch, oldSite, version, stale) {
    const { next, cache } = nextVersion(scratch, version);
    fs.copyFileSync(path.join(oldSite, stale), path.join(next, stale));
    return { next, cache };
}

// Headless browsers keep every page visible: the page is told it is
// hidden, and then shown, as a phone tells it when the technician comes
// back to the app.
export function hideAndShow(tab) {
    return setVisibility(tab, 'hidden', 'visible');
}

// The page told it is in each of `states` in turn ("hidden", "visible").
export function setVisibility(tab, ...states) {
    return tab.evaluate(list => {
        // Gecko keeps a property defined on the document through a delete:
        // each state is defined in turn.
        for (const state of list) {
            Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
            document.dispatchEvent(new Event('visibilitychange'));
        }
    }, states);
}

// Whether a newer version is kept whole and waits to take over.
export function isWaiting(tab) {
    return tab.evaluate(async () => ((await navigator.serviceWorker.getRegistration())?.waiting ?? null) !== null);
}

export function waitForWaiting(tab) {
    return poll(() => isWaiting(tab), { what: 'a newer version waiting to take over' });
}

// Polls across the reloads of an update until the page runs `version`; a
// look that lands in the middle of a reload fails and is tried again.
export function waitForVersion(tab, version) {
    return poll(() => tab.evaluate(wanted => 'ready' in document.documentElement.dataset
        && document.querySelector('meta[name="quintaro-version"]').content === wanted, version).catch(() => false),
    { timeout: 20_000, what: `version ${version}` });
}
