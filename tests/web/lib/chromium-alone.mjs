// Chromium through engines.mjs's driver, whatever QUINTARO_ENGINE says, for
// the test files that check once what only Chromium shows (touch, the
// accessibility tree, an emulated camera) or the page's own script. A test
// file that takes its engine from here, and not from engines.mjs, is one
// scripts/web-test.sh runs in Chromium alone.
import { after, before } from 'node:test';

import { launchEngine } from './engines.mjs';
import { site, startServer } from './harness.mjs';

// Chromium told the scheme given, and the site served (or the one given).
export async function chromiumAlone({ colorScheme, server } = {}) {
    const engine = await launchEngine('chromium', { colorScheme });
    return { engine, server: server ?? await startServer(site) };
}

// One tab of the app at a phone's size (360 × 740, touch), opened before a
// test file's tests and closed after them.
export function phoneTab() {
    const app = { engine: null, server: null, tab: null };
    before(async () => {
        Object.assign(app, await chromiumAlone());
        const context = await app.engine.newContext({ width: 360, height: 740, touch: true });
        app.tab = await context.open(app.server.origin);
    }, { timeout: 60_000 });
    after(async () => {
        await app.engine?.close();
        await app.server?.stop();
    }, { timeout: 60_000 });
    return app;
}
