// _CopyBitmaptoDIBEx: an image rectangle as a packed DIB in global memory.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "image/model/pixels/IEBitCopy.h"
#include "image/model/dib/IEDIBExchange.h"
#include "image/model/core/IEDebugLog.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/rtl/NumberText.h"

namespace {
// GMEM_MOVEABLE makes GlobalAlloc return a handle rather than an address, so the block must be
// locked before it is written.
constexpr UINT DIBFlags = GMEM_MOVEABLE | GMEM_DDESHARE;

// A result of 0 means the format has no direct DIB form here, which sends the caller through its
// 24-bit conversion.
Integer DIBBitCount(TIEPixelFormat Format) {
  switch (Format) {
    case ie1g:
      return 1;
    case ie8p:
    case ie8g:
      return 8;
    case ie24RGB:
      return 24;
    default:
      return 0;
  }
}
}  // namespace

// X2 and Y2 are exclusive. The returned handle is unlocked and belongs to the caller; a failed
// allocation or lock gives nullptr.
HGLOBAL _CopyBitmaptoDIBEx(TIEBitmap& Bitmap, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer DpiX,
                           Integer DpiY) {
  WriteDebugLog("_CopyBitmaptoDIBEx: begin");
  const TIEPixelFormat format = Bitmap.GetPixelFormat();
  Integer bitCount = DIBBitCount(format);
  // The recursion works on a private copy, so the caller's bitmap keeps its format. An empty copy
  // falls through with bitCount 0: rowLength becomes 0 and no pixel branch runs.
  if (bitCount == 0) {
    WriteDebugLog("_CopyBitmaptoDIBEx: not supported pixel format, converting to 24bit and recurse");
    TIEBitmap copy;
    copy.Assign(Bitmap);
    if (!copy.IsEmpty()) {
      copy.ConvertTo(ie24RGB);
      return _CopyBitmaptoDIBEx(copy, X1, Y1, X2, Y2, DpiX, DpiY);
    }
  }
  // Zero is replaced before the clamping, so an X2 of 0 means the full width and not an empty
  // rectangle.
  if (X2 == 0) X2 = Bitmap.GetWidth();
  if (Y2 == 0) Y2 = Bitmap.GetHeight();
  // Never beyond the image: an empty rectangle gives a header of size 0 by 0.
  X1 = std::clamp(X1, 0, Bitmap.GetWidth());
  Y1 = std::clamp(Y1, 0, Bitmap.GetHeight());
  // X1 as the lower bound turns a reversed rectangle into an empty one instead of a negative
  // width.
  X2 = std::clamp(X2, X1, Bitmap.GetWidth());
  Y2 = std::clamp(Y2, Y1, Bitmap.GetHeight());
  const Integer width = X2 - X1, height = Y2 - Y1;
  // DIB rows end on a 4-byte boundary: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 = 16
  // bytes.
  const Int64 rowLength = (Int64(width) * bitCount + 31) / 32 * 4;
  const Integer tableEntries = bitCount == 1 ? 2 : bitCount == 8 ? 256 : 0;
  const Int64 size = 40 + 4 * tableEntries + rowLength * height + 4;
  WriteDebugLog("_CopyBitmaptoDIBEx: allocate " + IntToStr(size) + " bytes");
  HGLOBAL mem = GlobalAlloc(DIBFlags, std::size_t(size));
  auto* block = mem != nullptr ? static_cast<Byte*>(GlobalLock(mem)) : nullptr;
  // The lock can fail after the allocation succeeded, and then the block has to be freed here.
  if (block == nullptr) {
    if (mem != nullptr) GlobalFree(mem);
    return nullptr;
  }
  std::memset(block, 0, 40);
  BITMAPINFOHEADER header;
  header.biSize = 40;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(bitCount);
  // Dots per inch become dots per metre, cut to a whole number: 96 gives 3779.
  header.biXPelsPerMeter = static_cast<LONG>(std::trunc(DpiX * 39.3700787));
  header.biYPelsPerMeter = static_cast<LONG>(std::trunc(DpiY * 39.3700787));
  std::memcpy(block, &header, 40);
  Byte* table = block + 40;
  Byte* rows = table + 4 * tableEntries;
  // A positive biHeight means bottom-up rows, so image row Y2 - 1 lands first in the block.
  auto dibRow = [&](Integer y) { return rows + std::size_t(rowLength) * std::size_t(Y2 - 1 - y); };
  if (format == ie1g) {
    WriteDebugLog("_CopyBitmaptoDIBEx: ie1g");
    std::memset(table + 4, 0xFF, 4);
    for (Integer y = Y1; y < Y2; ++y) {
      Byte* dst = dibRow(y);
      std::memset(dst, 0, std::size_t(rowLength));
      IECopyBits(dst, Bitmap.GetScanline(y), 0, X1, width, Bitmap.GetRowLen());
    }
  } else if (bitCount == 8) {
    WriteDebugLog("_CopyBitmaptoDIBEx: ie8g or ie8p");
    for (Integer i = 0; i < 256; ++i) {
      TIERGBTriple c{Byte(i), Byte(i), Byte(i)};
      if (format == ie8p) {
        // Clears the grey ramp value, so it cannot stand in for a palette colour.
        c = TIERGBTriple{};
        Bitmap.GetPaletteColor(i, c);
      }
      table[i * 4] = c.rgbtBlue;
      table[i * 4 + 1] = c.rgbtGreen;
      table[i * 4 + 2] = c.rgbtRed;
    }
    for (Integer y = Y1; y < Y2; ++y) {
      Byte* dst = dibRow(y);
      std::memcpy(dst, Bitmap.GetScanline(y) + X1, std::size_t(width));
      // GlobalAlloc was not asked for zeroed memory, so the row padding is cleared by hand.
      std::memset(dst + width, 0, std::size_t(rowLength - width));
    }
  } else if (bitCount == 24) {
    WriteDebugLog("_CopyBitmaptoDIBEx: ie24RGB");
    for (Integer y = Y1; y < Y2; ++y) {
      Byte* dst = dibRow(y);
      std::memcpy(dst, Bitmap.GetScanline(y) + std::size_t(X1) * 3, std::size_t(width) * 3);
      std::memset(dst + std::size_t(width) * 3, 0, std::size_t(rowLength - Int64(width) * 3));
    }
  }
  Bitmap.UnmapAllRows();
  std::memset(rows + rowLength * height, 0, 4);
  GlobalUnlock(mem);
  return mem;
}
