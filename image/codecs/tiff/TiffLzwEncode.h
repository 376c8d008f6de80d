#pragma once
// The TIFF flavour of LZW coding (compression 5), the parameter set's TIFF_LZWCompress hook: codes
// most significant bit first, a clear code first and whenever the table is full, the code width
// growing one code early, and the end code at the finish.
#include "platform/rtl/Types.h"

class TStream;
struct TTiffLzwEncoder;

// Codes Count bytes of Data into Stream, going on with State's code stream (nil starts one). Data
// nil ends it: the pending string and the end code, zeros up to a byte boundary, State freed.
void TiffLzwEncode(const Byte* Data, Integer Count, TStream& Stream, TTiffLzwEncoder*& State);
