#!/usr/bin/env bash
# Screenshots of the Windows build under Wine on Xvfb, for a person to look
# at: the four pages (the FTTH page filled in and composed) and the
# confirmation box, into build-windows/screenshots/. Run after
# scripts/windows-build.sh.
set -euo pipefail
self=$(realpath "$0")  # its own path, still right after the cd
cd "$(dirname "$self")/.."
. scripts/lib/wine.sh
under_xvfb 1024x768x24 "imagemagick locales" "$self" "$@"

out=build-windows/screenshots
mkdir -p "$out"
scratch=$(mktemp -d)
end_wine_at_exit "$scratch"
# A Brazilian user's Windows (Wine takes it from the locale), so the box
# shows Qt's Portuguese buttons. The locale is made in a folder of this run's
# own when the machine lacks it, so nothing of the machine's changes.
if ! grep -qx 'pt_BR.utf8' <<<"$(locale -a)"; then
    mkdir -p "$scratch/locales"
    localedef -i pt_BR -f UTF-8 "$scratch/locales/pt_BR.UTF-8"
    export LOCPATH=$scratch/locales
fi
export LC_ALL=pt_BR.UTF-8
fresh_prefix "$scratch/prefix"
# Waits until two screenshots in a row are the same, then keeps the last.
shot() {
    local previous=$out/.previous.png
    import -window root "$previous"
    for _ in $(seq 50); do
        sleep 0.2
        import -window root "$out/$1.png"
        cmp -s "$previous" "$out/$1.png" && break
        cp "$out/$1.png" "$previous"
    done
    rm -f "$previous"
}

wine build-windows/bin/quintaro.exe &
program=$!
wait_for 120 has_window || fail "no Quintaro window"
window=$(window_of)
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y: the client area's top left
page_x=$((X + 10)) page_y=$((Y + 37))  # the page control's page, below its tabs

click() { xdotool mousemove $((page_x + $1)) $((page_y + $2)) click 1; }
click 100 50 && xdotool type --delay 20 "Ana Luíza" # Técnico Responsável
click 40 170 && xdotool type --delay 20 "0123"     # PAC
click 20 290 && xdotool type --delay 20 "123456"   # Latitude, in its group
click 40 500 && xdotool type --delay 20 "cliente pediu para passar o cabo pelo forro da cozinha"
click 112 529                                       # Baixa
shot windows-ftth
for page in pac radio mac; do
    xdotool key --window "$window" ctrl+Tab
    shot "windows-$page"
done
xdotool key --window "$window" ctrl+Tab  # back to FTTH
click 244 529                            # Limpar Campos
shot windows-confirmation
xdotool key Escape
close_program "$program" || fail "Quintaro ended with exit code $?"
ls "$out"
