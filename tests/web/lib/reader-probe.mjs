// What the code reader's worker is let do, seen from inside it: a site
// whose decoder (reader/zxing-reader.js, which the reader's worker imports)
// is a probe that tries a fetch to a second host, one of the reader's own
// files, a WebAssembly module and code made from a string, and answers the
// first image with what came of each. The site is
// stamped as a version is, so that the service worker keeps and serves it.
import fs from 'node:fs';
import path from 'node:path';

import { stampedSite } from './versions.mjs';

// In the reader's worker, in place of zxing-wasm: `elsewhere` is the second
// host's origin. "done" went through; "refused" did not.
function probe(elsewhere) {
    const tried = async run => {
        try {
            await run();
            return 'done';
        } catch {
            return 'refused';
        }
    };
    // The smallest module: its magic number and version.
    const MODULE = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0]);
    self.ZXingWASM = {
        prepareZXingModule() {},
        async readBarcodes() {
            const outcome = {
                elsewhere: await tried(() => fetch(`${elsewhere}/from-the-reader`, { mode: 'no-cors' })),
                ownFile: await tried(() => fetch('zxing-cpp-LICENSE.txt')),
                webAssembly: await tried(() => WebAssembly.compile(MODULE)),
                codeFromText: await tried(() => new Function('return 1')()),
            };
            return [{ isValid: true, text: JSON.stringify(outcome), format: 'probe', position: null }];
        },
    };
}

// What the policy lets through, and what it refuses.
export const ALLOWED = { elsewhere: 'refused', ownFile: 'done', webAssembly: 'done', codeFromText: 'refused' };

// The built site with the probe as its decoder, in `scratch/<version>`.
export function probeSite(scratch, elsewhere, version = '1.0.0') {
    return stampedSite(scratch, version, stage => {
        fs.writeFileSync(path.join(stage, 'reader/zxing-reader.js'), `(${probe})(${JSON.stringify(elsewhere)});\n`);
    }).next;
}

// In the page: the reader's worker started as the page starts it and given
// an image; what the probe found.
export function askProbe() {
    return new Promise((resolve, reject) => {
        const worker = new Worker('reader/decoder-worker.js');
        worker.onmessage = ({ data }) => {
            worker.terminate();
            if (data.error !== undefined)
                reject(new Error(data.error));
            else
                resolve(JSON.parse(data.codes[0].text));
        };
        worker.onerror = () => reject(new Error('the reader\'s worker did not start'));
        worker.postMessage({ id: 1, image: new ImageData(8, 8) });
    });
}

// What the engine reports of the policy's refusals inside the worker
// (Chromium on its console, Gecko as a page error); anything else is a
// fault.
export const notARefusal = error => !/Content[- ]Security[- ]Policy|Refused to|content blocked|NetworkError|Failed to fetch/i.test(error);
