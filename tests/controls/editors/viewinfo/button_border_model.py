#!/usr/bin/env python3
"""The border table of an editor button, drawn as a picture: one letter per pixel of the button
rectangle, '.' where the border and background leave the pixel alone.

Letters: F button face, S button shadow, H button highlight, D 3-D dark shadow, L 3-D light,
T button text, W the editor's background, G the highlighted frame colour, N the Office 2003 normal
face, P the pressed and Q the hot button colour of the ultra-flat/Office 2003 looks.

Usage: one case a line on standard input, each answered by its picture and an empty line:
  STYLE STATE SIDE FLAGS WIDTH HEIGHT
  STYLE 3d|flat|simple|hotflat|ultraflat|office11; STATE disabled|normal|pressed|hot; SIDE L|R;
  FLAGS letters: l left end, r right end, a touches the inside border on the left, b on the right,
  e the editor has a border.
"""
import sys


def picture(style, state, side, flags, w, h):
    left_button = side == "L"
    pic = [["." for _ in range(w)] for _ in range(h)]
    r = [0, 0, w, h]  # left, top, right, bottom

    def put(x, y, c):
        if 0 <= x < w and 0 <= y < h:
            pic[y][x] = c

    def lines(sides, c):
        # Left, right, top, bottom in that order, each shrinking its side.
        if "l" in sides:
            for y in range(r[1], r[3]):
                put(r[0], y, c)
            r[0] += 1
        if "r" in sides:
            for y in range(r[1], r[3]):
                put(r[2] - 1, y, c)
            r[2] -= 1
        if "t" in sides:
            for x in range(r[0], r[2]):
                put(x, r[1], c)
            r[1] += 1
        if "b" in sides:
            for x in range(r[0], r[2]):
                put(x, r[3] - 1, c)
            r[3] -= 1

    def frame(c):
        lines("lrtb", c)

    def complex_frame(a, b):
        for y in range(r[1], r[3]):
            put(r[0], y, a)
        for x in range(r[0], r[2]):
            put(x, r[1], a)
        for y in range(r[1] + 1, r[3]):
            put(r[2] - 1, y, b)
        for x in range(r[0] + 1, r[2]):
            put(x, r[3] - 1, b)
        r[0] += 1
        r[1] += 1
        r[2] -= 1
        r[3] -= 1

    pressed_or_hot = state in ("pressed", "hot")
    if style == "simple" and pressed_or_hot:
        style = "flat"
    if style == "3d":
        bg = "F"
        if state == "pressed":
            frame("S")
            frame(bg)
        else:
            complex_frame("L", "D")
            complex_frame("H", "S")
    elif style == "flat":
        bg = "F"
        lines("l", bg)
        if state == "pressed":
            complex_frame("S", "H")
        else:
            complex_frame("H", "S")
        lines("r", bg)
    elif style == "simple":
        bg = "F"
        frame("W")
        lines("lr", bg)
    elif style == "hotflat":
        bg = {"disabled": "F", "normal": "F", "pressed": "T", "hot": "S"}[state]
        if (left_button and "r" in flags) or (not left_button and "l" in flags):
            frame("S")
        elif left_button:
            lines("ltb", "S")
            lines("r", bg)
        else:
            lines("trb", "S")
            lines("l", bg)
        lines("lr", bg)
    else:
        office = style == "office11"
        bg = {"disabled": "F", "normal": "N" if office else "F", "pressed": "P", "hot": "Q"}[state]
        if not pressed_or_hot or "e" not in flags:
            frame("G" if pressed_or_hot else "W")
        else:
            if left_button:
                skip_left, skip_right = "l" in flags, "b" in flags
            else:
                skip_left, skip_right = "a" in flags, "r" in flags
            lines(("" if skip_left else "l") + ("" if skip_right else "r"), "G")
    for y in range(r[1], r[3]):
        for x in range(r[0], r[2]):
            put(x, y, bg)
    return "\n".join("".join(row) for row in pic)


for line in sys.stdin:
    if line.strip():
        a = line.split()
        print(picture(a[0], a[1], a[2], a[3], int(a[4]), int(a[5])))
        print()
