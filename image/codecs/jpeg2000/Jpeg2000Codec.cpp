// Samples between the JPEG 2000 layer and the image, the YCbCr tables and the start-up step.
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "image/codecs/IECodecIO.h"
#include "image/codecs/jpeg2000/J2kLayer.h"
#include "image/params/IOSettings.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/core/IETextRoutines.h"
#include "image/model/core/IEUtils.h"

namespace {

// One component seen on the image's grid, a row at a time as the top 8 bits of its samples: the
// precision-wide value moved to the top of 32 bits, signed samples first moved up by half their
// range. Columns and rows outside the component take its first column or row.
class TJ2kPlane {
 public:
  TJ2kPlane(const TJ2kImage& Image, const TJ2kComponent& C, Integer W, Integer H) : FC(C), FWidth(W) {
    const Integer p = C.Precision;
    FValid = p >= 1 && p <= 32 && C.Samples && C.Width >= 1 && C.Height >= 1;
    if (!FValid) return;
    FOffset = C.Signed ? Cardinal(1) << (p - 1) : 0;
    FShift = 32 - p;
    FRows.resize(size_t(H));
    for (Integer y = 0; y < H; ++y) {
      const Integer v = (y + Image.Top - C.Top) / C.VStep;
      FRows[y] = v < 0 || v >= C.Height ? 0 : v;
    }
    // A full-width component at the image's left edge needs no column map.
    if (C.HStep == 1 && C.Left == Image.Left && C.Width >= W) return;
    FCols.resize(size_t(W));
    for (Integer x = 0; x < W; ++x) {
      const Integer v = (x + Image.Left - C.Left) / C.HStep;
      FCols[x] = v < 0 || v >= C.Width ? 0 : v;
    }
  }

  Byte Top8(Integer V) const { return static_cast<Byte>(((Cardinal(V) + FOffset) << FShift) >> 24); }

  // Row Y's samples when its columns are the image's, else nullptr.
  const Integer* Direct(Integer Y) const { return FValid && FCols.empty() ? Source(Y) : nullptr; }

  void Row(Integer Y, Byte* Out) const {
    if (!FValid) {
      std::fill_n(Out, FWidth, Byte(0));
      return;
    }
    const Integer* src = Source(Y);
    if (FCols.empty()) {
      for (Integer x = 0; x < FWidth; ++x) Out[x] = Top8(src[x]);
    } else {
      const Integer* cols = FCols.data();
      for (Integer x = 0; x < FWidth; ++x) Out[x] = Top8(src[cols[x]]);
    }
  }

 private:
  const Integer* Source(Integer Y) const { return FC.Samples + size_t(FRows[Y]) * size_t(FC.Width); }

  const TJ2kComponent& FC;
  Integer FWidth;
  bool FValid = false;
  Cardinal FOffset = 0;
  Integer FShift = 24;
  std::vector<Integer> FRows, FCols;
};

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
                        const TIEReadOptions& Options) {
  const bool ParamsOnly = Options.ParamsOnly;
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
  std::vector<TJ2kPlane> planes;
  for (size_t k = 0; k < needed; ++k) planes.emplace_back(image, image.Components[k], W, H);
  std::vector<Byte> lines(needed * size_t(W));
  Byte* const c0 = lines.data();
  Byte* const c1 = c0 + (needed > 1 ? W : 0);
  Byte* const c2 = c0 + (needed > 2 ? 2 * W : 0);
  const TIEYCbCrTables& t = IEYCbCrTables();
  const bool rgb = image.ColorSpace == TJ2kColorSpace::RGB;
  IEProgressStart(Progress, H);
  for (Integer y = 0; y < H; ++y) {
    Byte* row = Bitmap.GetScanline(y);
    const Integer* r = planes[0].Direct(y);
    const Integer* g = rgb ? planes[1].Direct(y) : nullptr;
    const Integer* b = rgb ? planes[2].Direct(y) : nullptr;
    if (b && g && r) {
      // The common case in one pass from the decoded planes.
      const TJ2kPlane &pr = planes[0], &pg = planes[1], &pb = planes[2];
      for (Integer x = 0; x < W; ++x, row += 3) row[0] = pb.Top8(b[x]), row[1] = pg.Top8(g[x]), row[2] = pr.Top8(r[x]);
      if (!IEProgressAt(Progress, y)) return;
      continue;
    }
    for (size_t k = 0; k < needed; ++k) planes[k].Row(y, c0 + k * size_t(W));
    if (bilevel) {
      for (Integer x = 0; x < W; ++x) IESetBit(row, static_cast<Cardinal>(x), c0[x] != 0);
    } else if (grey) {
      for (Integer x = 0; x < W; ++x, row += 3) row[0] = row[1] = row[2] = c0[x];
    } else if (rgb) {
      for (Integer x = 0; x < W; ++x, row += 3) row[0] = c2[x], row[1] = c1[x], row[2] = c0[x];
    } else {
      for (Integer x = 0; x < W; ++x, row += 3) {
        const Integer Y = c0[x], cb = c1[x], cr = c2[x];
        row[0] = static_cast<Byte>(IEClamp255(Y + t.CbToBlue[cb]));
        row[1] = static_cast<Byte>(IEClamp255(Y + t.CbToGreen[cb] + t.CrToGreen[cr]));
        row[2] = static_cast<Byte>(IEClamp255(Y + t.CrToRed[cr]));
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
  const size_t count = grey ? 1 : 3;
  std::vector<std::vector<Integer>> planes(count, std::vector<Integer>(size_t(W) * H));
  image.Components.resize(count);
  for (size_t k = 0; k < count; ++k) {
    TJ2kComponent& c = image.Components[k];
    c.Width = W, c.Height = H, c.Precision = bits;
    c.Samples = planes[k].data();
  }
  auto scale = [&](Integer V) { return static_cast<Integer>(std::trunc(V / 255.0 * maximum)); };
  IEProgressStart(Progress, H);
  for (Integer y = 0; y < H && !Progress.IsAborting(); ++y) {
    const Byte* row = Bitmap.GetScanline(y);
    for (Integer x = 0; x < W; ++x) {
      const size_t at = size_t(y) * W + x;
      if (pf == ie1g) {
        planes[0][at] = IEGetBit(row, static_cast<Cardinal>(x)) ? 1 : 0;
      } else if (grey) {
        const TIERGBTriple c{row[x * 3], row[x * 3 + 1], row[x * 3 + 2]};
        planes[0][at] = scale(IERGBToGray(c));
      } else {
        planes[0][at] = scale(row[x * 3 + 2]);
        planes[1][at] = scale(row[x * 3 + 1]);
        planes[2][at] = scale(row[x * 3]);
      }
    }
    IEProgressAt(Progress, y);
  }
  // A failed encode leaves a cut file: it must not pass for a saved one.
  if (!J2kEncode(Stream, Format == 0 ? TJ2kFormat::Jp2 : TJ2kFormat::CodeStream, image, Jpeg2000Options(IOParams)))
    Progress.Abort();
}
void Jp2WriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  WriteJpeg2000Stream(Stream, Bitmap, IOParams, Progress, 0);
}
void J2kWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  WriteJpeg2000Stream(Stream, Bitmap, IOParams, Progress, 1);
}
