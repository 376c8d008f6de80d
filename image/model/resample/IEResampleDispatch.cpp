/*
 * Scales an image of any pixel format by bringing source and destination to a format the filters
 * accept, then scales the alpha channel in a second pass. Transparent pixels are painted over
 * first, because the colour pass reads them like any others. The alpha pass comes last and works
 * on the two alpha images alone.
 */
#include "image/model/resample/IEResampleDispatch.h"

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/resample/IEResample.h"

void IESetTransparentPixels(TIEBitmap& Bitmap, Integer Color) {
  if (Bitmap.GetPixelFormat() != ie24RGB || !Bitmap.HasAlphaChannel()) return;
  TIEBitmap& alpha = *Bitmap.GetAlphaChannel();
  // Blue is the low byte: 0x0000FF gives pure blue.
  const TIERGBTriple colour{static_cast<Byte>(Color), static_cast<Byte>(Color >> 8), static_cast<Byte>(Color >> 16)};
  const Integer width = Bitmap.GetWidth();
  TIEAccessScope read(alpha, iebaRead);
  for (Integer y = 0; y < Bitmap.GetHeight(); ++y) {
    const Byte* a = alpha.GetScanline(y);
    TIERGBTriple* row = nullptr;
    for (Integer x = 0; x < width; ++x) {
      if (a[x] != 0) continue;
      // The row is fetched for writing only when it holds a transparent pixel.
      if (row == nullptr) row = reinterpret_cast<TIERGBTriple*>(Bitmap.GetScanline(y));
      row[x] = colour;
    }
  }
  alpha.UnmapAllRows();
  Bitmap.UnmapAllRows();
}

void IEResample(TIEBitmap& Source, TIEBitmap& Dest, TResampleFilter Filter, TObject* Sender,
                const TIEProgressEvent& OnProgress) {
  const bool withAlpha = Source.HasAlphaChannel();
  if (withAlpha) IESetTransparentPixels(Source, 0x808080);
  if (Filter == rfNone) {
    IEResampleNearest(Source, Dest, Sender, OnProgress);
  } else if (Source.GetPixelFormat() == ie1g) {
    // The format has to be set before the call, since IEResample1Bit returns without drawing when
    // a filter other than a projection meets a Dest that is not ie24RGB.
    const bool project = Filter == rfProjectBW || Filter == rfProjectWB;
    Dest.Allocate(Dest.GetWidth(), Dest.GetHeight(), project ? ie1g : ie24RGB);
    IEResample1Bit(Source, Dest, Filter);
  } else if (Source.GetPixelFormat() == ie24RGB) {
    IEResample24(Source, Dest, Filter, Sender, OnProgress);
  } else {
    // The filters work on 24-bit colour: other formats go through an ie24RGB copy, and Dest stays
    // ie24RGB as for 1-bit sources (the kernels would otherwise leave it unwritten).
    TIEBitmap colour;
    colour.Assign(Source);
    // The copy carries colour only; alpha is scaled further down, straight from Source.
    colour.RemoveAlphaChannel(false, 0);
    colour.SetPixelFormat(ie24RGB);
    // Projections are left out because they set Dest's format themselves.
    if (Filter != rfProjectBW && Filter != rfProjectWB) Dest.Allocate(Dest.GetWidth(), Dest.GetHeight(), ie24RGB);
    IEResample24(colour, Dest, Filter, Sender, OnProgress);
  }
  if (!withAlpha) return;
  TIEBitmap& from = *Source.GetAlphaChannel();
  TIEBitmap& to = *Dest.GetAlphaChannel();
  // Alpha is scaled without progress events, so the caller's progress does not start over. With a
  // projection filter, IEResample8Bit scales it by fast linear.
  if (Filter == rfNone) IEResampleNearest(from, to, nullptr, nullptr);
  else IEResample8Bit(from, to, Filter);
  to.Full = from.Full;
}
