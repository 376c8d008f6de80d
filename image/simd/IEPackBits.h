#pragma once
// Run-length coding as PostScript's and PDF's filter decodes it.
#include "platform/rtl/Types.h"

// Runs of 2..128 equal bytes as (257 - n, byte), other bytes as literals (n - 1, n bytes), then the
// end mark 128. Returns the bytes written. A literal may end one byte early to let a run start, so
// Dest needs IEPackBitsRoom(Length) bytes (A B B writes 6 bytes for 3).
Integer IEPackBitsEncode(const Byte* Source, Integer Length, Byte* Dest);
inline Integer IEPackBitsRoom(Integer Length) { return 2 * Length + 1; }
// What IEPackBitsEncode returns for these bytes, without coding them.
Integer IEPackBitsLength(const Byte* Source, Integer Length);
