// Headers, sections, small buttons, sort marks, scroll-bar parts, step buttons and the reserved
// operations of the painters.
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "PainterSurface.h"
#include "controls/framework/lookandfeel/Office11Colors.h"
#include "controls/framework/painters/StandardPainters.h"
#include "controls/framework/painters/UltraFlatPainters.h"

namespace {

// Tests of this group compare painters with each other or with expected pixels, and reach them
// through the shorthand functions below. The functions return the base type, so that one loop can
// run over several painters and each call goes to that painter's own override.
class HeaderScrollPaintTest : public FrameworkTest {};

// Callers also compare these pointers to tell the painters apart, which relies on Instance()
// returning the same object on each call.
const TuiCustomLookAndFeelPainter* Standard() { return TuiStandardLookAndFeelPainter::Instance(); }
const TuiCustomLookAndFeelPainter* Flat() { return TuiFlatLookAndFeelPainter::Instance(); }
const TuiCustomLookAndFeelPainter* UltraFlat() { return TuiUltraFlatLookAndFeelPainter::Instance(); }

// Used where two pictures are compared with each other. Some of these system colours can have the
// same RGB value in a colour scheme; that does no harm here, because both pictures are made with
// the same key.
const std::map<char, TColor> kKey{{'h', clBtnHighlight}, {'s', clBtnShadow}, {'d', cl3DDkShadow}, {'l', cl3DLight},
                                  {'f', clBtnFace},      {'t', clBtnText},   {'w', clWindow},     {'#', clBlack},
                                  {'.', kUntouched},     {'H', clHighlight}, {'T', clHighlightText}};

// Remembers what PaintHeader hands to DrawTextArea.
class TRecordingPainter : public TuiCustomLookAndFeelPainter {
 public:
  // A fixed width makes the expected content rectangle independent of any real painter: the 2 in
  // the checks of Bounds.left and Bounds.top comes from here.
  Integer HeaderBorderWidth() const override { return 2; }
  void DrawTextArea(TuiCanvas*, const TRect& ABounds, const TRect& ATextBounds, TuiButtonPaintState, TAlignment,
                    TuiAlignmentVert, bool, bool, const AnsiString&, TFont*, TColor, TColor,
                    const TuiDrawBackgroundEvent&, bool) const override {
    // Only the rectangles are kept and nothing is painted, so the test reads them back instead of
    // looking at pixels.
    Bounds = ABounds;
    TextBounds = ATextBounds;
  }
  // Mutable because DrawTextArea is const in the interface and still has to store what it was
  // given.
  mutable TRect Bounds{}, TextBounds{};
};

TEST_F(HeaderScrollPaintTest, HeaderTextGoesIntoTheContentAndItsWidthCountsTheBorders) {
  TRecordingPainter p;
  TPainterSurface s(60, 20);
  // Borders on the left and top only: the 60 x 20 header should lose 2 pixels on those two sides
  // and keep its right edge at 60. The text rectangle is deliberately unlike the content
  // rectangle, so a mix-up of the two would show.
  p.PaintHeader(s.Canvas.get(), TRect{0, 0, 60, 20}, TRect{7, 3, 40, 15}, {}, TuiBorders{bLeft, bTop}, bpsNormal,
                taLeftJustify, vaCenter, false, false, "A", nullptr, clBtnText, clBtnFace, nullptr, false, false);
  EXPECT_EQ(p.Bounds.left, 2);
  EXPECT_EQ(p.Bounds.top, 2);
  EXPECT_EQ(p.Bounds.right, 60);
  EXPECT_EQ(p.TextBounds.left, 7) << "the text bounds as given";
  EXPECT_EQ(p.TextBounds.bottom, 15);

  // The width is measured on the same canvas the painter gets, so the expectations below do not
  // depend on which font is installed.
  const Integer text = s.Canvas->TextWidth("Column");
  // With both side borders the header is 4 wider than its text, with the left one alone 5 wider; a
  // second border does not add width here.
  EXPECT_EQ(Standard()->HeaderWidthFor(s.Canvas.get(), TuiBorders{bLeft, bRight}, "Column", nullptr), text + 4 + 1 - 1);
  EXPECT_EQ(Standard()->HeaderWidthFor(s.Canvas.get(), TuiBorders{bLeft}, "Column", nullptr), text + 5);
  EXPECT_EQ(Standard()->HeaderHeightFor(13), 13 + 2 + 4);
  // The neighbour is on the left, so 10 becomes 9 there, while the right side has no neighbour and
  // stays at 20.
  const TRect expanded = UltraFlat()->ExpandHeaderBounds(TRect{10, 10, 20, 20}, TuiBorders{bLeft}, uiBordersAll);
  EXPECT_EQ(expanded.left, 9) << "the side a neighbour covers moves out";
  EXPECT_EQ(expanded.right, 20);
}

TEST_F(HeaderScrollPaintTest, ClassicHeadersMergeTheirBevelsWithTheirNeighbours) {
  TPainterSurface s(10, 6);
  // With a neighbour on each side and no border set, the top and bottom lines run through to the
  // edges. The light left and dark right lines remain only in rows 2 and 3; rows 1 and 4 are
  // painted in the face colour, so that headers in a row read as one strip with short grooves
  // between them.
  Standard()->DrawHeaderFrame(s.Canvas.get(), TRect{0, 0, 10, 6}, TuiBorders{bLeft, bRight}, {});
  const std::map<char, TColor> key{{'h', clBtnHighlight}, {'s', clBtnShadow}, {'.', kUntouched}, {'f', clBtnFace}};
  EXPECT_EQ(s.Picture(TRect{0, 0, 10, 6}, key), PictureRows({"hhhhhhhhhh",
                                                              "f........f",
                                                              "h........s",
                                                              "h........s",
                                                              "f........f",
                                                              "ssssssssss"}));
}

TEST_F(HeaderScrollPaintTest, SortTriangleStrokes) {
  // Standard, ascending, in 16 x 16: the apex at the top, the right side and the base light, the
  // left side shadow.
  TPainterSurface s(16, 16);
  Standard()->DrawSortMark(s.Canvas.get(), TRect{0, 0, 16, 16}, true);
  // The apex is two pixels wide, shadow in column 7 and light in column 8, where the left and
  // right strokes meet.
  EXPECT_EQ(s.At(8, 4), TColor(ColorToRGB(clBtnHighlight)));
  EXPECT_EQ(s.At(7, 4), TColor(ColorToRGB(clBtnShadow)));
  EXPECT_EQ(s.At(11, 10), TColor(ColorToRGB(clBtnHighlight)));
  // The base is light from column 5 on, but the corner pixel in column 4 belongs to the shadowed
  // left stroke.
  EXPECT_EQ(s.At(5, 10), TColor(ColorToRGB(clBtnHighlight)));
  EXPECT_EQ(s.At(4, 10), TColor(ColorToRGB(clBtnShadow)));
  EXPECT_EQ(s.At(4, 11), kUntouched);
  EXPECT_EQ(s.BoundsOfAllBut(kUntouched).top, 4);
  // The bottom is exclusive, so the mark fills rows 4 to 10, seven rows, and row 11 is the first
  // free one.
  EXPECT_EQ(s.BoundsOfAllBut(kUntouched).bottom, 11);
  // Descending points down: its apex is the lowest row.
  s.Fill(kUntouched);
  Standard()->DrawSortMark(s.Canvas.get(), TRect{0, 0, 16, 16}, false);
  const TRect down = s.BoundsOfAllBut(kUntouched);
  EXPECT_EQ(down.top, 4);
  EXPECT_EQ(down.bottom, 11);
  // The same split as at the ascending apex, now in the lowest row: shadow on the left, light on
  // the right.
  EXPECT_EQ(s.At(7, 10), TColor(ColorToRGB(clBtnShadow)));
  EXPECT_EQ(s.At(8, 10), TColor(ColorToRGB(clBtnHighlight)));
  // The ultra-flat mark (7 x 8) is all shadow.
  s.Fill(kUntouched);
  UltraFlat()->DrawSortMark(s.Canvas.get(), TRect{0, 0, 16, 16}, true);
  EXPECT_EQ(s.Count(clBtnHighlight), 0);
  // A lower bound only: it rules out an empty drawing, which would pass the check for light pixels
  // as well.
  EXPECT_GT(s.Count(clBtnShadow), 10);
}

TEST_F(HeaderScrollPaintTest, CloseGlyphIsACrossOfTwoPixelStrokes) {
  TPainterSurface s(16, 14);
  TuiCustomLookAndFeelPainter::Instance()->PaintCloseButton(s.Canvas.get(), TRect{0, 0, 16, 14}, bpsNormal);
  const TRect b = s.BoundsOf(clBtnText);
  EXPECT_EQ(b.bottom - b.top, 7);
  EXPECT_EQ(b.right - b.left, 8) << "seven pixels square, strokes two wide";
  // The glyph is centred in 16 x 14: (16 - 8) / 2 = 4 across, and (14 - 7) / 2 = 3.5 is cut to 3
  // down. Each stroke moves one column per row over seven rows, and its second pixel makes the
  // eighth column.
  EXPECT_EQ(s.Picture(TRect{4, 3, 12, 10}, {{'#', clBtnText}, {'.', clBtnFace}}),
            PictureRows({"##....##",
                         ".##..##.",
                         "..####..",
                         "...##...",
                         "..####..",
                         ".##..##.",
                         "##....##"}));
}

TEST_F(HeaderScrollPaintTest, BandedBarsAndRecessedPanels) {
  TPainterSurface s(20, 6);
  const TuiViewParams ends{nullptr, clRed, nullptr, clDefault};
  // With a band width of 0 there are no end bands, and the bar colour covers all 20 x 6 = 120
  // pixels.
  Standard()->PaintBandedBar(s.Canvas.get(), TRect{0, 0, 20, 6}, 0, clBlue, ends);
  EXPECT_EQ(s.Count(clBlue), 120);
  Standard()->PaintBandedBar(s.Canvas.get(), TRect{0, 0, 20, 6}, 3, clBlue, ends);
  // Two bands, each 3 wide and 6 high, make 36 pixels.
  EXPECT_EQ(s.Count(clRed), 36);
  s.Fill(kUntouched);
  // Left and right are both 5, so the panel is empty and its fill must not touch the surface.
  Standard()->FillRecessedPanel(s.Canvas.get(), TRect{5, 5, 5, 9}, ends);
  EXPECT_EQ(s.Count(kUntouched), 120);
}

TEST_F(HeaderScrollPaintTest, ButtonsFramesAndCaptions) {
  // Standard, pressed: black outside, shadow inside, the caption one pixel right and down.
  TPainterSurface normal(40, 24), pressed(40, 24);
  Standard()->PaintButton(normal.Canvas.get(), TRect{0, 0, 40, 24}, "Ok", bpsNormal, true, clDefault, clDefault, false);
  Standard()->PaintButton(pressed.Canvas.get(), TRect{0, 0, 40, 24}, "Ok", bpsPressed, true, clDefault, clDefault,
                          false);
  EXPECT_EQ(pressed.At(0, 0), TColor(clBlack));
  EXPECT_EQ(pressed.At(1, 1), TColor(ColorToRGB(clBtnShadow)));
  EXPECT_EQ(pressed.At(38, 22), TColor(ColorToRGB(clBtnShadow)));
  EXPECT_EQ(normal.At(0, 0), TColor(ColorToRGB(clBtnHighlight)));
  EXPECT_EQ(normal.At(39, 23), TColor(ColorToRGB(cl3DDkShadow)));
  // The text in the inner area only (the pressed frame has black too).
  TPainterSurface a(36, 20), b(36, 20);
  // Two pixels are cut off on each side, which removes the frame and leaves the 36 x 20 inside of
  // the button in both copies.
  a.Canvas->CopyRect(TRect{0, 0, 36, 20}, normal.Bitmap.Canvas(), TRect{2, 2, 38, 22});
  b.Canvas->CopyRect(TRect{0, 0, 36, 20}, pressed.Bitmap.Canvas(), TRect{2, 2, 38, 22});
  TRect ta = a.BoundsOf(clBtnText), tb = b.BoundsOf(clBtnText);
  // The normal caption's bounds are moved by (1, 1) and must then match the pressed ones exactly,
  // so both the distance and the unchanged size are checked.
  OffsetRect(&ta, 1, 1);
  EXPECT_TRUE(EqualRect(&ta, &tb));
  // The drop-down arrow of an active button is blue.
  TPainterSurface drop(17, 18);
  Standard()->PaintDropDownButton(drop.Canvas.get(), TRect{0, 0, 17, 18}, bpsNormal, true);
  EXPECT_GT(drop.Count(clBlue), 0);
  // No pixel may keep the usual text colour, so the arrow is recoloured as a whole.
  EXPECT_EQ(drop.Count(clBtnText), 0);
}

TEST_F(HeaderScrollPaintTest, ScrollBarPartsOfTheClassicAndUltraFlatPainters) {
  const TRect r{0, 0, 17, 17};
  // One surface serves both calls because both must leave it alone; if the first check fails, the
  // second fails with it.
  for (const auto* p : {Standard(), Flat(), UltraFlat()}) {
    TPainterSurface s(17, 17);
    p->PaintScrollBarPart(s.Canvas.get(), false, r, sbaThumb, bpsDisabled);
    EXPECT_EQ(s.Count(kUntouched), 17 * 17) << "a disabled thumb is not drawn";
    p->PaintScrollBarPart(s.Canvas.get(), false, TRect{3, 3, 3, 10}, sbaLineUp, bpsNormal);
    EXPECT_EQ(s.Count(kUntouched), 17 * 17) << "nor an empty part";
  }
  // Hot buttons of the classic painters look normal; the ultra-flat one stays hot.
  for (const auto* p : {Standard(), Flat(), UltraFlat()}) {
    TPainterSurface hot(17, 17), normal(17, 17);
    p->PaintScrollBarPart(hot.Canvas.get(), true, r, sbaLineDown, bpsHot);
    p->PaintScrollBarPart(normal.Canvas.get(), true, r, sbaLineDown, bpsNormal);
    const bool same = hot.Picture(r, kKey) == normal.Picture(r, kKey);
    // Equal pictures are expected from the standard and flat painters, different ones from the
    // ultra-flat painter, so both results are checked by the one comparison.
    EXPECT_EQ(same, p != UltraFlat());
  }
  // The ultra-flat pressed arrow is the selection's text colour, in the same place as the normal one.
  TPainterSurface pressed(17, 17), normal(17, 17);
  UltraFlat()->PaintScrollBarPart(pressed.Canvas.get(), false, r, sbaLineUp, bpsPressed);
  UltraFlat()->PaintScrollBarPart(normal.Canvas.get(), false, r, sbaLineUp, bpsNormal);
  const TRect inner{1, 1, 16, 16};
  // The two keys give the same character to different colours, so equal pictures mean the same
  // arrow shape in the same place. The inner rectangle leaves out the one-pixel frame.
  EXPECT_EQ(pressed.Picture(inner, {{'#', clHighlightText}}), normal.Picture(inner, {{'#', clBtnText}}));
  EXPECT_GT(pressed.Count(clHighlightText), 5);
  EXPECT_EQ(pressed.At(0, 0), TColor(ColorToRGB(clHighlight)));
  // Tracks are checkerboards of the track bitmaps.
  TPainterSurface track(8, 8);
  // A checkerboard over 8 x 8 pixels gives each of its two colours exactly half, 32 of 64.
  Standard()->PaintScrollBarPart(track.Canvas.get(), false, TRect{0, 0, 8, 8}, sbaPageUp, bpsPressed);
  EXPECT_EQ(track.Count(cl3DDkShadow), 32);
  EXPECT_EQ(track.Count(clBlack), 32);
  // The size grip.
  TPainterSurface grip(16, 16);
  Standard()->PaintSizeGrip(grip.Canvas.get(), TRect{0, 0, 16, 16}, clBtnFace);
  EXPECT_GT(grip.Count(clBtnShadow), 10);
  // The grip's background is painted too, so no pixel of the square may be left over.
  EXPECT_EQ(grip.Count(kUntouched), 0);
}

TEST_F(HeaderScrollPaintTest, StepButtonsArrangedCompactAndDrawnUprightWithoutText) {
  // All three rectangles are changed by the call. The text starts out non-empty so that an empty
  // result proves it was cleared.
  TRect bounds{0, 0, 20, 60}, text{1, 1, 2, 2}, glyph{};
  Standard()->ArrangeStepButton(true, true, TSize{}, TSize{}, bounds, text, glyph);
  EXPECT_TRUE(IsRectEmpty(&text));
  EXPECT_EQ(bounds.bottom - bounds.top, 21 + 12);
  EXPECT_EQ(glyph.right - glyph.left, 7);
  EXPECT_EQ(glyph.bottom - glyph.top, 7);
  // The expected position is computed from the returned bounds, since the call may move them. For
  // bounds from 0 to 20 the glyph would start at (20 - 7) / 2, cut to 6.
  EXPECT_EQ(glyph.left, (bounds.left + bounds.right - 7) / 2);
  EXPECT_EQ(glyph.top, (bounds.top + bounds.bottom - 7) / 2);

  TPainterSurface vertical(20, 40), upright(20, 40);
  const TRect r{0, 0, 20, 40}, g{6, 16, 13, 23};
  // The empty text rectangle is what makes this an upright button: the caption is still passed,
  // yet the picture must equal DrawStepButton's, which has no caption at all.
  UltraFlat()->PaintVerticalStepButton(vertical.Canvas.get(), r, false, bpsHot, "Next", TRect{}, g);
  UltraFlat()->DrawStepButton(upright.Canvas.get(), r, g, false, bpsHot);
  EXPECT_EQ(vertical.Picture(r, kKey), upright.Picture(r, kKey));
}

TEST_F(HeaderScrollPaintTest, Office2003ExpandBoxBlendsItsCornersIntoEachBackground) {
  const auto* office = TuiOffice11LookAndFeelPainter::Instance();
  TPainterSurface s(30, 11, clWhite);
  // Both backgrounds must be in place before the boxes are drawn, because the corners are mixed
  // with the pixels already there. The same box then stands once on white and once on black, 15
  // columns apart.
  s.Canvas->FillRect(TRect{15, 0, 30, 11}, clBlack);
  office->DrawExpandBox(s.Canvas.get(), TRect{0, 0, 11, 11}, false, clDefault);
  office->DrawExpandBox(s.Canvas.get(), TRect{15, 0, 26, 11}, false, clDefault);
  EXPECT_EQ(s.At(0, 0), Office11Blend(RGB(158, 174, 191), clWhite, 25));
  EXPECT_EQ(s.At(15, 0), Office11Blend(RGB(158, 174, 191), clBlack, 25));
  EXPECT_EQ(s.At(10, 10), Office11Blend(RGB(46, 70, 95), clWhite, 25));
  EXPECT_EQ(s.At(25, 10), Office11Blend(RGB(46, 70, 95), clBlack, 25));
  EXPECT_EQ(s.At(5, 3), RGB(46, 70, 95)) << "the plus sign's upright";
}

TEST_F(HeaderScrollPaintTest, ReservedOperationsAnswerTheirDefaultsAndDrawNothing) {
  const auto* p = UltraFlat();
  TPainterSurface s(10, 10);
  TuiCanvas* c = s.Canvas.get();
  const TRect r{0, 0, 10, 10};
  // All these calls share one surface that is counted once afterwards, so a single pixel from any
  // of them makes the test fail.
  p->ReservedDrawA(c, r, 1);
  p->ReservedDrawB(c, r, 1);
  p->ReservedDrawC(c, 1, r);
  p->ReservedDrawD(c, r, 1);
  p->ReservedDrawE(c, r, 1);
  p->ReservedDrawF(c, r, 1, 2, 3, 4);
  p->ReservedDrawG(c, r, 1, 2, 3);
  p->PaintEditorButton(c, r, 1, bpsHot);
  p->PaintSplitterBar(c, r, true, true, true);
  // This call goes to the base painter, because the ultra-flat one does draw a divider bar.
  TuiCustomLookAndFeelPainter::Instance()->DrawDividerBar(c, r, TuiViewParams{}, true);
  EXPECT_EQ(s.Count(kUntouched), 100);
  const TRect margins = p->ReservedMarginsB(1, 2);
  EXPECT_TRUE(IsRectEmpty(&margins));
  EXPECT_EQ(p->ReservedSizeA().cx, 0);
  EXPECT_EQ(p->ReservedSizeB(3).cy, 0);
  EXPECT_EQ(p->ReservedColorA(), clDefault);
  EXPECT_EQ(p->ReservedColorC(), clDefault);
  EXPECT_FALSE(p->ReservedFlag(1, 2));
  EXPECT_EQ(p->ReservedValue(), 0);
  EXPECT_EQ(p->EditorButtonTextShift(), 0);
}

TEST_F(HeaderScrollPaintTest, ControlBordersOfEachPainter) {
  const auto e18 = Office11Colors[18];
  // The colours are those of the left border pixel, the right border pixel and the pixel next to
  // the left one. An Inner of kUntouched stands for a border only one pixel thick.
  struct TCase {
    const TuiCustomLookAndFeelPainter* Painter;
    TColor Outer, OuterBottomRight, Inner;
  };
  const TCase cases[] = {
      {Standard(), clBtnShadow, clBtnHighlight, cl3DDkShadow},
      {Flat(), clBtnShadow, clBtnHighlight, kUntouched},
      {UltraFlat(), clBtnShadow, clBtnShadow, kUntouched},
      {TuiOffice11LookAndFeelPainter::Instance(), e18, e18, kUntouched},
  };
  for (const TCase& c : cases) {
    TPainterSurface s(10, 10);
    c.Painter->PaintControlBorder(s.Canvas.get(), TRect{0, 0, 10, 10});
    // Row 5 is in the middle of the side, away from the corners, where the lines of two sides
    // meet.
    EXPECT_EQ(s.At(0, 5), TColor(ColorToRGB(c.Outer)));
    EXPECT_EQ(s.At(9, 5), TColor(ColorToRGB(c.OuterBottomRight)));
    EXPECT_EQ(s.At(1, 5), TColor(ColorToRGB(c.Inner)));
    // No border may be thicker than two pixels.
    EXPECT_EQ(s.At(2, 5), kUntouched);
  }
}

TEST_F(HeaderScrollPaintTest, TabFramesOfTheClassicAndUltraFlatPainters) {
  // The top side of a horizontal tab: one pixel shorter at both ends, with a light pixel below
  // each end to round the corners.
  TPainterSurface s(12, 4);
  // The side is given as a strip one pixel high, columns 1 to 10. The line covers columns 2 to 9,
  // and the two rounding pixels at columns 1 and 10 lie in row 1, just below the strip.
  Standard()->DrawTabFrame(s.Canvas.get(), TRect{1, 0, 11, 1}, bTop, uiBordersAll, false);
  EXPECT_EQ(s.Picture(TRect{0, 0, 12, 3}, {{'h', clBtnHighlight}, {'.', kUntouched}}),
            PictureRows({"..hhhhhhhh..", ".h........h.", "............"}));
  // The right side is the shadow side.
  s.Fill(kUntouched);
  Flat()->DrawTabFrame(s.Canvas.get(), TRect{5, 0, 6, 4}, bRight, TuiBorders{bRight}, false);
  EXPECT_EQ(s.Count(clBtnShadow), 4);
  // Ultra-flat: the shadow side is the dark frame colour, a pixel shorter at the bottom.
  s.Fill(kUntouched);
  UltraFlat()->DrawTabFrame(s.Canvas.get(), TRect{5, 0, 6, 4}, bRight, uiBordersAll, false);
  // The strip is four high, so a line one pixel shorter has three.
  EXPECT_EQ(s.Count(clBtnText), 3);
  UltraFlat()->DrawTabFrame(s.Canvas.get(), TRect{0, 0, 1, 4}, bLeft, uiBordersAll, false);
  // The right side's line is still on the surface, but it has another colour and does not enter
  // this count.
  EXPECT_EQ(s.Count(clBtnShadow), 4);
}

TEST_F(HeaderScrollPaintTest, Office2003HeaderFramesBlendTheirCorners) {
  const auto* office = TuiOffice11LookAndFeelPainter::Instance();
  TPainterSurface s(10, 10);
  office->DrawHeaderFrame(s.Canvas.get(), TRect{0, 0, 10, 10}, {}, uiBordersAll);
  // The colours are asked from the painter, so the checks follow whichever scheme it has chosen.
  const TColor mid = office->SchemeMidColor(), dark = office->SchemeDarkColor(), frame = office->SchemeFrameColor();
  EXPECT_EQ(s.At(4, 0), mid);
  EXPECT_EQ(s.At(4, 9), frame);
  EXPECT_EQ(s.At(0, 8), dark);
  EXPECT_EQ(s.At(0, 4), office->SchemeLightColor());
  // The top line meets the right frame line here, and the corner is a mixture of both. Row 8, just
  // above the bottom line, gets the same treatment with the dark colour.
  EXPECT_EQ(s.At(9, 0), Office11Blend(mid, frame, 50));
  EXPECT_EQ(s.At(9, 8), Office11Blend(dark, frame, 50));
  EXPECT_EQ(s.At(9, 4), frame);
}

}  // namespace
