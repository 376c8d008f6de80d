// TIEBitmap imports from platform bitmaps and DIB sections.
#include <cstring>

#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/bitmap/IEPlatformBitmaps.h"
#include "image/model/bitmap/TIEDibbitmap.h"
#include "platform/forms/Bitmap.h"

// Count entries of Bitmap's logical palette (a zero-filled buffer of 256 first) into the palette.
void TIEBitmap::ReadTBitmapPalette(TBitmap& Bitmap, Integer Count) {
  if (!FPalette) return;
  PALETTEENTRY entries[256] = {};
  // Keeps the system call inside the 256 entries of the local buffer.
  Count = std::clamp(Count, 0, 256);
  if (HPALETTE palette = Bitmap.Palette()) GetPaletteEntries(palette, 0, static_cast<UINT>(Count), entries);
  // The triple is stored blue first, the reverse of PALETTEENTRY. Without a palette handle the
  // entries are still zero, so the colours come out black.
  for (Integer i = 0; i < Count && i < FPaletteLength; ++i)
    (*FPalette)[i] = TIERGBTriple{entries[i].peBlue, entries[i].peGreen, entries[i].peRed};
}

void TIEBitmap::CopyFromTBitmap(TBitmap& Bitmap) {
  if (FLocation == ieTBitmap) {
    CopyFromTBitmapHere(Bitmap);
    return;
  }
  const TPixelFormat platform = Bitmap.PixelFormat();
  // These two have no fixed row layout to unpack, so the image stays as it was.
  if (platform == pfDevice || platform == pfCustom) return;
  const Integer w = Bitmap.Width(), h = Bitmap.Height();
  // One bit per pixel stays ie1g only for a monochrome bitmap. Otherwise its two colours matter,
  // and it becomes ie8p with a palette of 2 entries.
  const bool mono = platform == pf1bit && Bitmap.Monochrome();
  TIEPixelFormat format = ie24RGB;
  if (mono) format = ie1g;
  else if (platform == pf1bit || platform == pf4bit || platform == pf8bit) format = ie8p;
  FNeedsAllocation = true;
  Allocate(w, h, format);
  // Comes after Allocate, since ReadTBitmapPalette does nothing without a palette to fill. The
  // counts are two to the power of the bits per pixel.
  if (format == ie8p) ReadTBitmapPalette(Bitmap, platform == pf1bit ? 2 : platform == pf4bit ? 16 : 256);
  // Bounds the plain row copies below, so neither the source row nor the target row is overrun.
  const Integer length = std::min(FRowLength, Bitmap.RowBytes());
  TIEAccessScope write(*this, iebaWrite);
  for (Integer y = 0; y < h && w > 0; ++y) {
    const Byte* src = static_cast<const Byte*>(Bitmap.ScanLine(y));
    Byte* dst = GetScanline(y);
    switch (platform) {
      case pf1bit:
        if (mono) std::memcpy(dst, src, static_cast<std::size_t>(length));
        else
          for (Integer x = 0; x < w; ++x) dst[x] = IEGetBit(src, x) ? 1 : 0;
        break;
      case pf4bit:
        // Two pixels share a byte, the left one in the high half: 0x3A gives indexes 3 and 10.
        for (Integer x = 0; x < w; ++x) dst[x] = (x & 1) ? (src[x / 2] & 0x0F) : (src[x / 2] >> 4);
        break;
      case pf15bit:
      case pf16bit:
        for (Integer x = 0; x < w; ++x, dst += 3) {
          // A little-endian word, split 5-5-5 or 5-6-5 with red on top. Each part is scaled by a
          // multiplication that leaves the low bits zero, so white comes out as 248, or 252 for
          // the 6-bit green, and not as 255.
          const unsigned v = src[2 * x] | (src[2 * x + 1] << 8);
          if (platform == pf15bit) {
            dst[2] = static_cast<Byte>(((v >> 10) & 31) * 8);
            dst[1] = static_cast<Byte>(((v >> 5) & 31) * 8);
          } else {
            dst[2] = static_cast<Byte>((v >> 11) * 8);
            dst[1] = static_cast<Byte>(((v >> 5) & 63) * 4);
          }
          dst[0] = static_cast<Byte>((v & 31) * 8);
        }
        break;
      case pf32bit:
        for (Integer x = 0; x < w; ++x) std::memcpy(dst + 3 * x, src + 4 * x, 3);
        break;
      default:  // pf8bit, pf24bit
        std::memcpy(dst, src, static_cast<std::size_t>(length));
        break;
    }
  }
  UnmapAllRows();
  // Full says that every pixel is at its maximum. Nothing checked the copied pixels, so the flag
  // is cleared.
  Full = false;
}

void TIEBitmap::CopyFromTBitmapHere(TBitmap& Bitmap) {
  EnsureTBitmap();
  // The source may be the very bitmap this image is bound to; laying it out again would destroy
  // the pixels about to be read.
  if (&Bitmap == FTBitmap) return;
  const TPixelFormat platform = Bitmap.PixelFormat();
  if (platform == pf4bit || platform == pf15bit || platform == pf16bit || (platform == pf1bit && !Bitmap.Monochrome())) {
    // Formats an image cannot be read in at ieTBitmap are unpacked as in memory and brought back,
    // so they give the same colours at every location.
    TIEBitmap work;
    // Relies on a new TIEBitmap not starting at ieTBitmap, or this call would come straight back
    // here.
    work.CopyFromTBitmap(Bitmap);
    Assign(work);
    Full = false;
    return;
  }
  if (platform != pf32bit) {
    // Copied from platform bitmap to platform bitmap, after which the sync takes size, format,
    // palette and row table from the result.
    IECopyTBitmap(Bitmap, *FTBitmap);
    SyncFromTBitmap();
    Full = false;
    return;
  }
  const Integer w = Bitmap.Width(), h = Bitmap.Height();
  FNeedsAllocation = true;
  Allocate(w, h, ie24RGB);
  // Asked for after Allocate, so a channel made here has the new size.
  TIEBitmap* alpha = GetAlphaChannel();
  bool anyAlpha = false;
  for (Integer y = 0; y < h; ++y) {
    const Byte* src = static_cast<const Byte*>(Bitmap.ScanLine(y));
    Byte* dst = GetScanline(y);
    Byte* a = alpha->GetScanline(y);
    for (Integer x = 0; x < w; ++x, src += 4, dst += 3) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      a[x] = src[3];
      anyAlpha |= src[3] != 0;
    }
  }
  alpha->UnmapAllRows();
  // The alpha rows were written through pointers, which bypasses the flag handling in SetAlpha.
  alpha->Full = false;
  // A bitmap that never used its fourth byte has no alpha to give.
  if (!anyAlpha) RemoveAlphaChannel(false);
  Full = false;
}

void TIEBitmap::CopyFromTIEDibbitmap(TIEDibbitmap* Dib) {
  if (!Dib) return;
  TIEPixelFormat format;
  switch (Dib->GetBitCount()) {
    case 1:
      format = ie1g;
      break;
    case 8:
      format = ie8g;
      break;
    case 24:
      format = ie24RGB;
      break;
    default:
      // Nothing was allocated for it: no rows are copied into the image as it stands.
      return;
  }
  // Tested before Allocate, so a DIB without bits does not cost the image its present content.
  if (!Dib->Bits()) return;
  FNeedsAllocation = true;
  Allocate(Dib->GetWidth(), Dib->GetHeight(), format);
  // The two sides may pad their rows differently; only the bytes both have are copied.
  const Integer length = std::min(FRowLength, Dib->GetRowLen());
  TIEAccessScope write(*this, iebaWrite);
  for (Integer y = 0; y < FHeight; ++y) std::memcpy(GetScanline(y), Dib->GetScanline(y), static_cast<std::size_t>(length));
  UnmapAllRows();
  Full = false;
}
