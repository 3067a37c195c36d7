#!/usr/bin/env bash
# Renders the web app's icons from the SVG sources with librsvg's
# rsvg-convert (Debian package librsvg2-bin): 192 and 512 px of the icon, and
# 512 px of the maskable one. The PNGs are kept in the tree, so that building
# needs no renderer; run this after changing an SVG.
set -euo pipefail
cd "$(dirname "$0")"
for size in 192 512; do
    rsvg-convert -w "$size" -h "$size" quintaro.svg -o "web-$size.png"
done
rsvg-convert -w 512 -h 512 quintaro-maskable.svg -o web-maskable-512.png
