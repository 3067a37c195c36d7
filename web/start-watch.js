// The page's first script, in its first bytes: a page cut short on a weak
// signal, or one that never starts, says so rather than show a form that
// takes nothing. The words are the body's first element (#notLoaded, hidden
// until then); they show when the page ended without its last element
// (#pageEnd), or when the app has not started within a time that a slow
// phone's start on a slow network stays well within (a download that
// stalled, a start that failed). The app removes them as it starts.
{
    const NOT_STARTED_WITHIN_MS = 8_000;
    const sayNotLoaded = () => {
        const words = document.getElementById('notLoaded');
        if (words)
            words.hidden = false;
    };
    setTimeout(sayNotLoaded, NOT_STARTED_WITHIN_MS);
    document.addEventListener('DOMContentLoaded', () => {
        if (!document.getElementById('pageEnd'))
            sayNotLoaded();
    });
}
