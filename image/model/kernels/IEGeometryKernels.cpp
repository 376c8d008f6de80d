/*
 * Mirrors, flips and rotates whole bitmaps by moving bytes, or single bits for ie1g. A free
 * rotation first takes out the quarter turns, which move pixels exactly, and gives the remaining
 * angle of at most 45 degrees to three shears in a row; a 1-bit image instead looks up a source
 * pixel for each result pixel. Quarter turns and free rotations build their result in separate
 * storage, because source pixels are still needed after the first results are written, while flips
 * work in place. An alpha channel is a bitmap of its own and must go through the same steps to
 * stay aligned.
 */
#include "image/model/kernels/IEGeometryKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "image/model/pixels/IEBitCopy.h"
#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"

namespace {
// Whole bytes only: a format of fewer than 8 bits gives 0, so RotateQuarter uses the result only
// outside its ie1g branch.
Integer GeometryKernelsBytesPerPixel(const TIEBitmap& b) { return IEBitCountOf(const_cast<TIEBitmap&>(b).GetPixelFormat()) / 8; }

// Mirrors one row of Width pixels in place.
void MirrorRow(Byte* row, TIEPixelFormat format, Integer width, std::vector<Byte>& scratch) {
  // Packed bits are mirrored in two steps: reverse the byte order and the bits within each byte,
  // then shift out the filler that has moved to the front.
  if (format == ie1g) {
    const Integer bytes = (width + 7) / 8;
    scratch.assign(static_cast<std::size_t>(bytes), 0);
    for (Integer i = 0; i < bytes; ++i) {
      Byte b = row[bytes - 1 - i];
      IEReverseBitsByte(b);
      scratch[i] = b;
    }
    // The reversed row starts with the filler bits of the old last byte.
    const Integer filler = (8 - width % 8) % 8;
    // For width 10 the row has 2 bytes and 6 filler bits, so the 10 pixels start at bit 6 of
    // scratch and are copied back to bit 0.
    IECopyBits(row, scratch.data(), 0, filler, width, bytes);
    return;
  }
  const Integer size = IEBitCountOf(format) / 8;
  if (size <= 0) return;
  // The two ends walk inwards and stop when they meet, so the middle pixel of an odd width stays
  // where it is.
  for (Integer l = 0, r = width - 1; l < r; ++l, --r)
    std::swap_ranges(row + static_cast<std::size_t>(l) * size, row + static_cast<std::size_t>(l + 1) * size,
                     row + static_cast<std::size_t>(r) * size);
}

// A copy of Source held in memory, so that every row stays valid at once.
std::unique_ptr<TIEBitmap> MemoryCopy(TIEBitmap& Source) {
  auto copy = std::make_unique<TIEBitmap>();
  // With the limit at its maximum, the size of the image gives no reason to leave memory; it is
  // set before the location and the pixels.
  copy->MemoryThreshold = std::numeric_limits<Int64>::max();
  copy->SetLocation(ieMemory);
  copy->AssignImage(Source);
  return copy;
}

// Turns Source a quarter into Dest for any pixel format (1-bit by bits).
void RotateQuarter(TIEBitmap& Source, TIEBitmap& Dest, bool clockwise) {
  std::unique_ptr<TIEBitmap> held;
  TIEBitmap* src = &Source;
  // The inner loop reads a different source row for every pixel, so all rows must be reachable at
  // once; only a bitmap outside memory pays for a copy.
  if (Source.GetLocation() != ieMemory) {
    held = MemoryCopy(Source);
    src = held.get();
  }
  const Integer w = src->GetWidth(), h = src->GetHeight();
  const TIEPixelFormat format = src->GetPixelFormat();
  TIEBitmap work;
  work.MemoryThreshold = std::numeric_limits<Int64>::max();
  work.SetLocation(ieMemory);
  work.Allocate(h, w, format);
  // Pixels of ie8p are moved as palette indices, which keep their meaning only if the palette goes
  // along.
  if (format == ie8p)
    for (Integer i = 0; i < 256; ++i) work.GetPalette()[i] = src->GetPalette()[i];
  const Integer size = GeometryKernelsBytesPerPixel(*src);
  for (Integer y = 0; y < w; ++y) {
    Byte* dst = work.GetScanline(y);
    for (Integer x = 0; x < h; ++x) {
      // Maps each result pixel back to its source. Clockwise with w = 3 and h = 2, result (0, 0)
      // reads source (0, 1), so the bottom left corner becomes the top left.
      const Integer sx = clockwise ? y : w - 1 - y;
      const Integer sy = clockwise ? h - 1 - x : x;
      const Byte* srow = src->GetScanline(sy);
      if (format == ie1g) IESetBit(dst, x, IEGetBit(srow, sx));
      else std::memcpy(dst + static_cast<std::size_t>(x) * size, srow + static_cast<std::size_t>(sx) * size, size);
    }
  }
  // Dest is touched only after the last read of Source, so both may be the same bitmap.
  Dest.AssignImage(work);
}

// Turns the image by Turns quarter turns counter-clockwise (negative: clockwise), alpha included.
void TurnImage(TIEBitmap& Bitmap, Integer Turns) {
  // Brings any count into 0..3, negative ones included: -1 % 4 is -1, plus 4 gives 3, which is the
  // single clockwise turn tested below.
  Turns = ((Turns % 4) + 4) % 4;
  if (Turns == 0 || Bitmap.IsEmpty()) return;
  if (Turns == 2) {
    // Mirror and flip turn the alpha channel with the pixels.
    IEFlipBitmap(Bitmap, 0);
    IEFlipBitmap(Bitmap, 1);
    return;
  }
  auto turn = [&](TIEBitmap& b) {
    TIEBitmap turned;
    RotateQuarter(b, turned, Turns == 3);
    b.AssignImage(turned);
  };
  turn(Bitmap);
  // RotateQuarter moves only the pixels of the bitmap it is given, so the alpha channel needs a
  // turn of its own.
  if (Bitmap.HasAlphaChannel()) turn(*Bitmap.GetAlphaChannel());
}

// One line of a shear pass: Count pixels of Channels bytes from Source (Stride bytes apart) land at
// Start, Start + 1 ... of a destination line of Length pixels (Stride apart) already holding the
// background. With AntiAlias each pixel mixes with the previous source pixel by C/4096, and one more
// pixel mixes the last source pixel into the background.
void ShearLine(const Byte* source, std::size_t sourceStride, Integer count, Byte* dest, std::size_t destStride,
               Integer length, Integer start, Integer c, bool antiAlias, const Byte* background, Integer channels) {
  // Weights are in 4096ths and 2048 rounds: previous 0, current 200 and c = 1024 give 616448 /
  // 4096 = 150. Callers round the shift to the nearest pixel, so c can be negative (a shift of 2.7
  // gives 3 and -1228) and the clamp keeps the result within a byte.
  auto mix = [&](const Byte* previous, const Byte* current, Byte* out) {
    for (Integer k = 0; k < channels; ++k)
      out[k] = static_cast<Byte>(std::clamp((previous[k] * c + current[k] * (4096 - c) + 2048) / 4096, 0, 255));
  };
  // The first pixel has no predecessor and blends with the background, which softens the leading
  // edge.
  const Byte* previous = background;
  for (Integer i = 0; i < count; ++i) {
    const Byte* current = source + i * sourceStride;
    const Integer pos = start + i;
    if (pos >= 0 && pos < length) {
      Byte* out = dest + static_cast<std::size_t>(pos) * destStride;
      if (antiAlias) mix(previous, current, out);
      else std::memcpy(out, current, static_cast<std::size_t>(channels));
    }
    // Updated for clipped pixels too, so the first visible pixel still mixes with its true
    // neighbour.
    previous = current;
  }
  const Integer extra = start + count;
  if (antiAlias && c > 0 && extra >= 0 && extra < length && count > 0)
    mix(previous, background, dest + static_cast<std::size_t>(extra) * destStride);
}

// T and S are the shear factors per pixel. The image is W1 wide after pass 1, H2 high after pass 2
// and W3 wide after pass 3; D1 rows and D2 columns are cut from each side, being empty corners
// that the shears add.
struct TShearPlan {
  double Theta, T, S;
  Integer W1, D1, H2, D2, W3;
};

Integer Near(double v) { return static_cast<Integer>(std::nearbyint(v)); }

// Uses |tan(angle / 2)| for the horizontal shears and |sin(angle)| for the vertical one. For 30
// degrees and 100 x 100 pixels, T is 0.268 and S 0.5, giving W1 = 128, D1 = 14, H2 = 137, D2 = 14
// and W3 = 138.
TShearPlan PlanShear(double degrees, Integer w, Integer h) {
  TShearPlan p;
  p.Theta = degrees * M_PI / 180;
  p.T = std::fabs(std::sin(p.Theta / 2) / std::cos(p.Theta / 2));
  p.S = std::fabs(std::sin(p.Theta));
  p.W1 = Near(h * p.T + w + 1);
  p.D1 = Near((p.W1 - w) * p.S);
  const Integer h2p = Near(p.W1 * p.S + h + 1);
  p.D2 = Near((h2p - h - p.D1) * p.T);
  p.H2 = Near(h2p - 2.0 * p.D1);
  p.W3 = Near(p.H2 * p.T + p.W1 + 1 - 2.0 * p.D2);
  return p;
}

// Rotation by less than 45 degrees through three shears, for ie24RGB pixels (Channels 3) or an
// alpha channel (Channels 1). Progress counts the lines of the three passes.
void ShearRotate(TIEBitmap& bitmap, double degrees, bool antiAlias, const Byte* background, Integer channels,
                 TObject* sender, const TIEProgressEvent& onProgress) {
  // The copy keeps the source readable after the bitmap is allocated anew at its rotated size.
  std::unique_ptr<TIEBitmap> held = MemoryCopy(bitmap);
  TIEBitmap& src = *held;
  const Integer w = src.GetWidth(), h = src.GetHeight();
  const TShearPlan p = PlanShear(degrees, w, h);
  const bool positive = p.Theta > 0;
  const double step = 100.0 / (h + p.W1 + p.H2);
  Integer lines = 0;
  auto progress = [&]() {
    ++lines;
    if (onProgress) onProgress(sender, static_cast<Integer>(std::trunc(lines * step)));
  };
  const std::size_t px = static_cast<std::size_t>(channels);
  // Steps by whole pixels, so the buffer size must be a multiple of px; the buffers below are all
  // sized that way.
  auto fillBackground = [&](std::vector<Byte>& buffer) {
    for (std::size_t i = 0; i < buffer.size(); i += px) std::memcpy(&buffer[i], background, px);
  };
  // Pass 1: rows shifted horizontally into W1 x h.
  std::vector<Byte> pass1(static_cast<std::size_t>(p.W1) * h * px);
  fillBackground(pass1);
  for (Integer r = 0; r < h; ++r) {
    // The sign of the angle decides whether the bottom or the top row moves furthest. Counting
    // from the opposite edge keeps every shift at zero or more, so the slant always runs to the
    // right.
    const double j = positive ? r * p.T : (h - r) * p.T;
    const Integer n = Near(j);
    const Integer c = static_cast<Integer>(std::trunc((j - n) * 4096));
    ShearLine(src.GetScanline(r), px, w, &pass1[static_cast<std::size_t>(r) * p.W1 * px], px, p.W1, n, c, antiAlias,
              background, channels);
    progress();
  }
  // Pass 2: columns shifted vertically into W1 x H2.
  std::vector<Byte> pass2(static_cast<std::size_t>(p.W1) * p.H2 * px);
  fillBackground(pass2);
  for (Integer col = 0; col < p.W1; ++col) {
    // For a positive angle the left columns sink furthest, which turns the image
    // counter-clockwise.
    const double m = positive ? (p.W1 - col) * p.S : col * p.S;
    const Integer n = Near(m);
    const Integer c = Near((m - n) * 4096);
    // A stride of one full row makes ShearLine walk down a column. The start n - D1 can be
    // negative, and ShearLine drops the pixels that fall outside.
    ShearLine(&pass1[static_cast<std::size_t>(col) * px], static_cast<std::size_t>(p.W1) * px, h,
              &pass2[static_cast<std::size_t>(col) * px], static_cast<std::size_t>(p.W1) * px, p.H2, n - p.D1, c,
              antiAlias, background, channels);
    progress();
  }
  // Pass 3: rows shifted horizontally into the image, W3 x H2.
  bitmap.Allocate(p.W3, p.H2, bitmap.GetPixelFormat());
  TIEAccessScope write(bitmap, iebaWrite);
  std::vector<Byte> line(static_cast<std::size_t>(p.W3) * px);
  for (Integer r = 0; r < p.H2; ++r) {
    const double o = positive ? r * p.T : (p.H2 - r) * p.T;
    const Integer n = Near(o);
    const Integer c = Near((o - n) * 4096);
    fillBackground(line);
    ShearLine(&pass2[static_cast<std::size_t>(r) * p.W1 * px], px, p.W1, line.data(), px, p.W3, n - p.D2, c, antiAlias,
              background, channels);
    std::memcpy(bitmap.GetScanline(r), line.data(), line.size());
    progress();
  }
  bitmap.UnmapAllRows();
}
}  // namespace

void IEFlipBitmap(TIEBitmap& Bitmap, Integer Direction) {
  if (Bitmap.IsEmpty() || (Direction != 0 && Direction != 1)) return;
  {
    TIEAccessScope readWrite(Bitmap, iebaRead | iebaWrite);
    const Integer h = Bitmap.GetHeight(), length = Bitmap.GetRowLen();
    // Each pair of rows is mapped together, since both pointers must be valid during the exchange.
    // Half the height is enough, and the middle row of an odd height stays.
    if (Direction == 1) {
      std::vector<Byte> scratch(static_cast<std::size_t>(length));
      for (Integer y = 0; y < h / 2; ++y) {
        Byte* top = Bitmap.MapRow(y);
        Byte* bottom = Bitmap.MapRow(h - 1 - y);
        std::memcpy(scratch.data(), top, scratch.size());
        std::memcpy(top, bottom, scratch.size());
        std::memcpy(bottom, scratch.data(), scratch.size());
        Bitmap.UnmapRow(h - 1 - y);
        Bitmap.UnmapRow(y);
      }
    } else {
      std::vector<Byte> scratch;
      for (Integer y = 0; y < h; ++y) MirrorRow(Bitmap.GetScanline(y), Bitmap.GetPixelFormat(), Bitmap.GetWidth(), scratch);
    }
    Bitmap.UnmapAllRows();
  }
  // The alpha channel is flipped through the same function, after the scope over the pixels has
  // closed.
  if (Bitmap.HasAlphaChannel()) IEFlipBitmap(*Bitmap.GetAlphaChannel(), Direction);
}

void IERotate24CW90(TIEBitmap& Source, TIEBitmap& Dest) { RotateQuarter(Source, Dest, true); }

void IERotate24CCW90(TIEBitmap& Source, TIEBitmap& Dest) { RotateQuarter(Source, Dest, false); }

void IERotate1Bit(TIEBitmap& Bitmap, bool Fill, TObject* Sender, const TIEProgressEvent& OnProgress, double Angle) {
  std::unique_ptr<TIEBitmap> held;
  TIEBitmap* src = &Bitmap;
  if (Bitmap.GetLocation() != ieMemory) {
    held = MemoryCopy(Bitmap);
    src = held.get();
  }
  const Integer w = src->GetWidth(), h = src->GetHeight();
  TIEBitmap result;
  result.MemoryThreshold = std::numeric_limits<Int64>::max();
  result.SetLocation(ieMemory);
  // Only these exact values take the bit-exact paths; an equivalent such as -270 goes through the
  // general lookup.
  if (Angle == 90 || Angle == -90 || Angle == 270) {
    result.Allocate(h, w, ie1g);
    // Starting from all zero bits, the loops only have to write the set ones.
    result.Fill(0);
    const bool ccw = Angle == 90;
    for (Integer y = 0; y < w; ++y) {
      Byte* dst = result.GetScanline(y);
      for (Integer x = 0; x < h; ++x) {
        const Integer sx = ccw ? w - 1 - y : y, sy = ccw ? x : h - 1 - x;
        if (IEGetBit(src->GetScanline(sy), sx)) IESetBit(dst, x, 1);
      }
    }
  } else if (Angle == 180 || Angle == -180) {
    result.AssignImage(*src);
    IEFlipBitmap(result, 0);
    IEFlipBitmap(result, 1);
  } else {
    const double b = -Angle * M_PI / 180;
    const double cs = std::trunc(std::cos(b) * 10000) / 10000, sn = std::trunc(std::sin(b) * 10000) / 10000;
    // The result is the box around the turned image, cut to whole pixels: 100 x 50 at 45 degrees
    // gives 70.71 + 35.355, so 106 each way.
    const Integer w2 = static_cast<Integer>(std::trunc(std::fabs(w * cs) + std::fabs(h * sn)));
    const Integer h2 = static_cast<Integer>(std::trunc(std::fabs(w * sn) + std::fabs(h * cs)));
    result.Allocate(w2, h2, ie1g);
    result.Fill(0);
    // The source offset along a result row depends only on the column, so it is worked out once
    // per column and added to the start point of each row.
    std::vector<Integer> dx(static_cast<std::size_t>(std::max(w2, 0))), dy(dx.size());
    for (Integer k = 0; k < w2; ++k) {
      dx[k] = static_cast<Integer>(std::trunc(cs * (k - (w2 / 2.0 - 0.5))));
      dy[k] = static_cast<Integer>(std::trunc(-sn * (k - (w2 / 2.0 - 0.5))));
    }
    for (Integer o = 0; o < h2; ++o) {
      // Both images are measured from their centres, at size / 2 - 0.5: a width of 4 has its
      // centre at 1.5, between pixels 1 and 2.
      const double u = o - (h2 / 2.0 - 0.5);
      const Integer x0 = static_cast<Integer>(std::trunc((w / 2.0 - 0.5) + sn * u));
      const Integer y0 = static_cast<Integer>(std::trunc((h / 2.0 - 0.5) + cs * u));
      Byte* dst = result.GetScanline(o);
      for (Integer k = 0; k < w2; ++k) {
        const Integer sx = x0 + dx[k], sy = y0 + dy[k];
        // Going from result to source gives every result pixel a value, with no holes; the bounds
        // test must come before the read.
        const bool bit = sx >= 0 && sx < w && sy >= 0 && sy < h ? IEGetBit(src->GetScanline(sy), sx) != 0 : Fill;
        if (bit) IESetBit(dst, k, 1);
      }
      if (OnProgress) OnProgress(Sender, static_cast<Integer>(o * 100 / h2));
    }
  }
  Bitmap.Assign(result);
}

void IERotateBitmap(TIEBitmap& Bitmap, bool AntiAlias, TObject* Sender, double Angle, Integer Background,
                    const TIEProgressEvent& OnProgress) {
  if (Angle == 0) return;
  if (Bitmap.GetPixelFormat() == ie1g) {
    // A 1-bit image can only fill with white or black, and white needs all three background bytes
    // to be non-zero.
    const bool fill = (Background & 0xFF) != 0 && ((Background >> 8) & 0xFF) != 0 && ((Background >> 16) & 0xFF) != 0;
    IERotate1Bit(Bitmap, fill, Sender, OnProgress, Angle);
    return;
  }
  // Thousandths of a degree; the remainder keeps the sign.
  double a = static_cast<double>(static_cast<Int64>(std::trunc(Angle * 1000)) % 360000) / 1000;
  Integer turns = 0;
  // Leaves a remainder from -45 to 45, both included: 100.5 becomes one turn and 10.5, while 135
  // becomes one turn and 45.
  while (a > 45) {
    a -= 90;
    ++turns;
  }
  while (a < -45) {
    a += 90;
    --turns;
  }
  // Checked before any pixel moves, so the image is unchanged when the error is raised.
  if (a != 0 && Bitmap.GetPixelFormat() != ie24RGB)
    throw EIEBitmapError("Rotation by other than quarter turns needs an ie24RGB or ie1g image");
  TurnImage(Bitmap, turns);
  if (a == 0 || Bitmap.IsEmpty()) return;
  const Byte background[3] = {static_cast<Byte>(Background), static_cast<Byte>(Background >> 8),
                              static_cast<Byte>(Background >> 16)};
  // The alpha channel turns with the pixels; the uncovered corners are transparent.
  std::unique_ptr<TIEBitmap> alpha = Bitmap.SetAlphaChannelRef(nullptr);
  ShearRotate(Bitmap, a, AntiAlias, background, 3, Sender, OnProgress);
  // The same angle and size give the same shear plan, so the alpha channel matches the new pixels.
  // It gets no progress event, as the colour pass has already run through the percentages.
  if (alpha) {
    const Byte transparent = 0;
    ShearRotate(*alpha, a, AntiAlias, &transparent, 1, nullptr, nullptr);
    Bitmap.SetAlphaChannelRef(std::move(alpha));
  }
}
