#pragma once
// The TIFF flavour of LZW coding (compression 5), the parameter set's TIFF_LZWCompress hook: codes
// most significant bit first, a clear code first and whenever the table is full, the code width
// growing one code early, and the end code at the finish.
#include "platform/rtl/Types.h"

// The codes of the two ends of the coding: a clear code, the end code, and the first string code.
inline constexpr Integer TiffLzwClearCode = 256;
inline constexpr Integer TiffLzwEndCode = 257;
inline constexpr Integer TiffLzwFirstFree = 258;

class TStream;
struct TTiffLzwEncoder;

// Codes Count bytes of Data into Stream, going on with State's code stream (nil starts one). Data
// nil ends it: the pending string and the end code, zeros up to a byte boundary, State freed.
void TiffLzwEncode(const Byte* Data, Integer Count, TStream& Stream, TTiffLzwEncoder*& State);
