// One-pixel lines, dash styles, raster operations of pens, and wide pens.
#include <gtest/gtest.h>

#include <vector>

#include "GdiTestUtil.h"

namespace {

void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

}  // namespace

TEST(GdiLines, ALineExcludesItsLastPoint) {
  // Documented: LineTo draws up to, but not including, the end point.
  Canvas c(5, 3);
  Line(c.dc, 0, 1, 4, 1);
  EXPECT_EQ(c.Picture(), Rows({".....", "####.", "....."}));
  POINT pos;
  GetCurrentPositionEx(c.dc, &pos);
  EXPECT_EQ(pos.x, 4);
  c.Fill(RGB(255, 255, 255));
  Line(c.dc, 4, 2, 0, 2);  // leftwards: the start is drawn, (0, 2) is not
  EXPECT_EQ(c.Picture(), Rows({".....", ".....", ".####"}));
  c.Fill(RGB(255, 255, 255));
  Line(c.dc, 2, 0, 2, 0);
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 0) << "a zero-length line draws nothing";
}

TEST(GdiLines, StepsAlongTheMajorAxisRoundingTiesToTheSmallerCoordinate) {
  struct Case {
    int x0, y0, x1, y1;
    std::vector<POINT> pixels;
  } cases[] = {
      // Slope 1/2: exact minor values 0, .5, 1, 1.5 -> ties at .5 take the smaller y.
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      // The same line drawn backwards: values 2, 1.5, 1, .5 -> 2, 1, 1, 0.
      {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
      // Steep: x is the minor axis.
      {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}}},
      // Diagonal.
      {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}}},
  };
  for (const Case& k : cases) {
    std::vector<POINT> got;
    LineDDA(k.x0, k.y0, k.x1, k.y1,
            [](int x, int y, LPARAM data) { reinterpret_cast<std::vector<POINT>*>(data)->push_back({x, y}); },
            reinterpret_cast<LPARAM>(&got));
    ASSERT_EQ(got.size(), k.pixels.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].x, k.pixels[i].x) << i;
      EXPECT_EQ(got[i].y, k.pixels[i].y) << i;
    }
    // LineTo lights exactly the pixels LineDDA reports.
    Canvas c(5, 4);
    Line(c.dc, k.x0, k.y0, k.x1, k.y1);
    EXPECT_EQ(c.Count(RGB(0, 0, 0)), int(k.pixels.size()));
    for (POINT p : k.pixels) EXPECT_EQ(c.At(p.x, p.y), RGB(0, 0, 0));
  }
}

TEST(GdiLines, CosmeticDashPatternsRunAcrossSegmentsAndFillGapsWhenOpaque) {
  struct Case {
    int style;
    const char* row;  // 30 pixels
  } cases[] = {
      {PS_DOT, "###...###...###...###...###..."},
      {PS_DASH, "##################......######"},
      {PS_DASHDOT, "#########......###......######"},
      {PS_DASHDOTDOT, "#########...###...###...######"},
  };
  for (const Case& k : cases) {
    Canvas c(30, 1);
    HPEN pen = CreatePen(k.style, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(c.dc, pen);
    SetBkMode(c.dc, TRANSPARENT);
    POINT pts[3] = {{0, 0}, {13, 0}, {30, 0}};  // the pattern continues at the joint
    Polyline(c.dc, pts, 3);
    EXPECT_EQ(c.Picture(), Rows({k.row})) << k.style;
    // Opaque: the gaps take the background colour.
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, RGB(255, 0, 0));
    c.Fill(RGB(0, 255, 0));
    Polyline(c.dc, pts, 3);
    std::string want = k.row;
    for (char& ch : want) ch = ch == '.' ? 'r' : '#';
    EXPECT_EQ(c.Picture(), Rows({want.c_str()})) << k.style;
    SelectObject(c.dc, old);
    DeleteObject(pen);
  }
}

TEST(GdiLines, AllSixteenBinaryRasterOperations) {
  // Pen 0x00F0F0 over destination 0x00CCCC (as stored blue/green bytes): each result byte is
  // the operation applied bitwise, so it reads back as a truth table.
  const DWORD p = 0xF0, d = 0xCC;
  for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
    Canvas c(2, 1);
    c.Put(0, 0, RGB(0, d, d));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, p, p));
    HGDIOBJ old = SelectObject(c.dc, pen);
    SetROP2(c.dc, rop);
    Line(c.dc, 0, 0, 1, 0);
    // Rows of the table: (pen, dest) = 11, 10, 01, 00 -> bits 3..0 of rop - 1.
    DWORD want = 0;
    for (int bit = 0; bit < 8; ++bit) {
      int pb = (p >> bit) & 1, db = (d >> bit) & 1;
      want |= DWORD(((rop - 1) >> (pb * 2 + db)) & 1) << bit;
    }
    EXPECT_EQ(GetGValue(c.At(0, 0)), want) << "rop " << rop;
    EXPECT_EQ(GetBValue(c.At(0, 0)), want) << "rop " << rop;
    SelectObject(c.dc, old);
    DeleteObject(pen);
  }
}

TEST(GdiLines, XorLinesUndoThemselves) {
  Canvas c(6, 6);
  SetROP2(c.dc, R2_NOT);
  POINT pts[4] = {{0, 0}, {5, 0}, {5, 5}, {0, 5}};
  Polyline(c.dc, pts, 4);
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 15) << "three segments of five, joints drawn once";
  Polyline(c.dc, pts, 4);
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 0);
}

TEST(GdiLines, WidePensCoverTheirWidthWithCaps) {
  struct Case {
    DWORD style;
    const char* picture;
  } cases[] = {
      // Round caps (the default): a disc of diameter 3 at each end.
      {PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND, "..........\n..######..\n..######..\n..######..\n..........\n"},
      // Flat caps stop at the end points: the covered area [3, 6] holds pixel centres 3..5 by
      // the top-left rule.
      {PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, "..........\n...###....\n...###....\n...###....\n..........\n"},
      // Square caps reach half the width beyond the ends.
      {PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, "..........\n..######..\n..######..\n..######..\n..........\n"},
  };
  LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
  for (const Case& k : cases) {
    Canvas c(10, 5);
    HPEN pen = ExtCreatePen(k.style, 3, &lb, 0, nullptr);
    ASSERT_NE(pen, nullptr);
    HGDIOBJ old = SelectObject(c.dc, pen);
    Line(c.dc, 3, 2, 6, 2);
    EXPECT_EQ(c.Picture(), k.picture) << std::hex << k.style;
    SelectObject(c.dc, old);
    DeleteObject(pen);
  }
  // Wide styled pens from CreatePen draw solid.
  Canvas c(12, 3);
  HPEN wide = CreatePen(PS_DASH, 3, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(c.dc, wide);
  Line(c.dc, 2, 1, 10, 1);
  EXPECT_EQ(c.Picture(), Rows({".###########", ".###########", ".###########"})) << "no gaps, round caps";
  SelectObject(c.dc, old);
  DeleteObject(wide);
}

TEST(GdiLines, FarAwayEndPointsAreClippedWithoutLosingTheDashPhase) {
  // Step i of a dotted line is on when i mod 6 < 3; the line starts 1000000 steps left of the
  // surface, and 1000000 mod 6 = 4, so pixel 0 is step 4 (off) and pixel 2 starts a dot.
  Canvas c(14, 3);
  HPEN dot = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(c.dc, dot);
  SetBkMode(c.dc, TRANSPARENT);
  Line(c.dc, -1000000, 1, 2000000000, 1);
  EXPECT_EQ(c.Picture(), Rows({"..............", "..###...###...", ".............."}));
  // A steep far line crosses the surface where its exact course says.
  c.Fill(RGB(255, 255, 255));
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  Line(c.dc, 5, -2000000000, 5, 2000000000);
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 3);
  EXPECT_EQ(c.At(5, 2), RGB(0, 0, 0));
  // A huge filled polygon fills the surface.
  c.Fill(RGB(255, 255, 255));
  SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  POINT tri[3] = {{-2000000000, -2000000000}, {2000000000, 0}, {-2000000000, 2000000000}};
  Polygon(c.dc, tri, 3);
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 14 * 3);
  SelectObject(c.dc, old);
  DeleteObject(dot);
}

TEST(GdiLines, UserStylesAndAlternatePens) {
  LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
  DWORD style[2] = {2, 1};
  HPEN user = ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &lb, 2, style);
  HPEN alt = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr);
  ASSERT_NE(user, nullptr);
  ASSERT_NE(alt, nullptr);
  EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 3, &lb, 0, nullptr), nullptr) << "cosmetic pens are one pixel wide";
  EXPECT_EQ(GetObjectType(user), DWORD(OBJ_EXTPEN));
  Canvas c(9, 2);
  SetBkMode(c.dc, TRANSPARENT);
  SelectObject(c.dc, user);
  Line(c.dc, 0, 0, 9, 0);
  SelectObject(c.dc, alt);
  Line(c.dc, 0, 1, 9, 1);
  EXPECT_EQ(c.Picture(), Rows({"##.##.##.", "#.#.#.#.#"}));
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  DeleteObject(user);
  DeleteObject(alt);
}

TEST(GdiLines, PolylineToAndPolyPolylineFollowThePoints) {
  Canvas c(5, 5);
  MoveToEx(c.dc, 0, 0, nullptr);
  POINT to[2] = {{4, 0}, {4, 4}};
  EXPECT_TRUE(PolylineTo(c.dc, to, 2));
  POINT pos;
  GetCurrentPositionEx(c.dc, &pos);
  EXPECT_EQ(pos.y, 4) << "PolylineTo moves the current position";
  POINT pts[4] = {{0, 2}, {3, 2}, {0, 4}, {3, 4}};
  DWORD counts[2] = {2, 2};
  EXPECT_TRUE(PolyPolyline(c.dc, pts, counts, 2));
  EXPECT_EQ(c.Picture(), Rows({"#####", "....#", "###.#", "....#", "###.."}));
  DWORD bad[1] = {1};
  EXPECT_FALSE(PolyPolyline(c.dc, pts, bad, 1));
}

TEST(GdiLines, BeziersTakeWholeCurvesAndOnlyTheToFormMoves) {
  Canvas c(9, 5);
  // Control points a third and two thirds along: the curve is the straight line, last point left out.
  POINT straight[4] = {{0, 1}, {3, 1}, {6, 1}, {8, 1}};
  MoveToEx(c.dc, 0, 4, nullptr);
  EXPECT_TRUE(PolyBezier(c.dc, straight, 4));
  POINT pos;
  GetCurrentPositionEx(c.dc, &pos);
  EXPECT_EQ(pos.y, 4) << "PolyBezier leaves the current position";
  POINT to[3] = {{3, 3}, {6, 3}, {8, 3}};
  MoveToEx(c.dc, 0, 3, nullptr);
  EXPECT_TRUE(PolyBezierTo(c.dc, to, 3));
  GetCurrentPositionEx(c.dc, &pos);
  EXPECT_EQ(pos.x, 8) << "PolyBezierTo moves it to the last end point";
  EXPECT_EQ(c.Picture(), Rows({".........", "########.", ".........", "########.", "........."}));
  // Counts that are not whole curves draw nothing.
  c.Fill(RGB(255, 255, 255));
  EXPECT_FALSE(PolyBezier(c.dc, straight, 3));
  EXPECT_FALSE(PolyBezierTo(c.dc, to, 2));
  EXPECT_FALSE(PolyBezier(c.dc, nullptr, 4));
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 0);
}

TEST(GdiLines, AWideDashedLineAcrossTheWholeRangeKeepsItsPhaseWhereItShows) {
  // Up to a billion dashes, nearly all off the canvas: those that show are where the pattern puts
  // them, whether the line starts next to the canvas or far away in the same phase.
  LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
  DWORD style[2] = {2, 2};
  HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 2, &lb, 2, style);
  ASSERT_NE(pen, nullptr);
  const struct {
    int from, to;
    const char* row;
  } cases[] = {{-2000000000, 2000000000, "##..##.."}, {-1, 9, "#..##..#"}, {-1001, 9, "#..##..#"},
               {-1000000001, 2000000000, "#..##..#"}, {-1, 2000000000, "#..##..#"}};
  for (const auto& k : cases) {
    Canvas c(8, 8);
    SelectObject(c.dc, pen);
    Line(c.dc, k.from, 4, k.to, 4);
    EXPECT_EQ(c.Picture(), Rows({"........", "........", "........", k.row, k.row, "........", "........",
                                 "........"}))
        << k.from << " to " << k.to;
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
  }
  DeleteObject(pen);
}
