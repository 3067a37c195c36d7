#!/usr/bin/env python3
"""Writes quintaro-<size>.argb beside each rendered PNG: the picture as Qt's
QImage::Format_ARGB32_Premultiplied holds it on a little-endian machine
(bytes B, G, R, A per pixel, rows top to bottom, no padding). The program
shows these without decoding anything at start-up.

Run from this folder after re-rendering the PNGs (see make_ico.py).
"""
import struct
import zlib

SIZES = [16, 24, 32, 48, 256]


def rgba_rows(png):
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", png[16:29])
    assert (depth, colour, interlace) == (8, 6, 0), "8-bit RGBA, not interlaced"
    data, at = b"", 8
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        if kind == b"IDAT":
            data += png[at + 8:at + 8 + length]
        at += 12 + length
    raw, stride, rows, previous = zlib.decompress(data), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up = previous[x]
            corner = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, rows


for size in SIZES:
    width, rows = rgba_rows(open(f"quintaro-{size}.png", "rb").read())
    assert width == size
    out = bytearray()
    for line in rows:
        for x in range(0, len(line), 4):
            r, g, b, a = line[x:x + 4]
            out += bytes(((b * a + 127) // 255, (g * a + 127) // 255, (r * a + 127) // 255, a))
    with open(f"quintaro-{size}.argb", "wb") as f:
        f.write(out)
