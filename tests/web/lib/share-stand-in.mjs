// A stand-in for the phone's share sheet, put in before the page loads
// (Chromium and Firefox; WebKitGTK's driver runs no script that early): it
// keeps what the share sheet would be given, held open until the test answers it
// with answerShare: "ok", or the name of the error it fails with
// ("AbortError" when the user cancels). As the real one, it refuses a call
// outside a user's gesture and one while a share is open, and counts what
// it refused.
export function shareStandIn() {
    const state = { shared: [], refused: [], answer: null };
    window.quintaroShare = state;
    navigator.share = data => new Promise((resolve, reject) => {
        const refuse = name => {
            state.refused.push(name);
            reject(new DOMException('stand-in', name));
        };
        if (!navigator.userActivation.isActive)
            return refuse('NotAllowedError');
        if (state.answer)
            return refuse('InvalidStateError');
        state.shared.push(data);
        state.answer = name => {
            state.answer = null;
            if (name === 'ok')
                resolve();
            else
                reject(new DOMException('stand-in', name));
        };
        return undefined;
    });
}

export const sharing = tab => tab.waitFor(() => window.quintaroShare.answer !== null);
export const answerShare = (tab, name) => tab.evaluate(n => window.quintaroShare.answer(n), name);
export const shared = tab => tab.evaluate(() => window.quintaroShare.shared);
export const refused = tab => tab.evaluate(() => window.quintaroShare.refused);
