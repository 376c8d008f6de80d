// TIEBitmap drawn into an ie24RGB image, and alpha rectangles merged between images.
#include <algorithm>
#include <cmath>
#include <memory>
#include <cstring>
#include <vector>

#include "image/model/IEBitUtils.h"
#include "image/model/IEBitmap.h"
#include "image/model/IERectClip.h"

namespace {

// Moves d toward s by opacity a; the shift rounds toward minus infinity. Full opacity stores s
// itself, which the shift by 256 alone would leave one level short.
inline Byte Blend(Byte d, Byte s, Integer a) {
  if (a >= 255) return s;
  // With d 200, s 100 and a 128 the product is -12800, shifted to -50, which gives 150. The
  // rounding favours the lower value: at a 1, d 10 moves to s 9 at once, while d 9 stays short of
  // s 10.
  return static_cast<Byte>(d + (((s - d) * a) >> 8));
}

// The contrast factor of the adjusting path, 16.16 fixed point.
Integer ContrastFactor(Integer Contrast) {
  // Contrast 0 gives 65536, a factor of one, and 10 gives 131072, which doubles the distance from
  // mid grey.
  if (Contrast >= 0) return static_cast<Integer>((Contrast / 10.0 + 1) * 65536);
  // The negative side follows a square root: -25 gives 32768, half the contrast, and -100 gives 0,
  // where every level becomes 128.
  return static_cast<Integer>((1 - std::sqrt(static_cast<double>(-Contrast)) / 10) * 65536);
}

inline Byte Adjust(Integer c, Integer offset, Integer k) {
  // The offset is added first, then the distance from 128 is scaled. With c 100, offset 10 and k
  // 131072, -18 becomes -36 and the result is 92. The product is taken in 64 bits so that large
  // factors do not overflow, and the clamp comes before the narrowing to a byte.
  return static_cast<Byte>(std::clamp((c + offset - 128) * static_cast<Int64>(k) / 65536 + 128, Int64(0), Int64(255)));
}
}  // namespace

// Draws by nearest sample: the rectangles are clipped, a source column and row is worked out for
// each destination one, and each pixel is then fetched, adjusted and blended as needed. Dest has
// to be a non-empty ie24RGB image other than this one; otherwise nothing is drawn and nothing is
// reported.
void TIEBitmap::RenderToTIEBitmap(TIEBitmap& Dest, Integer DstX, Integer DstY, Integer DstWidth, Integer DstHeight,
                                  Integer SrcX, Integer SrcY, Integer SrcWidth, Integer SrcHeight, bool EnableAlpha,
                                  Integer Transparency) {
  // The source format is tested first, so an unsupported one throws even when there would be
  // nothing to draw.
  switch (FPixelFormat) {
    case ie1g:
    case ie8g:
    case ie8p:
    case ie24RGB:
      break;
    default:
      throw EIEBitmapError(AnsiString("Drawing an ") + IEPixelFormatName(FPixelFormat) +
                           " image is not available yet");
  }
  if (Dest.FPixelFormat != ie24RGB || Dest.IsEmpty() || IsEmpty() || &Dest == this) return;
  if (DstWidth == 0 || DstHeight == 0 || SrcWidth == 0 || SrcHeight == 0) return;
  if (DstY > Dest.FHeight - 1 || DstX > Dest.FWidth - 1) return;
  // The scales come from the rectangles as passed in. Clipping must not change them, or a partly
  // visible image would be stretched.
  const double scaleY = static_cast<double>(SrcHeight) / DstHeight;
  const double scaleX = static_cast<double>(SrcWidth) / DstWidth;

  // Clip the destination rectangle to Dest, cutting the source rectangle by the same share.
  if (DstY < 0) {
    // With DstY -10, DstHeight 100 and SrcHeight 50 the scale is 0.5: ten destination rows and
    // five source rows are cut, leaving 90 and 45.
    DstHeight += DstY;
    const Integer cut = static_cast<Integer>(-DstY * scaleY);
    SrcHeight -= cut;
    SrcY += cut;
    DstY = 0;
  }
  if (DstX < 0) {
    DstWidth += DstX;
    const Integer cut = static_cast<Integer>(-DstX * scaleX);
    SrcWidth -= cut;
    SrcX += cut;
    DstX = 0;
  }
  // The sum is taken in 64 bits, as position plus height may pass the Integer range.
  if (static_cast<Int64>(DstY) + DstHeight > Dest.FHeight) {
    SrcHeight -= static_cast<Integer>((static_cast<Int64>(DstY) + DstHeight - Dest.FHeight) * scaleY);
    DstHeight = Dest.FHeight - DstY;
  }
  if (static_cast<Int64>(DstX) + DstWidth > Dest.FWidth) {
    SrcWidth -= static_cast<Integer>((static_cast<Int64>(DstX) + DstWidth - Dest.FWidth) * scaleX);
    DstWidth = Dest.FWidth - DstX;
  }
  // A rectangle wholly above or left of Dest has a negative size by now; the clamp makes it 0 and
  // the test below ends the call.
  const Integer dx = std::clamp(DstX, 0, Dest.FWidth - 1), dy = std::clamp(DstY, 0, Dest.FHeight - 1);
  const Integer dw = std::clamp(DstWidth, 0, Dest.FWidth), dh = std::clamp(DstHeight, 0, Dest.FHeight);
  const Integer sx = std::clamp(SrcX, 0, FWidth - 1), sy = std::clamp(SrcY, 0, FHeight - 1);
  const Integer sw = std::clamp(SrcWidth, 0, FWidth), sh = std::clamp(SrcHeight, 0, FHeight);
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;

  const Integer left = dx, top = dy;
  const Integer right = std::min(dx + dw - 1, Dest.FWidth - 1), bottom = std::min(dy + dh - 1, Dest.FHeight - 1);
  // Maps from destination to source; entries never leave the source, whatever the rounding.
  std::vector<Integer> columns(static_cast<size_t>(right - left + 1)), rows(static_cast<size_t>(bottom - top + 1));
  // The cast drops the fraction: at scale 0.5 from sx 0, destination columns 0 to 3 read source
  // columns 0, 0, 1, 1.
  for (Integer x = left; x <= right; ++x)
    columns[x - left] = std::min(static_cast<Integer>((x - dx) * scaleX + sx), FWidth - 1);
  for (Integer y = top; y <= bottom; ++y)
    rows[y - top] = std::min(static_cast<Integer>((y - dy) * scaleY + sy), FHeight - 1);

  // A channel marked Full is left out, so the faster paths without blending stay open to the
  // image.
  TIEBitmap* alpha = EnableAlpha && FAlphaChannel && !FAlphaChannel->Full ? FAlphaChannel.get() : nullptr;
  const Integer transparency = std::clamp(Transparency, 0, 255);
  const bool blend = alpha != nullptr || transparency < 255;
  if (FPixelFormat == ie8p && !FPalette) return;
  // Offsets and contrast act on ie24RGB sources only. A nonzero Contrast turns the adjusting on
  // even when AdjustEnabled is off.
  const bool adjust = FPixelFormat == ie24RGB && (AdjustEnabled || Contrast != 0);
  const Integer k = adjust ? ContrastFactor(Contrast) : 65536;
  // Taken when no pixel needs work and the first and last source columns lie as far apart as the
  // destination's. Rows may still be scaled, since each is looked up in its own map.
  const bool straight = FPixelFormat == ie24RGB && !blend && !adjust && columns.back() - columns.front() == right - left;

  TIEAccessScope readSource(*this, iebaRead);
  std::unique_ptr<TIEAccessScope> readAlpha;
  if (alpha) readAlpha = std::make_unique<TIEAccessScope>(*alpha, iebaRead);
  for (Integer y = top; y <= bottom; ++y) {
    const Integer row = rows[y - top];
    const Byte* src = GetScanline(row);
    // Alpha is read at the source's row and column, so the channel has to cover the same area as
    // the image.
    const Byte* a = alpha ? alpha->GetScanline(row) : nullptr;
    TIERGBTriple* dst = reinterpret_cast<TIERGBTriple*>(Dest.GetScanline(y));
    if (straight) {
      std::memcpy(dst + left, src + 3 * static_cast<size_t>(columns.front()), 3 * static_cast<size_t>(right - left + 1));
      continue;
    }
    for (Integer x = left; x <= right; ++x) {
      const Integer col = columns[x - left];
      TIERGBTriple c;
      switch (FPixelFormat) {
        case ie1g: {
          const Byte v = IEGetBit(src, col) ? 255 : 0;
          c = TIERGBTriple{v, v, v};
          break;
        }
        case ie8g: {
          Integer g = src[col];
          // Levels are stretched from the range to 0 to 255: for a range of 50 to 150, 50 and
          // below become 0, 150 and above 255. Equal ends mean no stretching, which also keeps the
          // divisor from being zero.
          if (RangeMin != RangeMax) {
            const Integer m = static_cast<Integer>(RangeMin), n = static_cast<Integer>(RangeMax);
            g = static_cast<Integer>((std::min(std::max(g, m), n) - m) / (RangeMax - RangeMin) * 255);
          }
          c = TIERGBTriple{Byte(g), Byte(g), Byte(g)};
          break;
        }
        case ie8p:
          c = (*FPalette)[src[col]];
          break;
        default:
          c = reinterpret_cast<const TIERGBTriple*>(src)[col];
          if (adjust)
            c = TIERGBTriple{Adjust(c.rgbtBlue, BlueOffset, k), Adjust(c.rgbtGreen, GreenOffset, k),
                             Adjust(c.rgbtRed, RedOffset, k)};
          break;
      }
      if (!blend) {
        dst[x] = c;
        continue;
      }
      // Despite its name, Transparency 255 is opaque and 0 leaves Dest as it was. The smaller of
      // it and the alpha counts, not their product: 128 with alpha 200 gives 128, with alpha 60
      // gives 60.
      const Integer opacity = std::min(transparency, a ? Integer(a[col]) : transparency);
      TIERGBTriple& d = dst[x];
      d = TIERGBTriple{Blend(d.rgbtBlue, c.rgbtBlue, opacity), Blend(d.rgbtGreen, c.rgbtGreen, opacity),
                       Blend(d.rgbtRed, c.rgbtRed, opacity)};
    }
  }
  UnmapAllRows();
  if (alpha) alpha->UnmapAllRows();
  Dest.UnmapAllRows();
}

// Merges by maximum, so the destination's alpha never drops and merging the same rectangle twice
// changes nothing more. Both channels must be ie8g and distinct, or the call does nothing.
void TIEBitmap::MergeAlphaRectTo(TIEBitmap& Dest, Integer SrcX, Integer SrcY, Integer DstX, Integer DstY, Integer Width,
                                 Integer Height) {
  TIEBitmap* src = GetAlphaChannel();
  TIEBitmap* dst = Dest.GetAlphaChannel();
  if (!src || !dst || src == dst || src->FPixelFormat != ie8g || dst->FPixelFormat != ie8g) return;
  IEClipToOrigin(DstX, SrcX, Width);
  IEClipToOrigin(DstY, SrcY, Height);
  IEClipToOrigin(SrcX, DstX, Width);
  IEClipToOrigin(SrcY, DstY, Height);
  // The size is limited by what remains in each channel: SrcX 30 in a width of 100 leaves at most
  // 70. A start past the edge gives a negative size, which the next test catches.
  Width = static_cast<Integer>(std::min<Int64>({Width, Int64(src->FWidth) - SrcX, Int64(dst->FWidth) - DstX}));
  Height = static_cast<Integer>(std::min<Int64>({Height, Int64(src->FHeight) - SrcY, Int64(dst->FHeight) - DstY}));
  if (Width <= 0 || Height <= 0) return;
  TIEAccessScope readSource(*src, iebaRead);
  // The destination is opened for reading too, because its old value takes part in the maximum.
  TIEAccessScope readWrite(*dst, iebaRead | iebaWrite);
  for (Integer y = 0; y < Height; ++y) {
    const Byte* s = src->GetScanline(SrcY + y) + SrcX;
    Byte* d = dst->GetScanline(DstY + y) + DstX;
    for (Integer x = 0; x < Width; ++x) d[x] = std::max(d[x], s[x]);
  }
  src->UnmapAllRows();
  dst->UnmapAllRows();
}
