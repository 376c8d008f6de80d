// The base painter's shared drawing: arrows, drop-down arrow, buttons, group expand chevrons, step
// glyph, clock face and the default values of the interface.
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "PainterSurface.h"
#include "controls/framework/painters/StandardPainters.h"

namespace {

// The tests draw with the base painter onto small surfaces and then check single pixels, counts of
// one colour, or a character picture of the result. A surface starts out filled with kUntouched,
// so a pixel still in that colour was not painted. Base() hands out the base class's own instance,
// so the tests see what a derived painter gets where it overrides nothing.
class CustomPainterTest : public FrameworkTest {
 protected:
  const TuiCustomLookAndFeelPainter* Base() const { return TuiCustomLookAndFeelPainter::Instance(); }
};

TEST_F(CustomPainterTest, ArrowPointsForEachOrientationAndTheSquaredRectangle) {
  // The expected points stand in the order ComputeArrowPoints writes them: P1 is the tip, P0 and
  // P2 are the ends of the base. A changed order fails here even if the triangle would look the
  // same.
  struct TCase {
    TRect R;
    TuiArrowOrientation Orientation;
    TPoint P0, P1, P2;
  };
  const TCase cases[] = {
      {{0, 0, 16, 16}, aoDown, {10, 6}, {7, 9}, {4, 6}},
      {{0, 0, 16, 16}, aoUp, {4, 9}, {7, 6}, {10, 9}},
      // s = 4: four wide, seven high; y0 = MulDiv(9, 1, 2) rounds 4.5 away from zero.
      {{0, 0, 16, 16}, aoLeft, {9, 11}, {6, 8}, {9, 5}},
      {{0, 0, 16, 16}, aoRight, {6, 5}, {9, 8}, {6, 11}},
      // 20 x 10 is squared to (5, 0, 15, 10) first: s = 3.
      {{0, 0, 20, 10}, aoDown, {11, 4}, {9, 6}, {7, 4}},
  };
  for (const TCase& c : cases) {
    TPoint P[3];
    TuiCustomLookAndFeelPainter::ComputeArrowPoints(c.R, P, c.Orientation, true, 0);
    // The message carries the orientation only, and the first and last cases are both aoDown; the
    // expected values tell those two apart.
    EXPECT_EQ(P[0].x, c.P0.x) << c.Orientation;
    EXPECT_EQ(P[0].y, c.P0.y) << c.Orientation;
    EXPECT_EQ(P[1].x, c.P1.x) << c.Orientation;
    EXPECT_EQ(P[1].y, c.P1.y) << c.Orientation;
    EXPECT_EQ(P[2].x, c.P2.x) << c.Orientation;
    EXPECT_EQ(P[2].y, c.P2.y) << c.Orientation;
  }
}

TEST_F(CustomPainterTest, DownArrowFillsItsTriangle) {
  TPainterSurface s(16, 16);
  Base()->PaintArrow(s.Canvas.get(), TRect{0, 0, 16, 16}, aoDown, clBlack);
  // The window starts one pixel outside the triangle on every side, so a stray row or column next
  // to it would show. Its second row is surface row 6, columns 4 to 10, and the tip is at (7, 9),
  // the points the first case above expects.
  EXPECT_EQ(s.Picture(TRect{3, 5, 12, 11}, {{'#', clBlack}, {'.', kUntouched}}),
            PictureRows({".........",
                         ".#######.",
                         "..#####..",
                         "...###...",
                         "....#....",
                         "........."}));
}

TEST_F(CustomPainterTest, DropDownArrowIsAlwaysOddWide) {
  // Both widths give the same arrow, five wide and three high; an odd width lets it end in a
  // single tip pixel.
  for (int width : {10, 8}) {
    TPainterSurface s(width, 10);
    Base()->DrawDropDownArrow(s.Canvas.get(), TRect{0, 0, width, 10}, clBlack);
    const TRect b = s.BoundsOf(clBlack);
    EXPECT_EQ(b.right - b.left, 5) << width;
    EXPECT_EQ(b.bottom - b.top, 3) << width;
  }
}

TEST_F(CustomPainterTest, TransparentBackgroundWithoutBitmapLeavesTheCanvas) {
  TPainterSurface s(8, 8);
  // The transparent call has to come first: it must leave all 64 pixels alone, and the surface is
  // not refilled before the opaque call paints 8 x 4 = 32 of them.
  Base()->FillBackground(s.Canvas.get(), TRect{0, 0, 8, 8}, true, clRed, nullptr);
  EXPECT_EQ(s.Count(kUntouched), 64);
  Base()->FillBackground(s.Canvas.get(), TRect{0, 0, 8, 4}, false, clRed, nullptr);
  EXPECT_EQ(s.Count(clRed), 32);
}

TEST_F(CustomPainterTest, FocusBoundsKeepARectangleTooSmallToShrink) {
  const TRect narrow{0, 0, 8, 20}, wide{0, 0, 10, 20};
  // The sides move in by 4 each. A width of 8 would leave nothing, so that rectangle comes back
  // unchanged, while a width of 10 leaves columns 4 to 6.
  const TRect a = Base()->ButtonFocusBounds(nullptr, narrow), b = Base()->ButtonFocusBounds(nullptr, wide);
  EXPECT_TRUE(EqualRect(&a, &narrow));
  EXPECT_EQ(b.left, 4);
  EXPECT_EQ(b.right, 6);
}

TEST_F(CustomPainterTest, ButtonOfOddHeightBelowEighteenCentresItsCaptionOnePixelHigher) {
  // 15 high: the bottom drops to height 14, then the top rises to height 15 again.
  TPainterSurface painted(40, 15), expected(40, 15);
  // With clDefault for both colours the button falls back to clBtnFace and clBtnText, the colours
  // the expected surface is built with by hand.
  Base()->PaintButton(painted.Canvas.get(), TRect{0, 0, 40, 15}, "Ok", bpsNormal, true, clDefault, clDefault, false);
  expected.Canvas->FillRect(TRect{0, 0, 40, 15}, clBtnFace);
  expected.Canvas->Font()->SetColor(clBtnText);
  // A clear brush keeps DrawText from painting a background box behind the letters.
  expected.Canvas->Brush()->SetStyle(bsClear);
  // The same 15 pixels of height as the button, moved from 0..15 to -1..14, so a vertically
  // centred caption lands one row higher.
  expected.Canvas->DrawText("Ok", TRect{0, -1, 40, 14}, TuiTextFlags(612));
  // Without this check two pictures that both lack a caption would count as equal.
  EXPECT_GT(painted.Count(clBtnText), 0);
  EXPECT_EQ(painted.Picture(TRect{0, 0, 40, 15}, {{'#', clBtnText}}),
            expected.Picture(TRect{0, 0, 40, 15}, {{'#', clBtnText}}));
}

TEST_F(CustomPainterTest, GroupExpandChevronsPointDownWhenCollapsedAndTheStandardPainterDrawsThemFlat) {
  TPainterSurface s(15, 15);
  Base()->DrawGroupExpandButton(s.Canvas.get(), TRect{0, 0, 15, 15}, false, bpsNormal);
  EXPECT_EQ(s.Picture(TRect{4, 3, 11, 12}, {{'#', clBtnText}, {'.', clBtnFace}}),
            PictureRows({".......",
                         "##...##",
                         ".##.##.",
                         "..###..",
                         "...#...",
                         "##...##",
                         ".##.##.",
                         "..###..",
                         "...#..."}));
  TPainterSurface expanded(15, 15);
  // Expanded is the collapsed picture turned upside down: the pair now fills rows 3 to 10 of the
  // surface instead of 4 to 11, so the blank row moves from the top of the window to the bottom.
  Base()->DrawGroupExpandButton(expanded.Canvas.get(), TRect{0, 0, 15, 15}, true, bpsNormal);
  EXPECT_EQ(expanded.Picture(TRect{4, 3, 11, 12}, {{'#', clBtnText}, {'.', clBtnFace}}),
            PictureRows({"...#...",
                         "..###..",
                         ".##.##.",
                         "##...##",
                         "...#...",
                         "..###..",
                         ".##.##.",
                         "##...##",
                         "......."}));

  TPainterSurface standard(15, 15), flat(15, 15);
  TuiStandardLookAndFeelPainter::Instance()->DrawGroupExpandButton(standard.Canvas.get(), TRect{0, 0, 15, 15}, false,
                                                                   bpsNormal);
  TuiFlatLookAndFeelPainter::Instance()->DrawGroupExpandButton(flat.Canvas.get(), TRect{0, 0, 15, 15}, false,
                                                               bpsNormal);
  const std::map<char, TColor> key{{'#', clBtnText}, {'h', clBtnHighlight}, {'s', clBtnShadow}, {'d', cl3DDkShadow}};
  EXPECT_EQ(standard.Picture(TRect{0, 0, 15, 15}, key), flat.Picture(TRect{0, 0, 15, 15}, key));
  EXPECT_EQ(standard.Count(cl3DDkShadow), 0) << "a one-pixel flat frame, not the standard bevel";
  // The equality above would also hold if neither painter drew a frame; this shows that there is
  // one.
  EXPECT_GT(standard.Count(clBtnShadow), 0);
}

TEST_F(CustomPainterTest, StepGlyphIsAStairHeadWithABar) {
  // Sixteen columns hold two glyphs of seven with a gap of two, columns 7 and 8, which must stay
  // untouched. The flag mirrors the glyph: true points right with its bar in column 6, false
  // points left with its bar in column 9.
  TPainterSurface s(16, 7);
  Base()->DrawStepGlyph(s.Canvas.get(), TRect{0, 0, 7, 7}, true, clBlack);
  Base()->DrawStepGlyph(s.Canvas.get(), TRect{9, 0, 16, 7}, false, clBlack);
  EXPECT_EQ(s.Picture(TRect{0, 0, 16, 7}, {{'#', clBlack}, {'.', kUntouched}}),
            PictureRows({"##....#..#....##",
                         ".##...#..#...##.",
                         "..##..#..#..##..",
                         "...##.#..#.##...",
                         "..##..#..#..##..",
                         ".##...#..#...##.",
                         "##....#..#....##"}));
}

TEST_F(CustomPainterTest, ClockAtNoonRoundsHalvesToEven) {
  // Positions from a model of the formulas (rounding halves to even) for the box (0, 0, 41, 41):
  // marks at radius 18.5 round 38.5 to 38 and 1.5 to 2; the hands' sides at 24.5 and 15.5 round
  // to 24 and 16.
  TPainterSurface s(41, 41);
  // The time is a fraction of a day, so 0.5 is noon and all the hands point straight up.
  Base()->PaintClockFace(s.Canvas.get(), TRect{0, 0, 41, 41}, 0.5, clWindow);
  const TColor teal = RGB(0, 128, 128), cyan = RGB(0, 255, 255);
  // The marks run clockwise from three o'clock around the centre (20, 20). The second one is 20 +
  // 18.5 * cos 30 = 36.02 across and 20 + 18.5 * sin 30 = 29.25 down, which gives (36, 29).
  const TPoint marks[] = {{38, 20}, {36, 29}, {29, 36}, {20, 38}, {11, 36}, {4, 29},
                          {2, 20},  {4, 11},  {11, 4},  {20, 2},  {29, 4},  {36, 11}};
  for (const TPoint& m : marks) {
    EXPECT_EQ(s.At(m.x, m.y), teal) << m.x << "," << m.y;
    EXPECT_EQ(s.At(m.x - 1, m.y - 1), cyan) << m.x << "," << m.y;
    // At() returns the plain RGB of a pixel, so a system colour must be resolved with ColorToRGB
    // before the two are compared.
    EXPECT_EQ(s.At(m.x + 1, m.y + 1), TColor(ColorToRGB(clBtnText))) << m.x << "," << m.y;
    // The square was taken out of the clip region before the face was filled.
    EXPECT_EQ(s.At(m.x + 1, m.y - 1), kUntouched) << m.x << "," << m.y;
  }
  // The second hand runs straight up from the centre to row 3 (end excluded), over the other hands.
  EXPECT_EQ(s.BoundsOf(clRed).left, 20);
  // The right and bottom of BoundsOf are exclusive: 20 to 21 is a single column, and 4 to 21 is
  // rows 4 to 20.
  EXPECT_EQ(s.BoundsOf(clRed).right, 21);
  EXPECT_EQ(s.BoundsOf(clRed).top, 4);
  EXPECT_EQ(s.BoundsOf(clRed).bottom, 21);
  // The hour and minute hands point up; their sides end at 24 and 16, the minute tail at 24.
  for (const TPoint p : {TPoint{24, 20}, TPoint{16, 20}, TPoint{20, 24}, TPoint{19, 12}}) EXPECT_EQ(s.At(p.x, p.y), teal);
  // These three pixels lie just outside the teal ones checked above, so the outline of the hands
  // is pinned from both sides.
  EXPECT_EQ(s.At(25, 20), TColor(ColorToRGB(clWindow)));
  EXPECT_EQ(s.At(20, 25), TColor(ColorToRGB(clWindow)));
  EXPECT_EQ(s.At(15, 20), TColor(ColorToRGB(clWindow)));
}

}  // namespace
