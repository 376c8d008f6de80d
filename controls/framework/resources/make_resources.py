#!/usr/bin/env python3
"""Draws the control library's cursors and glyphs and writes them as cursor files and bitmaps.
Run from this folder; the outputs are checked in next to it."""
import struct

# ---- cursors: 32 x 32 monochrome, hot spot given per cursor ----

ARROW = [
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.....XXXXX",
    "X..X..X",
    "X.X X..X",
    "XX  X..X",
    "X    X..X",
    "     X..X",
    "      XX",
]


def blank():
    return [[" "] * 32 for _ in range(32)]


def paste(img, rows, x0, y0):
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c != " " and 0 <= y0 + y < 32 and 0 <= x0 + x < 32:
                img[y0 + y][x0 + x] = c


def box(img, x0, y0, x1, y1, fill="."):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            img[y][x] = "X" if edge else fill


def arrows(img, cx, cy, dirs):
    # Small solid triangles around a centre: up, down, left, right.
    for d in dirs:
        for i in range(5):
            for j in range(-i, i + 1):
                if d == "up":
                    img[cy - 9 + i][cx + j] = "X"
                if d == "down":
                    img[cy + 9 - i][cx + j] = "X"
                if d == "left":
                    img[cy + j][cx - 9 + i] = "X"
                if d == "right":
                    img[cy + j][cx + 9 - i] = "X"
    box(img, cx - 2, cy - 2, cx + 2, cy + 2)


def with_arrow(extra):
    img = blank()
    paste(img, ARROW, 0, 0)
    extra(img)
    return img, (0, 0)


def plus_box(img):
    box(img, 14, 18, 22, 26)
    for i in range(-2, 3):
        img[22][18 + i] = "X"
        img[22 + i][18] = "X"


def cross_box(img):
    box(img, 14, 18, 22, 26)
    for i in range(3):
        img[20 + i][16 + i] = "X"
        img[20 + i][20 - i] = "X"
        img[24 - i][16 + i] = "X"
        img[24 - i][20 - i] = "X"


def two_boxes(img):
    box(img, 12, 16, 20, 24)
    box(img, 16, 20, 24, 28)


def no_drop(img):
    for y in range(16, 31):
        for x in range(12, 27):
            d = (x - 19) ** 2 + (y - 23) ** 2
            if 36 <= d <= 56 or (abs((x - 19) - (y - 23)) <= 1 and d < 40):
                img[y][x] = "X"


def small_box(img):
    box(img, 14, 18, 22, 26)


def scroll(dirs):
    img = blank()
    arrows(img, 15, 15, dirs)
    return img, (15, 15)


def split(vertical):
    img = blank()
    for t in range(-1, 2):
        for s in range(4, 27):
            if vertical:
                img[15 + t][s] = "X"
            else:
                img[s][15 + t] = "X"
    arrows(img, 15, 15, ["up", "down"] if vertical else ["left", "right"])
    return img, (15, 15)


def picker():
    img = blank()
    # A pipette: a thick diagonal stem ending at the bottom-left hot spot, a bulb above right.
    for i in range(18):
        for w in range(0, 3):
            img[31 - i][i + w] = "X"
    box(img, 17, 2, 27, 12, ".")
    return img, (0, 31)


CURSORS = {
    "UI_DRAGCOPYCURSOR": with_arrow(plus_box),
    "UI_FULLSCROLLCURSOR": scroll(["up", "down", "left", "right"]),
    "UI_HORSCROLLCURSOR": scroll(["left", "right"]),
    "UI_VERSCROLLCURSOR": scroll(["up", "down"]),
    "UI_UPSCROLLCURSOR": scroll(["up"]),
    "UI_RIGHTSCROLLCURSOR": scroll(["right"]),
    "UI_DOWNSCROLLCURSOR": scroll(["down"]),
    "UI_LEFTSCROLLCURSOR": scroll(["left"]),
    "UI_REMOVECURSOR": with_arrow(cross_box),
    "UI_VERTSIZECURSOR": split(True),
    "UI_HORZSIZECURSOR": split(False),
    "UI_MULTIDRAGCURSOR": with_arrow(two_boxes),
    "UI_NODROPCURSOR": with_arrow(no_drop),
    "UI_DRAGCURSOR": with_arrow(small_box),
    "UI_COLORPICKERCURSOR": picker(),
}


def cursor_file(img, hot):
    # 'X' black, '.' white, ' ' transparent; rows bottom-up, padded to 32 bits.
    xor_rows, and_rows = [], []
    for row in reversed(img):
        xbits = abits = 0
        for x, c in enumerate(row):
            bit = 1 << (31 - x)
            if c == ".":
                xbits |= bit
            if c == " ":
                abits |= bit
        xor_rows.append(struct.pack(">I", xbits))
        and_rows.append(struct.pack(">I", abits))
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", 32, 32, 2, 0, hot[0], hot[1], len(image), 22)
    return directory + image


# ---- glyphs: 8-bit bitmaps ----

def bmp8(pixels, palette):
    h, w = len(pixels), len(pixels[0])
    stride = (w + 3) & ~3
    rows = b"".join(bytes(r) + bytes(stride - w) for r in reversed(pixels))
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette) + bytes(4 * (256 - len(palette)))
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(rows), 0, 0, 256, 0)
    offset = 14 + len(info) + len(pal)
    return b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + info + pal + rows


# Expand buttons: a framed box with a minus or plus sign, on white.
EXPAND_PALETTE = [(255, 255, 255), (158, 174, 191), (46, 70, 95)]


def expand(plus):
    p = [[0] * 11 for _ in range(11)]
    for i in range(11):
        p[0][i] = p[10][i] = p[i][0] = p[i][10] = 1
    for i in range(3, 8):
        p[5][i] = 2
        if plus:
            p[i][5] = 2
    return p


# Submenu arrow: a black triangle pointing right, 16 x 16, on white.
def submenu():
    p = [[0] * 16 for _ in range(16)]
    for i in range(4):
        for y in range(8 - i - 1, 8 + i):
            p[y][9 - i] = 1
    return p


# Indicator pictures: 8 x 9, 16 colours, black drawing on white ("#" black, "." white).
INDICATORS = {
    "UI_ARROWBITMAP": "..#....., ..##...., ..###..., ..####.., ..#####., ..####.., ..###..., ..##...., ..#.....",
    "UI_EDITBITMAP": ".##.##.., " + "...#...., " * 7 + ".##.##..",
    "UI_INSERTBITMAP": "........, ...#...., .#.#.#.., ..###..., ...#...., ..###..., .#.#.#.., ...#...., ........",
    "UI_MULTIDOTBITMAP": "........, ........, ...#...., ..###..., ..###..., ..###..., ...#...., ........, ........",
    "UI_MULTIARROWBITMAP": "..#....., ..##...., ....#..., ..#..#.., ..##.##., ..#..#.., ....#..., ..##...., ..#.....",
    "UI_FILTERBITMAP": "........, ########, #......#, #......#, .#....#., ..####.., ..#..#.., ..#..#.., ..####..",
}
# The sixteen colours of the classic palette; index 0 black, 15 white.
PALETTE16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
             (128, 128, 128), (192, 192, 192), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
             (0, 255, 255), (255, 255, 255)]


def indicator(listing):
    return [[0 if c == "#" else 15 for c in row] for row in listing.split(", ")]


def bmp4(pixels, palette):
    h, w = len(pixels), len(pixels[0])
    stride = ((w + 1) // 2 + 3) & ~3
    def row(r):
        r = list(r) + [0] * (w % 2)
        packed = bytes((r[i] << 4) | r[i + 1] for i in range(0, len(r), 2))
        return packed + bytes(stride - len(packed))
    rows = b"".join(row(r) for r in reversed(pixels))
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, len(rows), 0, 0, 16, 0)
    offset = 14 + len(info) + len(pal)
    return b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + info + pal + rows


# Anchors of the middle-button scrolling: a grey disc with a dot and the arrows of the ways it
# scrolls, 28 x 28, on white (the window's elliptic region cuts the corners).
def scroll_anchor(dirs):
    n = 28
    c = (n - 1) / 2
    p = [[0] * n for _ in range(n)]
    for y in range(n):
        for x in range(n):
            if (x - c) ** 2 + (y - c) ** 2 <= (n / 2 - 1) ** 2:
                p[y][x] = 1
    for y in range(12, 16):
        for x in range(12, 16):
            p[y][x] = 2
    for i in range(4):
        for j in range(-i, i + 1):
            if "up" in dirs:
                p[4 + i][14 + j] = 2
            if "down" in dirs:
                p[23 - i][14 + j] = 2
            if "left" in dirs:
                p[14 + j][4 + i] = 2
            if "right" in dirs:
                p[14 + j][23 - i] = 2
    return p


ANCHOR_PALETTE = [(255, 255, 255), (212, 208, 200), (0, 0, 0)]


if __name__ == "__main__":
    for name, (img, hot) in CURSORS.items():
        with open(name + ".cur", "wb") as f:
            f.write(cursor_file(img, hot))
    with open("UXEXPANDBUTTON_MINUS.bmp", "wb") as f:
        f.write(bmp8(expand(False), EXPAND_PALETTE))
    with open("UXEXPANDBUTTON_PLUS.bmp", "wb") as f:
        f.write(bmp8(expand(True), EXPAND_PALETTE))
    with open("UXSUBMENUEXPAND.bmp", "wb") as f:
        f.write(bmp8(submenu(), [(255, 255, 255), (0, 0, 0)]))
    for name, listing in INDICATORS.items():
        with open(name + ".bmp", "wb") as f:
            f.write(bmp4(indicator(listing), PALETTE16))
    for name, dirs in (("UI_FULLSCROLLBITMAP", "up down left right"), ("UI_HORSCROLLBITMAP", "left right"),
                       ("UI_VERSCROLLBITMAP", "up down")):
        with open(name + ".bmp", "wb") as f:
            f.write(bmp8(scroll_anchor(dirs), ANCHOR_PALETTE))
