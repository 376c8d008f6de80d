#pragma once
// Rows in and out of the resampling routines: a source row as one byte per sample (1-bit rows as
// 0 / 255), a destination row from bytes (grey values spread to 24-bit when the source was 1-bit).
#include <cstring>
#include <vector>

#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"

// Row Y of Source as bytes; the address stays valid until the next read of Source.
inline const Byte* IEResampleReadRow(TIEBitmap& Source, Integer Y, std::vector<Byte>& Scratch) {
  const Byte* row = Source.GetScanline(Y);
  if (Source.GetPixelFormat() != ie1g) return row;
  const Integer w = Source.GetWidth();
  Scratch.resize(static_cast<std::size_t>(w));
  for (Integer x = 0; x < w; ++x) Scratch[static_cast<std::size_t>(x)] = IEGetBit(row, static_cast<Cardinal>(x)) ? 255 : 0;
  return Scratch.data();
}

// Width pixels of Channels bytes into row Y of Dest; Grey24 spreads one byte to three.
inline void IEResampleWriteRow(TIEBitmap& Dest, Integer Y, const Byte* Values, Integer Width, Integer Channels,
                               bool Grey24) {
  Byte* out = Dest.GetScanline(Y);
  if (!Grey24) {
    std::memcpy(out, Values, static_cast<std::size_t>(Width) * Channels);
    return;
  }
  for (Integer x = 0; x < Width; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = Values[x];
}
