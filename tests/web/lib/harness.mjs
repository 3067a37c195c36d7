// The web tests' base and their one Chromium front end: Debian's Chromium
// driven by playwright-core, the built site served on the loopback, the app
// opened and ready, and what went wrong on its pages. tests/web/lib/engines.mjs
// builds its Chromium on this, and its Firefox and WebKit on the same page
// watcher and waits. A test file that imports engines.mjs runs in each
// engine; one that does not (chromium-alone.mjs's, or this one's) runs once,
// in Chromium.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { startServer } from './server.mjs';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const site = path.join(root, 'build-web/site');
export const screenshots = path.join(root, 'build-web/screenshots');

// Every file under `folder`, by its path there with "/" between folders
// (the site's reader/ among them), in name order.
export const filesUnder = folder => fs.readdirSync(folder, { recursive: true })
    .map(name => name.split(path.sep).join('/'))
    .filter(name => fs.statSync(path.join(folder, name)).isFile())
    .sort();

// Every engine's waits: an action, a launch, and a page loading or
// becoming ready (a loaded machine can take a Firefox reload past 10 s).
export const WAIT = 10_000;
export const LAUNCH_WAIT = 30_000;
export const READY_WAIT = 20_000;

// A name that is not the loopback but reaches it, so that a page served by
// the tests can be opened as a page that is not a secure context.
export const INSECURE_HOST = 'quintaro.test';

// Without the network flags Chromium reaches for Google's services, which
// this closed network refuses.
const ARGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--host-resolver-rules=MAP ${INSECURE_HOST} 127.0.0.1`];

export { startServer };

const delay = ms => new Promise(resolve => { setTimeout(resolve, ms); });

// Polls `check` until it gives something truthy, which it returns; `check`
// may be async, which Playwright's waitForFunction does not wait for (it
// takes the promise itself for a yes).
export async function poll(check, { timeout = WAIT, what = 'a condition' } = {}) {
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

export async function retry(what, attempts, start) {
    for (let attempt = 1; ; ++attempt) {
        try {
            return await start();
        } catch (error) {
            if (attempt === attempts)
                throw new Error(`${what} did not start after ${attempts} tries: ${error.message}`);
        }
    }
}

// ---- The page's side, in every engine ----------------------------------

// The page's own report of what goes wrong: uncaught errors, rejections
// nobody handled, and the policy's refusals. Kept in the tab's window.name,
// which its own loads keep (a reload, an update's), so that nothing is lost
// to a look that lands mid-navigation. Run before the page's scripts where
// the engine's driver can (Chromium, Firefox), else at the first look;
// once a document. WebKit's driver has no console channel, so every engine
// reports through this.
export function watchPage() {
    if (window.quintaroWatching)
        return;
    window.quintaroWatching = true;
    const report = text => {
        const kept = window.name.startsWith('quintaro-errors:') ? JSON.parse(window.name.slice(16)) : [];
        window.name = `quintaro-errors:${JSON.stringify([...kept, text])}`;
    };
    window.addEventListener('error', event => {
        if (event instanceof ErrorEvent)
            report(`error: ${event.message}`);
    });
    window.addEventListener('unhandledrejection', event => report(`rejection: ${event.reason}`));
    document.addEventListener('securitypolicyviolation', event =>
        report(`policy: ${event.effectiveDirective} refused ${event.blockedURI}`));
}

export const reportedErrors = () => (window.name.startsWith('quintaro-errors:') ? JSON.parse(window.name.slice(16)) : []);

// `evaluate(fn)` runs `fn` in the page and gives its result; a look that
// fails (a page mid-load) is tried again.
export function whenReady(evaluate) {
    return poll(() => evaluate(() => 'ready' in document.documentElement.dataset).catch(() => false),
        { timeout: READY_WAIT, what: 'the page to be ready' });
}

// Until the service worker controls the page: the app then opens offline.
export function whenControlled(evaluate) {
    return poll(() => evaluate(() => navigator.serviceWorker.controller !== null).catch(() => false),
        { timeout: READY_WAIT, what: 'the service worker to control the page' });
}

// What went wrong on the page: the driver's reports first, then the page's
// own, read again if the page is between two loads.
export async function errorsOf(driverErrors, evaluate) {
    const own = await poll(() => evaluate(reportedErrors).catch(() => null), { what: "the page's errors" });
    return [...driverErrors, ...own];
}

// ---- Chromium, through Playwright ----------------------------------------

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
    return retry('Chromium', 3, () => chromium.launch({ executablePath: chromiumPath(), args: [...ARGS, ...args], timeout: LAUNCH_WAIT }));
}

// Uncaught errors and console errors of each page, as the driver hears
// them: the list, kept from the page's start. Playwright's and Puppeteer's
// pages are alike in this.
const heard = new WeakMap();

export function hear(page) {
    if (!heard.has(page)) {
        const list = [];
        heard.set(page, list);
        page.on('pageerror', error => list.push(`page error: ${error.message}`));
        page.on('console', message => message.type() === 'error' && list.push(`console: ${message.text()}`));
    }
    return heard.get(page);
}

// Every page of the context has its errors heard and the page's watcher in
// before its own scripts; every wait ends with an error rather than hanging.
async function prepare(context) {
    context.setDefaultTimeout(WAIT);
    context.setDefaultNavigationTimeout(READY_WAIT);
    context.on('page', hear);
    context.pages().forEach(hear);
    await context.addInitScript(watchPage);
    return context;
}

// Playwright's options, in the locale the technicians use.
export async function newContext(browser, options = {}) {
    return prepare(await browser.newContext({ locale: 'pt-BR', ...options }));
}

// A browser with a profile in `folder`, as a phone's is: some things, such
// as installing an app, a private window does not offer. The one context is
// the browser.
export async function launchWithProfile(folder, options = {}) {
    checkSite();
    return prepare(await retry('Chromium', 3, () => chromium.launchPersistentContext(folder, {
        executablePath: chromiumPath(), args: ARGS, timeout: LAUNCH_WAIT, locale: 'pt-BR', ...options,
    })));
}

export async function openApp(context, url) {
    const page = await context.newPage();
    await page.goto(url);
    await waitReady(page);
    return page;
}

export const waitReady = page => whenReady(fn => page.evaluate(fn));

export const waitControlled = page => whenControlled(fn => page.evaluate(fn));

// What went wrong on a page of newContext's or launchWithProfile's:
// uncaught errors, unhandled rejections, console errors and the policy's
// refusals, since it opened. A test asserts it is empty.
export const pageErrors = page => errorsOf(hear(page), fn => page.evaluate(fn));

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
