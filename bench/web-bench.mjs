// The web app's figures, in Debian's Chromium (a benchmark: it reports, it
// never fails on a time). Run after scripts/web-test.sh (which installs the
// packages and builds the site):
//   node bench/web-bench.mjs            RUNS=5 by default
//   node bench/web-bench.mjs SITE…      built sites side by side (another
//       tree's build-web/site, say): a first visit (4x CPU, Slow 4G as
//       DevTools emulates it) and Baixa's next frame (4x CPU, typical
//       fields), medians of RUNS in each of ROUNDS rounds (3 by default),
//       the sites taking turns in each round, in an order that turns too;
//       ONLY=visit or ONLY=frame for one of the two
// (bench/reader-bench.mjs has the figures of the barcode reader).
// - sizes: the module and the site, raw and gzip-compressed;
// - bytes sent on a first visit, compressed as a web server sends them, by
//   the time Baixa works, until the page is kept for use offline (the
//   service worker controls it), and then for the code reader, kept apart;
// - navigation to a working Baixa under 4x CPU slowdown and a "Slow 4G"
//   network, first visit and a start from the installed app;
// - Baixa to the box laid out and to the next frame, typical fields and a
//   100,000-character field, with the longest main-thread block.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { filesUnder, launch, newContext, phones, poll, root, site, startServer } from '../tests/web/harness.mjs';

const runs = Number(process.env.RUNS ?? 5);
// "Slow 4G" is 150 ms and 1.6 / 0.75 Mbit/s on the wire. DevTools emulates
// it per request, with 150 ms × 3.75 for what a connection's round trips
// add, as Lighthouse does; the bare 150 ms per request is shown too.
const PROFILES = {
    'Slow 4G as DevTools emulates it (562.5 ms per request)': { offline: false, latency: 562.5, downloadThroughput: 180_000, uploadThroughput: 84_375 },
    'Slow 4G, 150 ms per request': { offline: false, latency: 150, downloadThroughput: 200_000, uploadThroughput: 93_750 },
};

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = bytes => `${(bytes / 1000).toFixed(1)} KB`;
const ms = value => `${value.toFixed(1)} ms`;

function sizes() {
    const files = filesUnder(site);
    const size = f => fs.statSync(path.join(site, f)).size;
    const gzip = file => zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
    const raw = files.reduce((sum, f) => sum + size(f), 0);
    const compressed = files.reduce((sum, f) => sum + (f.endsWith('.png') ? size(f) : gzip(path.join(site, f))), 0);
    const wasm = path.join(root, 'build-web/wasm/quintaro.wasm');
    console.log(`module: ${kb(fs.statSync(wasm).size)}, ${kb(gzip(wasm))} gzipped`);
    console.log(`page, all in index.html: ${kb(size('index.html'))}, ${kb(gzip(path.join(site, 'index.html')))} gzipped`);
    console.log(`site: ${files.length} files, ${kb(raw)}, ${kb(compressed)} compressed (PNGs as they are)`);
}

async function throttled(page, network) {
    const session = await page.context().newCDPSession(page);
    await session.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', network);
}

const readyAt = page => page.evaluate(() => performance.getEntriesByName('quintaro-ready')[0].startTime);

// `onlyReady`: the time to a working Baixa alone, for sites whose worker
// keeps other files.
async function firstVisit(browser, server, throttle, { onlyReady = false } = {}) {
    const context = await newContext(browser, { ...phones[0].options });
    const page = await context.newPage();
    if (throttle)
        await throttled(page, throttle);
    const sentBefore = server.bytesSent;
    await page.goto(server.origin);
    await page.waitForFunction(() => 'ready' in document.documentElement.dataset, null, { timeout: 60_000 });
    const ready = await readyAt(page);
    const bytesToReady = server.bytesSent - sentBefore;
    if (onlyReady) {
        await context.close();
        return { ready };
    }
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60_000 });
    const bytes = server.bytesSent - sentBefore;
    await poll(() => page.evaluate(async () => (await Promise.all(['reader/decoder-worker.js', 'reader/zxing-reader.js', 'reader/zxing_reader.wasm']
        .map(file => caches.match(new URL(file, location.href).href)))).every(Boolean)), { timeout: 120_000, what: 'the reader to be kept' });
    const readerBytes = server.bytesSent - sentBefore - bytes;
    // The next start: the app installed, the same throttling.
    const again = await context.newPage();
    if (throttle)
        await throttled(again, throttle);
    await again.goto(server.origin);
    await again.waitForFunction(() => 'ready' in document.documentElement.dataset, null, { timeout: 60_000 });
    const installed = await readyAt(again);
    await context.close();
    return { ready, bytesToReady, bytes, readerBytes, installed };
}

// Baixa clicked in the page itself: to the box laid out (the handler and
// layout, forced), and to the frame after it.
async function baixaTimes(page, obs) {
    return page.evaluate(async text => {
        const input = document.getElementById('edtObs');
        input.value = text;
        input.dispatchEvent(new Event('input', { bubbles: true }));
        // What typing changed is on screen, as it is by the time a finger
        // reaches Baixa.
        await new Promise(resolve => setTimeout(resolve, 100));
        const button = document.getElementById('btnBaixa');
        const box = document.getElementById('memBaixa');
        let longest = 0;
        const observer = new PerformanceObserver(list => {
            for (const entry of list.getEntries())
                longest = Math.max(longest, entry.duration);
        });
        observer.observe({ type: 'longtask' });
        // The frame is asked for before the click: the task timed is the
        // first after that frame, ahead of any the page leaves for later.
        const drawn = new Promise(resolve => requestAnimationFrame(() => {
            const channel = new MessageChannel();
            channel.port1.onmessage = resolve;
            channel.port2.postMessage(null);
        }));
        const start = performance.now();
        button.click();
        void box.scrollHeight;
        const laidOut = performance.now() - start;
        await drawn;
        const frame = performance.now() - start;
        await new Promise(resolve => setTimeout(resolve, 100));
        observer.disconnect();
        return { laidOut, frame, longest };
    }, obs);
}

async function baixa(browser, server, { throttle, long = true }) {
    const context = await newContext(browser, { ...phones[0].options });
    const page = await context.newPage();
    await page.goto(server.origin);
    await page.waitForFunction(() => 'ready' in document.documentElement.dataset);
    if (throttle)
        await (await context.newCDPSession(page)).send('Emulation.setCPUThrottlingRate', { rate: 4 });
    for (const id of ['edtTecnico', 'edtMatRet', 'edtMatUtil', 'edtPAC', 'edtPorta', 'edtDown1', 'edtUp1'])
        await page.fill(`#${id}`, id === 'edtTecnico' ? 'Maria Aparecida dos Santos' : '12,5');
    // Each kind of Baixa after one of its own kind, as a technician's
    // follow each other, and each with a text of its own, so that every
    // one changes the box.
    const results = { typical: [], long: [] };
    for (let i = 0; i < runs; ++i)
        results.typical.push(await baixaTimes(page, `Cliente ausente, vizinho recebeu (${i})`));
    for (let i = 0; i < (long ? runs : 0); ++i)
        results.long.push(await baixaTimes(page, `${'palavra '.repeat(12_500)}(${i})`));
    await context.close();
    return results;
}

// Each site's medians, round by round, and their spread.
async function compare(browser, folders) {
    const rounds = Number(process.env.ROUNDS ?? 3);
    const servers = await Promise.all(folders.map(folder => startServer(path.resolve(folder), { compress: true })));
    const figures = folders.map(() => ({ visit: [], frame: [] }));
    const network = Object.values(PROFILES)[0];
    try {
        for (let round = 0; round < rounds; ++round) {
            for (let turn = 0; turn < folders.length; ++turn) {
                const i = (turn + round) % folders.length;
                const said = [`round ${round + 1}, ${folders[i]}:`];
                if (process.env.ONLY !== 'frame') {
                    const visits = [];
                    for (let run = 0; run < runs; ++run)
                        visits.push((await firstVisit(browser, servers[i], network, { onlyReady: true })).ready);
                    figures[i].visit.push(median(visits));
                    said.push(`first visit ${ms(median(visits))}`);
                }
                if (process.env.ONLY !== 'visit') {
                    const { typical } = await baixa(browser, servers[i], { throttle: true, long: false });
                    figures[i].frame.push(median(typical.map(r => r.frame)));
                    said.push(`Baixa's next frame ${ms(median(typical.map(r => r.frame)))}`);
                }
                console.log(said.join(' '));
            }
        }
    } finally {
        await Promise.all(servers.map(each => each.stop()));
    }
    const spread = list => (list.length > 0 ? `${ms(Math.min(...list))}–${ms(Math.max(...list))}` : '-');
    for (const [i, folder] of folders.entries())
        console.log(`${folder}, medians of ${runs} in ${rounds} rounds: first visit ${spread(figures[i].visit)}, Baixa's next frame at 4x CPU ${spread(figures[i].frame)}`);
}

const folders = process.argv.slice(2);
if (folders.length > 0) {
    const browser = await launch();
    try {
        await compare(browser, folders);
    } finally {
        await browser.close();
    }
    process.exit(0);
}

sizes();
const browser = await launch();
const server = await startServer(site, { compress: true });
try {
    const plain = await firstVisit(browser, server, null);
    console.log(`first visit: ${kb(plain.bytesToReady)} sent (compressed) by the time Baixa works; ${kb(plain.bytes)} until the page is kept for use offline; then ${kb(plain.readerBytes)} for the code reader, kept apart`);
    console.log(`navigation to a working Baixa, unthrottled: first visit ${ms(plain.ready)}, installed ${ms(plain.installed)}`);
    for (const [name, network] of Object.entries(PROFILES)) {
        const visits = [];
        for (let i = 0; i < runs; ++i)
            visits.push(await firstVisit(browser, server, network));
        console.log(`  4x CPU, ${name}, median of ${runs}: first visit ${ms(median(visits.map(v => v.ready)))}, installed ${ms(median(visits.map(v => v.installed)))}`);
    }
    for (const throttle of [false, true]) {
        const { typical, long } = await baixa(browser, server, { throttle });
        const row = (name, list) => `${name}: laid out ${ms(median(list.map(r => r.laidOut)))}, next frame ${ms(median(list.map(r => r.frame)))}, longest block ${ms(Math.max(...list.map(r => r.longest)))}`;
        console.log(`Baixa${throttle ? ', 4x CPU' : ''}, median of ${runs}:`);
        console.log(`  ${row('typical fields', typical)}`);
        console.log(`  ${row('100,000-character field', long)}`);
    }
} finally {
    await browser.close();
    await server.stop();
}
