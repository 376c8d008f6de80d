// Filters that move pixels: flip, reverse, rotate and mirror.
#include <cmath>

#include "chart/filters/BitmapFilters.h"
#include "chart/filters/FilterRows.h"
#include "chart/canvas/PlotCanvas.h"
#include "chart/base/PlotConst.h"
#include "platform/rtl/PropInfo.h"

// Moves pixels without blending them. Flip and reverse work in place inside the rectangle, while
// rotate and mirror take the whole bitmap, build the result in a second one and assign it back.
// Those two reuse flip and reverse for the plain cases. The row table points into the bitmap's
// pixels, so it is cleared before the bitmap is replaced.
DEFINE_METACLASS(TFlipFilter)
DEFINE_METACLASS(TReverseFilter)
DEFINE_METACLASS(TRotateFilter)
DEFINE_METACLASS(TMirrorFilter)

BEGIN_PUBLISHED_TABLE(TRotateFilter)
  Prop("Angle", &Self::Angle),
  Prop("AutoSize", &Self::AutoSize).Default(true),
  Prop("BackColor", &Self::BackColor).Default(clWhite).WithIdents(ColorIdents()),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TMirrorFilter)
  Prop("Direction", &Self::Direction).Default(mdDown),
END_PUBLISHED_TABLE

AnsiString TFlipFilter::Description() { return PlotMessage(290); }

void TFlipFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  TPlotFilter::Apply(Bitmap, R);
  if (Lines.empty()) return;
  const int n = R.right - R.left + 1;
  // Rows are swapped from the outside in until the two indexes meet, so the middle row of an odd
  // height stays: of five rows, 0 and 4 swap, then 1 and 3.
  for (int a = R.top, b = R.bottom; a < b; ++a, --b)
    std::swap_ranges(Lines[size_t(a)] + R.left, Lines[size_t(a)] + R.left + n, Lines[size_t(b)] + R.left);
}

AnsiString TReverseFilter::Description() { return PlotMessage(291); }

void TReverseFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  TPlotFilter::Apply(Bitmap, R);
  if (Lines.empty()) return;
  // R.right is inclusive, and the + 1 makes the end pointer that std::reverse expects.
  for (int y = R.top; y <= R.bottom; ++y) std::reverse(Lines[size_t(y)] + R.left, Lines[size_t(y)] + R.right + 1);
}

// ---- rotate ----

AnsiString TRotateFilter::Description() { return PlotMessage(299); }

void TRotateFilter::CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) {
  TPlotFilter::CreateEditor(Builder, std::move(Changed));
  Builder.AddScroll("Angle", "Angle", 0, 360);
  Builder.AddColor("BackColor", PlotMessage(300));
  Builder.AddCheckBox("AutoSize", PlotMessage(301));
}

// The whole bitmap turns, whatever the region. An angle that is no number leaves it as it is; a
// huge one is reduced in one step (repeated subtraction would never reach the range).
void TRotateFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  TPlotFilter::Apply(Bitmap, R);
  if (Lines.empty() || !std::isfinite(Angle)) return;
  // The reduced value is written back to the setting: 450 becomes 90, and 720 becomes 360 rather
  // than 0. At 360 the general loop below copies every pixel to its own place.
  if (Angle > 360) {
    Angle = std::fmod(Angle, 360);
    if (Angle == 0) Angle = 360;
  }
  // A half turn is a flip plus a reverse, so the size stays and no second bitmap is needed here.
  if (Angle == 180) {
    ApplyFilterClass(TFlipFilter::StaticClass(), Bitmap);
    ApplyFilterClass(TReverseFilter::StaticClass(), Bitmap);
    return;
  }
  if (Angle == 0) return;
  const int W = Bitmap->Width(), H = Bitmap->Height();
  // The angle is negated because the general loop goes backwards, from a result pixel to its
  // source.
  const double a = (360 - Angle) * 3.14159265358979323846 / 180, c = std::cos(a), s = std::sin(a);
  // Exact quarter turns swap width and height even without AutoSize, and copy pixel by pixel with
  // no rounding.
  const bool quarter = Angle == 90 || Angle == 270;
  TBitmap N;
  if (quarter) NewFilterBitmap(N, H, W);
  else if (!AutoSize) NewFilterBitmap(N, W, H);
  else if (s * c > 0) NewFilterBitmap(N, std::abs(rnd(W * c + H * s)), std::abs(rnd(W * s + H * c)));
  else NewFilterBitmap(N, std::abs(rnd(W * c - H * s)), std::abs(rnd(W * s - H * c)));
  const int NW = N.Width(), NH = N.Height();
  // The background goes in before the picture, as the general loop leaves result pixels without a
  // source untouched. White needs no fill because the new bitmap is already white.
  if (W > 1 && H > 1) {
    if (BackColor == clNone) {
      N.SetTransparent(true);
    } else if (ColorToRGB(BackColor) != RGB(255, 255, 255)) {
      const COLORREF back = ColorToRGB(BackColor);
      // The fields of TPlotRGB run blue, green, red.
      const TPlotRGB p{GetBValue(back), GetGValue(back), GetRValue(back)};
      for (int y = 0; y < NH; ++y) std::fill_n(static_cast<TPlotRGB*>(N.ScanLine(y)), NW, p);
    }
  }
  std::vector<TPlotRGB*> rows(static_cast<size_t>(NH));
  for (int y = 0; y < NH; ++y) rows[size_t(y)] = static_cast<TPlotRGB*>(N.ScanLine(y));
  if (Angle == 90) {
    // Clockwise turn: the top-left pixel lands in row 0, column H - 1.
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) rows[size_t(x)][H - 1 - y] = Lines[size_t(y)][x];
  } else if (Angle == 270) {
    // Counter-clockwise turn: the top-left pixel lands in row W - 1, column 0.
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) rows[size_t(W - 1 - x)][y] = Lines[size_t(y)][x];
  } else {
    // Looking up a source for each result pixel leaves no holes, which moving source pixels
    // forward could do after rounding.
    for (int row = 0; row < NH; ++row) {
      TPlotRGB* out = rows[size_t(row)];
      const double yy = row - NH / 2;
      for (int col = 0; col < NW; ++col) {
        const double xx = col - NW / 2;
        const int sx = rnd(xx * c - yy * s + W / 2), sy = rnd(xx * s + yy * c + H / 2);
        if (sx >= 0 && sx < W && sy >= 0 && sy < H) out[col] = Lines[size_t(sy)][sx];
      }
    }
  }
  Lines.clear();
  Bitmap->Assign(&N);
}

// ---- mirror ----

TMirrorFilter::TMirrorFilter(TCollection* Collection) : TPlotFilter(Collection) { RegionInEditor = false; }

AnsiString TMirrorFilter::Description() { return PlotMessage(302); }

void TMirrorFilter::CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) {
  TPlotFilter::CreateEditor(Builder, std::move(Changed));
  Builder.AddChoice("Direction", "Direction");
}

void TMirrorFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  TPlotFilter::Apply(Bitmap, R);
  if (Lines.empty()) return;
  const bool vertical = Direction == mdDown || Direction == mdUp;
  TBitmap copy;
  copy.Assign(Bitmap);
  // Only the copy is turned over; the bitmap keeps the picture for the other half.
  ApplyFilterClass(vertical ? TFlipFilter::StaticClass() : TReverseFilter::StaticClass(), &copy);
  const int W = Bitmap->Width(), H = Bitmap->Height();
  TBitmap N;
  NewFilterBitmap(N, vertical ? W : 2 * W, vertical ? 2 * H : H);
  // Down and right put the picture first and its mirror image after it: rows 1 2 3 become 1 2 3 3
  // 2 1 for down, and 3 2 1 1 2 3 for up.
  const bool pictureFirst = Direction == mdDown || Direction == mdRight;
  CopyPixels(pictureFirst ? *Bitmap : copy, N, 0, 0);
  CopyPixels(pictureFirst ? copy : *Bitmap, N, vertical ? 0 : W, vertical ? H : 0);
  Lines.clear();
  Bitmap->Assign(&N);
}
