#pragma once
// The GIF flavour of LZW: variable-length codes packed least significant bit first, carried in
// sub-blocks. The codec reaches these only through the parameter set's hooks, which copy the
// library-wide defaults that GifInstallLzwCoders sets.
#include "platform/rtl/Types.h"

class TStream;

// Reads the code-size byte and the sub-blocks at the stream's position into Width x Height
// indexes (rows placed in interlaced order when Interlaced). A full table that goes on without a
// clear code (the deferred clear) keeps decoding. True when every pixel was decoded. When the data
// ends first the stream stands after it, the pixels it did not reach keep their value and the
// answer is False. On bad data (code size outside 2..8, a code beyond the table, an end code
// straight after a clear code while data remains) the position is put back and the answer is False.
bool GifLzwDecode(TStream& Stream, Integer Height, Integer Width, bool Interlaced, Byte* Buffer);

// Writes the code-size byte, the sub-blocks and the terminating 0 for Width x Height indexes of
// BitsPerPixel bits (in interlaced row order when Interlaced).
void GifLzwEncode(TStream& Stream, Integer Height, Integer Width, bool Interlaced, const Byte* Buffer,
                  Integer BitsPerPixel);

// Makes the two the library-wide defaults (IEDefGIFLZWDecompress, IEDefGIFLZWCompress); runs after
// the I/O settings are initialised.
void GifInstallLzwCoders();
