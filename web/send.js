// Copiar and Compartilhar: the text goes to the clipboard, or, where the
// phone can share, to its share sheet (the company's app, a chat); a share
// the technician cancels says nothing. `take()` gives { text, recomposed,
// empty } (the page's text composed anew first, which the message then
// says, with `empty`: what it wrote empty, "Vazios: Porta.", or '');
// `say(text)` shows a message under the buttons; `first` names the button
// that makes the text.
import { moveIfIdle } from './offline.js';

export const canShare = typeof navigator.share === 'function';

let shareOpen = false;
// The share sheet is open: the page's move to a newer version waits.
export const sharing = () => shareOpen;

const RECOMPOSED = 'Texto refeito com os campos atuais';
const withEmpty = (message, empty) => [message, empty].filter(text => text !== '').join(' ');

export async function share(take, say, first) {
    // A second share would be refused while the first goes through.
    if (shareOpen)
        return;
    const { text, recomposed, empty } = take();
    if (text === '') {
        say(`Nada a compartilhar: toque em ${first} primeiro.`);
        return;
    }
    const done = recomposed ? withEmpty(`${RECOMPOSED}.`, empty) : '';
    // Said once, as the sheet opens: the page is there again after it.
    say(done);
    shareOpen = true;
    try {
        await navigator.share({ text });
    } catch (error) {
        if (error?.name !== 'AbortError')
            say('Não foi possível compartilhar.');
    } finally {
        shareOpen = false;
        moveIfIdle();
    }
}

export async function copy(take, say, first) {
    const { text, recomposed, empty } = take();
    if (text === '') {
        say(`Nada a copiar: toque em ${first} primeiro.`);
        return;
    }
    try {
        await navigator.clipboard.writeText(text);
        say(recomposed ? withEmpty(`${RECOMPOSED} e copiado.`, empty) : 'Texto copiado.');
    } catch {
        say('Não foi possível copiar.');
    }
}
