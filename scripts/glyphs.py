#!/usr/bin/env python3
"""Draws the main window's glyphs and writes them into app/forms/Form1.txt.

Each glyph is a few filled shapes in a 24-unit box, drawn at 16 or 24 pixels with a one-pixel
outline where an outline colour is given. The buttons get their bitmap ("Glyph.Data": the BMP file
behind its 32-bit size, magenta transparent as the bottom-left pixel); the image lists get theirs as
"Bitmap": the images side by side, then the mask (white where transparent), each as such a block.
Run it after changing a drawing: python3 scripts/glyphs.py
"""
import math
import pathlib
import re
import struct

KEY = (255, 0, 255)  # transparent in button glyphs


def inside_polygon(points, x, y):
    hit = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def polygon(*points):
    return lambda x, y: inside_polygon(points, x, y)


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def rect(l, t, r, b):
    return lambda x, y: l <= x < r and t <= y < b


def thick_line(points, width):
    def hit(x, y):
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            if math.hypot(x - ax - t * dx, y - ay - t * dy) <= width / 2:
                return True
        return False
    return hit


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


def draw(layers, size):
    """layers: (shape, fill, outline or None) in the 24-unit box; returns rows of colours or None."""
    scale = 24 / size
    image = [[None] * size for _ in range(size)]
    for shape, fill, outline in layers:
        mask = [[shape((x + 0.5) * scale, (y + 0.5) * scale) for x in range(size)] for y in range(size)]
        for y in range(size):
            for x in range(size):
                if not mask[y][x]:
                    continue
                edge = outline is not None and any(
                    not (0 <= x + dx < size and 0 <= y + dy < size and mask[y + dy][x + dx])
                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                image[y][x] = outline if edge else fill
    return image


BROWN = (128, 88, 24)
NAVY = (0, 0, 128)
GLYPHS = {
    # An opened folder.
    "open": [
        (polygon((1, 5), (9, 5), (11, 7), (20, 7), (20, 20), (1, 20)), (224, 176, 64), BROWN),
        (polygon((4, 11), (23, 11), (20, 20), (1, 20)), (255, 224, 112), BROWN),
    ],
    # A kernel as the result page shows it: red where translucent, yellow elsewhere, outlined in blue.
    "measure": [
        (ellipse(12, 12, 8, 11), (255, 255, 0), (0, 0, 255)),
        (both(ellipse(12, 12, 7, 10), polygon((4, 1), (13, 1), (13, 13), (4, 24))), (255, 0, 0), None),
        (thick_line([(12, 4), (12, 20)], 1.2), (128, 64, 0), None),
    ],
    # A diskette.
    "save": [
        (polygon((2, 2), (19, 2), (22, 5), (22, 22), (2, 22)), (48, 80, 176), NAVY),
        (rect(6, 3, 18, 11), (255, 255, 255), (128, 128, 128)),
        (rect(7, 15, 17, 22), (192, 192, 192), (96, 96, 96)),
        (rect(13, 16, 15, 20), (48, 80, 176), None),
    ],
    # A tick.
    "apply": [
        (thick_line([(4, 12), (10, 18), (20, 5)], 4), (0, 160, 0), (0, 96, 0)),
    ],
    # A photograph: sky, sun and a hill in a frame.
    "source": [
        (rect(1, 3, 23, 21), (160, 208, 255), (64, 64, 64)),
        (ellipse(17, 8, 3, 3), (255, 224, 0), None),
        (both(ellipse(8, 24, 14, 10), rect(2, 4, 22, 20)), (64, 160, 64), None),
    ],
    # Kernels outlined on the measured image.
    "objects": [
        (rect(1, 1, 23, 23), (0, 0, 0), None),
        (ellipse(7, 8, 4.5, 5.5), (255, 255, 0), (0, 0, 255)),
        (ellipse(16.5, 16, 5, 5.5), (255, 0, 0), (0, 0, 255)),
    ],
    # The distribution chart.
    "results": [
        (rect(1, 1, 23, 23), (255, 255, 255), (64, 64, 64)),
        (rect(4, 13, 8, 21), (128, 128, 128), (64, 64, 64)),
        (rect(10, 6, 14, 21), (128, 128, 128), (64, 64, 64)),
        (rect(16, 10, 20, 21), (128, 128, 128), (64, 64, 64)),
    ],
}


def greyed(image):
    return [[None if c is None else (lambda v: (v, v, v))(160 + (c[0] * 30 + c[1] * 59 + c[2] * 11) // 400)
             for c in row] for row in image]


def bmp(rows, bits=24):
    """A bottom-up BMP file; rows of (r, g, b); 1-bit rows hold 0 (black) or 1 (white)."""
    height, width = len(rows), len(rows[0])
    out = bytearray()
    if bits == 24:
        stride = (width * 3 + 3) // 4 * 4
        palette = b""
        for row in reversed(rows):
            line = b"".join(bytes((b, g, r)) for r, g, b in row)
            out += line + b"\0" * (stride - len(line))
    else:
        stride = (width + 31) // 32 * 4
        palette = b"\0\0\0\0\xff\xff\xff\0"
        for row in reversed(rows):
            line = bytearray(stride)
            for x, v in enumerate(row):
                if v:
                    line[x // 8] |= 0x80 >> (x % 8)
            out += line
    offset = 14 + 40 + len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(out), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(out), 3780, 3780,
                       2 if bits == 1 else 0, 0)
    return header + info + palette + bytes(out)


def block(data):
    return struct.pack("<I", len(data)) + data


def button_glyph(name, size):
    image = draw(GLYPHS[name], size)
    # The bottom-left pixel names the transparent colour: keep it transparent.
    image[size - 1][0] = None
    return block(bmp([[KEY if c is None else c for c in row] for row in image]))


def image_list(names, size, grey=False):
    images = [draw(GLYPHS[n], size) for n in names]
    if grey:
        images = [greyed(i) for i in images]
    strip = [[c for image in images for c in image[y]] for y in range(size)]
    colours = [[(0, 0, 0) if c is None else c for c in row] for row in strip]
    mask = [[1 if c is None else 0 for c in row] for row in strip]
    return block(bmp(colours)) + block(bmp(mask, 1))


def hex_property(indent, name, data):
    digits = data.hex().upper()
    lines = [digits[i:i + 64] for i in range(0, len(digits), 64)]
    pad = " " * (indent + 2)
    return f"{' ' * indent}{name} = {{\n" + "\n".join(pad + line for line in lines) + "}\n"


def set_property(text, component, name, data):
    """Puts `name = {...}` into `component`'s block of the description, before its first event or
    nested object, or replaces it there."""
    start = re.search(rf"^( *)object {component}: \w+\n", text, re.M)
    indent = len(start.group(1)) + 2
    body_end = re.compile(rf"^ {{{indent - 2}}}end\n|^ {{{indent}}}object |^ {{{indent}}}On\w+ = ", re.M)
    end = body_end.search(text, start.end()).start()
    body = text[start.end():end]
    body = re.sub(rf"^ {{{indent}}}{re.escape(name)} = \{{[0-9A-F\s]*\}}\n", "", body, flags=re.M)
    return text[:start.end()] + body + hex_property(indent, name, data) + text[end:]


def main():
    path = pathlib.Path(__file__).resolve().parent.parent / "app/forms/Form1.txt"
    text = path.read_text(encoding="utf-8")
    for component, name in (("BOpen", "open"), ("BStart", "measure"), ("BitBtn1", "save")):
        text = set_property(text, component, "Glyph.Data", button_glyph(name, 24))
    text = set_property(text, "BApply", "Glyph.Data", button_glyph("apply", 16))
    buttons = ["open", "measure", "save", "apply"]
    text = set_property(text, "SmallList", "Bitmap", image_list(buttons, 16))
    text = set_property(text, "SmallListD", "Bitmap", image_list(buttons, 16, grey=True))
    text = set_property(text, "LargeList", "Bitmap", image_list(buttons, 24))
    text = set_property(text, "LargeListD", "Bitmap", image_list(buttons, 24, grey=True))
    text = set_property(text, "PageImages", "Bitmap", image_list(["source", "measure", "objects", "results"], 16))
    path.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
