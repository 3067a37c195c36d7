// The page's side of the barcode decoder: the worker is started on the first
// image to read, not before, so that the page works before the decoder's
// megabyte has arrived.
let decoderWorker = null;
let decoderRequestCount = 0;
const decoderRequests = new Map();  // request number -> { resolve, reject }

function startDecoder() {
    decoderWorker = new Worker('decoder-worker.js');
    decoderWorker.addEventListener('message', ({ data }) => {
        const request = decoderRequests.get(data.id);
        decoderRequests.delete(data.id);
        if (data.error === undefined)
            request?.resolve(data.codes);
        else
            request?.reject(new Error(data.error));
    });
    // The worker could not start (its files missing, say): every image
    // waiting is refused, and the next one starts it anew.
    decoderWorker.addEventListener('error', event => {
        event.preventDefault();
        decoderWorker.terminate();
        decoderWorker = null;
        for (const request of decoderRequests.values())
            request.reject(new Error('the decoder did not start'));
        decoderRequests.clear();
    });
}

// The codes in an ImageData, each { text, format, position }, where
// position has the corners topLeft, topRight, bottomRight and bottomLeft.
// The image's pixels are handed to the worker, not copied.
export function decodeImage(image) {
    if (!decoderWorker)
        startDecoder();
    const id = ++decoderRequestCount;
    return new Promise((resolve, reject) => {
        decoderRequests.set(id, { resolve, reject });
        decoderWorker.postMessage({ id, image }, [image.data.buffer]);
    });
}
