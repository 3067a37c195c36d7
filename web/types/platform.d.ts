// What the web code uses of the platform that TypeScript's lists of it lack,
// for the type check alone (scripts/check-types.sh); nothing here is served.

interface Uint8ArrayConstructor {
    // Uint8Array.fromHex, in the browsers that have it.
    fromHex?(hex: string): Uint8Array;
}

interface MediaTrackCapabilities {
    // Whether a camera's torch can be turned on (Chrome on Android).
    torch?: boolean;
}
