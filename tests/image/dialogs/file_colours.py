#!/usr/bin/env python3
"""Prints the colours a GIF or PNG file names besides its pixels, one per line as
'<name> r g b': a GIF's screen background and transparent colour (from its global palette and its
first graphic control extension), a PNG's bKGD colour. Written from the two formats' descriptions,
for checking what a writer stored."""
import struct
import sys


def gif(data):
    assert data[:3] == b"GIF"
    flags, background = data[10], data[11]
    pos = 13
    palette = []
    if flags & 0x80:
        size = 3 * (2 << (flags & 7))
        palette = [tuple(data[pos + i:pos + i + 3]) for i in range(0, size, 3)]
        pos += size
        print("background %d %d %d" % palette[background])
    while pos < len(data):
        block = data[pos]
        if block == 0x21:
            label = data[pos + 1]
            pos += 2
            if label == 0xF9 and data[pos + 1] & 1:
                print("transparent %d %d %d" % palette[data[pos + 4]])
            while data[pos]:
                pos += data[pos] + 1
            pos += 1
        else:
            break


def png(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, palette, depth, kind = 8, [], 8, 0
    while pos < len(data):
        length, name = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if name == b"IHDR":
            depth, kind = body[8], body[9]
        elif name == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, length, 3)]
        elif name == b"bKGD":
            if kind == 3:
                print("background %d %d %d" % palette[body[0]])
            elif kind in (2, 6):
                r, g, b = struct.unpack(">HHH", body[:6])
                print("background %d %d %d" % (r, g, b))
        pos += 12 + length


with open(sys.argv[1], "rb") as f:
    content = f.read()
(gif if content[:3] == b"GIF" else png)(content)
