#!/usr/bin/env python3
"""Reference for the vector objects' geometry, written from the description of the algorithms:
the radial filter and Douglas-Peucker of the polyline simplification, and the distance from a
point to a polyline mapped into its object's rectangle. Reads one task per line on stdin:
  simplify T x0 y0 x1 y1 ...          -> the kept points
  polydist PX PY X1 Y1 SX SY BX BY x0 y0 ...  -> the distance (SX, SY scales, BX, BY the point box origin)
"""
import math
import sys


def simplify(pts, t):
    t2 = t * t
    kept = [pts[0]]
    last = 0
    for i in range(1, len(pts)):
        dx, dy = pts[i][0] - kept[-1][0], pts[i][1] - kept[-1][1]
        if dx * dx + dy * dy >= t2:
            kept.append(pts[i])
            last = i
    if last != len(pts) - 1:
        kept.append(pts[-1])
    keep = [False] * len(kept)
    keep[0] = keep[-1] = True

    def dp(a, b):
        if b - a < 2:
            return
        ax, ay = kept[a]
        bx, by = kept[b]
        dx, dy = bx - ax, by - ay
        l2 = dx * dx + dy * dy
        best, index = -1.0, a
        for i in range(a + 1, b):
            px, py = kept[i]
            dot = (px - ax) * dx + (py - ay) * dy
            if dot <= 0:
                qx, qy = ax, ay
            elif dot >= l2:
                qx, qy = bx, by
            else:
                qx, qy = ax + dx * (dot / l2), ay + dy * (dot / l2)
            d = (px - qx) ** 2 + (py - qy) ** 2
            if d > best:
                best, index = d, i
        if best > t2:
            keep[index] = True
            dp(a, index)
            dp(index, b)

    dp(0, len(kept) - 1)
    return [p for p, k in zip(kept, keep) if k]


def near(x):
    return round(x)  # halves to even, as the system rounds


def seg_dist(px, py, x1, y1, x2, y2):
    dx, dy = x2 - x1, y2 - y1
    l2 = dx * dx + dy * dy
    if l2 == 0:
        return math.hypot(px - x1, py - y1)
    u = ((px - x1) * dx + (py - y1) * dy) / l2
    if u <= 0:
        return math.hypot(px - x1, py - y1)
    if u >= 1:
        return math.hypot(px - x2, py - y2)
    return math.hypot(px - (x1 + u * dx), py - (y1 + u * dy))


def polydist(px, py, x1, y1, sx, sy, bx, by, pts):
    mapped = [(near((x - bx) * sx) + x1, near((y - by) * sy) + y1) for x, y in pts]
    if len(mapped) < 2:
        return 1000000.0
    return min(seg_dist(px, py, *mapped[i], *mapped[i + 1]) for i in range(len(mapped) - 1))


for line in sys.stdin:
    f = line.split()
    if not f:
        continue
    if f[0] == 'simplify':
        t = float(f[1])
        v = list(map(int, f[2:]))
        pts = list(zip(v[0::2], v[1::2]))
        print(' '.join(f'{x} {y}' for x, y in simplify(pts, t)))
    elif f[0] == 'polydist':
        px, py, x1, y1 = map(int, f[1:5])
        sx, sy = float(f[5]), float(f[6])
        bx, by = int(f[7]), int(f[8])
        v = list(map(int, f[9:]))
        print(repr(polydist(px, py, x1, y1, sx, sy, bx, by, list(zip(v[0::2], v[1::2])))))
