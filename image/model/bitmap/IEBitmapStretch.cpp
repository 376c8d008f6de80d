// TIEBitmap::StretchRectTo: a scaled copy into an ie24RGB image that also writes the target's alpha
// channel (the vector objects' pictures).
#include <algorithm>
#include <cstring>

#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/bitmap/IERenderRows.h"
#include "image/model/resample/IEResample.h"

namespace {

// Cuts the source span Src .. Src + Size to 0 .. Limit, the destination span by the same share.
// False when nothing of the source remains.
bool ClipSourceSpan(Integer& Src, Integer& Size, Integer& Dst, Integer& DstSize, Integer Limit) {
  // Destination pixels per source pixel, taken before any cut. Size must not be 0, which
  // StretchRectTo ensures.
  const double scale = static_cast<double>(DstSize) / Size;
  // Example: Src -10, Size 100, Dst 0 and DstSize 50 give scale 0.5 and a cut of 5, leaving Src 0,
  // Size 90, Dst 5 and DstSize 45.
  if (Src < 0) {
    const Integer cut = static_cast<Integer>(-static_cast<Int64>(Src) * scale);
    Dst += cut;
    DstSize -= cut;
    Size += Src;
    Src = 0;
  }
  // Going on with Limit 80: 10 source pixels are in excess, so DstSize falls to 40 and Size to 80.
  // A Src at or past Limit leaves Size zero or negative, and the result is false.
  if (static_cast<Int64>(Src) + Size > Limit) {
    const Int64 excess = static_cast<Int64>(Src) + Size - Limit;
    DstSize -= static_cast<Integer>(excess * scale);
    Size = Limit - Src;
  }
  return Size > 0 && DstSize > 0;
}
}  // namespace

// Copies the rectangle out and scales the copy to DW x DH. The result is 24-bit, except that a
// 1-bit image under a projection filter stays 1-bit. The rectangle must already lie inside the
// image, and WithAlpha requires an existing alpha channel, as it is used without a test.
std::unique_ptr<TIEBitmap> TIEBitmap::ResampledRect(Integer SX, Integer SY, Integer SW, Integer SH, Integer DW,
                                                    Integer DH, TResampleFilter Filter, bool WithAlpha) {
  const bool projection = Filter == rfProjectBW || Filter == rfProjectWB;
  TIEBitmap part(SW, SH, FPixelFormat);
  // The resamplers work on whole images, so the rectangle has to become an image of its own first.
  CopyRectTo(part, SX, SY, 0, 0, SW, SH);
  if (WithAlpha) {
    FAlphaChannel->CopyRectTo(*part.GetAlphaChannel(), SX, SY, 0, 0, SW, SH);
    part.GetAlphaChannel()->Full = FAlphaChannel->Full;
  }
  auto scaled = std::make_unique<TIEBitmap>(DW, DH, FPixelFormat == ie1g && projection ? ie1g : ie24RGB);
  if (FPixelFormat == ie1g) IEResample1Bit(part, *scaled, Filter);
  else IEResample24(part, *scaled, Filter, nullptr, nullptr);
  if (WithAlpha) {
    IEResample8Bit(*part.GetAlphaChannel(), *scaled->GetAlphaChannel(), Filter);
    // The drawing that follows tests Full to decide whether to read the alpha at all, so the flag
    // must travel with the pixels.
    scaled->GetAlphaChannel()->Full = part.GetAlphaChannel()->Full;
  }
  return scaled;
}

// Replaces colours and alpha in Dest without blending. After cutting the rectangles, a filtered
// resize makes a scaled temporary and calls this method again at 1:1 with rfNone; the unfiltered
// road then writes the alpha first and the pixels after it.
void TIEBitmap::StretchRectTo(TIEBitmap& Dest, Integer DstX, Integer DstY, Integer DstWidth, Integer DstHeight,
                              Integer SrcX, Integer SrcY, Integer SrcWidth, Integer SrcHeight, TResampleFilter Filter,
                              Byte AlphaValue) {
  SyncTBitmap();
  if (&Dest == this || IsEmpty() || Dest.GetPixelFormat() != ie24RGB || Dest.IsEmpty()) return;
  if (DstWidth <= 0 || DstHeight <= 0 || SrcWidth <= 0 || SrcHeight <= 0) return;
  // Only the source's own pixels are read: a rectangle reaching past it is cut, and the target with it.
  if (!ClipSourceSpan(SrcX, SrcWidth, DstX, DstWidth, FWidth) || !ClipSourceSpan(SrcY, SrcHeight, DstY, DstHeight, FHeight))
    return;
  TIEAccessScope readOnly(*this, iebaRead);

  const bool resized = DstWidth != SrcWidth || DstHeight != SrcHeight;
  // Only 1-bit and 24-bit pictures have a filtered road; the others are drawn unfiltered.
  if (Filter != rfNone && resized && (FPixelFormat == ie1g || FPixelFormat == ie24RGB)) {
    // The grey temporary carries no alpha, so this shortcut is open only to images that have none.
    if (FPixelFormat == ie1g && !FAlphaChannel && SrcWidth >= DstWidth) {
      TIEBitmap grey(DstWidth, DstHeight, ie24RGB);
      IEShrink1BitToGray(*this, SrcX, SrcY, SrcX + SrcWidth - 1, SrcY + SrcHeight - 1, grey);
      grey.StretchRectTo(Dest, DstX, DstY, DstWidth, DstHeight, 0, 0, DstWidth, DstHeight, rfNone, AlphaValue);
      return;
    }
    // Here the alpha channel is scaled along whenever there is one, and the second call decides by
    // its Full flag whether to use it.
    auto scaled = ResampledRect(SrcX, SrcY, SrcWidth, SrcHeight, DstWidth, DstHeight, Filter, FAlphaChannel != nullptr);
    scaled->StretchRectTo(Dest, DstX, DstY, DstWidth, DstHeight, 0, 0, DstWidth, DstHeight, rfNone, AlphaValue);
    return;
  }

  const Integer destWidth = Dest.GetWidth(), destHeight = Dest.GetHeight();
  // Only the loop bounds are clipped. DstX and DstY stay as they are, because source positions
  // count from them: with DstX -5, column 0 reads offset 5.
  const Integer left = std::max(DstX, 0), top = std::max(DstY, 0);
  const Integer right = static_cast<Integer>(std::min<Int64>(Int64(DstX) + DstWidth - 1, destWidth - 1));
  const Integer bottom = static_cast<Integer>(std::min<Int64>(Int64(DstY) + DstHeight - 1, destHeight - 1));
  if (left > right || top > bottom) return;
  const bool useAlpha = FAlphaChannel && !FAlphaChannel->Full;
  // Fixed-point steps that the shift by 14 below turns back into pixels: a step of 8192, for
  // doubling the size, sends offset 3 to source offset 1. Truncating the step keeps the last pixel
  // inside the source rectangle, so no clamp is needed.
  const Integer xStep = static_cast<Integer>(static_cast<double>(SrcWidth) / DstWidth * IEOneToOneStep);
  const Integer yStep = static_cast<Integer>(static_cast<double>(SrcHeight) / DstHeight * IEOneToOneStep);
  // When false, source columns run in step with the target's and a row can be copied as one block.
  const bool mapped = xStep != IEOneToOneStep || yStep != IEOneToOneStep || FPixelFormat == ie1g || useAlpha;
  // The product is taken in 64 bits, since an offset times the step can exceed 32 bits in a wide
  // target.
  auto sourceColumn = [&](Integer x) { return mapped ? SrcX + static_cast<Integer>((Int64(x - DstX) * xStep) >> 14) : x - DstX + SrcX; };
  auto sourceRow = [&](Integer y) { return mapped ? SrcY + static_cast<Integer>((Int64(y - DstY) * yStep) >> 14) : y - DstY + SrcY; };

  TIEBitmap* destAlpha = Dest.GetAlphaChannel();
  if (useAlpha) {
    TIEAccessScope readAlpha(*FAlphaChannel, iebaRead);
    for (Integer y = top; y <= bottom; ++y) {
      const Byte* a = FAlphaChannel->GetScanline(sourceRow(y));
      Byte* d = destAlpha->MapRow(y);
      // AlphaValue is a ceiling and not a factor: with 128, a source alpha of 200 becomes 128 and
      // one of 50 stays 50.
      for (Integer x = left; x <= right; ++x) d[x] = std::min(a[sourceColumn(x)], AlphaValue);
      destAlpha->UnmapRow(y);
    }
    FAlphaChannel->UnmapAllRows();
  } else {
    // Without a usable source alpha the drawn rectangle gets one uniform value.
    destAlpha->FillRect(left, top, right, bottom, AlphaValue);
  }

  if (FPixelFormat == ie1g || FPixelFormat == ie24RGB) {
    for (Integer y = top; y <= bottom; ++y) {
      const Byte* s = GetScanline(sourceRow(y));
      TIERGBTriple* d = reinterpret_cast<TIERGBTriple*>(Dest.MapRow(y));
      if (FPixelFormat == ie24RGB && !mapped) {
        // Both bounds are inclusive, hence the + 1; offsets and length are in bytes, three to a
        // pixel.
        std::memcpy(d + left, s + 3 * static_cast<std::size_t>(sourceColumn(left)), 3 * static_cast<std::size_t>(right - left + 1));
      } else if (FPixelFormat == ie24RGB) {
        const TIERGBTriple* p = reinterpret_cast<const TIERGBTriple*>(s);
        for (Integer x = left; x <= right; ++x) d[x] = p[sourceColumn(x)];
      } else {
        for (Integer x = left; x <= right; ++x) {
          // A set bit is drawn white and a clear one black.
          const Byte v = IEGetBit(s, sourceColumn(x)) ? 255 : 0;
          d[x] = TIERGBTriple{v, v, v};
        }
      }
      // Released row by row, so the loop does not pile up mapped rows of the target.
      Dest.UnmapRow(y);
    }
  }
  UnmapAllRows();
  Dest.UnmapAllRows();
}
