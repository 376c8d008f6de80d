#!/usr/bin/env bash
# Runs the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer, the code they
# reach instrumented too; scripts/clang-build.sh builds them into build-clang/, and is run first if it
# has not been) each for a few seconds from small seed files made by ImageMagick and netpbm. Any crash
# or undefined operation fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-5}
jobs=$(nproc 2>/dev/null || echo 2)
bash scripts/clang-build.sh
out=build-clang/fuzz

seeds=$out/seeds
if [[ ! -d $seeds/gif ]]; then
  mkdir -p "$seeds"/{bmp,pnm,wbmp,raw,png,gif}
  src=$seeds/src.ppm
  convert -size 13x7 -seed 1 plasma: "$src"
  # seed <dir> <name> <convert options ...> <output prefix>: the BMP and PNM targets take one option
  # byte before the file.
  seed() {
    local dir=$1 name=$2
    shift 2
    local args=("$@") prefix=${*: -1}
    unset 'args[${#args[@]}-1]'
    { printf '\x00'; convert "$src" "${args[@]}" "$prefix-"; } > "$seeds/$dir/$name"
  }
  seed bmp 24 -type truecolor bmp3:
  seed bmp rle8 -colors 50 -type palette -compress RLE bmp3:
  seed bmp 4 -colors 16 -type palette bmp3:
  seed bmp os2_1 -monochrome bmp2:
  seed bmp os2_8 -colors 50 -type palette bmp2:
  seed bmp 32 -alpha set bmp:
  seed bmp 565 -define bmp:subtype=RGB565 bmp:
  seed pnm p3 -compress none ppm:
  seed pnm p6 -depth 8 ppm:
  seed pnm p5_16 -depth 16 pgm:
  seed pnm p4 -monochrome pbm:
  seed pnm p1 -monochrome -compress none pbm:
  seed png rgb -depth 8 png:
  seed png rgba_interlaced -alpha set -channel A -fx i/w +channel -interlace PNG png:
  seed png palette -colors 20 png8:
  seed png grey16 -colorspace gray -depth 16 png:
  seed png grey1 -monochrome png:
  seed gif colours -colors 60 gif:
  seed gif interlaced -colors 4 -interlace GIF gif:
  seed gif bw -monochrome gif:
  { printf '\x02'; convert -size 8x6 -delay 5 plasma: xc:red -transparent red gif:-; } > "$seeds/gif/frames"
  convert "$src" -monochrome pbm:- | pbmtowbmp > "$seeds/wbmp/0"
  printf '\x0c\x05\x04\x10\x00\x00\x08\x00abcdefghijklmnopqrstuvwxyz0123456789' > "$seeds/raw/0"
fi
if [[ ! -d $seeds/jpeg ]]; then
  mkdir -p "$seeds/jpeg"
  # The JPEG target takes one option byte before the stream.
  n=0
  for opts in "-quality 80" "-interlace JPEG" "-colorspace Gray" "-colorspace CMYK" "-set comment seed"; do
    # shellcheck disable=SC2086
    { printf '\x00'; convert "$seeds/src.ppm" $opts jpeg:-; } > "$seeds/jpeg/$n"
    n=$((n + 1))
  done
fi

if [[ ! -d $seeds/ccitt ]]; then
  mkdir -p "$seeds/tiff" "$seeds/tifflzw"
  # The TIFF target takes one option byte before the file; small images in the layouts scanners write.
  src=$seeds/src.ppm
  convert "$src" -depth 8 "$seeds/base.tif"
  n=0
  for opts in "-c none" "-c lzw:2" "-c zip:2" "-c packbits" "-c jpeg -r 16" "-t -w 16 -l 16 -c lzw" "-p separate" "-B -c lzw"; do
    # shellcheck disable=SC2086
    tiffcp $opts "$seeds/base.tif" "$seeds/tiff.tmp" && { printf '\x00'; cat "$seeds/tiff.tmp"; } > "$seeds/tiff/$n"
    n=$((n + 1))
  done
  { printf '\x01'; convert "$src" -type palette tiff:-; } > "$seeds/tiff/palette"
  { printf '\x00'; convert "$src" -colorspace gray -depth 4 tiff:-; } > "$seeds/tiff/grey4"
  { printf '\x00'; convert "$src" -monochrome -depth 1 tiff:-; } > "$seeds/tiff/bilevel"
  { printf '\x00'; convert "$src" -alpha set -depth 16 tiff:-; } > "$seeds/tiff/rgba16"
  # The LZW target: two bytes of row length, then the strip of an LZW file.
  tiffcp -c lzw -s -r 100 "$seeds/base.tif" "$seeds/tiff.tmp"
  { printf '\x00\x6f'; tail -c +9 "$seeds/tiff.tmp" | head -c 800; } > "$seeds/tifflzw/0"
  # The fax target: a decoder byte, a width byte, then the strip of a Group 4 and a Group 3 file.
  mkdir -p "$seeds/ccitt"
  convert "$src" -monochrome -depth 1 "$seeds/bilevel.tif"
  tiffcp -c g4 -s -r 100 "$seeds/bilevel.tif" "$seeds/tiff.tmp"
  { printf '\x03\x01'; tail -c +9 "$seeds/tiff.tmp" | head -c 60; } > "$seeds/ccitt/g4"
  tiffcp -c g3 -s -r 100 "$seeds/bilevel.tif" "$seeds/tiff.tmp"
  { printf '\x01\x01'; tail -c +9 "$seeds/tiff.tmp" | head -c 60; } > "$seeds/ccitt/g3"
  rm -f "$seeds/tiff.tmp"
fi

if [[ ! -f $seeds/gif/regress-noclear ]]; then
  src=$seeds/src.ppm
  # Regression seeds: inputs that once exhausted memory or were misread (each with the option byte).
  # A PNG text or palette chunk claiming 1.6 GB in a file of a hundred bytes; a progressive JPEG
  # header declaring 64250 x 64250; LZW data that goes on with a full table and no clear code; a
  # GIF cut inside its image data.
  python3 - "$seeds" <<'EOF'
import struct, sys, zlib
seeds = sys.argv[1]
def chunk(kind, data, stated=None):
    body = kind + data
    return struct.pack('>I', len(data) if stated is None else stated) + body + struct.pack('>I', zlib.crc32(body))
sig = b'\x89PNG\r\n\x1a\n'
ihdr = chunk(b'IHDR', struct.pack('>IIBBBBB', 4, 4, 8, 0, 0, 0, 0))
idat = chunk(b'IDAT', zlib.compress(bytes(20)))
for kind in (b'tEXt', b'sPLT'):
    bad = chunk(kind, b'key\0value', 1600000000)[:-4]
    for name, body in (('before', bad + idat), ('after', idat + bad)):
        with open(f'{seeds}/png/regress-{kind.decode()}-{name}', 'wb') as f:
            f.write(b'\0' + sig + ihdr + body)
EOF
  convert "$src" -interlace JPEG -sampling-factor 1x1 jpeg:"$seeds/bomb.jpg"
  python3 - "$seeds" <<'EOF'
import sys
seeds = sys.argv[1]
data = bytearray(open(f'{seeds}/bomb.jpg', 'rb').read())
pos = 2
while pos + 9 < len(data) and data[pos] == 0xFF:
    if 0xC0 <= data[pos + 1] <= 0xC2:
        data[pos + 5:pos + 9] = bytes([0xFA, 0xFA, 0xFA, 0xFA])  # 64250 x 64250
        break
    pos += 2 + (data[pos + 2] << 8 | data[pos + 3])
open(f'{seeds}/jpeg/regress-bomb', 'wb').write(b'\0' + data)
EOF
  rm "$seeds/bomb.jpg"
  { printf '\x00'; convert -size 120x90 -seed 3 plasma: -colors 256 ppm:- | pamtogif -noclear 2>/dev/null; } > "$seeds/gif/regress-noclear"
  head -c -40 "$seeds/gif/colours" > "$seeds/gif/regress-cut"
fi

if [[ ! -d $seeds/dib ]]; then
  # Packed DIBs: the BMP seeds without their option byte and file header, and a YUY2 frame.
  mkdir -p "$seeds/dib"
  for name in 24 4 565 32 os2_1; do tail -c +16 "$seeds/bmp/$name" > "$seeds/dib/$name"; done
  python3 - "$seeds" <<'EOF'
import struct, sys
header = struct.pack('<IiiHHIIiiII', 40, 4, 2, 1, 16, 0x32595559, 0, 0, 0, 0, 0)
open(f'{sys.argv[1]}/dib/yuy2', 'wb').write(header + bytes([235, 128, 16, 200] * 4))
EOF
fi

if [[ ! -d $seeds/annot ]]; then
  # Annotation blocks: a text mark, a polyline and an image mark, in both integer formats.
  mkdir -p "$seeds/annot"
  python3 tests/image/model/metadata/annot_blocks.py "$seeds/annot"
fi

if [[ ! -d $seeds/icc ]]; then
  # ICC profiles with a copyright and a description tag.
  mkdir -p "$seeds/icc"
  python3 - "$seeds/icc" <<'EOF'
import struct, sys
tags = [(b'cprt', b'text\0\0\0\0(c) lab\0'), (b'desc', b'desc\0\0\0\0' + struct.pack('>I', 5) + b'grey\0')]
table, data, at = b'', b'', 132 + 12 * len(tags)
for sig, body in tags:
    table += struct.pack('>4sII', sig, at + len(data), len(body))
    data += body
profile = bytearray(128) + struct.pack('>I', len(tags)) + table + data
profile[0:4] = struct.pack('>I', len(profile))
open(sys.argv[1] + '/tags.icc', 'wb').write(bytes(profile))
EOF
  # Real profiles that the colour management opens and converts with (icc-profiles-free).
  cp /usr/share/color/icc/compatibleWithAdobeRGB1998.icc /usr/share/color/icc/sRGB.icc "$seeds/icc/"
fi

if [[ ! -d $seeds/korvex ]]; then
  # Objects blocks of several versions and a layers-and-objects file, built field by field.
  mkdir -p "$seeds/vect" "$seeds/korvex"
  python3 tests/image/view/vect_blocks.py "$seeds/vect" v1 v2 v8 vlt container shared
  python3 tests/image/view/vect_blocks.py "$seeds/korvex" korvex
fi

if [[ ! -d $seeds/dcx ]]; then
  # PCX in every layout ImageMagick and netpbm write, and a three-page DCX (a page byte first).
  mkdir -p "$seeds/pcx" "$seeds/dcx"
  src=$seeds/src.ppm
  convert "$src" -colors 40 "$seeds/pcx/8.pcx"
  convert "$src" "$seeds/pcx/24.pcx"
  convert "$src" -monochrome pbm:- | ppmtopcx > "$seeds/pcx/1.pcx" 2>/dev/null
  pnmquant 4 "$src" 2>/dev/null | ppmtopcx -packed > "$seeds/pcx/2.pcx" 2>/dev/null
  pnmquant 16 "$src" 2>/dev/null | ppmtopcx -planes 4 > "$seeds/pcx/4planes.pcx" 2>/dev/null
  { printf '\x03'; convert "$src" "$seeds/pcx/8.pcx" "$seeds/pcx/1.pcx" dcx:-; } > "$seeds/dcx/3pages"
fi

if [[ ! -d $seeds/tga ]]; then
  # TGA: mapped, grey, 16-, 24- and 32-bit, raw and run-length, one with a footer (option byte first).
  mkdir -p "$seeds/tga"
  src=$seeds/src.ppm
  n=0
  for opts in "-type palette" "-type palette -compress RLE" "-colorspace gray" "-depth 5" "-compress RLE" "-alpha set"; do
    # shellcheck disable=SC2086
    { printf '\x00'; convert "$src" $opts tga:-; } > "$seeds/tga/$n"
    n=$((n + 1))
  done
  { printf '\x00'; ppmtotga -rgb "$src" 2>/dev/null; } > "$seeds/tga/netpbm"
  python3 - "$seeds/tga/footer" <<'PY'
import struct, sys
head = struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, 2, 1, 24, 0x20)
ext = bytearray(495)
ext[0:2] = struct.pack('<H', 495)
ext[2:7] = b'alice'
ext[367:379] = struct.pack('<6H', 5, 6, 2020, 7, 8, 9)
ext[474:482] = struct.pack('<4H', 1, 1, 22, 10)
body = head + bytes(6)
footer = struct.pack('<II', len(body), 0) + b'TRUEVISION-XFILE.\0'
open(sys.argv[1], 'wb').write(b'\1' + body + bytes(ext) + footer)
PY
fi

if [[ ! -d $seeds/ico ]]; then
  # Icons of several sizes and depths (a PNG entry among them) and a cursor (option byte first).
  mkdir -p "$seeds/ico"
  src=$seeds/src.ppm
  { printf '\x00'; convert "$src" -alpha set -define icon:auto-resize=256,16 ico:-; } > "$seeds/ico/multi"
  { printf '\x00'; convert "$src" -colors 16 -type palette ico:-; } > "$seeds/ico/4bit"
  { printf '\x00'; convert "$src" -colors 60 -type palette ico:-; } > "$seeds/ico/8bit"
  { printf '\x01'; convert "$src" -colors 16 -type palette ico:- | python3 -c 'import sys; d = bytearray(sys.stdin.buffer.read()); d[2] = 2; sys.stdout.buffer.write(d)'; } > "$seeds/ico/cursor"
fi

if [[ ! -d $seeds/j2k ]]; then
  # JPEG 2000: a JP2 file and code streams, grey 16-bit and lossy among them, components sampled
  # every second point and YCbCr with 4:2:0 chroma.
  mkdir -p "$seeds/j2k"
  src=$seeds/src.ppm
  convert "$src" -colorspace gray -depth 16 "$seeds/grey16.pgm"
  opj_compress -n 2 -i "$src" -o "$seeds/j2k/rgb.jp2" > /dev/null
  opj_compress -n 2 -r 10 -i "$src" -o "$seeds/j2k/lossy.j2k" > /dev/null
  opj_compress -n 2 -i "$seeds/grey16.pgm" -o "$seeds/j2k/grey16.j2k" > /dev/null
  opj_compress -n 2 -s 2,2 -i "$src" -o "$seeds/j2k/sub.j2k" > /dev/null
  head -c 216 /dev/urandom > "$seeds/ycc.raw"
  opj_compress -n 2 -F 12,12,3,8,u@1x1:2x2:2x2 -i "$seeds/ycc.raw" -o "$seeds/j2k/ycc.jp2" > /dev/null
  rm "$seeds/grey16.pgm" "$seeds/ycc.raw"
fi

if [[ ! -d $seeds/ciff ]]; then
  # Canon CIFF: texts, a sub-heap with the image size and maker-note arrays, in-entry data and two
  # embedded JPEG images, in both byte orders.
  mkdir -p "$seeds/ciff"
  convert -size 16x12 plasma: jpeg:"$seeds/big.jpg"
  convert -size 8x6 plasma: jpeg:"$seeds/small.jpg"
  python3 - "$seeds" <<'PY'
import struct, sys
seeds = sys.argv[1]
big, small = (open(f'{seeds}/{n}.jpg', 'rb').read() for n in ('big', 'small'))
for order, name in (('<', 'ii'), ('>', 'mm')):
    def heap(entries):
        data, table = b'', struct.pack(order + 'H', len(entries))
        for tag, value in entries:
            if tag >> 14 == 1:
                table += struct.pack(order + 'H', tag) + value.ljust(8, b'\0')
            else:
                table += struct.pack(order + 'HII', tag, len(value), len(data))
                data += value
        return data + table + struct.pack(order + 'I', len(data))
    inner = heap([(0x1810, struct.pack(order + 'II', 16, 12)), (0x102A, struct.pack(order + '3H', 1, 2, 3)),
                  (0x102D, struct.pack(order + '2H', 4, 5))])
    camera = heap([(0x0805, b'seed\0'), (0x080A, b'Canon\0Canon EOS\0'), (0x4000 | 0x080B, b'Fw 1\0'),
                   (0x300B, inner), (0x2008, small)])
    root = heap([(0x2007, big), (0x300A, camera)])
    head = (b'II' if order == '<' else b'MM') + struct.pack(order + 'I', 26) + b'HEAPCCDR'
    open(f'{seeds}/ciff/{name}', 'wb').write(head.ljust(26, b'\0') + root)
PY
  rm "$seeds/big.jpg" "$seeds/small.jpg"
fi

if [[ ! -d $seeds/psd ]]; then
  # PSD: layered RGB (one layer placed off the corner), CMYK, 16-bit, grey, indexed and ZIP-coded
  # layers, as ImageMagick writes them (an option byte first: layers asked for).
  mkdir -p "$seeds/psd"
  src=$seeds/src.ppm
  n=0
  for opts in "-compress RLE" "-colorspace cmyk -compress RLE" "-depth 16 -compress RLE" "-colorspace gray -compress RLE" "-compress Zip"; do
    # shellcheck disable=SC2086
    { printf '\x01'; convert "$src" \( "$src" -flop -repage +3+2 \) "$src" $opts psd:-; } > "$seeds/psd/$n"
    n=$((n + 1))
  done
  { printf '\x02'; convert "$src" -colors 16 -compress RLE psd:-; } > "$seeds/psd/indexed"
  # A grey file with a named resource, an empty one, a layer with a 36-byte mask block, PackBits
  # channels with alpha and a mask, and a Unicode name.
  python3 - "$seeds/psd/masked" <<'PY'
import struct, sys
def packed(rows):
    table, data = b'', b''
    for row in rows:
        body = bytes([256 - (len(row) - 1), row[0]]) if len(set(row)) == 1 else bytes([len(row) - 1]) + row
        table += struct.pack('>H', len(body))
        data += body
    return struct.pack('>H', 1) + table + data
w, h = 6, 4
grey = packed([bytes((x * 40 + y) % 256 for x in range(w)) for y in range(h)])
alpha = packed([bytes([200] * w) for _ in range(h)])
mask = packed([bytes([x * 60 % 256 for x in range(3)]) for _ in range(2)])
res = b'8BIM' + struct.pack('>H', 1000) + b'\x05named' + struct.pack('>I', 3) + b'abc\0'
res += b'8BIM' + struct.pack('>HHI', 1001, 0, 0)
res += b'8BIM' + struct.pack('>HHI', 1005, 0, 16) + struct.pack('>IHHIHH', 72 << 16, 1, 1, 72 << 16, 1, 1)
name = 'layer'.encode()
luni = b'8BIMluni' + struct.pack('>II', 4 + 2 * 5 + 2, 5) + 'layer'.encode('utf-16-be') + b'\0\0'
extra = struct.pack('>I', 36) + struct.pack('>iiiiBB', 1, 2, 3, 5, 0, 0) + bytes(18)
extra += struct.pack('>I', 0) + bytes([len(name)]) + name + b'\1\1' + luni
rec = struct.pack('>iiiiH', 0, 0, h, w, 3)
for cid, data in ((-1, alpha), (0, grey), (-2, mask)):
    rec += struct.pack('>hI', cid, len(data))
rec += b'8BIMnorm' + bytes([255, 0, 0, 0]) + struct.pack('>I', len(extra)) + extra
info = struct.pack('>h', -1) + rec + alpha + grey + mask
info += b'\0' * (len(info) & 1)
layers = struct.pack('>I', len(info)) + info + struct.pack('>I', 0)
merged = packed([bytes([9] * w) for _ in range(h)])
head = b'8BPS' + struct.pack('>H', 1) + bytes(6) + struct.pack('>HIIHH', 1, h, w, 8, 1)
body = head + struct.pack('>I', 0) + struct.pack('>I', len(res)) + res + struct.pack('>I', len(layers)) + layers + merged
open(sys.argv[1], 'wb').write(b'\1' + body)
PY
fi

if [[ ! -d $seeds/wmf ]]; then
  # Windows metafiles: a placeable one and one with its own window, holding every record kind the
  # player draws.
  mkdir -p "$seeds/wmf"
  python3 - "$seeds/wmf" <<'PY'
import struct, sys
def rec(fn, words=(), raw=b''):
    body = struct.pack('<%dh' % len(words), *words) + raw
    body += b'\0' * (len(body) % 2)
    return struct.pack('<IH', 3 + len(body) // 2, fn) + body
def colour(c): return struct.pack('<I', c)
dib = struct.pack('<IiiHHIIiiII', 40, 2, 2, 1, 24, 0, 0, 0, 0, 0, 0) + bytes([0, 0, 255] * 2 + [0, 0]) + bytes([255, 0, 0] * 2 + [0, 0])
body = b''.join([
    rec(0x020B, (0, 0)), rec(0x020C, (40, 60)),
    rec(0x02FA, (0, 2, 0), colour(0x0000FF)), rec(0x012D, (0,)),
    rec(0x02FC, (0,), colour(0x00FF00) + b'\0\0'), rec(0x012D, (1,)),
    rec(0x02FB, (-10, 0, 0, 0, 400), bytes(8) + b'Arial\0'), rec(0x012D, (2,)),
    rec(0x00F7, (0x300, 2), bytes([1, 2, 3, 0, 4, 5, 6, 0])), rec(0x0234, (3,)), rec(0x0035),
    rec(0x041B, (20, 30, 5, 5)), rec(0x0418, (25, 50, 5, 35)), rec(0x061C, (4, 4, 35, 55, 25, 40)),
    rec(0x0324, (3, 1, 1, 10, 20, 20, 5)), rec(0x0325, (2, 0, 0, 59, 39)),
    rec(0x0538, (2, 3, 3, 1, 1, 5, 5, 1, 5, 10, 10, 15, 15, 10, 15)),
    rec(0x0214, (3, 3)), rec(0x0213, (30, 50)), rec(0x0817, (1, 1, 10, 10, 30, 30, 0, 0)),
    rec(0x081A, (1, 1, 10, 10, 30, 30, 0, 0)), rec(0x0830, (1, 1, 10, 10, 30, 30, 0, 0)),
    rec(0x041F, (), colour(0xFF0000) + struct.pack('<hh', 2, 2)),
    rec(0x001E), rec(0x0416, (30, 30, 10, 10)), rec(0x0415, (20, 20, 15, 15)), rec(0x0127, (-1,)),
    rec(0x0521, (2,), b'Ab' + struct.pack('<hh', 10, 10)),
    rec(0x0A32, (12, 4, 3, 4, 0, 0, 40, 20), b'xyz\0' + struct.pack('<3h', 5, 5, 5)),
    rec(0x0B41, (), struct.pack('<I8h', 0xCC0020, 2, 2, 0, 0, 8, 8, 30, 30) + dib),
    rec(0x0F43, (), struct.pack('<IH8h', 0xCC0020, 0, 2, 2, 0, 0, 6, 6, 2, 40) + dib),
    rec(0x0940, (), struct.pack('<I6h', 0xCC0020, 0, 0, 2, 2, 20, 20) + dib),
    rec(0x020D, (2, 2)), rec(0x020E, (20, 30)), rec(0x01F0, (0,)),
])
eof = rec(0x0000)
def header(records):
    return struct.pack('<HHHIHIH', 1, 9, 0x300, 9 + len(records) // 2, 4, 64, 0) + records
open(sys.argv[1] + '/window', 'wb').write(header(body + eof))
place = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, 600, 400, 1000, 0)
sum = 0
for i in range(0, len(place), 2): sum ^= struct.unpack('<H', place[i:i + 2])[0]
open(sys.argv[1] + '/placeable', 'wb').write(place + struct.pack('<H', sum) + header(body[20:] + eof))
PY
fi

if [[ ! -d $seeds/emf ]]; then
  # Enhanced metafiles: 16-bit point shapes, Bezier curves in a path, polygons of both point sizes
  # and ANSI and wide text with advances.
  mkdir -p "$seeds/emf"
  python3 - "$seeds/emf" <<'PY'
import struct, sys
out = sys.argv[1]
def rec(kind, body=b''):
    body += b'\0' * (-len(body) % 4)
    return struct.pack('<II', kind, 8 + len(body)) + body
def rect(l, t, r, b): return struct.pack('<4i', l, t, r, b)
def pts16(pts): return b''.join(struct.pack('<hh', x, y) for x, y in pts)
def pts32(pts): return b''.join(struct.pack('<ii', x, y) for x, y in pts)
def poly16(kind, pts): return rec(kind, rect(0, 0, 40, 30) + struct.pack('<I', len(pts)) + pts16(pts))
def polypoly(kind, polys, pack):
    flat = [p for poly in polys for p in poly]
    return rec(kind, rect(0, 0, 40, 30) + struct.pack('<II', len(polys), len(flat)) +
               b''.join(struct.pack('<I', len(p)) for p in polys) + pack(flat))
def text(kind, s, dx, options=0):
    chars = s if kind == 83 else s.encode('utf-16-le')
    at = 76
    dxat = at + len(chars) + (-len(chars) % 4)
    body = rect(0, 0, -1, -1) + struct.pack('<Iff', 1, 1.0, 1.0) + struct.pack('<iiIII', 4, 20, len(s), at, options)
    body += rect(2, 2, 38, 28) + struct.pack('<I', dxat if dx else 0) + chars + b'\0' * (-len(chars) % 4)
    body += b''.join(struct.pack('<i', a) for a in dx)
    return rec(kind, body)
records = [
    rec(38, struct.pack('<IIiiI', 1, 0, 1, 0, 0xFF)), rec(37, struct.pack('<I', 1)),
    rec(39, struct.pack('<IIII', 2, 0, 0xFF00, 0)), rec(37, struct.pack('<I', 2)),
    poly16(86, [(2, 2), (20, 4), (8, 20)]), poly16(87, [(1, 25), (10, 15), (20, 25)]),
    rec(27, struct.pack('<ii', 30, 2)), poly16(89, [(38, 2), (38, 10)]),
    poly16(85, [(2, 28), (2, 10), (30, 10), (30, 28)]),
    rec(59), rec(27, struct.pack('<ii', 30, 15)), poly16(88, [(30, 20), (25, 25), (20, 25), (15, 25), (10, 20), (10, 15)]),
    rec(61), rec(60), rec(62, rect(10, 10, 30, 25)),
    polypoly(91, [[(22, 2), (30, 2), (30, 8)], [(32, 12), (38, 12), (38, 18)]], pts16),
    polypoly(90, [[(1, 1), (5, 5)], [(6, 1), (9, 9)]], pts16),
    polypoly(8, [[(22, 20), (30, 20), (30, 28)]], pts32),
    rec(82, struct.pack('<I', 3) + struct.pack('<iiiiiBBBBBBBB', -10, 0, 0, 0, 400, 0, 0, 0, 204, 0, 0, 4, 0) +
        'Liberation Sans'.encode('utf-16-le').ljust(64, b'\0')), rec(37, struct.pack('<I', 3)),
    text(83, b'W\xd1\xeb', [5, 6, 7]), text(83, b'Word', [5, 0, 6, 0, 7, 0, 8, 0], 0x2000), text(84, 'ab', []),
]
def emf(records, name):
    body = b''.join(records) + rec(14, struct.pack('<III', 0, 16, 20))
    head = struct.pack('<II', 1, 108) + rect(0, 0, 39, 29) + rect(0, 0, 1058, 794)
    head += struct.pack('<IIIIHHIII', 0x464D4520, 0x10000, 108 + len(body), len(records) + 2, 4, 0, 0, 0, 0)
    head += struct.pack('<iiii', 1024, 768, 270, 203) + struct.pack('<III', 0, 0, 0) + struct.pack('<ii', 270933, 203200)
    open(f'{out}/{name}', 'wb').write(head + body)
emf(records, 'shapes16')
emf(records[:4] + records[15:18], 'polypolygons')
PY
fi

if [[ ! -d $seeds/avi ]]; then
  # AVI files: 24-bit and palette frames, RLE8 with a delta frame, and one without an index.
  mkdir -p "$seeds/avi"
  python3 - "$seeds/avi" <<'PY'
import struct, sys
def chunk(fcc, data): return fcc + struct.pack('<I', len(data)) + data + b'\0' * (len(data) % 2)
def lst(kind, body, fcc=b'LIST'): return chunk(fcc, kind + body)
def avi(w, h, bits, comp, palette, frames, keys, index=True):
    strh = b'vids' + struct.pack('<IIIIIIIIIII4h', 0, 0, 0, 0, 1, 25, 0, len(frames), 0, 0, 0, 0, 0, w, h)
    strf = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bits, comp, 0, 0, 0, len(palette) // 4, 0) + palette
    hdrl = lst(b'hdrl', chunk(b'avih', bytes(56)) + lst(b'strl', chunk(b'strh', strh) + chunk(b'strf', strf)))
    kind = b'00dc' if comp else b'00db'
    movi, idx, at = b'', b'', 4
    for f, k in zip(frames, keys):
        c = chunk(kind, f)
        idx += kind + struct.pack('<III', 0x10 if k else 0, at, len(f))
        movi += c
        at += len(c)
    body = b'AVI ' + hdrl + lst(b'movi', movi) + (chunk(b'idx1', idx) if index else b'')
    return b'RIFF' + struct.pack('<I', len(body)) + body
out = sys.argv[1]
grey = b''.join(bytes([i, i, i, 0]) for i in range(256))
open(out + '/rgb24', 'wb').write(avi(3, 2, 24, 0, b'', [bytes(range(24)), bytes(range(24, 48))], [1, 1]))
open(out + '/pal8', 'wb').write(avi(4, 2, 8, 0, grey, [bytes(range(8)), bytes(range(8, 16))], [1, 1]))
rle = [bytes([4, 1, 0, 0, 2, 2, 2, 3, 0, 0, 0, 4, 4, 5, 6, 7, 0, 1]), bytes([0, 2, 1, 1, 2, 9, 0, 1]), b'']
open(out + '/rle8', 'wb').write(avi(4, 3, 8, 1, grey, rle, [1, 0, 0]))
open(out + '/rle4', 'wb').write(avi(4, 2, 4, 2, grey[:64], [bytes([4, 0x12, 0, 0, 4, 0x77, 0, 1])], [1]))
open(out + '/noindex', 'wb').write(avi(3, 2, 24, 0, b'', [bytes(range(24))], [1], False))
PY
fi

if [[ ! -d $seeds/variants ]]; then
  # Tagged variants of every kind, arrays nested among them, as the editors' stream oracle writes them.
  mkdir -p "$seeds/variants"
  python3 tests/controls/editors/values/variant_stream.py write "$seeds/variants/sample"
fi

if [[ ! -d $seeds/regexpr ]]; then
  # Edit-mask patterns: a date with words, counts, sets, references and a few faults.
  mkdir -p "$seeds/regexpr"
  n=0
  for pattern in "(([012]?[1-9]|[123]0|31)'.'(0?[1-9]|1[012])'.'\\d\\d\\d\\d)|('today'|'now')((\\+|-)\\d(\\d(\\d\\d?)?)?)?" \
      "\\d{2,4}/[a-c-]:\\x41" "(a|b)+\\1{1,3}[^ab]*" "'it''s' (x(y)?)* \\p" "((a)" "[z-a]{3,2}" "(a?){1,}"; do
    printf '%s' "$pattern" > "$seeds/regexpr/$n"
    n=$((n + 1))
  done
fi

# The targets run as many at once as there are cores (each fuzzes on one). Each has a temporary
# folder of its own, empty before it starts and checked after it ends: a target leaves nothing behind.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/support/lsan.supp}
# fuzz_one <target> <seed folder>: its log goes to build-clang/fuzz/<target>.log, a fault found to
# build-clang/fuzz/<target>.fault.
fuzz_one() {
  local name=$1 corpus=$out/corpus/$2 scratch=$PWD/$out/tmp/$1 status=0
  rm -rf "$scratch" "$out/$name.fault" && mkdir -p "$scratch" "$corpus" "$out/artifacts"
  TMPDIR=$scratch "$out/$name" -artifact_prefix="$out/artifacts/" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=1024 -print_final_stats=0 \
    "$corpus" "$seeds/$2" > "$out/$name.log" 2>&1 || status=$?
  if ((status != 0)); then
    echo "fuzz: $name failed (exit $status), see $out/$name.log" > "$out/$name.fault"
  elif [[ -n $(ls -A "$scratch") ]]; then
    echo "fuzz: $name left files in its temporary folder: $(ls -A "$scratch")" > "$out/$name.fault"
  fi
}
targets=(BmpReaderFuzz:bmp PnmReaderFuzz:pnm WbmpReaderFuzz:wbmp RawPixelsFuzz:raw PngReaderFuzz:png GifReaderFuzz:gif JpegReaderFuzz:jpeg TiffReaderFuzz:tiff TiffAppendFuzz:tiff TiffLzwFuzz:tifflzw TiffCcittFuzz:ccitt DibReaderFuzz:dib AnnotBlockFuzz:annot IccTagsFuzz:icc
  PcxReaderFuzz:pcx DcxReaderFuzz:dcx TgaReaderFuzz:tga IcoReaderFuzz:ico Jpeg2000ReaderFuzz:j2k CiffMetadataFuzz:ciff PsdReaderFuzz:psd VectObjectsFuzz:vect LayersFileFuzz:korvex
  WinMetaPlayFuzz:wmf EnhMetaPlayFuzz:emf AviFileFuzz:avi VariantStreamFuzz:variants RegExprCompileFuzz:regexpr)
for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  fuzz_one "${target%%:*}" "${target##*:}" &
done
wait
failed=0
for target in "${targets[@]}"; do
  name=${target%%:*}
  grep -E '^(Done|==[0-9]+==ERROR|SUMMARY)|runtime error:' "$out/$name.log" || true
  if [[ -f $out/$name.fault ]]; then
    cat "$out/$name.fault"
    failed=1
  fi
done
((failed == 0)) || exit 1
echo "fuzz: every reader ran ${seconds}s without a crash"
