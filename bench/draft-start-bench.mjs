// A start of the installed app with a draft in its storage, against one
// without, in Debian's Chromium (a benchmark: it reports, it never fails on
// a time). Run after scripts/web-test.sh, which builds the site:
//   node bench/draft-start-bench.mjs     RUNS=7 by default, CPU=4 (slowdown)
// For each planted draft: from navigation to the page ready (its own mark),
// and to the first frame drawn after it, which is where the layout of a
// long restored text lands; medians. Each start finds the draft as planted
// (read whole, once), but for "the start after it".
import { launch, newContext, phones, site, startServer } from '../tests/web/lib/harness.mjs';

const runs = Number(process.env.RUNS ?? 7);
const cpu = Number(process.env.CPU ?? 4);
const KEY = 'quintaro /';

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Each draft as the page stores it (the version before's shape, which this
// one reads), made in the page from its description.
const page = (fields, lines = []) => ({ changedAt: 0, value: { kind: 'skManu', fields, lines } });
const DRAFTS = [
    { name: 'no draft', parts: null },
    {
        name: 'a typical draft: three pages typed, a Baixa',
        parts: {
            pgFTTH: page({ Tecnico: 'Ana Lima', MatUtil: 'ZTEGC1234567, cabo drop 80 m', PAC: '12', Porta: '4', Obs: 'cliente pediu retorno à tarde' },
                Array.from({ length: 16 }, (_, i) => `Linha ${i}: texto`)),
            pgPAC: page({ Tecnico: 'Ana Lima', Obs: 'ok' }),
            pgRADIO: page({ Tecnico: 'Ana Lima', Sinal: '-60', CCQ: '90' }),
        },
    },
    { name: 'a closing text of 1,000,000 lines (not put back): the start that finds it', parts: { pgFTTH: page({ Tecnico: 'Ana' }, { repeat: 1_000_000, line: 'a' }) } },
    { name: 'the same: the start after it', parts: { pgFTTH: page({ Tecnico: 'Ana' }, { repeat: 1_000_000, line: 'a' }) }, after: true },
    { name: 'Observações of 100,000 characters', parts: { pgFTTH: page({ Obs: { repeat: 50_000, text: 'a ' } }) } },
    { name: 'Observações of 1,000,000 characters (the most a paste puts in)', parts: { pgFTTH: page({ Obs: { repeat: 500_000, text: 'a ' } }) } },
    { name: 'Observações of 4,000,000 characters (typed past the logic\'s limit)', parts: { pgFTTH: page({ Obs: { repeat: 2_000_000, text: 'a ' } }) } },
];

// In the page: the draft written, its long values made there.
function plant({ key, parts }) {
    const made = value => {
        if (value && typeof value === 'object' && 'repeat' in value)
            return 'line' in value ? new Array(value.repeat).fill(value.line) : value.text.repeat(value.repeat);
        if (value && typeof value === 'object' && !Array.isArray(value))
            return Object.fromEntries(Object.entries(value).map(([name, each]) => [name, made(each)]));
        return value;
    };
    localStorage.clear();
    if (!parts)
        return;
    const now = Date.now();
    const stored = Object.fromEntries(Object.entries(made(parts)).map(([part, entry]) => [part, { ...entry, changedAt: now }]));
    localStorage.setItem(key, JSON.stringify({ shown: 'pgFTTH', parts: stored }));
}

// The first frame drawn once the page is ready: the frame after the one
// whose callbacks first find it ready.
function watchFirstFrame() {
    const tick = () => {
        if (!('ready' in document.documentElement.dataset)) {
            requestAnimationFrame(tick);
            return;
        }
        requestAnimationFrame(() => { window.quintaroFirstFrame = performance.now(); });
    };
    requestAnimationFrame(tick);
}

const browser = await launch();
const server = await startServer(site);
try {
    const context = await newContext(browser, { ...phones[0].options });
    await context.addInitScript(watchFirstFrame);
    const setup = await context.newPage();
    await setup.goto(server.origin);
    console.log(`Chromium ${browser.version()}, ${cpu}x CPU slowdown, medians of ${runs}: ready / first frame after it`);
    for (const draft of DRAFTS) {
        const ready = [];
        const frame = [];
        for (let run = 0; run < runs; ++run) {
            await setup.evaluate(plant, { key: KEY, parts: draft.parts });
            if (draft.after) {
                const first = await context.newPage();
                await first.goto(server.origin, { timeout: 120_000 });
                await first.waitForFunction(() => window.quintaroFirstFrame !== undefined, null, { timeout: 120_000, polling: 100 });
                await first.close();
            }
            const tab = await context.newPage();
            const session = await context.newCDPSession(tab);
            await session.send('Emulation.setCPUThrottlingRate', { rate: cpu });
            await tab.goto(server.origin, { timeout: 120_000 });
            await tab.waitForFunction(() => window.quintaroFirstFrame !== undefined, null, { timeout: 120_000, polling: 100 });
            ready.push(await tab.evaluate(() => performance.getEntriesByName('quintaro-ready')[0].startTime));
            frame.push(await tab.evaluate(() => window.quintaroFirstFrame));
            await tab.close();
        }
        console.log(`${draft.name}: ${median(ready).toFixed(0)} ms / ${median(frame).toFixed(0)} ms`);
    }
} finally {
    await browser.close();
    await server.stop();
}
