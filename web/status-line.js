// The page's messages. Each shows in a live region that stays where it is
// while its text changes: screen readers often say nothing of a region
// moved in the page just before its text changes. There are two kinds of
// place: the bar at the bottom of the screen, over the page, which moves
// no control when a message comes or goes (a kind's message and Desfazer,
// what a field or a code read answers, the storage's refusals), and the
// line under each page's Copiar and Compartilhar (what they and Baixa
// answer), which app.css keeps clear of that bar.

// A function that writes a message into `region`. The same message again
// is emptied and written anew in the next frame, so that it shows, and is
// announced, once more (the same text written over itself changes nothing
// a screen reader or an eye could catch); with `again` false, it stays.
export function messageIn(region) {
    let pending = 0;
    return (text, again = true) => {
        cancelAnimationFrame(pending);
        if (again && text !== '' && region.textContent === text) {
            region.textContent = '';
            pending = requestAnimationFrame(() => { region.textContent = text; });
        } else if (region.textContent !== text) {
            region.textContent = text;
        }
    };
}

// The bar: `line` holds the live region `region` and `undoButton`. It shows
// the last message, or, when there is none, what the offer to undo says,
// with the button; an empty bar takes no room and lets taps through, but
// stays in the accessibility tree, so that its next message is announced.
// The most room it has taken is set on the page as --status-room, for the
// page's end to be scrolled clear of it.
export function statusBar(line, region, undoButton) {
    const write = messageIn(region);
    let message = '';
    let offer = null;
    const show = announce => {
        const text = message || (offer ?? '');
        write(text, announce);
        if (undoButton.hidden !== (offer === null))
            undoButton.hidden = offer === null;
        line.classList.toggle('shown', text !== '' || offer !== null);
    };
    // The room only grows: a page laid out anew as the bar empties would
    // scroll under the finger, and Firefox then scrolls a field just
    // focused (Técnico after Limpar) into view.
    let room = 0;
    new ResizeObserver(() => {
        if (line.offsetHeight <= room)
            return;
        room = line.offsetHeight;
        document.documentElement.style.setProperty('--status-room', `${room}px`);
    }).observe(line);
    return {
        // A new message, seen and heard even when it repeats the last, unless
        // `again` is false: a state that holds (the storage's refusal, at
        // every change) is said once.
        say(text, { again = true } = {}) {
            message = text;
            show(again);
        },
        // The message is over: the offer, if any, shows again.
        clear() {
            if (message === '')
                return;
            message = '';
            show(false);
        },
        // Desfazer offered with `text` saying what it brings back; null
        // withdraws it.
        offer(text) {
            message = '';
            offer = text;
            show(text !== null);
        },
    };
}
