// Closed shapes and fills: bounds, the top-left rule, fill modes, brushes.
#include <gtest/gtest.h>

#include <cstring>

#include "GdiTestUtil.h"

namespace {

struct Tools {
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  ~Tools() {
    DeleteObject(red);
    DeleteObject(blue);
  }
};

}  // namespace

TEST(GdiShapes, RectangleExcludesRightAndBottomEdges) {
  // Documented: the rectangle drawn excludes the right and bottom edges; with a null pen the
  // filled area is one pixel smaller still.
  Tools t;
  Canvas c(6, 5);
  SelectObject(c.dc, t.red);
  SelectObject(c.dc, t.blue);
  Rectangle(c.dc, 1, 1, 5, 4);
  EXPECT_EQ(c.Picture(), Rows({"......", ".rrrr.", ".rbbr.", ".rrrr.", "......"}));
  c.Fill(RGB(255, 255, 255));
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  Rectangle(c.dc, 1, 1, 5, 4);
  EXPECT_EQ(c.Picture(), Rows({"......", ".bbb..", ".bbb..", "......", "......"}));
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
}

TEST(GdiShapes, PenAndBrushNeverPaintThePixelTwice) {
  // With R2_NOT every pixel written once turns black; a second write would turn it back.
  Canvas c(6, 6);
  SetROP2(c.dc, R2_NOT);
  Rectangle(c.dc, 0, 0, 6, 6);
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 36);
  c.Fill(RGB(255, 255, 255));
  Ellipse(c.dc, 0, 0, 6, 6);
  RECT box{0, 0, 6, 6};
  HRGN e = CreateEllipticRgnIndirect(&box);
  int inside = 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) inside += PtInRegion(e, x, y);
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), inside);
  DeleteObject(e);
}

TEST(GdiShapes, EllipseStaysInsideItsBoxTouchesEverySideAndIsSymmetric) {
  struct Box {
    int l, t, r, b;
  } boxes[] = {{0, 0, 9, 7}, {1, 2, 11, 12}, {0, 0, 2, 2}, {2, 1, 8, 4}};
  for (const Box& k : boxes) {
    Canvas c(14, 14);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    Ellipse(c.dc, k.l, k.t, k.r, k.b);
    bool top = false, bottom = false, left = false, right = false;
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 14; ++x) {
        bool on = c.At(x, y) == RGB(0, 0, 0);
        if (!on) continue;
        EXPECT_TRUE(x >= k.l && x < k.r && y >= k.t && y < k.b) << x << "," << y;
        top |= y == k.t;
        bottom |= y == k.b - 1;
        left |= x == k.l;
        right |= x == k.r - 1;
        EXPECT_EQ(c.At(k.l + k.r - 1 - x, y), RGB(0, 0, 0)) << "mirror of " << x << "," << y;
        EXPECT_EQ(c.At(x, k.t + k.b - 1 - y), RGB(0, 0, 0)) << "flip of " << x << "," << y;
      }
    EXPECT_TRUE(top && bottom && left && right);
  }
}

TEST(GdiShapes, PolygonFillFollowsTheTopLeftRule) {
  // With a null pen, a pixel is filled when its point is inside, or on a left or top edge.
  Canvas c(6, 6);
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  POINT square[4] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
  Polygon(c.dc, square, 4);
  EXPECT_EQ(c.Picture(), Rows({"......", ".###..", ".###..", ".###..", "......", "......"}));
  c.Fill(RGB(255, 255, 255));
  POINT tri[3] = {{0, 0}, {4, 0}, {0, 4}};  // the diagonal edge is a right edge
  Polygon(c.dc, tri, 3);
  EXPECT_EQ(c.Picture(), Rows({"####..", "###...", "##....", "#.....", "......", "......"}));
  // With the pen, the closed outline includes the vertices.
  c.Fill(RGB(255, 255, 255));
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  Polygon(c.dc, square, 4);
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 16);
}

TEST(GdiShapes, FillModesDecideTheCentreOfAStar) {
  // A five-pointed star drawn in one stroke: its centre winds twice.
  POINT star[5] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  for (int mode : {ALTERNATE, WINDING}) {
    Canvas c(21, 20);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    SetPolyFillMode(c.dc, mode);
    Polygon(c.dc, star, 5);
    EXPECT_EQ(c.At(10, 10), mode == WINDING ? RGB(0, 0, 0) : RGB(255, 255, 255)) << mode;
    EXPECT_EQ(c.At(10, 3), RGB(0, 0, 0)) << "a point of the star";
  }
}

TEST(GdiShapes, PieAndChordKeepTheirPartOfTheEllipse) {
  Canvas c(10, 10);
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  // Counterclockwise from the right (3 o'clock) to the top (12 o'clock): the upper right quarter.
  Pie(c.dc, 0, 0, 11, 11, 10, 5, 5, 0);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      if (c.At(x, y) == RGB(0, 0, 0)) {
        EXPECT_TRUE(x >= 5 && y <= 5) << x << "," << y;
      }
  EXPECT_EQ(c.At(7, 3), RGB(0, 0, 0));
  // Clockwise arcs swap the ends: now the other three quarters.
  c.Fill(RGB(255, 255, 255));
  SetArcDirection(c.dc, AD_CLOCKWISE);
  Pie(c.dc, 0, 0, 11, 11, 10, 5, 5, 0);
  EXPECT_EQ(c.At(7, 3), RGB(255, 255, 255));
  EXPECT_EQ(c.At(2, 2), RGB(0, 0, 0));
  EXPECT_EQ(c.At(7, 7), RGB(0, 0, 0));
  SetArcDirection(c.dc, AD_COUNTERCLOCKWISE);
  // A chord from left to right through the top keeps the upper half.
  c.Fill(RGB(255, 255, 255));
  Chord(c.dc, 0, 0, 11, 11, 10, 5, 0, 5);
  EXPECT_EQ(c.At(5, 2), RGB(0, 0, 0));
  EXPECT_EQ(c.At(5, 8), RGB(255, 255, 255));
}

TEST(GdiShapes, FillRectIgnoresTheMixModeAndExcludesTheEdges) {
  Tools t;
  Canvas c(5, 4);
  SetROP2(c.dc, R2_XORPEN);
  RECT r{1, 1, 4, 3};
  FillRect(c.dc, &r, t.blue);
  EXPECT_EQ(c.Picture(), Rows({".....", ".bbb.", ".bbb.", "....."}));
  c.Fill(RGB(255, 255, 255));
  RECT all{0, 0, 5, 4};
  FrameRect(c.dc, &all, t.blue);
  EXPECT_EQ(c.Picture(), Rows({"bbbbb", "b...b", "b...b", "bbbbb"}));
  InvertRect(c.dc, &r);
  EXPECT_EQ(c.Picture(), Rows({"bbbbb", "b###b", "b###b", "bbbbb"}));
}

TEST(GdiShapes, HatchBrushesLeaveTheirBackgroundWhenTransparent) {
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 0, 0));
  Canvas c(9, 9, RGB(0, 255, 0));
  RECT r{0, 0, 9, 9};
  SetBkColor(c.dc, RGB(255, 255, 255));
  FillRect(c.dc, &r, hatch);
  EXPECT_EQ(c.Count(RGB(0, 255, 0)), 0) << "opaque: background colour in the gaps";
  EXPECT_EQ(c.At(0, 5), RGB(0, 0, 0));
  EXPECT_EQ(c.At(1, 1), RGB(255, 255, 255));
  c.Fill(RGB(0, 255, 0));
  SetBkMode(c.dc, TRANSPARENT);
  FillRect(c.dc, &r, hatch);
  EXPECT_EQ(c.At(1, 1), RGB(0, 255, 0));
  EXPECT_EQ(c.At(8, 0), RGB(0, 0, 0)) << "the pattern repeats every 8 pixels";
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 9 + 9 + 9 + 9 - 4) << "lines at x and y = 0 and 8";
  DeleteObject(hatch);
}

TEST(GdiShapes, PatternBrushesTileFromTheBrushOrigin) {
  // A 2 x 2 monochrome pattern: 0 bits take the text colour, 1 bits the background colour.
  WORD rows[2] = {0x0040, 0x0080};  // row 0: 01, row 1: 10
  HBITMAP pat = CreateBitmap(2, 2, 1, 1, rows);
  HBRUSH brush = CreatePatternBrush(pat);
  DeleteObject(pat);  // the brush keeps its own copy
  Canvas c(4, 2);
  SetTextColor(c.dc, RGB(255, 0, 0));
  SetBkColor(c.dc, RGB(0, 0, 255));
  RECT r{0, 0, 4, 2};
  FillRect(c.dc, &r, brush);
  EXPECT_EQ(c.Picture(), Rows({"rbrb", "brbr"}));
  SetBrushOrgEx(c.dc, 1, 0, nullptr);
  FillRect(c.dc, &r, brush);
  EXPECT_EQ(c.Picture(), Rows({"brbr", "rbrb"}));
  DeleteObject(brush);
}

TEST(GdiShapes, DCBrushAndDCPenTakeTheirColourFromTheDC) {
  Canvas c(4, 4);
  SelectObject(c.dc, GetStockObject(DC_BRUSH));
  SelectObject(c.dc, GetStockObject(DC_PEN));
  SetDCBrushColor(c.dc, RGB(0, 255, 0));
  SetDCPenColor(c.dc, RGB(255, 0, 0));
  Rectangle(c.dc, 0, 0, 4, 4);
  EXPECT_EQ(c.Picture(), Rows({"rrrr", "rggr", "rggr", "rrrr"}));
}

TEST(GdiShapes, InsideFramePensKeepTheirWidthInsideTheBox) {
  HPEN pen = CreatePen(PS_INSIDEFRAME, 3, RGB(0, 0, 0));
  Canvas c(12, 12);
  SelectObject(c.dc, pen);
  SelectObject(c.dc, GetStockObject(NULL_BRUSH));
  Rectangle(c.dc, 2, 2, 10, 10);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      if (c.At(x, y) == RGB(0, 0, 0)) {
        EXPECT_TRUE(x >= 2 && x < 10 && y >= 2 && y < 10) << x << "," << y;
      }
  EXPECT_EQ(c.At(2, 6), RGB(0, 0, 0));
  EXPECT_EQ(c.At(4, 6), RGB(0, 0, 0)) << "three pixels thick";
  EXPECT_EQ(c.At(5, 6), RGB(255, 255, 255));
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

TEST(GdiShapes, RoundRectRoundsOnlyItsCorners) {
  Canvas c(10, 8);
  SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  RoundRect(c.dc, 0, 0, 11, 9, 4, 4);  // the null pen fills one pixel less: 10 x 8
  EXPECT_EQ(c.At(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(c.At(9, 7), RGB(255, 255, 255));
  EXPECT_EQ(c.At(0, 4), RGB(0, 0, 0));
  EXPECT_EQ(c.At(5, 0), RGB(0, 0, 0));
  EXPECT_EQ(c.At(9, 4), RGB(0, 0, 0));
}

TEST(GdiShapes, PolyPolygonFillsEveryPolygonWithTheFillMode) {
  Canvas c(8, 4);
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  // An outer square and an inner one in the same direction: a hole only in alternate mode.
  POINT pts[8] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {3, 1}, {3, 3}, {1, 3}};
  INT counts[2] = {4, 4};
  PolyPolygon(c.dc, pts, counts, 2);
  EXPECT_EQ(c.Picture(), Rows({"####....", "#..#....", "#..#....", "####...."}));
  SetPolyFillMode(c.dc, WINDING);
  PolyPolygon(c.dc, pts, counts, 2);
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 16);
}

TEST(GdiShapes, DibPatternBrushesCarryTheirOwnColours) {
  struct {
    BITMAPINFOHEADER h{};
    DWORD px[2] = {0x00FF0000, 0x000000FF};  // bottom-up 2 x 1: red, blue
  } packed;
  packed.h.biWidth = 2;
  packed.h.biHeight = 1;
  packed.h.biBitCount = 32;
  HBRUSH b = CreateDIBPatternBrushPt(&packed, DIB_RGB_COLORS);
  ASSERT_NE(b, nullptr);
  Canvas c(4, 1);
  RECT r{0, 0, 4, 1};
  FillRect(c.dc, &r, b);
  EXPECT_EQ(c.Picture(), Rows({"rbrb"}));
  DeleteObject(b);
}

TEST(GdiShapes, PalettesAndNearestColours) {
  PALETTEENTRY e[3] = {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}};
  struct {
    WORD version = 0x300, count = 3;
    PALETTEENTRY entries[3];
  } lp;
  std::memcpy(lp.entries, e, sizeof e);
  HPALETTE pal = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
  ASSERT_NE(pal, nullptr);
  EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(10, 200, 30)), 1u);
  EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 3u);
  // An 8-bit section built from palette indexes takes the selected palette's colours.
  Canvas c(1, 1);
  EXPECT_EQ(SelectPalette(c.dc, pal, FALSE), GetStockObject(DEFAULT_PALETTE));
  struct {
    BITMAPINFOHEADER h{};
    WORD idx[256] = {2, 0};
  } bi;
  bi.h.biWidth = 1;
  bi.h.biHeight = 1;
  bi.h.biBitCount = 8;
  bi.h.biClrUsed = 2;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(c.dc, reinterpret_cast<BITMAPINFO*>(&bi), DIB_PAL_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  static_cast<Byte*>(bits)[0] = 0;
  HDC mdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mdc, dib);
  EXPECT_EQ(GetPixel(mdc, 0, 0), RGB(0, 0, 255)) << "entry 0 of the table is palette index 2";
  EXPECT_EQ(GetNearestColor(mdc, RGB(250, 10, 10)), RGB(255, 0, 0));
  SelectObject(mdc, old);
  DeleteDC(mdc);
  DeleteObject(dib);
  SelectPalette(c.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteObject(pal);
}

TEST(GdiShapes, ArcDrawsOnlyItsPartOfTheOutlineAndArcToJoinsIt) {
  Canvas full(11, 11), part(11, 11);
  SelectObject(full.dc, GetStockObject(NULL_BRUSH));
  Ellipse(full.dc, 0, 0, 11, 11);
  Arc(part.dc, 0, 0, 11, 11, 10, 5, 5, 0);  // upper right quarter, counterclockwise
  int n = 0;
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 11; ++x) {
      if (part.At(x, y) != RGB(0, 0, 0)) continue;
      ++n;
      EXPECT_EQ(full.At(x, y), RGB(0, 0, 0)) << "arc pixels lie on the ellipse outline";
      EXPECT_TRUE(x >= 5 && y <= 5) << x << "," << y;
    }
  EXPECT_GE(n, 6);
  // ArcTo draws a line from the current position to the arc's start, then leaves the position
  // at the arc's end.
  Canvas c(11, 11);
  MoveToEx(c.dc, 10, 10, nullptr);
  ArcTo(c.dc, 0, 0, 11, 11, 10, 5, 5, 0);
  EXPECT_EQ(c.At(10, 8), RGB(0, 0, 0)) << "the joining line";
  POINT pos;
  GetCurrentPositionEx(c.dc, &pos);
  EXPECT_EQ(pos.x, 5);
  EXPECT_EQ(pos.y, 0);
}
