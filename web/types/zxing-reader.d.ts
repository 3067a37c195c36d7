// The global that zxing-wasm's reader script (zxing-reader.js) defines in
// the decoder's worker, as far as the worker uses it, and that worker's scope.
declare const ZXingWASM: {
    prepareZXingModule(options: { overrides: { locateFile(file: string, prefix: string): string } }): unknown;
    readBarcodes(
        image: ImageData | Blob,
        options: object,
    ): Promise<{ isValid: boolean; text: string; format: string; position: unknown }[]>;
};

// The decoder's worker is a dedicated worker: the page's messages reach it.
interface WorkerGlobalScopeEventMap {
    message: MessageEvent;
}
