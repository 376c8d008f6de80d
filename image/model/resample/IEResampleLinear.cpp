// The fast linear filter (box means when reducing, 17-bit linear interpolation when enlarging), its
// 1-bit form, and the averaging reduction of 1-bit images to grey.
#include <algorithm>
#include <cmath>
#include <vector>

#include "image/model/resample/IEResample.h"
#include "image/model/resample/IEResampleRows.h"

namespace {

// FractionOne must stay 2 to the power FractionBits: MakeAxis scales by the one and Lerp shifts by
// the other.
constexpr Integer FractionBits = 17;
constexpr double FractionOne = 131072.0;

// a + floor((b - a) x fraction / 2^17): the shift of a signed product rounds toward minus infinity.
Byte Lerp(Integer a, Integer b, Integer fraction) {
  // From 10 to 5 at fraction 65536 (one half) the product shifts to -3, not -2, giving 7.
  return static_cast<Byte>(a + ((static_cast<Int64>(b - a) * fraction) >> FractionBits));
}

// Three parallel lists with one element per destination index; ScaleLine and FastLinear use
// Fraction when enlarging and End when reducing.
struct TAxis {
  std::vector<Integer> Start, Fraction, End;
};

// Per destination index: the first source index, the 17-bit fraction past it, and the last source
// index of its box when reducing (neighbouring boxes share their border pixel).
TAxis MakeAxis(Integer SrcLen, Integer DstLen, double Ratio, double EndSlack) {
  TAxis a;
  for (Integer i = 0; i < DstLen; ++i) {
    // Ratio is destination over source. Going from 2 pixels to 4, index 3 gives p = 1.5: Start 1,
    // Fraction 65536.
    const double p = i / Ratio;
    const Integer start = static_cast<Integer>(p);
    a.Start.push_back(start);
    a.Fraction.push_back(static_cast<Integer>((p - start) * FractionOne));
    // Going from 6 pixels to 3, index 0 covers 0..2 and index 1 covers 2..4. EndSlack lifts a
    // quotient that rounding left just below a whole number, which the cast would otherwise cut to
    // the pixel before. The outer minimum keeps End inside the source.
    a.End.push_back(std::min(static_cast<Integer>(std::min(i + 1, DstLen - 1) / Ratio + EndSlack), SrcLen - 1));
  }
  return a;
}

// Scales one line of Ch-byte pixels (their addresses in SrcPixels) into Out, OutStep bytes apart.
void ScaleLine(const Byte* const* SrcPixels, Integer SrcLen, const TAxis& Axis, bool Enlarge, Integer Ch, Byte* Out,
               Integer OutLen, Integer OutStep) {
  for (Integer i = 0; i < OutLen; ++i) {
    const Integer s = Axis.Start[static_cast<std::size_t>(i)];
    Byte* o = Out + static_cast<std::size_t>(i) * OutStep;
    if (Enlarge) {
      const Byte* a = SrcPixels[s];
      // Past the last source pixel there is no neighbour, so that pixel is blended with itself and
      // keeps its value.
      const Byte* b = SrcPixels[std::min(s + 1, SrcLen - 1)];
      for (Integer k = 0; k < Ch; ++k) o[k] = Lerp(a[k], b[k], Axis.Fraction[static_cast<std::size_t>(i)]);
    } else {
      // End may not fall before the start: the box then holds at least one pixel and the division
      // below never has a zero divisor.
      const Integer e = std::max(Axis.End[static_cast<std::size_t>(i)], s);
      for (Integer k = 0; k < Ch; ++k) {
        Cardinal sum = 0;
        for (Integer j = s; j <= e; ++j) sum += SrcPixels[j][k];
        // The mean is cut, not rounded: 10, 20 and 21 give 51 / 3 = 17, and 10 and 21 give 15.
        o[k] = static_cast<Byte>(sum / static_cast<Cardinal>(e - s + 1));
      }
    }
  }
}

// The fast linear filter over Ch bytes per pixel (1-bit sources read as 0 / 255, Grey24 output).
// Interpolate: enlarge along both axes whatever their ratio (the 1-bit form).
void FastLinear(TIEBitmap& Source, TIEBitmap& Dest, Integer Ch, bool Interpolate, TObject* Sender,
                const TIEProgressEvent& OnProgress) {
  const Integer SW = Source.GetWidth(), SH = Source.GetHeight(), DW = Dest.GetWidth(), DH = Dest.GetHeight();
  if (SW <= 0 || SH <= 0 || DW <= 0 || DH <= 0) return;
  const double XR = static_cast<double>(DW) / SW, YR = static_cast<double>(DH) / SH;
  const bool grey24 = Source.GetPixelFormat() == ie1g;
  // The steps run from 0 to SH + DH - 1 over both passes, and the extra half keeps the last one
  // below 100: with 100 source and 50 destination rows, step 149 reports 99.
  const double progressBase = SH + DH + 0.5;
  auto report = [&](Integer step) {
    if (OnProgress) OnProgress(Sender, static_cast<Integer>(step * 100 / progressBase));
  };
  TIEAccessScope read(Source, iebaRead);
  TIEAccessScope write(Dest, iebaWrite);
  std::vector<Byte> scratch;
  const std::size_t stride = static_cast<std::size_t>(DW) * Ch;
  // The result of the first pass: every source row already at destination width. The second pass
  // reads it instead of Source, so the whole of it, DW * Ch * SH bytes, is in memory at once.
  std::vector<Byte> work(stride * static_cast<std::size_t>(SH));
  {
    const TAxis across = MakeAxis(SW, DW, XR, 1e-10);
    std::vector<const Byte*> pixels(static_cast<std::size_t>(SW));
    for (Integer y = 0; y < SH; ++y) {
      const Byte* src = IEResampleReadRow(Source, y, scratch);
      // The addresses are set again for each row, since the row pointer may change from one read
      // to the next.
      for (Integer x = 0; x < SW; ++x) pixels[static_cast<std::size_t>(x)] = src + static_cast<std::size_t>(x) * Ch;
      ScaleLine(pixels.data(), SW, across, Interpolate || XR > 1, Ch, work.data() + stride * y, DW, Ch);
      report(y);
    }
  }
  const TAxis down = MakeAxis(SH, DH, YR, 0);
  // Each axis chooses for itself, so an image may be enlarged across and reduced down in one call.
  const bool enlarge = Interpolate || YR > 1;
  std::vector<Byte> out(stride);
  // One total per byte of the row, so that the box is added up a whole row at a time instead of
  // column by column.
  std::vector<Cardinal> sums(stride);
  for (Integer y = 0; y < DH; ++y) {
    const Integer s = down.Start[static_cast<std::size_t>(y)];
    if (enlarge) {
      const Byte* a = work.data() + stride * s;
      const Byte* b = work.data() + stride * std::min(s + 1, SH - 1);
      const Integer f = down.Fraction[static_cast<std::size_t>(y)];
      for (std::size_t i = 0; i < stride; ++i) out[i] = Lerp(a[i], b[i], f);
    } else {
      const Integer e = std::max(down.End[static_cast<std::size_t>(y)], s);
      std::fill(sums.begin(), sums.end(), 0);
      for (Integer r = s; r <= e; ++r) {
        const Byte* in = work.data() + stride * r;
        for (std::size_t i = 0; i < stride; ++i) sums[i] += in[i];
      }
      const Cardinal n = static_cast<Cardinal>(e - s + 1);
      for (std::size_t i = 0; i < stride; ++i) out[i] = static_cast<Byte>(sums[i] / n);
    }
    IEResampleWriteRow(Dest, y, out.data(), DW, Ch, grey24);
    report(SH + y);
  }
  Source.UnmapAllRows();
  Dest.UnmapAllRows();
}

}  // namespace

void IEResampleFastLinear24(TIEBitmap& Source, TIEBitmap& Dest, TObject* Sender, const TIEProgressEvent& OnProgress) {
  // At a ratio of 1 the boxes would still take in the next pixel and blur the picture, so equal
  // sizes are copied. A change along just one axis does go through the filter.
  if (Source.GetWidth() == Dest.GetWidth() && Source.GetHeight() == Dest.GetHeight()) {
    Dest.Assign(Source);
    return;
  }
  FastLinear(Source, Dest, 3, false, Sender, OnProgress);
}

void IEResampleFastLinear8(TIEBitmap& Source, TIEBitmap& Dest) {
  if (Source.GetWidth() == Dest.GetWidth() && Source.GetHeight() == Dest.GetHeight()) {
    Dest.Assign(Source);
    return;
  }
  FastLinear(Source, Dest, 1, false, nullptr, nullptr);
}

// Bits are averaged only when both sides shrink. If either side stays or grows, both axes are
// interpolated: 100 x 100 to 50 x 200 blends two neighbouring columns at each sample instead of
// averaging boxes.
void IEResampleLinear1Bit(TIEBitmap& Source, TIEBitmap& Dest) {
  const Integer SW = Source.GetWidth(), SH = Source.GetHeight(), DW = Dest.GetWidth(), DH = Dest.GetHeight();
  if (SW == DW && SH == DH) {
    Dest.Assign(Source);
    return;
  }
  if (DW < SW && DH < SH) {
    IEShrink1BitToGray(Source, 0, 0, SW - 1, SH - 1, Dest);
    return;
  }
  FastLinear(Source, Dest, 1, true, nullptr, nullptr);
}

void IEShrink1BitToGray(TIEBitmap& Source, Integer X1, Integer Y1, Integer X2, Integer Y2, TIEBitmap& Dest) {
  const Integer SW = Source.GetWidth(), SH = Source.GetHeight(), DW = Dest.GetWidth(), DH = Dest.GetHeight();
  if (SW <= 0 || SH <= 0 || DW <= 0 || DH <= 0) return;
  if (Source.GetPixelFormat() != ie1g || Dest.GetPixelFormat() != ie24RGB) return;
  // Source pixels per destination pixel, measured on the rectangle and not on the whole image.
  const double FX = static_cast<double>(X2 - X1 + 1) / DW, FY = static_cast<double>(Y2 - Y1 + 1) / DH;
  const Integer IY = static_cast<Integer>(FY);
  // Windows are kept inside the image, also where the rectangle reaches its edge.
  std::vector<Integer> colFrom(static_cast<std::size_t>(DW)), colTo(static_cast<std::size_t>(DW));
  for (Integer j = 0; j < DW; ++j) {
    // The window reaches half a step to either side of FX * j. With X1 = 0 and FX = 4, column 2
    // reads source columns 6..10, so neighbouring windows share their border column. Column 0
    // would start at -2 and is clamped to 0.
    colFrom[static_cast<std::size_t>(j)] = std::clamp(X1 + static_cast<Integer>(FX * j - FX / 2), 0, SW - 1);
    colTo[static_cast<std::size_t>(j)] = std::clamp(X1 + static_cast<Integer>(FX * j + FX / 2), 0, SW - 1);
  }
  TIEAccessScope read(Source, iebaRead);
  TIEAccessScope write(Dest, iebaWrite);
  std::vector<Cardinal> sets(static_cast<std::size_t>(DW));
  std::vector<Byte> out(static_cast<std::size_t>(DW));
  for (Integer i = 0; i < DH; ++i) {
    // The offset is clamped before Y1 is added and the sum again after it, so a window that would
    // begin above the rectangle starts at Y1. The lower end uses the whole part of FY: with FY =
    // 2.5, row 2 runs from 3 to 6.
    const Integer from = std::clamp(Y1 + std::clamp(static_cast<Integer>(FY * i - FY / 2), 0, SH - 1), 0, SH - 1);
    const Integer to = std::clamp(Y1 + std::clamp(static_cast<Integer>(FY * i + IY / 2.0), 0, SH - 1), 0, SH - 1);
    std::fill(sets.begin(), sets.end(), 0);
    for (Integer y = from; y <= to; ++y) {
      const Byte* row = Source.GetScanline(y);
      for (Integer j = 0; j < DW; ++j)
        for (Integer x = colFrom[static_cast<std::size_t>(j)]; x <= colTo[static_cast<std::size_t>(j)]; ++x)
          if (IEGetBit(row, static_cast<Cardinal>(x))) ++sets[static_cast<std::size_t>(j)];
    }
    for (Integer j = 0; j < DW; ++j) {
      // The true size of the window after clamping, so pixels at the edges are averaged over the
      // source pixels they really read.
      const Int64 count = static_cast<Int64>(to - from + 1) *
                          (colTo[static_cast<std::size_t>(j)] - colFrom[static_cast<std::size_t>(j)] + 1);
      // The share of set bits as a grey level: 10 set bits in a window of 25 give 2550 / 25 = 102,
      // and a window with every bit set gives 255.
      out[static_cast<std::size_t>(j)] = static_cast<Byte>(255 * static_cast<Int64>(sets[static_cast<std::size_t>(j)]) / count);
    }
    IEResampleWriteRow(Dest, i, out.data(), DW, 1, true);
  }
  Source.UnmapAllRows();
  Dest.UnmapAllRows();
}
