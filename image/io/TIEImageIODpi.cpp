// Resampling of images whose pixels are not square after a load.
#include <algorithm>
#include <cstring>

#include "image/io/TIEImageIO.h"
#include "image/model/IEResample.h"

namespace {
// Nearest-neighbour copy of Source into Dest (same pixel format, Dest already allocated).
void ResampleNearest(TIEBitmap& Source, TIEBitmap& Dest) {
  const Integer sw = Source.GetWidth(), sh = Source.GetHeight();
  const Integer dw = Dest.GetWidth(), dh = Dest.GetHeight();
  const Integer bits = Source.GetBitCount();
  std::vector<Integer> srcX(dw);
  for (Integer x = 0; x < dw; ++x) srcX[x] = static_cast<Integer>(static_cast<Int64>(x) * sw / dw);
  for (Integer y = 0; y < dh; ++y) {
    const Byte* s = Source.GetScanline(static_cast<Integer>(static_cast<Int64>(y) * sh / dh));
    Byte* d = Dest.GetScanline(y);
    if (bits == 1) {
      std::memset(d, 0, (dw + 7) / 8);
      for (Integer x = 0; x < dw; ++x) {
        const Integer sx = srcX[x];
        if (s[sx >> 3] & (0x80 >> (sx & 7))) d[x >> 3] |= static_cast<Byte>(0x80 >> (x & 7));
      }
    } else {
      const Integer bpp = bits / 8;
      for (Integer x = 0; x < dw; ++x) std::memcpy(d + x * bpp, s + srcX[x] * bpp, bpp);
    }
  }
}
}  // namespace

void TIEImageIO::AdjustDpiBySize() {
  if (!MakeConsistentBitmap({})) return;
  TIOParamsVals& p = *FIOParams;
  if (p.DpiX == p.DpiY || p.DpiX <= 0 || p.DpiY <= 0) return;
  if (FTargetImage->GetWidth() <= 0 || FTargetImage->GetHeight() <= 0) return;
  Integer w = p.Width, h = p.Height;
  if (h < w) {
    h = static_cast<Integer>(static_cast<double>(h) / p.DpiY * p.DpiX);
    p.DpiY = p.DpiX;
  } else {
    w = static_cast<Integer>(static_cast<double>(w) / p.DpiX * p.DpiY);
    p.DpiX = p.DpiY;
  }
  // A very flat or narrow image must keep at least one row and column.
  w = std::max<Integer>(w, 1);
  h = std::max<Integer>(h, 1);
  if (FilteredAdjustDPI) {
    TIEBitmap result(w, h, ie24RGB);
    FTargetImage->SetPixelFormat(ie24RGB);
    IEResample24(*FTargetImage, result, rfFastLinear, nullptr, nullptr);
    TakeAdjustedImage(result);
    return;
  }
  TIEBitmap result(w, h, FTargetImage->GetPixelFormat());
  if (FTargetImage->GetPixelFormat() == ie8p)
    for (Integer i = 0; i < FTargetImage->GetPaletteLen(); ++i) {
      TIERGBTriple c;
      FTargetImage->GetPaletteColor(i, c);
      result.SetPaletteColor(i, c);
    }
  ResampleNearest(*FTargetImage, result);
  TakeAdjustedImage(result);
}

// The resampled image replaces the target; its alpha channel follows by nearest pixel.
void TIEImageIO::TakeAdjustedImage(TIEBitmap& Result) {
  if (FTargetImage->HasAlphaChannel()) ResampleNearest(*FTargetImage->GetAlphaChannel(), *Result.GetAlphaChannel());
  FTargetImage->Assign(Result);
}
