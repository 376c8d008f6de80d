#pragma once
// A chart canvas drawing on a 24-bit bitmap, with the canvas layer started and its bindings in the
// state a test asks for.
#include <gtest/gtest.h>

#include <string>

#include "chart/Canvas3D.h"
#include "chart/PlotConst.h"

// Starts the message table and the canvas unit for each test; NoBindings clears the bound system
// functions so the fallbacks run.
class ChartCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlotAssignMessages();
    PlotCanvasInitialization();
  }
  void TearDown() override {
    PlotCanvasFinalization();
    PlotClearMessages();
  }
  static void NoBindings() {
    BoundSetDCBrushColor = nullptr;
    BoundAlphaBlend = nullptr;
    UseAlphaBlend = false;
  }
};

// A white bitmap of W x H with an unbuffered canvas drawing on it.
struct BitmapCanvas {
  TBitmap bitmap;
  TPlotCanvas3D canvas;
  BitmapCanvas(int W, int H) {
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(W, H);
    canvas.SetBufferedDisplay(false);
    canvas.SetReferenceCanvas(bitmap.Canvas());
    canvas.ResetState();
  }
  COLORREF At(int X, int Y) { return ColorToRGB(bitmap.Canvas()->Pixels(X, Y)); }
};

// Pixels of a bitmap as text: '.' white, '#' black, 'r', 'g', 'b' pure colours, '?' anything else.
inline std::string Picture(TBitmap& B) {
  std::string s;
  for (int y = 0; y < B.Height(); ++y) {
    for (int x = 0; x < B.Width(); ++x) {
      switch (ColorToRGB(B.Canvas()->Pixels(x, y))) {
        case RGB(255, 255, 255): s += '.'; break;
        case RGB(0, 0, 0): s += '#'; break;
        case RGB(255, 0, 0): s += 'r'; break;
        case RGB(0, 255, 0): s += 'g'; break;
        case RGB(0, 0, 255): s += 'b'; break;
        default: s += '?'; break;
      }
    }
    s += '\n';
  }
  return s;
}
