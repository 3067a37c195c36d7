// Reads barcodes off the frames and photos the page sends, away from the
// page's thread so that the page never freezes. The decoder (zxing-cpp built
// for WebAssembly) and its module come from the app's own folder, and the
// service worker keeps them with the version; nothing leaves the phone.
/* global ZXingWASM */
importScripts('zxing-reader.js');

ZXingWASM.prepareZXingModule({
    overrides: {
        locateFile: (file, prefix) => (file.endsWith('.wasm') ? new URL(file, self.location.href).href : prefix + file),
    },
});

// What equipment labels carry: linear codes for MACs and serials, QR and
// Data Matrix on newer ones, EAN/UPC on boxes.
const READER_OPTIONS = {
    formats: ['Code128', 'Code39', 'Code93', 'ITF', 'QRCode', 'DataMatrix', 'EAN13', 'EAN8', 'UPCA', 'UPCE'],
    tryHarder: true,
    maxNumberOfSymbols: 8,
};

self.addEventListener('message', async ({ data: { id, image } }) => {
    try {
        const results = await ZXingWASM.readBarcodes(image, READER_OPTIONS);
        const codes = results.filter(result => result.isValid)
            .map(({ text, format, position }) => ({ text, format, position }));
        self.postMessage({ id, codes });
    } catch (error) {
        self.postMessage({ id, error: String(error) });
    }
});
