// What the tests of "Ler código" share, in Chromium's own camera
// (camera.test.mjs) and in every engine (reader.test.mjs): the fields and
// what each label gives them, the page's stand-ins for the camera and the
// decoder, and looks at the reader's view. The stand-ins are run in the page
// (by an init script or an evaluate); each keeps what it was asked in
// window.quintaroCamera or window.quintaroDecoder, and counts its calls,
// so that a test can tell that it took.

export const FIELDS = {
    MAC: { tab: '#tab-pgMAC', name: 'MAC', input: '#edtMAC1', button: '#btnLerMAC1' },
    MAT_UTIL_FTTH: { tab: '#tab-pgFTTH', name: 'FTTH', input: '#edtMatUtil', button: '#btnLerMatUtil' },
    MAT_RET_PAC: { tab: '#tab-pgPAC', name: 'PAC', input: '#edtMatRet2', button: '#btnLerMatRet2' },
    MAT_UTIL_PAC: { tab: '#tab-pgPAC', name: 'PAC', input: '#edtMatUtil2', button: '#btnLerMatUtil2' },
    MAT_RET_RADIO: { tab: '#tab-pgRADIO', name: 'RÁDIO', input: '#edtMatRet3', button: '#btnLerMatRet3' },
};

export const NO_CAMERA = 'Sem acesso à câmera. Digite o código ou use Foto.';
export const NO_CODE_LIVE = 'Aponte para o código.';
export const NO_CODE_PHOTO = 'Nenhum código na foto. Tente outra ou digite.';
export const MANY = 'Vários códigos: escolha um.';

const { MAC, MAT_UTIL_FTTH, MAT_RET_PAC, MAT_RET_RADIO } = FIELDS;

// What each label (tests/web/lib/labels.mjs) gives each field, off a camera or
// a photo alike: the field's text after the read (from `typed`, the caret
// after `caret` characters), with MAC CAD's; a list to pick from; or
// nothing, and what the view says (`says`, for a photo `saysOfPhoto`); what
// the page then says of the read (`said`).
export const READS = [
    { label: 'mac-code128', field: MAC, filled: '00-1A-2B-3C-4D-5E', cad: '00:1A:2B:3C:4D:5E' },
    { label: 'mac-qr', field: MAC, typed: '11-22-33-44-55-66', filled: 'A4-2B-8C-D0-E1-FF', cad: 'A4:2B:8C:D0:E1:FF', said: 'Lido: A4-2B-8C-D0-E1-FF' },
    { label: 'mac-and-serial', field: MAC, filled: '00-1A-2B-3C-4D-5E', cad: '00:1A:2B:3C:4D:5E' },
    { label: 'serial-datamatrix', field: MAC, typed: 'a4-2b', says: 'ZTEGC1234567: não é um MAC' },
    // Twelve decimal digits, refused for their format, and named as printed.
    { label: 'upc-a', field: MAC, says: '012345678905: não é um MAC' },
    { label: 'two-macs', field: MAC, list: ['00-1A-2B-3C-4D-5E', 'A4-2B-8C-D0-E1-FF'], pick: 'A4-2B-8C-D0-E1-FF', filled: 'A4-2B-8C-D0-E1-FF', cad: 'A4:2B:8C:D0:E1:FF' },
    { label: 'no-code', field: MAC, says: NO_CODE_LIVE, saysOfPhoto: NO_CODE_PHOTO },
    { label: 'serial-datamatrix', field: MAT_UTIL_FTTH, typed: 'ONU , fonte', caret: 4, filled: 'ONU ZTEGC1234567, fonte' },
    { label: 'upc-a', field: MAT_UTIL_FTTH, filled: '012345678905' },
    // Set apart from a word typed; a code the field holds is not added again.
    { label: 'serial-datamatrix', field: MAT_UTIL_FTTH, typed: 'ONU', filled: 'ONU ZTEGC1234567', said: 'Lido: ZTEGC1234567' },
    { label: 'serial-datamatrix', field: MAT_RET_PAC, typed: 'ZTEGC1234567', filled: 'ZTEGC1234567', said: 'Já está no campo: ZTEGC1234567' },
    { label: 'mac-code128', field: MAT_RET_RADIO, filled: '001A2B3C4D5E' },
    { label: 'mac-and-serial', field: MAT_RET_PAC, list: ['001A2B3C4D5E', 'ZTEGC1234567'], pick: 'ZTEGC1234567', filled: 'ZTEGC1234567' },
    { label: 'no-code', field: MAT_RET_PAC, typed: 'cabo', says: NO_CODE_LIVE, saysOfPhoto: NO_CODE_PHOTO },
];

export const outcome = read => (read.list ? `a list of ${read.list.length}` : read.filled ? `"${read.filled}"` : `nothing ("${read.says}")`);

// What the page asks of the camera: the rear one, and no microphone.
export const REAR_CAMERA = {
    video: { facingMode: { ideal: 'environment' }, width: { ideal: 1280 }, height: { ideal: 720 } },
    audio: false,
};

// The code reader's files, which the service worker keeps apart from the
// page's.
export const READER = ['decoder-worker.js', 'zxing-reader.js', 'zxing_reader.wasm', 'zxing-wasm-LICENSE.txt', 'zxing-cpp-LICENSE.txt']
    .map(name => `reader/${name}`);

// ---- In the page ----------------------------------------------------------

// A camera showing a blank canvas: frames for the decoder, and no code.
// Its streams are kept in window.quintaroStreams.
export function blankCamera() {
    window.quintaroStreams = [];
    MediaDevices.prototype.getUserMedia = async () => {
        const canvas = document.createElement('canvas');
        canvas.width = 64;
        canvas.height = 64;
        const context = canvas.getContext('2d');
        const stream = canvas.captureStream(15);
        const draw = () => {
            if (stream.getTracks().some(track => track.readyState === 'live')) {
                context.fillStyle = `hsl(0 0% ${90 + Math.random() * 10}%)`;
                context.fillRect(0, 0, 64, 64);
                setTimeout(draw, 60);
            }
        };
        draw();
        window.quintaroStreams.push(stream);
        return stream;
    };
}

// The decoder's answers, counted as they come (window.quintaroAnswers).
export function countDecoderAnswers() {
    window.quintaroAnswers = 0;
    window.Worker = class extends window.Worker {
        constructor(...args) {
            super(...args);
            this.addEventListener('message', () => { window.quintaroAnswers += 1; });
        }
    };
}

// Chromium's own camera, each stream it gives and what it was asked kept.
// (As an init script it runs in the blank page a tab starts on too, which is
// no secure context and has no MediaDevices.)
export function watchCamera() {
    window.quintaroCamera = { streams: [], asked: [] };
    if (!window.isSecureContext)
        return;
    const getUserMedia = MediaDevices.prototype.getUserMedia;
    MediaDevices.prototype.getUserMedia = async function (constraints) {
        window.quintaroCamera.asked.push(constraints);
        const stream = await getUserMedia.call(this, constraints);
        window.quintaroCamera.streams.push(stream);
        return stream;
    };
}

// A camera that shows a PNG (its bytes in base64), `scale` times its size:
// the picture drawn on a canvas, captured as a stream. Stood in on
// MediaDevices' prototype: WebKit may drop what is set on
// navigator.mediaDevices itself, when it makes that object anew.
export function labelCamera(base64, scale = 1) {
    const bytes = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
    window.quintaroCamera = { streams: [], asked: [] };
    MediaDevices.prototype.getUserMedia = async constraints => {
        window.quintaroCamera.asked.push(constraints);
        const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
        const canvas = document.createElement('canvas');
        canvas.width = picture.width * scale;
        canvas.height = picture.height * scale;
        const context = canvas.getContext('2d');
        const stream = canvas.captureStream(15);
        // Drawn again and again: a captured canvas gives frames as it changes.
        const draw = () => {
            if (stream.getTracks().some(track => track.readyState === 'live')) {
                context.drawImage(picture, 0, 0, canvas.width, canvas.height);
                setTimeout(draw, 60);
            }
        };
        draw();
        window.quintaroCamera.streams.push(stream);
        return stream;
    };
}

// The ways a camera is not there, each counting the page's asks.
export const REFUSALS = [
    { name: 'refused', standIn: () => {
        window.quintaroCamera = { streams: [], asked: [] };
        MediaDevices.prototype.getUserMedia = constraints => {
            window.quintaroCamera.asked.push(constraints);
            return Promise.reject(new DOMException('no', 'NotAllowedError'));
        };
    } },
    { name: 'missing', standIn: () => {
        window.quintaroCamera = { streams: [], asked: [] };
        MediaDevices.prototype.getUserMedia = constraints => {
            window.quintaroCamera.asked.push(constraints);
            return Promise.reject(new DOMException('no', 'NotFoundError'));
        };
    } },
    // Counted by its looks: there is nothing to call.
    { name: 'not offered by the browser', standIn: () => {
        window.quintaroCamera = { streams: [], asked: [] };
        Object.defineProperty(navigator, 'mediaDevices', {
            configurable: true,
            get: () => { window.quintaroCamera.asked.push('looked'); return undefined; },
        });
    } },
];

// The decoder's worker, watched from the page's side: every image sent
// (its size kept), every answer counted. From answer number `holdFrom` on,
// answers are held until release() hands them on, at once; `flip` reverses
// the codes of every other answer, as a decoder may list them.
export function watchDecoder({ holdFrom = Infinity, flip = false } = {}) {
    const decoder = { sent: [], answers: 0, held: [], release() { for (const hand of decoder.held.splice(0)) hand(); } };
    window.quintaroDecoder = decoder;
    const PageWorker = window.Worker;
    window.Worker = class extends PageWorker {
        postMessage(message, transfer) {
            decoder.sent.push({ width: message.image.width, height: message.image.height });
            super.postMessage(message, transfer);
        }

        addEventListener(type, listener, options) {
            if (type !== 'message')
                return super.addEventListener(type, listener, options);
            return super.addEventListener(type, event => {
                decoder.answers += 1;
                let answer = event;
                if (flip && decoder.answers % 2 === 0 && Array.isArray(event.data.codes))
                    answer = new MessageEvent('message', { data: { ...event.data, codes: [...event.data.codes].reverse() } });
                if (decoder.answers >= holdFrom)
                    decoder.held.push(() => listener.call(this, answer));
                else
                    listener.call(this, answer);
            }, options);
        }
    };
}

// ---- From the test ----------------------------------------------------------

// Looks at the reader's view through `evaluate(fn, arg)` and waits through
// `waitFor(fn, arg)`, as the test's driver gives them.
export function readerView({ evaluate, waitFor }) {
    const view = {
        status: () => evaluate(() => document.querySelector('#dlgLer .scan-status').textContent),
        open: () => evaluate(() => document.getElementById('dlgLer').open),
        candidates: () => evaluate(() => [...document.querySelectorAll('#dlgLer .candidates button')].map(b => b.textContent)),
        says: text => waitFor(wanted => document.querySelector('#dlgLer .scan-status').textContent === wanted, text),
        closed: () => waitFor(() => !document.getElementById('dlgLer').open),
        camera: () => evaluate(() => ({
            asked: window.quintaroCamera.asked,
            tracks: window.quintaroCamera.streams.map(s => s.getTracks().map(t => t.readyState)),
        })),
        // The decoder has answered `count` more images than it had.
        async moreRead(count) {
            const now = await evaluate(() => window.quintaroDecoder.answers);
            await waitFor(wanted => window.quintaroDecoder.answers >= wanted, now + count);
        },
        // Every track the page was given reads "ended", and there was one.
        async cameraEnded() {
            await waitFor(() => window.quintaroCamera.streams.length > 0
                && window.quintaroCamera.streams.every(s => s.getTracks().every(t => t.readyState === 'ended')));
        },
    };
    return view;
}

// `fn` called with `args` in the page, as a script's text: for an init
// script, or an evaluate of a stand-in that takes more than one argument.
export const inPage = (fn, ...args) => `(${fn})(...${JSON.stringify(args)})`;
