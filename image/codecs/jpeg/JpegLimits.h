#pragma once
// What a decode may cost, judged from the header before the library reserves anything. A header
// of a few bytes can declare 64000 x 64000 pixels; a progressive or multi-scan stream then makes
// the library hold every DCT coefficient of the image (128 bytes per 8 x 8 block) from the start.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/IEDataBounds.h"

// The most scans a stream may have. A real progressive stream sends each band of coefficients once,
// then one more bit of it per scan: libjpeg's own progression takes 10 scans for colour and 6 for
// grey, and the scan scripts that encoders choose stay within a few dozen. A stream of more
// repeats what it sent (the library takes a band sent again without a word), and each scan costs a
// pass over its components' blocks however few bytes it holds: at 100 a crafted stream costs
// about ten decodes of its size.
constexpr int IEJpegMaxScans = 100;

// The work of a stream's scans, each a pass over the blocks of its components, against its bytes: a
// scan of end-of-band runs costs the pass in a few bytes. A stream may take IEJpegFreePasses passes
// over all its blocks whatever its bytes (libjpeg's progressions take 5 to 6, any image), and
// IEJpegBlocksPerByte blocks of scans for every byte of it beyond them; more work is refused as too
// many scans for the data. At some 20 ns a block a byte buys a third of a millisecond a kilobyte.
constexpr Int64 IEJpegFreePasses = 16;
constexpr Int64 IEJpegBlocksPerByte = 16;
inline Int64 JpegWorkAllowed(Int64 Bytes) { return Bytes * IEJpegBlocksPerByte; }
// Blocks of all components, and of the scan whose header was just read (an interleaved scan's
// padded to whole MCUs); from the frame header, before the library sets its own counts up.
Int64 JpegImageBlocks(const jpeg_decompress_struct& Info);
Int64 JpegScanBlocks(const jpeg_decompress_struct& Info);

// The most the library's whole-image buffers may take, and the limit it is given for them.
constexpr Int64 IEJpegMaxCoefficientBytes = IEMaxImageBytes;
constexpr Int64 IEJpegMaxLibraryMemory = IEJpegMaxCoefficientBytes + (Int64(256) << 20);

// Bytes of the whole-image coefficient buffers the library reserves at the start of decompression
// (0 for a single-scan sequential stream, which decodes row by row). Needs the header read.
Int64 JpegCoefficientBufferBytes(const jpeg_decompress_struct& Info);

// True when the output image of BitsPerPixel of the stream whose header is read (and whose output
// size is computed) fits the readers' limits, and the library's coefficient buffers too.
bool JpegDecodeFits(const jpeg_decompress_struct& Info, Integer BitsPerPixel);
// What the data must code for the first Rows output rows (negative: all), in the units of the
// stream's coding (JpegCoding): 8 x 8 blocks for Huffman coding, binary decisions for arithmetic
// coding, which takes two for a block of a sequential stream and one for a progressive one.
Int64 JpegUnitsNeeded(const jpeg_decompress_struct& Info, Integer Rows);
TIECoding JpegCoding(const jpeg_decompress_struct& Info);
