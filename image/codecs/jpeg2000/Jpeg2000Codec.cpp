// Samples between the JPEG 2000 layer and the image, the YCbCr tables and the start-up step.
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"

#include <cmath>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/jpeg2000/J2kLayer.h"
#include "image/io/params/IOSettings.h"
#include "image/io/params/TIOParamsVals.h"
#include "image/model/IEBitUtils.h"
#include "image/model/IEBitmap.h"
#include "image/model/IETextRoutines.h"
#include "image/model/IEUtils.h"

namespace {

// A sample's top 8 bits: the precision-wide value moved to the top of 32 bits.
inline Integer Top8(Integer V, Integer Precision) {
  if (Precision <= 0 || Precision > 32) return 0;
  return static_cast<Integer>((static_cast<Cardinal>(V) << (32 - Precision)) >> 24);
}

}  // namespace

namespace {

TIEYCbCrTables MakeYCbCrTables() {
  TIEYCbCrTables Tables;
  // Single-precision weights and factors, each product rounded half to even.
  const float r = 0.299f, b = 0.114f, g = 0.587f;
  const float crRed = 2 - 2 * r, cbBlue = 2 - 2 * b;
  const float crGreen = r * crRed / g, cbGreen = b * cbBlue / g;
  for (Integer c = 0; c < 256; ++c) {
    const float d = static_cast<float>(c - 128);
    Tables.CrToRed[c] = static_cast<Integer>(std::nearbyint(crRed * d));
    Tables.CbToBlue[c] = static_cast<Integer>(std::nearbyint(cbBlue * d));
    Tables.CrToGreen[c] = -static_cast<Integer>(std::nearbyint(crGreen * d));
    Tables.CbToGreen[c] = -static_cast<Integer>(std::nearbyint(cbGreen * d));
  }
  return Tables;
}

}  // namespace

// Built on first use as well, so that a reader running before the start-up step gets them too.
const TIEYCbCrTables& IEYCbCrTables() {
  static const TIEYCbCrTables tables = MakeYCbCrTables();
  return tables;
}

void BuildYCbCrTables() { IEYCbCrTables(); }

const TUnitStep Jpeg2000CodecUnit{"image/codecs/jpeg2000", &BuildYCbCrTables, nullptr};

void ReadJpeg2000Stream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                        bool ParamsOnly) {
  TJ2kFormat format;
  if (IsJp2Stream(Stream)) format = TJ2kFormat::Jp2;
  else if (IsJ2kStream(Stream)) format = TJ2kFormat::CodeStream;
  else return Progress.Abort();
  TJ2kImage image;
  if (!J2kDecode(Stream, format, image)) return Progress.Abort();
  const Integer W = image.Right - image.Left, H = image.Bottom - image.Top;
  const bool grey = image.ColorSpace == TJ2kColorSpace::Grey;
  const size_t needed = grey ? 1 : 3;
  // A colour space it does not read, or a component missing, is refused.
  if (image.ColorSpace == TJ2kColorSpace::Unknown || image.Components.size() < needed || W < 1 || H < 1)
    return Progress.Abort();
  IOParams.BitsPerSample = image.Components[0].Precision;
  IOParams.SamplesPerPixel = static_cast<Integer>(needed);
  IOParams.DpiX = IEDefaultDpiX, IOParams.DpiY = IEDefaultDpiY;
  IOParams.FreeColorMap();
  IOParams.Width = W, IOParams.Height = H;
  if (ParamsOnly) return;

  const bool bilevel = grey && IOParams.BitsPerSample == 1;
  if (!IEAllocateChecked(Bitmap, W, H, bilevel ? ie1g : ie24RGB, Progress)) return;
  // Column and row maps of each component onto the image's grid.
  std::vector<std::vector<Integer>> cols(needed), rows(needed);
  for (size_t k = 0; k < needed; ++k) {
    const TJ2kComponent& c = image.Components[k];
    cols[k].resize(static_cast<size_t>(W)), rows[k].resize(static_cast<size_t>(H));
    for (Integer x = 0; x < W; ++x) {
      const Integer v = (x + image.Left - c.Left) / c.HStep;
      cols[k][x] = v < 0 || v >= c.Width ? 0 : v;
    }
    for (Integer y = 0; y < H; ++y) {
      const Integer v = (y + image.Top - c.Top) / c.VStep;
      rows[k][y] = v < 0 || v >= c.Height ? 0 : v;
    }
  }
  auto sample = [&](size_t K, Integer X, Integer Y) {
    const TJ2kComponent& c = image.Components[K];
    if (c.Samples.empty()) return 0;
    Integer v = c.Samples[size_t(rows[K][Y]) * c.Width + cols[K][X]];
    if (c.Signed) v += 1 << (c.Precision - 1);
    return Top8(v, c.Precision);
  };
  const TIEYCbCrTables& t = IEYCbCrTables();
  IEProgressStart(Progress, H);
  for (Integer y = 0; y < H; ++y) {
    Byte* row = Bitmap.GetScanline(y);
    for (Integer x = 0; x < W; ++x) {
      if (grey) {
        const Integer v = sample(0, x, y);
        if (bilevel) IESetBit(row, static_cast<Cardinal>(x), v != 0);
        else row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = static_cast<Byte>(v);
      } else if (image.ColorSpace == TJ2kColorSpace::RGB) {
        row[x * 3] = static_cast<Byte>(sample(2, x, y));
        row[x * 3 + 1] = static_cast<Byte>(sample(1, x, y));
        row[x * 3 + 2] = static_cast<Byte>(sample(0, x, y));
      } else {
        const Integer Y = sample(0, x, y), cb = sample(1, x, y), cr = sample(2, x, y);
        row[x * 3] = static_cast<Byte>(IEClamp255(Y + t.CbToBlue[cb]));
        row[x * 3 + 1] = static_cast<Byte>(IEClamp255(Y + t.CbToGreen[cb] + t.CrToGreen[cr]));
        row[x * 3 + 2] = static_cast<Byte>(IEClamp255(Y + t.CrToRed[cr]));
      }
    }
    if (!IEProgressAt(Progress, y)) return;
  }
}

AnsiString Jpeg2000Options(const TIOParamsVals& IOParams) {
  AnsiString rate;
  IEFloatToStrDot(rate, IOParams.JP2_Rate);
  AnsiString options = "rate=" + rate;
  if (IOParams.JP2_ProgressionOrder == 0) options += " prg=lrcp";
  else if (IOParams.JP2_ProgressionOrder == 1) options += " prg=rlcp";
  return options;
}

void WriteJpeg2000Stream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                         Integer Format) {
  const TIEPixelFormat pf = Bitmap.GetPixelFormat();
  const Integer W = Bitmap.GetWidth(), H = Bitmap.GetHeight();
  if (pf == ie1g) IOParams.BitsPerSample = 1, IOParams.JP2_ColorSpace = 0;
  const Integer bits = IOParams.BitsPerSample;
  if ((pf != ie24RGB && pf != ie1g) || IOParams.JP2_ColorSpace > 2 || bits < 1 || bits > 16 || W < 1 || H < 1 ||
      (Format != 0 && Format != 1))
    return Progress.Abort();
  const bool grey = IOParams.JP2_ColorSpace == 0;
  const Integer maximum = (1 << bits) - 1;
  TJ2kImage image;
  image.Right = W, image.Bottom = H;
  image.ColorSpace = grey ? TJ2kColorSpace::Grey : TJ2kColorSpace::RGB;
  image.Components.resize(grey ? 1 : 3);
  for (TJ2kComponent& c : image.Components) {
    c.Width = W, c.Height = H, c.Precision = bits;
    c.Samples.resize(size_t(W) * H);
  }
  auto scale = [&](Integer V) { return static_cast<Integer>(std::trunc(V / 255.0 * maximum)); };
  IEProgressStart(Progress, H);
  for (Integer y = 0; y < H && !Progress.IsAborting(); ++y) {
    const Byte* row = Bitmap.GetScanline(y);
    for (Integer x = 0; x < W; ++x) {
      const size_t at = size_t(y) * W + x;
      if (pf == ie1g) {
        image.Components[0].Samples[at] = IEGetBit(row, static_cast<Cardinal>(x)) ? 1 : 0;
      } else if (grey) {
        const TIERGBTriple c{row[x * 3], row[x * 3 + 1], row[x * 3 + 2]};
        image.Components[0].Samples[at] = scale(IERGBToGray(c));
      } else {
        image.Components[0].Samples[at] = scale(row[x * 3 + 2]);
        image.Components[1].Samples[at] = scale(row[x * 3 + 1]);
        image.Components[2].Samples[at] = scale(row[x * 3]);
      }
    }
    IEProgressAt(Progress, y);
  }
  // A failed encode leaves a cut file: it must not pass for a saved one.
  if (!J2kEncode(Stream, Format == 0 ? TJ2kFormat::Jp2 : TJ2kFormat::CodeStream, image, Jpeg2000Options(IOParams)))
    Progress.Abort();
}

void Jp2ReadHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, bool ParamsOnly,
                    TIEIOProgressRec& Progress) {
  ReadJpeg2000Stream(Stream, Bitmap, IOParams, Progress, ParamsOnly);
}
void Jp2WriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  WriteJpeg2000Stream(Stream, Bitmap, IOParams, Progress, 0);
}
void J2kWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  WriteJpeg2000Stream(Stream, Bitmap, IOParams, Progress, 1);
}
