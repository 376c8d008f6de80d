#!/usr/bin/env python3
"""The MediaPlayer8 hot zone drawn from the drawing tables: prints each picture as rows of letters,
the pictures separated by an empty line.
Usage: hotzone.py WIDTH HEIGHT SIZEPERCENT DIRECTION CLICKED HIGHLIGHTED [WIDTH HEIGHT ...]
Letters: s the splitter's colour, l the light colour, d the shadow colour, a the arrow colour,
h the arrow's highlight colour. Rectangles exclude their right and bottom edges; a line leaves its
last point out."""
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
    # One pixel inside (l, t, r, b): left and top first, then right and bottom.
    r, b = r - 1, b - 1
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


def picture():
    global img
    img = [["s"] * W for _ in range(H)]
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
    return "\n".join("".join(row) for row in img)


args = [int(a) for a in sys.argv[1:]]
pictures = []
for i in range(0, len(args), 6):
    W, H, PERCENT, DIRECTION, CLICKED, HIGHLIGHTED = args[i:i + 6]
    pictures.append(picture())
print("\n\n".join(pictures))
