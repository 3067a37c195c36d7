// "Ler código": the rear camera in a modal view, or a photo, read by the
// decoder. What a code is worth to the field it was asked for is the
// target's to say (its rule is the logic's); this module holds the camera,
// which is open only while the view is, and ended on every way out.
import { ReaderNotKept, decodeImage } from './decoder.js';

const scanDialog = /** @type {HTMLDialogElement} */ (document.getElementById('dlgLer'));
const viewer = /** @type {HTMLElement} */ (scanDialog.querySelector('.viewer'));
const video = viewer.querySelector('video');
const marks = /** @type {HTMLCanvasElement} */ (viewer.querySelector('.marks'));
const scanStatus = scanDialog.querySelector('.scan-status');
const candidateList = /** @type {HTMLElement} */ (scanDialog.querySelector('.candidates'));
const torchButton = /** @type {HTMLButtonElement} */ (scanDialog.querySelector('[data-action="luz"]'));
const photoInput = /** @type {HTMLInputElement} */ (document.getElementById('fileFoto'));

const NO_CAMERA = 'Sem acesso à câmera. Digite o código ou use Foto.';
// Browsers give the camera only to a page opened over https: the site is
// published wrong, which support can put right.
const CAMERA_NOT_SECURE = 'Sem acesso à câmera: o endereço não é https. Avise o suporte; enquanto isso, digite o código ou use Foto.';
const NO_DECODER = 'Não foi possível carregar o leitor de códigos. Digite o código.';
const READER_NOT_KEPT = 'O leitor de códigos ainda não foi baixado. Conecte-se uma vez à internet e tente de novo.';
const CAMERA_STOPPED = 'A câmera foi interrompida. Tente de novo ou use Foto.';
const NO_PHOTO = 'Não foi possível abrir a foto. Tente outra ou digite.';
const POINT = 'Aponte para o código.';
const decoderFailure = error => (error instanceof ReaderNotKept ? READER_NOT_KEPT : NO_DECODER);
// The longest side an image is read at: a phone's 4K frames and 12
// megapixel photos take long to read and tell no more.
const FRAME_SIDE = 1280;
const PHOTO_SIDE = 2048;

// The open view: { target, stream, live, seen, idle }, or null. Every answer
// that comes in (a camera, a decoded image) checks that its view is still
// the open one, so that nothing of a closed view acts.
let scan = null;

// One canvas for every image read, emptied when the view closes: Safari
// counts canvases awaiting collection against its canvas memory, and past
// it gives no context at all.
const canvas = document.createElement('canvas');
let canvasContext = null;

// `target` is { candidates(codes) -> { values, refused }, refusal, fill(value) }:
// of the codes read (each { text, format }, as the decoder gives them), the
// values the field would take (none guessed: one is filled, several are
// listed) and the texts it refuses, with what to say of them.
export function openScanner(target) {
    closeView();
    scan = { target, stream: null, live: true, seen: '', idle: POINT };
    setScanStatus('Abrindo a câmera…');
    showCandidates(scan, []);
    torchButton.hidden = true;
    viewer.hidden = true;
    scanDialog.showModal();
    watch(scan, startCamera(scan), NO_CAMERA);
}

// Left alone while it says the same, so that a screen reader is not told
// it again at every frame.
function setScanStatus(text) {
    if (scanStatus.textContent !== text)
        scanStatus.textContent = text;
}

// What the view's work started on an event does not expect: the view says
// the camera or photo failed, lets the camera go, and the error is
// reported as the page's own.
function watch(session, work, failure) {
    work.catch(error => {
        if (scan === session) {
            stopCamera(session);
            session.live = false;
            setScanStatus(failure);
        }
        reportError(error);
    });
}

// The view's end, at once on every way out: an answer already on its way
// (a frame read, a camera) then finds the view gone.
function endScan() {
    if (!scan)
        return;
    stopCamera(scan);
    scan = null;
    showCandidates(null, []);
    canvas.width = 0;
    canvas.height = 0;
}

function closeView() {
    endScan();
    if (scanDialog.open)
        scanDialog.close();
}

async function startCamera(session) {
    if (!window.isSecureContext || typeof navigator.mediaDevices?.getUserMedia !== 'function') {
        setScanStatus(window.isSecureContext ? NO_CAMERA : CAMERA_NOT_SECURE);
        return;
    }
    let stream;
    try {
        stream = await navigator.mediaDevices.getUserMedia({
            video: { facingMode: { ideal: 'environment' }, width: { ideal: 1280 }, height: { ideal: 720 } },
            audio: false,
        });
    } catch {
        if (scan === session && session.live)
            setScanStatus(NO_CAMERA);
        return;
    }
    // The view closed, Foto took over or the page was hidden while the
    // camera was being asked for.
    if (scan !== session || !session.live || session.stream || document.visibilityState === 'hidden') {
        endTracks(stream);
        return;
    }
    session.stream = stream;
    // Another app taking the camera, or the phone ending it.
    for (const track of stream.getVideoTracks()) {
        track.addEventListener('ended', () => cameraStopped(session, stream));
        track.addEventListener('mute', () => cameraStopped(session, stream));
    }
    const [track] = stream.getVideoTracks();
    torchButton.hidden = !track?.getCapabilities?.().torch;
    torchButton.setAttribute('aria-pressed', 'false');
    video.srcObject = stream;
    viewer.hidden = false;
    try {
        await video.play();
    } catch {
        // A view closed meanwhile ends the play; anything else shows in
        // the frames never coming.
    }
    if (scan !== session || session.stream !== stream)
        return;
    setScanStatus(session.idle);
    await readFrames(session, stream);
}

function cameraStopped(session, stream) {
    if (scan !== session || session.stream !== stream)
        return;
    stopCamera(session);
    setScanStatus(CAMERA_STOPPED);
}

function endTracks(stream) {
    for (const track of stream?.getTracks() ?? [])
        track.stop();
}

function stopCamera(session) {
    endTracks(session.stream);
    session.stream = null;
    video.srcObject = null;
    viewer.hidden = true;
    torchButton.hidden = true;
}

const nextFrame = () => new Promise(resolve => {
    if (typeof video.requestVideoFrameCallback === 'function')
        video.requestVideoFrameCallback(() => resolve());
    else
        requestAnimationFrame(() => resolve());
});

// The image's pixels, scaled down to at most `side` on its longer side.
function pixelsOf(source, width, height, side) {
    const scale = Math.min(1, side / Math.max(width, height));
    canvas.width = Math.round(width * scale);
    canvas.height = Math.round(height * scale);
    canvasContext ??= canvas.getContext('2d', { willReadFrequently: true });
    if (!canvasContext)
        throw new Error('no canvas to read the image with');
    canvasContext.drawImage(source, 0, 0, canvas.width, canvas.height);
    return canvasContext.getImageData(0, 0, canvas.width, canvas.height);
}

// One frame at a time: the next is taken when the decoder has answered the
// last, so a slow phone reads fewer frames rather than falling behind.
async function readFrames(session, stream) {
    while (scan === session && session.stream === stream) {
        await nextFrame();
        if (scan !== session || session.stream !== stream)
            return;
        if (video.videoWidth === 0)
            continue;
        let codes;
        const frame = pixelsOf(video, video.videoWidth, video.videoHeight, FRAME_SIDE);
        const size = { width: frame.width, height: frame.height };
        try {
            codes = await decodeImage(frame);
        } catch (error) {
            // With nothing to read its frames, the camera is let go.
            if (scan === session) {
                stopCamera(session);
                setScanStatus(decoderFailure(error));
            }
            return;
        }
        if (scan !== session || session.stream !== stream)
            return;
        if (weigh(session, codes, size))
            return;
    }
}

// What the codes read are worth to the target: true when reading is over
// (a value filled, or a list to pick from). Off the camera (`frame`, the
// size it was read at), a set of values counts once it is read in two
// frames in a row, in whatever order the decoder lists them, so that a code
// the decoder missed in one frame is not left out of the list.
function weigh(session, codes, frame) {
    const live = frame !== undefined;
    const { values, refused } = session.target.candidates(codes);
    if (live)
        drawMarks(codes, frame, code => session.target.candidates([code]).values.length > 0);
    if (values.length === 0) {
        session.seen = '';
        if (refused.length > 0)
            setScanStatus(`${refused.join(', ')}: ${session.target.refusal}`);
        else
            setScanStatus(live ? session.idle : 'Nenhum código na foto. Tente outra ou digite.');
        return false;
    }
    const seen = [...values].sort().join('\n');
    if (live && seen !== session.seen) {
        session.seen = seen;
        return false;
    }
    if (values.length === 1) {
        closeView();
        session.target.fill(values[0]);
        return true;
    }
    stopCamera(session);
    session.live = false;
    setScanStatus('Vários códigos: escolha um.');
    showCandidates(session, values);
    return true;
}

// Each code read, framed: green where the field takes it, amber where not.
function drawMarks(codes, frame, taken) {
    marks.width = frame.width;
    marks.height = frame.height;
    const context = marks.getContext('2d');
    context.lineWidth = Math.max(3, marks.width / 200);
    for (const code of codes) {
        const { topLeft, topRight, bottomRight, bottomLeft } = code.position;
        context.strokeStyle = taken(code) ? '#1f9d55' : '#f2a43a';
        context.beginPath();
        [topLeft, topRight, bottomRight, bottomLeft].forEach(({ x, y }, i) => (i === 0 ? context.moveTo(x, y) : context.lineTo(x, y)));
        context.closePath();
        context.stroke();
    }
}

function showCandidates(session, values) {
    candidateList.replaceChildren(...values.map(value => {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = value;
        button.addEventListener('click', () => {
            if (scan !== session)
                return;
            closeView();
            session.target.fill(value);
        });
        return button;
    }));
    candidateList.hidden = values.length === 0;
    candidateList.querySelector('button')?.focus();
}

async function readPhoto(session, file) {
    setScanStatus('Lendo a foto…');
    let image;
    try {
        const bitmap = await createImageBitmap(file);
        try {
            if (scan !== session)
                return;
            image = pixelsOf(bitmap, bitmap.width, bitmap.height, PHOTO_SIDE);
        } finally {
            bitmap.close();
        }
    } catch {
        if (scan === session)
            setScanStatus(NO_PHOTO);
        return;
    }
    let codes;
    try {
        codes = await decodeImage(image);
    } catch (error) {
        if (scan === session)
            setScanStatus(decoderFailure(error));
        return;
    }
    if (scan === session)
        weigh(session, codes);
}

// Escape, the phone's Back and a close by anything else end the view as the
// dialog loses its open attribute, before any task after it (a frame's
// answer) runs: the dialog's close event comes only in a later task.
new MutationObserver(() => {
    if (!scanDialog.open)
        endScan();
}).observe(scanDialog, { attributes: true, attributeFilter: ['open'] });

scanDialog.querySelector('[data-action="fechar-leitura"]').addEventListener('click', closeView);

// A photo needs the camera the live view holds: the view lets it go first.
scanDialog.querySelector('[data-action="foto"]').addEventListener('click', () => {
    if (!scan)
        return;
    stopCamera(scan);
    scan.live = false;
    showCandidates(scan, []);
    setScanStatus('');
    photoInput.click();
});

photoInput.addEventListener('change', () => {
    const [file] = photoInput.files;
    // Cleared, so that the same photo can be chosen again.
    photoInput.value = '';
    if (scan && file)
        watch(scan, readPhoto(scan, file), NO_PHOTO);
});

torchButton.addEventListener('click', async () => {
    const [track] = scan?.stream?.getVideoTracks() ?? [];
    if (!track)
        return;
    const on = torchButton.getAttribute('aria-pressed') !== 'true';
    const session = scan;
    try {
        await track.applyConstraints({ advanced: [{ torch: on }] });
        torchButton.setAttribute('aria-pressed', String(on));
    } catch {
        // Said until a code is in view, not only for one frame.
        if (scan === session) {
            session.idle = on ? 'Não foi possível acender a luz.' : 'Não foi possível apagar a luz.';
            setScanStatus(session.idle);
        }
    }
});

// A hidden page holds no camera; back in view, the live view takes it again.
document.addEventListener('visibilitychange', () => {
    if (!scan || !scan.live)
        return;
    if (document.visibilityState === 'hidden')
        stopCamera(scan);
    else if (!scan.stream)
        watch(scan, startCamera(scan), NO_CAMERA);
});
window.addEventListener('pagehide', closeView);
