/*
 * Paints shadows, frames, a hint box and sample backgrounds, partly by writing 24-bit rows
 * directly and partly through a canvas. The two strip shadows take one factor per column or row
 * from IEShadowFactor and hand each pixel to Darken. The soft shadow instead multiplies pixels by
 * a blurred mask. The hint box saves the canvas area before it paints and borrows the 3-D frame,
 * while both samples size their bitmap with Fill24 and take grey levels from IEGaussianRamp.
 */
#include "image/model/viewsupport/IEDrawRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/kernels/IEGaussianBlur.h"
#include "platform/forms/Bitmap.h"
#include "platform/rtl/Random.h"

namespace {
constexpr Integer kDarkening = 2;

// Multiplies the pixel's channels by Factor, in the bitmap's rows when it lies inside a 24-bit
// bitmap, otherwise through the canvas.
void Darken(TCanvas* Canvas, TBitmap* Bitmap, Integer X, Integer Y, double Factor) {
  if (Bitmap && Bitmap->PixelFormat() == pf24bit && X >= 0 && Y >= 0 && X < Bitmap->Width() && Y < Bitmap->Height()) {
    Byte* p = static_cast<Byte*>(Bitmap->ScanLine(Y)) + 3 * std::size_t(X);
    for (int c = 0; c < 3; ++c) p[c] = static_cast<Byte>(p[c] * Factor);
    return;
  }
  if (!Canvas) return;
  const TColor colour = Canvas->Pixels(X, Y);
  if (colour < 0) return;  // outside the canvas
  const Byte r = static_cast<Byte>(GetRValue(colour) * Factor), g = static_cast<Byte>(GetGValue(colour) * Factor),
             b = static_cast<Byte>(GetBValue(colour) * Factor);
  Canvas->SetPixel(X, Y, static_cast<TColor>(RGB(r, g, b)));
}

void Fill24(TBitmap* Bitmap, Integer Width, Integer Height) {
  // At 1 by 1 the format change has a single pixel to convert, not the whole old picture.
  Bitmap->SetSize(1, 1);
  Bitmap->SetPixelFormat(pf24bit);
  Bitmap->SetSize(Width, Height);
}
}  // namespace

double IEShadowFactor(Integer F, Integer N) {
  // The strip is darkest beside the box: with N = 5, F = 0 gives s = 3 and exp(-1.6) = 0.20, F = 4
  // gives s = 0.6 and exp(-0.16) = 0.85. N must not be 0.
  const double s = 3.0 * (N - F) / N;
  return std::exp(-0.1 - s * s / 6);
}

void IEDrawShadowRight(TCanvas* Canvas, TBitmap* Bitmap, Integer X1, Integer Y1, Integer X2, Integer Y2,
                       Integer Kind, TColor) {
  if (Kind != kDarkening) return;
  const Integer w = X2 - X1 + 1;
  for (Integer f = 0; f < w; ++f) {
    const double factor = IEShadowFactor(f, w);
    // Each column reaches one pixel lower than the one before, which slants the lower end. With Y1
    // = 0, Y2 = 20 and w = 5, column 0 covers rows 5 to 18 and column 4 rows 5 to 22.
    for (Integer y = Y1 + w; y <= Y2 - w + 3 + f; ++y) Darken(Canvas, Bitmap, X1 + f, y, factor);
  }
}

void IEDrawShadowBottom(TCanvas* Canvas, TBitmap* Bitmap, Integer X1, Integer Y1, Integer X2, Integer Y2,
                        Integer Kind, TColor) {
  if (Kind != kDarkening) return;
  const Integer h = Y2 - Y1 + 1;
  for (Integer c = 0; c < h; ++c) {
    const double factor = IEShadowFactor(c, h);
    // The right end slants likewise: the first row stops at X2 - h + 1, the last at X2.
    for (Integer x = X1 + h; x <= X2 - h + 1 + c; ++x) Darken(Canvas, Bitmap, x, Y1 + c, factor);
  }
}

void IEDrawSoftShadow(TBitmap* Bitmap, Integer X1, Integer Y1, Integer X2, Integer Y2, TColor) {
  if (!Bitmap || Bitmap->PixelFormat() != pf24bit || X2 < X1 || Y2 < Y1) return;
  TIEBitmap mask;
  // The box plus a margin of 5 on each side, so mask column 0 stands for X1 - 5 and the last for
  // X2 + 5.
  mask.Allocate(X2 - X1 + 11, Y2 - Y1 + 11, ie8g);
  mask.Fill(0);
  mask.FillRect(5, 5, X2 - X1 + 7, Y2 - Y1 + 7, 255);
  IEGaussianBlur8Bit(mask, 0, 0, mask.GetWidth() - 1, mask.GetHeight() - 1, 2.5);
  // Clipping to the bitmap only narrows the range, so the mask indexes below stay inside the mask.
  const Integer top = std::max(Y1 - 5, 0), bottom = std::min(Y2 + 5, Bitmap->Height() - 1);
  const Integer left = std::max(X1 - 5, 0), right = std::min(X2 + 5, Bitmap->Width() - 1);
  for (Integer y = top; y <= bottom; ++y) {
    Byte* row = static_cast<Byte*>(Bitmap->ScanLine(y));
    const Byte* m = mask.GetScanline(y - Y1 + 5);
    for (Integer x = left; x <= right; ++x) {
      if (x >= X1 && x < X2 && y >= Y1 && y < Y2) continue;
      // Mask 0 leaves the pixel alone and 255 makes it black; 51 gives 0.8, turning 100 into 80.
      const double factor = 1 - m[x - X1 + 5] / 255.0;
      Byte* p = row + 3 * std::size_t(x);
      for (int c = 0; c < 3; ++c) p[c] = static_cast<Byte>(p[c] * factor);
    }
  }
}

void IEDraw3DFrame(TCanvas* Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2, TColor LightColour,
                   TColor ShadowColour) {
  TPen* pen = Canvas->Pen();
  pen->SetMode(pmCopy);
  pen->SetStyle(psSolid);
  pen->SetColor(LightColour);
  Canvas->MoveTo(X1, Y2);
  Canvas->LineTo(X1, Y1);
  Canvas->LineTo(X2, Y1);
  pen->SetColor(ShadowColour);
  // Starting again at (X1, Y2) leaves that corner in the shadow colour. The pen keeps this colour
  // afterwards, and its width is the caller's.
  Canvas->MoveTo(X1, Y2);
  Canvas->LineTo(X2, Y2);
  Canvas->LineTo(X2, Y1);
}

void IEDrawHintBox(TCanvas* Canvas, Integer& X, Integer& Y, const AnsiString& Text, TFont* Font, TBrush* Brush,
                   std::unique_ptr<TBitmap>& SaveBitmap, Integer ClientWidth, Integer ClientHeight,
                   TColor TopLeftColor, TColor BottomRightColor) {
  Canvas->SetFont(Font);
  Canvas->SetBrush(Brush);
  // The 12 is 6 for the frame's offset plus 3 of padding on either side of the text. Font must be
  // set before measuring.
  const Integer w = Canvas->TextWidth(Text) + 12, h = Canvas->TextHeight(Text) + 12;
  // The far edge is applied last and wins: a box 80 wide in a client of 200 moves from X = 150 to
  // 119, but in a client of 50 X becomes -31.
  X = std::min(std::max(X, 0), ClientWidth - w - 1);
  Y = std::min(std::max(Y, 0), ClientHeight - h - 1);
  if (!SaveBitmap) SaveBitmap = std::make_unique<TBitmap>();
  SaveBitmap->SetPixelFormat(pf24bit);
  SaveBitmap->SetSize(w, h);
  SaveBitmap->Canvas()->CopyMode = SRCCOPY;
  // Must precede the fill, or the saved area would hold the hint itself.
  SaveBitmap->Canvas()->CopyRect(Rect(0, 0, w, h), Canvas, Rect(X, Y, X + w, Y + h));
  Canvas->FillRect(Rect(X + 6, Y + 6, X + w, Y + h));
  IEDraw3DFrame(Canvas, X + 6, Y + 6, X + w - 1, Y + h - 1, TopLeftColor, BottomRightColor);
  Canvas->TextOut(X + 9, Y + 9, Text);
}

void IEGaussianRamp(Integer N, double Low, double High, double* Values, double Sigma) {
  if (N <= 0) return;
  double top = 0;
  for (Integer i = 0; i < N; ++i) {
    const double t = 2.0 * i / N - 1;
    Values[i] = std::exp(-0.5 * Sigma * Sigma * t * t) / (Sigma * std::sqrt(2 * std::numbers::pi));
    top = std::max(top, Values[i]);
  }
  // Dividing by the largest value cancels the constant factor, so only the exponential shapes the
  // ramp.
  for (Integer i = 0; i < N; ++i) Values[i] = Values[i] / top * (High - Low) + Low;
}

void IEDrawSampleStripes(TBitmap* Bitmap, Integer Width, Integer Height) {
  Fill24(Bitmap, Width, Height);
  double levels[4];
  // At t = -1 the exponential is 0.8825, and 0.8825 x 125 + 130 = 240.3, stored as 240.
  IEGaussianRamp(4, 130, 255, levels, 0.5);
  // The Width test keeps a negative width from becoming a huge byte count.
  for (Integer y = 0; y < Height && Width > 0; ++y)
    std::memset(Bitmap->ScanLine(y), static_cast<Byte>(levels[y % 4]), 3 * std::size_t(Width));
}

void IEDrawSampleNoise(TBitmap* Bitmap, Integer Width, Integer Height) {
  Fill24(Bitmap, Width, Height);
  if (Width <= 0 || Height <= 0) return;
  std::vector<double> base(static_cast<std::size_t>(Width));
  IEGaussianRamp(Width, 160, 208, base.data(), 3);
  Byte offset = 0;
  for (Integer y = 0; y < Height; ++y) {
    Byte* p = static_cast<Byte*>(Bitmap->ScanLine(y));
    Integer counter = 0;
    for (Integer x = 0; x < Width; ++x, p += 3) {
      // The threshold is drawn anew for each pixel and is at least 100, so an offset lasts 100
      // pixels or more within a row. It carries over to the next row, while the counter restarts.
      if (++counter > Random(Width) + 100) {
        offset = static_cast<Byte>(Random(11));
        counter = 0;
      }
      p[0] = p[1] = p[2] = static_cast<Byte>(static_cast<Integer>(base[std::size_t(x)]) + offset);
    }
  }
}
