// The page's Content-Security-Policy, as each engine reads it: every
// directive one the engine knows (an engine drops a directive it does not
// know, and what that directive allowed falls to default-src), the page's
// own files allowed, everything else refused and reported as the policy's.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { engineName, engineAndSite, miniBrowserConsole } from './lib/engines.mjs';
import { site, startServer } from './lib/harness.mjs';

const { engine, server } = await engineAndSite();

const policyOf = page => page.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/)[1];
const directives = policy => new Map(policy.split(';').map(d => d.trim().split(/\s+/)).filter(d => d[0])
    .map(([name, ...sources]) => [name, sources]));

// What fetches the manifest, as the engine applies the policy once it has
// dropped the directives it reports as unknown.
function manifestSources(policy, unknown) {
    const known = [...directives(policy)].filter(([name]) => !unknown.includes(name));
    const map = new Map(known);
    return map.get('manifest-src') ?? map.get('default-src') ?? ['*'];
}

// Where the decoder's worker may come from, in an engine that knows
// worker-src and in an older one that does not (workers then fall to
// child-src, and from there to default-src).
function workerSources(policy, knowsWorkerSrc) {
    const map = directives(policy);
    const chain = knowsWorkerSrc ? ['worker-src', 'child-src', 'script-src', 'default-src'] : ['child-src', 'default-src'];
    return map.get(chain.find(name => map.has(name))) ?? ['*'];
}

test('the decoder\'s worker is allowed from the page\'s origin, by engines that know worker-src and older ones that do not', () => {
    const policy = policyOf(fs.readFileSync(path.join(site, 'index.html'), 'utf8'));
    for (const knowsWorkerSrc of [true, false])
        assert.deepEqual(workerSources(policy, knowsWorkerSrc), ["'self'"], `worker-src ${knowsWorkerSrc ? 'known' : 'unknown'}`);
});

// What each engine reports of the directives it does not know: Chromium on
// its console, WebKit on MiniBrowser's (its WebDriver has no console).
// Gecko's driver carries no such warning.
async function unknownDirectives(url, requested) {
    const pattern = /Unrecognized Content-Security-Policy directive '([^']+)'/;
    let lines;
    if (engineName === 'chromium') {
        const context = await engine.newContext();
        const tab = await context.open(url);
        lines = tab.driverErrors;
        await context.close();
    } else {
        lines = await miniBrowserConsole(url, requested);
    }
    return lines.map(line => line.match(pattern)?.[1]).filter(Boolean);
}

test(`${engineName}: the policy's every directive is one the engine knows, and the manifest is allowed (Chromium and WebKit, whose consoles the test reads)`,
    { timeout: 90_000, skip: engineName === 'firefox' && 'Gecko reports unknown directives only in its browser console, which no driver reads' }, async () => {
        // The fixture shows that the report is read: a policy with a directive no engine has.
        const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quintaro-policy-'));
        fs.writeFileSync(path.join(scratch, 'index.html'), `<!DOCTYPE html><html><head>
<meta http-equiv="Content-Security-Policy" content="default-src 'self'; nada-src 'none'">
<script src="ready.js"></script></head><body></body></html>`);
        fs.writeFileSync(path.join(scratch, 'ready.js'), "document.documentElement.dataset.ready = '';\n");
        const fixture = await startServer(scratch);
        try {
            assert.deepEqual(await unknownDirectives(fixture.origin, () => fixture.requests.includes('/ready.js')), ['nada-src']);
        } finally {
            await fixture.stop();
            fs.rmSync(scratch, { recursive: true, force: true });
        }

        const policy = policyOf(fs.readFileSync(path.join(site, 'index.html'), 'utf8'));
        const start = server.requests.length;
        // Loaded once the worker has fetched the version's files.
        const unknown = await unknownDirectives(server.origin, () => server.requests.slice(start).includes('/web-maskable-512.png'));
        assert.deepEqual(unknown, [], `${engineName} does not know ${unknown.join(', ')}`);
        assert.ok(manifestSources(policy, unknown).includes("'self'"), `the manifest falls to ${manifestSources(policy, unknown).join(' ')}`);
    });

test(`${engineName}: MiniBrowser's console holds nothing from a first visit's load to the worker's install (WebKit only: run without its driver)`,
    { timeout: 90_000, skip: engineName !== 'webkit' && 'a WebKit test' }, async () => {
        const start = server.requests.length;
        const lines = await miniBrowserConsole(server.origin, () => server.requests.slice(start).includes('/web-maskable-512.png'));
        assert.deepEqual(lines, []);
    });

// Each thing the page might be made to ask for, and the directive that
// must refuse it; the base name, as engines name script-src-elem and the
// like either way.
const REFUSALS = [
    { what: 'a fetch of its own files', directive: 'connect-src', run: () => fetch('manifest.webmanifest').then(() => 'done', () => 'refused') },
    { what: 'a fetch elsewhere', directive: 'connect-src', run: () => fetch('http://127.0.0.2:9/').then(() => 'done', () => 'refused') },
    { what: 'an image elsewhere', directive: 'img-src', run: () => new Promise(resolve => {
        const image = new Image();
        image.onload = () => resolve('done');
        image.onerror = () => resolve('refused');
        image.src = 'http://127.0.0.2:9/x.png';
    }) },
    { what: 'a script written into the page', directive: 'script-src', run: () => {
        const script = document.createElement('script');
        script.textContent = 'window.injected = true;';
        document.head.append(script);
        return window.injected ? 'done' : 'refused';
    } },
    { what: 'a script of its own folder', directive: 'script-src', run: () => new Promise(resolve => {
        const script = document.createElement('script');
        script.onload = () => resolve('done');
        script.onerror = () => resolve('refused');
        script.src = 'sw.js?as-script';
        document.head.append(script);
    }) },
    { what: 'a style written into the page', directive: 'style-src', run: () => {
        const style = document.createElement('style');
        style.textContent = 'body { --injected: 1; }';
        document.head.append(style);
        return getComputedStyle(document.body).getPropertyValue('--injected').trim() === '1' ? 'done' : 'refused';
    } },
    { what: 'a frame of its own page', directive: 'frame-src', run: () => {
        const frame = document.createElement('iframe');
        frame.src = './?framed';
        document.body.append(frame);
        return 'asked';
    } },
    { what: 'a form sent to its own page', directive: 'form-action', run: () => {
        const form = document.createElement('form');
        form.action = './?sent';
        document.body.append(form);
        form.requestSubmit();
        return 'asked';
    } },
    { what: 'a font of its own folder', directive: 'font-src', run: () => new FontFace('Nada', 'url(web-192.png?as-font)').load().then(() => 'done', () => 'refused') },
    { what: 'a sound of its own folder', directive: 'media-src', run: () => new Promise(resolve => {
        const audio = new Audio();
        audio.onerror = () => resolve('refused');
        audio.oncanplay = () => resolve('done');
        audio.src = 'web-192.png?as-media';
    }) },
];

test(`${engineName}: the page's own files pass its policy, and it refuses everything else, as the policy's refusals`, { timeout: 90_000 }, async () => {
    const context = await engine.newContext({ width: 412, height: 915 });
    const tab = await context.open(server.origin);
    // Its own files: the icons and the worker, which takes the page over.
    assert.equal(await tab.evaluate(() => new Promise(resolve => {
        const image = new Image();
        image.onload = () => resolve('loaded');
        image.onerror = () => resolve('refused');
        image.src = 'web-192.png';
    })), 'loaded');
    await tab.controlled();
    assert.deepEqual(await tab.errors(), []);

    for (const refusal of REFUSALS) {
        await tab.evaluate(() => {
            window.refusedBy = [];
            document.addEventListener('securitypolicyviolation', event => window.refusedBy.push(event.effectiveDirective));
        });
        const outcome = await tab.evaluate(refusal.run).catch(error => `threw ${error.message}`);
        assert.notEqual(outcome, 'done', refusal.what);
        const refusedBy = await tab.waitFor(() => window.refusedBy.length > 0 && window.refusedBy);
        assert.ok(refusedBy.every(d => d.startsWith(refusal.directive)), `${refusal.what}: refused by ${refusedBy.join(', ')}`);
    }
    // Nothing went wrong but the refusals asked for, as the page and the
    // engine's driver report them (Gecko's as page errors, a font's too).
    const unasked = (await tab.errors()).filter(error => !/^policy: |Content[- ]Security[- ]Policy|Refused to|content blocked/.test(error));
    assert.deepEqual(unasked, []);
    await context.close();
});
