// Colour filters: invert, grey scale, colour shift and bevel.
#include "chart/filters/BitmapFilters.h"
#include "chart/filters/FilterRows.h"
#include "image/simd/GreyRows.h"
#include "chart/canvas/PlotCanvas.h"
#include "chart/base/PlotConst.h"
#include "platform/rtl/PropInfo.h"

// Recolours the pixels of a rectangle in place, without changing the bitmap's size. Each Apply
// runs the base class first and stops if Lines is empty. Inversion and grey scale compute new
// values from the pixel itself, while colour shift and bevel prepare clamped 256-entry tables and
// look bytes up in them. The rectangle's right and bottom edges are inclusive throughout.
DEFINE_METACLASS(TInvertFilter)
DEFINE_METACLASS(TGrayScaleFilter)
DEFINE_METACLASS(TColorFilter)
DEFINE_METACLASS(TBevelFilter)

BEGIN_PUBLISHED_TABLE(TGrayScaleFilter)
  Prop("Method", &Self::Method).Default(gmSimple),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TColorFilter)
  Prop("Blue", &Self::Blue).Default(0),
  Prop("Green", &Self::Green).Default(0),
  Prop("Red", &Self::Red).Default(0),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TBevelFilter)
  Prop("Bright", &Self::Bright).Default(64),
  Prop("Size", &Self::Size).Default(15),
END_PUBLISHED_TABLE

AnsiString TInvertFilter::Description() { return PlotMessage(287); }

void TInvertFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  TPlotFilter::Apply(Bitmap, R);
  if (Lines.empty()) return;
  ForEachChannel(Lines, R, [](Byte C) { return Byte(255 - C); });
}

AnsiString TGrayScaleFilter::Description() { return PlotMessage(288); }

void TGrayScaleFilter::CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) {
  TPlotFilter::CreateEditor(Builder, std::move(Changed));
  Builder.AddChoice("Method", "Method");
}

void TGrayScaleFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  TPlotFilter::Apply(Bitmap, R);
  if (Lines.empty()) return;
  if (Method == gmEye) {
    ForEachPixel(Lines, R, [](TPlotRGB& p) {
      // The weights add up to 1, so the result fits a byte and greys keep their level: red 100,
      // green 200, blue 100 gives 30 + 118 + 11 = 159.
      const Byte g = Byte(rnd(0.3 * p.Red + 0.59 * p.Green + 0.11 * p.Blue));
      p = TPlotRGB{g, g, g};
    });
    return;
  }
  // An unlisted method value leaves the pixels as they are; gmEye has already returned above.
  if (Method != gmSimple && Method != gmEye2) return;
  const TGreyWeights& weights = Method == gmEye2 ? GreyEye2 : GreyThirds;
  // Rows in the order they lie in memory (bottom-up bitmaps keep the last row first): one forward
  // stream for the prefetcher.
  const bool upward = Lines[size_t(R.bottom)] < Lines[size_t(R.top)];
  for (int k = 0; k <= R.bottom - R.top; ++k) {
    const int y = upward ? R.bottom - k : R.top + k;
    // The row is handed over as raw bytes, but its length counts pixels, with 1 added for the
    // inclusive right edge.
    GreyRow(reinterpret_cast<Byte*>(Lines[size_t(y)] + R.left), R.right - R.left + 1, weights);
  }
}

AnsiString TColorFilter::Description() { return PlotMessage(293); }

void TColorFilter::CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) {
  TPlotFilter::CreateEditor(Builder, std::move(Changed));
  Builder.AddScroll("Red", "Red", -255, 255);
  Builder.AddScroll("Green", "Green", -255, 255);
  Builder.AddScroll("Blue", "Blue", -255, 255);
}

void TColorFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  TPlotFilter::Apply(Bitmap, R);
  // With all three shifts at zero the tables would map each level to itself, so the pass is
  // skipped.
  if (Lines.empty() || (Red == 0 && Green == 0 && Blue == 0)) return;
  Byte red[256], green[256], blue[256];
  for (int c = 0; c < 256; ++c) red[c] = ClampByte(c + Red), green[c] = ClampByte(c + Green), blue[c] = ClampByte(c + Blue);
  // TPlotRGB is filled in the order blue, green, red.
  ForEachPixel(Lines, R, [&](TPlotRGB& p) { p = TPlotRGB{blue[p.Blue], green[p.Green], red[p.Red]}; });
}

// ---- bevel ----

AnsiString TBevelFilter::Description() { return PlotMessage(306); }

void TBevelFilter::CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) {
  TPlotFilter::CreateEditor(Builder, std::move(Changed));
  Builder.AddScroll("Bright", "Bright", 1, 255);
  Builder.AddScroll("Size", "Size", 1, 1000);
}

// Light top and left edges, dark bottom and right ones, Size pixels deep; each ring stops at the
// rectangle's middle.
void TBevelFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  TPlotFilter::Apply(Bitmap, R);
  if (Lines.empty()) return;
  Byte light[256], dark[256];
  // Clamping stops wrap-around: with Bright 64, level 200 lightens to 255 and level 30 darkens to
  // 0.
  for (int c = 0; c < 256; ++c) light[c] = ClampByte(c + Bright), dark[c] = ClampByte(c - Bright);
  const int halfH = (R.bottom - R.top) / 2, halfW = (R.right - R.left) / 2;
  // The longer half-extent bounds the ring count, and the tests in the loop stop each direction
  // separately. With halfW 50, halfH 10 and Size 15, depth is 15, but the top and bottom lines end
  // after k = 9.
  const int depth = std::min(Size, std::max(halfH, halfW));
  for (int k = 0; k < depth; ++k) {
    if (k < halfH) {
      MapChannels(Lines, TRect{R.left + k, R.top + k, R.right - k, R.top + k}, light);
      MapChannels(Lines, TRect{R.left + k, R.bottom - k, R.right - k, R.bottom - k}, dark);
    }
    if (k < halfW) {
      // Starts one row lower because the top line has already lightened this ring's upper left
      // corner; a second lookup would shift it twice.
      MapChannels(Lines, TRect{R.left + k, R.top + k + 1, R.left + k, R.bottom - k}, light);
      MapChannels(Lines, TRect{R.right - k, R.top + k + 1, R.right - k, R.bottom - k}, dark);
    }
  }
}
