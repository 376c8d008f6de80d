// TIEBitmap pixel-format conversion in place.
#include <cstring>

#include "image/model/IEBitUtils.h"
#include "image/model/IEBitmap.h"

namespace {
bool ConversionBuilt(TIEPixelFormat From, TIEPixelFormat To) {
  return To == ie24RGB && (From == ie1g || From == ie8p || From == ie8g);
}
}  // namespace

void TIEBitmap::SetPixelFormat(TIEPixelFormat NewFormat) {
  if (NewFormat != FPixelFormat) ConvertTo(NewFormat);
}

void TIEBitmap::ConvertTo(TIEPixelFormat NewFormat) {
  if (NewFormat == FPixelFormat) return;
  if (FLocation == ieTBitmap) RefuseTBitmap(NewFormat);
  const bool hasPixels = FPixelFormat != ieNull && NewFormat != ieNull && !IsEmpty();
  if (hasPixels && !ConversionBuilt(FPixelFormat, NewFormat)) {
    // The seam where the quantizer plugs in: a colour image becomes ie8p only through it.
    if (FPixelFormat == ie24RGB && NewFormat == ie8p)
      throw EIEBitmapError("Conversion from ie24RGB to ie8p needs the colour quantizer, which is not available yet");
    throw EIEBitmapError(AnsiString("Conversion from ") + IEPixelFormatName(FPixelFormat) + " to " +
                         IEPixelFormatName(NewFormat) + " is not available yet");
  }
  TIEBitmap old;
  MoveStorageTo(old);
  FWidth = old.FWidth;
  FHeight = old.FHeight;
  FPixelFormat = NewFormat;
  FIsAlphaChannel = old.FIsAlphaChannel;
  try {
    AllocateStorage();
  } catch (...) {
    // Refused: the image keeps its pixels in the old format.
    old.MoveStorageTo(*this);
    throw;
  }
  if (hasPixels) ConvertRows(old);
  // Nothing converted: the alpha channel still comes across.
  if (old.FAlphaChannel) FAlphaChannel = std::move(old.FAlphaChannel);
}

// This image is allocated in the new format; Source holds the pixels in the old one.
void TIEBitmap::ConvertRows(TIEBitmap& Source) {
  if (FLocation == ieTBitmap || Source.FWidth != FWidth || Source.FHeight != FHeight) return;
  TIEAccessScope readSource(Source, iebaRead);
  TIEAccessScope writeHere(*this, iebaWrite);
  const TIEPixelFormat from = Source.FPixelFormat;
  for (Integer y = 0; y < FHeight; ++y) {
    const Byte* src = Source.MapRow(y);
    TIERGBTriple* dst = reinterpret_cast<TIERGBTriple*>(GetScanline(y));
    for (Integer x = 0; x < FWidth; ++x) {
      switch (from) {
        case ie1g: {
          const Byte v = IEGetBit(src, x) ? 255 : 0;
          dst[x] = TIERGBTriple{v, v, v};
          break;
        }
        case ie8p:
          dst[x] = (*Source.FPalette)[src[x]];
          break;
        case ie8g:
          dst[x] = TIERGBTriple{src[x], src[x], src[x]};
          break;
        default:
          break;
      }
    }
    Source.UnmapRow(y);
  }
  UnmapAllRows();
  FAlphaChannel = std::move(Source.FAlphaChannel);
}
