#!/usr/bin/env bash
# Renders the web app's icons from the SVG sources: 192 and 512 px of the
# icon, and 512 px of the maskable one, with librsvg's rsvg-convert, then
# makes them small with pngquant (a palette, 90 % quality and up: the
# pictures are flat colours) and optipng. Debian packages librsvg2-bin,
# pngquant and optipng. The PNGs are kept in the tree, so that building needs
# none of these; run this after changing an SVG.
set -euo pipefail
cd "$(dirname "$0")"
render() {
    rsvg-convert -w "$2" -h "$2" "$1" -o "$3"
    pngquant --quality=90-100 --speed 1 --strip --force --output "$3" "$3"
    optipng -quiet -o7 -strip all "$3"
}
render quintaro.svg 192 web-192.png
render quintaro.svg 512 web-512.png
render quintaro-maskable.svg 512 web-maskable-512.png
