// Work that need not hold up the frame a tap asked for: done once the
// browser has drawn that frame (in a task posted from its animation frame,
// which runs after the drawing), or at once when the page is hidden or left
// before then.
let pending = [];
const drawn = new MessageChannel();

function runPending() {
    const work = pending;
    pending = [];
    work.forEach(each => each());
}

export function afterPaint(work) {
    if (pending.length === 0)
        requestAnimationFrame(() => drawn.port2.postMessage(null));
    pending.push(work);
}

drawn.port1.onmessage = runPending;
document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden')
        runPending();
});
window.addEventListener('pagehide', runPending);
