/*
 * Two holders of uncompressed pixel memory with rows padded to 32 bits. TIEDibbitmap keeps its
 * pixels in a GDI DIB section selected into its own memory DC, and its allocating and copying
 * calls go through AllocateBits, which starts from a cleared state. TIEWorkBitmap keeps a plain
 * block from IEAutoAlloc and needs no GDI objects. In both, a null FBits means there are no pixels
 * to use.
 */
#include "image/model/bitmap/TIEDibbitmap.h"

#include <cstring>

#include "image/model/core/IEBitUtils.h"
#include "image/model/core/IESettings.h"
#include "platform/gdi/Gdi.h"

DEFINE_METACLASS(TIEDibbitmap)
DEFINE_METACLASS(TIEWorkBitmap)

TIEDibbitmap::TIEDibbitmap() {
  FInfo.Header.biSize = sizeof(BITMAPINFOHEADER);
  FInfo.Header.biPlanes = 1;
  FInfo.Header.biCompression = BI_RGB;
  // These two entries serve 1-bit bitmaps: a clear bit shows black and a set bit white.
  FInfo.Colors[0] = RGBQUAD{0, 0, 0, 0};
  FInfo.Colors[1] = RGBQUAD{255, 255, 255, 0};
}

TIEDibbitmap::~TIEDibbitmap() { FreeBits(); }

Byte* TIEDibbitmap::GetScanline(Integer Row) {
  if (!FBits) return nullptr;
  // Rows are stored bottom-up. With 3 rows of 8 bytes, row 0 starts at byte 16 and row 2 at byte
  // 0. Row is not checked, so it must lie in 0..FHeight - 1.
  return FBits + static_cast<std::ptrdiff_t>(FRowLength) * (FHeight - 1 - Row);
}

TIEPixelFormat TIEDibbitmap::GetPixelFormat() {
  if (FBitCount == 1) return ie1g;
  if (FBitCount == 24) return ie24RGB;
  return ieNull;
}

void TIEDibbitmap::GetPaletteColor(Integer, TIERGBTriple& Color) { Color = TIERGBTriple{}; }

void TIEDibbitmap::Allocate(Integer Width, Integer Height, TIEPixelFormat PixelFormat) {
  if (PixelFormat == ie1g) AllocateBits(Width, Height, 1);
  else if (PixelFormat == ie24RGB) AllocateBits(Width, Height, 24);
}

void TIEDibbitmap::Assign(TObject* Source) {
  auto* dib = dynamic_cast<TIEDibbitmap*>(Source);
  if (!dib || dib == this) return;
  AllocateBits(dib->FWidth, dib->FHeight, dib->FBitCount);
  // The allocation may have failed and left this bitmap empty, so the block and its sizes are
  // checked before the copy.
  if (FBits && dib->FBits && FRowLength == dib->FRowLength && FHeight == dib->FHeight)
    std::memcpy(FBits, dib->FBits, static_cast<std::size_t>(FRowLength) * FHeight);
}

void TIEDibbitmap::AllocateBits(Integer Width, Integer Height, Integer BitCount) {
  // Sizes that are not positive return before FreeBits, so the present bitmap stays as it was.
  if (Width <= 0 || Height <= 0) return;
  FreeBits();
  FWidth = Width;
  FHeight = Height;
  FBitCount = BitCount;
  FRowLength = IEBitmapRowLen(Width, BitCount, 32);
  FDC = CreateCompatibleDC(nullptr);
  FInfo.Header.biWidth = Width;
  FInfo.Header.biHeight = Height;
  FInfo.Header.biBitCount = static_cast<WORD>(BitCount);
  FInfo.Header.biSizeImage = static_cast<DWORD>(static_cast<Int64>(FRowLength) * Height);
  void* bits = nullptr;
  FDIB = FDC ? CreateDIBSection(FDC, Info(), DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  if (!FDIB || !bits) {
    // No sizes are left standing over a missing block.
    FreeBits();
    return;
  }
  FBits = static_cast<Byte*>(bits);
  SelectObject(FDC, FDIB);
}

void TIEDibbitmap::FreeBits() {
  if (FDIB) DeleteObject(FDIB);
  if (FDC) DeleteDC(FDC);
  FDIB = nullptr;
  FDC = nullptr;
  FBits = nullptr;
  FWidth = FHeight = FBitCount = FRowLength = 0;
}

TIEWorkBitmap::TIEWorkBitmap(Integer Width, Integer Height, Integer BitCount) {
  if (Width > 0 && Height > 0) Allocate(Width, Height, BitCount);
}

void TIEWorkBitmap::Allocate(Integer Width, Integer Height, Integer BitCount) {
  // An unchanged shape keeps the block together with its old contents, so callers must not expect
  // cleared memory.
  if (Width == FWidth && Height == FHeight && BitCount == FBitCount) return;
  Free();
  FWidth = Width;
  FHeight = Height;
  FBitCount = BitCount;
  FRowLength = IEBitmapRowLen(Width, BitCount, 32);
  // Both factors are widened before multiplying: 60000 rows of 40000 bytes make 2.4 billion, too
  // much for a signed 32-bit product.
  FBits = static_cast<Byte*>(IEAutoAlloc(static_cast<UInt64>(FRowLength) * static_cast<UInt64>(Height)));
}

void TIEWorkBitmap::Free() {
  if (FBits) {
    void* block = FBits;
    IEAutoFree(block);
  }
  FBits = nullptr;
  FWidth = FHeight = FBitCount = FRowLength = 0;
}
