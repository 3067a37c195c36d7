// What every web test needs: Debian's Chromium driven by playwright-core,
// the built site served on the loopback, and the app opened and ready.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { startServer } from './server.mjs';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = path.join(root, 'build-web/site');
export const screenshots = path.join(root, 'build-web/screenshots');

// Without the network flags Chromium reaches for Google's services, which
// this closed network refuses.
const ARGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];

// Playwright's own browser download cannot work here: the machine's Chromium.
export function chromiumPath() {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

function checkSite() {
    if (!fs.existsSync(path.join(site, 'index.html')))
        throw new Error(`no site in ${site}: run scripts/web-build.sh`);
}

// `args`: more of Chromium's flags, such as a video file for its camera.
export async function launch(args = []) {
    checkSite();
    return chromium.launch({ executablePath: chromiumPath(), args: [...ARGS, ...args], timeout: 30_000 });
}

// A browser with a profile in `folder`, as a phone's is: some things, such
// as installing an app, a private window does not offer.
export async function launchWithProfile(folder, options = {}) {
    checkSite();
    const context = await chromium.launchPersistentContext(folder, {
        executablePath: chromiumPath(), args: ARGS, timeout: 30_000, locale: 'pt-BR', ...options,
    });
    context.setDefaultTimeout(10_000);
    return context;
}

export { startServer };

const delay = ms => new Promise(resolve => { setTimeout(resolve, ms); });

// Polls `check` until it gives something truthy, which it returns; `check`
// may be async, which Playwright's waitForFunction does not wait for (it
// takes the promise itself for a yes).
export async function poll(check, { timeout = 10_000, what = 'a condition' } = {}) {
    const deadline = Date.now() + timeout;
    for (let wait = 20; ; wait = Math.min(wait * 2, 250)) {
        const value = await check();
        if (value)
            return value;
        if (Date.now() > deadline)
            throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
        await delay(wait);
    }
}

// A context whose every wait ends with an error rather than hanging.
export async function newContext(browser, options = {}) {
    const context = await browser.newContext({ locale: 'pt-BR', ...options });
    context.setDefaultTimeout(10_000);
    return context;
}

export async function openApp(context, url) {
    const page = await context.newPage();
    await page.goto(url);
    await waitReady(page);
    return page;
}

export async function waitReady(page) {
    await page.waitForFunction(() => 'ready' in document.documentElement.dataset);
}

export const phones = [
    { name: '360x740', viewport: { width: 360, height: 740 } },
    { name: '412x915', viewport: { width: 412, height: 915 } },
].map(phone => ({ ...phone, options: { viewport: phone.viewport, isMobile: true, hasTouch: true, deviceScaleFactor: 2 } }));

// A port of the loopback that nothing listens on now.
export function freePort() {
    return new Promise((resolve, reject) => {
        const probe = net.createServer().on('error', reject);
        probe.listen(0, '127.0.0.1', () => {
            const { port } = probe.address();
            probe.close(() => resolve(port));
        });
    });
}
