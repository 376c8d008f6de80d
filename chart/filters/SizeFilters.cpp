// Filters that change the picture's scale: resize, crop, tile and zoom.
#include <cmath>
#include <limits>

#include "chart/filters/BitmapFilters.h"
#include "chart/filters/FilterRows.h"
#include "chart/canvas/PlotBlend.h"
#include "chart/canvas/PlotCanvas.h"
#include "chart/base/PlotConst.h"
#include "platform/rtl/PropInfo.h"

// Scales the picture or parts of it by resampling between the bitmap and a temporary one. Resize
// gives the bitmap a new size; crop, tile and zoom keep its size and redraw its content. Zoom
// works out a cut and hands it to a crop filter. Each Apply clears the row table before it changes
// the bitmap, since the row pointers are not to be used after that.
DEFINE_METACLASS(TResizeFilter)
DEFINE_METACLASS(TCropFilter)
DEFINE_METACLASS(TTileFilter)
DEFINE_METACLASS(TZoomFilter)

BEGIN_PUBLISHED_TABLE(TResizeFilter)
  Prop("Height", &Self::Height).Default(0),
  Prop("Width", &Self::Width).Default(0),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TCropFilter)
  Prop("Left", &Self::Left).Default(0),
  Prop("Smooth", &Self::Smooth).Default(false),
  Prop("Top", &Self::Top).Default(0),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TTileFilter)
  Prop("NumCols", &Self::NumCols).Default(3),
  Prop("NumRows", &Self::NumRows).Default(3),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TZoomFilter)
  Prop("Percent", &Self::Percent),
  Prop("Smooth", &Self::Smooth).Default(false),
END_PUBLISHED_TABLE

// ---- resize ----

AnsiString TResizeFilter::Description() { return PlotMessage(283); }

void TResizeFilter::CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) {
  TPlotFilter::CreateEditor(Builder, std::move(Changed));
  Builder.AddInteger("Width", PlotMessage(282), 0, 10000);
  Builder.AddInteger("Height", PlotMessage(186), 0, 10000);
}

void TResizeFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  TPlotFilter::Apply(Bitmap, R);
  // A width or height of 0, the published default, means no resize.
  if (Lines.empty() || Width <= 0 || Height <= 0) return;
  Lines.clear();
  TBitmap source;
  // The pixels are saved first because SetSize changes the bitmap that they would be read from.
  source.Assign(Bitmap);
  Bitmap->SetSize(Width, Height);
  ResampleSmooth(&source, Bitmap);
}

// ---- crop ----

AnsiString TCropFilter::Description() { return PlotMessage(286); }

void TCropFilter::CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) {
  // The resize editor supplies Width and Height, which here give the size of the cut, not of the
  // result.
  TResizeFilter::CreateEditor(Builder, std::move(Changed));
  Builder.AddInteger("Left", PlotMessage(284), 0, 10000);
  Builder.AddInteger("Top", PlotMessage(285), 0, 10000);
  Builder.AddCheckBox("Smooth", PlotMessage(280));
}

// The rectangles passed to the copy and the stretch exclude their right and bottom edges, so the
// last row and column of the cut arrive and fill the bitmap.
void TCropFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  TPlotFilter::Apply(Bitmap, R);
  if (Lines.empty() || Width <= 0 || Height <= 0) return;
  Lines.clear();
  TBitmap cut;
  cut.SetPixelFormat(Bitmap->PixelFormat());
  cut.SetSize(Width, Height);
  // Stored settings may be anything: the far edges saturate instead of overflowing.
  auto edge = [](int From, int Size) { return int(std::min<Int64>(Int64(From) + Size, std::numeric_limits<int>::max())); };
  // The cut is measured from the bitmap's corner, not from R. Left 10 and Width 100 take columns
  // 10 to 109.
  cut.Canvas()->CopyRect(TRect{0, 0, Width, Height}, Bitmap->Canvas(), TRect{Left, Top, edge(Left, Width), edge(Top, Height)});
  // Either way the cut is stretched over the whole bitmap, so a cut with other proportions is
  // distorted.
  if (Smooth) ResampleSmooth(&cut, Bitmap);
  else Bitmap->Canvas()->StretchDraw(TRect{0, 0, Bitmap->Width(), Bitmap->Height()}, &cut);
}

// ---- tile ----

AnsiString TTileFilter::Description() { return PlotMessage(305); }

void TTileFilter::CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) {
  TPlotFilter::CreateEditor(Builder, std::move(Changed));
  Builder.AddInteger("NumCols", PlotMessage(303), 1, 1000);
  Builder.AddInteger("NumRows", PlotMessage(304), 1, 1000);
}

void TTileFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  TPlotFilter::Apply(Bitmap, R);
  if (Lines.empty()) return;
  // The raised counts are written back to the settings and keep the divisions below from dividing
  // by zero.
  NumCols = std::max(NumCols, 1);
  NumRows = std::max(NumRows, 1);
  const int a = (R.right - R.left) / NumCols, b = (R.bottom - R.top) / NumRows;
  // With more columns or rows than the rectangle has room for, the division gives 0 and the bitmap
  // stays as it is.
  if (a < 1 || b < 1) return;
  Lines.clear();
  TBitmap tile;
  NewFilterBitmap(tile, a, b);
  // The small picture is finished before the first tile is written, because the tiles overwrite
  // its source.
  ResampleSmooth(Bitmap, &tile);
  for (int row = 0; row < NumRows; ++row)
    for (int col = 0; col < NumCols; ++col) CopyPixels(tile, *Bitmap, a * col, b * row);
}

// ---- zoom ----

AnsiString TZoomFilter::Description() { return PlotMessage(307); }

void TZoomFilter::CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) {
  TPlotFilter::CreateEditor(Builder, std::move(Changed));
  Builder.AddScroll("Percent", PlotMessage(279), 0, 100);
  Builder.AddCheckBox("Smooth", PlotMessage(280));
}

void TZoomFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  TPlotFilter::Apply(Bitmap, R);
  // An infinite or NaN percent is stopped here, as clamp would let NaN through to the rounding.
  if (Lines.empty() || !std::isfinite(Percent)) return;
  Lines.clear();
  const int w = R.right - R.left + 1, h = R.bottom - R.top + 1;
  // Margins beyond the rectangle's size change nothing more (the cut keeps at least one pixel).
  const double p = std::clamp(Percent, -200.0, 200.0);
  // Half the percentage comes off each side. With w 200 and Percent 50, mx is 50 and the cut is
  // the middle 100 columns, shown at double size. A negative percent makes the cut larger than the
  // rectangle, which shrinks the picture.
  const int mx = rnd(w * p * 0.005), my = rnd(h * p * 0.005);
  TCropFilter crop(nullptr);
  crop.Width = std::max(1, w - 2 * mx);
  crop.Height = std::max(1, h - 2 * my);
  crop.Smooth = Smooth;
  // When the rectangle is the whole bitmap, the crop can work on it directly.
  if (w == Bitmap->Width() && h == Bitmap->Height()) {
    crop.Left = R.left + mx, crop.Top = R.top + my;
    crop.ApplyTo(Bitmap);
    return;
  }
  TBitmap part;
  NewFilterBitmap(part, w, h);
  // Crop fills whatever bitmap it gets, so the rectangle is moved into one of its own. The
  // negative offsets bring its top-left corner to (0, 0), and CopyPixels cuts off the rest.
  CopyPixels(*Bitmap, part, -R.left, -R.top);
  crop.Left = mx, crop.Top = my;
  crop.ApplyTo(&part);
  // Crop kept the size of part, so it fits back exactly and pixels outside the rectangle are
  // untouched.
  CopyPixels(part, *Bitmap, R.left, R.top);
}
