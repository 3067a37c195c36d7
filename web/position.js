// "Usar GPS" asks the phone for one fresh position and writes it into
// Latitude and Longitude as the logic says. It is there exactly when both
// fields are: a kind that disables them ends any wait.
import { moveIfIdle } from './offline.js';
import { showText } from './shown-text.js';

const PERMISSION_DENIED = 1;  // GeolocationPositionError's code
// Above this the phone's own estimate is too rough to send unchecked.
const ROUGH_METRES = 50;

// The position's side of the service pages; `fieldInput(page, field)` gives
// a field's input.
export function positionOfPages(logic, pages, fieldInput) {
    const waits = new Map();  // page -> the request being waited for
    const written = new Map();  // page -> the digits last written, [latitude, longitude]

    const gpsButton = page => page.querySelector('[data-action="gps"]');
    const gpsCancel = page => page.querySelector('[data-action="gps-cancelar"]');
    const gpsStatus = page => page.querySelector('.gps-status');
    const coordinateInputs = page => [fieldInput(page, 'Latitude'), fieldInput(page, 'Longitude')];

    const NO_ACCESS = 'Sem acesso à localização. Digite as coordenadas.';
    // Browsers give the position only to a page opened over https: the
    // site is published wrong, which support can put right.
    const POSITION_NOT_SECURE = 'Sem acesso à localização: o endereço não é https. Avise o suporte; enquanto isso, digite as coordenadas.';
    const NOT_FOUND = 'Posição não encontrada. Tente de novo ou digite.';
    const OUTSIDE = `Posição fora de ${logic.fixedDegrees('Latitude')}/${logic.fixedDegrees('Longitude')}: digite as coordenadas.`;

    // The two buttons take each other's place, and the focus goes with them.
    function swapButtons(page, waiting) {
        const [shown, hidden] = waiting ? [gpsCancel(page), gpsButton(page)] : [gpsButton(page), gpsCancel(page)];
        const hadFocus = document.activeElement === hidden;
        shown.hidden = false;
        hidden.hidden = true;
        if (hadFocus)
            shown.focus();
    }

    // The receiver goes off with the wait: Cancelar, Limpar or a kind stop it.
    function stopWaiting(page, message) {
        const wait = waits.get(page);
        if (wait)
            navigator.geolocation.clearWatch(wait.watch);
        waits.delete(page);
        swapButtons(page, false);
        gpsStatus(page).textContent = message;
        moveIfIdle();
    }

    function follow(page) {
        const usable = coordinateInputs(page).every(input => !input.disabled);
        if (!usable)
            stopWaiting(page, '');
        gpsButton(page).disabled = !usable;
    }

    function ask(page) {
        if (!window.isSecureContext || !('geolocation' in navigator)) {
            stopWaiting(page, window.isSecureContext ? NO_ACCESS : POSITION_NOT_SECURE);
            return;
        }
        const wait = {};
        waits.set(page, wait);
        swapButtons(page, true);
        gpsStatus(page).textContent = 'Buscando posição…';
        // An answer that comes after Cancelar, Limpar or another kind, or
        // after a newer request, changes nothing.
        const current = () => waits.get(page) === wait;
        // A watch, not getCurrentPosition, so that stopping the wait can
        // turn the receiver off; the first answer ends it.
        wait.watch = navigator.geolocation.watchPosition(position => {
            if (!current())
                return;
            const { latitude, longitude, accuracy } = position.coords;
            const digits = logic.positionDigits(latitude, longitude);
            if (!digits) {
                stopWaiting(page, OUTSIDE);
                return;
            }
            const [latitudeInput, longitudeInput] = coordinateInputs(page);
            latitudeInput.value = digits.latitude;
            longitudeInput.value = digits.longitude;
            written.set(page, [digits.latitude, digits.longitude]);
            // As typing would: the page's state is saved and the notes follow.
            for (const input of [latitudeInput, longitudeInput])
                input.dispatchEvent(new Event('input', { bubbles: true }));
            const metres = Math.round(accuracy);
            stopWaiting(page, metres > ROUGH_METRES
                ? `Precisão baixa (± ${metres} m): confira antes de enviar.`
                : `Posição com precisão de ± ${metres} m.`);
        }, error => {
            if (current())
                stopWaiting(page, error.code === PERMISSION_DENIED ? NO_ACCESS : NOT_FOUND);
        }, { enableHighAccuracy: true, maximumAge: 0, timeout: 30_000 });
    }

    // What the position said (its precision, or why there is none) goes
    // once the coordinates are typed over by hand.
    function typed(page) {
        const now = coordinateInputs(page).map(input => input.value);
        const ours = written.get(page);
        if (!waits.has(page) && !(ours && ours[0] === now[0] && ours[1] === now[1]))
            showText(gpsStatus(page), '');
    }

    for (const page of pages) {
        gpsButton(page).addEventListener('click', () => ask(page));
        gpsCancel(page).addEventListener('click', () => stopWaiting(page, ''));
        for (const input of coordinateInputs(page))
            input.addEventListener('input', () => typed(page));
    }

    return {
        // Follows the page's kind: the button is there exactly when both
        // coordinates are.
        follow,
        // Ends the page's wait, if any, saying `message`.
        stop: stopWaiting,
        waiting: () => waits.size > 0,
    };
}
