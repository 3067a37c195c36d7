// The clipboard as a user reaches it, with the engine's own keys: a text
// copied from a box outside the page's fields (whose copy and paste the page
// leaves alone), and read back by pasting into one. `tab` is a tab of
// tests/web/lib/engines.mjs.
function addBox(tab, text) {
    return tab.evaluate(t => {
        const box = document.createElement('textarea');
        box.id = 'clipboardProbe';
        box.value = t;
        document.body.append(box);
        box.select();
    }, text);
}

const removeBox = tab => tab.evaluate(() => document.getElementById('clipboardProbe').remove());

export async function setClipboard(tab, text) {
    await addBox(tab, text);
    await tab.key('Control+C');
    await removeBox(tab);
}

export async function clipboardText(tab) {
    await addBox(tab, '');
    await tab.key('Control+V');
    // Some engines deliver the paste after the keys return.
    const text = await tab.waitFor(() => {
        const box = document.getElementById('clipboardProbe');
        return box.value === '' ? null : box.value;
    });
    await removeBox(tab);
    return text;
}
