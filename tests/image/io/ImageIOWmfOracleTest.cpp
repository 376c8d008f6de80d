// Windows metafiles built record by record, rendered by the component and by libwmf's wmf2gd, and
// compared shape by shape: where each colour lands, within a pixel or two.
//
// The tolerance: every pixel of a shape's colour in one picture has a pixel of the same colour at most
// one pixel away (8-neighbour steps) in the other, both ways; two for ellipses. Neither renderer
// smooths edges, but they round coordinates and place pen pixels differently (wmf2gd draws a
// rectangle's right and bottom edges one pixel further out), so edges may move by one pixel. wmf2gd
// draws an ellipse around a whole-pixel centre with whole semi-axes, truncated (78 pixels across for
// a box 80 units wide, where the box's own 80 pixels are filled here), so an ellipse's edge may move
// by two. A missing, moved, resized or hollow shape, or a wrong colour, is further off than that.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <vector>

#include "IOFileChecks.h"
#include "image/io/IEFormatRegistry.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"
#include "tests/platform/gdi/WmfBuilder.h"

namespace {

constexpr int PictureW = 160, PictureH = 100;

// A new object takes the first free slot of the file's table: each shape creates its brush (slot 0)
// and pen (slot 1), selects them and deletes them after drawing.
void Tools(WmfBuilder& B, COLORREF BrushColor, COLORREF PenColor, int BrushStyle = BS_SOLID) {
  B.RecColor(0x02FC, BrushColor, {BrushStyle}, {0}).Rec(0x012D, {0});
  B.RecColor(0x02FA, PenColor, {PS_SOLID, 1, 0}, {}).Rec(0x012D, {1});
}
void Release(WmfBuilder& B) { B.Rec(0x01F0, {0}).Rec(0x01F0, {1}); }
void ImageIOWmfOracleRectangle(WmfBuilder& B, int L, int T, int R, int Bottom) { B.Rec(0x041B, {Bottom, R, T, L}); }
void ImageIOWmfOracleEllipse(WmfBuilder& B, int L, int T, int R, int Bottom) { B.Rec(0x0418, {Bottom, R, T, L}); }
void Line(WmfBuilder& B, int X1, int Y1, int X2, int Y2) { B.Rec(0x0214, {Y1, X1}).Rec(0x0213, {Y2, X2}); }

struct WmfCase {
  const char* Name;
  bool Placeable;
  int OrgX, OrgY, ExtX, ExtY;  // the window; a placeable file's box is the same
  std::function<void(WmfBuilder&)> Draw;
  std::vector<COLORREF> Colors;
  int Tolerance = 1;
  // wmf2gd draws an ellipse's outline but leaves it unfilled: its filled area is then the inside of
  // the outline, row by row.
  bool FillOracleRows = false;
};
void PrintTo(const WmfCase& Case, std::ostream* Out) { *Out << Case.Name; }

const COLORREF Red = RGB(255, 0, 0), Green = RGB(0, 160, 0), Blue = RGB(0, 0, 255), Black = RGB(0, 0, 0),
               Yellow = RGB(255, 220, 0), Purple = RGB(128, 0, 128);

const WmfCase WmfCases[] = {
    {"filled rectangle", true, 0, 0, 160, 100,
     [](WmfBuilder& b) {
       Tools(b, Red, Red), ImageIOWmfOracleRectangle(b, 10, 10, 50, 60), Release(b);
     },
     {Red}},
    {"rectangle with an outline of another colour", true, 0, 0, 160, 100,
     [](WmfBuilder& b) {
       Tools(b, Yellow, Black), ImageIOWmfOracleRectangle(b, 30, 20, 130, 80), Release(b);
     },
     {Yellow, Black}},
    {"filled ellipse", true, 0, 0, 160, 100,
     [](WmfBuilder& b) {
       Tools(b, Blue, Blue), ImageIOWmfOracleEllipse(b, 70, 30, 150, 90), Release(b);
     },
     {Blue}, 2, true},
    {"hollow ellipse", true, 0, 0, 160, 100,
     [](WmfBuilder& b) {
       Tools(b, 0, Purple, BS_NULL), ImageIOWmfOracleEllipse(b, 20, 10, 100, 90), Release(b);
     },
     {Purple}, 2},
    {"polygon", true, 0, 0, 160, 100,
     [](WmfBuilder& b) {
       Tools(b, Green, Green);
       b.Rec(0x0324, {4, 20, 90, 60, 20, 140, 40, 100, 95});
       Release(b);
     },
     {Green}},
    {"lines", true, 0, 0, 160, 100,
     [](WmfBuilder& b) {
       Tools(b, 0, Black, BS_NULL), Line(b, 5, 5, 155, 5), Line(b, 80, 10, 80, 95), Line(b, 10, 20, 70, 90);
       Release(b);
       Tools(b, 0, Red, BS_NULL), b.Rec(0x0325, {3, 100, 90, 150, 20, 150, 90}), Release(b);
     },
     {Black, Red}},
    {"shapes in a file without the placeable header", false, 0, 0, 160, 100,
     [](WmfBuilder& b) {
       Tools(b, Red, Red), ImageIOWmfOracleRectangle(b, 10, 10, 50, 60), Release(b);
       Tools(b, 0, Black, BS_NULL), Line(b, 60, 95, 150, 95), Release(b);
       Tools(b, Green, Green), b.Rec(0x0324, {3, 70, 80, 110, 10, 150, 80}), Release(b);
     },
     {Red, Black, Green}},
    // Window units twice the pixel, from an origin away from (0, 0).
    {"window origin and extent", true, 1000, -500, 320, 200,
     [](WmfBuilder& b) {
       Tools(b, Red, Red), ImageIOWmfOracleRectangle(b, 1020, -480, 1100, -380), Release(b);
       Tools(b, Blue, Blue), b.Rec(0x0324, {3, 1140, -320, 1300, -320, 1220, -460}), Release(b);
     },
     {Red, Blue}},
};

class ImageIOWmfOracleTest : public ::testing::TestWithParam<WmfCase> {
 protected:
  void SetUp() override {
    RequireTools({"wmf2gd", "convert"});
    BuildFormatRegistry();
  }
  TScratchDir Dir;
};

using TMask = std::vector<bool>;  // PictureW x PictureH, rows top-down

TMask ColorMask(const TBytes& Rgb, COLORREF Color, bool FillRows) {
  TMask m(std::size_t(PictureW * PictureH), false);
  for (int y = 0; y < PictureH; ++y) {
    int first = PictureW, last = -1;
    for (int x = 0; x < PictureW; ++x) {
      const Byte* p = &Rgb[std::size_t((y * PictureW + x) * 3)];
      if (p[0] == GetRValue(Color) && p[1] == GetGValue(Color) && p[2] == GetBValue(Color)) {
        m[std::size_t(y * PictureW + x)] = true;
        first = std::min(first, x), last = std::max(last, x);
      }
    }
    if (FillRows)
      for (int x = first; x <= last; ++x) m[std::size_t(y * PictureW + x)] = true;
  }
  return m;
}

// The first pixel of A with no pixel of B at most Reach pixels away; empty when there is none.
std::string Stray(const TMask& A, const TMask& B, int Reach) {
  for (int y = 0; y < PictureH; ++y)
    for (int x = 0; x < PictureW; ++x) {
      if (!A[std::size_t(y * PictureW + x)]) continue;
      bool near = false;
      for (int dy = -Reach; dy <= Reach && !near; ++dy)
        for (int dx = -Reach; dx <= Reach && !near; ++dx) {
          const int nx = x + dx, ny = y + dy;
          near = nx >= 0 && ny >= 0 && nx < PictureW && ny < PictureH && B[std::size_t(ny * PictureW + nx)];
        }
      if (!near) return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  return {};
}

TEST_P(ImageIOWmfOracleTest, ShapesLandWhereWmf2GdDrawsThem) {
  const WmfCase& c = GetParam();
  WmfBuilder b;
  b.Rec(0x020B, {c.OrgY, c.OrgX}).Rec(0x020C, {c.ExtY, c.ExtX});
  // wmf2gd sizes its picture to the drawing's bounds: a white frame over the whole window makes them
  // the window's.
  Tools(b, RGB(255, 255, 255), RGB(255, 255, 255));
  ImageIOWmfOracleRectangle(b, c.OrgX, c.OrgY, c.OrgX + c.ExtX, c.OrgY + c.ExtY), Release(b);
  c.Draw(b);
  const std::string wmf = Dir / "shapes.wmf";
  WriteFile(wmf, c.Placeable ? b.Build(true, {c.OrgX, c.OrgY, c.OrgX + c.ExtX, c.OrgY + c.ExtY},
                                       96 * c.ExtX / PictureW)
                             : b.Build());
  const std::string png = Dir / "oracle.png";
  ASSERT_TRUE(Sh("wmf2gd --maxwidth=" + std::to_string(PictureW) + " --maxheight=" + std::to_string(PictureH) +
                 " --maxsize -o '" + png + "' '" + wmf + "'"));
  ASSERT_EQ(MagickSize(png), std::make_pair(PictureW, PictureH));
  const TBytes oracle = MagickRGB(png);

  TIEImageIO io(nullptr);
  io.SetBackground(clWhite);
  io.LoadFromFile(wmf);
  ASSERT_FALSE(io.Aborting);
  TIEBitmap& image = *io.TargetImage();
  ASSERT_EQ(image.GetWidth(), PictureW);
  ASSERT_EQ(image.GetHeight(), PictureH);
  const TBytes ours = ImageRGB(image);

  for (COLORREF color : c.Colors) {
    SCOPED_TRACE("colour " + std::to_string(GetRValue(color)) + "," + std::to_string(GetGValue(color)) + "," +
                 std::to_string(GetBValue(color)));
    const TMask expected = ColorMask(oracle, color, c.FillOracleRows);
    const TMask actual = ColorMask(ours, color, false);
    ASSERT_NE(std::count(expected.begin(), expected.end(), true), 0) << "wmf2gd drew nothing in this colour";
    EXPECT_EQ(Stray(actual, expected, c.Tolerance), "") << "ours, with nothing of wmf2gd's within " << c.Tolerance;
    EXPECT_EQ(Stray(expected, actual, c.Tolerance), "") << "wmf2gd's, with nothing of ours within " << c.Tolerance;
  }
  // Nothing but the shapes' colours on the white.
  std::vector<COLORREF> allowed = c.Colors;
  allowed.push_back(RGB(255, 255, 255));
  for (std::size_t i = 0; i < ours.size(); i += 3) {
    const COLORREF px = RGB(ours[i], ours[i + 1], ours[i + 2]);
    ASSERT_NE(std::find(allowed.begin(), allowed.end(), px), allowed.end())
        << "pixel (" << i / 3 % PictureW << ", " << i / 3 / PictureW << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ImageIOWmfOracleTest, ::testing::ValuesIn(WmfCases),
                         [](const ::testing::TestParamInfo<WmfCase>& Info) {
                           std::string name = Info.param.Name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
