#!/usr/bin/env python3
"""Objects blocks of older versions and shapes, built field by field from the block's description,
for the view to read. Usage: vect_blocks.py DIR NAME... writes DIR/NAME for each."""
import struct
import sys
import zlib


def png_rgb(w, h, rgb):
    raw = b''.join(b'\0' + bytes(rgb) * w for _ in range(h))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def bmp_rgb(w, h, rgb):
    row = bytes(rgb[::-1]) * w
    row += b'\0' * ((4 - len(row) % 4) % 4)
    data = row * h
    return (b'BM' + struct.pack('<IHHI', 54 + len(data), 0, 0, 54)
            + struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0) + data)


def common(v, kind, rect=(1, 2, 30, 40), name=b'', tag=0, pen=0x0000FF, style=15, handle=0):
    out = b''
    if v >= '<':
        out += struct.pack('<i', handle)
    out += struct.pack('<4iB', *rect, kind)
    if v >= 'M':
        out += b'\0'
    if v >= '=':
        out += struct.pack('<BdII', 0, 3.0, 0, 0)
    out += struct.pack('<i', len(name)) + name + struct.pack('<i', tag)
    out += struct.pack('<iBiiBB', pen, 0, 1, 0xFFFFFF, 1, style)
    if v >= '=':
        out += struct.pack('<i', 255)
    if ord(v) >= 64:
        out += b'\0'
    if v >= 'I':
        out += struct.pack('<i', 0)
    return out


def block(v, slots, objects, scale=1.0):
    head = b'IEV' + v.encode()
    body = (struct.pack('<i', int(scale)) if v == '1' else struct.pack('<d', scale))
    body += struct.pack('<i', len(slots)) + b''.join(slots)
    body += zlib.compress(struct.pack('<i', len(objects)) + b''.join(objects))
    return head + struct.pack('<i', 8 + len(body)) + body


def polyline(v, points, closed, name=b'', tag=0):
    out = common(v, 8, (min(p[0] for p in points), min(p[1] for p in points),
                        max(p[0] for p in points), max(p[1] for p in points)), name, tag, 0xFF0000, 9)
    if v >= 'J':
        out += b'\1'
    out += struct.pack('<i', len(points)) + b''.join(struct.pack('<ii', *p) for p in points)
    out += struct.pack('<4i', min(p[0] for p in points), min(p[1] for p in points),
                       max(p[0] for p in points), max(p[1] for p in points))
    if v >= ';':
        out += bytes([closed])
    return out


tri = [(10, 10), (50, 12), (30, 40)]


def build(name):
    if name == 'v1':
        # Version 1: an int32 scale, a box without any later field.
        data = block('1', [struct.pack('<i', 0)], [common('1', 2, name=b'box', tag=7)], scale=3)
    elif name == 'v2':
        # Version 2: a BMP slot and a bitmap object naming it, then one naming a slot that is not there.
        bmp = struct.pack('<i', 1) + bmp_rgb(3, 2, (10, 200, 30))
        objs = [common('2', 5) + struct.pack('<i', 0), common('2', 5) + struct.pack('<i', 9)]
        data = block('2', [bmp], objs)
    elif name == 'v8':
        # Version 8: PNG slot with an alpha stream; a polyline without a closed flag.
        alpha = bytes(range(6))
        slot = struct.pack('<i', 1) + png_rgb(3, 2, (1, 2, 3))
        comp = zlib.compress(alpha[3:6] + b'\0' + alpha[0:3] + b'\0')  # last row first, rows of 4 bytes
        slot += struct.pack('<i', len(comp)) + comp
        data = block('8', [slot], [polyline('8', tri, 1, b'k', 5)])
    elif name == 'vlt':
        # Version '<': a handle field, closed flag present, alpha streams still present.
        slot = struct.pack('<i', 0)
        data = block('<', [slot], [polyline('<', tri, 1, b'70%', 70)])
    elif name == 'container':
        # A container holding two polylines.
        cont = common('N', 0) + struct.pack('<i', 2) + b'\1'
        data = block('N', [struct.pack('<i', 0)], [cont + polyline('N', tri, 1, b'a', 1) + polyline('N', tri, 0, b'b', 2)])
    elif name == 'shared':
        # Two bitmap objects sharing one slot, written with count 2.
        slot = struct.pack('<i', 2) + png_rgb(2, 2, (9, 9, 9))
        bm = common('N', 5) + struct.pack('<iBi', 0, 0, 0) + b'\1'
        data = block('N', [slot], [bm, bm])
    elif name == 'korvex':
        # A layers-and-objects file: offset, one layer with a PNG image, one closed outline.
        png = png_rgb(6, 4, (40, 80, 120))
        record = struct.pack('<BBiiiBBBdBBBiiBBi', 1, 0, 255, 0, 0, 0, 1, 0, 2.0, 0, 1, 0, 0, 0, 0, 0, 0)
        record += struct.pack('<iBBB', 0, 0, 1, 0)
        image_at = 4 + 25 + len(record) + 8
        layers = b'IEIMAGELAYERS' + struct.pack('<iii', 6, 8, 1) + record + struct.pack('<II', image_at, 0) + png
        objects = block('N', [struct.pack('<i', 0)], [polyline('N', tri, 1, b'71%', 71)])
        data = struct.pack('<i', 4 + len(layers)) + layers + objects
    elif name == 'layers2':
        # A version-2 layers block at position 0: no name, user data, mask or later fields.
        png = png_rgb(5, 3, (7, 8, 9))
        record = struct.pack('<BBiiiBBBdBBii', 1, 1, 200, 3, 4, 0, 0, 0, 2.0, 0, 0, 0, 0)
        image_at = 25 + len(record) + 8
        data = b'IEIMAGELAYERS' + struct.pack('<iii', 2, 8, 1) + record + struct.pack('<II', image_at, 0) + png
    else:
        sys.exit('unknown block ' + name)
    return data


for n in sys.argv[2:]:
    with open(f"{sys.argv[1]}/{n}", "wb") as f:
        f.write(build(n))
