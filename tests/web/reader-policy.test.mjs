// The code reader's worker runs under a policy of its own (a worker's is
// the one sent with its script, not the page's): nothing but the app's own
// files and WebAssembly. A probe in place of the decoder, inside
// the reader's worker as the page starts it with the service worker in
// control, reaches no other host (which logs nothing) and makes no code
// from text. In the engine QUINTARO_ENGINE names;
// tests/web/served.test.mjs tries the servers' own header, before the
// service worker.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { engineName, launchEngine } from './lib/engines.mjs';
import { startServer } from './lib/harness.mjs';
import { ALLOWED, askProbe, notARefusal, probeSite } from './lib/reader-probe.mjs';

let engine, scratch, elsewhere, site;

before(async () => {
    engine = await launchEngine();
    scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quintaro-reader-policy-'));
    fs.mkdirSync(path.join(scratch, 'empty'));
    elsewhere = await startServer(path.join(scratch, 'empty'), { host: '127.0.0.2' });
    site = probeSite(scratch, elsewhere.origin);
}, { timeout: 60_000 });

after(async () => {
    await engine?.close();
    await elsewhere?.stop();
    fs.rmSync(scratch, { recursive: true, force: true });
}, { timeout: 60_000 });

test(`${engineName}: the reader's worker, served by the service worker, fetches nothing from another host and runs WebAssembly, but no code made from text`, { timeout: 60_000 }, async () => {
    const server = await startServer(site);
    try {
        const context = await engine.newContext();
        const tab = await context.open(server.origin);
        await tab.controlled();
        assert.deepEqual(await tab.evaluate(askProbe), ALLOWED);
        assert.deepEqual(elsewhere.requests, []);
        assert.deepEqual((await tab.errors()).filter(notARefusal), []);
        await context.close();
    } finally {
        await server.stop();
    }
});
