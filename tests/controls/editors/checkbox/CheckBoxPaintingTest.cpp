// The check box drawn in its four looks: the mark mask against the platform's own check box, the
// flat mark through it, the classic frame control under its clip, the themed part and the glyph
// cells; every look by state is painted into one picture ($UI_TEST_PICTURES/check_boxes.bmp).
#include <gtest/gtest.h>

#include <cstdlib>

#include "EditorsFixture.h"
#include "tests/controls/framework/FakeTheme.h"
#include "tests/controls/framework/PainterSurface.h"
#include "controls/editors/checkbox/CheckBoxPainting.h"
#include "controls/framework/painters/PainterResources.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/WinUser.h"

namespace {

using S = TuiCheckBoxState;
// TColor keeps blue in the high byte, so this is red F0, green E0, blue C0. Paint passes it as the
// background colour, and the flat mark test looks for it in the margin band.
constexpr TColor kBack = TColor(0x00C0E0F0);

// Paints straight onto memory surfaces, with no form or control involved. The check mark mask
// lives exactly as long as one test, and Size is read once per test as the measure for boxes and
// surfaces.
class CheckBoxPaintingTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    // The mask is built once the base fixture is up and freed before the base is taken down, so it
    // never outlives what the base set up.
    BuildCheckMarkMask();
    Size = uiFixedCheckSize();
  }
  void TearDown() override {
    FreeCheckMarkMask();
    EditorsTest::TearDown();
  }
  // The default offset of 4 centres the box on the surfaces of Size plus 8 used below. With a size
  // of 13 the box would span 4 to 17 on a surface 21 wide, leaving four pixels free on each side.
  TRect Box(int X = 4, int Y = 4) const { return TRect{X, Y, X + Size.cx, Y + Size.cy}; }
  // Shortens PaintCheckBox to what the tests vary. The argument order differs from the painter's,
  // where the null style comes right after the state, and the remaining flags stay fixed for every
  // call made through here.
  void Paint(TPainterSurface& AS, const TRect& R, S AState, TuiEditBorderStyle ABorder, Byte AButton,
             TuiCheckBoxNullValueShowingStyle ANull = nssGrayedChecked, bool ANative = false,
             TBitmap* AGlyph = nullptr, Integer AGlyphCount = 6) {
    PaintCheckBox(AS.Canvas.get(), R, AState, ANull, false, false, true, kBack, clBlack, ANative, ABorder,
                  AGlyphCount, AGlyph, AButton);
  }
  TSize Size{};
};

// Draws the platform's box twice, unchecked and checked, and requires the mask to be black exactly
// where the two differ. A stray black pixel fails just as a missing one does.
TEST_F(CheckBoxPaintingTest, TheMaskIsWhatThePlatformsCheckedBoxChangesFromTheUncheckedOne) {
  TBitmap* mask = uiCheckMarkMask();
  ASSERT_NE(mask, nullptr);
  ASSERT_EQ(mask->Width(), Size.cx);
  ASSERT_EQ(mask->Height(), Size.cy);
  TPainterSurface unchecked(Size.cx, Size.cy), checked(Size.cx, Size.cy);
  TRect r{0, 0, Size.cx, Size.cy};
  DrawFrameControl(unchecked.Canvas->Handle(), &r, DFC_BUTTON, DFCS_BUTTONCHECK);
  DrawFrameControl(checked.Canvas->Handle(), &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  // Counts black pixels so that an empty mask cannot pass: if both drawings came out the same,
  // every comparison in the loop would hold with no mark at all.
  int marked = 0;
  for (int y = 0; y < Size.cy; ++y)
    for (int x = 0; x < Size.cx; ++x) {
      const bool differs = unchecked.At(x, y) != checked.At(x, y);
      const bool black = ColorToRGB(mask->Canvas()->Pixels(x, y)) == 0;
      EXPECT_EQ(black, differs) << x << "," << y;
      marked += black;
    }
  EXPECT_GT(marked, 5);
  // The same as read from the sheet itself: its first row's checked cell against the unchecked one.
  HBITMAP sheet = LoadBitmap(nullptr, MAKEINTRESOURCE(OBM_CHECKBOXES));
  ASSERT_NE(sheet, nullptr);
  // A bitmap's pixels can only be read with GetPixel while it is selected into a device context.
  // The unchecked cell starts at column 0 and the checked one at column Size.cx, so pixel x is
  // compared with pixel Size.cx + x on the same row.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, sheet);
  for (int y = 0; y < Size.cy; ++y)
    for (int x = 0; x < Size.cx; ++x)
      EXPECT_EQ(ColorToRGB(mask->Canvas()->Pixels(x, y)) == 0, GetPixel(dc, x, y) != GetPixel(dc, Size.cx + x, y))
          << x << "," << y;
  // The sheet has to leave the context before it is deleted, because GDI does not delete a bitmap
  // that is still selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(sheet);
}

TEST_F(CheckBoxPaintingTest, TheFlatMarkIsTheMaskInTheMarkColourInsideTheFace) {
  // The disabled state changes only the expected mark colour, from button text to button shadow.
  // The shape must come from the same mask in both cases.
  for (Byte button : {cbbsNormal, cbbsDisabled}) {
    TPainterSurface s(Size.cx + 8, Size.cy + 8);
    const TRect box = Box();
    Paint(s, box, S::cbsChecked, ebsUltraFlat, button);
    const TColor mark = TColor(ColorToRGB(button == cbbsDisabled ? clBtnShadow : clBtnText));
    TBitmap* mask = uiCheckMarkMask();
    // Starts two pixels in, past the one-pixel margin and the one-pixel frame. The frame has the
    // shadow colour too, so without the inset it would be taken for the disabled mark.
    for (int y = box.top + 2; y < box.bottom - 2; ++y)
      for (int x = box.left + 2; x < box.right - 2; ++x) {
        // Mask coordinates start at the box corner: surface column box.left + 2 reads mask column
        // 2.
        const bool black = ColorToRGB(mask->Canvas()->Pixels(x - box.left, y - box.top)) == 0;
        EXPECT_EQ(s.At(x, y) == mark, black) << int(button) << ": " << x << "," << y;
      }
    // The margin band in the background colour, then the one-pixel frame.
    EXPECT_EQ(s.At(box.left, box.top), kBack);
    EXPECT_EQ(s.At(box.left + 1, box.top + 1), TColor(ColorToRGB(clBtnShadow)));
  }
}

TEST_F(CheckBoxPaintingTest, GrayedShowsByNullStyle) {
  const TRect box = Box();
  // Paints on a fresh surface and returns how many pixels have the shadow colour and how many the
  // window colour. The frame adds to the shadow count whatever the null style, so the grey mark
  // shows only as a larger count, not as a count above zero.
  auto face = [&](TuiCheckBoxNullValueShowingStyle ANull, S AState) {
    TPainterSurface s(Size.cx + 8, Size.cy + 8);
    Paint(s, box, AState, ebsUltraFlat, cbbsNormal, ANull);
    return std::make_pair(s.Count(clBtnShadow), s.Count(clWindow));
  };
  // A grey mark, nothing, and exactly the unchecked box.
  EXPECT_GT(face(nssGrayedChecked, S::cbsGrayed).first, face(nssUnchecked, S::cbsGrayed).first);
  EXPECT_EQ(face(nssInactive, S::cbsGrayed).second, 0);  // the face is button face, not window
  // Equal counts of both colours stand for equal boxes here; the positions of the pixels are not
  // compared.
  EXPECT_EQ(face(nssUnchecked, S::cbsGrayed), face(nssUnchecked, S::cbsUnchecked));
}

TEST_F(CheckBoxPaintingTest, TheClassicFaceIsTheFrameControlWithTheFlagsOfStateNullStyleAndBorder) {
  struct Case {
    S State;
    TuiCheckBoxNullValueShowingStyle Null;
    Byte Button;
    TuiEditBorderStyle Border;
    UINT Flags;
  };
  // Disabled rows fall into two groups: checked, and grayed with a grey mark, expect 0x608, while
  // unchecked, and grayed as inactive, expect 0x308. The single and flat borders add DFCS_FLAT to
  // the flags of the state.
  const Case cases[] = {
      {S::cbsUnchecked, nssGrayedChecked, cbbsNormal, ebs3D, 0},
      {S::cbsChecked, nssGrayedChecked, cbbsHot, ebs3D, DFCS_CHECKED},
      {S::cbsChecked, nssGrayedChecked, cbbsPressed, ebs3D, DFCS_CHECKED | DFCS_PUSHED},
      {S::cbsGrayed, nssGrayedChecked, cbbsNormal, ebs3D, DFCS_BUTTON3STATE | DFCS_CHECKED},
      {S::cbsGrayed, nssInactive, cbbsNormal, ebs3D, DFCS_BUTTON3STATE | DFCS_INACTIVE},
      {S::cbsGrayed, nssUnchecked, cbbsPressed, ebs3D, DFCS_BUTTON3STATE | DFCS_PUSHED},
      {S::cbsChecked, nssGrayedChecked, cbbsDisabled, ebs3D, 0x608},
      {S::cbsGrayed, nssGrayedChecked, cbbsDisabled, ebs3D, 0x608},
      {S::cbsGrayed, nssInactive, cbbsDisabled, ebs3D, 0x308},
      {S::cbsUnchecked, nssGrayedChecked, cbbsDisabled, ebs3D, 0x308},
      {S::cbsUnchecked, nssGrayedChecked, cbbsNormal, ebsSingle, DFCS_FLAT},
      {S::cbsChecked, nssGrayedChecked, cbbsNormal, ebsFlat, DFCS_CHECKED | DFCS_FLAT},
  };
  const TRect box = Box();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.State) << "/" << int(c.Null) << "/" << int(c.Button) << "/"
                                    << int(c.Border));
    // Checks the flags as numbers first and the painted face second, so a failure tells whether
    // the mapping or the drawing is off.
    EXPECT_EQ(ClassicCheckFlags(c.State, c.Null, c.Button, c.Border), c.Flags);
    // What the box shows is the platform's frame control drawn with exactly these flags.
    TPainterSurface s(Size.cx + 8, Size.cy + 8), reference(Size.cx + 8, Size.cy + 8);
    Paint(s, box, c.State, c.Border, c.Button, c.Null);
    // DrawFrameControl takes a pointer to a non-const rectangle, so it gets a copy and box stays
    // const.
    TRect r = box;
    DrawFrameControl(reference.Canvas->Handle(), &r, DFC_BUTTON, DFCS_BUTTONCHECK | c.Flags);
    // Differing pixels are summed into one number, which gives one failure per case instead of one
    // per pixel.
    int differing = 0;
    for (int y = box.top + 2; y < box.bottom - 2; ++y)
      for (int x = box.left + 2; x < box.right - 2; ++x) differing += s.At(x, y) != reference.At(x, y);
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(CheckBoxPaintingTest, TheClassicFaceIsTheFrameControlTwoPixelsLargerSeenThroughTheBox) {
  for (S state : {S::cbsUnchecked, S::cbsChecked, S::cbsGrayed}) {
    TPainterSurface s(Size.cx + 8, Size.cy + 8), reference(Size.cx + 8, Size.cy + 8);
    const TRect box = Box();
    Paint(s, box, state, ebs3D, cbbsNormal);
    TRect r = box;
    DrawFrameControl(reference.Canvas->Handle(), &r, DFC_BUTTON, ClassicCheckFlags(state, nssGrayedChecked, 0, ebs3D));
    for (int y = box.top + 2; y < box.bottom - 2; ++y)
      for (int x = box.left + 2; x < box.right - 2; ++x)
        EXPECT_EQ(s.At(x, y), reference.At(x, y)) << int(state) << ": " << x << "," << y;
    // The frame control's own border stays outside: the box border there is the sunken edge.
    EXPECT_EQ(s.At(0, 0), kUntouched);
  }
}

TEST_F(CheckBoxPaintingTest, TheThemedLookDrawsTheCheckBoxPartInItsState) {
  // The units are stopped before the fake theme goes in and started again after it, so that they
  // initialize with the fake in place. The end of the test repeats the same steps to take it out
  // again.
  FUnits->Finalize();
  TFakeTheme::Install();
  FUnits->Initialize();
  TPainterSurface s(Size.cx + 8, Size.cy + 8);
  // The list of recorded backgrounds is static and may hold earlier drawing. Emptying it makes the
  // count of one below refer to this Paint alone.
  TFakeTheme::Backgrounds.clear();
  Paint(s, Box(), S::cbsGrayed, ebsUltraFlat, cbbsPressed, nssGrayedChecked, true);
  ASSERT_EQ(TFakeTheme::Backgrounds.size(), 1u);
  EXPECT_EQ(TFakeTheme::Backgrounds[0].Part, 3);
  // Theme states run in groups of four per check state, ordered normal, hot, pressed, disabled.
  // Grayed is the third group and pressed its third member: 2 * 4 + 3 = 11.
  EXPECT_EQ(TFakeTheme::Backgrounds[0].State, 11);
  const TRect box = Box();
  EXPECT_TRUE(EqualRect(&TFakeTheme::Backgrounds[0].Rect, &box));
  EXPECT_EQ(s.At(Box().left + 6, Box().top + 6), TColor(TFakeTheme::PartColor(3, 11)));
  FUnits->Finalize();
  TFakeTheme::Uninstall();
  FUnits->Initialize();
}

TEST_F(CheckBoxPaintingTest, GlyphCellsByStateButtonAndStripLength) {
  struct Case {
    S State;
    Byte Button;
    Integer Count, Cell;
  };
  // The plain cell is 0, 1 or 2 for unchecked, checked or grayed, and a press adds 3 if the strip
  // has that cell. Checked and pressed gives 4 of 6 cells, but stays at 1 with only 3. When even
  // the plain cell is missing, as for grayed with 2 cells, the result is 0. Hot has no cell of its
  // own.
  const Case cases[] = {
      {S::cbsChecked, cbbsPressed, 6, 4}, {S::cbsGrayed, cbbsPressed, 6, 5}, {S::cbsChecked, cbbsHot, 6, 1},
      {S::cbsChecked, cbbsPressed, 3, 1}, {S::cbsGrayed, cbbsPressed, 3, 2}, {S::cbsUnchecked, cbbsPressed, 4, 3},
      {S::cbsGrayed, cbbsNormal, 2, 0},   {S::cbsChecked, cbbsNormal, 1, 0}, {S::cbsChecked, cbbsPressed, 2, 1},
      {S::cbsGrayed, cbbsPressed, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GlyphCellIndex(c.State, c.Button, c.Count), c.Cell) << int(c.State) << "/" << c.Count;
}

// A strip of Count cells, each 10 x 10 in its own colour inside a transparent (fuchsia) edge.
void MakeStrip(TBitmap& AGlyph, Integer ACount, const TColor* AColors) {
  // AColors must hold at least ACount entries. FillRect leaves out the right and bottom edges, so
  // cell 4 is coloured from column 41 to 48 and keeps a one-pixel transparent edge at 40 and 49.
  AGlyph.SetPixelFormat(pf24bit);
  AGlyph.SetSize(10 * ACount, 10);
  AGlyph.Canvas()->Brush()->SetColor(clFuchsia);
  AGlyph.Canvas()->FillRect(TRect{0, 0, 10 * ACount, 10});
  for (int i = 0; i < ACount; ++i) {
    AGlyph.Canvas()->Brush()->SetColor(AColors[i]);
    AGlyph.Canvas()->FillRect(TRect{10 * i + 1, 1, 10 * i + 9, 9});
  }
}

TEST_F(CheckBoxPaintingTest, TheGlyphStripShowsTheStatesCell) {
  const TColor colors[6] = {clRed, clLime, clBlue, clYellow, clAqua, clNavy};
  TBitmap strip;
  MakeStrip(strip, 6, colors);
  TPainterSurface s(20, 20);
  const TRect box{4, 4, 14, 14};
  Paint(s, box, S::cbsChecked, ebsUltraFlat, cbbsPressed, nssGrayedChecked, false, &strip, 6);
  // The box starts at 4, so (8, 8) is pixel (4, 4) of the cell, well inside its coloured part.
  // Checked and pressed picks cell 4, which is aqua.
  EXPECT_EQ(s.At(8, 8), TColor(ColorToRGB(clAqua)));
  // A two-cell strip asked for grayed shows its first cell, never memory past the strip.
  TBitmap two;
  MakeStrip(two, 2, colors);
  // Paints over the aqua cell left on the same surface, so red can only come from this call.
  Paint(s, box, S::cbsGrayed, ebsUltraFlat, cbbsNormal, nssGrayedChecked, false, &two, 2);
  EXPECT_EQ(s.At(8, 8), TColor(ColorToRGB(clRed)));
  // No cells: the drawn box.
  Paint(s, box, S::cbsUnchecked, ebsUltraFlat, cbbsNormal, nssGrayedChecked, false, &strip, 0);
  // A count of 0 turns the glyph off even though a strip is passed.
  EXPECT_EQ(s.At(8, 8), TColor(ColorToRGB(clWindow)));
}

TEST_F(CheckBoxPaintingTest, MarginsAndBorderMapping) {
  struct Case {
    TuiEditBorderStyle Style, Selected;
    Integer Margin;
  };
  // Selected is the border that MapBoxBorderStyle gives for a first argument of 2: none becomes
  // flat, single becomes thick, flat becomes 3D, and the other styles stay. With 0 or 1 each style
  // comes back unchanged.
  const Case cases[] = {{ebsNone, ebsFlat, 2},          {ebsSingle, ebsThick, 1},       {ebsThick, ebsThick, 0},
                        {ebsFlat, ebs3D, 0},            {ebs3D, ebs3D, 0},              {ebsUltraFlat, ebsUltraFlat, 1},
                        {ebsOffice11, ebsOffice11, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetBoxMargin(c.Style, false, false), c.Margin) << int(c.Style);
    EXPECT_EQ(MapBoxBorderStyle(2, c.Style), c.Selected) << int(c.Style);
    EXPECT_EQ(MapBoxBorderStyle(0, c.Style), c.Style);
    EXPECT_EQ(MapBoxBorderStyle(1, c.Style), c.Style);
  }
  // Either flag alone takes the margin of the borderless style from 2 down to 0.
  EXPECT_EQ(GetBoxMargin(ebsNone, true, false), 0);
  EXPECT_EQ(GetBoxMargin(ebsNone, false, true), 0);
  EXPECT_EQ(CheckThemeState(S::cbsUnchecked, cbbsNormal), 1);
  EXPECT_EQ(CheckThemeState(S::cbsChecked, cbbsDisabled), 8);
  EXPECT_EQ(CheckThemeState(S::cbsGrayed, cbbsHot), 10);
}

TEST_F(CheckBoxPaintingTest, EveryLookByStateAndCheckState) {
  // Rows: border styles (classic faces, then flat); columns: check state x button state.
  const TuiEditBorderStyle rows[] = {ebsNone, ebsSingle, ebsThick, ebsFlat, ebs3D, ebsUltraFlat, ebsOffice11};
  const int cell = Size.cx + 8;
  // Twelve columns hold three check states by four button states. Ten rows hold the seven border
  // styles, two rows of null styles and the glyph strip.
  TPainterSurface s(cell * 12 + 4, cell * 10 + 4, clBtnFace);
  int r = 0;
  for (TuiEditBorderStyle border : rows) {
    int c = 0;
    for (S state : {S::cbsUnchecked, S::cbsChecked, S::cbsGrayed})
      for (Byte button = 0; button < 4; ++button, ++c) {
        const TRect box = Box(4 + c * cell, 4 + r * cell);
        PaintCheckBox(s.Canvas.get(), box, state, nssGrayedChecked, false, false, true, clBtnFace, clBlack, false,
                      border, 6, nullptr, button);
      }
    ++r;
  }
  // Grayed shown inactive and as unchecked, and a glyph strip.
  int c = 0;
  // After the loop above r is 7, the first free row. Each pass fills one column in two rows, the
  // 3D border in row 7 and the ultra flat one in row 8, so the two null styles take eight columns.
  for (auto null : {nssInactive, nssUnchecked})
    for (Byte button = 0; button < 4; ++button, ++c) {
      PaintCheckBox(s.Canvas.get(), Box(4 + c * cell, 4 + r * cell), S::cbsGrayed, null, false, false, true,
                    clBtnFace, clBlack, false, ebs3D, 6, nullptr, button);
      PaintCheckBox(s.Canvas.get(), Box(4 + c * cell, 4 + (r + 1) * cell), S::cbsGrayed, null, false, false, true,
                    clBtnFace, clBlack, false, ebsUltraFlat, 6, nullptr, button);
    }
  const TColor colors[6] = {clRed, clLime, clBlue, clMaroon, clGreen, clNavy};
  TBitmap strip;
  MakeStrip(strip, 6, colors);
  c = 0;
  for (S state : {S::cbsUnchecked, S::cbsChecked, S::cbsGrayed})
    for (Byte button : {cbbsNormal, cbbsPressed}) {
      // The strip goes in row 9, and c++ moves one column on for each box. The boxes are 10 x 10
      // like the cells, not Size.
      const int x = 4 + c++ * cell, y = 4 + (r + 2) * cell;
      PaintCheckBox(s.Canvas.get(), TRect{x, y, x + 10, y + 10}, state, nssGrayedChecked, false, false, true, clBtnFace,
                    clBlack, false, ebsNone, 6, &strip, button);
    }
  // The sixth box, in column 5, is grayed and pressed and so shows cell 5, navy. The added 5
  // reaches the middle of the box.
  EXPECT_EQ(s.At(4 + 5 * cell + 5, 4 + (r + 2) * cell + 5), TColor(ColorToRGB(clNavy)));
  // The picture is written only when the variable is set; the painting and the check above run
  // either way.
  if (const char* dir = std::getenv("UI_TEST_PICTURES"))
    s.Bitmap.SaveToFile(AnsiString(dir) + "/check_boxes.bmp");
}

}  // namespace
