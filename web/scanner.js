// "Ler código": the rear camera in a modal view, or a photo, read by the
// decoder. What a code is worth to the field it was asked for is the
// target's to say (its rule is the logic's); this module holds the camera,
// which is open only while the view is, and ended on every way out.
import { ReaderNotKept, decodeImage } from './decoder.js';

const scanDialog = document.getElementById('dlgLer');
const viewer = scanDialog.querySelector('.viewer');
const video = viewer.querySelector('video');
const marks = viewer.querySelector('.marks');
const scanStatus = scanDialog.querySelector('.scan-status');
const candidateList = scanDialog.querySelector('.candidates');
const torchButton = scanDialog.querySelector('[data-action="luz"]');
const photoInput = document.getElementById('fileFoto');

const NO_CAMERA = 'Sem acesso à câmera. Digite o código ou use Foto.';
// Browsers give the camera only to a page opened over https.
const CAMERA_NOT_SECURE = 'Sem acesso à câmera: o endereço não é https. Digite o código ou use Foto.';
const NO_DECODER = 'Não foi possível carregar o leitor de códigos. Digite o código.';
const READER_NOT_KEPT = 'O leitor de códigos ainda não foi baixado. Conecte-se uma vez à internet e tente de novo.';
const decoderFailure = error => (error instanceof ReaderNotKept ? READER_NOT_KEPT : NO_DECODER);
// The longest side a photo is read at: a phone's 12 megapixels take long to
// read and tell no more.
const PHOTO_SIDE = 2048;

// The open view: { target, stream, live, seen }, or null. Every answer that
// comes in (a camera, a decoded image) checks that its view is still the
// open one, so that nothing of a closed view acts.
let scan = null;

// `target` is { candidates(texts) -> { values, refused }, refusal, fill(value) }:
// of the texts read, the values the field would take (none guessed: one is
// filled, several are listed) and the texts it refuses, with what to say of
// them.
export function openScanner(target) {
    if (scan)
        scanDialog.close();
    scan = { target, stream: null, live: true, seen: '' };
    setScanStatus('Abrindo a câmera…');
    showCandidates(scan, []);
    torchButton.hidden = true;
    viewer.hidden = true;
    scanDialog.showModal();
    startCamera(scan);
}

function setScanStatus(text) {
    scanStatus.textContent = text;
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
    setScanStatus('Aponte para o código.');
    readFrames(session, stream);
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

function pixelsOf(source, width, height) {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.drawImage(source, 0, 0, width, height);
    return context.getImageData(0, 0, width, height);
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
        try {
            codes = await decodeImage(pixelsOf(video, video.videoWidth, video.videoHeight));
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
        if (weigh(session, codes, true))
            return;
    }
}

// What the codes read are worth to the target: true when reading is over
// (a value filled, or a list to pick from). Off the camera, a set of values
// counts once it is read in two frames in a row, so that a code the decoder
// missed in one frame is not left out of the list.
function weigh(session, codes, live) {
    const texts = [...new Set(codes.map(code => code.text))];
    const { values, refused } = session.target.candidates(texts);
    if (live)
        drawMarks(codes, code => session.target.candidates([code.text]).values.length > 0);
    if (values.length === 0) {
        session.seen = '';
        if (refused.length > 0)
            setScanStatus(`${refused.join(', ')}: ${session.target.refusal}`);
        else
            setScanStatus(live ? 'Aponte para o código.' : 'Nenhum código na foto. Tente outra ou digite.');
        return false;
    }
    const seen = values.join('\n');
    if (live && seen !== session.seen) {
        session.seen = seen;
        return false;
    }
    if (values.length === 1) {
        session.target.fill(values[0]);
        scanDialog.close();
        return true;
    }
    stopCamera(session);
    session.live = false;
    setScanStatus('Vários códigos: escolha um.');
    showCandidates(session, values);
    return true;
}

// Each code read, framed: green where the field takes it, amber where not.
function drawMarks(codes, taken) {
    marks.width = video.videoWidth;
    marks.height = video.videoHeight;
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
            session.target.fill(value);
            scanDialog.close();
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
        const scale = Math.min(1, PHOTO_SIDE / Math.max(bitmap.width, bitmap.height));
        image = pixelsOf(bitmap, Math.round(bitmap.width * scale), Math.round(bitmap.height * scale));
        bitmap.close();
    } catch {
        if (scan === session)
            setScanStatus('Não foi possível abrir a foto. Tente outra ou digite.');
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
        weigh(session, codes, false);
}

// Every way out of the view (Cancelar, Escape, the phone's Back, a code
// read) closes the dialog, and closing it ends the camera.
scanDialog.addEventListener('close', () => {
    if (!scan)
        return;
    stopCamera(scan);
    scan = null;
    showCandidates({}, []);
});

scanDialog.querySelector('[data-action="fechar-leitura"]').addEventListener('click', () => scanDialog.close());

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
        readPhoto(scan, file);
});

torchButton.addEventListener('click', async () => {
    const [track] = scan?.stream?.getVideoTracks() ?? [];
    if (!track)
        return;
    const on = torchButton.getAttribute('aria-pressed') !== 'true';
    try {
        await track.applyConstraints({ advanced: [{ torch: on }] });
        torchButton.setAttribute('aria-pressed', String(on));
    } catch {
        setScanStatus('Não foi possível acender a luz.');
    }
});

// A hidden page holds no camera; back in view, the live view takes it again.
document.addEventListener('visibilitychange', () => {
    if (!scan || !scan.live)
        return;
    if (document.visibilityState === 'hidden')
        stopCamera(scan);
    else if (!scan.stream)
        startCamera(scan);
});
window.addEventListener('pagehide', () => {
    if (scan)
        scanDialog.close();
});
