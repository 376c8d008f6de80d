#!/usr/bin/env python3
"""Annotation blocks (TIFF tag 32932) built field by field from the block's description.
Usage: annot_blocks.py DIR writes DIR/text1, DIR/poly0, DIR/image1 and DIR/all1 (the digit is the
integer format: 0 has four more bytes after each named block's data size)."""
import struct
import sys


def named(kind, name, data, fmt):
    out = struct.pack('<ii', kind, 12) + name.ljust(8, b'\0') + struct.pack('<i', len(data))
    if fmt == 0:
        out += b'\xEE\xEE\xEE\xEE'
    return out + data


def mark(kind, height=0):
    attributes = bytearray(164)
    struct.pack_into('<I', attributes, 0, kind)
    struct.pack_into('<i', attributes, 48, height)
    attributes[60:68] = b'Arial\0\0\0'
    return struct.pack('<ii', 5, 164) + bytes(attributes)


def text_mark(fmt, text, scale, height):
    body = struct.pack('<iiii', 0, 1000, scale, len(text)) + text + b'\0'
    return mark(7, height) + named(6, b'OiAnText', body, fmt) + named(6, b'OiIndex', b'0\0', fmt)


def poly_mark(fmt, points):
    body = struct.pack('<ii', len(points), len(points)) + b''.join(struct.pack('<ii', *p) for p in points)
    return mark(4) + named(6, b'OiAnoDat', body, fmt)


def image_mark(fmt):
    # A 2 x 2 24-bit DIB, bottom-up: red, green over blue, white.
    rows = bytes([255, 0, 0, 255, 255, 255]) + b'\0\0' + bytes([0, 0, 255, 0, 255, 0]) + b'\0\0'
    dib = struct.pack('<IiiHHIIiiII', 40, 2, 2, 1, 24, 0, len(rows), 7874, 7874, 0, 0) + rows
    return mark(1) + named(6, b'OiAnoDat', bytes(56), fmt) + named(6, b'OiDIB', dib, fmt)


def block(fmt, *marks):
    return (struct.pack('<ii', 0, fmt) + named(2, b'OiGroup', b'0\0', fmt) + named(2, b'OiFilNam', b'scan.tif\0', fmt)
            + b''.join(marks))


out = sys.argv[1]
blocks = {
    'text1': block(1, text_mark(1, 'Зерно 12'.encode('cp1251'), 375, -20)),
    'poly0': block(0, poly_mark(0, [(1, 2), (300, -4), (70000, 9)])),
    'image1': block(1, image_mark(1)),
    'all1': block(1, text_mark(1, b'note', 750, 12), poly_mark(1, [(5, 6)]), image_mark(1), mark(2)),
}
for name, data in blocks.items():
    with open(f'{out}/{name}', 'wb') as f:
        f.write(data)
