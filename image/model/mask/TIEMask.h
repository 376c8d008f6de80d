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
class TCanvas;
class TBitmap;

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

  // ---- drawing (destination and source rectangles as x, y, width, height)
  // A non-empty 1-bit mask: the source rectangle stretched onto the canvas rectangle, exclusive-or
  // with the canvas (drawn twice it restores the canvas).
  void DrawInverted(TCanvas* Canvas, Integer XDst, Integer YDst, Integer WDst, Integer HDst, Integer XSrc,
                    Integer YSrc, Integer WSrc, Integer HSrc);
  // Greys (97, 97, 97) every other pixel (a checker) outside the mask on a 24-bit platform bitmap.
  void DrawOutside(TBitmap* Bitmap, Integer XDst, Integer YDst, Integer WDst, Integer HDst, Integer XSrc,
                   Integer YSrc, Integer WSrc, Integer HSrc);

  // The scaled copy the drawing builds: one bit per destination pixel of the visible area, set
  // where the mask pixel shown there is set; row i starts at ScaledRow(i). Its buffer is reallocated
  // only when the visible size changes.
  Integer ScaledWidth() const { return FScaledWidth; }
  Integer ScaledHeight() const { return FScaledHeight; }
  const Byte* ScaledRow(Integer I) const { return FScaledBits.data() + std::size_t(I + 1) * FScaledRowLen; }

  Integer X1 = EmptyBox, Y1 = EmptyBox, X2 = 0, Y2 = 0;
  bool Full = false;

 private:
  void SetEmptyBox() { X1 = Y1 = EmptyBox; X2 = Y2 = 0; }
  void ClampBox();
  void FillPolygonList(Integer Value, const std::vector<std::pair<Integer, Integer>>& Points);
  void FillOnePolygon(Integer Value, const std::pair<Integer, Integer>* Points, Integer Count);

  friend void IEDrawMaskBorder(TIEMask*, TCanvas*, Integer, Integer, Integer, Integer, Integer, Integer, Integer,
                               Integer, Integer, Integer, Integer);
  // Builds the scaled copy of the visible area (VisW x VisH destination pixels starting OffX, OffY
  // pixels into the destination rectangle) with 14-bit steps from the whole rectangles. Rows carry
  // one spare bit on each side and one spare row above and below, for the border's neighbourhood.
  void ScaleBits(Integer VisW, Integer VisH, Integer OffX, Integer OffY, Integer XSrc, Integer YSrc, Integer StepX,
                 Integer StepY);
  bool ScaledPixel(Integer J, Integer I) const;

  Integer FWidth = 0, FHeight = 0, FBitsPerPixel = 0, FRowLen = 0;
  std::vector<Byte> FBits;
  std::vector<Byte> FScaledBits;
  Integer FScaledWidth = 0, FScaledHeight = 0, FScaledRowLen = 0;
};

// Draws the border pixels of the mask (set pixels with an unset pixel in their 3 x 3 neighbourhood)
// on the canvas in dashes of four pixels along the diagonals: Color2 where ((X + Y + Phase) and 7)
// < 4, Color1 elsewhere. Where the visible area cuts the selection no border is drawn. On a 24-bit
// platform bitmap's canvas without clipping the rows are written directly.
void IEDrawMaskBorder(TIEMask* Mask, TCanvas* Canvas, Integer XDst, Integer YDst, Integer WDst, Integer HDst,
                      Integer XSrc, Integer YSrc, Integer WSrc, Integer HSrc, Integer Phase, Integer Color1,
                      Integer Color2);
