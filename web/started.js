// Until the app has started, the page's header and form are inert (so the
// markup has them): a page that arrived cut short, or whose start failed,
// takes no typing that it could not keep. Once started, they take it, and
// the words that say a page did not load (start-watch.js) are gone.
export function markStarted() {
    document.getElementById('notLoaded').remove();
    for (const part of /** @type {NodeListOf<HTMLElement>} */ (document.querySelectorAll('body > [inert]')))
        part.inert = false;
    document.documentElement.dataset.ready = '';
    performance.mark('quintaro-ready');
}
