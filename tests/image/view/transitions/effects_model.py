#!/usr/bin/env python3
"""The transition effects of the table written from their formulas alone.

Reads cases "N W H P SEED" (one per line) and writes one line per case:
  N W H P ops OP;OP;...   rectangle effects: the platform stretch copies in order, each
                          "t|f x y w h sx sy sw sh" (source the to-image or the frame itself)
  N W H P exact|near BITS clip-region effects: the revealed mask, row by row, '1' revealed;
                          'near' where shapes are scan-converted (compare within a pixel)
SEED is the generator's seed before the call (shreds and specks draw from it).

With --built-in it models the thirty transitions the runner draws itself instead. Cases are
"N W H SEED BGR BGG BGB A1,A2,...": the frames are drawn one after another at progresses A1, A2 ...
(out of 1024) from the images of built_in_images, the generator seeded once before the first; the
output has one line per case with each frame as hex bytes (rows top-down, blue, green, red).
"""
import math
import sys


def tdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


def muldiv(a, b, c):
    if c == 0:
        return -1
    p = a * b
    q, r = abs(p) // abs(c), abs(p) % abs(c)
    if 2 * r >= abs(c):
        q += 1
    return q if (p < 0) == (c < 0) else -q


def extents(W, H, P):
    if W >= H:
        cx = muldiv(W, P, 100)
        cy = muldiv(cx, H, W)
        u = muldiv(W, 1, 90)
    else:
        cy = muldiv(H, P, 100)
        cx = muldiv(cy, W, H)
        u = muldiv(H, 1, 90)
    return cx, cy, u


class Gen:
    def __init__(self, seed):
        self.seed = seed & 0xFFFFFFFF

    def random(self, n):
        self.seed = (self.seed * 134775813 + 1) & 0xFFFFFFFF
        return (self.seed * (n & 0xFFFFFFFF)) >> 32


# ---- rectangle effects ----

def rect_ops(N, W, H, P):
    cx, cy, u = extents(W, H, P)
    u = max(u, 1)
    ops = []
    R = (0, 0, W, H)

    def copy(D, S=None, src='t'):
        S = D if S is None else S
        ops.append((src, D[0], D[1], D[2] - D[0], D[3] - D[1], S[0], S[1], S[2] - S[0], S[3] - S[1]))

    def flipped(D, S, mh, mv):
        l, t, r, b = max(S[0], 0), max(S[1], 0), min(S[2], W), min(S[3], H)
        if l >= r or t >= b:
            l = t = r = b = 0
        dl, dt, dr, db = D
        if mh:
            dl, dr = dr + 1, dl - 1
        if mv:
            dt, db = db + 1, dt - 1
        ops.append(('t', dl, dt, dr - dl, db - dt, l, t, r - l, b - t))

    def roll(c, L):
        if c < tdiv(L, 5):
            return tdiv(c, 2)
        if L - c < tdiv(L, 5):
            return tdiv(L - c, 2)
        return tdiv(L, 10)

    h2 = lambda v: tdiv(v, 2)
    table = {
        31: lambda: copy((0, 0, cx, H), R),
        32: lambda: copy((W - cx, 0, W, H), R),
        33: lambda: copy((0, 0, W, cy), R),
        34: lambda: copy((0, H - cy, W, H), R),
        35: lambda: copy((0, 0, cx, cy), R),
        36: lambda: copy((W - cx, 0, W, cy), R),
        37: lambda: copy((0, H - cy, cx, H), R),
        38: lambda: copy((W - cx, H - cy, W, H), R),
        47: lambda: copy((0, h2(H - cy), W, h2(H + cy)), R),
        48: lambda: copy((h2(W - cx), 0, h2(W + cx), H), R),
        39: lambda: copy((cx - W, 0, W, H), (W - cx, 0, W, H)),
        40: lambda: copy((0, 0, 2 * W - cx, H), (0, 0, cx, H)),
        41: lambda: copy((0, cy - H, W, H), (0, H - cy, W, H)),
        42: lambda: copy((0, 0, W, 2 * H - cy), (0, 0, W, cy)),
        43: lambda: copy((cx - W, 0, 2 * W - cx, H), (h2(W - cx), 0, h2(W + cx), H)),
        44: lambda: copy((0, cy - H, W, 2 * H - cy), (0, h2(H - cy), W, h2(H + cy))),
        45: lambda: (copy((0, 0, h2(cx) + 1, H), (0, 0, h2(W) + 1, H)),
                     copy((W - h2(cx) - 1, 0, W, H), (h2(W), 0, W, H))),
        46: lambda: (copy((0, 0, W, h2(cy) + 1), (0, 0, W, h2(H) + 1)),
                     copy((0, H - h2(cy) - 1, W, H), (0, h2(H), W, H))),
        69: lambda: copy((0, 0, 2 * W - cx, 2 * H - cy), (0, 0, cx, cy)),
        70: lambda: copy((cx - W, 0, W, 2 * H - cy), (W - cx, 0, W, cy)),
        71: lambda: copy((0, cy - H, 2 * W - cx, H), (0, H - cy, cx, H)),
        72: lambda: copy((cx - W, cy - H, W, H), (W - cx, H - cy, W, H)),
        73: lambda: copy((cx - W, cy - H, 2 * W - cx, 2 * H - cy),
                         (h2(W - cx), h2(H - cy), h2(W + cx), h2(H + cy))),
        49: lambda: copy((0, 0, cx, cy)),
        50: lambda: copy((W - cx, 0, W, cy)),
        51: lambda: copy((0, H - cy, cx, H)),
        52: lambda: copy((W - cx, H - cy, W, H)),
        53: lambda: copy((0, h2(H - cy), W, h2(H + cy))),
        54: lambda: (copy((0, 0, h2(cx) + 1, H)), copy((W - h2(cx) - 1, 0, W, H))),
        55: lambda: copy((h2(W - cx), 0, h2(W + cx), H)),
        68: lambda: (copy((0, 0, W, h2(cy) + 1)), copy((0, H - h2(cy) - 1, W, H))),
        64: lambda: copy((cx - W, 0, cx, H), R),
        65: lambda: copy((W - cx, 0, 2 * W - cx, H), R),
        66: lambda: copy((0, cy - H, W, cy), R),
        67: lambda: copy((0, H - cy, W, 2 * H - cy), R),
        56: lambda: (copy((W - cx, 0, W, H)),
                     copy((0, 0, W - cx, H), (max(W - cx - tdiv(W, u), 0), 0, W - cx, H))),
        57: lambda: (copy((0, 0, cx, H)), copy((cx, 0, W, H), (cx, 0, min(cx + tdiv(W, u), W), H))),
        58: lambda: (copy((0, H - cy, W, H)),
                     copy((0, 0, W, H - cy), (0, max(H - cy - tdiv(H, u), 0), W, H - cy))),
        59: lambda: (copy((0, 0, W, cy)), copy((0, cy, W, H), (0, cy, W, min(cy + tdiv(H, u), H)))),
        146: lambda: (copy((0, 0, W - cx, H), (cx, 0, W, H), 'f'), copy((W - cx, 0, W, H), (0, 0, cx, H))),
        147: lambda: (copy((cx, 0, W, H), (0, 0, W - cx, H), 'f'), copy((0, 0, cx, H), (W - cx, 0, W, H))),
        148: lambda: (copy((0, 0, W, H - cy), (0, cy, W, H), 'f'), copy((0, H - cy, W, H), (0, 0, W, cy))),
        149: lambda: (copy((0, cy, W, H), (0, 0, W, H - cy), 'f'), copy((0, 0, W, cy), (0, H - cy, W, H))),
        150: lambda: (copy((0, 0, W - cx, H), R, 'f'), copy((W - cx, 0, W, H), (0, 0, cx, H))),
        151: lambda: (copy((cx, 0, W, H), R, 'f'), copy((0, 0, cx, H), (W - cx, 0, W, H))),
        152: lambda: (copy((0, 0, W, H - cy), R, 'f'), copy((0, H - cy, W, H), (0, 0, W, cy))),
        153: lambda: (copy((0, cy, W, H), R, 'f'), copy((0, 0, W, cy), (0, H - cy, W, H))),
    }
    if N in table:
        table[N]()
    elif N in (60, 61, 62, 63):
        if N in (60, 61):
            r = roll(cx, W)
            if N == 60:
                flipped((cx, 0, cx + r, H), (cx + r, 0, cx + 2 * r, H), True, False)
                copy((0, 0, cx, H))
            else:
                flipped((W - cx - r, 0, W - cx, H), (W - cx - 2 * r, 0, W - cx - r, H), True, False)
                copy((W - cx, 0, W, H))
        else:
            r = roll(cy, H)
            if N == 62:
                flipped((0, cy, W, cy + r), (0, cy + r, W, cy + 2 * r), False, True)
                copy((0, 0, W, cy))
            else:
                flipped((0, H - cy - r, W, H - cy), (0, H - cy - 2 * r, W, H - cy - r), False, True)
                copy((0, H - cy, W, H))
    elif N == 74:
        a, b = h2(cx) + 1, h2(cy) + 1
        for D in ((0, 0, a, b), (0, H - b, a, H), (W - a, H - b, W, H), (W - a, 0, W, b)):
            copy(D)
    elif N == 75:
        copy((0, 0, h2(cx) + 1, h2(cy) + 1), (0, 0, h2(W) + 1, h2(H) + 1))
        copy((0, H - h2(cy), h2(cx) + 1, H), (0, h2(H) + 1, h2(W) + 1, H))
        copy((W - h2(cx), H - h2(cy), W, H), (h2(W) + 1, h2(H) + 1, W, H))
        copy((W - h2(cx), 0, W, h2(cy) + 1), (h2(W) + 1, 0, W, h2(H) + 1))
    elif N == 76:
        copy((h2(cx - W), 0, h2(cx) + 1, h2(H) + 1), (0, 0, h2(W) + 1, h2(H) + 1))
        copy((h2(W) - 1, h2(cy - H), W, h2(cy) + 1), (h2(W) - 1, 0, W, h2(H) + 1))
        copy((W - h2(cx), h2(H) - 1, W + h2(W - cx), H), (h2(W) + 1, h2(H) - 1, W, H))
        copy((0, H - h2(cy), h2(W) + 1, H + h2(H - cy)), (0, h2(H) + 1, h2(W) + 1, H))
    else:
        return None
    return ops


# ---- clip-region effects ----

class Shape:
    """A union of rectangles, polygons and rounded rectangles, combined by and / xor."""

    def __init__(self, W, H):
        self.W, self.H = W, H
        self.mask = [[0] * W for _ in range(H)]
        self.near = False

    def rect(self, l, t, r, b):
        l, r = min(l, r), max(l, r)
        t, b = min(t, b), max(t, b)
        for y in range(max(t, 0), min(b, self.H)):
            row = self.mask[y]
            for x in range(max(l, 0), min(r, self.W)):
                row[x] = 1

    def polygon(self, pts):
        self.near = True
        n = len(pts)
        for y in range(self.H):
            for x in range(self.W):
                wn = 0
                for i in range(n):
                    (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
                    if y0 <= y < y1 or y1 <= y < y0:
                        xi = x0 + (y - y0) * (x1 - x0) / (y1 - y0)
                        if xi > x:
                            wn += 1 if y1 > y0 else -1
                if wn != 0:
                    self.mask[y][x] = 1

    def roundrect(self, l, t, r, b, w, h, mode='or'):
        self.near = True
        w, h = min(w, r - l), min(h, b - t)
        for y in range(self.H):
            for x in range(self.W):
                inside = False
                px, py = x + 0.5, y + 0.5
                if l <= x < r and t <= y < b:
                    ex, ey = w / 2, h / 2
                    cx = min(max(px, l + ex), r - ex)
                    cy = min(max(py, t + ey), b - ey)
                    inside = ex <= 0 or ey <= 0 or ((px - cx) / ex) ** 2 + ((py - cy) / ey) ** 2 <= 1
                if mode == 'or':
                    self.mask[y][x] |= int(inside)
                else:
                    self.mask[y][x] ^= int(inside)

    def combine(self, other, op):
        self.near = self.near or other.near
        for y in range(self.H):
            for x in range(self.W):
                a, b = self.mask[y][x], other.mask[y][x]
                self.mask[y][x] = (a & b) if op == 'and' else (a ^ b)


def bars(S, X, Y, W, H, snap, kh, kv):
    if X > W:
        for i in range(5, H + 5, 10):
            S.rect(0, i - 5, W, i)
            if kh in (1, 4):
                S.rect(2 * W - X, i, W, i + 5)
            if kh in (2, 5):
                S.rect(0, i, X - W, i + 5)
    else:
        if X + snap > W:
            X = W
        for i in range(0, H + 5, 10):
            if kh in (1, 5):
                S.rect(W - X, i, W, i + 5)
            elif kh in (2, 4):
                S.rect(0, i, X, i + 5)
            elif kh == 3:
                S.rect(0, i + 5, X, i + 10)
                S.rect(W - X, i, W, i + 5)
    if Y > H:
        for j in range(5, W + 5, 10):
            S.rect(j - 5, 0, j, H)
            if kv in (1, 4):
                S.rect(j, 2 * H - Y, j + 5, H)
            if kv in (2, 5):
                S.rect(j, 0, j + 5, Y - H)
    else:
        if Y + snap > H:
            Y = H
        for j in range(0, W + 5, 10):
            if kv in (1, 5):
                S.rect(j, H - Y, j + 5, H)
            elif kv in (2, 4):
                S.rect(j, 0, j + 5, Y)
            elif kv == 3:
                S.rect(j + 5, 0, j + 10, Y)
                S.rect(j, H - Y, j + 5, H)


def shreds(S, g, X, Y, W, H, kh, kv):
    if kh:
        J = tdiv(W, 7) if X < W else 0
        for top in range(0, H, 5):
            bottom = top + 5 + H % 5
            r1, r2, r3, r4 = (g.random(J) for _ in range(4))
            if kh == 1:
                S.rect(W - X + r1 - r2, top, W, bottom)
            elif kh == 2:
                S.rect(0, top, X + r1 - r2, bottom)
            elif kh == 3:
                S.rect(tdiv(W - X + r1 - r2, 2), top, tdiv(W, 2), bottom)
                S.rect(tdiv(W, 2), top, tdiv(W + X + r3 - r4, 2), bottom)
            else:
                S.rect(W - tdiv(X + r1 - r2, 2), top, W, bottom)
                S.rect(0, top, tdiv(X + r3 - r4, 2), bottom)
    if kv:
        J = tdiv(H, 7) if Y < H else 0
        for left in range(0, W, 5):
            right = left + 5 + W % 5
            r1, r2, r3, r4 = (g.random(J) for _ in range(4))
            if kv == 1:
                S.rect(left, H - Y + r1 - r2, right, H)
            elif kv == 2:
                S.rect(left, 0, right, Y + r1 - r2)
            elif kv == 3:
                S.rect(left, tdiv(H - Y + r1 - r2, 2), right, tdiv(H, 2))
                S.rect(left, tdiv(H, 2), right, tdiv(H + Y + r3 - r4, 2))
            else:
                S.rect(left, H - tdiv(Y + r1 - r2, 2), right, H)
                S.rect(left, 0, right, tdiv(Y + r3 - r4, 2))


def specks(S, g, X, Y, W, H, kh, kv):
    for across, kind, ext, side, other in ((True, kh, X, W, H), (False, kv, Y, H, W)):
        if not kind:
            continue
        D = tdiv(side, 10) if ext < side else 0
        s = max(tdiv(D, 20), 2)
        for pos in range(0, other, tdiv(s, 2)):
            spans = [(side - ext, side) if kind == 1 else (0, ext)]
            for n in range(tdiv(D, s), 0, -1):
                f = 1 if n <= tdiv(tdiv(3 * D, s), 4) else 0
                if f >= g.random(n):
                    if kind == 1:
                        spans.append((side - ext - n * s, side - ext - (n - 1) * s))
                    else:
                        spans.append((ext + (n - 1) * s, ext + n * s))
            for a, b in spans:
                if across:
                    S.rect(a, pos, b, pos + s)
                else:
                    S.rect(pos, a, pos + s, b)


def rnd(v):
    return int(round(v))


def rotate(pts, cx, cy, angle):
    c, s = math.cos(angle), math.sin(angle)
    return [(rnd((x - cx) * c - (y - cy) * s) + cx, rnd((x - cx) * s + (y - cy) * c) + cy) for x, y in pts]


def region(N, W, H, P, seed):
    cx, cy, u = extents(W, H, P)
    unit = max(u, 1)
    S = Shape(W, H)
    g = Gen(seed)
    rr = {77: (-2 * W, -5, 2 * cx, H + 5, 2 * W, 2 * W), 78: (W - 2 * cx, -5, 3 * W, H + 5, 2 * W, 2 * W),
          79: (-5, -2 * H, W + 5, 2 * cy, 2 * H, 2 * H), 80: (-5, H - 2 * cy, W + 5, 3 * H, 2 * H, 2 * H),
          111: (-2 * W, -2 * H, 2 * cx, 2 * cy, 2 * W, 2 * H), 112: (W - 2 * cx, -2 * H, 3 * W, 2 * cy, 2 * W, 2 * H),
          113: (-2 * W, H - 2 * cy, 2 * cx, 3 * H, 2 * W, 2 * H), 114: (W - 2 * cx, H - 2 * cy, 3 * W, 3 * H, 2 * H, 2 * H),
          115: (tdiv(W, 2) - cx, tdiv(H, 2) - cy, tdiv(W, 2) + cx, tdiv(H, 2) + cy, tdiv(cx * 9, 5), tdiv(cy * 9, 5))}
    barsargs = {81: (2 * cx, 0, u, 2, 0), 82: (2 * cx, 0, u, 1, 0), 83: (0, 2 * cy, u, 0, 2), 84: (0, 2 * cy, u, 0, 1),
                85: (2 * cx, 0, u, 4, 0), 86: (2 * cx, 0, u, 5, 0), 87: (0, 2 * cy, u, 0, 4), 88: (0, 2 * cy, u, 0, 5),
                89: (cx, 0, 0, 3, 0), 90: (0, cy, 0, 0, 3), 117: (2 * cx, 2 * cy, u, 2, 2),
                118: (2 * cx, 2 * cy, u, 1, 2), 119: (2 * cx, 2 * cy, u, 2, 1), 120: (2 * cx, 2 * cy, u, 1, 1),
                121: (2 * cx, 2 * cy, u, 4, 4), 122: (2 * cx, 2 * cy, u, 5, 4), 123: (2 * cx, 2 * cy, u, 4, 5),
                124: (2 * cx, 2 * cy, u, 5, 5), 125: (cx, cy, u, 3, 2), 126: (cx, cy, u, 3, 1),
                127: (cx, cy, u, 2, 3), 128: (cx, cy, 0, 3, 3), 129: (cx, cy, u, 1, 3)}
    shredargs = {91: (cx, 0, 2, 0), 92: (cx, 0, 1, 0), 93: (0, cy, 0, 2), 94: (0, cy, 0, 1), 95: (cx, cy, 2, 2),
                 96: (cx, cy, 1, 2), 97: (cx, cy, 2, 1), 98: (cx, cy, 1, 1), 99: (cx, cy, 2, 3), 100: (cx, cy, 1, 3),
                 101: (cx, cy, 3, 2), 102: (cx, cy, 3, 1), 103: (cx, cy, 4, 4), 104: (cx, cy, 3, 3),
                 105: (0, cy, 0, 4), 106: (cx, 0, 4, 0), 107: (0, cy, 0, 3), 108: (cx, 0, 3, 0)}
    mx, my = tdiv(W, 2), tdiv(H, 2)
    tris = {131: [[(0, 0), (2 * cx, 0), (0, 2 * cy)]], 132: [[(W, 0), (W - 2 * cx, 0), (W, 2 * cy)]],
            133: [[(0, H), (2 * cx, H), (0, H - 2 * cy)]], 134: [[(W, H), (W - 2 * cx, H), (W, H - 2 * cy)]],
            135: [[(W, 0), (0, 0), (W, cy)], [(W, H), (0, H), (0, H - cy)]],
            136: [[(0, H), (0, 0), (cx, H)], [(W, H), (W, 0), (W - cx, 0)]],
            139: [[(mx, my), (0, H), (0, H - cy)], [(0, 0), (cx, 0), (mx, my)], [(W - cx, H), (mx, my), (W, H)],
                  [(mx, my), (W, 0), (W, cy)]]}
    if N in rr:
        S.roundrect(*rr[N])
    elif N == 116:
        S.rect(0, 0, W, H)
        S.roundrect(cx - tdiv(W, 2), cy - tdiv(H, 2), tdiv(3 * W, 2) - cx, tdiv(3 * H, 2) - cy,
                    tdiv((W - cx) * 9, 5), tdiv((H - cy) * 9, 5), 'xor')
    elif N in barsargs:
        X, Y, snap, kh, kv = barsargs[N]
        bars(S, X, Y, W, H, snap, kh, kv)
    elif N == 130:
        bars(S, 2 * cx, 2 * cy, W, H, u, 1, 1)
        other = Shape(W, H)
        bars(other, 2 * cx, 2 * cy, W, H, u, 2, 2)
        S.combine(other, 'and')
    elif N in shredargs:
        X, Y, kh, kv = shredargs[N]
        shreds(S, g, X, Y, W, H, kh, kv)
    elif N in (142, 143, 144, 145):
        kh, kv = {142: (2, 0), 143: (1, 0), 144: (0, 2), 145: (0, 1)}[N]
        specks(S, g, cx, cy, W, H, kh, kv)
    elif N in tris:
        for t in tris[N]:
            S.polygon(t)
    elif N in (109, 110):
        s = tdiv(unit, 2) if unit > 1 else unit
        Wg, Hg = tdiv(W, s), tdiv(H, s)
        ax, ay = (tdiv(cx, unit), tdiv(cy, unit)) if N == 109 else (tdiv(cx, s), tdiv(cy, s))
        for c in range(s, -1, -1):
            for d in range(s, -1, -1):
                x, y = d * Wg, c * Hg
                if N == 109:
                    S.rect(x - ax, y - ay, x + ax, y + ay)
                else:
                    S.polygon([(x - ax, y - ay), (x + ax, y - ay), (x - ax, y + ay)])
    elif N in (137, 138):
        if P > 0:
            radius = math.ceil(math.sqrt(mx * mx + my * my))
            a0 = -math.pi / 2
            a1 = a0 + P * math.pi / 50 if N == 137 else a0 - P * math.pi / 50
            pts = [(mx, my)] + [(mx + rnd(radius * math.cos(a0 + (k - 1) * (a1 - a0) / P)),
                                 my + rnd(radius * math.sin(a0 + (k - 1) * (a1 - a0) / P))) for k in range(1, P + 1)]
            S.polygon(pts)
    elif N in (140, 141):
        a, b = tdiv(cx, 2), tdiv(cy, 2)
        if N == 140:
            pts = [(mx - a, my - b), (mx + a, my - b), (mx + a, my + b), (mx - a, my + b)]
        else:
            pts = [(mx - 2 * cx, my), (mx - a, my - b), (mx, my - 2 * cy), (mx + a, my - b), (mx + 2 * cx, my),
                   (mx + a, my + b), (mx, my + 2 * cy), (mx - a, my + b)]
        S.polygon(rotate(pts, mx, my, P * math.pi / 50))
    elif 154 <= N <= 163:
        def strips(across, q, far):
            q = max(q, 1)
            w = tdiv(P * q, 100)
            k = 0
            while True:
                if far:
                    if (H if across else W) - k * q < 0:
                        break
                    end = (H if across else W) - k * q
                    a, b = end - w, end
                else:
                    if k * q >= (H if across else W):
                        break
                    a, b = k * q, k * q + w
                S.rect(0, a, W, b) if across else S.rect(a, 0, b, H)
                k += 1

        def bands(across, q):
            q = max(q, 1)
            e = tdiv(P * q, 200)
            k = 0
            while tdiv(q, 2) + k * q - e < (H if across else W):
                c = tdiv(q, 2) + k * q
                S.rect(0, c - e, W, c + e) if across else S.rect(c - e, 0, c + e, H)
                k += 1
        if N == 154:
            strips(True, tdiv(H, unit), False)
        if N == 155:
            strips(False, tdiv(W, unit), False)
        if N in (160, 161):
            bands(True, tdiv(H, unit))
        if N in (162, 163):
            bands(False, tdiv(W, unit))
        if N in (156, 160):
            strips(False, cx, False)
        if N in (157, 161):
            strips(False, cx, True)
        if N in (158, 162):
            strips(True, cy, False)
        if N in (159, 163):
            strips(True, cy, True)
    else:
        return None
    return S


# ---- the runner's own transitions (1 to 30) ----

def built_in_images(N, W, H):
    """The from-image and the to-image of a case: two patterns, or for the stretched centre
    effects (29, 30) two plain colours, so that a stretch of them is exact whatever its filter."""
    if N in (29, 30):
        return ([[(10, 20, 30)] * W for _ in range(H)], [[(200, 150, 100)] * W for _ in range(H)])

    def pattern(salt):
        return [[((x * 7 + salt) & 255, (y * 11 + salt * 3) & 255, ((x ^ y) * 5 + salt * 7) & 255)
                 for x in range(W)] for y in range(H)]
    return pattern(1), pattern(101)


def built_in_frames(N, W, H, seed, bg, progresses):
    fr, to = built_in_images(N, W, H)
    g = Gen(seed)
    frame = [row[:] for row in fr]
    count = 0
    red = (0, 0, 255)

    def blend(a, f, t):
        return [[tuple((f(x, y)[c] * (1024 - a) + t(x, y)[c] * a) >> 10 for c in range(3))
                 for x in range(W)] for y in range(H)]

    def copy(src, x, y, w, h):
        for yy in range(max(y, 0), min(y + h, H)):
            for xx in range(max(x, 0), min(x + w, W)):
                frame[yy][xx] = src[yy][xx]

    def fill(x, y, w, h, colour):
        for yy in range(max(y, 0), min(y + h, H)):
            for xx in range(max(x, 0), min(x + w, W)):
                frame[yy][xx] = colour

    def column(x):
        if 0 <= x < W:
            for yy in range(H):
                frame[yy][x] = red

    def row(y):
        if 0 <= y < H:
            frame[y] = [red] * W

    out = []
    for a in progresses:
        if N in (5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 26, 27, 29) and a == 0:
            frame = [r[:] for r in fr]
        if N == 1:
            frame = blend(a, lambda x, y: fr[y][x], lambda x, y: to[y][x])
        elif N == 2:
            frame = blend(a, lambda x, y: fr[y][x], lambda x, y: bg)
        elif N == 3:
            frame = blend(a, lambda x, y: bg, lambda x, y: to[y][x])
        elif N == 4:
            frame = (blend(2 * a, lambda x, y: fr[y][x], lambda x, y: bg) if a < 512 else
                     blend(2 * a - 1024, lambda x, y: bg, lambda x, y: to[y][x]))
        elif N in (5, 6):
            x = (a * W) >> 10
            copy(to, 0, 0, x, H)
            if N == 6:
                column(x)
        elif N in (7, 8):
            x = rnd((1024 - a) * W / 1024)
            copy(to, x, 0, rnd(a * W / 1024), H)
            if N == 8:
                column(x)
        elif N in (9, 10):
            y = rnd(a * H / 1024)
            copy(to, 0, 0, W, y)
            if N == 10:
                row(y)
        elif N in (11, 12):
            y = rnd((1024 - a) * H / 1024)
            copy(to, 0, y, W, rnd(a * H / 1024))
            if N == 12:
                row(y)
        elif N in (13, 14, 15, 16):
            dx, dy = ((1024 - a) * W) >> 10, ((1024 - a) * H) >> 10
            ox = -dx if N in (13, 15) else dx
            oy = -dy if N in (13, 14) else dy
            for y in range(max(oy, 0), min(oy + H, H)):
                for x in range(max(ox, 0), min(ox + W, W)):
                    frame[y][x] = to[y - oy][x - ox]
        elif N in (17, 18, 19, 20):
            c = (a * W) >> 10 if N <= 18 else ((1024 - a) * W) >> 10
            for y in range(H):
                f, t = fr[y], to[y]
                if N == 17:
                    frame[y] = t[W - c:] + f[:W - c]
                elif N == 18:
                    frame[y] = t[:c] + f[:W - c]
                elif N == 19:
                    frame[y] = f[W - c:] + t[:W - c]
                else:
                    frame[y] = f[:c] + t[:W - c]
        elif N in (21, 22, 23, 24):
            k = (a * H) >> 10 if N <= 22 else ((1024 - a) * H) >> 10
            rows = []
            for y in range(H):
                if N == 21:
                    rows.append(to[H - k + y] if y < k else fr[y - k])
                elif N == 22:
                    rows.append(to[y] if y < k else fr[y - k])
                elif N == 23:
                    rows.append(fr[H - k + y] if y < k else to[y - k])
                else:
                    rows.append(fr[H - k + y] if y < k else to[y])
            frame = [r[:] for r in rows]
        elif N == 25:
            if a == 0:
                frame = [r[:] for r in fr]
            else:
                n = rnd((a * W) * (a / 180) / 1024)
                new, count = n - count, n
                for y in range(H):
                    for _ in range(new):
                        x = g.random(W)
                        frame[y][x] = to[y][x]
        elif N == 26:
            if a != 0:
                n = rnd(((W * H) // 64 * a) * (a / 180) / 1024)
                new, count = n - count, n
                for _ in range(new):
                    x = g.random(W) & ~7
                    y = g.random(H) & ~7
                    copy(to, x, y, 8, 8)
        elif N in (27, 29):
            x, y = W // 2 - ((a * (W // 2)) >> 10), H // 2 - ((a * (H // 2)) >> 10)
            w, h = (a * W) >> 10, (a * H) >> 10
            if N == 27:
                copy(to, x, y, w, h)
            else:
                fill(x, y, w, h, to[0][0])
        elif N in (28, 30):
            frame = [r[:] for r in to]
            d = 1024 - a
            x, y = W // 2 - ((d * (W // 2)) >> 10), H // 2 - ((d * (H // 2)) >> 10)
            w, h = (d * W) >> 10, (d * H) >> 10
            if N == 28:
                copy(fr, x, y, w, h)
            else:
                fill(x, y, w, h, fr[0][0])
        out.append("".join("%02x%02x%02x" % p for r in frame for p in r))
    return out


def main_built_in(cases, target):
    out = []
    for line in open(cases):
        if not line.strip():
            continue
        v = line.split()
        N, W, H, seed, b, gr, r = (int(t) for t in v[:7])
        progresses = [int(t) for t in v[7].split(",")]
        out.append(" ".join([str(N)] + built_in_frames(N, W, H, seed, (b, gr, r), progresses)))
    open(target, "w").write("\n".join(out) + "\n")


def main():
    if sys.argv[1] == "--built-in":
        main_built_in(sys.argv[2], sys.argv[3])
        return
    out = []
    for line in open(sys.argv[1]):
        if not line.strip():
            continue
        N, W, H, P, seed = (int(v) for v in line.split())
        head = f"{N} {W} {H} {P}"
        ops = rect_ops(N, W, H, P)
        if ops is not None:
            out.append(head + " ops " + ";".join(" ".join(str(v) for v in op) for op in ops))
            continue
        S = region(N, W, H, P, seed)
        if S is None:
            out.append(head + " unknown")
            continue
        bits = "".join("".join(str(v) for v in row) for row in S.mask)
        out.append(head + (" near " if S.near else " exact ") + bits)
    open(sys.argv[2], "w").write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
