#!/usr/bin/env python3
"""Reference of the image view's layout arithmetic: extents and centring, the visible bitmap
rectangle, the four zoom tables, the screen <-> bitmap maps and the scroll maximum, computed from
the formulas alone and compared with what the view reported. Reads the cases file given as the
first argument; prints each difference and exits 1 when there is one."""
import math
import sys


def near(v):
    return int(round(v))  # halves to even


def cut(v):
    return math.trunc(v)


class Axis:
    def __init__(self, img, zoom, client, center):
        self.img, self.zoom, self.client = img, zoom, client
        self.extent = near(img * (zoom / 100))
        self.visible = min(self.extent, client)
        self.offset = (client - self.visible) // 2 if center and client > self.visible else 0
        self.scr2bmp = self.bmp2scr = None
        self.count_scr = self.count_bmp = 0
        self.keys = None
        self.first = self.vis = self.disp = 0
        self.base_s = self.base_b = 0

    def snap(self, v):
        v = max(v, 0)
        if v < self.extent and self.scr2bmp is not None and self.count_scr > 0:
            return self.bmp2scr[self.scr2bmp[v]]
        return v

    def calc_visible(self, view):
        self.first = self.vis = self.disp = 0
        if self.extent != 0:
            r = self.img / self.extent
            self.first = near(self.snap(view) * r)
            self.vis = near(self.visible * r)
            if self.first + self.vis > self.img:
                self.vis -= 1
        if self.zoom > 100:
            self.disp = cut(self.vis * (self.zoom / 100))
            if self.disp < self.visible and self.first + self.vis + 1 <= self.img:
                self.vis += 1
                self.disp = cut(self.vis * (self.zoom / 100))
        else:
            self.disp = self.visible

    def build(self, other_disp):
        z = self.zoom
        self.count_scr = self.disp
        self.count_bmp = cut(self.disp * (100 / z))
        n_scr = self.extent + self.disp + 1
        n_bmp = cut(n_scr * (100 / z)) + 1
        self.scr2bmp = [0] * (n_scr + 1)
        self.bmp2scr = [0] * (n_bmp + 1)
        last = max(self.img - 1, 0)
        if z > 100:
            for s in range(n_scr - 1, -1, -1):
                b = cut(s * (100 / z))
                self.bmp2scr[b] = s
                self.scr2bmp[s] = min(b, last)
        else:
            for b in range(n_bmp - 1, -1, -1):
                s = cut(b * (z / 100))
                self.bmp2scr[b] = s
                self.scr2bmp[s] = min(b, last)

    def bases(self, view):
        v = min(self.snap(view), len(self.scr2bmp) - 1)
        self.base_s = v
        self.base_b = min(max(0, self.scr2bmp[v] - self.first), len(self.bmp2scr) - 1)

    def s2b(self, x):
        d = x - self.offset
        if self.scr2bmp is not None and 0 <= d < self.count_scr and self.base_s + d < len(self.scr2bmp):
            return self.scr2bmp[self.base_s + d]
        return cut(d * (100 / self.zoom) + self.first)

    def b2s(self, x, view):
        d = x - self.first
        if self.bmp2scr is not None and 0 <= d < self.count_bmp and self.base_b + d < len(self.bmp2scr):
            return self.bmp2scr[self.base_b + d] + self.offset
        return near((x + near(-self.snap(view) * (100 / self.zoom))) * (self.zoom / 100) + self.offset)


def layout(c):
    ax = Axis(c["iw"], c["zx"], c["cw"], c["center"])
    ay = Axis(c["ih"], c["zy"], c["ch"], c["center"])
    keys = None
    # The view settles after a few rounds of rectangles and tables; so does the reference.
    for _ in range(3):
        ax.calc_visible(c["vx"])
        ay.calc_visible(c["vy"])
        k = (ax.zoom, ay.zoom, ax.disp, ay.disp, ax.img, ay.img)
        if k != keys:
            ax.scr2bmp = ay.scr2bmp = None
            ax.count_scr = ay.count_scr = ax.count_bmp = ay.count_bmp = 0
            if ax.disp == 0 or ay.disp == 0 or ax.img == 0 or ay.img == 0:
                keys = None
                continue
            ax.build(ay.disp)
            ay.build(ax.disp)
            keys = k
        if ax.count_scr > 0:
            ax.bases(c["vx"])
            ay.bases(c["vy"])
    return ax, ay


def max_view(c, ax, ay):
    zx, zy = c["zx"], c["zy"]
    w = cut(c["iw"] * (zx / 100))
    h = cut(c["ih"] * (zy / 100))
    wx = cut((c["iw"] + 1) * (zx / 100))
    hx = cut((c["ih"] + 1) * (zy / 100))
    if zx != zy:
        if w > c["cw"] + 10:
            w = wx
        if h > c["ch"] + 10:
            h = hx
    elif (w > c["cw"] + 10 or h > c["ch"] + 10) and not c["nobars"]:
        w, h = wx, hx
    if w < 1 or h < 1:
        return 0, 0
    mx, my = w - c["cw"], h - c["ch"]
    if mx < 0 or ax.s2b(mx) == 0:
        mx = 0
    if my < 0 or ay.s2b(my) == 0:
        my = 0
    if zx != zy:
        if w <= c["ctlw"]:
            mx = 0
        if h <= c["ctlh"]:
            my = 0
    elif w <= c["ctlw"] and h <= c["ctlh"]:
        mx = my = 0
    return mx, my


def main():
    bad = 0
    cases = 0
    for line in open(sys.argv[1]):
        f = line.split()
        if not f:
            continue
        cases += 1
        c = dict(iw=int(f[0]), ih=int(f[1]), zx=float(f[2]), zy=float(f[3]), cw=int(f[4]), ch=int(f[5]),
                 ctlw=int(f[6]), ctlh=int(f[7]), center=f[8] == "1", nobars=f[9] == "1", vx=int(f[10]), vy=int(f[11]))
        got = [int(v) for v in f[12:]]
        ax, ay = layout(c)
        mx, my = max_view(c, ax, ay)
        want = [ax.extent, ay.extent, ax.offset, ay.offset, ax.visible, ay.visible, ax.first, ay.first, ax.vis, ay.vis,
                ax.disp, ay.disp, ax.count_scr, ay.count_scr, ax.count_bmp, ay.count_bmp, mx, my]
        for x in range(ax.offset - 3, ax.offset + ax.count_scr + 3):
            want.append(ax.s2b(x))
        for y in range(ay.offset - 3, ay.offset + ay.count_scr + 3):
            want.append(ay.s2b(y))
        for x in range(ax.first - 3, ax.first + ax.count_bmp + 3):
            want.append(ax.b2s(x, c["vx"]))
        for y in range(ay.first - 3, ay.first + ay.count_bmp + 3):
            want.append(ay.b2s(y, c["vy"]))
        if got != want:
            bad += 1
            i = next((i for i in range(min(len(got), len(want))) if got[i] != want[i]), min(len(got), len(want)))
            print("case %s: value %d is %s, reference %s (lengths %d, %d)" %
                  (" ".join(f[:12]), i, got[i] if i < len(got) else "-", want[i] if i < len(want) else "-",
                   len(got), len(want)))
    print("%d cases, %d differ" % (cases, bad))
    sys.exit(1 if bad or cases == 0 else 0)


main()
