#!/usr/bin/env python3
"""Reads a saved outlines file on its own, from the file layout alone, and prints what it holds.

The layout: a 32-bit offset of the objects block; the layers block ("IEIMAGELAYERS", version,
image format, layer count, one property record per layer, then the layer images); the objects
block ("IEV", a version byte, the block's size, the scale, the shared bitmap slots, then the
objects in a zlib stream). The layer images are PNG files, decoded here with zlib alone.

Prints one line per finding:
  layer <i> <width>x<height> rgb <md5 of the RGB rows, top row first>
  object <i> kind <k> name <name> tag <t> pen <RRGGBB as stored> style <s> points <n> closed <0|1>
and "whole" when every byte was accounted for; on a fault, "damaged: <why>" and status 1.
"""
import hashlib
import struct
import sys
import zlib


class Damaged(Exception):
    pass


class Reader:
    def __init__(self, data, pos=0):
        self.data, self.pos = data, pos

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise Damaged("ends at byte %d, %d more wanted" % (len(self.data), self.pos + n - len(self.data)))
        piece = self.data[self.pos:self.pos + n]
        self.pos += n
        return piece

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def u8(self):
        return self.take(1)[0]

    def f64(self):
        return struct.unpack("<d", self.take(8))[0]


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(r):
    """The PNG image at the reader's position: (width, height, RGB rows top first)."""
    if r.take(8) != b"\x89PNG\r\n\x1a\n":
        raise Damaged("no PNG signature at byte %d" % (r.pos - 8))
    idat = b""
    header = None
    while True:
        length = struct.unpack(">I", r.take(4))[0]
        kind = r.take(4)
        body = r.take(length)
        if struct.unpack(">I", r.take(4))[0] != zlib.crc32(kind + body) & 0xFFFFFFFF:
            raise Damaged("PNG chunk %r with a wrong CRC" % kind)
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if header is None:
        raise Damaged("PNG without IHDR")
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise Damaged("PNG of depth %d colour type %d interlace %d not read here" % (depth, colour, interlace))
    raw = zlib.decompress(idat)
    stride = width * channels
    if len(raw) != height * (stride + 1):
        raise Damaged("PNG data of %d bytes for %dx%d" % (len(raw), width, height))
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                line[x] = (line[x] + paeth(a, b, c)) & 255
            elif kind != 0:
                raise Damaged("PNG row filter %d" % kind)
        rows.append(line)
        previous = line
    rgb = bytearray()
    for line in rows:
        if channels == 1:
            for v in line:
                rgb += bytes((v, v, v))
        else:
            for x in range(0, stride, channels):
                rgb += line[x:x + 3]
    return width, height, bytes(rgb)


def read_layers(r, out):
    if r.take(13) != b"IEIMAGELAYERS":
        raise Damaged("no layers block at byte 4")
    version, image_format, count = r.i32(), r.i32(), r.i32()
    if version < 1 or image_format != 8 or count < 1:
        raise Damaged("layers version %d, format %d, count %d" % (version, image_format, count))
    offsets = []
    for _ in range(count):
        r.take(1 + 1 + 4 + 4 + 4 + 1 + 1 + 1 + 8 + 1)
        if version >= 3:
            r.take(1)
        r.take(1 + 4 + 4)
        if version >= 3:
            r.take(1 + 1)
            r.take(r.i32())
            r.take(r.i32())
            r.take(1)
        if version >= 4:
            r.take(1)
        if version >= 6:
            r.take(1)
        low, high = struct.unpack("<II", r.take(8))
        offsets.append(low + (high << 32))
    for i, at in enumerate(offsets):
        if at != r.pos:
            raise Damaged("layer %d image at %d, its record says %d" % (i, r.pos, at))
        width, height, rgb = read_png(r)
        out.append("layer %d %dx%d rgb %s" % (i, width, height, hashlib.md5(rgb).hexdigest()))


def read_objects(r, out):
    start = r.pos
    if r.take(3) != b"IEV" or r.u8() != ord("N"):
        raise Damaged("no objects block of version N at byte %d" % start)
    size = r.i32()
    if start + size != len(r.data):
        raise Damaged("objects block of %d bytes from %d, the file has %d" % (size, start, len(r.data)))
    r.f64()
    for _ in range(r.i32()):
        if r.i32() > 0:
            read_png(r)
    inflate = zlib.decompressobj()
    objects = inflate.decompress(r.take(len(r.data) - r.pos))
    if not inflate.eof or inflate.unused_data:
        raise Damaged("the objects' zlib stream does not end with the file")
    o = Reader(objects)
    for i in range(o.i32()):
        o.take(4 + 16)
        kind = o.u8()
        o.take(1 + 1 + 8 + 8)
        name = o.take(o.i32()).decode("cp1251")
        tag, pen = o.i32(), struct.unpack("<I", o.take(4))[0]
        o.take(1 + 4 + 4 + 1)
        style = o.u8()
        o.take(4 + 1)
        o.take(o.i32())
        if kind != 8:
            raise Damaged("object %d of kind %d, not an outline" % (i, kind))
        o.take(1)  # text editable
        points = o.i32()
        o.take(8 * points + 16)
        closed = o.u8()
        out.append("object %d kind %d name %s tag %d pen %06X style %d points %d closed %d"
                   % (i, kind, name, tag, pen, style, points, closed))
    if o.pos != len(objects):
        raise Damaged("%d bytes after the last object" % (len(objects) - o.pos))


def main():
    data = open(sys.argv[1], "rb").read()
    out = []
    try:
        r = Reader(data)
        offset = r.i32()
        read_layers(r, out)
        if r.pos != offset:
            raise Damaged("the layers end at %d, the objects block is said to start at %d" % (r.pos, offset))
        read_objects(r, out)
    except Damaged as e:
        print("\n".join(out + ["damaged: %s" % e]))
        return 1
    print("\n".join(out + ["whole"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
