// The note over a closing text from before the fields' last changes, which
// says so. When the text is made anew, the note goes in two steps: in the
// frame that shows the new text it is hidden with its room kept, so that
// the box, which the browser draws apart as it scrolls, does not move in
// that frame (a box that moves has the browser decide the page's layers
// anew: a slow phone's millisecond or two); its room goes once that frame
// is drawn.
import { afterPaint } from './after-paint.js';
import { showText } from './shown-text.js';

const LEAVING = 'leaving';

export const saysStale = note => note.textContent !== '' && !note.classList.contains(LEAVING);

export function showStale(note, text) {
    if (text === '' && saysStale(note)) {
        note.classList.add(LEAVING);
        afterPaint(() => {
            if (note.classList.contains(LEAVING)) {
                note.classList.remove(LEAVING);
                showText(note, '');
            }
        });
        return;
    }
    note.classList.remove(LEAVING);
    showText(note, text);
}
