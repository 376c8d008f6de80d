// A metafile written by another program: pstoedit turns a PostScript page of a triangle, a line,
// a circle and a word into EMF (16-bit point shapes and ANSI text), and the picture draws all four
// where the page has them.
#include <cmath>
#include <fstream>

#include "FormsTestSupport.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

using MetafileOtherWritersTest = FormsTest;

namespace {
COLORREF MetafileOtherWritersAt(TBitmap& B, int X, int Y) { return ColorToRGB(B.Canvas()->Pixels(X, Y)); }
}  // namespace

TEST_F(MetafileOtherWritersTest, PstoeditShapesAndTextAllDraw) {
  RequireTools({"pstoedit", "gs"});
  TScratchDir dir;
  // The drawing spans x 20..190 and y 20..180 points: pstoedit's frame.
  std::ofstream(dir / "shapes.ps") << "%!PS\n"
                                      "newpath 20 20 moveto 90 20 lineto 55 80 lineto closepath 1 0 0 setrgbcolor fill\n"
                                      "newpath 110 20 moveto 190 80 lineto 0 0 1 setrgbcolor 2 setlinewidth stroke\n"
                                      "newpath 150 150 30 0 360 arc closepath 0 1 0 setrgbcolor fill\n"
                                      "/Helvetica findfont 24 scalefont setfont 20 160 moveto 0 0 0 setrgbcolor (Word) show\n"
                                      "showpage\n";
  ASSERT_TRUE(Sh("pstoedit -q -f emf " + dir / "shapes.ps" + " " + dir / "shapes.emf"));
  TMetafile mf;
  std::ifstream in(dir / "shapes.emf", std::ios::binary);
  std::vector<Byte> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  mf.LoadFromBits(bytes);
  ASSERT_GT(mf.Width(), 0);
  ASSERT_GT(mf.Height(), 0);
  // Drawn at two pixels a point.
  const int w = 340, h = 320;
  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(w, h);
  bmp.Canvas()->Brush()->SetColor(clWhite);
  bmp.Canvas()->FillRect(Rect(0, 0, w, h));
  bmp.Canvas()->StretchDraw(Rect(0, 0, w, h), &mf);
  if (std::getenv("EMF_KEEP")) bmp.SaveToFile("pstoedit-shapes.bmp");

  // Page points to pixels of the frame.
  auto px = [](double x) { return int(std::lround((x - 20) * 2)); };
  auto py = [](double y) { return int(std::lround((180 - y) * 2)); };
  EXPECT_EQ(MetafileOtherWritersAt(bmp, px(55), py(40)), RGB(255, 0, 0)) << "the triangle's inside";
  EXPECT_EQ(MetafileOtherWritersAt(bmp, px(30), py(70)), RGB(255, 255, 255)) << "outside the triangle";
  EXPECT_EQ(MetafileOtherWritersAt(bmp, px(150), py(150)), RGB(0, 255, 0)) << "the circle's centre";
  EXPECT_EQ(MetafileOtherWritersAt(bmp, px(150), py(175)), RGB(0, 255, 0)) << "inside the circle near its top";
  EXPECT_EQ(MetafileOtherWritersAt(bmp, px(125), py(125)), RGB(255, 255, 255)) << "outside the circle";
  EXPECT_EQ(MetafileOtherWritersAt(bmp, px(150), py(50)), RGB(0, 0, 255)) << "the line's middle";
  // The word: dark ink right of its start and above its baseline, nothing below the baseline
  // farther than a descent.
  int dark = 0;
  for (int y = py(180); y <= py(160); ++y)
    for (int x = px(20); x <= px(90); ++x) {
      const COLORREF c = MetafileOtherWritersAt(bmp, x, y);
      dark += GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128;
    }
  EXPECT_GT(dark, 200) << "the word";
  for (int x = 0; x < px(20) - 2; ++x) EXPECT_EQ(MetafileOtherWritersAt(bmp, x, py(165)), RGB(255, 255, 255)) << x;
}
