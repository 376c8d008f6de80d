/*
 * Checks that a brush-filled rectangle reaches the bitmap behind the canvas.
 */
#include "ChartTestSupport.h"

TEST_F(ChartCanvasTest, DrawsARectangle) {
  BitmapCanvas c(10, 10);
  c.canvas.Brush->SetColor(clRed);
  c.canvas.Rectangle(2, 2, 8, 8);
  EXPECT_EQ(c.At(5, 5), RGB(255, 0, 0));
}
