#!/usr/bin/env python3
"""Writes files whose structure costs a reader the most for their size (many frames, chunks, strips,
tiles, layers, pages, palettes, runs at their largest ratio, decoders inside other formats) into the
folder given, and lists them on the output, a line each: file, reader, what it holds, the image index
to load (-1: the default), the decoders inside another format that its load runs.

usage: costly.py FOLDER [--list] [FILE...]: with --list nothing is written, with files only those."""
import functools
import os
import random
import struct
import subprocess
import sys
import zlib

out = sys.argv[1]
listing_only = "--list" in sys.argv[2:]
wanted = {name for name in sys.argv[2:] if name != "--list"}
listed = []


def put(name, reader, what, make, index=-1, nested=""):
    # Make: the file's bytes, made only when the file is wanted. Nested: the decoders inside another
    # format that its load runs, separated by ";".
    if not listing_only and (not wanted or name in wanted):
        with open(os.path.join(out, name), "wb") as f:
            f.write(make())
    listed.append(f"{name}\t{reader}\t{what}\t{index}\t{nested}")


# ---- GIF: 10,000 frames of one pixel on a 64 x 64 screen, and 2,000 frames each with a palette
def gif(frames, palette):
    b = bytearray(b"GIF89a" + struct.pack("<HH", 64, 64) + bytes([0x80, 0, 0]) + bytes([0, 0, 0, 255, 255, 255]))
    for i in range(frames):
        b += bytes([0x21, 0xF9, 4, 0, 0, 0, 0, 0])
        b += bytes([0x2C]) + struct.pack("<HHHH", i % 64, (i // 64) % 64, 1, 1)
        if palette:
            b += bytes([0x87]) + bytes((j * 7 + i) & 255 for j in range(768))
        else:
            b += bytes([0])
        # Codes clear, 0, end in 3 bits each.
        b += bytes([2, 2, 0x44, 0x01, 0])
    return bytes(b + b";")


put("frames.gif", "GIF", "10,000 frames of 1x1 on 64x64, the last", lambda: gif(10000, False), 9999)
put("palettes.gif", "GIF", "2,000 frames, a 256-colour palette each, the last", lambda: gif(2000, True), 1999)


# ---- PNG: 8 x 8 with 500 zTXt chunks of 8 MB of text each, and with 60,000 empty private chunks
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(extra):
    ihdr = chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 0, 0, 0, 0))
    idat = chunk(b"IDAT", zlib.compress(b"".join(b"\0" + bytes(range(8)) for _ in range(8))))
    return b"\x89PNG\r\n\x1a\n" + ihdr + extra + idat + chunk(b"IEND", b"")


text = chunk(b"zTXt", b"Comment\0\0" + zlib.compress(bytes(8 << 20), 9))
put("texts.png", "PNG", "8x8, 500 zTXt chunks of 8 MB text", lambda: png(text * 500))
put("chunks.png", "PNG", "8x8, 60,000 empty private chunks", lambda: png(chunk(b"prIv", b"") * 60000))


# ---- TIFF (little-endian): pages, a chain that loops, strips, tiles
def ifd(entries, next_at):
    b = struct.pack("<H", len(entries))
    for tag, kind, count, value in sorted(entries):
        b += struct.pack("<HHI", tag, kind, count) + value.ljust(4, b"\0")
    return b + struct.pack("<I", next_at)


def short(v):
    return struct.pack("<H", v)


def long_(v):
    return struct.pack("<I", v)


def grey_entries(width, height, count, offsets, counts, rows=None, tiles=None):
    e = [(256, 4, 1, long_(width)), (257, 4, 1, long_(height)), (258, 3, 1, short(8)), (259, 3, 1, short(1)),
         (262, 3, 1, short(1)), (277, 3, 1, short(1))]
    if tiles:
        e += [(322, 3, 1, short(tiles)), (323, 3, 1, short(tiles)), (324, 4, count, offsets), (325, 4, count, counts)]
    else:
        e += [(273, 4, count, offsets), (278, 4, 1, long_(rows or height)), (279, 4, count, counts)]
    return e


def tiff_pages(pages, loop):
    # Each page: a 12-entry directory of 1 x 1 with its one byte in the offset field's place.
    b = bytearray(b"II*\0" + long_(8))
    size = 2 + 9 * 12 + 4
    for i in range(pages):
        at = 8 + i * size
        nxt = 0 if i == pages - 1 else at + size
        if loop and i == pages - 1:
            nxt = 8
        data_at = at + 2 + 9 * 12  # reads the next-directory field's first byte as the pixel
        b += ifd([(256, 4, 1, long_(1)), (257, 4, 1, long_(1)), (258, 3, 1, short(8)), (259, 3, 1, short(1)),
                  (262, 3, 1, short(1)), (273, 4, 1, long_(data_at)), (277, 3, 1, short(1)), (278, 4, 1, long_(1)),
                  (279, 4, 1, long_(1))], nxt)
    return bytes(b)


put("pages.tif", "TIFF", "10,000 pages of 1x1, the last", lambda: tiff_pages(10000, False), 9999)


def tiff_chain(pages, step):
    # A 1 x 1 first page, then directories of one entry each (18 bytes) in slots, the chain going
    # from a slot to the one Step slots on (round the end; Step prime to the count).
    first = tiff_pages(1, False)
    slots = [0] * pages
    for i in range(pages - 1):
        slots[i * step % pages] = len(first) + (i + 1) * step % pages * 18
    return first[:-4] + long_(len(first)) + b"".join(ifd([(256, 4, 1, long_(1))], nxt) for nxt in slots)


put("chain.tif", "TIFF", "300,000 directories of one entry after the first page", lambda: tiff_chain(300000, 1), 0)
put("scattered.tif", "TIFF", "600,000 such directories, each 4 KB on from the last", lambda: tiff_chain(600000, 229), 0)
put("loop.tif", "TIFF", "10,000 pages, the last linking back to the first; a page past them",
    lambda: tiff_pages(10000, True), 10000)


def tiff_blocks(width, height, count, tiles):
    # Every strip or tile shares one block of data.
    block = bytes(range(256)) * ((tiles * tiles if tiles else width) // 256 + 1)
    block = block[: tiles * tiles if tiles else width]
    data_at = 8
    offsets_at = data_at + len(block)
    counts_at = offsets_at + 4 * count
    dir_at = counts_at + 4 * count
    offsets = struct.pack(f"<{count}I", *([data_at] * count))
    counts = struct.pack(f"<{count}I", *([len(block)] * count))
    entries = grey_entries(width, height, count, long_(offsets_at), long_(counts_at), rows=1 if not tiles else None,
                           tiles=tiles)
    return b"II*\0" + long_(dir_at) + block + offsets + counts + ifd(entries, 0)


put("strips.tif", "TIFF", "8x30,000, 30,000 strips of a row", lambda: tiff_blocks(8, 30000, 30000, 0))
put("tiles.tif", "TIFF", "2048x2048, 16,384 tiles of 16x16", lambda: tiff_blocks(2048, 2048, 16384, 16))


# ---- PSD: 8 x 8 RGB, 10,000 layers of 1 x 1 (the merged image is what the file road reads)
def psd(layers):
    records, channels = bytearray(), bytearray()
    for i in range(layers):
        records += struct.pack(">iiiiH", 0, 0, 1, 1, 3)
        for c in range(3):
            records += struct.pack(">hI", c, 3)
            channels += b"\0\0" + bytes([i & 255])
        records += b"8BIMnorm" + bytes([255, 0, 0, 0])
        records += struct.pack(">I", 12) + struct.pack(">I", 0) + struct.pack(">I", 0) + b"\x03abc"
    info = struct.pack(">h", layers) + records + channels
    if len(info) % 2:
        info += b"\0"
    section = struct.pack(">I", len(info)) + info + struct.pack(">I", 0)
    head = b"8BPS" + struct.pack(">H", 1) + bytes(6) + struct.pack(">HIIHH", 3, 8, 8, 8, 3)
    return head + struct.pack(">I", 0) + struct.pack(">I", 0) + struct.pack(">I", len(section)) + section + \
        struct.pack(">H", 0) + bytes(3 * 64)


put("layers.psd", "PSD", "8x8, 10,000 layer records of 1x1", lambda: psd(10000))


# ---- PCX and DCX: runs at their largest ratio; 1,023 pages on one
def pcx(width, height, row):
    h = bytearray(128)
    h[0:4] = bytes([10, 5, 1, 8])
    h[8:12] = struct.pack("<HH", width - 1, height - 1)
    h[12:16] = struct.pack("<HH", 72, 72)
    h[65] = 1
    h[66:68] = struct.pack("<H", width)
    return bytes(h) + row * height + b"\x0c" + bytes(range(256)) * 3


run_row = b"\xff\x07" * 63 + bytes([0xC0 + 4000 - 63 * 63, 7])
put("runs.pcx", "PCX", "4000x4000 of 63-pixel runs", lambda: pcx(4000, 4000, run_row))
# The last page is another, of 8 x 8, so that the page read shows which one the index named.
page, last_page = pcx(4, 4, b"\xc4\x01"), pcx(8, 8, b"\xc8\x02")
put("pages.dcx", "DCX", "1,022 pages on one and a last of its own, the last",
    lambda: struct.pack("<I", 987654321) + struct.pack("<I", 4 + 4 * 1024) * 1022 +
    struct.pack("<I", 4 + 4 * 1024 + len(page)) + long_(0) + page + last_page, 1022)


# ---- TGA: 4000 x 4000 grey of 128-pixel runs
tga_head = bytes([0, 0, 11]) + bytes(9) + struct.pack("<HHBB", 4000, 4000, 8, 0x20)
put("runs.tga", "TGA", "4000x4000 of 128-pixel runs", lambda: tga_head + b"\xff\x40" * (4000 * 4000 // 128))


# ---- BMP: 4000 x 4000 RLE8 of 255-pixel runs; and one of 1-pixel deltas
def bmp_rle(width, height, body):
    palette = b"".join(bytes([i, i, i, 0]) for i in range(256))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(body), 2835, 2835, 256, 0)
    off = 14 + 40 + len(palette)
    return b"BM" + struct.pack("<IHHI", off + len(body), 0, 0, off) + info + palette + body


row = b"\xff\x05" * 15 + bytes([4000 - 255 * 15, 5]) + b"\x00\x00"
put("runs.bmp", "BMP", "4000x4000 RLE8 of 255-pixel runs", lambda: bmp_rle(4000, 4000, row * 4000 + b"\x00\x01"))
put("deltas.bmp", "BMP", "2000x2000 RLE8 of 1-pixel deltas",
    lambda: bmp_rle(2000, 2000, (b"\x00\x02\x01\x00" * 1999 + b"\x00\x00") * 100 + b"\x00\x01"))


# ---- ICO and CUR: 4,095 directory entries on one 16 x 16 image and a last on a 32 x 32 one, the last
def icon_dib(side):
    return struct.pack("<IiiHHIIiiII", 40, side, 2 * side, 1, 32, 0, 0, 0, 0, 0, 0) + bytes(side * side * 4) + \
        bytes(side * 4)


def icons(kind, entries):
    dib, last = icon_dib(16), icon_dib(32)
    at = 6 + 16 * entries
    entry = bytes([16, 16, 0, 0]) + struct.pack("<HHII", 1, 32, len(dib), at)
    last_entry = bytes([32, 32, 0, 0]) + struct.pack("<HHII", 1, 32, len(last), at + len(dib))
    return struct.pack("<HHH", 0, kind, entries) + entry * (entries - 1) + last_entry + dib + last


put("entries.ico", "ICO", "4,095 entries on one 16x16 and a last of 32x32, the last", lambda: icons(1, 4096), 4095)
put("entries.cur", "CUR", "4,095 entries on one 16x16 and a last of 32x32, the last", lambda: icons(2, 4096), 4095)


# ---- PNM: comments between every sample
put("comments.pgm", "PNM", "P2 64x64, a comment line between samples",
    lambda: b"P2\n64 64\n255\n" + b"".join(b"# a comment line of text\n7\n" for _ in range(64 * 64)))

# ---- WBMP: the largest size four-byte numbers give over a kilobyte of rows; 8000 x 8000 whole,
# its sizes in four-byte numbers with leading zero groups
def wbmp_number(v, groups):
    return bytes(((v >> (7 * i)) & 0x7F) | (0x80 if i else 0) for i in reversed(range(groups)))


put("huge.wbmp", "WBMP", "268,435,455 x 268,435,455 over 1 KB of rows",
    lambda: bytes(2) + wbmp_number((1 << 28) - 1, 4) * 2 + bytes(range(256)) * 4)
put("whole.wbmp", "WBMP", "8000x8000 whole, sizes in padded numbers",
    lambda: bytes(2) + wbmp_number(8000, 4) * 2 + bytes(range(256)) * (8000 * 1000 // 256))


# ---- Camera raw: DNG (a little-endian TIFF with a colour filter array) whose strip holds far
# fewer samples than its size declares
def dng(width, height, data, compression=1, tiles=0):
    # Tiles: every tile of Tiles x Tiles names the one block Data.
    def ascii_(tag, text):
        return (tag, 2, len(text) + 1, text + b"\0")

    if tiles:
        count = ((width + tiles - 1) // tiles) * ((height + tiles - 1) // tiles)
        layout = [(322, 3, 1, short(tiles)), (323, 3, 1, short(tiles)),
                  (324, 4, count, struct.pack(f"<{count}I", *([8] * count))),
                  (325, 4, count, struct.pack(f"<{count}I", *([len(data)] * count)))]
    else:
        layout = [(273, 4, 1, None), (278, 4, 1, long_(height)), (279, 4, 1, long_(len(data)))]
    entries = layout + [(254, 4, 1, long_(0)), (256, 4, 1, long_(width)), (257, 4, 1, long_(height)),
               (258, 3, 1, short(16)), (259, 3, 1, short(compression)), (262, 3, 1, short(32803)),
               (277, 3, 1, short(1)), (284, 3, 1, short(1)),
               (33421, 3, 2, short(2) + short(2)), (33422, 1, 4, bytes([0, 1, 1, 2])), (50717, 3, 1, short(4095)),
               (50706, 1, 4, bytes([1, 4, 0, 0])), ascii_(271, b"Testmaker"), ascii_(272, b"Sensor One"),
               ascii_(50708, b"Testmaker Sensor One"), (50778, 3, 1, short(21)),
               (50721, 10, 9, b"".join(struct.pack("<iI", n, 10000) for n in
                                        (32406, -15372, -4986, -9689, 18758, 415, 557, -2040, 10570)))]
    entries.sort(key=lambda e: e[0])
    dir_at = 8 + len(data) + len(data) % 2
    values_at = dir_at + 2 + 12 * len(entries) + 4
    fields, values = bytearray(), bytearray()
    for tag, kind, count, value in entries:
        if value is None:
            value = long_(8)
        if len(value) > 4:
            fields += struct.pack("<HHII", tag, kind, count, values_at + len(values))
            values += value + b"\0" * (len(value) % 2)
        else:
            fields += struct.pack("<HHI", tag, kind, count) + value.ljust(4, b"\0")
    return b"II*\0" + long_(dir_at) + data + b"\0" * (len(data) % 2) + struct.pack("<H", len(entries)) + \
        fields + long_(0) + values


# A lossless JPEG of one Huffman code of one bit (a difference of 0) for every sample.
def ljpeg(width, height, data):
    def segment(marker, body):
        return bytes([0xFF, marker]) + struct.pack(">H", len(body) + 2) + body

    return b"\xff\xd8" + segment(0xC4, bytes([0, 1] + [0] * 15 + [0])) + \
        segment(0xC3, struct.pack(">BHHB", 16, height, width, 1) + bytes([1, 0x11, 0])) + \
        segment(0xDA, bytes([1, 1, 0, 1, 0, 0])) + data + b"\xff\xd9"


put("small.nef", "Camera raw", "32x24 DNG whole", lambda: dng(32, 24, bytes(range(256)) * 6))
put("short.nef", "Camera raw", "16000x16000 DNG over 1 KB of samples", lambda: dng(16000, 16000, bytes(range(256)) * 4))
put("lossless.nef", "Camera raw", "16000x16000 lossless-JPEG DNG over 1 KB",
    lambda: dng(16000, 16000, ljpeg(16000, 16000, bytes(1024)), 7))
put("bound.nef", "Camera raw", "2048x2048 lossless-JPEG DNG over 8 KB, the most its data describe",
    lambda: dng(2048, 2048, ljpeg(2048, 2048, bytes(8192)), 7))

# ---- JPEG 2000 (OpenJPEG's encoder, from a PGM of Side x Side): 512 x 512 grey in 4,096 tiles of
# 8 x 8, one resolution each; that file's main header made to declare 255 x 257 tiles of 8 x 8
# (65,535, the most there can be) and no tile after it; 3072 x 3072 grey noise in 2,304 lossless
# tiles of 64 x 64, seconds to decode; in its file format, 1024 x 1024 of a gradient in 16,384 tiles
@functools.cache
def opj(name, side, pixels, *options):
    pgm = os.path.join(out, name + ".pgm")
    coded = os.path.join(out, name)
    with open(pgm, "wb") as f:
        f.write(b"P5\n%d %d\n255\n" % (side, side) + pixels)
    subprocess.run(["opj_compress", "-i", pgm, "-o", coded] + list(options), check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    with open(coded, "rb") as f:
        data = f.read()
    os.remove(pgm)
    return data


def tiles_j2k():
    return opj("tiles.j2k", 512, bytes((x * y) & 255 for y in range(512) for x in range(512)), "-t", "8,8", "-n", "1")


def header_j2k():
    stream = tiles_j2k()
    head = bytearray(stream[: stream.find(b"\xff\x90")])
    head[8:16] = struct.pack(">II", 8 * 255, 8 * 257)
    return bytes(head) + b"\xff\xd9"


put("tiles.j2k", "JPEG 2000", "512x512, 4,096 tiles of 8x8", tiles_j2k)
put("header.j2k", "JPEG 2000", "a main header of 65,535 tiles of 8x8, no tile", header_j2k)
put("noise.j2k", "JPEG 2000", "3072x3072 noise, 2,304 lossless tiles of 64x64",
    lambda: opj("noise.j2k", 3072, random.Random(1).randbytes(3072 * 3072), "-t", "64,64"))
put("tiles.jp2", "JPEG 2000", "1024x1024, 16,384 tiles of 8x8",
    lambda: opj("tiles.jp2", 1024, bytes(((x + y) >> 3) & 255 for y in range(1024) for x in range(1024)), "-t", "8,8",
                "-n", "1"))

# ---- Camera raw: a DNG of 4096 x 4096 in 65,536 lossless-JPEG tiles of 16 x 16 that all name one
# whole tile of 81 bytes (a bit for each sample)
put("tiles.nef", "Camera raw", "4096x4096 DNG, 65,536 lossless-JPEG tiles naming one of 81 bytes",
    lambda: dng(4096, 4096, ljpeg(16, 16, bytes(32)), 7, 16))


# ---- JPEG: a flat grey Side x Side picture as a progressive stream of one DC scan and its first AC
# scan repeated, Scans in all (cjpeg, then jpegtran with a script of those two scans): each repeat
# holds a few bytes of end-of-band runs and costs a pass over every block
@functools.cache
def scans(side, count):
    pgm = os.path.join(out, "flat.pgm")
    with open(pgm, "wb") as f:
        f.write(b"P5\n%d %d\n255\n" % (side, side) + bytes([128]) * (side * side))
    script = os.path.join(out, "scans.txt")
    with open(script, "w") as f:
        f.write("0: 0 0 0 0;\n0: 1 63 0 0;\n")
    flat, two = os.path.join(out, "flat.jpg"), os.path.join(out, "two.jpg")
    subprocess.run(["cjpeg", "-outfile", flat, pgm], check=True)
    subprocess.run(["jpegtran", "-scans", script, "-outfile", two, flat], check=True)
    with open(two, "rb") as f:
        data = f.read()
    for name in (pgm, script, flat, two):
        os.remove(name)
    last = data.rfind(b"\xff\xda")
    return data[:last] + data[last:-2] * (count - 1) + b"\xff\xd9"


put("scans.jpg", "JPEG", "8192x8192, 100 scans (the limit)", lambda: scans(8192, 100))


# ---- TIFF: JPEG inside: one strip of that stream, and 64 tiles of 512 x 512 sharing one stream
# of 100 scans
def tiff_jpeg(width, height, data, tiles=0):
    count = ((width + tiles - 1) // tiles) * ((height + tiles - 1) // tiles) if tiles else 1
    data_at = 8
    offsets_at = data_at + len(data) + len(data) % 2
    counts_at = offsets_at + 4 * count
    dir_at = counts_at + 4 * count
    offsets = struct.pack(f"<{count}I", *([data_at] * count))
    counts = struct.pack(f"<{count}I", *([len(data)] * count))
    e = [(256, 4, 1, long_(width)), (257, 4, 1, long_(height)), (258, 3, 1, short(8)), (259, 3, 1, short(7)),
         (262, 3, 1, short(1)), (277, 3, 1, short(1))]
    if tiles:
        e += [(322, 3, 1, short(tiles)), (323, 3, 1, short(tiles)), (324, 4, count, long_(offsets_at)),
              (325, 4, count, long_(counts_at))]
    else:
        e += [(273, 4, 1, long_(data_at)), (278, 4, 1, long_(height)), (279, 4, 1, long_(len(data)))]
    return b"II*\0" + long_(dir_at) + data + b"\0" * (len(data) % 2) + offsets + counts + ifd(e, 0)


put("jpeg.tif", "TIFF", "8192x8192, one JPEG strip of 100 scans", lambda: tiff_jpeg(8192, 8192, scans(8192, 100)), nested="JPEG in TIFF")
def with_comment(jpeg, count):
    # Bytes of the stream that pay for its scans, as much as one tile's 100 scans take.
    return jpeg[:2] + b"\xff\xfe" + struct.pack(">H", count + 2) + b"c" * count + jpeg[2:]


put("jpegtiles.tif", "TIFF", "4096x4096, 64 JPEG tiles sharing one stream of 100 scans that pays for one tile",
    lambda: tiff_jpeg(4096, 4096, with_comment(scans(512, 100), 24000), 512), nested="JPEG in TIFF")
put("manytiles.tif", "TIFF", "4096x4096, 65,536 tiles of 16x16", lambda: tiff_blocks(4096, 4096, 65536, 16))

# ---- Thumbnails decoded inside other formats: a PSD whose thumbnail resource holds the 100-scan
# JPEG of 8192 x 8192, a JPEG whose EXIF thumbnail is a 100-scan JPEG, a CIFF (Canon) file whose
# embedded JPEG is the 100-scan one
def psd_thumbnail(jpeg):
    block = b"8BIM" + struct.pack(">H", 1036) + b"\0\0" + struct.pack(">I", 28 + len(jpeg)) + bytes(28) + jpeg
    block += b"\0" * (len(block) % 2)
    head = b"8BPS" + struct.pack(">H", 1) + bytes(6) + struct.pack(">HIIHH", 3, 8, 8, 8, 3)
    return head + struct.pack(">I", 0) + struct.pack(">I", len(block)) + block + struct.pack(">I", 0) + \
        struct.pack(">H", 0) + bytes(3 * 64)


put("thumbnail.psd", "PSD", "8x8, a thumbnail of 8192x8192 in 100 scans", lambda: psd_thumbnail(scans(8192, 100)), nested="JPEG thumbnail in PSD")

def exif_jpeg():
    small = scans(64, 100)
    # The EXIF block: a first directory of one entry, then the thumbnail's of old-style JPEG.
    ifd1 = ifd([(256, 4, 1, long_(64)), (257, 4, 1, long_(64)), (259, 3, 1, short(6)), (513, 4, 1, long_(92)),
                (514, 4, 1, long_(len(small)))], 0)
    exif = b"Exif\0\0" + b"II*\0" + long_(8) + ifd([(274, 3, 1, short(1))], 26) + ifd1 + small
    return small[:2] + b"\xff\xe1" + struct.pack(">H", len(exif) + 2) + exif + small[2:]


put("exif.jpg", "JPEG", "64x64 of 100 scans, its EXIF thumbnail the same", exif_jpeg, nested="EXIF thumbnail (TIFF);JPEG in TIFF")


def ciff(entries):
    # A little-endian root heap: the data blocks, the table of 10-byte entries, the table's offset.
    data, table = bytearray(), struct.pack("<H", len(entries))
    for tag, value in entries:
        table += struct.pack("<HII", tag, len(value), len(data))
        data += value
    return b"II" + long_(26) + b"HEAPCCDR".ljust(20, b"\0") + bytes(data) + table + long_(len(data))


put("jpeg.crw", "Camera raw", "a CIFF heap whose embedded JPEG is 8192x8192 in 100 scans", lambda: ciff([(0x2007, scans(8192, 100))]), nested="JPEG in CIFF")


# ---- BMP: 16000 x 16000 RLE8 of end-of-line codes only
put("lines.bmp", "BMP", "16000x16000 RLE8 of end-of-line codes only",
    lambda: bmp_rle(16000, 16000, b"\x00\x00" * 16000 + b"\x00\x01"))


# ---- AVI: RLE frames on 2048 x 2048; a key frame of runs, then delta frames
def avi(width, height, bits, chunks, index):
    # Chunks: the frames' data; Index: (chunk, key frame) for each frame, in order.
    palette = b"".join(bytes([i, i, i, 0]) for i in range(1 << bits))
    strf = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 1 if bits == 8 else 2, 0, 0, 0, 1 << bits, 0) + palette
    strh = b"vids" + b"RLE " + struct.pack("<IHHIIIIIIIIhhhh", 0, 0, 0, 0, 1, 25, 0, len(index), 0, 0, 0, 0, 0,
                                           width, height)
    avih = struct.pack("<IIIIIIIIII", 40000, 0, 0, 0x10, len(index), 0, 1, 0, width, height) + bytes(16)

    def ck(fcc, data):
        return fcc + long_(len(data)) + data + b"\0" * (len(data) % 2)

    def lst(kind, data):
        return ck(b"LIST", kind + data)

    hdrl = lst(b"hdrl", ck(b"avih", avih) + lst(b"strl", ck(b"strh", strh) + ck(b"strf", strf)))
    movi, at = bytearray(), []
    for c in chunks:
        at.append(4 + len(movi))
        movi += ck(b"00dc", c)
    idx1 = b"".join(b"00dc" + struct.pack("<III", 0x10 if key else 0, at[c], len(chunks[c])) for c, key in index)
    body = b"AVI " + hdrl + lst(b"movi", bytes(movi)) + ck(b"idx1", idx1)
    return ck(b"RIFF", body)


def rle_key(width, height, bits):
    # Every row in runs of 255 pixels, two colours apart.
    row = b""
    left = width
    while left > 0:
        n = min(255, left)
        row += bytes([n, 0x12 if bits == 4 else 0x40])
        left -= n
    return (row + b"\x00\x00") * height + b"\x00\x01"


frames = 10000
one_delta = b"\x00\x00\x00\x01"  # an end of line and the end of the picture
put("delta4.avi", "AVI", "RLE4 2048x2048, 10,000 frames naming one 4-byte delta, the last",
    lambda: avi(2048, 2048, 4, [rle_key(2048, 2048, 4), one_delta], [(0, True)] + [(1, False)] * (frames - 1)), frames - 1, nested="RLE in AVI")
put("delta8.avi", "AVI", "RLE8 2048x2048, 10,000 frames naming one 4-byte delta, the last",
    lambda: avi(2048, 2048, 8, [rle_key(2048, 2048, 8), one_delta], [(0, True)] + [(1, False)] * (frames - 1)), frames - 1, nested="RLE in AVI")
# Each delta moves on from the picture's corner and paints two pixels.
deltas = [bytes([0, 2, i % 250, (i // 250) % 250, 2, 0x34 + i % 3, 0, 1]) for i in range(1, frames)]
put("deltas.avi", "AVI", "RLE4 2048x2048, 10,000 frames of real deltas, the last",
    lambda: avi(2048, 2048, 4, [rle_key(2048, 2048, 4)] + deltas, [(0, True)] + [(i, False) for i in range(1, frames)]),
    frames - 1, nested="RLE in AVI")

# ---- Metafiles declaring a large picture: an EMF of 16000 x 16000 with no drawing, one of 1,000
# rectangles over 4000 x 4000, a WMF of 16000 x 16000 with no drawing
def emf(side, records):
    frame = side * 2540 // 96
    body = b"".join(records)
    size = 108 + len(body) + 20
    head = struct.pack("<II", 1, 108) + struct.pack("<iiii", 0, 0, side - 1, side - 1) + \
        struct.pack("<iiii", 0, 0, frame, frame) + struct.pack("<IIIIHHIIIiiiiIII", 0x464D4520, 0x10000, size,
                                                               len(records) + 2, 1, 0, 0, 0, 0, side, side,
                                                               side * 254 // 960, side * 254 // 960, 0, 0, 0) + \
        struct.pack("<ii", side * 254 // 960 * 1000, side * 254 // 960 * 1000)
    return head + body + struct.pack("<IIIII", 14, 20, 0, 16, 20)


put("empty.emf", "EMF", "16000x16000, no drawing", lambda: emf(16000, []))
put("rectangles.emf", "EMF", "4000x4000, 1,000 rectangles over it",
    lambda: emf(4000, [struct.pack("<IIiiii", 43, 24, 0, 0, 4000, 4000)] * 1000))
put("morerectangles.emf", "EMF", "4000x4000, 8,000 rectangles over it",
    lambda: emf(4000, [struct.pack("<IIiiii", 43, 24, 0, 0, 4000, 4000)] * 8000))


def wmf(side):
    def rec(function, *words):
        return struct.pack("<IH", 3 + len(words), function) + b"".join(struct.pack("<h", w) for w in words)

    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, side, side, 96, 0)
    check = 0
    for i in range(0, len(placeable), 2):
        check ^= struct.unpack_from("<H", placeable, i)[0]
    records = rec(0x020B, 0, 0) + rec(0x020C, side, side)
    head = struct.pack("<HHHIHIH", 1, 9, 0x300, 9 + len(records) // 2 + 3, 0, 5, 0)
    return placeable + struct.pack("<H", check) + head + records + rec(0)


put("empty.wmf", "WMF", "16000x16000, no drawing", lambda: wmf(16000))

print("\n".join(listed))
