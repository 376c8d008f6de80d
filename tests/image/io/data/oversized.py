#!/usr/bin/env python3
"""Files for the header-size tests, written field by field from the formats' own definitions with
struct and zlib only: sizes their data cannot fill (animations on a screen no frame covers, a GIF
frame of valid runs too few for it, TIFF strips and tiles that all share their bytes, a Group 4 fax
larger than any image may be), the same layouts at sizes a tool decodes, and valid files near the
codings' largest ratios.

Usage: oversized.py FOLDER"""
import struct
import sys
import zlib

OUT = sys.argv[1]


def write(name, data):
    with open(f'{OUT}/{name}', 'wb') as f:
        f.write(data)


# ---- GIF


class GifCodes:
    """LZW codes as a GIF decoder reads them: the width follows the table it builds."""

    def __init__(self, min_size):
        self.min = min_size
        self.clear, self.end = 1 << min_size, (1 << min_size) + 1
        self.bits = []
        self.reset()

    def reset(self):
        self.width, self.next, self.prev, self.full = self.min + 1, self.end + 1, None, False

    def put(self, code):
        self.bits.extend((code >> i) & 1 for i in range(self.width))
        if code == self.clear:
            self.reset()
            return
        if self.prev is not None and not self.full:
            self.next += 1
            if self.next >= 1 << self.width:
                if self.width == 12:
                    self.full = True
                else:
                    self.width += 1
        self.prev = code

    def longest(self):
        """The code standing for the longest run of index 0 in the table, and its length."""
        top = self.next - 1
        return top, top - (1 << self.min)

    def data(self):
        bits = self.bits + [0] * (-len(self.bits) % 8)
        raw = bytes(sum(bits[i + j] << j for j in range(8)) for i in range(0, len(bits), 8))
        blocks = b''.join(bytes([len(raw[i:i + 255])]) + raw[i:i + 255] for i in range(0, len(raw), 255))
        return bytes([self.min]) + blocks + b'\0'


def flat_frame(pixels, deferred, min_size=2, stop_at=None):
    """Codes of Pixels pixels of index 0: each code one longer than the last. A full table is cleared
    (as encoders do) or, Deferred, kept: its longest run over and over. Stop_at: bytes of codes after
    which the data end, the pixels short of their count."""
    c = GifCodes(min_size)
    c.put(c.clear)
    left = pixels
    while left > 0 and (stop_at is None or len(c.bits) < stop_at * 8):
        if c.prev is None:
            c.put(0)
            left -= 1
        elif not c.full:
            # The code the decoder is about to make: the previous run and one more.
            if c.next - (1 << min_size) <= left:
                left -= c.next - (1 << min_size)
                c.put(c.next)
            else:
                code = left + (1 << min_size) if left >= 2 else 0
                c.put(code)
                left = 0
        elif deferred:
            code, run = c.longest()
            if run > left:
                code, run = left + (1 << min_size) if left >= 2 else 0, left
            c.put(code)
            left -= run
        else:
            c.put(c.clear)
    c.put(c.end)
    return c.data()


def gif(width, height, frames, colours=2):
    """A GIF of a Width x Height screen: frames of (left, top, width, height, data)."""
    bits = colours.bit_length() - 2
    table = bytes(i % 256 for i in range(3 * colours)) if colours > 2 else b'\0\0\0\xff\xff\xff'
    body = b''
    for left, top, w, h, data in frames:
        body += b'\x21\xf9\x04\x04\x0a\x00\x00\x00'  # no disposal, 0.1 s
        body += b'\x2c' + struct.pack('<HHHHB', left, top, w, h, 0) + data
    return b'GIF89a' + struct.pack('<HHBBB', width, height, 0x80 | bits, 0, 0) + table + body + b'\x3b'


one_pixel = flat_frame(1, False)
write('screen65535.gif', gif(65535, 65535, [(0, 0, 1, 1, one_pixel)] * 3))
write('screen30000.gif', gif(30000, 30000, [(0, 0, 1, 1, one_pixel)] * 3, colours=256))
# Two frames of a pixel, two bytes of codes each, on the largest screen four bytes can fill (10909
# pixels) and on the next: the background fills the rest.
for side in (104, 105):
    write(f'screen{side}.gif', gif(side, side, [(0, 0, 1, 1, one_pixel), (side - 1, side - 1, 1, 1, one_pixel)]))
# Two frames of a pixel on 30000 x 30000, each padded after its end code with 165 KB of sub-blocks
# its pixel cannot use.
padding = b'\xff' + b'\0' * 255
padded_pixel = one_pixel[:-1] + padding * 650 + b'\0'
write('padded30000.gif', gif(30000, 30000, [(0, 0, 1, 1, padded_pixel), (29999, 29999, 1, 1, padded_pixel)]))
# A frame of 30000 x 30000 whose codes, runs cleared whenever the table fills, end after 101 KB.
write('runs30000.gif', gif(30000, 30000, [(0, 0, 30000, 30000, flat_frame(30000 * 30000, False, stop_at=101000))]))
# The coding's largest ratio: 6000 x 6000 of one colour, the full table kept.
write('deferred6000.gif', gif(6000, 6000, [(0, 0, 6000, 6000, flat_frame(6000 * 6000, True))]))


# ---- TIFF


def tiff(entries, data, data_at=None):
    """A little-endian TIFF: its data after the header, then the directory, then the arrays.
    Entries: (tag, type, values); arrays of more than one value, and the value 'DATA' for the
    data's offset."""
    head = 8
    data_at = head if data_at is None else data_at
    ifd_at = data_at + len(data)
    ifd_at += ifd_at & 1
    entries = sorted(entries)
    arrays_at = ifd_at + 2 + 12 * len(entries) + 4
    table, arrays = b'', b''
    for tag, kind, values in entries:
        values = [data_at if v == 'DATA' else v for v in values]
        fmt = {3: 'H', 4: 'I'}[kind]
        packed = struct.pack('<%d%s' % (len(values), fmt), *values)
        if len(packed) <= 4:
            table += struct.pack('<HHI', tag, kind, len(values)) + packed.ljust(4, b'\0')
        else:
            table += struct.pack('<HHII', tag, kind, len(values), arrays_at + len(arrays))
            arrays += packed + b'\0' * (len(packed) & 1)
    out = b'II*\0' + struct.pack('<I', ifd_at) + data + b'\0' * (ifd_at - data_at - len(data))
    return out + struct.pack('<H', len(entries)) + table + b'\0\0\0\0' + arrays


def grey_tiff(side, compression, block, blocks, tile=None):
    """Side x Side 8-bit grey whose Blocks strips (of one row) or tiles all point at Block."""
    entries = [(256, 4, [side]), (257, 4, [side]), (258, 3, [8]), (259, 3, [compression]), (262, 3, [1]),
               (277, 3, [1])]
    if tile:
        entries += [(322, 3, [tile]), (323, 3, [tile]), (324, 4, ['DATA'] * blocks), (325, 4, [len(block)] * blocks)]
    else:
        entries += [(273, 4, ['DATA'] * blocks), (278, 4, [1]), (279, 4, [len(block)] * blocks)]
    return tiff(entries, block)


def shared(side, tile=None):
    """The three layouts of Side x Side grey whose blocks share one block of mid-grey."""
    row = b'\x80' * side
    tiles = ((side + tile - 1) // tile) ** 2 if tile else 0
    return {
        'raw': grey_tiff(side, 1, row, side),
        'deflate': grey_tiff(side, 8, zlib.compress(row, 9), side),
        'tiles': grey_tiff(side, 8, zlib.compress(b'\x80' * tile * tile, 9), tiles, tile) if tile else None,
    }


for name, data in shared(30000).items():
    if data:
        write(f'shared-{name}30000.tif', data)
write('shared-tiles30000.tif', shared(30000, 256)['tiles'])
for name, data in shared(64, 16).items():
    write(f'shared-{name}64.tif', data)


def g4_white(width, height):
    """Width x Height of white in Group 4: every row a vertical 0 code (one bit) against the white
    row above, then the end of the facsimile block."""
    bits = [1] * height + [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1] * 2
    bits += [0] * (-len(bits) % 8)
    data = bytes(sum(bits[i + j] << (7 - j) for j in range(8)) for i in range(0, len(bits), 8))
    entries = [(256, 4, [width]), (257, 4, [height]), (258, 3, [1]), (259, 3, [4]), (262, 3, [0]), (273, 4, ['DATA']),
               (277, 3, [1]), (278, 4, [height]), (279, 4, [len(data)])]
    return tiff(entries, data)


write('g4-1000000x30000.tif', g4_white(1000000, 30000))
write('g4-1000x30.tif', g4_white(1000, 30))
