#!/usr/bin/env python3
"""Draws the editors' cursor and writes it as a cursor file, with the control library's drawing
helpers. Run from this folder; the output is checked in next to it."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "framework", "resources"))
from make_resources import blank, cursor_file  # noqa: E402


def mouse_wheel():
    # A mouse seen from above (white body, black outline) with its wheel, and the two ways the wheel
    # turns as arrows above and below; the hot spot is the wheel.
    img = blank()
    for y in range(6, 27):
        for x in range(9, 23):
            dx = min(x - 9, 22 - x)
            dy = min(y - 6, 26 - y)
            if dx + dy < 3:
                continue
            edge = x in (9, 22) or y in (6, 26) or dx + dy == 3
            img[y][x] = "X" if edge else "."
    for x in range(10, 22):
        img[13][x] = "X"
    for y in range(6, 13):
        img[y][15] = img[y][16] = "X"
    for y in range(8, 12):
        img[y][15] = img[y][16] = "."
    for y in range(8, 12):
        img[y][14] = img[y][17] = "X"
    for i in range(4):
        for x in range(15 - i, 17 + i):
            img[1 + i][x] = "X"
            img[31 - i][x] = "X"
    return img, (15, 9)


if __name__ == "__main__":
    img, hot = mouse_wheel()
    with open("UIEDIT_MOUSEWHEEL.cur", "wb") as f:
        f.write(cursor_file(img, hot))
