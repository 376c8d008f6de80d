#!/usr/bin/env python3
"""Selection streams of the image view, read and written field by field.

parse FILE   prints the fields of one stream, one "name values" line each, and checks its length
build DIR    writes good.sel and damaged variants into DIR
"""
import struct
import sys


def row_len(width, bpp):
    return (width * bpp + 31) // 32 * 4


def parse(path):
    data = open(path, 'rb').read()
    pos = 0

    def take(fmt):
        nonlocal pos
        values = struct.unpack_from('<' + fmt, data, pos)
        pos += struct.calcsize('<' + fmt)
        return values

    w, h, n = take('iii')
    points = [take('ii') for _ in range(n)]
    box = take('iiii')
    (selected,) = take('B')
    layer = take('ii')
    (bpp,) = take('i')
    mask_box = take('iiii')
    (full,) = take('B')
    rl = row_len(w, bpp)
    rows = data[pos:pos + h * rl]
    pos += h * rl
    assert pos == len(data) == 58 + 8 * n + h * rl, (pos, len(data))
    set_pixels = []
    for y in range(h):
        row = rows[(h - 1 - y) * rl:(h - y) * rl]  # bottom-up
        for x in range(w):
            on = (row[x // 8] >> (7 - x % 8)) & 1 if bpp == 1 else row[x] != 0
            if on:
                set_pixels.append((x, y))
    print('size', w, h)
    print('points', n, *[c for p in points for c in p])
    print('box', *box)
    print('selected', selected)
    print('layer', *layer)
    print('bpp', bpp)
    print('maskbox', *mask_box)
    print('full', full)
    print('setcount', len(set_pixels))
    if set_pixels:
        xs = [p[0] for p in set_pixels]
        ys = [p[1] for p in set_pixels]
        print('setbox', min(xs), min(ys), max(xs), max(ys))
    print('length', len(data))


def stream(w, h, points, box, selected, layer, bpp, mask_box, full, pixels, n=None, cut=0, claim_w=None,
           claim_h=None):
    """claim_w and claim_h put another size in the header than the rows hold."""
    rl = row_len(w, bpp)
    rows = bytearray(h * rl)
    for (x, y) in pixels:
        off = (h - 1 - y) * rl
        if bpp == 1:
            rows[off + x // 8] |= 0x80 >> (x % 8)
        else:
            rows[off + x] = 255
    out = struct.pack('<iii', w if claim_w is None else claim_w, h if claim_h is None else claim_h,
                      len(points) if n is None else n)
    for p in points:
        out += struct.pack('<ii', *p)
    out += struct.pack('<iiii', *box) + struct.pack('<B', selected) + struct.pack('<ii', *layer)
    out += struct.pack('<i', bpp) + struct.pack('<iiii', *mask_box) + struct.pack('<B', full) + bytes(rows)
    return out[:len(out) - cut] if cut else out


def build(folder):
    pixels = [(x, y) for y in range(3, 6) for x in range(2, 6)]
    good = dict(w=10, h=10, points=[(2, 3), (6, 3), (6, 6), (2, 6)], box=(2, 3, 6, 6), selected=1, layer=(0, 0),
                bpp=1, mask_box=(2, 3, 5, 5), full=0, pixels=pixels)
    variants = {
        'good': good,
        'short': dict(good, cut=3),
        'badbpp': dict(good, bpp=4, pixels=[]),
        'hugecount': dict(good, n=0x7FFFFFFF),
        'negative': dict(good, claim_w=-10),
        'tall': dict(good, claim_h=100000),
        'eight': dict(good, bpp=8),
    }
    for name, v in variants.items():
        open(f'{folder}/{name}.sel', 'wb').write(stream(**v))


if __name__ == '__main__':
    if sys.argv[1] == 'parse':
        parse(sys.argv[2])
    else:
        build(sys.argv[2])
