// The barcode reader's figures, in Debian's Chromium (a benchmark: it
// reports, it never fails on a time). Run after scripts/web-test.sh (which
// installs the packages, builds the site and makes the test labels):
//   node bench/reader-bench.mjs         RUNS=5 by default
// - the decoder's size, raw and gzip-compressed;
// - one 1280 × 720 frame of a label decoded by the page's worker, median of
//   20, at 1× and 4× CPU;
// - "Ler código" pressed to MAC ANM filled, with Chromium's camera fed a
//   video of a label: the first read of a page (the worker and its module
//   started) and a later one, at 1× and 4× CPU.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { launch, newContext, phones, site, startServer } from '../tests/web/lib/harness.mjs';
import { makeLabels } from '../tests/web/lib/labels.mjs';

const runs = Number(process.env.RUNS ?? 5);
const FRAMES = 20;
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = bytes => `${(bytes / 1000).toFixed(1)} KB`;
const ms = value => `${value.toFixed(1)} ms`;

const labels = makeLabels();

function decoderSize() {
    const files = ['reader/decoder-worker.js', 'reader/zxing-reader.js', 'reader/zxing_reader.wasm'];
    const raw = files.reduce((sum, f) => sum + fs.statSync(path.join(site, f)).size, 0);
    const gzip = files.reduce((sum, f) => sum + zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length, 0);
    console.log(`decoder (${files.join(', ')}): ${kb(raw)}, ${kb(gzip)} gzipped`);
}

async function cpu(page, rate) {
    await (await page.context().newCDPSession(page)).send('Emulation.setCPUThrottlingRate', { rate });
}

// The label's still decoded again and again by a worker of the page's own.
async function frameTimes(browser, server, rate) {
    const context = await newContext(browser, { ...phones[0].options });
    const page = await context.newPage();
    await page.goto(server.origin);
    await page.waitForFunction(() => 'ready' in document.documentElement.dataset);
    await cpu(page, rate);
    const times = await page.evaluate(async ([base64, count]) => {
        const bytes = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
        const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
        const canvas = document.createElement('canvas');
        [canvas.width, canvas.height] = [picture.width, picture.height];
        const context2d = canvas.getContext('2d');
        context2d.drawImage(picture, 0, 0);
        const worker = new Worker('reader/decoder-worker.js');
        const decode = () => new Promise((resolve, reject) => {
            worker.onmessage = ({ data }) => (data.error ? reject(new Error(data.error)) : resolve(data.codes));
            const image = context2d.getImageData(0, 0, canvas.width, canvas.height);
            worker.postMessage({ id: 1, image }, [image.data.buffer]);
        });
        const first = await decode();  // the module compiled and started
        if (first.length !== 1)
            throw new Error(`read ${first.length} codes`);
        const each = [];
        for (let i = 0; i < count; ++i) {
            const start = performance.now();
            await decode();
            each.push(performance.now() - start);
        }
        worker.terminate();
        return each;
    }, [fs.readFileSync(labels['mac-code128'].png).toString('base64'), FRAMES]);
    await context.close();
    return times;
}

// Pressed to filled, measured in the page: the field is looked at every frame.
async function readTimes(browser, server, rate) {
    const context = await newContext(browser, { ...phones[0].options });
    await context.grantPermissions(['camera'], { origin: server.origin });
    const page = await context.newPage();
    await page.goto(server.origin);
    await page.waitForFunction(() => 'ready' in document.documentElement.dataset);
    await page.click('#tab-pgMAC');
    await cpu(page, rate);
    const times = [];
    for (let i = 0; i < runs + 1; ++i) {
        times.push(await page.evaluate(() => new Promise(resolve => {
            const input = document.getElementById('edtMAC1');
            input.value = '';
            const start = performance.now();
            document.getElementById('btnLerMAC1').click();
            const look = () => (input.value === '' ? requestAnimationFrame(look) : resolve(performance.now() - start));
            look();
        })));
    }
    await context.close();
    return { first: times[0], later: times.slice(1) };
}

decoderSize();
const browser = await launch(['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream',
    `--use-file-for-fake-video-capture=${labels['mac-code128'].y4m}`]);
const server = await startServer(site);
try {
    for (const rate of [1, 4]) {
        const frames = await frameTimes(browser, server, rate);
        console.log(`${rate}x CPU: one 1280x720 frame decoded, median of ${FRAMES}: ${ms(median(frames))} (${ms(Math.min(...frames))} to ${ms(Math.max(...frames))})`);
        const firsts = [];
        const laters = [];
        for (let i = 0; i < runs; ++i) {
            const { first, later } = await readTimes(browser, server, rate);
            firsts.push(first);
            laters.push(...later);
        }
        console.log(`${rate}x CPU: Ler código to MAC ANM filled, median of ${runs}: first read of a page ${ms(median(firsts))}, later reads ${ms(median(laters))}`);
    }
} finally {
    await browser.close();
    await server.stop();
}
