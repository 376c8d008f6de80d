// Check boxes and the shared radio-button images.
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "PainterSurface.h"
#include "controls/framework/painters/RadioImages.h"
#include "controls/framework/painters/StandardPainters.h"
#include "controls/framework/painters/UltraFlatPainters.h"
#include "platform/forms/ImgList.h"

namespace {

class CheckRadioPaintTest : public FrameworkTest {};

// The mark in the 9 x 9 face of a 13-pixel box.
const std::string kCheckMark = PictureRows({".........",
                                            ".......#.",
                                            "......##.",
                                            ".#...###.",
                                            ".##.###..",
                                            ".#####...",
                                            "..###....",
                                            "...#.....",
                                            "........."});

// The mark is a line seven pixels wide drawn three times, each one pixel lower, so every column
// from 1 to 7 of the pattern holds three pixels, one above the other.
TEST_F(CheckRadioPaintTest, CheckMarkIsThreeStackedPolylines) {
  TPainterSurface s(13, 13);
  TuiStandardLookAndFeelPainter::Instance()->PaintCheckBoxButton(s.Canvas.get(), TRect{0, 0, 13, 13}, bpsNormal,
                                                                 TuiCheckBoxState::cbsChecked);
  // The frame takes two pixels on each side, which leaves 13 - 2 * 2 = 9 for the face.
  EXPECT_EQ(s.Picture(TRect{2, 2, 11, 11}, {{'#', clBtnText}, {'.', clWindow}}), kCheckMark);
  // The standard frame: dark shadow outside, shadow inside, at the top left.
  EXPECT_EQ(s.At(0, 0), TColor(ColorToRGB(cl3DDkShadow)));
  EXPECT_EQ(s.At(1, 1), TColor(ColorToRGB(clBtnShadow)));
}

TEST_F(CheckRadioPaintTest, GrayedBoxesHaveNoMarkAndDisabledMarksAreGray) {
  // The casts give both elements one type, without which the braced list could not be deduced.
  for (const TuiCustomLookAndFeelPainter* p : {static_cast<const TuiCustomLookAndFeelPainter*>(
                                                   TuiStandardLookAndFeelPainter::Instance()),
                                               static_cast<const TuiCustomLookAndFeelPainter*>(
                                                   TuiUltraFlatLookAndFeelPainter::Instance())}) {
    TPainterSurface s(13, 13);
    p->PaintCheckBoxButton(s.Canvas.get(), TRect{0, 0, 13, 13}, bpsNormal, TuiCheckBoxState::cbsGrayed);
    std::string face;
    // A picture is text with a newline after every row, so an empty face is nine identical lines.
    for (int i = 0; i < 9; ++i) face += ".........\n";
    EXPECT_EQ(s.Picture(TRect{2, 2, 11, 11}, {{'.', clWindow}}), face);
    // Wipes the grayed box, so the next picture cannot pass on pixels left over from it.
    s.Fill(kUntouched);
    p->PaintCheckBoxButton(s.Canvas.get(), TRect{0, 0, 13, 13}, bpsDisabled, TuiCheckBoxState::cbsChecked);
    // The shape stays the same when disabled, but both colours change: gray text on the button
    // face instead of button text on the window colour.
    EXPECT_EQ(s.Picture(TRect{2, 2, 11, 11}, {{'#', clGrayText}, {'.', clBtnFace}}), kCheckMark);
  }
}

TEST_F(CheckRadioPaintTest, CheckGlyphWithAClearBrushLeavesTheFace) {
  TPainterSurface s(9, 9);
  // The brush decides whether the glyph fills its background; a clear one leaves only the mark's
  // own pixels.
  s.Canvas->Brush()->SetStyle(bsClear);
  TuiCustomLookAndFeelPainter::Instance()->PaintCheckGlyph(s.Canvas.get(), TRect{0, 0, 9, 9}, bpsNormal, true, clRed);
  // Seven columns of three pixels make 21 of the 81, and the other 60 must keep the surface's
  // starting colour.
  EXPECT_EQ(s.Count(clRed), 21);
  EXPECT_EQ(s.Count(kUntouched), 81 - 21);
}

TEST_F(CheckRadioPaintTest, TheCheckSizeIsThePlatformsCheckBoxCell) {
  // The platform draws its check box 13 pixels square at most: measure it in a larger cell.
  TPainterSurface s(30, 30);
  TRect r{0, 0, 30, 30};
  DrawFrameControl(s.Canvas->Handle(), &r, DFC_BUTTON, DFCS_BUTTONCHECK);
  // The bounds of everything that was drawn. Right and bottom are exclusive, so plain differences
  // give the width and height.
  const TRect box = s.BoundsOfAllBut(kUntouched);
  const TSize size = TuiCustomLookAndFeelPainter::Instance()->CheckBoxExtent();
  EXPECT_EQ(size.cx, box.right - box.left);
  EXPECT_EQ(size.cy, box.bottom - box.top);
}

TEST_F(CheckRadioPaintTest, RadioGeometryIsSampledFromThePlatformsDrawing) {
  // Needs a start in which nothing has asked for the radio images yet.
  EXPECT_EQ(SharedRadioImagesIfMade(), nullptr) << "made on first use";
  // Asking for the size is enough to create the shared images, because the size comes from the
  // sampled geometry.
  const TSize extent = TuiUltraFlatLookAndFeelPainter::Instance()->RadioButtonExtent();
  ASSERT_NE(SharedRadioImagesIfMade(), nullptr);
  const TuiRadioGeometry& g = uiRadioGeometry();
  const TSize cell = TuiCustomLookAndFeelPainter::Instance()->CheckBoxExtent();
  EXPECT_EQ(g.Cell.cx, cell.cx);

  // The circle: the black part of the platform's radio mask; the dot: the window-text part of its
  // checked flat radio image.
  TPainterSurface s(cell.cx, cell.cy, clBlack);
  TRect r{0, 0, cell.cx, cell.cy};
  DrawFrameControl(s.Canvas->Handle(), &r, DFC_BUTTON, DFCS_BUTTONRADIOMASK | DFCS_FLAT);
  const TRect circle = s.BoundsOf(clBlack);
  // Both rectangles are in cell coordinates, so this checks the circle's position as well as its
  // size.
  EXPECT_TRUE(EqualRect(&g.Circle, &circle));
  // The extent is that of the circle, which may be smaller than the cell it was sampled in.
  EXPECT_EQ(extent.cx, circle.right - circle.left);
  EXPECT_EQ(extent.cy, circle.bottom - circle.top);
  // Clears the black left by the mask, which would be taken for part of the dot wherever window
  // text is black too.
  s.Fill(clLime);
  DrawFrameControl(s.Canvas->Handle(), &r, DFC_BUTTON, DFCS_BUTTONRADIOIMAGE | DFCS_CHECKED | DFCS_FLAT);
  const TRect dot = s.BoundsOf(clWindowText);
  EXPECT_TRUE(EqualRect(&g.Dot, &dot));
  // Guards the comparison above against agreeing on an empty or one-pixel area.
  EXPECT_GT(dot.right - dot.left, 1);
}

TEST_F(CheckRadioPaintTest, RadioListHoldsAllCombinationsInIndexOrder) {
  EXPECT_EQ(uiRadioCombinationIndex(bpsNormal, false, lfFlat, false, false), 0);
  // The state is worth up to 3, checked 4, the kind 8 times its position, and the last two flags
  // 32 and 64. Here that is 3 + 4 + 24 + 32 + 64 = 127.
  EXPECT_EQ(uiRadioCombinationIndex(bpsDisabled, true, lfOffice11, true, true), 127);
  // lfUltraFlat is position 2, hence the 16. The fourth argument is false, so 32 is left out and
  // the sum is 85.
  EXPECT_EQ(uiRadioCombinationIndex(bpsHot, true, lfUltraFlat, false, true), 1 + 4 + 16 + 64);
  TuiRadioButtonImageList* list = SharedRadioImages();
  // 4 states * 2 for checked * 4 kinds * 2 * 2 for the flags = 128 images.
  EXPECT_EQ(list->Images()->Count(), 128);
  EXPECT_EQ(list->ImageIndexOf(0), 0);
  EXPECT_EQ(list->ImageIndexOf(127), 127);
  // An index past the last combination gives -1, not a neighbouring image.
  EXPECT_EQ(list->ImageIndexOf(128), -1);
}

TEST_F(CheckRadioPaintTest, RadioImagesAreCutToTheCircleUnlessABackgroundIsGiven) {
  const auto* p = TuiUltraFlatLookAndFeelPainter::Instance();
  const TSize size = p->RadioButtonExtent();
  // Room for two images side by side with a gap of two pixels.
  TPainterSurface s(2 * size.cx + 2, size.cy);
  // clDefault means no background: the corner outside the circle keeps what was there, while the
  // second image fills its corner with red.
  p->PaintRadioButton(s.Canvas.get(), 0, 0, bpsNormal, true, false, clDefault, false);
  p->PaintRadioButton(s.Canvas.get(), size.cx + 2, 0, bpsNormal, true, false, clRed, false);
  EXPECT_EQ(s.At(0, 0), kUntouched);
  EXPECT_EQ(s.At(size.cx + 2, 0), TColor(clRed));
  const TRect dot = uiRadioGeometry().Dot, circle = uiRadioGeometry().Circle;
  // The dot is measured in the cell, but the image is cut to the circle, so the circle's origin is
  // subtracted. With a dot from 5 to 9 and a circle starting at 1, the centre would be 7 - 1 = 6.
  const int cx = (dot.left + dot.right) / 2 - circle.left, cy = (dot.top + dot.bottom) / 2 - circle.top;
  EXPECT_EQ(s.At(cx, cy), TColor(ColorToRGB(clWindowText)));
  EXPECT_EQ(s.At(size.cx + 2 + cx, cy), TColor(ColorToRGB(clWindowText)));
  // The ultra-flat outline: shadow normally, the selection colour when highlighted.
  EXPECT_EQ(s.At(0, size.cy / 2), TColor(ColorToRGB(clBtnShadow)));
  // Drawn over the first image, now unchecked and highlighted, so the dot's centre has to turn
  // from window text back to the window colour.
  p->PaintRadioButton(s.Canvas.get(), 0, 0, bpsNormal, false, true, clDefault, false);
  EXPECT_EQ(s.At(0, size.cy / 2), TColor(ColorToRGB(clHighlight)));
  EXPECT_EQ(s.At(cx, cy), TColor(ColorToRGB(clWindow)));
  // A default state has no image of its own: it is drawn as a normal one.
  TPainterSurface normal(size.cx, size.cy), asDefault(size.cx, size.cy);
  p->PaintRadioButton(normal.Canvas.get(), 0, 0, bpsNormal, true, false, clDefault, false);
  p->PaintRadioButton(asDefault.Canvas.get(), 0, 0, bpsDefault, true, false, clDefault, false);
  // Covers outline, face, dot and untouched corners, so the two pictures are compared in every
  // part of the image.
  const std::map<char, TColor> key{{'o', clBtnShadow}, {'w', clWindow}, {'#', clWindowText}, {'.', kUntouched}};
  EXPECT_EQ(asDefault.Picture(TRect{0, 0, size.cx, size.cy}, key), normal.Picture(TRect{0, 0, size.cx, size.cy}, key));
}

TEST_F(CheckRadioPaintTest, ASystemColourChangeRebuildsTheRadioListOnlyWhenItExists) {
  // Sent before anything has asked for the list: the colour change must not create it.
  SendMessage(SystemPaletteChangedWindow(), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(SharedRadioImagesIfMade(), nullptr);
  // This pointer is used across the colour change below, so the rebuild has to refill the same
  // list object.
  TuiRadioButtonImageList* list = SharedRadioImages();
  // Empties the images by hand, so the 128 counted after the message can only come from a rebuild.
  list->Images()->Clear();
  SendMessage(SystemPaletteChangedWindow(), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(list->Images()->Count(), 128);
  // The index lookup has to match the refilled images too, up to the last combination.
  EXPECT_EQ(list->ImageIndexOf(127), 127);
}

}  // namespace
