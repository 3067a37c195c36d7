// One page of the app in Chromium at a phone's size (360 × 740, touch),
// opened before a test file's tests and closed after them, for the files
// that check the page's own script once: `app.page` is Playwright's page.
import { after, before } from 'node:test';

import { launch, newContext, openApp, site, startServer } from './harness.mjs';

export function phoneApp() {
    const app = { browser: null, server: null, page: null };
    before(async () => {
        app.browser = await launch();
        app.server = await startServer(site);
        app.page = await openApp(await newContext(app.browser, { viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true }), app.server.origin);
    }, { timeout: 60_000 });
    after(async () => {
        await app.browser?.close();
        await app.server?.stop();
    }, { timeout: 60_000 });
    return app;
}
