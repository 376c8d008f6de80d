// TIEBitmap pixel-format conversion in place.
#include <algorithm>
#include <cstring>
#include <vector>

#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/pixels/IEConvertRowKernels.h"
#include "image/model/kernels/IEOneBit.h"
#include "image/model/quantize/TIEQuantizer.h"

namespace {

// Pairs with no rule of their own: the source becomes ie24RGB first.
bool PassesThrough24(TIEPixelFormat From, TIEPixelFormat To) {
  // A pair with ie24RGB on either side needs no stop in between. This also ends the recursion in
  // ConvertRows: once the source has become ie24RGB, the second call gets false here.
  if (From == To || From == ie24RGB || To == ie24RGB) return false;
  switch (From) {
    case ieCMYK:
    case ieCIELab:
      return true;
    case ie1g:
    case ie8p:
    case ie8g:
    case ie16g:
    case ie32f:
      return To == ieCMYK || To == ieCIELab;
    // Unlike the grey formats, ieRGB48 stops at 24 bits for ie8p too, so its palette comes from
    // the quantizer and not from the grey ramp.
    case ieRGB48:
      return To == ie8p || To == ieCMYK || To == ieCIELab;
    default:
      return false;
  }
}

// Entry i is grey i, so a grey level can be stored directly as its own index.
void SetGreyPalette(TIEBitmap& Bitmap) {
  for (Integer i = 0; i < 256; ++i) {
    const Byte g = static_cast<Byte>(i);
    Bitmap.SetPaletteColor(i, TIERGBTriple{g, g, g});
  }
}

}  // namespace

void TIEBitmap::SetPixelFormat(TIEPixelFormat NewFormat) {
  if (NewFormat != FPixelFormat) ConvertTo(NewFormat);
}

void TIEBitmap::ConvertTo(TIEPixelFormat NewFormat) {
  if (NewFormat == FPixelFormat) return;
  if (FLocation == ieTBitmap) {
    ConvertAtTBitmap(NewFormat);
    return;
  }
  // Asked before the storage moves to old, while format and pixels are still this image's. When
  // false, new storage is allocated but no row is converted.
  const bool hasPixels = FPixelFormat != ieNull && NewFormat != ieNull && !IsEmpty();
  TIEBitmap old;
  MoveStorageTo(old);
  // Size and format must stand before AllocateStorage, which lays out the rows for them.
  FWidth = old.FWidth;
  FHeight = old.FHeight;
  FPixelFormat = NewFormat;
  FIsAlphaChannel = old.FIsAlphaChannel;
  try {
    AllocateStorage();
    if (hasPixels) ConvertRows(old);
  } catch (...) {
    // Refused or failed: the image keeps its pixels in the old format.
    FreeImage(true);
    old.MoveStorageTo(*this);
    throw;
  }
  // Nothing converted: the alpha channel still comes across.
  if (old.FAlphaChannel) FAlphaChannel = std::move(old.FAlphaChannel);
}

// This image is allocated in the new format; Source holds the pixels in the old one.
void TIEBitmap::ConvertRows(TIEBitmap& Source) {
  // Rows are paired by y and FWidth drives both sides, so images of different sizes are left
  // alone.
  if (FLocation == ieTBitmap || Source.FWidth != FWidth || Source.FHeight != FHeight) return;
  const TIEPixelFormat from = Source.FPixelFormat, to = FPixelFormat;
  if (from == to || from == ieNull || to == ieNull) return;
  if (PassesThrough24(from, to)) {
    // Source itself is changed, so the caller must hand over an image it can give up, as ConvertTo
    // does with old. For ie8g to ieCMYK, Source becomes ie24RGB and the second call runs the
    // ie24RGB to ieCMYK kernel.
    Source.ConvertTo(ie24RGB);
    ConvertRows(Source);
    return;
  }
  // These two targets need more than a kernel per row: dithering depends on y, and a palette must
  // be filled before indexes mean anything.
  if (to == ie1g) ConvertRowsTo1Bit(Source);
  else if (to == ie8p) ConvertRowsToPalette(Source);
  else {
    const TIEConvertRowKernel kernel = IEConvertRowKernel(from, to);
    TIEAccessScope readSource(Source, iebaRead);
    TIEAccessScope writeHere(*this, iebaWrite);
    for (Integer y = 0; y < FHeight; ++y) {
      const Byte* src = Source.MapRow(y);
      kernel(src, GetScanline(y), FWidth, Source.GetPalette());
      Source.UnmapRow(y);
    }
    UnmapAllRows();
  }
  // Moved, not copied: Source loses its alpha, and the check at the end of ConvertTo then finds
  // nothing left to take.
  FAlphaChannel = std::move(Source.FAlphaChannel);
}

void TIEBitmap::ConvertRowsTo1Bit(TIEBitmap& Source) {
  if (OneBitMethod != 0) {
    if (Source.FPixelFormat == ieRGB48) Source.ConvertTo(ie24RGB);
    TIEIOProgressRec none;
    IEThresholdTo1Bit(Source, *this, -1, none);
    return;
  }
  // Ordered dithering on the 8-bit grey the source gives (its ie8g conversion) shifted right by 2.
  const TIEConvertRowKernel toGrey =
      Source.FPixelFormat == ie8g ? nullptr : IEConvertRowKernel(Source.FPixelFormat, ie8g);
  // One row of pixels without padding, reused for each y.
  std::vector<Byte> grey(static_cast<std::size_t>(FWidth));
  TIEAccessScope readSource(Source, iebaRead);
  TIEAccessScope writeHere(*this, iebaWrite);
  for (Integer y = 0; y < FHeight; ++y) {
    const Byte* src = Source.MapRow(y);
    if (toGrey) toGrey(src, grey.data(), FWidth, Source.GetPalette());
    else std::memcpy(grey.data(), src, grey.size());
    Source.UnmapRow(y);
    Byte* row = GetScanline(y);
    // The loop below only sets bits, so the row must start at zero; this clears the padding as
    // well.
    std::memset(row, 0, static_cast<std::size_t>(FRowLength));
    // Grey 200 shifts to 50, so the bit is set where the matrix entry is below 50. Pixel x = 10
    // goes to byte 1 with mask 0x80 >> 2 = 0x20, the leftmost pixel being the high bit.
    for (Integer x = 0; x < FWidth; ++x)
      if (IEOrderedDitherMatrix[x & 7][y & 7] < (grey[static_cast<std::size_t>(x)] >> 2))
        row[x >> 3] |= static_cast<Byte>(0x80 >> (x & 7));
  }
  UnmapAllRows();
}

void TIEBitmap::ConvertRowsToPalette(TIEBitmap& Source) {
  const TIEPixelFormat from = Source.FPixelFormat;
  // Only colour needs a computed palette. The grey sources fit a fixed one, and ieRGB48, ieCMYK
  // and ieCIELab have already become ie24RGB in ConvertRows.
  if (from == ie24RGB) {
    ConvertRowsByQuantizer(Source);
    return;
  }
  TIEConvertRowKernel toIndex = nullptr;
  if (from == ie1g) {
    SetPaletteColor(0, TIERGBTriple{0, 0, 0});
    SetPaletteColor(1, TIERGBTriple{255, 255, 255});
    // Index 1 for a set bit: the grey loop gives 255 / 0, masked to 1 / 0 below.
    toIndex = IEConvertRowKernel(ie1g, ie8g);
  } else {
    SetGreyPalette(*this);
    if (from != ie8g) toIndex = IEConvertRowKernel(from, ie8g);
  }
  TIEAccessScope readSource(Source, iebaRead);
  TIEAccessScope writeHere(*this, iebaWrite);
  for (Integer y = 0; y < FHeight; ++y) {
    const Byte* src = Source.MapRow(y);
    Byte* row = GetScanline(y);
    // Without a kernel the source is ie8g, whose bytes already are indexes into the ramp. The two
    // row lengths may differ, so the shorter one bounds the copy.
    if (toIndex) toIndex(src, row, FWidth, Source.GetPalette());
    else std::memcpy(row, src, static_cast<std::size_t>(std::min(FRowLength, Source.FRowLength)));
    if (from == ie1g)
      for (Integer x = 0; x < FWidth; ++x) row[x] &= 1;
    Source.UnmapRow(y);
  }
  UnmapAllRows();
}

void TIEBitmap::ConvertRowsByQuantizer(TIEBitmap& Source) {
  // The palette holds 256 entries: a larger count would write past it.
  const Integer count = std::clamp<Integer>(QuantizeColorCount, 1, 256);
  TIEQuantizer quantizer(Source, count, -1, GetPalette());
  const TIERGBTriple* palette = GetPalette();
  std::vector<Integer> indexes(static_cast<std::size_t>(FWidth));
  TIEAccessScope readSource(Source, iebaRead);
  TIEAccessScope writeHere(*this, iebaWrite);
  for (Integer y = 0; y < FHeight; ++y) {
    const TIERGBTriple* src = reinterpret_cast<const TIERGBTriple*>(Source.MapRow(y));
    Byte* row = GetScanline(y);
    // A row at once: the network's cache lines are asked for ahead of their lookups.
    quantizer.GetColorIndexes(src, FWidth, indexes.data());
    for (Integer x = 0; x < FWidth; ++x) {
      Integer index = indexes[static_cast<std::size_t>(x)];
      // An index outside 0 to count - 1 is replaced by a search of the palette. One that passes is
      // at most 255, so the cast to Byte keeps it whole.
      if (index < 0 || index >= count) index = IEFindNearestPaletteIndex(palette, count, IEPackBGR(src[x]));
      row[x] = static_cast<Byte>(index);
    }
    // Released only now, because the palette search above still reads src.
    Source.UnmapRow(y);
  }
  UnmapAllRows();
}
