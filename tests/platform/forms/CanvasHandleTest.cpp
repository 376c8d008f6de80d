// Drawing straight on a canvas's handle uses the canvas's font, pen and brush.
#include "FormsTestSupport.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/Graphics.h"

namespace {
class CanvasHandleTest : public FormsTest {};
}  // namespace

TEST_F(CanvasHandleTest, HandleCarriesTheCanvasTools) {
  TBitmap bmp;
  bmp.SetWidth(120);
  bmp.SetHeight(40);
  TCanvas* c = bmp.Canvas();
  c->Font()->SetColor(clRed);
  c->Font()->SetSize(14);
  c->Brush()->SetColor(clBlue);
  HDC dc = c->Handle();
  RECT r{0, 0, 120, 40};
  DrawTextA(dc, "Grain", 5, &r, DT_LEFT | DT_TOP | DT_SINGLELINE);
  Rectangle(dc, 100, 30, 110, 38);
  int red = 0, blue = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      const COLORREF p = ColorToRGB(c->Pixels(x, y));
      red += p == RGB(255, 0, 0);
      blue += p == RGB(0, 0, 255);
    }
  EXPECT_GT(red, 20);
  EXPECT_GT(blue, 20);  // the brush filled the rectangle and the text's background
  // The text is as wide as the canvas measures it.
  SIZE size;
  GetTextExtentPoint32A(dc, "Grain", 5, &size);
  EXPECT_EQ(size.cx, c->TextWidth("Grain"));
}

// A 3 x 2 picture whose red pixels are the transparent colour, copied over a green canvas.
TEST_F(CanvasHandleTest, BrushCopyLeavesTheTransparentColourOutOrGivesItTheBrush) {
  TBitmap glyph;
  glyph.SetPixelFormat(pf24bit);
  glyph.SetSize(3, 2);
  const TColor picture[2][3] = {{clRed, clBlue, clRed}, {clBlack, clRed, clWhite}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) glyph.Canvas()->SetPixel(x, y, picture[y][x]);
  struct Case {
    TBrushStyle Style;
    TColor Brush;
    TColor Expected;  // what the red pixels become
  };
  for (const Case& c : {Case{bsClear, clYellow, clGreen}, Case{bsSolid, clYellow, clYellow}}) {
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(8, 6);
    TCanvas* canvas = bmp.Canvas();
    canvas->Brush()->SetColor(clGreen);
    canvas->FillRect(TRect{0, 0, 8, 6});
    canvas->Brush()->SetColor(c.Brush);
    canvas->Brush()->SetStyle(c.Style);
    canvas->BrushCopy(TRect{2, 3, 5, 5}, &glyph, TRect{0, 0, 3, 2}, clRed);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        const TColor want = picture[y][x] == clRed ? c.Expected : picture[y][x];
        EXPECT_EQ(ColorToRGB(canvas->Pixels(2 + x, 3 + y)), ColorToRGB(want)) << x << "," << y << " style " << c.Style;
      }
    // Nothing outside Dest.
    EXPECT_EQ(ColorToRGB(canvas->Pixels(1, 3)), ColorToRGB(clGreen));
    EXPECT_EQ(ColorToRGB(canvas->Pixels(5, 4)), ColorToRGB(clGreen));
    EXPECT_EQ(ColorToRGB(canvas->Pixels(2, 2)), ColorToRGB(clGreen));
  }
}
