// Samples between the JPEG 2000 layer and the image, the YCbCr tables and the start-up step.
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "image/codecs/IEAlphaChannelWrite.h"
#include "image/codecs/IECodecIO.h"
#include "image/codecs/jpeg2000/J2kLayer.h"
#include "image/params/IOSettings.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/core/IETextRoutines.h"
#include "image/model/core/IEUtils.h"
#include "image/model/mask/TIEMask.h"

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

  // Row Y of samples as 8 bits through Scale, a table from sample value to byte; a component
  // without samples hides nothing.
  void Scaled(Integer Y, const std::vector<Byte>& Scale, Byte* Out) const {
    if (!FValid) {
      std::fill_n(Out, FWidth, Byte(255));
      return;
    }
    const Integer* src = Source(Y);
    const Integer top = Integer(Scale.size()) - 1;
    for (Integer x = 0; x < FWidth; ++x) {
      const Integer v = src[FCols.empty() ? x : FCols[x]];
      Out[x] = Scale[size_t(std::clamp(v, 0, top))];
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

// Opacity is scaled to the full byte (not cut to its top bits, which would leave 1-bit opacity half
// transparent): value v of precision p is the nearest of v x 255 / (2^p - 1). Signed opacity is
// taken from 0 up; its negative values are transparent.
std::vector<Byte> OpacityScale(const TJ2kComponent& C) {
  const Integer top = C.Signed ? (1 << (C.Precision - 1)) - 1 : (1 << C.Precision) - 1;
  std::vector<Byte> scale(size_t(top) + 1);
  for (Integer v = 0; v <= top; ++v) scale[size_t(v)] = static_cast<Byte>(top == 0 ? 255 : (v * 255 + top / 2) / top);
  return scale;
}

// The image as a bitmap, and the library's planes of 4-byte samples, within what memory allows.
bool DecodableSize(Int64 Width, Int64 Height, Integer Components) {
  return IEImageSizeAcceptable(Width, Height, 24) && Components >= 1 &&
         Width * Height * Components * 4 <= IEMaxImageBytes;
}

// Premultiplied opacity: the colours were stored multiplied by it; the image keeps them straight.
// Where the opacity is 0 nothing can be recovered and the colours stay.
void Unpremultiply(Byte* Row, const Byte* Alpha, Integer Width) {
  for (Integer x = 0; x < Width; ++x, Row += 3) {
    const Integer a = Alpha[x];
    if (a == 0 || a == 255) continue;
    for (Integer c = 0; c < 3; ++c) Row[c] = static_cast<Byte>(std::min(255, (Row[c] * 255 + a / 2) / a));
  }
}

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
  else return Progress.Abort(TIEAbortKind::BadHeader);
  // OpenJPEG sets up every tile the header declares before it reads one (about a tenth of a
  // millisecond each, up to 65,535, where no cancel reaches), and shows a tile without data blank:
  // every tile must have its parts in the data first.
  switch (J2kWalkTileParts(Stream, format == TJ2kFormat::Jp2)) {
    case TJ2kTileParts::Cut: return Progress.Abort(TIEAbortKind::CutShort, Stream.Size());
    case TJ2kTileParts::Missing: return Progress.Abort(TIEAbortKind::BadData);
    default: break;
  }
  TJ2kImage image;
  const TJ2kDecodeResult decoded = J2kDecode(Stream, format, image, DecodableSize, Progress.Aborting);
  if (decoded == TJ2kDecodeResult::Cancelled) return;
  if (decoded == TJ2kDecodeResult::TooLarge) return Progress.Abort(TIEAbortKind::TooLarge);
  if (decoded == TJ2kDecodeResult::CutShort) return Progress.Abort(TIEAbortKind::CutShort, Stream.Size());
  if (decoded == TJ2kDecodeResult::Damaged) return Progress.Abort(TIEAbortKind::BadData);
  if (decoded != TJ2kDecodeResult::Decoded) return Progress.Abort(TIEAbortKind::DecoderFailed);
  const Integer W = image.Right - image.Left, H = image.Bottom - image.Top;
  const bool grey = image.ColorSpace == TJ2kColorSpace::Grey;
  const size_t needed = grey ? 1 : 3;
  // The colour components in order, and the opacity: the component the header marks, else (a code
  // stream marks none) one more component than the colours need.
  std::vector<const TJ2kComponent*> colours;
  const TJ2kComponent* opacity = nullptr;
  for (const TJ2kComponent& c : image.Components) {
    if (c.Role == TJ2kRole::Colour) colours.push_back(&c);
    else if (!opacity && (c.Role == TJ2kRole::Opacity || c.Role == TJ2kRole::PremultipliedOpacity)) opacity = &c;
  }
  if (!opacity && colours.size() == needed + 1) opacity = colours.back(), colours.pop_back();
  // A colour space it does not read, or a component missing, is refused.
  if (image.ColorSpace == TJ2kColorSpace::Unknown || colours.size() < needed) return Progress.Abort(TIEAbortKind::Unsupported);
  if (W < 1 || H < 1) return Progress.Abort(TIEAbortKind::BadData);
  IOParams.BitsPerSample = colours[0]->Precision;
  IOParams.SamplesPerPixel = static_cast<Integer>(needed) + (opacity ? 1 : 0);
  IOParams.DpiX = IEDefaultDpiX, IOParams.DpiY = IEDefaultDpiY;
  IOParams.FreeColorMap();
  IOParams.Width = W, IOParams.Height = H;
  if (ParamsOnly) return;

  const bool bilevel = grey && IOParams.BitsPerSample == 1;
  if (!IEAllocateChecked(Bitmap, W, H, bilevel ? ie1g : ie24RGB, Progress)) return;
  std::vector<TJ2kPlane> planes;
  for (size_t k = 0; k < needed; ++k) planes.emplace_back(image, *colours[k], W, H);
  TIEMask* mask = nullptr;
  std::unique_ptr<TJ2kPlane> alphaPlane;
  std::vector<Byte> alphaScale;
  if (opacity && Options.AlphaMask && opacity->Precision >= 1 && opacity->Precision <= 16) {
    if (!*Options.AlphaMask) *Options.AlphaMask = std::make_unique<TIEMask>();
    mask = Options.AlphaMask->get();
    mask->AllocateBits(W, H, 8);
    alphaPlane = std::make_unique<TJ2kPlane>(image, *opacity, W, H);
    alphaScale = OpacityScale(*opacity);
  }
  const bool premultiplied = mask && opacity->Role == TJ2kRole::PremultipliedOpacity && !bilevel;
  bool opaque = true;
  std::vector<Byte> lines(needed * size_t(W));
  Byte* const c0 = lines.data();
  Byte* const c1 = c0 + (needed > 1 ? W : 0);
  Byte* const c2 = c0 + (needed > 2 ? 2 * W : 0);
  const TIEYCbCrTables& t = IEYCbCrTables();
  const bool rgb = image.ColorSpace == TJ2kColorSpace::RGB;
  const Integer rowLength = Bitmap.GetRowLen();
  IEProgressStart(Progress, H);
  for (Integer y = 0; y < H; ++y) {
    Byte* row = Bitmap.GetScanline(y);
    const Integer* r = planes[0].Direct(y);
    const Integer* g = rgb ? planes[1].Direct(y) : nullptr;
    const Integer* b = rgb ? planes[2].Direct(y) : nullptr;
    if (b && g && r) {
      // The common case in one pass from the decoded planes.
      const TJ2kPlane &pr = planes[0], &pg = planes[1], &pb = planes[2];
      Byte* px = row;
      for (Integer x = 0; x < W; ++x, px += 3) px[0] = pb.Top8(b[x]), px[1] = pg.Top8(g[x]), px[2] = pr.Top8(r[x]);
    } else {
      for (size_t k = 0; k < needed; ++k) planes[k].Row(y, c0 + k * size_t(W));
      Byte* px = row;
      if (bilevel) {
        for (Integer x = 0; x < W; ++x) IESetBit(row, static_cast<Cardinal>(x), c0[x] != 0);
        IEClearBitRowPadding(row, W, rowLength);
      } else if (grey) {
        for (Integer x = 0; x < W; ++x, px += 3) px[0] = px[1] = px[2] = c0[x];
      } else if (rgb) {
        for (Integer x = 0; x < W; ++x, px += 3) px[0] = c2[x], px[1] = c1[x], px[2] = c0[x];
      } else {
        for (Integer x = 0; x < W; ++x, px += 3) {
          const Integer Y = c0[x], cb = c1[x], cr = c2[x];
          px[0] = static_cast<Byte>(IEClamp255(Y + t.CbToBlue[cb]));
          px[1] = static_cast<Byte>(IEClamp255(Y + t.CbToGreen[cb] + t.CrToGreen[cr]));
          px[2] = static_cast<Byte>(IEClamp255(Y + t.CrToRed[cr]));
        }
      }
    }
    if (mask) {
      Byte* a = mask->GetScanline(y);
      alphaPlane->Scaled(y, alphaScale, a);
      for (Integer x = 0; x < W; ++x) opaque = opaque && a[x] == 255;
      if (premultiplied) Unpremultiply(row, a, W);
    }
    if (!IEProgressAt(Progress, y)) break;
  }
  if (mask) {
    mask->SyncRect();
    // An opacity component that hides nothing gives no mask.
    if (opaque) Options.AlphaMask->reset();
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
                         const TIEWriteOptions& Options) {
  const TIEMask* const AlphaMask = Options.AlphaMask;
  const TIEPixelFormat pf = Bitmap.GetPixelFormat();
  const Integer W = Bitmap.GetWidth(), H = Bitmap.GetHeight();
  if (pf == ie1g) IOParams.BitsPerSample = 1, IOParams.JP2_ColorSpace = 0;
  const Integer bits = IOParams.BitsPerSample;
  if ((pf != ie24RGB && pf != ie1g) || IOParams.JP2_ColorSpace > 2 || bits < 1 || bits > 16 || W < 1 || H < 1)
    return Progress.Abort();
  const bool grey = IOParams.JP2_ColorSpace == 0;
  const Integer maximum = (1 << bits) - 1;
  TJ2kImage image;
  image.Right = W, image.Bottom = H;
  image.ColorSpace = grey ? TJ2kColorSpace::Grey : TJ2kColorSpace::RGB;
  const size_t colours = grey ? 1 : 3;
  const bool withAlpha = AlphaMask && AlphaMask->BitsPerPixel() == 8 && AlphaMask->Width() >= W && AlphaMask->Height() >= H;
  const size_t count = colours + (withAlpha ? 1 : 0);
  std::vector<std::vector<Integer>> planes(count, std::vector<Integer>(size_t(W) * H));
  image.Components.resize(count);
  for (size_t k = 0; k < count; ++k) {
    TJ2kComponent& c = image.Components[k];
    c.Width = W, c.Height = H, c.Precision = bits;
    c.Samples = planes[k].data();
    if (k == colours) c.Role = TJ2kRole::Opacity;
  }
  auto scale = [&](Integer V) { return static_cast<Integer>(std::trunc(V / 255.0 * maximum)); };
  // Opacity to the nearest step, so that 1-bit opacity splits at the middle; the reader's inverse.
  auto scaleOpacity = [&](Integer A) { return (A * maximum + 127) / 255; };
  bool hides = false;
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
    if (withAlpha) {
      const Byte* a = AlphaMask->GetScanline(y);
      Integer* out = planes[colours].data() + size_t(y) * W;
      for (Integer x = 0; x < W; ++x) hides = hides || a[x] != 255, out[x] = scaleOpacity(a[x]);
    }
    IEProgressAt(Progress, y);
  }
  // A cancelled save encodes nothing more and writes nothing.
  if (Progress.IsAborting()) return;
  // An alpha channel that hides nothing is not written.
  if (withAlpha && !hides) image.Components.pop_back();
  // A failed encode leaves a cut file: it must not pass for a saved one.
  if (!J2kEncode(Stream, Options.CodeStream ? TJ2kFormat::CodeStream : TJ2kFormat::Jp2, image, Jpeg2000Options(IOParams)))
    Progress.Abort();
}
void Jp2WriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  IEWriteWithAlphaChannel(WriteJpeg2000Stream, Stream, Bitmap, IOParams, Progress);
}
void J2kWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress) {
  IEWriteWithAlphaChannel(WriteJpeg2000Stream, Stream, Bitmap, IOParams, Progress, {.CodeStream = true});
}
