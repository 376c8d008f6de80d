// The amount-driven filters: mosaic, brightness, contrast and gamma correction.
#include <cmath>

#include "chart/filters/BitmapFilters.h"
#include "chart/filters/FilterRows.h"
#include "chart/canvas/PlotCanvas.h"
#include "chart/base/PlotConst.h"
#include "platform/rtl/PropInfo.h"

// Changes a rectangle of a picture by an amount, either averaging cells of pixels or sending
// channel bytes through a 256-entry table. Each Apply runs the base class first and stops if Lines
// is empty. Brightness, contrast and gamma build their table once per call, leaving one lookup per
// byte. In this arithmetic Percent matters to brightness and contrast only; mosaic takes Amount as
// a cell size in pixels, gamma as hundredths.
DEFINE_METACLASS(TAmountFilter)
DEFINE_METACLASS(TMosaicFilter)
DEFINE_METACLASS(TBrightnessFilter)
DEFINE_METACLASS(TContrastFilter)
DEFINE_METACLASS(TGammaCorrectionFilter)

BEGIN_PUBLISHED_TABLE(TAmountFilter)
  Prop("Amount", &Self::Amount).Default(5),
  Prop("Percent", &Self::Percent).Default(true),
END_PUBLISHED_TABLE

TAmountFilter::TAmountFilter(TCollection* Collection) : TPlotFilter(Collection) {}

void TAmountFilter::CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) {
  TPlotFilter::CreateEditor(Builder, std::move(Changed));
  // Reads both flags at each call, so it serves the first set-up and later toggles: 0 to 100 for a
  // positive percentage, -255 to 255 for a signed plain amount.
  auto range = [this](TFilterEditorItem* Item) {
    const int top = Percent ? 100 : 255;
    Item->SetRange(OnlyPositive ? 0 : -top, top);
  };
  TFilterEditorItem* amount = Builder.AddScroll("Amount", "Amount", 0, 0);
  range(amount);
  Builder.AddCheckBox("Percent", PlotMessage(279), [range, amount] { range(amount); });
}

// ---- mosaic ----

TMosaicFilter::TMosaicFilter(TCollection* Collection) : TAmountFilter(Collection) {
  Amount = 8;
  OnlyPositive = true;
}

AnsiString TMosaicFilter::Description() { return PlotMessage(289); }

namespace {
// Columns X0 .. X1 and rows Y0 .. Y1 (inclusive) take their mean per channel.
void AverageCell(const TRGBArray& Lines, int X0, int Y0, int X1, int Y1) {
  const double f = 1.0 / (double(X1 - X0 + 1) * double(Y1 - Y0 + 1));
  Int64 b = 0, g = 0, r = 0;
  const TRect cell{X0, Y0, X1, Y1};
  ForEachPixel(Lines, cell, [&](const TPlotRGB& p) { b += p.Blue, g += p.Green, r += p.Red; });
  // The mean is fixed before the second pass overwrites the pixels it came from.
  const TPlotRGB mean{Byte(rnd(double(b) * f)), Byte(rnd(double(g) * f)), Byte(rnd(double(r) * f))};
  ForEachPixel(Lines, cell, [&](TPlotRGB& p) { p = mean; });
}

// One row of cells, Y0 .. Y1: full cells, then a narrower one up to the rectangle's right edge.
void AverageCellRow(const TRGBArray& Lines, const TRect& R, int A, int Y0, int Y1) {
  int x = R.left;
  for (; x < R.right - A; x += A) AverageCell(Lines, x, Y0, x + A - 1, Y1);
  if (x < R.right) AverageCell(Lines, x, Y0, R.right, Y1);
}
}  // namespace

// The last row of cells stops above the rectangle's bottom row, as the cells always have.
void TMosaicFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  TPlotFilter::Apply(Bitmap, R);
  // The cell loops step by Amount, so a value below 1 would never reach the far edge.
  if (Lines.empty() || Amount < 1) return;
  int y = R.top;
  for (; y < R.bottom - Amount; y += Amount) AverageCellRow(Lines, R, Amount, y, y + Amount - 1);
  if (y < R.bottom) AverageCellRow(Lines, R, Amount, y, R.bottom - 1);
}

// ---- brightness, contrast, gamma ----

AnsiString TBrightnessFilter::Description() { return PlotMessage(292); }

void TBrightnessFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  TPlotFilter::Apply(Bitmap, R);
  if (Lines.empty() || Amount == 0) return;
  // As a percentage, Amount 5 gives 12.75, rounded to 13 levels.
  const int d = Percent ? rnd(float(Amount * 0.01 * 255)) : Amount;
  Byte table[256];
  for (int c = 0; c < 256; ++c) table[c] = ClampByte(c + d);
  MapChannels(Lines, R, table);
}

AnsiString TContrastFilter::Description() { return PlotMessage(298); }

void TContrastFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  TPlotFilter::Apply(Bitmap, R);
  if (Lines.empty()) return;
  Byte table[256];
  for (int c = 0; c < 256; ++c) {
    const Int64 gain = Percent ? Int64(rnd(c * Amount * 0.01)) : Int64(Amount);
    // Level 128 is the pivot and stays put. With Percent off and Amount 128, level 192 becomes 192
    // + 128 * 64 / 256 = 224.
    table[c] = ClampByte(int(c + gain * (c - 128) / 256));
  }
  MapChannels(Lines, R, table);
}

TGammaCorrectionFilter::TGammaCorrectionFilter(TCollection* Collection) : TAmountFilter(Collection) {
  Amount = 70;
  OnlyPositive = true;
}

AnsiString TGammaCorrectionFilter::Description() { return PlotMessage(296); }

void TGammaCorrectionFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  TPlotFilter::Apply(Bitmap, R);
  if (Lines.empty()) return;
  // The sign is dropped, and the floor keeps Amount 0 from causing a division by zero below.
  const double g = std::max(std::abs(Amount) * 0.01, 0.001);
  Byte table[256];
  // Zero is set directly because its logarithm is not finite. With Amount 70, level 128 becomes 95
  // and 255 stays 255.
  table[0] = 0;
  for (int i = 1; i < 256; ++i) table[i] = ClampByte(rnd(255 * std::exp(std::log(i / 255.0) / g)));
  MapChannels(Lines, R, table);
}
