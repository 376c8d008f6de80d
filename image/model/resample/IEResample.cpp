// The three entry points of filtered scaling, each choosing its path by filter. A destination whose
// pixel layout does not fit the path is left alone rather than overrun.
#include "image/model/resample/IEResample.h"

#include "image/model/bitmap/IEBitmap.h"

// The projections are taken before Dest's format is checked, because they turn Dest into ie1g
// themselves; the other paths need Dest to be ie24RGB already. rfNone matches no branch and leaves
// Dest as it was.
void IEResample24(TIEBitmap& Source, TIEBitmap& Dest, TResampleFilter Filter, TObject* Sender,
                  const TIEProgressEvent& OnProgress) {
  if (Source.GetPixelFormat() != ie24RGB) return;
  if (Filter == rfProjectBW || Filter == rfProjectWB) {
    IEProject24To1Bit(Source, Dest, Filter == rfProjectWB, Sender, OnProgress);
    return;
  }
  if (Dest.GetPixelFormat() != ie24RGB) return;
  if (IEIsSeparableFilter(Filter)) IEResampleSeparable(Source, Dest, Filter, Sender, OnProgress);
  else if (Filter == rfFastLinear) IEResampleFastLinear24(Source, Dest, Sender, OnProgress);
  else if (Filter == rfBilinear || Filter == rfBicubic)
    IEResampleInterpolated24(Source, Dest, Filter == rfBicubic ? 1 : 0, Sender, OnProgress);
}

// No format is converted here: both images must already hold 8 bits per pixel.
void IEResample8Bit(TIEBitmap& Source, TIEBitmap& Dest, TResampleFilter Filter) {
  if (Source.GetBitCount() != 8 || Dest.GetBitCount() != 8 || Filter == rfNone) return;
  // Fast linear stands in for every filter without a kernel, so rfBilinear, rfBicubic and the two
  // projections also end there.
  if (IEIsSeparableFilter(Filter)) IEResampleSeparable(Source, Dest, Filter, nullptr, nullptr);
  else IEResampleFastLinear8(Source, Dest);
}

void IEResample1Bit(TIEBitmap& Source, TIEBitmap& Dest, TResampleFilter Filter) {
  if (Source.GetPixelFormat() != ie1g || Filter == rfNone) return;
  if (Filter == rfProjectBW || Filter == rfProjectWB) {
    IEProject1Bit(Source, Dest, Filter == rfProjectWB);
    return;
  }
  if (Dest.GetPixelFormat() != ie24RGB) return;
  // Here too rfFastLinear, rfBilinear and rfBicubic share one path, which gives grey levels
  // instead of black or white.
  if (IEIsSeparableFilter(Filter)) IEResampleSeparable(Source, Dest, Filter, nullptr, nullptr);
  else IEResampleLinear1Bit(Source, Dest);
}
