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
