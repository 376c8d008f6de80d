// The legend's check buttons: a 13 x 13 system button, ticked when checked, round or square.
#include "ChartTestSupport.h"
#include "chart/legend/PlotCheckButton.h"

namespace {

std::string Drawn(bool Checked, bool CheckBox) {
  TBitmap B;
  B.SetPixelFormat(pf24bit);
  B.SetSize(20, 20);
  B.Canvas()->Brush()->SetColor(clWhite);
  B.Canvas()->FillRect(TRect{0, 0, 20, 20});
  DrawCheckButton(3, 4, B.Canvas(), Checked, clRed, CheckBox);
  return Picture(B);
}

}  // namespace

TEST(ChartCheckButton, DrawsInsideItsSquareAndShowsTheCheck) {
  const std::string Box = Drawn(false, true), Ticked = Drawn(true, true);
  const std::string Radio = Drawn(false, false), Dot = Drawn(true, false);
  EXPECT_NE(Box, Ticked);
  EXPECT_NE(Radio, Dot);
  EXPECT_NE(Box, Radio);
  for (const std::string* P : {&Box, &Ticked, &Radio, &Dot}) {
    // Outside the 13 x 13 square at (3, 4) nothing changes.
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        if (x < 3 || x >= 16 || y < 4 || y >= 17) { EXPECT_EQ((*P)[size_t(y * 21 + x)], '.') << x << "," << y << "\n" << *P; }
    EXPECT_NE(P->find_first_not_of(".\n"), std::string::npos);
  }
}
