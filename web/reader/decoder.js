// The page's side of the barcode decoder: the worker is started on the first
// image to read, not before, so that the page works before the decoder's
// megabyte has arrived. Where the service worker keeps the app, the decoder
// is started only once it holds the reader's files.
let decoderWorker = null;
let decoderRequestCount = 0;
const decoderRequests = new Map();  // request number -> { resolve, reject }

// The reader is not on the phone yet, and the network is not there to
// bring it.
export class ReaderNotKept extends Error {}

// The longest the page waits for the service worker's answer: the worker
// gives a stalled download up sooner, but may itself not answer.
const READER_WAIT_MS = 12_000;

// Asks the service worker to keep the reader (it fetches what it lacks):
// { kept }, and when not kept, whether its server answered (`reachable`).
// Where no service worker keeps the app, the reader comes from the network.
export function keepReader() {
    const worker = navigator.serviceWorker?.controller;
    if (!worker)
        return Promise.resolve({ kept: true });
    return new Promise(resolve => {
        const channel = new MessageChannel();
        const timer = setTimeout(() => resolve({ kept: false, reachable: false }), READER_WAIT_MS);
        channel.port1.onmessage = ({ data }) => {
            clearTimeout(timer);
            resolve({ kept: data?.kept === true, reachable: data?.reachable === true });
        };
        worker.postMessage('keep-reader', [channel.port2]);
    });
}

// The worker is let go whenever it fails, by its error event or by an
// answer saying so (its module not loaded, say): every image waiting is
// refused, and the next one starts it anew.
function stopDecoder(reason) {
    decoderWorker?.terminate();
    decoderWorker = null;
    for (const request of decoderRequests.values())
        request.reject(reason);
    decoderRequests.clear();
}

function startDecoder() {
    decoderWorker = new Worker('reader/decoder-worker.js');
    decoderWorker.addEventListener('message', ({ data }) => {
        const request = decoderRequests.get(data.id);
        decoderRequests.delete(data.id);
        if (data.error === undefined) {
            request?.resolve(data.codes);
            return;
        }
        const reason = new Error(data.error);
        request?.reject(reason);
        stopDecoder(reason);
    });
    decoderWorker.addEventListener('error', event => {
        event.preventDefault();
        stopDecoder(new Error('the decoder did not start'));
    });
}

// The codes in an ImageData, each { text, format, position }, where
// position has the corners topLeft, topRight, bottomRight and bottomLeft.
// The image's pixels are handed to the worker, not copied.
export async function decodeImage(image) {
    if (!decoderWorker) {
        const reader = await keepReader();
        if (!reader.kept)
            throw reader.reachable ? new Error("the code reader's files are not whole on the server") : new ReaderNotKept('the code reader is not kept');
        // Another image may have started it meanwhile.
        if (!decoderWorker)
            startDecoder();
    }
    const id = ++decoderRequestCount;
    return new Promise((resolve, reject) => {
        decoderRequests.set(id, { resolve, reject });
        decoderWorker.postMessage({ id, image }, [image.data.buffer]);
    });
}
