#pragma once
// Selection and alpha mask of 1 or 8 bits per pixel. Rows are stored bottom-up and padded to 32 bits;
// 1-bit rows keep the leftmost pixel in the most significant bit. The box (X1, Y1)-(X2, Y2) holds every
// set pixel (it may be larger); Full says every pixel is fully set.
#include <climits>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/rtl/Object.h"
#include "platform/rtl/Types.h"

class TIEBitmap;

class TIEMask : public TObject {
  DECLARE_METACLASS(TIEMask, TObject)

 public:
  // The X of the entry that separates sub-polygons in a point list.
  static constexpr Integer PolygonSeparator = 0xFFFFF;
  static constexpr Integer EmptyBox = INT_MAX;

  TIEMask();
  ~TIEMask() override;

  Integer Width() const { return FWidth; }
  Integer Height() const { return FHeight; }
  Integer BitsPerPixel() const { return FBitsPerPixel; }
  Integer RowLen() const { return FRowLen; }
  Byte* Bits() { return FBits.empty() ? nullptr : FBits.data(); }
  const Byte* Bits() const { return FBits.empty() ? nullptr : FBits.data(); }

  void FreeBits();
  void AllocateBits(Integer AWidth, Integer AHeight, Integer ABitsPerPixel);
  void Resize(Integer NewWidth, Integer NewHeight);

  // Start of image row Y (0 = top); no bounds test.
  Byte* GetScanline(Integer Y) { return FBits.data() + std::size_t(FHeight - 1 - Y) * FRowLen; }
  const Byte* GetScanline(Integer Y) const { return FBits.data() + std::size_t(FHeight - 1 - Y) * FRowLen; }

  void SetPixel(Integer X, Integer Y, Integer Value);
  // 1 bit: 0 or the bit's value within its byte (128 .. 1); 8 bits: the byte; 0 outside.
  Integer GetPixel(Integer X, Integer Y) const;
  bool IsPointInside(Integer X, Integer Y) const { return GetPixel(X, Y) != 0; }

  void Fill(Integer Value);
  void Empty();
  bool IsEmpty() const { return X1 == EmptyBox; }
  void SyncRect();
  void SyncFull();
  // Writes the pixels XFrom..XTo of row Y (clamped into the mask); returns the number written.
  Integer FillSpan(Integer Value, Integer XFrom, Integer Y, Integer XTo);

  // Fills every sub-polygon of the list (split at X = PolygonSeparator), even-odd rule. Points are
  // any type with X and Y members.
  template <typename TPointLike>
  void FillPolygons(Integer Value, const TPointLike* Points, Integer Count) {
    std::vector<std::pair<Integer, Integer>> pts;
    pts.reserve(Count > 0 ? std::size_t(Count) : 0);
    for (Integer i = 0; i < Count; ++i) pts.emplace_back(Integer(Points[i].X), Integer(Points[i].Y));
    FillPolygonList(Value, pts);
  }
  template <typename TPointLike>
  void FillPolygon(Integer Value, const TPointLike* Points, Integer Count) {
    std::vector<std::pair<Integer, Integer>> pts;
    for (Integer i = 0; i < Count; ++i) pts.emplace_back(Integer(Points[i].X), Integer(Points[i].Y));
    FillOnePolygon(Value, pts.data(), Integer(pts.size()));
  }

  // Moves the set pixels by (DX, DY). With Clip the pixels that leave the mask are dropped; without
  // it DX and DY are reduced so that the box stays inside.
  void Translate(Integer& DX, Integer& DY, bool Clip);

  // Copies Source pixels into Dest where the mask is set, over the box: 1-bit masks copy, 8-bit masks
  // blend 24- and 8-bit pixels by degree / 256. A cropped bitmap holds only the box (its 0, 0 is the
  // box's top-left corner). Both bitmaps must have the same format; pixels outside either are skipped.
  void CopyBitmap(TIEBitmap* Dest, TIEBitmap* Source, bool DestCropped, bool SourceCropped, bool CopyAlpha);
  // Over the box, Dest's alpha channel takes Source's alpha (255 without one) where the mask is set,
  // limited to the degree of an 8-bit mask, and 0 elsewhere.
  void CopyAlpha(TIEBitmap* Dest, TIEBitmap* Source, bool DestCropped, bool SourceCropped);

  Integer X1 = EmptyBox, Y1 = EmptyBox, X2 = 0, Y2 = 0;
  bool Full = false;

 private:
  void SetEmptyBox() { X1 = Y1 = EmptyBox; X2 = Y2 = 0; }
  void ClampBox();
  void FillPolygonList(Integer Value, const std::vector<std::pair<Integer, Integer>>& Points);
  void FillOnePolygon(Integer Value, const std::pair<Integer, Integer>* Points, Integer Count);

  Integer FWidth = 0, FHeight = 0, FBitsPerPixel = 0, FRowLen = 0;
  std::vector<Byte> FBits;
};
