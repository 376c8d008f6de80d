// TIEBitmap pixel access, fills, alpha channel and content questions.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/pixels/IEColorSpaces.h"
#include "image/model/core/IEUtils.h"

namespace {

// Trunc of a fill value, saturated instead of undefined for values out of range.
Int64 TruncValue(double value) {
  // NaN fails both comparisons below and would reach the cast, so it is caught first. The limit of
  // 9.2e18 lies just under 2^63 (about 9.223e18), which keeps the cast in range.
  if (std::isnan(value)) return 0;
  if (value >= 9.2e18) return std::numeric_limits<Int64>::max();
  if (value <= -9.2e18) return std::numeric_limits<Int64>::min();
  return static_cast<Int64>(value);
}

// One pixel of a fill in the bytes of the format. Returns its size (0 for ie1g) and whether it is
// the format's maximum (white).
struct TFillPixel {
  // Eight bytes are enough for the widest pixel made here, the 6 bytes of ieRGB48.
  Byte Bytes[8] = {};
  Integer Size = 0;
  // Fill and FillRect use this to decide whether Full may stand.
  bool IsMax = false;
};

// The integer formats take v, ie32f takes floatValue, and the colour formats read v as a TColor.
TFillPixel MakeFillPixel(TIEPixelFormat format, Int64 v, float floatValue) {
  TFillPixel p;
  // Also sets IsMax as a side effect, so for every colour format the maximum means RGB white,
  // whatever bytes are stored in the end.
  auto colour = [&]() {
    const TIERGBTriple rgb = IEColorToRGB(static_cast<TColor>(static_cast<Cardinal>(v)));
    p.IsMax = rgb.rgbtRed == 255 && rgb.rgbtGreen == 255 && rgb.rgbtBlue == 255;
    return rgb;
  };
  switch (format) {
    case ie1g:
      // One byte stands for eight pixels. Fill spreads it over whole rows, while FillRect sets its
      // bits one at a time.
      p.Bytes[0] = v != 0 ? 0xFF : 0;
      p.IsMax = v != 0;
      break;
    case ie8p:
    case ie8g:
      // The cast keeps the low 8 bits, so 300 is stored as 44. IsMax looks at v before the cast.
      p.Bytes[0] = static_cast<Byte>(v);
      p.Size = 1;
      p.IsMax = v == 255;
      break;
    case ie16g: {
      const Word w = static_cast<Word>(v);
      std::memcpy(p.Bytes, &w, 2);
      p.Size = 2;
      p.IsMax = v == 65535;
      break;
    }
    case ie24RGB: {
      const TIERGBTriple rgb = colour();
      std::memcpy(p.Bytes, &rgb, 3);
      p.Size = 3;
      break;
    }
    case ie32f:
      std::memcpy(p.Bytes, &floatValue, 4);
      p.Size = 4;
      p.IsMax = floatValue >= 1.0f;
      break;
    case ieCMYK: {
      const TIERGBTriple rgb = colour();
      const Cardinal c = RGBToCMYK((rgb.rgbtRed << 16) | (rgb.rgbtGreen << 8) | rgb.rgbtBlue);
      std::memcpy(p.Bytes, &c, 4);
      p.Size = 4;
      break;
    }
    case ieRGB48: {
      const TIERGBTriple rgb = colour();
      // Multiplying by 257 repeats the byte in both halves of the word: 255 gives 65535 and 0x80
      // gives 0x8080. The shift by 8 in GetPixelRGB then returns the same byte.
      const TRGB48 w{static_cast<Word>(rgb.rgbtRed * 257), static_cast<Word>(rgb.rgbtGreen * 257),
                     static_cast<Word>(rgb.rgbtBlue * 257)};
      std::memcpy(p.Bytes, &w, 6);
      p.Size = 6;
      break;
    }
    case ieCIELab: {
      // The three Lab values travel in a TIERGBTriple, so the pixel is 3 bytes like ie24RGB.
      const TIERGBTriple lab = IERGB2CIELab(colour());
      std::memcpy(p.Bytes, &lab, 3);
      p.Size = 3;
      break;
    }
    default:
      break;
  }
  return p;
}

// Repeats the pixel over Count pixels of Out.
void RepeatPixel(Byte* out, const TFillPixel& p, Integer count) {
  if (p.Size == 1) {
    std::memset(out, p.Bytes[0], static_cast<std::size_t>(count));
    return;
  }
  // The offset is widened before the multiplication, so it is not computed in 32 bits. The caller
  // provides room for count times Size bytes.
  for (Integer i = 0; i < count; ++i) std::memcpy(out + static_cast<std::size_t>(i) * p.Size, p.Bytes, p.Size);
}
}  // namespace

// ---------------------------------------------------------------- per-format accessors

bool TIEBitmap::GetPixelBit(Integer X, Integer Y) { return IEGetBit(PixelRow(Y), X) != 0; }

void TIEBitmap::SetPixelBit(Integer X, Integer Y, bool Value) {
  IESetBit(PixelRow(Y), X, Value);
  // The setters that touch Full only ever clear it. Writing a maximum value proves nothing about
  // the other pixels, so the flag is not raised here.
  if (!Value) Full = false;
}

Byte TIEBitmap::GetPixel8(Integer X, Integer Y) { return PixelRow(Y)[X]; }

void TIEBitmap::SetPixel8(Integer X, Integer Y, Byte Value) {
  PixelRow(Y)[X] = Value;
  if (Value < 255) Full = false;
}

Word TIEBitmap::GetPixel16(Integer X, Integer Y) {
  Word w;
  // Copying the bytes avoids any demand on the alignment of the row pointer.
  std::memcpy(&w, PixelRow(Y) + 2 * static_cast<std::size_t>(X), 2);
  return w;
}

void TIEBitmap::SetPixel16(Integer X, Integer Y, Word Value) {
  std::memcpy(PixelRow(Y) + 2 * static_cast<std::size_t>(X), &Value, 2);
  if (Value != 65535) Full = false;
}

Single TIEBitmap::GetPixel32f(Integer X, Integer Y) {
  Single f;
  std::memcpy(&f, PixelRow(Y) + 4 * static_cast<std::size_t>(X), 4);
  return f;
}

void TIEBitmap::SetPixel32f(Integer X, Integer Y, Single Value) {
  std::memcpy(PixelRow(Y) + 4 * static_cast<std::size_t>(X), &Value, 4);
  // Written as a negation so that NaN, which fails every comparison, clears the flag too.
  if (!(Value >= 1.0f)) Full = false;
}

Cardinal TIEBitmap::GetPixelCMYK(Integer X, Integer Y) {
  Cardinal c;
  std::memcpy(&c, PixelRow(Y) + 4 * static_cast<std::size_t>(X), 4);
  return c;
}

void TIEBitmap::SetPixelCMYK(Integer X, Integer Y, Cardinal Value) {
  std::memcpy(PixelRow(Y) + 4 * static_cast<std::size_t>(X), &Value, 4);
}

TIERGBTriple TIEBitmap::GetPixel24(Integer X, Integer Y) {
  TIERGBTriple t;
  std::memcpy(&t, PixelRow(Y) + 3 * static_cast<std::size_t>(X), 3);
  return t;
}

void TIEBitmap::SetPixel24(Integer X, Integer Y, const TIERGBTriple& Value) {
  std::memcpy(PixelRow(Y) + 3 * static_cast<std::size_t>(X), &Value, 3);
}

TIERGBTriple* TIEBitmap::GetPixelPtr24(Integer X, Integer Y) {
  return reinterpret_cast<TIERGBTriple*>(PixelRow(Y) + 3 * static_cast<std::size_t>(X));
}

TRGB48 TIEBitmap::GetPixel48(Integer X, Integer Y) {
  TRGB48 w;
  std::memcpy(&w, PixelRow(Y) + 6 * static_cast<std::size_t>(X), 6);
  return w;
}

void TIEBitmap::SetPixel48(Integer X, Integer Y, const TRGB48& Value) {
  std::memcpy(PixelRow(Y) + 6 * static_cast<std::size_t>(X), &Value, 6);
  if (Value.r < 65535 || Value.g < 65535 || Value.b < 65535) Full = false;
}

void TIEBitmap::GetPixelRGB(Integer X, Integer Y, TIERGBTriple& Color) {
  switch (FPixelFormat) {
    case ie1g: {
      const Byte v = GetPixelBit(X, Y) ? 255 : 0;
      Color = IECreateRGB(v, v, v);
      break;
    }
    case ie8p:
      // Cleared first, so Color is defined even if GetPaletteColor writes nothing.
      Color = TIERGBTriple{};
      GetPaletteColor(GetPixel8(X, Y), Color);
      break;
    case ie8g: {
      const Byte g = GetPixel8(X, Y);
      Color = IECreateRGB(g, g, g);
      break;
    }
    case ie16g: {
      // Keeps the high byte: 0x80FF becomes 0x80.
      const Byte g = static_cast<Byte>(GetPixel16(X, Y) >> 8);
      Color = IECreateRGB(g, g, g);
      break;
    }
    case ie24RGB:
      Color = GetPixel24(X, Y);
      break;
    case ie32f: {
      // The product is truncated, not rounded: 0.5 gives 127.5 and then 127. TruncValue keeps the
      // conversion defined for NaN and huge values.
      const Byte g = static_cast<Byte>(TruncValue(GetPixel32f(X, Y) * 255.0));
      Color = IECreateRGB(g, g, g);
      break;
    }
    case ieCMYK:
      CMYKToRGB(GetPixelCMYK(X, Y), Color);
      break;
    case ieRGB48: {
      const TRGB48 w = GetPixel48(X, Y);
      Color = IECreateRGB(static_cast<Byte>(w.r >> 8), static_cast<Byte>(w.g >> 8), static_cast<Byte>(w.b >> 8));
      break;
    }
    case ieCIELab:
      Color = IECIELab2RGB(GetPixel24(X, Y));
      break;
    default:
      Color = IECreateRGB(0, 0, 0);
      break;
  }
}

// ---------------------------------------------------------------- fills

void TIEBitmap::Fill(double Value) {
  const Int64 v = TruncValue(Value);
  const TFillPixel p = MakeFillPixel(FPixelFormat, v, static_cast<float>(Value));
  // Stricter than IsMax for ie32f: a fill with 2.0 is above the maximum and leaves Full false.
  const bool isMax = FPixelFormat == ie32f ? Value == 1.0 : p.IsMax;
  if (!IsEmpty()) {
    // Whole rows are written: a file-backed row need not be read first.
    TIEAccessScope write(*this, iebaWrite);
    // One row, padding included, is built once and copied to each y. The padding matters because
    // SyncAlphaFull and IsAllZero test every byte of a row.
    std::vector<Byte> pattern(static_cast<std::size_t>(FRowLength));
    if (p.Size <= 1) std::memset(pattern.data(), p.Bytes[0], pattern.size());
    else {
      // The row length need not be a multiple of the pixel size. Five 3-byte pixels aligned to 32
      // bits take 16 bytes: 5 pixels are repeated, and the last byte gets the start of another.
      const Integer pixels = FRowLength / p.Size;
      RepeatPixel(pattern.data(), p, pixels);
      std::memcpy(pattern.data() + static_cast<std::size_t>(pixels) * p.Size, p.Bytes,
                  static_cast<std::size_t>(FRowLength - pixels * p.Size));
    }
    for (Integer y = 0; y < FHeight; ++y) std::memcpy(GetScanline(y), pattern.data(), pattern.size());
    UnmapAllRows();
  }
  // Every pixel now has the same value, so the flag can be raised here as well as cleared. An
  // image without pixels takes it too.
  Full = isMax;
}

void TIEBitmap::FillRect(Integer X1, Integer Y1, Integer X2, Integer Y2, double Value) {
  // Both corners are inclusive. A rectangle wholly outside the image ends up with its far edge
  // before its near one, and the test below returns with Full untouched.
  X1 = std::max(X1, 0);
  Y1 = std::max(Y1, 0);
  X2 = std::min(X2, FWidth - 1);
  Y2 = std::min(Y2, FHeight - 1);
  const Int64 v = TruncValue(Value);
  const TFillPixel p = MakeFillPixel(FPixelFormat, v, static_cast<float>(v));
  if (Y2 < Y1 || X2 < X1 || IsEmpty()) return;
  {
    // Read access is needed as well: the pixels left and right of the rectangle must survive in
    // each row.
    TIEAccessScope readWrite(*this, iebaRead | iebaWrite);
    const Integer count = X2 - X1 + 1;
    std::vector<Byte> run(static_cast<std::size_t>(count) * std::max(p.Size, 1));
    if (p.Size > 0) RepeatPixel(run.data(), p, count);
    for (Integer y = Y1; y <= Y2; ++y) {
      Byte* row = GetScanline(y);
      if (FPixelFormat == ie1g) {
        // The edges may fall inside a byte, so bits are set one by one and their neighbours keep
        // their values.
        for (Integer x = X1; x <= X2; ++x) IESetBit(row, x, v != 0);
      } else if (p.Size > 0) {
        std::memcpy(row + static_cast<std::size_t>(X1) * p.Size, run.data(), run.size());
      }
    }
    UnmapAllRows();
  }
  // Pixels outside the rectangle are unknown, so a maximum fill leaves the flag as it was.
  if (!p.IsMax) Full = false;
}

// ---------------------------------------------------------------- alpha channel

TIEBitmap* TIEBitmap::GetAlphaChannel() {
  // An alpha channel has no alpha of its own, so callers must expect null for such an image.
  if (FIsAlphaChannel) return nullptr;
  // Made on first request, so even a read through GetAlpha can add a channel to the image.
  if (!FAlphaChannel) FAlphaChannel = CreateAlpha(FWidth, FHeight, FLocation);
  return FAlphaChannel.get();
}

Byte TIEBitmap::GetAlpha(Integer X, Integer Y) {
  TIEBitmap* target = FIsAlphaChannel ? this : GetAlphaChannel();
  return target->GetPixel8(X, Y);
}

void TIEBitmap::SetAlpha(Integer X, Integer Y, Byte Value) {
  TIEBitmap* target = FIsAlphaChannel ? this : GetAlphaChannel();
  target->PixelRow(Y)[X] = Value;
  if (Value < 255) {
    // Both flags fall: the channel is no longer full, and neither is the image it belongs to.
    target->Full = false;
    Full = false;
  }
}

std::unique_ptr<TIEBitmap> TIEBitmap::SetAlphaChannelRef(std::unique_ptr<TIEBitmap> Alpha) {
  // Marked before it is attached, so the image knows itself as a channel and will not create one
  // of its own.
  if (Alpha) Alpha->FIsAlphaChannel = true;
  // After the swap Alpha holds the previous channel, which passes to the caller. Giving null
  // detaches the channel without a replacement.
  std::swap(FAlphaChannel, Alpha);
  return Alpha;
}

void TIEBitmap::RemoveAlphaChannel(bool Merge, TColor BackgroundColor) {
  if (FIsAlphaChannel || !FAlphaChannel) return;
  // Only ie24RGB is blended; for any other format Merge has no effect and the channel is simply
  // dropped.
  if (Merge && FPixelFormat == ie24RGB && !IsEmpty()) {
    const TIERGBTriple bg = IEColorToRGB(BackgroundColor);
    // Blue first, like the bytes of a row, so one index c serves both.
    const Integer bgc[3] = {bg.rgbtBlue, bg.rgbtGreen, bg.rgbtRed};
    TIEAccessScope readWrite(*this, iebaRead | iebaWrite);
    TIEAccessScope readAlpha(*FAlphaChannel, iebaRead);
    for (Integer y = 0; y < FHeight; ++y) {
      Byte* row = GetScanline(y);
      const Byte* alpha = FAlphaChannel->GetScanline(y);
      for (Integer x = 0; x < FWidth; ++x)
        for (int c = 0; c < 3; ++c) {
          // Over a background of 0, a value of 200 with alpha 128 gives 25600 >> 8 = 100. Alpha
          // 255 gives 51000 >> 8 = 199, so even full opacity can lose one step, because the
          // divisor is 256.
          Byte& px = row[3 * static_cast<std::size_t>(x) + c];
          // The shift rounds toward minus infinity, as the blend is defined.
          px = static_cast<Byte>(bgc[c] + (((px - bgc[c]) * alpha[x]) >> 8));
        }
    }
    UnmapAllRows();
  }
  FAlphaChannel.reset();
}

// ---------------------------------------------------------------- content questions

void TIEBitmap::SyncAlphaFull() {
  // Works Full out from the bytes themselves, for use after writes that bypassed the setters.
  // Padding counts, so one padding byte other than 255 makes the result false.
  TIEAccessScope read(*this, iebaRead);
  // An image without pixels is not full. The flag also stops the outer loop, as the break leaves
  // only the inner one.
  bool full = !IsEmpty();
  for (Integer y = 0; full && y < FHeight; ++y) {
    const Byte* row = GetScanline(y);
    for (Integer i = 0; i < FRowLength; ++i)
      if (row[i] != 255) {
        full = false;
        break;
      }
  }
  Full = full;
}

bool TIEBitmap::IsAllZero() {
  TIEAccessScope read(*this, iebaRead);
  for (Integer y = 0; y < FHeight; ++y) {
    const Byte* row = GetScanline(y);
    for (Integer i = 0; i < FRowLength; ++i)
      if (row[i] != 0) return false;
  }
  // An image without rows also ends here and counts as all zero.
  return true;
}

bool TIEBitmap::IsGrayScale() {
  if (FPixelFormat == ie8p) {
    // The palette alone decides: every entry is tested, whether or not a pixel uses it, and no row
    // is read.
    for (Integer i = 0; i < FPaletteLength; ++i) {
      const TIERGBTriple& c = (*FPalette)[i];
      if (c.rgbtBlue != c.rgbtGreen || c.rgbtGreen != c.rgbtRed) return false;
    }
    return true;
  }
  if (FPixelFormat != ie24RGB) return true;
  TIEAccessScope read(*this, iebaRead);
  for (Integer y = 0; y < FHeight; ++y) {
    const Byte* row = GetScanline(y);
    for (Integer x = 0; x < FWidth; ++x, row += 3)
      if (row[0] != row[1] || row[1] != row[2]) return false;
  }
  return true;
}
