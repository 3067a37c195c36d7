#!/usr/bin/env python3
"""Packs the rendered PNGs into quintaro.ico (PNG-compressed entries, 32 bpp).

Run from this folder after re-rendering the PNGs from quintaro.svg:
    for s in 16 24 32 48 256; do rsvg-convert -w $s -h $s quintaro.svg -o quintaro-$s.png; done
    python3 make_ico.py
"""
import struct

SIZES = [256, 48, 32, 24, 16]

images = [open(f"quintaro-{size}.png", "rb").read() for size in SIZES]
header = struct.pack("<HHH", 0, 1, len(images))
offset = len(header) + 16 * len(images)
directory = b""
for size, data in zip(SIZES, images):
    side = 0 if size == 256 else size  # 0 stands for 256 in an icon directory
    directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
with open("quintaro.ico", "wb") as ico:
    ico.write(header + directory + b"".join(images))
