#pragma once
// Palette entries (one byte a pixel) to 24-bit pixels through a palette of 256 colours.
#include <cstdint>

#include "image/simd/IESimd.h"
#include "platform/rtl/Types.h"

// The palette channel by channel, as the vector loop reads it.
struct TIEEntryPlanes {
  alignas(64) Byte Blue[256];
  alignas(64) Byte Green[256];
  alignas(64) Byte Red[256];
};
// The planes of 256 colours of three bytes each, blue, green, red.
TIEEntryPlanes IEEntryPlanes(const Byte* Palette256);

// Pixel x of Row becomes Planes' colour Entries[x]; writes no byte past the last pixel. Bit j of
// Outside[k] is set when entry 64k + j lies outside First .. Last (the caller's entries to mend), clear
// otherwise (First <= Last): Outside holds a word for every 64 entries begun.
void IEEntriesTo24(const Byte* Entries, Integer Count, const TIEEntryPlanes& Planes, Byte First, Byte Last, Byte* Row,
                   std::uint64_t* Outside);
