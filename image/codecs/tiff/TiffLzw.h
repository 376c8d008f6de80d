#pragma once
// The TIFF flavour of LZW (compression 5): codes packed most significant bit first, 256 clears the
// table, 257 ends the data, the width grows one code early. The reader reaches the decoder only
// through the parameter set's hook, which copies the library-wide default that the codec's start-up
// step installs.
#include "platform/rtl/Types.h"

struct TTiffLzwDecoder;

// Decodes the next RowLength bytes of the block Data (DataSize bytes, never read beyond). State nil
// starts the block; Data nil frees State and answers nil. The answer stays valid until the next
// call. Nil means the row cannot be made: a code beyond the table, a table that overflows, or data
// (or an end code) that stops before the row is complete.
Byte* TiffLzwDecode(const Byte* Data, Integer DataSize, Integer RowLength, TTiffLzwDecoder*& State);

// Makes TiffLzwDecode and TiffLzwEncode the library-wide defaults (IEDefTIFFLZWDecompress,
// IEDefTIFFLZWCompress) and builds the fax
// decoding trees: the codec's start-up step.
void TiffInstallLzwCoders();
