#!/usr/bin/env python3
"""Colour formulas of the Office 2003 scheme without a theme, written from their description.
Arguments: the RGB values (0xRRGGBB) of clBtnFace, clWindow, clBtnShadow and clHighlight.
Prints one line per value: a name and the resulting colour as 0xRRGGBB."""
import sys


def muldiv(a, b, c):
    # Rounds half away from zero.
    n = a * b
    q, r = divmod(abs(n), abs(c))
    if 2 * r >= abs(c):
        q += 1
    return q if (n >= 0) == (c > 0) else -q


def channels(c):
    return [(c >> 16) & 255, (c >> 8) & 255, c & 255]


def join(ch):
    return (ch[0] << 16) | (ch[1] << 8) | ch[2]


def blend(c1, c2, percent):
    return join([min(muldiv(b, 100 - percent, 100) + muldiv(a, percent, 100), 255)
                 for a, b in zip(channels(c1), channels(c2))])


def light(face, high, window, f, h, w):
    if face in (0, 0xFFFFFF):
        return high
    return join([max(0, min(255, muldiv(a, f, 100) + muldiv(b, h, 100) + muldiv(c, w, 100)))
                 for a, b, c in zip(channels(face), channels(high), channels(window))])


def shift(c, dr, dg, db):
    return join([max(0, min(255, v + d)) for v, d in zip(channels(c), (dr, dg, db))])


face, window, shadow, high = (int(a, 16) for a in sys.argv[1:5])
print("entry0 %06X" % blend(face, window, 22))
print("entry1 %06X" % blend(face, window, 96))
print("entry3 %06X" % blend(face, window, 20))
print("entry12 %06X" % blend(shadow, window, 76))
print("entry14 %06X" % blend(shadow, window, 70))
print("entry33 %06X" % light(face, high, window, 41, 11, 48))
print("hot %06X" % light(face, high, window, -2, 30, 72))
print("down %06X" % light(face, high, window, 14, 44, 40))
print("shiftface %06X" % shift(face, 30, -40, 60))
print("shiftshadow %06X" % shift(shadow, -200, 100, 0))
