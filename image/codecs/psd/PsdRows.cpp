// File rows to pixel rows and back.
#include "image/codecs/psd/PsdRows.h"

#include "image/codecs/IECodecIO.h"
#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"

namespace {

// Colour channels of each colour mode; Bitmap and Indexed images take no alpha channel.
Integer ColorChannels(Integer Mode) {
  switch (Mode) {
    case 3:
    case 9: return 3;
    case 4: return 4;
    // Modes not listed count one colour channel, so their file channel 1 is taken as alpha unless
    // PsdChannelPlace rules alpha out.
    default: return 1;
  }
}

// Byte of the pixel that holds file channel Index (ie24RGB keeps blue first).
Integer PlaceInPixel(TIEPixelFormat Format, Integer Index) { return Format == ie24RGB ? 2 - Index : Index; }

}

TPsdChannelPlace PsdChannelPlace(Integer Mode, Integer Id) {
  const Integer n = ColorChannels(Mode);
  if (Id >= 0 && Id < n) return {TPsdChannelPlace::Color, Id};
  // Layer records give alpha the id -1, while the merged image numbers its channels from 0 and has
  // it after the colours. For mode 3, ids 0 to 2 are colour, 3 and -1 alpha, and 4 is dropped.
  if ((Id == n || Id == -1) && Mode != 0 && Mode != 2) return {TPsdChannelPlace::Alpha, 0};
  return {};
}

void PsdStoreRow(TIEBitmap& Bitmap, Integer Y, const Byte* Row, Integer Depth, TPsdChannelPlace Place) {
  const Integer width = Bitmap.GetWidth();
  // With 16-bit samples the 8-bit destinations take every second byte, so AB CD is stored as AB.
  const Integer step = Depth == 16 ? 2 : 1;
  // The high byte of a big-endian sample is its first.
  if (Place.Kind == TPsdChannelPlace::Alpha) {
    Byte* d = Bitmap.GetAlphaChannel()->GetScanline(Y);
    for (Integer x = 0; x < width; ++x) d[x] = Row[x * step];
    return;
  }
  if (Place.Kind != TPsdChannelPlace::Color) return;
  const TIEPixelFormat format = Bitmap.GetPixelFormat();
  Byte* d = Bitmap.GetScanline(Y);
  if (format == ie1g) {
    // Bilevel bits have the opposite sense in the file; PsdTakeRow inverts them back.
    for (Integer i = 0, n = (width + 7) / 8; i < n; ++i) d[i] = static_cast<Byte>(~Row[i]);
    // The inversion also turned zero padding bits into ones, so they are cleared after it, not
    // before.
    IEClearBitRowPadding(d, width, Bitmap.GetRowLen());
    return;
  }
  const Integer channels = Bitmap.GetChannelCount();
  if (format == ie16g || format == ieRGB48) {
    // 16-bit pixels keep the file's channel order; the blue-first swap applies to ie24RGB alone.
    Word* w = reinterpret_cast<Word*>(d) + Place.Index;
    for (Integer x = 0; x < width; ++x, w += channels) *w = static_cast<Word>((Row[2 * x] << 8) | Row[2 * x + 1]);
    return;
  }
  // Lab keeps a and b as signed bytes.
  const Byte offset = format == ieCIELab && Place.Index > 0 ? 128 : 0;
  Byte* p = d + PlaceInPixel(format, Place.Index);
  // The subtraction wraps in a byte: for Lab a and b, file value 128 becomes 0, and 0 becomes 80
  // hex, which is -128.
  for (Integer x = 0; x < width; ++x, p += channels) *p = static_cast<Byte>(Row[x * step] - offset);
}

Integer PsdTakeRow(TIEBitmap& Bitmap, Integer Y, Byte* Dest, TPsdChannelPlace Place) {
  const Integer width = Bitmap.GetWidth();
  const TIEPixelFormat format = Bitmap.GetPixelFormat();
  const bool wide = format == ie16g || format == ieRGB48;
  if (Place.Kind == TPsdChannelPlace::Alpha) {
    const Byte* a = Bitmap.GetAlphaChannel()->GetScanline(Y);
    if (!wide) {
      for (Integer x = 0; x < width; ++x) Dest[x] = a[x];
      return width;
    }
    // Both bytes get the same value, so 255 becomes FFFF and full opacity stays full.
    for (Integer x = 0; x < width; ++x) Dest[2 * x] = Dest[2 * x + 1] = a[x];  // v x 257
    return 2 * width;
  }
  const Byte* s = Bitmap.GetScanline(Y);
  if (format == ie1g) {
    const Integer n = (width + 7) / 8;
    for (Integer i = 0; i < n; ++i) Dest[i] = static_cast<Byte>(~s[i]);
    return n;
  }
  const Integer channels = Bitmap.GetChannelCount();
  if (wide) {
    const Word* w = reinterpret_cast<const Word*>(s) + Place.Index;
    for (Integer x = 0; x < width; ++x, w += channels) {
      Dest[2 * x] = static_cast<Byte>(*w >> 8);
      Dest[2 * x + 1] = static_cast<Byte>(*w);
    }
    return 2 * width;
  }
  const Byte offset = format == ieCIELab && Place.Index > 0 ? 128 : 0;
  const Byte* p = s + PlaceInPixel(format, Place.Index);
  // Adding 128 undoes the subtraction in PsdStoreRow, again modulo 256.
  for (Integer x = 0; x < width; ++x, p += channels) Dest[x] = static_cast<Byte>(*p + offset);
  return width;
}
