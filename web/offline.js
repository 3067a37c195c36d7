// The service worker keeps the app for use without network (sw.js). This
// side registers it, asks it to keep the code reader at each start, and
// moves the page to a newer version: asked for at each start and each time
// the page is shown again, since a phone keeps an open app for days. Once
// a newer version is kept whole and takes over, the page loads again from
// it, so that no page runs files of two versions; never mid-task (`busy`):
// then once the task ends (`moveIfIdle`), or when the page is next shown.
// What was typed is in the page's storage, and comes back.
import { keepReader } from './reader/decoder.js';

let newerVersion = false;
let isBusy = () => false;

export function moveIfIdle() {
    if (newerVersion && !isBusy())
        location.reload();
}

export function startOffline(busy) {
    if (!('serviceWorker' in navigator))
        return;
    isBusy = busy;
    const workers = navigator.serviceWorker;
    // The first worker to take a first visit's page holds the version the
    // page came with; any later one is newer.
    let controlled = workers.controller !== null;
    workers.addEventListener('controllerchange', () => {
        newerVersion ||= controlled;
        controlled = true;
        moveIfIdle();
        keepReader();
    });
    const register = () => workers.register('sw.js');
    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState !== 'visible')
            return;
        moveIfIdle();
        register().then(registration => registration.update()).catch(() => {
            // Offline, or the server unreachable: the kept version goes on.
        });
    });
    register().catch(() => {
        // Without the worker the page still works; it is only not offline.
    });
    if (controlled)
        keepReader();
}
