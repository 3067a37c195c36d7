// Equipment labels for the camera's tests, made here: each code drawn by
// zxing-cpp's writer (ZXingWriter), put on a 1280 × 720 label with a
// printed caption, turned slightly and blurred as a hand-held phone sees it
// (ImageMagick), then kept as a still (PNG, for Foto) and as a video in
// YUV4MPEG2, the form Chromium takes as its camera.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { root } from './harness.mjs';

export const WIDTH = 1280;
export const HEIGHT = 720;
const FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';

export const WIFI_NETWORK = 'Quintaro-Cliente-Fibra-5G-Apartamento-1203';
export const WIFI_PASSWORD = 'UmaSenhaLongaSemEspacosParaARedeDoCliente-2024';

// Each label: its codes (format, text, where its centre is, its size) and
// the caption printed on it.
export const LABELS = {
    'mac-code128': {
        caption: 'MAC 001A2B3C4D5E',
        codes: [{ format: 'Code128', text: '001A2B3C4D5E', at: [0, 0], size: '700x180' }],
    },
    'mac-qr': {
        caption: 'MAC a4:2b:8c:d0:e1:ff',
        codes: [{ format: 'QRCode', text: 'a4:2b:8c:d0:e1:ff', at: [0, 0], size: '300x300' }],
    },
    'serial-datamatrix': {
        caption: 'S/N ZTEGC1234567',
        codes: [{ format: 'DataMatrix', text: 'ZTEGC1234567', at: [0, 0], size: '280x280' }],
    },
    'mac-and-serial': {
        caption: 'MAC 001A2B3C4D5E      S/N ZTEGC1234567',
        codes: [
            { format: 'Code128', text: '001A2B3C4D5E', at: [-290, 0], size: '560x170' },
            { format: 'DataMatrix', text: 'ZTEGC1234567', at: [330, 0], size: '240x240' },
        ],
    },
    'two-macs': {
        caption: 'LAN 001A2B3C4D5E      WAN A4:2B:8C:D0:E1:FF',
        codes: [
            { format: 'Code128', text: '001A2B3C4D5E', at: [-290, 0], size: '560x170' },
            { format: 'QRCode', text: 'A4:2B:8C:D0:E1:FF', at: [330, 0], size: '260x260' },
        ],
    },
    'no-code': {
        caption: 'ONU  Modelo F670L  12V 1A',
        codes: [],
    },
    // An equipment's box: a UPC-A, which the decoder gives as an EAN-13.
    'upc-a': {
        caption: 'Roteador AX3000',
        codes: [{ format: 'UPCA', text: '012345678905', at: [0, 0], size: '600x260' }],
    },
    // A router's Wi-Fi QR, one long run without blanks, beside its serial.
    'wifi-and-serial': {
        caption: 'Wi-Fi      S/N ZTEGC1234567',
        codes: [
            { format: 'QRCode', text: `WIFI:S:${WIFI_NETWORK};T:WPA;P:${WIFI_PASSWORD};;`, at: [-290, 0], size: '380x380' },
            { format: 'DataMatrix', text: 'ZTEGC1234567', at: [330, 0], size: '240x240' },
        ],
    },
};

const FRAMES = 3;

// Makes every label once per folder; returns { name: { png, y4m } }.
export function makeLabels(folder = path.join(root, 'build-web/labels')) {
    fs.mkdirSync(folder, { recursive: true });
    const made = {};
    for (const [name, label] of Object.entries(LABELS)) {
        const png = path.join(folder, `${name}.png`);
        const y4m = path.join(folder, `${name}.y4m`);
        const recipe = JSON.stringify(label);
        const recipeFile = path.join(folder, `${name}.json`);
        const fresh = fs.existsSync(y4m) && fs.existsSync(recipeFile) && fs.readFileSync(recipeFile, 'utf8') === recipe;
        if (!fresh) {
            drawLabel(folder, name, label, png);
            writeVideo(png, y4m);
            fs.writeFileSync(recipeFile, recipe);
        }
        made[name] = { png, y4m };
    }
    return made;
}

// The label's still made `width` pixels wide, as a phone's camera takes
// a photo, once per folder.
export function enlarged(png, width) {
    const large = png.replace(/\.png$/, `-${width}.png`);
    if (!fs.existsSync(large) || fs.statSync(large).mtimeMs < fs.statSync(png).mtimeMs)
        run('convert', [png, '-resize', `${width}x`, large]);
    return large;
}

// A file a photo picker may give that is no picture at all.
export function notAPhoto(folder = path.join(root, 'build-web/labels')) {
    const file = path.join(folder, 'not-a-photo.png');
    fs.mkdirSync(folder, { recursive: true });
    fs.writeFileSync(file, 'no picture here\n');
    return file;
}

function run(command, args) {
    execFileSync(command, args, { stdio: ['ignore', 'ignore', 'pipe'] });
}

function drawLabel(folder, name, label, png) {
    const layers = [];
    label.codes.forEach((code, i) => {
        const file = path.join(folder, `${name}-code${i}.png`);
        run('ZXingWriter', ['-size', code.size, '-margin', '10', code.format, code.text, file]);
        const [x, y] = code.at;
        layers.push('(', file, ')', '-gravity', 'center', '-geometry', `${x >= 0 ? '+' : ''}${x}${y >= 0 ? '+' : ''}${y}`, '-composite');
    });
    run('convert', [
        '-size', `${WIDTH}x${HEIGHT}`, 'xc:white', ...layers,
        '-gravity', 'south', '-font', FONT, '-pointsize', '40', '-fill', 'black', '-annotate', '+0+70', label.caption,
        // A hand's slight turn and a phone's soft focus.
        '-background', 'white', '-rotate', '3', '-gravity', 'center', '-extent', `${WIDTH}x${HEIGHT}`,
        '-blur', '0x1.2', '-colorspace', 'gray', '-depth', '8', png,
    ]);
}

// A grey picture as a few frames of 4:2:0 video: its light as the Y plane,
// no colour.
function writeVideo(png, y4m) {
    const luma = execFileSync('convert', [png, '-colorspace', 'gray', '-depth', '8', `gray:-`], { maxBuffer: 64 << 20 });
    if (luma.length !== WIDTH * HEIGHT)
        throw new Error(`${png}: ${luma.length} bytes of grey, not ${WIDTH * HEIGHT}`);
    const chroma = Buffer.alloc(WIDTH * HEIGHT / 2, 128);
    const frame = Buffer.concat([Buffer.from('FRAME\n'), luma, chroma]);
    const header = Buffer.from(`YUV4MPEG2 W${WIDTH} H${HEIGHT} F30:1 Ip A1:1 C420jpeg\n`);
    fs.writeFileSync(y4m, Buffer.concat([header, ...Array(FRAMES).fill(frame)]));
}
