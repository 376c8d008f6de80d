/*
 * Draws borders, lines, frame bands and glyphs on small in-memory surfaces and checks the result
 * by counting pixels of a colour and taking their bounds. Surfaces start out in kUntouched, so a
 * pixel painted outside the expected area shows up as well. The painter choice, button offsets and
 * flag conversions are checked by value. The first fixture runs without a theme library; the
 * second installs a fake one, because the native style changes both the painter and the button
 * margins.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EditViewFixture.h"
#include "tests/controls/framework/FakeTheme.h"
#include "controls/editors/painting/EditPaintHelpers.h"
#include "controls/framework/canvas/TextLayout.h"
#include "controls/framework/painters/StandardPainters.h"
#include "controls/framework/painters/WinXPPainter.h"
#include "tests/controls/framework/PainterSurface.h"

namespace {

class EditPaintHelpersTest : public EditorsTest {};

TEST_F(EditPaintHelpersTest, PainterClassFollowsTheKindWithoutThemes) {
  const auto& painters = LookAndFeelPainters();
  for (TuiLookAndFeelKind kind : {lfFlat, lfStandard, lfUltraFlat, lfOffice11}) {
    EXPECT_EQ(ChoosePainterClass(false, kind), painters.ByKind[kind]);
    // Asking for the native style changes nothing while no theme library is there: the kind alone
    // still picks the painter.
    EXPECT_EQ(ChoosePainterClass(true, kind), painters.ByKind[kind]) << "no theme library here";
  }
  EXPECT_EQ(ChoosePainterClass(true, lfFlat), TuiFlatLookAndFeelPainter::Instance());
}

TEST_F(EditPaintHelpersTest, BorderLinesOnTenByTenLeaveTheEightByEightInterior) {
  TPainterSurface s(12, 12);
  // One pixel is left free on every side, so a line drawn outside the rectangle would widen the
  // bounds checked below.
  TRect r{1, 1, 11, 11};
  DrawBorderLines(s.Canvas.get(), r, uiBordersAll, clBlue);
  EXPECT_EQ(r, (TRect{2, 2, 10, 10}));
  EXPECT_EQ(s.BoundsOf(clBlue), (TRect{1, 1, 11, 11}));
  // Four sides of 10 pixels share their 4 corners: 4 * 10 - 4 = 36.
  EXPECT_EQ(s.Count(clBlue), 36);  // the outline only
  EXPECT_EQ(s.At(2, 2), kUntouched);

  // Only the sides asked for, each shrinking its own side.
  s.Fill(kUntouched);
  r = TRect{0, 0, 10, 10};
  DrawBorderLines(s.Canvas.get(), r, TuiBorders{bLeft, bBottom}, clRed);
  EXPECT_EQ(r, (TRect{1, 0, 10, 9}));
  // The left and bottom lines have 10 pixels each and share the corner at (0, 9), which gives 19.
  EXPECT_EQ(s.Count(clRed), 19);
  // The bottom line runs through to the last column although no right side is drawn; the pixel
  // above it stays free.
  EXPECT_EQ(s.At(9, 9), TColor(clRed));
  EXPECT_EQ(s.At(9, 8), kUntouched);
}

TEST_F(EditPaintHelpersTest, PolyLineIncludesItsEndPixelWithPenAndWithBrush) {
  // Right, down, left, up: every direction of the brush's shifted segments.
  const std::vector<TPoint> points{{1, 1}, {6, 1}, {6, 5}, {2, 5}, {2, 3}};
  // Both ways of drawing must give the same picture, down to the final pixel at (2, 3), which a
  // plain GDI line would leave out.
  for (bool brush : {false, true}) {
    TPainterSurface s(8, 8);
    DrawPolyLineEx(s.Canvas.get(), points, brush, clGreen);
    EXPECT_EQ(s.Picture(TRect{0, 0, 8, 7}, {{'#', clGreen}, {'.', kUntouched}}),
              PictureRows({"........",
                           ".######.",
                           "......#.",
                           "..#...#.",
                           "..#...#.",
                           "..#####.",
                           "........"}))
        << (brush ? "brush" : "pen");
  }
}

TEST_F(EditPaintHelpersTest, FrameBandFillsOnlyTheBand) {
  TPainterSurface s(10, 10);
  HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
  FillFrameBand(s.Canvas.get(), TRect{0, 0, 10, 10}, TRect{2, 3, 8, 7}, b);
  // The inner rectangle is 6 wide and 4 high, so 24 of the 100 pixels stay as they were.
  EXPECT_EQ(s.Count(clBlue), 100 - 24);
  EXPECT_EQ(s.BoundsOf(kUntouched), (TRect{2, 3, 8, 7}));
  s.Fill(kUntouched);
  // With the inner rectangle equal to the outer one there is no band, and nothing may be painted.
  FillFrameBand(s.Canvas.get(), TRect{1, 1, 9, 9}, TRect{1, 1, 9, 9}, b);
  EXPECT_EQ(s.Count(clBlue), 0);
  // An empty inner rectangle cuts nothing out, so the whole 8 x 8 area is filled.
  FillFrameBand(s.Canvas.get(), TRect{1, 1, 9, 9}, TRect{}, b);
  EXPECT_EQ(s.Count(clBlue), 64);
  // The brush stays the caller's: the three calls above share it, and it is released here once.
  DeleteObject(b);
}

// A 6 x 6 glyph: red (its transparent colour, taken from the bottom-left pixel) round a black
// 2 x 2 square.
std::unique_ptr<TBitmap> SquareGlyph() {
  auto g = std::make_unique<TBitmap>();
  g->SetPixelFormat(pf24bit);
  g->SetSize(6, 6);
  g->Canvas()->Brush()->SetColor(clRed);
  g->Canvas()->FillRect(TRect{0, 0, 6, 6});
  g->Canvas()->Brush()->SetColor(clBlack);
  // Right and bottom are exclusive, so this blackens pixels 2 and 3 both ways. The corners stay
  // red, which the transparent colour depends on; the glyph ends up with 32 red and 4 black
  // pixels.
  g->Canvas()->FillRect(TRect{2, 2, 4, 4});
  return g;
}

TEST_F(EditPaintHelpersTest, EnabledGlyphLeavesItsTransparentColourOut) {
  auto glyph = SquareGlyph();
  TPainterSurface s(10, 10);
  DrawEditGlyphCx(s.Canvas.get(), 2, 2, glyph.get(), true, clNone);
  // The square sits at (2, 2) inside the glyph and the glyph at (2, 2) on the canvas, hence (4,
  // 4).
  EXPECT_EQ(s.BoundsOf(clBlack), (TRect{4, 4, 6, 6}));
  EXPECT_EQ(s.Count(clRed), 0);
  EXPECT_EQ(s.Count(kUntouched), 96);
  // With a background colour the transparent pixels take it.
  DrawEditGlyphCx(s.Canvas.get(), 2, 2, glyph.get(), true, clYellow);
  // The second drawing covers the same 6 x 6 cell: 36 pixels less the 4 black ones.
  EXPECT_EQ(s.Count(clYellow), 32);
}

TEST_F(EditPaintHelpersTest, DisabledGlyphIsGreyedDirectlyOnNoneAndComposedOnAColour) {
  auto glyph = SquareGlyph();
  TPainterSurface direct(10, 10);
  DrawEditGlyphCx(direct.Canvas.get(), 2, 2, glyph.get(), false, clNone);
  EXPECT_EQ(direct.Count(clBlack), 0) << "greyed";
  EXPECT_EQ(direct.Count(clRed), 0);
  // The mask keeps the canvas round the square and its embossed light edge.
  EXPECT_EQ(direct.BoundsOfAllBut(kUntouched), (TRect{4, 4, 7, 7}));

  // A second surface keeps the direct drawing intact for the pixel comparison at the end.
  TPainterSurface composed(10, 10);
  DrawEditGlyphCx(composed.Canvas.get(), 2, 2, glyph.get(), false, clYellow);
  EXPECT_EQ(composed.BoundsOfAllBut(kUntouched), (TRect{2, 2, 8, 8})) << "the whole glyph cell is drawn";
  // The cell has 36 pixels; the bound leaves up to 8 for the greyed square and its light edge.
  EXPECT_GE(composed.Count(clYellow), 28);
  EXPECT_EQ(composed.Count(clBlack), 0);
  // The greyed square itself is the same either way.
  for (int y = 4; y < 6; ++y)
    for (int x = 4; x < 6; ++x) EXPECT_EQ(direct.At(x, y), composed.At(x, y));
}

TEST_F(EditPaintHelpersTest, GlyphsGoThroughABufferThatKeepsItsOwnBackground) {
  auto glyph = SquareGlyph();
  for (bool enabled : {true, false}) {
    TBitmap buffer;
    buffer.SetPixelFormat(pf24bit);
    buffer.SetSize(6, 6);
    buffer.Canvas()->Brush()->SetColor(clYellow);
    buffer.Canvas()->FillRect(TRect{0, 0, 6, 6});
    TPainterSurface s(10, 10);
    // Blue is passed only to show that it is not used: the buffer's yellow has to appear behind
    // the glyph instead.
    DrawEditGlyphCx(s.Canvas.get(), 3, 1, glyph.get(), enabled, clBlue, &buffer);
    EXPECT_EQ(s.BoundsOfAllBut(kUntouched), (TRect{3, 1, 9, 7})) << enabled;
    EXPECT_GE(s.Count(clYellow), 28) << "the glyph's transparent pixels show the buffer";
    EXPECT_EQ(s.Count(clBlue), 0) << "a buffer ignores the background colour";
    // Only the enabled glyph keeps its 4 black pixels; the disabled one is greyed in the buffer
    // too.
    EXPECT_EQ(s.Count(clBlack), enabled ? 4 : 0);
  }
}

TEST_F(EditPaintHelpersTest, GlyphTestNeedsAPicture) {
  TBitmap empty;
  EXPECT_FALSE(IsGlyphAssigned(nullptr));
  EXPECT_FALSE(IsGlyphAssigned(&empty));
  // The temporary glyph lives until the call has returned, so the raw pointer is valid throughout
  // the test.
  EXPECT_TRUE(IsGlyphAssigned(SquareGlyph().get()));
}

TEST_F(EditPaintHelpersTest, ContentOffsetsByButtonStyle) {
  const std::pair<TuiEditButtonStyle, Integer> table[] = {{btsDefault, 0}, {bts3D, 4},       {btsFlat, 2},
                                                          {btsSimple, 2},  {btsHotFlat, 2},  {btsUltraFlat, 2},
                                                          {btsOffice11, 2}};
  // Without the native style the offset comes from the button style alone, so no canvas is needed
  // here.
  for (auto [style, offset] : table) EXPECT_EQ(EditButtonsContentOffset(nullptr, style, false), offset) << style;
}

TEST_F(EditPaintHelpersTest, FlagConversionsBothWays) {
  struct Row {
    TuiTextFlags Canvas;
    DWORD TextOut;
  };
  const Row table[] = {{tfAlignLeft, 0},           {tfAlignHCenter, uitfCenterH}, {tfAlignRight, uitfRight},
                       {tfAlignTop, 0},            {tfAlignVCenter, uitfCenterV}, {tfAlignBottom, uitfBottom},
                       {tfSingleLine, uitfSingleLine}, {tfWordBreak, uitfWordBreak}, {tfEndEllipsis, 0},
                       {tfShowPrefix, 0}};
  // A zero in the table means the flag is dropped: left and top are the defaults without a bit,
  // while the end ellipsis and the prefix are not carried over.
  for (const Row& r : table) EXPECT_EQ(CanvasFlagsToTextOutFlags(r.Canvas), r.TextOut) << r.Canvas;
  EXPECT_EQ(CanvasFlagsToTextOutFlags(tfAlignRight | tfAlignVCenter | tfSingleLine),
            uitfRight | uitfCenterV | uitfSingleLine);
  EXPECT_EQ(TextOutFlagsToCanvasFlags(uitfCenterH | uitfBottom | uitfWordBreak),
            tfAlignHCenter | tfAlignBottom | tfWordBreak);
  // Left and top have no bit to come back from.
  EXPECT_EQ(TextOutFlagsToCanvasFlags(CanvasFlagsToTextOutFlags(tfAlignLeft | tfAlignTop | tfSingleLine)),
            tfSingleLine);
  // The ellipsis is lost in this direction as well, so a round trip does not keep it.
  EXPECT_EQ(TextOutFlagsToCanvasFlags(uitfExpandTabs | uitfEndEllipsis), 0);
}

class EditPaintHelpersThemedTest : public EditorsTest {
 protected:
  void SetUp() override {
    // The fake theme goes in before the base set-up and comes out after the base tear-down, so the
    // base fixture runs entirely with the theme present.
    TFakeTheme::Install();
    EditorsTest::SetUp();
  }
  void TearDown() override {
    EditorsTest::TearDown();
    TFakeTheme::Uninstall();
  }
};

TEST_F(EditPaintHelpersThemedTest, NativeStyleTakesTheXPPainterAndTheThemesMargins) {
  EXPECT_EQ(ChoosePainterClass(true, lfFlat), TuiWinXPLookAndFeelPainter::Instance());
  EXPECT_EQ(ChoosePainterClass(false, lfFlat), TuiFlatLookAndFeelPainter::Instance());
  TFakeTheme::Margins = RECT{3, 1, 4, 5};
  TPainterSurface s(4, 4);
  // The offset is the top and bottom margins together, 1 + 5 = 6; left and right would give 7, and
  // the unthemed bts3D gives 4.
  EXPECT_EQ(EditButtonsContentOffset(s.Canvas.get(), bts3D, true), 6);
}

}  // namespace
