#!/usr/bin/env python3
"""The splitter's hot zones drawn from their descriptions: prints each picture as rows of letters,
the pictures separated by an empty line.
Usage: hotzone.py STYLE WIDTH HEIGHT SIZEPERCENT DIRECTION CLICKED HIGHLIGHTED [STYLE WIDTH ...]
STYLE is mp8, mp9, xp or simple.
Letters: s the splitter's colour, l the light colour, d the shadow (or border) colour, a the arrow
colour, h the arrow's highlight colour, o the dots colour, p the dots' shadow colour, and for the
MediaPlayer9 shading 1, 2, 3 the shadow start colour (100, 100, 100) shifted by 0, -30, -60 and
4, 5, 6 the highlighted one (200, 200, 200) shifted likewise. Rectangles exclude their right and
bottom edges; a line leaves its last point out."""
import sys



def put(x, y, c):
    if 0 <= x < W and 0 <= y < H:
        img[y][x] = c


def line(x1, y1, x2, y2, c):
    # Axis-aligned only, as the tables are.
    if x1 == x2:
        step = 1 if y2 > y1 else -1
        for y in range(y1, y2, step):
            put(x1, y, c)
    else:
        step = 1 if x2 > x1 else -1
        for x in range(x1, x2, step):
            put(x, y1, c)


def fill(l, t, r, b, c):
    for y in range(t, b):
        for x in range(l, r):
            put(x, y, c)


def frame(l, t, r, b, lt, rb):
    # The two-colour frame takes its sides as inclusive pixel coordinates: a rectangle handed to it
    # is outlined on its right and bottom edges too. Left and top first, then right and bottom.
    for y in range(t, b + 1):
        put(l, y, lt)
    for x in range(l, r + 1):
        put(x, t, lt)
    for y in range(t + 1, b):
        put(r, y, rb)
    for x in range(l + 1, r + 1):
        put(x, b, rb)


def hot_zone_rect():
    vertical = DIRECTION < 2
    if vertical:
        s = H * PERCENT // 100
        return (0, H // 2 - s // 2, 7, H // 2 - s // 2 + s)
    s = W * PERCENT // 100
    return (W // 2 - s // 2, 0, W // 2 - s // 2 + s, 7)


def tab(L, T, R, B):
    # The outline and inner edges of the tables, per direction.
    tables = {
        0: ("L,B-4 L,T+3; R,B R,T; L+1,B-2 L+1,B-4; L+1,T+2 L+1,T+4; L+2,B-1 L+4,B-1; L+2,T+1 L+4,T+1; L+4,B R,B; L+4,T R+1,T",
            "L+1,B-4 L+1,T+3; L+2,T+2 L+2,T+4; L+2,T+2 L+4,T+2; L+4,T+1 R,T+1; L+2,B-2 L+2,B-4; L+2,B-2 L+4,B-2; L+4,B-1 L+5,B-1",
            "R-1,B-1 R-1,T+1; L+2,B-2 L+4,B-2; L+4,B-1 L+7,B-1"),
        1: ("R,B-4 R,T+3; L,B L,T; R-1,B-2 R-1,B-4; R-1,T+2 R-1,T+4; R-2,B-1 R-4,B-1; R-2,T+1 R-4,T+1; R-4,B L,B; R-3,T L-1,T",
            "L+1,B-1 L+1,T+1; L+1,T+1 L+4,T+1; L+4,T+2 L+6,T+2",
            "L+3,T+1 L+4,T+1; L+4,T+2 L+6,T+2; L+5,T+2 L+5,T+4; L+6,T+4 L+6,B-3; L+1,B-1 L+4,B-1; L+4,B-2 L+6,B-2; L+5,B-2 L+5,B-4"),
        2: ("L+4,T R-3,T; L,B R,B; L+2,T+1 L+4,T+1; R-2,T+1 R-4,T+1; L+1,T+2 L+1,T+4; R-1,T+2 R-1,T+4; L,T+4 L,B; R,T+4 R,B+1",
            "L+4,T+1 R-3,T+1; R-2,T+2 R-4,T+2; R-2,T+2 R-2,T+4; R-1,T+4 R-1,B; L+2,T+2 L+4,T+2; L+2,T+2 L+2,T+4; L+1,T+4 L+1,T+5",
            "L+1,B-1 R-1,B-1; L+2,T+2 L+2,T+4; L+1,T+4 L+1,T+7"),
        3: ("L+4,B R-3,B; L,T R,T; L+2,B-1 L+4,B-1; R-2,B-1 R-4,B-1; L+1,B-2 L+1,B-4; R-1,B-2 R-1,B-4; L,B-4 L,T; R,B-3 R,T-1",
            "L+1,T+1 R-1,T+1; L+2,B-2 L+2,B-4; L+1,B-4 L+1,B-7",
            "L+4,B-1 R-3,B-1; R-2,B-2 R-4,B-2; R-2,B-2 R-2,B-4; R-1,B-4 R-1,T; L+2,B-2 L+4,B-2; L+2,B-2 L+2,B-4; L+1,B-4 L+1,B-5"),
    }
    sides = {"L": L, "T": T, "R": R, "B": B}

    def value(term):
        base = sides[term[0]]
        return base + (int(term[1:]) if len(term) > 1 else 0)

    def draw(listing, c):
        for segment in listing.split(";"):
            a, b = segment.split()
            x1, y1 = (value(v) for v in a.split(","))
            x2, y2 = (value(v) for v in b.split(","))
            line(x1, y1, x2, y2, c)

    outline, inner, inner_clicked = tables[DIRECTION]
    draw(outline, "d")
    draw(inner_clicked if CLICKED else inner, "l")


def dots(rect, clicked, from_start, step, offset):
    l, t, r, b = rect
    vertical = DIRECTION < 2
    start, end = (t, b) if vertical else (l, r)
    across = (l if vertical else t) + offset

    def dot(along):
        x, y = (across, along) if vertical else (along, across)
        if not clicked:
            fill(x, y, x + 2, y + 2, "l")
            fill(x + 1, y + 1, x + 3, y + 3, "d")
        else:
            fill(x + 1, y + 1, x + 3, y + 3, "l")
            fill(x, y, x + 2, y + 2, "d")

    if from_start:
        p = start + step
        while p + step <= end:
            dot(p)
            p += step + 2
    else:
        p = end - 2 * step
        while p >= start:
            dot(p)
            p -= step + 2


def arrow(rect, color):
    l, t, r, b = rect
    n = (b - t) if DIRECTION < 2 else (r - l)
    if n % 2:
        n -= 1
    c = n // 2 + 1
    for i in range(4):
        if DIRECTION in (0, 2):
            f, to = (2 if i == 3 else 4 - i), 6 - i
        else:
            f, to = 2 + i, (6 if i == 3 else 4 + i)
        for across in (c - i, c + i):
            if DIRECTION < 2:
                line(l + f, t + across, l + to, t + across, color)
            else:
                line(l + across, t + f, l + across, t + to, color)


def mp8():
    hz = hot_zone_rect()
    L, T, R, B = hz
    vertical = DIRECTION < 2
    start, end = (T, B) if vertical else (L, R)
    d = (end - start - 27) // 2 if end - start - 27 >= 0 else -((27 - (end - start)) // 2)
    dlen = max(d, 0)


    def along(a, b):
        return (L, a, R, b) if vertical else (a, T, b, B)


    lt_dots = along(start + 4, start + 4 + dlen)
    arrow_rect = along(start + 4 + d, start + 4 + d + 19)
    rb_dots = along(end - 4 - dlen, end - 4)

    fill(L, T, R, B, "s")
    tab(L, T, R, B)
    dots(lt_dots, CLICKED, False, 3, 3)
    dots(rb_dots, CLICKED, True, 3, 3)
    fill(*arrow_rect, "s")
    if CLICKED:
        frame(*arrow_rect, "l", "d")
    else:
        frame(*arrow_rect, "d", "l")
    arrow(arrow_rect, "h" if HIGHLIGHTED and not CLICKED else "a")


def mp9():
    L, T, R, B = hz = hot_zone_rect()
    vertical = DIRECTION < 2
    if vertical:
        h = B - T
        arrow_rect = (L, T + h // 2 - 7, L + 7, T + h // 2 + 7)
        r2 = (L, T + 1, R, B - 1)
    else:
        w = R - L
        arrow_rect = (L + w // 2 - 7, T, L + w // 2 + 7, T + 7)
        r2 = (L + 1, T, R - 1, B)
    fill(*r2, "l")
    frame(*r2, "d", "d")
    # The rounded ends, one pixel beyond the outline: the border on the end itself from one pixel
    # in, the light colour one pixel inside from two pixels in, each as far from the other side.
    if vertical:
        line(L + 1, T, R, T, "d")
        line(L + 2, T + 1, R - 1, T + 1, "l")
        line(L + 1, B, R, B, "d")
        line(L + 2, B - 1, R - 1, B - 1, "l")
    else:
        line(L, T + 1, L, B, "d")
        line(L + 1, T + 2, L + 1, B - 1, "l")
        line(R, T + 1, R, B, "d")
        line(R - 1, T + 2, R - 1, B - 1, "l")
    s = 0 if CLICKED else 2
    start, end = (T, B) if vertical else (L, R)
    shades = "456" if HIGHLIGHTED else "123"  # shifted by 0, -30, -60
    table = [(1, shades[2], 0, -2), (2, shades[1], 1, -2), (3, shades[0], 1, -3)] if CLICKED else \
        [(4, shades[0], 0, -2), (5, shades[1], 1, -2), (6, shades[2], 1, -3)]
    for offset, colour, first, last in table:
        a, b = start + s + first, end + s + last
        if vertical:
            line(L + offset, a, L + offset, b, colour)
        else:
            line(a, T + offset, b, T + offset, colour)
    arrow(arrow_rect, "h" if HIGHLIGHTED and not CLICKED else "a")


def xp():
    L, T, R, B = hot_zone_rect()
    if DIRECTION < 2:
        lt, rb = (L + 1, T, R // 2, B), (R // 2 + 1, T + 3, R, B)
    else:
        lt, rb = (L, T + 1, R, B // 2), (L + 3, B // 2 + 1, R, B)
    fill(L, T, R, B, "s")
    dots(lt, not CLICKED, True, 4, 0)
    dots(rb, not CLICKED, True, 4, 0)


def simple():
    L, T, R, B = hot_zone_rect()
    vertical = DIRECTION < 2
    if vertical:
        lt, rb = (L, T + 5, R, T + 12), (L, B - 12, R, B - 5)
    else:
        lt, rb = (L + 5, T, L + 12, B), (R - 12, T, R - 5, B)
    frame(L, T, R, B, "d", "d")
    fill(L + 1, T + 1, R, B, "s")
    if CLICKED:
        frame(L + 1, T + 1, R - 1, B - 1, "s", "l")
    else:
        frame(L + 1, T + 1, R - 1, B - 1, "l", "s")
    length = (B - T) if vertical else (R - L)
    count = int((length - 32) / 3) + 1  # the quotient truncated toward zero
    across = (L + (R - L - 1) // 2) if vertical else (T + (B - T - 1) // 2)
    first, second = ("o", "p") if CLICKED else ("p", "o")
    start = T if vertical else L
    for i in range(count):
        along = start + 15 + 3 * i
        if vertical:
            put(across, along, first)
            put(across + 1, along + 1, second)
        else:
            put(along, across, first)
            put(along + 1, across + 1, second)
    colour = "h" if HIGHLIGHTED and not CLICKED else "a"
    arrow(lt, colour)
    arrow(rb, colour)


def picture(style):
    global img
    img = [["s"] * W for _ in range(H)]
    {"mp8": mp8, "mp9": mp9, "xp": xp, "simple": simple}[style]()
    return "\n".join("".join(row) for row in img)


args = sys.argv[1:]
pictures = []
for i in range(0, len(args), 7):
    W, H, PERCENT, DIRECTION, CLICKED, HIGHLIGHTED = (int(a) for a in args[i + 1:i + 7])
    pictures.append(picture(args[i]))
print("\n\n".join(pictures))
