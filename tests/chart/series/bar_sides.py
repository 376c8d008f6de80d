#!/usr/bin/env python3
"""Reads bar pictures (PNG, through ImageMagick) and prints, for the one red bar in each, how its
two sides run: the largest distance of a side's outermost pixels from the line fitted through them,
how often the colour at the side's edge changes from one row to the next, and the mean colour.

Usage: bar_sides.py picture.png ...   One line per picture:
  <file> <left residual> <right residual> <left changes> <right changes> <mean red> <mean green>
"""
import subprocess
import sys


def read_ppm(path):
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    magic, width, height, maxval, pixels = data.split(maxsplit=4)
    assert magic == b"P6" and maxval == b"255"
    return int(width), int(height), pixels


def fit(points):
    """Largest distance, along x, of (y, x) points from the least-squares line x = a y + b."""
    n = len(points)
    sy = sum(y for y, _ in points)
    sx = sum(x for _, x in points)
    syy = sum(y * y for y, _ in points)
    sxy = sum(y * x for y, x in points)
    a = (n * sxy - sy * sx) / (n * syy - sy * sy)
    b = (sx - a * sy) / n
    return max(abs(x - (a * y + b)) for y, x in points)


def sides(path):
    width, height, pixels = read_ppm(path)

    def colour(x, y):
        i = (y * width + x) * 3
        return pixels[i], pixels[i + 1], pixels[i + 2]

    def red(c):
        return c[0] > c[1] + 40 and abs(c[1] - c[2]) < 3

    rows = []
    total = [0, 0, 0]
    count = 0
    for y in range(height):
        xs = [x for x in range(width) if red(colour(x, y))]
        if not xs:
            continue
        rows.append((y, xs[0], xs[-1]))
        for x in xs:
            c = colour(x, y)
            total = [t + v for t, v in zip(total, c)]
            count += 1
    # The sloped part: the rows between the bar's ends, less a tenth at each (caps and the point).
    cut = len(rows) // 10
    rows = rows[cut:len(rows) - cut]
    left = [(y, l) for y, l, _ in rows]
    right = [(y, r) for y, _, r in rows]

    def changes(points):
        edge = [colour(x, y) for y, x in points]
        return sum(1 for a, b in zip(edge, edge[1:]) if a != b)

    return fit(left), fit(right), changes(left), changes(right), total[0] / count, total[1] / count


for path in sys.argv[1:]:
    lr, rr, lc, rc, mr, mg = sides(path)
    print(f"{path} {lr:.2f} {rr:.2f} {lc} {rc} {mr:.1f} {mg:.1f}")
