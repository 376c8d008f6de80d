// Resampling of images whose pixels are not square after a load.
#include <algorithm>

#include "image/io/TIEImageIO.h"
#include "image/model/resample/IEResample.h"
#include "image/model/resample/IEResampleDispatch.h"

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
  IEResampleNearest(*FTargetImage, result, nullptr, nullptr);
  TakeAdjustedImage(result);
}

// The resampled image replaces the target; its alpha channel follows by nearest pixel.
void TIEImageIO::TakeAdjustedImage(TIEBitmap& Result) {
  if (FTargetImage->HasAlphaChannel()) IEResampleNearest(*FTargetImage->GetAlphaChannel(), *Result.GetAlphaChannel(), nullptr, nullptr);
  FTargetImage->Assign(Result);
}
