// The service worker keeps the app for use without network (sw.js). This
// side registers it, asks it to keep the code reader at each start, and
// moves the page to a newer version: asked for at each start and each time
// the page is shown again, since a phone keeps an open app for days.
//
// A newer version, once kept whole, waits until the pages let it take over,
// and then every page loads again from it, so that no page runs files of two
// versions. A page lets it only when it is not busy: no task under way
// (`tasks`: a dialog, a position awaited, a share) and, while it is shown,
// no field with the focus and nothing typed in the last few seconds. The
// worker asks every open page before it takes over. A busy page tries
// again when its task ends or when it is hidden; or the version waits for
// the next start. What was typed is in the page's storage, and comes back.
import { keepReader } from './reader/decoder.js';

// Typing pauses this long between words, not between keys.
const TYPING_MS = 4000;

let newerVersion = false;
let registration = null;
let tasks = () => false;
let lastTyped = -Infinity;

const typing = () => {
    const field = document.activeElement;
    const focused = (field instanceof HTMLInputElement && field.type !== 'radio' && field.type !== 'file') || field instanceof HTMLTextAreaElement;
    return focused || performance.now() - lastTyped < TYPING_MS;
};

function busy() {
    return tasks() || (document.visibilityState === 'visible' && typing());
}

// Loads the page again once a newer version has taken over, or lets a
// waiting one take over, unless the page is busy.
export function moveIfIdle() {
    if (busy())
        return;
    if (newerVersion)
        location.reload();
    else if (navigator.serviceWorker?.controller)
        registration?.waiting?.postMessage('move');
}

function followWaiting(found) {
    registration = found;
    moveIfIdle();
    found.addEventListener('updatefound', () => {
        const installing = found.installing;
        installing?.addEventListener('statechange', () => {
            if (installing.state === 'installed')
                moveIfIdle();
        });
    });
}

export function startOffline(pageTasks) {
    if (!('serviceWorker' in navigator))
        return;
    tasks = pageTasks;
    const workers = navigator.serviceWorker;
    document.addEventListener('input', () => { lastTyped = performance.now(); });
    // The worker waiting to take over asks whether this page is busy.
    workers.addEventListener('message', event => {
        if (event.data === 'busy?')
            event.ports[0]?.postMessage(busy());
    });
    workers.startMessages();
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
        moveIfIdle();
        if (document.visibilityState !== 'visible')
            return;
        register().then(found => found.update()).catch(() => {
            // Offline, or the server unreachable: the kept version goes on.
        });
    });
    register().then(followWaiting).catch(() => {
        // Without the worker the page still works; it is only not offline.
    });
    if (controlled)
        keepReader();
}
