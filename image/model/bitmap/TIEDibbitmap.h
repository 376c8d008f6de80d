#pragma once
// Two small image containers beside TIEBitmap: TIEDibbitmap, an ie1g or ie24RGB image in a DIB
// section selected into its own memory DC (the platform draws into it directly), and TIEWorkBitmap,
// a scratch pixel buffer with bottom-up rows.
#include "image/model/bitmap/IEBitmap.h"
#include "platform/gdi/GdiTypes.h"

class TIEDibbitmap : public TIEBaseBitmap {
  DECLARE_METACLASS(TIEDibbitmap, TIEBaseBitmap)
 public:
  TIEDibbitmap();
  ~TIEDibbitmap() override;
  TIEDibbitmap(const TIEDibbitmap&) = delete;
  TIEDibbitmap& operator=(const TIEDibbitmap&) = delete;

  // Row 0 is the top of the picture (rows are bottom-up in the section).
  Byte* GetScanline(Integer Row) override;
  Integer GetBitCount() override { return FBitCount; }
  Integer GetHeight() override { return FHeight; }
  Integer GetWidth() override { return FWidth; }
  TIEPixelFormat GetPixelFormat() override;
  Integer GetRowLen() override { return FRowLength; }
  // No palette: always black.
  void GetPaletteColor(Integer Index, TIERGBTriple& Color) override;
  void SetPaletteColor(Integer, const TIERGBTriple&) override {}
  Integer GetPaletteLen() override { return 0; }
  // ie1g or ie24RGB; any other format does nothing.
  void Allocate(Integer Width, Integer Height, TIEPixelFormat PixelFormat) override;
  // From another TIEDibbitmap only.
  void Assign(TObject* Source) override;

  // Nothing for an empty size (the old image stays). A section that cannot be made leaves the
  // image empty.
  void AllocateBits(Integer Width, Integer Height, Integer BitCount);
  void FreeBits();
  HDC DC() const { return FDC; }
  HBITMAP DIB() const { return FDIB; }
  Byte* Bits() const { return FBits; }
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(&FInfo); }

 private:
  struct TInfo {
    BITMAPINFOHEADER Header;
    // A full table: an 8-bit section's header (no colour count) makes the reader take 256 entries.
    RGBQUAD Colors[256];
  };
  Integer FWidth = 0, FHeight = 0, FBitCount = 0, FRowLength = 0;
  HDC FDC = nullptr;
  HBITMAP FDIB = nullptr;
  TInfo FInfo{};
  Byte* FBits = nullptr;
};

class TIEWorkBitmap : public TObject {
  DECLARE_METACLASS(TIEWorkBitmap, TObject)
 public:
  TIEWorkBitmap() = default;
  TIEWorkBitmap(Integer Width, Integer Height, Integer BitCount);
  ~TIEWorkBitmap() override { Free(); }
  TIEWorkBitmap(const TIEWorkBitmap&) = delete;
  TIEWorkBitmap& operator=(const TIEWorkBitmap&) = delete;

  // Keeps the block (and its contents) when size and bit count are unchanged; new memory is not
  // cleared.
  void Allocate(Integer Width, Integer Height, Integer BitCount);
  void Free();
  Byte* GetScanline(Integer Row) const {
    return FBits + static_cast<std::ptrdiff_t>(FHeight - Row - 1) * FRowLength;
  }
  Integer Width() const { return FWidth; }
  Integer Height() const { return FHeight; }
  Integer BitCount() const { return FBitCount; }
  Integer RowLength() const { return FRowLength; }
  Byte* Bits() const { return FBits; }

 private:
  Integer FWidth = 0, FHeight = 0, FBitCount = 0, FRowLength = 0;
  Byte* FBits = nullptr;
};
