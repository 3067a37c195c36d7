// The note over a closing text from before the fields' last changes, which
// says so. When the text is made anew, the note's words go at once, but
// their room stays for the frame that shows the new text (the words kept,
// unseen, by the style sheet), so that the box, which the browser draws
// apart since it scrolls, does not move in that frame (a box that moves has
// the browser decide the page's layers anew: a slow phone's millisecond or
// two); the room goes once that frame is drawn.
import { afterPaint } from './after-paint.js';

export function dropStaleNote(note) {
    if (note.textContent === '')
        return;
    note.dataset.leaving = note.textContent;
    note.textContent = '';
    afterPaint(() => delete note.dataset.leaving);
}
