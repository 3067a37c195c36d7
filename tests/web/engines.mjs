// One small driver over the three engines phones run: Chromium (Debian's,
// through tests/web/harness.mjs's front end on playwright-core), Gecko
// (Debian's Firefox ESR, through puppeteer-core over WebDriver BiDi) and
// WebKit (WebKitGTK's MiniBrowser, through WebKitWebDriver under Xvfb, with
// plain WebDriver over fetch). A test asks for the engine that
// QUINTARO_ENGINE names (Chromium unless set) and sees only this:
//   engine = await launchEngine()      engine.name, engine.version
//   launchEngine(name, { profile })    data kept in a folder between launches
//   launchEngine(name, { colorScheme }) 'dark' or 'light': the scheme the page is told
//   { engine, server } = await engineAndSite()   the same, and the site served
//   engine.honours(option)             whether newContext takes it
//   context = await engine.newContext({ width, height, touch, beforeLoad })
//                                      (an option the engine cannot honour throws)
//   tab = await context.open(url)      waits for the page to be ready
//   context.open(url, { until })       'load': only for the browser's load (a
//                                      page that never gets ready); 'sent':
//                                      for nothing, the page still arriving
//                                      (Chromium and Firefox)
//   tab.goto(url), tab.reload(), tab.click(selector), tab.type(selector, text),
//   tab.fill(selector, text), tab.key('Enter' | 'Escape' | 'Control+V' | …),
//   tab.evaluate(fn, ...args), tab.waitFor(fn, ...args), tab.value(selector),
//   tab.resize(width, height), tab.screenshot(file, { whole }), tab.upload(selector, file),
//   tab.ready(), tab.controlled(), tab.errors(), tab.close()
//   tab.page                           Playwright's page, in Chromium alone
// Values cross to and from the page as JSON, so that lone surrogates arrive
// as they were. Every wait has a timeout; a start that fails is tried again.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { after } from 'node:test';

import puppeteer from 'puppeteer-core';

import {
    LAUNCH_WAIT, READY_WAIT, WAIT, errorsOf, freePort, hear, launch, launchWithProfile, newContext, poll, retry, site, startServer,
    watchPage, whenControlled, whenReady,
} from './harness.mjs';

export const ENGINES = ['chromium', 'firefox', 'webkit'];
export const engineName = process.env.QUINTARO_ENGINE ?? 'chromium';
if (!ENGINES.includes(engineName))
    throw new Error(`QUINTARO_ENGINE=${engineName}: not one of ${ENGINES.join(', ')}`);

export const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

export { poll };

// What each engine's newContext takes beyond a size: Firefox's and WebKit's
// drivers have no touch screen, and WebKit's runs no script before the
// page's own.
const HONOURED = {
    chromium: new Set(['touch', 'beforeLoad']),
    firefox: new Set(['beforeLoad']),
    webkit: new Set(),
};

function checkOptions(name, options) {
    for (const [option, value] of Object.entries(options)) {
        if (option === 'width' || option === 'height' || value === undefined || value === false)
            continue;
        if (!HONOURED[name].has(option))
            throw new Error(`${name} cannot honour the option ${option}: ask engine.honours('${option}') first`);
    }
}

// An engine from its parts (version, newContext, close), its newContext
// refusing what the engine cannot honour.
function engineOf(name, parts) {
    const open = parts.newContext;
    return Object.defineProperties(parts, {
        name: { value: name, enumerable: true },
        honours: { value: option => HONOURED[name].has(option) },
        newContext: {
            value: (options = {}) => {
                checkOptions(name, options);
                return open(options);
            },
        },
    });
}

// What each engine's part gives: run(source) evaluates an expression that
// yields a JSON string or a promise of one; goto, reload, click, type, key,
// resize, screenshot and close; `page`, Playwright's, in Chromium.
class Tab {
    constructor(impl) {
        this.impl = impl;
        this.driverErrors = impl.driverErrors ?? [];
        this.page = impl.page;
    }

    // The page's watcher goes in with every look, for the engine whose
    // driver cannot put it in before the page's scripts.
    async evaluate(fn, ...args) {
        const source = `((${watchPage})(), Promise.resolve((${fn})(...${JSON.stringify(args)})))`
            + '.then(v => JSON.stringify(v === undefined ? null : v))';
        return JSON.parse(await this.impl.run(source));
    }

    waitFor(fn, ...args) {
        return poll(() => this.evaluate(fn, ...args), { what: `${fn}`.slice(0, 120) });
    }

    ready() { return whenReady(fn => this.evaluate(fn)); }

    controlled() { return whenControlled(fn => this.evaluate(fn)); }

    async goto(url) {
        await this.impl.goto(url);
        await this.ready();
    }

    // What context.open waits for: see the top of this file.
    async open(url, until = 'ready') {
        if (until === 'ready')
            await this.goto(url);
        else if (until === 'load')
            await this.impl.goto(url);
        else if (until === 'sent')
            await this.impl.send(url);
        else
            throw new Error(`open: until ${until}?`);
    }

    async reload() {
        await this.impl.reload();
        await this.ready();
    }

    value(selector) {
        return this.evaluate(s => document.querySelector(s).value, selector);
    }

    click(selector) { return this.impl.click(selector); }

    // A file chosen in a file input, as the phone's picker would give it.
    upload(selector, file) { return this.impl.upload(selector, file); }

    // Typed key by key, after emptying the field; `fill` sets the text in
    // one go, as a paste or a keyboard's suggestion does, for long texts.
    async type(selector, text) {
        await this.fill(selector, '');
        await this.impl.type(selector, text);
    }

    fill(selector, text) {
        return this.evaluate((s, t) => {
            const input = document.querySelector(s);
            input.focus();
            input.value = t;
            input.dispatchEvent(new Event('input', { bubbles: true }));
        }, selector, text);
    }

    key(name) { return this.impl.key(name); }

    resize(width, height) { return this.impl.resize(width, height); }

    // The whole page unless `whole` is false: then what the view shows,
    // as for a dialog over the page.
    async screenshot(file, { whole = true } = {}) {
        fs.mkdirSync(path.dirname(file), { recursive: true });
        await this.impl.screenshot(file, whole);
    }

    // Since the tab opened, through its loads: what the driver heard, and
    // what the page reported.
    errors() { return errorsOf(this.driverErrors, fn => this.evaluate(fn)); }

    close() { return this.impl.close(); }
}

// A tab over a page of Playwright's or Puppeteer's, whose calls are alike;
// `own` gives what differs.
function driverTab(page, own) {
    return new Tab({
        driverErrors: hear(page),
        run: source => page.evaluate(source),
        goto: target => page.goto(target),
        reload: () => page.reload(),
        click: selector => page.click(selector),
        type: (selector, text) => page.type(selector, text),
        screenshot: (file, whole) => page.screenshot({ path: file, fullPage: whole }),
        close: () => page.close(),
        ...own,
    });
}

// ---- Chromium -------------------------------------------------------------

// A context's tabs, over one of the harness's Playwright contexts.
async function chromiumContext(context, { touch, beforeLoad }) {
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    if (beforeLoad)
        await context.addInitScript(beforeLoad);
    return {
        async open(url, { until } = {}) {
            const page = await context.newPage();
            const tab = driverTab(page, {
                page,
                send: target => page.goto(target, { waitUntil: 'commit' }),
                ...(touch ? { click: selector => page.tap(selector) } : {}),
                key: name => page.keyboard.press(name),
                resize: (w, h) => page.setViewportSize({ width: w, height: h }),
                upload: (selector, file) => page.setInputFiles(selector, file),
            });
            await tab.open(url, until);
            return tab;
        },
        close: () => context.close(),
    };
}

const chromiumOptions = ({ width = 1280, height = 800, touch = false } = {}, colorScheme = 'light') => ({
    viewport: { width, height },
    colorScheme,
    ...(touch ? { isMobile: true, hasTouch: true, deviceScaleFactor: 2 } : {}),
});

// With a profile, the one context is the browser itself: closing it ends
// the browser, as a phone ending the app does, and its data stays.
async function launchChromium({ profile, colorScheme } = {}) {
    if (profile) {
        let context = null;
        return engineOf('chromium', {
            version: 'Chromium',
            async newContext(options) {
                if (context)
                    throw new Error('a browser with a profile has one context');
                const opened = await launchWithProfile(profile, chromiumOptions(options, colorScheme));
                context = opened;
                const wrapped = await chromiumContext(opened, options);
                return { ...wrapped, close: async () => { context = null; await opened.close(); } };
            },
            close: () => context?.close(),
        });
    }
    const browser = await launch();
    return engineOf('chromium', {
        version: `Chromium ${browser.version()}`,
        async newContext(options) {
            return chromiumContext(await newContext(browser, chromiumOptions(options, colorScheme)), options);
        },
        close: () => browser.close(),
    });
}

// ---- Gecko ----------------------------------------------------------------

// Phones draw overlay scrollbars; headless Firefox on Linux would take
// 12 px of a 360 px page for a classic one.
const FIREFOX_PREFS = {
    'ui.useOverlayScrollbars': 1,
    'widget.gtk.overlay-scrollbars.enabled': true,
    'intl.accept_languages': 'pt-BR',
};

// With a profile, its folder keeps the browser's data from one launch to
// the next, and the one context is the browser's own.
// The scheme pages are told, whatever the system's: 0 dark, 1 light.
const FIREFOX_SCHEMES = { dark: 0, light: 1 };

async function launchFirefox({ prefs = {}, profile, colorScheme } = {}) {
    const scheme = colorScheme ? { 'layout.css.prefers-color-scheme.content-override': FIREFOX_SCHEMES[colorScheme] } : {};
    const browser = await retry('Firefox', 3, () => puppeteer.launch({
        browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true,
        extraPrefsFirefox: { ...FIREFOX_PREFS, ...scheme, ...prefs }, timeout: LAUNCH_WAIT, protocolTimeout: 60_000,
        ...(profile ? { userDataDir: profile } : {}),
    }));
    const version = (await browser.version()).replace('firefox/', 'Firefox ESR ');
    return engineOf('firefox', {
        version,
        async newContext({ width = 1280, height = 800, beforeLoad }) {
            const context = profile
                ? { newPage: () => browser.newPage(), close: () => browser.close() }
                : await browser.createBrowserContext();
            return {
                async open(url, { until } = {}) {
                    const page = await context.newPage();
                    page.setDefaultTimeout(WAIT);
                    page.setDefaultNavigationTimeout(READY_WAIT);
                    await page.setViewport({ width, height });
                    await page.evaluateOnNewDocument(watchPage);
                    if (beforeLoad)
                        await page.evaluateOnNewDocument(beforeLoad);
                    const tab = driverTab(page, {
                        async key(name) {
                            const [last, ...held] = name.split('+').reverse();
                            for (const k of held)
                                await page.keyboard.down(k);
                            await page.keyboard.press(last.length === 1 ? last.toLowerCase() : last);
                            for (const k of held.reverse())
                                await page.keyboard.up(k);
                        },
                        resize: (w, h) => page.setViewport({ width: w, height: h }),
                        upload: async (selector, file) => (await page.$(selector)).uploadFile(file),
                        // Puppeteer's navigation waits at least for the
                        // document's end: it is left to run, and the page
                        // is there once it answers at its address.
                        async send(target) {
                            page.goto(target).catch(() => {});
                            const address = new URL(target).href;
                            await poll(() => page.evaluate(() => location.href).then(href => href === address, () => false),
                                { what: `the page at ${address}` });
                        },
                    });
                    await tab.open(url, until);
                    return tab;
                },
                close: () => context.close(),
            };
        },
        // A profile's context has closed the browser already.
        close: async () => {
            if (browser.connected)
                await browser.close();
        },
    });
}

// ---- WebKit ---------------------------------------------------------------

export async function stopProcess(child) {
    if (child.exitCode !== null || child.signalCode !== null)
        return;
    const gone = new Promise(resolve => { child.once('exit', resolve); });
    child.kill('SIGTERM');
    const timer = setTimeout(() => child.kill('SIGKILL'), 5_000);
    await gone;
    clearTimeout(timer);
}

// An X server on a display it picks itself, ready once it names it; tall
// enough for a full-page screenshot of a phone's page.
// The X screen WebKit's windows live on: as tall as the tallest window a
// whole-page screenshot makes.
const SCREEN = { width: 1280, height: 4000 };

export function startXvfb() {
    return retry('Xvfb', 3, () => new Promise((resolve, reject) => {
        const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${SCREEN.width}x${SCREEN.height}x24`, '-nolisten', 'tcp'],
            { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
        let text = '';
        const fail = error => { clearTimeout(timer); stopProcess(xvfb).then(() => reject(error)); };
        const timer = setTimeout(() => fail(new Error('Xvfb named no display in 10 s')), 10_000);
        xvfb.once('error', fail);
        xvfb.once('exit', code => fail(new Error(`Xvfb exited (${code})`)));
        xvfb.stdio[3].on('data', data => {
            text += data;
            if (text.includes('\n')) {
                clearTimeout(timer);
                xvfb.removeAllListeners('exit');
                resolve({ display: `:${text.trim()}`, stop: () => stopProcess(xvfb) });
            }
        });
    }));
}

// The browser's helper processes may still be writing into its folder for
// a moment after it has gone: removed once they have let go.
function removeHome(home) {
    return poll(() => {
        try {
            fs.rmSync(home, { recursive: true, force: true });
            return true;
        } catch (error) {
            if (error.code === 'ENOTEMPTY' || error.code === 'EBUSY')
                return false;
            throw error;
        }
    }, { timeout: 20_000, what: `the browser to let go of ${home}` });
}

// A folder of its own for the browser's data, so that no run sees another's.
// No shader cache: the drawing process would go on writing it after the
// browser has gone.
// WebKitGTK tells pages the scheme of the GTK theme: Adwaita's dark variant
// for a dark one, the system's (light here) else.
export function webkitEnvironment(display, home, colorScheme) {
    return {
        ...process.env, DISPLAY: display, HOME: home, XDG_DATA_HOME: path.join(home, 'data'),
        XDG_CACHE_HOME: path.join(home, 'cache'), XDG_CONFIG_HOME: path.join(home, 'config'),
        MESA_SHADER_CACHE_DISABLE: 'true', ...(colorScheme === 'dark' ? { GTK_THEME: 'Adwaita:dark' } : {}),
    };
}

const WEBDRIVER_KEYS = { Enter: '\uE007', Escape: '\uE00C', ArrowLeft: '\uE012', ArrowRight: '\uE014', Control: '\uE009' };
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

async function startWebDriver(display, home, colorScheme) {
    return retry('WebKitWebDriver', 3, async () => {
        const port = await freePort();
        const child = spawn('WebKitWebDriver', [`--port=${port}`, '--replace-on-new-session'],
            { stdio: 'ignore', env: webkitEnvironment(display, home, colorScheme) });
        const base = `http://127.0.0.1:${port}`;
        try {
            await poll(() => fetch(`${base}/status`).then(r => r.ok, () => false), { what: 'WebKitWebDriver' });
        } catch (error) {
            await stopProcess(child);
            throw error;
        }
        return { child, base };
    });
}

async function launchWebKit({ profile, colorScheme } = {}) {
    if (profile)
        throw new Error("WebKit's driver starts every session with no data: it cannot keep a profile");
    const xvfb = await startXvfb();
    const home = fs.mkdtempSync(path.join(os.tmpdir(), 'quintaro-webkit-'));
    let driver;
    try {
        driver = await startWebDriver(xvfb.display, home, colorScheme);
    } catch (error) {
        await xvfb.stop();
        await removeHome(home);
        throw error;
    }

    // A command that gets no answer fails, naming itself, well within a
    // test's own time limit.
    async function command(method, where, body) {
        const response = await fetch(driver.base + where, {
            method, headers: { 'Content-Type': 'application/json' },
            body: body === undefined ? undefined : JSON.stringify(body), signal: AbortSignal.timeout(30_000),
        }).catch(error => {
            throw new Error(`WebDriver ${method} ${where.replace(/^\/session\/[^/]+/, '')}: ${error.message}`);
        });
        const { value } = await response.json();
        if (value?.error)
            throw new Error(`WebDriver ${method} ${where.replace(/^\/session\/[^/]+/, '')}: ${value.error}: ${value.message}`);
        return value;
    }

    let version = 'WebKitGTK';
    let session = null;
    const endSession = async () => {
        if (session)
            await command('DELETE', `/session/${session}`).catch(() => {});
        session = null;
    };
    return engineOf('webkit', {
        get version() { return version; },
        // A context is a session of its own: a browser with no data.
        async newContext({ width = 1280, height = 800 }) {
            await endSession();
            const started = await retry('MiniBrowser', 3, () => command('POST', '/session', {
                capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation', '--full-screen'] } } },
            }));
            const id = started.sessionId;
            session = id;
            version = `WebKitGTK ${started.capabilities.browserVersion}`;
            const S = `/session/${id}`;
            await command('POST', `${S}/timeouts`, { script: 25_000, pageLoad: 25_000 });
            let current = await command('GET', `${S}/window`);
            let unused = current;
            return {
                async open(url, { until } = {}) {
                    const handle = unused ?? (await command('POST', `${S}/window/new`, { type: 'tab' })).handle;
                    unused = null;
                    const size = { width, height };
                    const on = async () => {
                        if (current !== handle) {
                            await command('POST', `${S}/window`, { handle });
                            current = handle;
                        }
                    };
                    const find = async selector => {
                        await on();
                        return (await command('POST', `${S}/element`, { using: 'css selector', value: selector }))[ELEMENT];
                    };
                    // The window's size is the viewport's plus what the window
                    // draws around it, which can change as it goes full screen:
                    // it is set again from what the page reports until they agree.
                    // WebDriver takes whole pixels within the screen, and a look
                    // taken mid-way through a change can report anything: each
                    // correction is rounded and kept within the screen.
                    const resize = async (w, h) => {
                        await on();
                        let rect = await command('POST', `${S}/window/rect`, { width: w, height: h });
                        const within = (value, most) => Math.min(most, Math.max(1, Math.round(value)));
                        await poll(async () => {
                            const [iw, ih] = await command('POST', `${S}/execute/sync`, { script: 'return [innerWidth, innerHeight]', args: [] });
                            if (iw === w && ih === h)
                                return true;
                            rect = await command('POST', `${S}/window/rect`, {
                                width: within(rect.width + w - iw, SCREEN.width), height: within(rect.height + h - ih, SCREEN.height),
                            });
                            return false;
                        }, { what: `a viewport of ${w} × ${h}` });
                        Object.assign(size, { width: w, height: h });
                    };
                    const tab = new Tab({
                        async run(source) {
                            await on();
                            const script = `const done = arguments[arguments.length - 1];
                                Promise.resolve().then(() => ${source}).then(v => done({ ok: v }), e => done({ error: String((e && e.stack) || e) }));`;
                            const result = await command('POST', `${S}/execute/async`, { script, args: [] });
                            if (result.error !== undefined)
                                throw new Error(result.error);
                            return result.ok;
                        },
                        async goto(target) {
                            await on();
                            await command('POST', `${S}/url`, { url: target });
                        },
                        async reload() {
                            await on();
                            await command('POST', `${S}/refresh`, {});
                        },
                        send() {
                            throw new Error("WebKit's driver waits for a page's end: it cannot open one still arriving");
                        },
                        // To the middle of the view first, as a user scrolls to
                        // what they tap: WebDriver would leave it under the
                        // page's sticky tab bar.
                        async click(selector) {
                            const element = await find(selector);
                            await command('POST', `${S}/execute/sync`, {
                                script: "arguments[0].scrollIntoView({ block: 'center', inline: 'center' });",
                                args: [{ [ELEMENT]: element }],
                            });
                            await command('POST', `${S}/element/${element}/click`, {});
                        },
                        async type(selector, text) {
                            await command('POST', `${S}/element/${await find(selector)}/value`, { text });
                        },
                        // A file input takes the file's path as its keys.
                        async upload(selector, file) {
                            await command('POST', `${S}/element/${await find(selector)}/value`, { text: file });
                        },
                        async key(name) {
                            await on();
                            const parts = name.split('+').map(k => WEBDRIVER_KEYS[k] ?? k.toLowerCase());
                            const actions = [...parts.map(value => ({ type: 'keyDown', value })),
                                ...[...parts].reverse().map(value => ({ type: 'keyUp', value }))];
                            await command('POST', `${S}/actions`, { actions: [{ type: 'key', id: 'keyboard', actions }] });
                        },
                        resize,
                        // WebDriver shoots the viewport: for the whole page the
                        // window is made as tall as the page.
                        async screenshot(file, whole) {
                            const { width: w, height: h } = size;
                            const tall = whole ? Math.min(SCREEN.height, await tab.evaluate(() => document.documentElement.scrollHeight)) : h;
                            if (tall > h)
                                await resize(w, tall);
                            await on();
                            fs.writeFileSync(file, Buffer.from(await command('GET', `${S}/screenshot`), 'base64'));
                            if (tall > h)
                                await resize(w, h);
                        },
                        async close() {
                            await on();
                            await command('DELETE', `${S}/window`);
                            current = null;
                        },
                    });
                    await resize(width, height);
                    await tab.open(url, until);
                    return tab;
                },
                async close() {
                    if (session === id)
                        await endSession();
                },
            };
        },
        async close() {
            await endSession();
            await stopProcess(driver.child);
            await xvfb.stop();
            await removeHome(home);
        },
    });
}

// `options.prefs`: Firefox's preferences beyond the driver's own;
// `options.colorScheme`: 'dark' or 'light' (the default), in every engine;
// `options.profile`: a folder that keeps the browser's data between
// launches (Chromium and Firefox).
export function launchEngine(name = engineName, options = {}) {
    return { chromium: launchChromium, firefox: launchFirefox, webkit: launchWebKit }[name](options);
}

// What a test file of the pages' behaviour starts with: the engine, and the
// built site served on the loopback, both ended when the file's tests are.
export async function engineAndSite() {
    const engine = await launchEngine();
    const server = await startServer(site);
    // The server stops even when the engine fails to end: a server left
    // listening would keep the run going for ever.
    after(async () => {
        try {
            await engine.close();
        } finally {
            await server.stop();
        }
    }, { timeout: 60_000 });
    return { engine, server };
}

// What MiniBrowser, run as a user runs it (no automation, whose sessions
// have no console channel), writes of the console of `url`, until `done()`
// says the page has gone as far as wanted.
export async function miniBrowserConsole(url, done, { timeout = 30_000 } = {}) {
    return retry('MiniBrowser', 2, async () => {
        const xvfb = await startXvfb();
        const home = fs.mkdtempSync(path.join(os.tmpdir(), 'quintaro-minibrowser-'));
        // Line-buffered, so that each message is out as it is written, not
        // held in a buffer that a browser ended by a signal never writes.
        const env = webkitEnvironment(xvfb.display, home);
        const browser = spawn('stdbuf', ['-oL', '-eL', MINIBROWSER, '--enable-write-console-messages-to-stdout=true', url],
            { stdio: ['ignore', 'pipe', 'pipe'], env });
        let output = '';
        browser.stdout.on('data', data => { output += data; });
        browser.stderr.on('data', data => { output += data; });
        try {
            await poll(() => browser.exitCode !== null || done(), { timeout, what: `MiniBrowser to load ${url}` });
            if (browser.exitCode !== null)
                throw new Error(`MiniBrowser exited (${browser.exitCode}): ${output}`);
        } finally {
            await stopProcess(browser);
            await xvfb.stop();
            await removeHome(home);
        }
        return output.split('\n').filter(line => line.startsWith('CONSOLE'));
    });
}
