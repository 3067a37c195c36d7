// Work that need not hold up the frame a tap asked for: done once the
// browser has drawn that frame (in a task posted from its animation frame,
// which runs after the drawing), or at once when the page is hidden or left
// before then. Work asked for after a frame's animation callbacks have run
// waits for the next frame, not for the task that frame posted. A browser
// may hold frames back from a page it shows (a window it deems covered, a
// power saver): the work then waits no longer than FRAME_WAIT_MS.
const FRAME_WAIT_MS = 500;
let pending = [];
let drawn = [];
const channel = new MessageChannel();

function run(work) {
    work.forEach(each => each());
}

function runDrawn() {
    const work = drawn;
    drawn = [];
    run(work);
}

let frameLate = 0;

export function afterPaint(work) {
    if (pending.length === 0) {
        requestAnimationFrame(() => {
            clearTimeout(frameLate);
            drawn.push(...pending);
            pending = [];
            channel.port2.postMessage(null);
        });
        frameLate = setTimeout(runAll, FRAME_WAIT_MS);
    }
    pending.push(work);
}

function runAll() {
    const work = [...drawn, ...pending];
    drawn = [];
    pending = [];
    run(work);
}

channel.port1.onmessage = runDrawn;
document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden')
        runAll();
});
window.addEventListener('pagehide', runAll);
