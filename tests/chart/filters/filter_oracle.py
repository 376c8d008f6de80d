#!/usr/bin/env python3
# The chart filters written out plainly, as the independent answer the filter tests compare with.
# Usage: filter_oracle.py JOBS, a file with one job a line: IN OUT NAME LEFT TOP RIGHT BOTTOM [KEY=VALUE ...]
# IN and OUT: "W H\n" then the pixels, top row first, blue, green, red bytes.
import math
import struct
import sys


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def clamp(v):
    return max(0, min(255, v))


def read(path):
    data = open(path, 'rb').read()
    head, body = data.split(b'\n', 1)
    w, h = map(int, head.split())
    px = [[list(body[(y * w + x) * 3:(y * w + x) * 3 + 3]) for x in range(w)] for y in range(h)]
    return w, h, px


def write(path, w, h, px):
    out = bytearray(('%d %d\n' % (w, h)).encode())
    for row in px:
        for p in row:
            out += bytes(p)
    open(path, 'wb').write(bytes(out))


def channels(px, r, fn):
    for y in range(r[1], r[3] + 1):
        for x in range(r[0], r[2] + 1):
            px[y][x] = [fn(c) for c in px[y][x]]


def brightness(px, r, a):
    if a['Amount'] == 0:
        return
    d = round(f32(a['Amount'] * 0.01 * 255)) if a['Percent'] else a['Amount']
    channels(px, r, lambda c: clamp(c + d))


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def contrast(px, r, a):
    am = a['Amount']
    if a['Percent']:
        channels(px, r, lambda c: clamp(c + trunc_div(round(c * am * 0.01) * (c - 128), 256)))
    else:
        channels(px, r, lambda c: clamp(c + trunc_div(am * (c - 128), 256)))


def color(px, r, a):
    add = [a['Blue'], a['Green'], a['Red']]
    if add == [0, 0, 0]:
        return
    for y in range(r[1], r[3] + 1):
        for x in range(r[0], r[2] + 1):
            px[y][x] = [clamp(c + d) if d else c for c, d in zip(px[y][x], add)]


def gray(px, r, a):
    m = a['Method']
    for y in range(r[1], r[3] + 1):
        for x in range(r[0], r[2] + 1):
            b, g, rr = px[y][x]
            if m == 0:
                v = (b + g + rr) // 3
            elif m == 1:
                v = round(0.3 * rr + 0.59 * g + 0.11 * b)
            else:
                v = (11 * rr + 16 * g + 5 * b) >> 5
            px[y][x] = [v, v, v]


def gamma(px, r, a):
    g = max(abs(a['Amount']) * 0.01, 0.001)
    t = [0] + [round(255 * math.exp(math.log(i / 255) / g)) for i in range(1, 256)]
    channels(px, r, lambda c: t[c])


def to_hls(b, g, r):
    M, m = max(r, g, b), min(r, g, b)
    L = ((M + m) * 240 + 255) / 510
    if M == m:
        return 160, round(L), 0
    if L <= 120:
        S = ((M - m) * 240 + (M + m) / 2) / (M + m)
    else:
        S = ((M - m) * 240 + (510 - M - m) / 2) / (510 - M - m)
    rd = ((M - r) * 40 + (M - m) / 2) / (M - m)
    gd = ((M - g) * 40 + (M - m) / 2) / (M - m)
    bd = ((M - b) * 40 + (M - m) / 2) / (M - m)
    if r == M:
        H = bd - gd
    elif g == M:
        H = 80 + rd - bd
    else:
        H = 160 + gd - rd
    if H < 0:
        H += 240
    if H > 240:
        H -= 240
    return round(H), round(L), round(S)


def from_hls(H, L, S):
    if S == 0:
        v = min(255, round(L * 255 / 240))
        return [v, v, v]
    m2 = (L * (240 + S) + 120) / 240 if L <= 120 else L + S - (L * S + 120) / 240
    m1 = 2 * L - m2

    def f(h):
        if h < 0:
            h += 240
        if h > 240:
            h -= 240
        if h < 40:
            v = round(m1 + ((m2 - m1) * h + 20) / 40)
        elif h < 120:
            v = round(m2)
        elif h < 160:
            v = round(m1 + ((m2 - m1) * (160 - h) + 20) / 40)
        else:
            v = round(m1)
        return clamp(round((v * 255 + 120) / 240))
    return [f(H - 80), f(H), f(H + 80)]


def huelumsat(px, r, a):
    d = [a['Hue'], a['Luminance'], a['Saturation']]
    if d == [0, 0, 0]:
        return
    for y in range(r[1], r[3] + 1):
        for x in range(r[0], r[2] + 1):
            hls = to_hls(*px[y][x])
            hls = [clamp(v + dv) if dv else v for v, dv in zip(hls, d)]
            px[y][x] = from_hls(*hls)


def mosaic(px, r, a):
    A = a['Amount']
    if A < 1:
        return

    def cell(x0, y0, x1, y1):
        f = 1 / ((x1 - x0 + 1) * (y1 - y0 + 1))
        s = [0, 0, 0]
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                s = [u + v for u, v in zip(s, px[y][x])]
        mean = [round(v * f) for v in s]
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                px[y][x] = list(mean)

    def cells(y0, y1):
        x = r[0]
        while x < r[2] - A:
            cell(x, y0, x + A - 1, y1)
            x += A
        if x < r[2]:
            cell(x, y0, r[2], y1)
    y = r[1]
    while y < r[3] - A:
        cells(y, y + A - 1)
        y += A
    if y < r[3]:
        cells(y, r[3] - 1)


def convolve(px, r, weights, steps=1):
    w, h = len(px[0]), len(px)
    k = [f32(v) for v in weights]
    total = f32(sum(k))
    inv = 1.0 if total == 0 else f32(1 / total)
    for _ in range(steps):
        src = [[list(p) for p in row] for row in px]
        for y in range(r[1] + 1, r[3]):
            for x in range(r[0] + 1, r[2]):
                out = []
                for c in range(3):
                    s = 0.0
                    for j in range(3):
                        for i in range(3):
                            s += k[j * 3 + i] * src[y - 1 + j][x - 1 + i][c]
                    out.append(clamp(round(s * inv)))
                px[y][x] = out


def bevel(px, r, a):
    B, size = a['Bright'], a['Size']
    L, T, R, Bo = r

    def shade(x0, y0, x1, y1, d):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                px[y][x] = [clamp(c + d) for c in px[y][x]]
    for k in range(size):
        if k < (Bo - T) // 2:
            shade(L + k, T + k, R - k, T + k, B)
            shade(L + k, Bo - k, R - k, Bo - k, -B)
        if k < (R - L) // 2:
            shade(L + k, T + k + 1, L + k, Bo - k, B)
            shade(R - k, T + k + 1, R - k, Bo - k, -B)


def rotate(w, h, px, a):
    angle = a['Angle']
    while angle > 360:
        angle -= 360
    t = math.radians(360 - angle)
    c, s = math.cos(t), math.sin(t)
    if not a['AutoSize']:
        nw, nh = w, h
    elif s * c > 0:
        nw, nh = abs(round(w * c + h * s)), abs(round(w * s + h * c))
    else:
        nw, nh = abs(round(w * c - h * s)), abs(round(w * s - h * c))
    back = a['Back']
    out = [[list(back) for _ in range(nw)] for _ in range(nh)]
    for row in range(nh):
        for col in range(nw):
            xx, yy = col - nw // 2, row - nh // 2
            sx, sy = round(xx * c - yy * s + w // 2), round(xx * s + yy * c + h // 2)
            if 0 <= sx < w and 0 <= sy < h:
                out[row][col] = list(px[sy][sx])
    return nw, nh, out


def job(words):
    src, dst, name = words[0:3]
    r = [int(v) for v in words[3:7]]
    a = {}
    for kv in words[7:]:
        key, value = kv.split('=')
        a[key] = float(value) if '.' in value else int(value)
    w, h, px = read(src)
    kernels = {'Sharpen': [-0.125] * 4 + [2] + [-0.125] * 4, 'Emboss': [0, -1, 0, -1, 1, 1, 0, -1, 0],
               'Soften': [0, 0, 0, 0, 1, 1, 0, 1, 1]}
    if name == 'Rotate':
        w, h, px = rotate(w, h, px, {'Angle': a['Angle'], 'AutoSize': a['AutoSize'],
                                     'Back': [a['BackB'], a['BackG'], a['BackR']]})
    elif name in kernels:
        convolve(px, r, kernels[name])
    elif name == 'Blur':
        convolve(px, r, [1] * 4 + [a['Amount']] + [1] * 4, a['Steps'])
    else:
        {'Brightness': brightness, 'Contrast': contrast, 'Color': color, 'Gray': gray, 'Gamma': gamma,
         'HueLumSat': huelumsat, 'Mosaic': mosaic, 'Bevel': bevel}[name](px, r, a)
    write(dst, w, h, px)


for line in open(sys.argv[1]):
    if line.strip():
        job(line.split())
