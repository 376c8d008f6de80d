#!/usr/bin/env python3
"""An independent reader of the layers-and-objects file (".korvex"), written from its description:
the leading offset, the layers block's 25-byte header and 57-byte records, the layer images, then
the objects block with its deflated objects (polylines read whole; the first object of another kind
gives its handle and kind and ends the reading). Usage: korvex_parse.py FILE PNG_OUT
Prints key=value lines; the first layer's PNG is written to PNG_OUT."""
import struct
import sys
import zlib

data = open(sys.argv[1], 'rb').read()
out = {}
offset, = struct.unpack_from('<i', data, 0)
out['objects_offset'] = offset
pos = 4
magic = data[pos:pos + 13]
version, fmt, count = struct.unpack_from('<iii', data, pos + 13)
out['layers_magic'] = magic.decode()
out['layers_version'] = version
out['layers_format'] = fmt
out['layers_count'] = count
pos += 25
records = []
for i in range(count):
    start = pos
    pos += 1 + 1 + 4 + 4 + 4 + 1 + 1 + 1 + 8 + 1 + 1 + 1 + 4 + 4 + 1 + 1
    name_len, = struct.unpack_from('<i', data, pos)
    pos += 4 + name_len
    user_len, = struct.unpack_from('<i', data, pos)
    pos += 4 + user_len + 1 + 1 + 1
    low, high = struct.unpack_from('<II', data, pos)
    pos += 8
    records.append((pos - start, low + (high << 32)))
out['record0_size'] = records[0][0]
out['image0_offset'] = records[0][1]
# The PNG runs from its offset to the end of its IEND chunk.
img = records[0][1]
assert data[img:img + 8] == b'\x89PNG\r\n\x1a\n'
p = img + 8
while True:
    length, kind = struct.unpack_from('>I4s', data, p)
    p += 12 + length
    if kind == b'IEND':
        break
open(sys.argv[2], 'wb').write(data[img:p])
out['image0_finish'] = p
# The objects block.
o = offset
out['objects_magic'] = data[o:o + 4].decode()
size, scale, slots = struct.unpack_from('<idi', data, o + 4)
out['objects_size'] = size
out['scale'] = scale
out['slots'] = slots
q = o + 20
for s in range(slots):
    refs, = struct.unpack_from('<i', data, q)
    q += 4
    if refs > 0:
        assert data[q:q + 8] == b'\x89PNG\r\n\x1a\n'
        q += 8
        while True:
            length, kind = struct.unpack_from('>I4s', data, q)
            q += 12 + length
            if kind == b'IEND':
                break
z = zlib.decompressobj()
objects = z.decompress(data[q:]) + z.flush()
out['deflate_end'] = len(data) - len(z.unused_data)
n, = struct.unpack_from('<i', objects, 0)
out['object_count'] = n
r = 4
for i in range(n):
    handle, x1, y1, x2, y2, kind, aspect, shadow, radius, sx, sy, name_len = struct.unpack_from('<5iBBBdiii', objects, r)
    r += struct.calcsize('<5iBBBdiii')
    name = objects[r:r + name_len].decode('cp1251')
    r += name_len
    tag, pen, pen_style, pen_width, brush, brush_style, style, opacity, highlight, user = struct.unpack_from('<iiBiiBBiBi', objects, r)
    r += struct.calcsize('<iiBiiBBiBi') + user
    if kind != 8:
        # Only polylines are read to their end: the objects after another kind are not looked at.
        out[f'object{i}'] = f'{handle} {kind}'
        r = len(objects)
        break
    editable = objects[r]
    r += 1
    points, = struct.unpack_from('<i', objects, r)
    r += 4 + 8 * points + 16
    closed = objects[r]
    r += 1
    out[f'object{i}'] = f'{handle} {kind} {name} {tag} {pen:06X} {style} {closed} {points} {pen_width} {editable}'
out['objects_bytes_left'] = len(objects) - r
for k, v in out.items():
    print(f'{k}={v}')
