#pragma once
// String fields in streams: a 32-bit little-endian length, then the 8-bit characters, no terminator.
#include "platform/rtl/Stream.h"

void IEWriteStringToStream(TStream* Stream, const AnsiString& S);
// Raises EReadError when the length is negative or the stream ends before the characters do; the
// string grows only as its bytes really arrive, so a damaged length cannot claim huge memory.
void IEReadStringFromStream(TStream* Stream, AnsiString& S);
