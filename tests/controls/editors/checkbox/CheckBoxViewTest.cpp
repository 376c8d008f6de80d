// The check box's view: where box and caption lie by alignment, the box's border and button state
// from the mouse and the space key, the focus rectangle, auto size, and whole editors painted
// ($UI_TEST_PICTURES/check_box_editors.bmp).
#include <gtest/gtest.h>

#include <cstdlib>

#include "EditViewFixture.h"
#include "FakeEditHost.h"
#include "tests/controls/framework/FakeTheme.h"
#include "controls/editors/checkbox/CheckBoxStyle.h"
#include "controls/editors/checkbox/CheckBoxViewData.h"
#include "controls/editors/checkbox/CheckBoxViewHost.h"
#include "controls/framework/painters/PainterResources.h"

namespace {

// Answers the view's questions to its editor from plain fields, so a test can hold the space key
// down, give a caption or ask for a width without a window or real input. MakeCheck hands one
// object to both the view data and the view info.
class TFakeCheckBoxHost : public TFakeEditHost, public IuiCheckBoxViewHost {
 public:
  bool Space = false;
  AnsiString Caption;
  // The width the editor would ask for its caption; -1 for none.
  Integer RequestWidth = -1;
  // The auto size test pairs 0 with a multi-line caption and 1 with a single-line one.
  Integer RequestLines = 1;
  bool SpaceHeld() override { return Space; }
  AnsiString CaptionText() override { return Caption; }
  // Only the width and the line count vary between tests; the height stays 0 and the height limit
  // -1.
  void GetSizeRequest(TSize& ASize, Integer& AHeightLimit, Integer& ALineCount) override {
    ASize = TSize{RequestWidth, 0};
    AHeightLimit = -1;
    ALineCount = RequestLines;
  }
};

// Builds the view data and view info of a check box with no editor behind them. A test sets
// properties and style, calls MakeCheck, sets flags such as Focused on ViewData, then calls Calc
// and reads the result through Info().
class CheckBoxViewTest : public EditViewTest {
 protected:
  // The base set-up runs first because its properties and styles are then replaced by those of a
  // check box. Border, hot track and transparent border are off, so the expected rectangles count
  // from the bare client; tests that need a border or hot track turn it on themselves.
  void SetUp() override {
    EditViewTest::SetUp();
    Props = std::make_unique<TuiCheckBoxProperties>(nullptr);
    Styles = std::make_unique<TuiContainerStyles>(nullptr, TuiCheckBoxStyle::Factory());
    Style()->SetBorderStyle(ebsNone);
    Style()->WriteHotTrack(false);
    Style()->WriteTransparentBorder(false);
    Host.Style = Style();
    Box = uiFixedCheckSize();
    // Paired with FreeCheckMarkMask in TearDown, which runs before the base fixture is taken down.
    BuildCheckMarkMask();
  }
  void TearDown() override {
    FreeCheckMarkMask();
    EditViewTest::TearDown();
  }
  // This cast and the two below are unchecked. They hold because SetUp puts check box properties
  // into Props, from which the view objects are made.
  TuiCheckBoxProperties* CheckProps() { return static_cast<TuiCheckBoxProperties*>(Props.get()); }
  TuiCustomCheckBoxViewData* Data() { return static_cast<TuiCustomCheckBoxViewData*>(ViewData.get()); }
  TuiCustomCheckBoxViewInfo* Info() { return static_cast<TuiCustomCheckBoxViewInfo*>(ViewInfo.get()); }
  // Make comes first, since the host is put into the objects that ViewData and ViewInfo then hold.
  // Tests call this again after changing a property, and set Focused, Enabled or PaintOptions
  // after it, not before.
  void MakeCheck(bool AInplace = false) {
    Make(AInplace);
    ViewData->Edit = &Host;
    ViewInfo->Edit = &Host;
  }
  TFakeCheckBoxHost Host;
  TSize Box{};
};

TEST_F(CheckBoxViewTest, BoxAndCaptionByAlignment) {
  ASSERT_EQ(Box.cx, Box.cy);
  const int b = Box.cx;
  struct Case {
    TAlignment Align;
    TRect BoxBounds, Text;
  };
  // 121 x 21: the box area is the client less 2, the text's top margin 1; the box is centred
  // vertically and the caption keeps 3 pixels from it.
  const int top = 2 + (17 - b) / 2;
  // With a box of 13 pixels, say, top is 2 + (17 - 13) / 2 = 4. On the left the box spans 2 to 15
  // and the caption starts at 18; on the right the box spans 106 to 119 and the caption ends at
  // 103. A centred box spans 54 to 67 and lies within the caption's full width of 2 to 119.
  const Case cases[] = {
      {taLeftJustify, TRect{2, top, 2 + b, top + b}, TRect{2 + b + 3, 1, 119, 19}},
      {taRightJustify, TRect{119 - b, top, 119, top + b}, TRect{2, 1, 119 - b - 3, 19}},
      {taCenter, TRect{2 + (117 - b) / 2, top, 2 + (117 - b) / 2 + b, top + b}, TRect{2, 1, 119, 19}},
  };
  for (const Case& c : cases) {
    CheckProps()->SetHorzAlignment(c.Align);
    MakeCheck();
    Calc(TRect{0, 0, 121, 21});
    EXPECT_EQ(Info()->BoxBounds, c.BoxBounds) << c.Align;
    EXPECT_EQ(Info()->TextBounds, c.Text) << c.Align;
    EXPECT_EQ(Info()->BoxAlignment, c.Align);
  }
}

TEST_F(CheckBoxViewTest, ABoxAsWideAsTheContentLeavesNoCaptionRoom) {
  MakeCheck();
  // The client less 2 pixels on each side is exactly the box, so neither the gap of 3 nor any
  // caption fits. The text rectangle has to close to zero width, not turn inside out with its
  // right before its left.
  Calc(TRect{0, 0, Box.cx + 4, 21});
  EXPECT_EQ(Info()->TextBounds.right, Info()->TextBounds.left);
  EXPECT_EQ(Info()->BoxBounds.right - Info()->BoxBounds.left, Box.cx);
}

TEST_F(CheckBoxViewTest, ADisabledClassicCaptionGetsAPixelMoreEachWay) {
  MakeCheck();
  Calc(TRect{0, 0, 121, 21});
  const TRect enabled = Info()->TextBounds;
  // Only the flag changes between the two calculations, so any difference in the text rectangle
  // comes from it. The view is not made again.
  ViewData->Enabled = false;
  Calc(TRect{0, 0, 121, 21});
  // Left and top stay where they were: the extra pixel is added at the right and bottom only, so
  // the caption does not move when the editor is disabled.
  EXPECT_EQ(Info()->TextBounds, (TRect{enabled.left, enabled.top, enabled.right + 1, enabled.bottom + 1}));
  EXPECT_EQ(Info()->BoxButtonState, cbbsDisabled);
}

TEST_F(CheckBoxViewTest, ButtonStateFollowsMouseSpaceAndEnabled) {
  MakeCheck();
  const TRect bounds{0, 0, 121, 21};
  // Both points share y 10, which is inside the bounds; only the negative x puts the second one
  // outside.
  const TPoint over{8, 10}, outside{-5, 10};
  Calc(bounds, outside);
  EXPECT_EQ(Info()->BoxButtonState, cbbsNormal);
  Calc(bounds, over);
  EXPECT_EQ(Info()->BoxButtonState, cbbsHot);
  // The calculations in this test build on one another. This one passes embLeft as the button goes
  // down; the next passes embNone with ssLeft still held, and can only stay pressed because the
  // view remembers the press. The whole editor counts, at x 8 as well as at x 30.
  Calc(bounds, over, embLeft, {ssLeft}, true);
  EXPECT_EQ(Info()->BoxButtonState, cbbsPressed);
  // Held and moved: pressed over the box, normal outside it, pressed again when it comes back.
  Calc(bounds, TPoint{30, 10}, embNone, {ssLeft}, true);
  EXPECT_EQ(Info()->BoxButtonState, cbbsPressed);
  Calc(bounds, outside, embNone, {ssLeft}, true);
  EXPECT_EQ(Info()->BoxButtonState, cbbsNormal);
  Calc(bounds, over, embNone, {ssLeft}, true);
  EXPECT_EQ(Info()->BoxButtonState, cbbsNormal);  // no press began here
  // A right press is no click.
  Calc(bounds, over, embRight, {ssRight}, true);
  EXPECT_EQ(Info()->BoxButtonState, cbbsNormal);
  // The space key presses the box wherever the mouse is, which is why the point given here is
  // outside.
  Host.Space = true;
  Calc(bounds, outside);
  EXPECT_EQ(Info()->BoxButtonState, cbbsPressed);
  Host.Space = false;
  // The same point made the box hot at the start of the test; in design mode the mouse has no
  // effect on it. Space is released first so that it cannot press the box.
  ViewData->InDesignMode = true;
  Calc(bounds, over);
  EXPECT_EQ(Info()->BoxButtonState, cbbsNormal);
}

TEST_F(CheckBoxViewTest, ASelectedHotTrackMakesTheBoxBorderHeavier) {
  Style()->SetBorderStyle(ebsSingle);
  Style()->WriteHotTrack(true);
  MakeCheck();
  Calc(TRect{0, 0, 121, 21});
  EXPECT_EQ(Info()->BoxBorderStyle, ebsSingle);
  EXPECT_EQ(Info()->BoxMargin, 1);
  ViewData->Focused = true;  // an active editor counts as selected
  Calc(TRect{0, 0, 121, 21});
  EXPECT_EQ(Info()->BoxBorderStyle, ebsThick);
  // The margin gives up its one pixel when the border turns from single to thick.
  EXPECT_EQ(Info()->BoxMargin, 0);
  EXPECT_EQ(Info()->EditBorderStyle, ebsNone);  // the editor itself has no frame
}

TEST_F(CheckBoxViewTest, CaptionFlagsByAlignmentAndMultiLine) {
  struct Case {
    TAlignment Align;
    bool MultiLine, InPlace;
    TuiTextFlags Flags;
  };
  // A right-justified box still has its caption aligned left, as only the box changes sides.
  // Multi-line trades tfSingleLine for word break without clipping, and starts at the top unless
  // the editor is in place, where the text is centred vertically.
  const Case cases[] = {
      {taLeftJustify, false, false, tfAlignLeft | tfSingleLine | tfShowPrefix | tfAlignVCenter},
      {taRightJustify, false, false, tfAlignLeft | tfSingleLine | tfShowPrefix | tfAlignVCenter},
      {taCenter, false, false, tfAlignHCenter | tfSingleLine | tfShowPrefix | tfAlignVCenter},
      {taLeftJustify, true, false, tfAlignLeft | tfShowPrefix | tfNoClip | tfWordBreak | tfAlignTop},
      {taLeftJustify, true, true, tfAlignLeft | tfShowPrefix | tfNoClip | tfWordBreak | tfAlignVCenter},
  };
  for (const Case& c : cases) {
    CheckProps()->SetHorzAlignment(c.Align);
    CheckProps()->SetMultiLine(c.MultiLine);
    MakeCheck(c.InPlace);
    // The flags come from the view data alone, so no Calc is needed before asking for them.
    EXPECT_EQ(Data()->GetCaptionFlags(), c.Flags) << c.Align << c.MultiLine << c.InPlace;
  }
}

TEST_F(CheckBoxViewTest, TheFocusRectangleHugsTheCaptionUnlessFullFocusRect) {
  Host.Caption = "Sieve";
  MakeCheck();
  ViewData->Focused = true;
  Calc(TRect{0, 0, 121, 21});
  const TRect text = Info()->TextBounds;
  const TRect focus = Info()->FocusBounds;
  EXPECT_EQ(focus.left, text.left - 1);
  // The right side ends with the word "Sieve" and not with the text area, which is much wider in
  // an editor of 121 pixels.
  EXPECT_LT(focus.right, text.right);
  EXPECT_GE(focus.top, text.top - 1);
  CheckProps()->SetFullFocusRect(true);
  MakeCheck();
  ViewData->Focused = true;
  Calc(TRect{0, 0, 121, 21});
  // The text rectangle kept from the first calculation still serves, since the option changes only
  // the focus rectangle. Its right side now runs to a pixel before the editor's edge, 120,
  // whatever the caption's length.
  EXPECT_EQ(Info()->FocusBounds, (TRect{text.left - 1, text.top - 1, 121 - 1, text.bottom + 1}));
  // In place and centred, only with paint option 0x10: the client less a pixel.
  Host.Caption.clear();
  MakeCheck(true);
  ViewData->Focused = true;
  Calc(TRect{0, 0, 40, 20});
  EXPECT_TRUE(IsRectEmpty(&Info()->FocusBounds));
  // The properties still say left here; without a caption the box in place is centred all the
  // same.
  EXPECT_EQ(Info()->BoxAlignment, taCenter);
  ViewData->PaintOptions = epoAutoFlag;
  Calc(TRect{0, 0, 40, 20});
  TRect inner = Info()->InnerArea;
  InflateRect(&inner, -1, -1);
  EXPECT_EQ(Info()->FocusBounds, inner);
  // Outside a host a centred box has no focus rectangle at all.
  CheckProps()->SetHorzAlignment(taCenter);
  Host.Caption = "Sieve";
  MakeCheck();
  ViewData->Focused = true;
  ViewData->PaintOptions = epoAutoFlag;
  Calc(TRect{0, 0, 121, 21});
  EXPECT_TRUE(IsRectEmpty(&Info()->FocusBounds));
}

TEST_F(CheckBoxViewTest, DrawValuesFollowTheEditValueAndPreviewShowsChecked) {
  MakeCheck();
  Calc(TRect{0, 0, 121, 21});
  // The value goes into the view info passed in, after the layout is calculated; Null stands for
  // the grayed state.
  ViewData->EditValueToDrawValue(Surface->Canvas.get(), Null(), ViewInfo.get());
  EXPECT_EQ(Info()->BoxCheckState, TuiCheckBoxState::cbsGrayed);
  ViewData->EditValueToDrawValue(Surface->Canvas.get(), true, ViewInfo.get());
  EXPECT_EQ(Info()->BoxCheckState, TuiCheckBoxState::cbsChecked);
  // Preview overrides the value: the false passed next would otherwise leave the box unchecked.
  ViewData->Preview = true;
  ViewData->EditValueToDrawValue(Surface->Canvas.get(), false, ViewInfo.get());
  EXPECT_EQ(Info()->BoxCheckState, TuiCheckBoxState::cbsChecked);
}

TEST_F(CheckBoxViewTest, AutoSizeHoldsTheBoxAndTheCaptionLine) {
  Host.Caption = "Sieve";
  MakeCheck();
  Calc(TRect{0, 0, 121, 21});
  TSize nonClient{}, minContent{};
  ViewData->MeasureButtonsArea(Surface->Canvas.get(), ViewInfo.get(), nonClient, minContent);
  // Outside a host the width asked for is that of the box alone; the caption adds nothing to it.
  EXPECT_EQ(nonClient.cx, Box.cx);
  // TextHeight measures in the canvas's current font, so the style's font has to be set before the
  // expected row height is taken.
  Surface->Canvas->SetFont(Style()->GetFont());
  const Integer row = Surface->Canvas->TextHeight("Zg");
  TSize extras;
  ViewData->GetTextExtras(extras);
  // The taller of the two decides: the box with 2 pixels above and below, or one text row with the
  // text extras.
  EXPECT_EQ(nonClient.cy, std::max<Integer>(Box.cy + 4, row + extras.cy));
  // In a width the caption needs two rows for, a multi-line caption takes both, a single-line one
  // keeps to one.
  Host.Caption = "Sieve mesh";
  // Five pixels short of the whole caption, so it cannot fit in one row and has to break at the
  // space.
  Host.RequestWidth = Surface->Canvas->TextWidth("Sieve mesh") - 5;
  for (Integer lines : {0, 1}) {
    CheckProps()->SetMultiLine(lines == 0);
    Host.RequestLines = lines;
    MakeCheck();
    Calc(TRect{0, 0, 121, 21});
    // Both sizes still hold the results of the round before, so they are cleared for each
    // measurement.
    nonClient = minContent = TSize{};
    ViewData->MeasureButtonsArea(Surface->Canvas.get(), ViewInfo.get(), nonClient, minContent);
    // With a row of 13 and extras of 4, say, the multi-line caption needs 2 * 13 + 4 = 30 and the
    // single-line one 17.
    EXPECT_EQ(nonClient.cy, std::max<Integer>(Box.cy + 4, (lines == 0 ? 2 : 1) * row + extras.cy)) << lines;
  }
}

// In a host the box is as wide as its caption in the font it is shown in (here bold) and the room
// beside it.
TEST_F(CheckBoxViewTest, InPlaceAutoWidthTakesTheCaptionInItsVisibleFont) {
  // The ampersand marks the accelerator and takes no width, so the expected width below is
  // measured without it.
  Host.Caption = "&Sieve mesh";
  CheckProps()->SetUseAlignmentWhenInplace(true);
  Style()->WriteTextStyle(TFontStyles{fsBold});
  MakeCheck(true);
  Calc(TRect{0, 0, 121, 21});
  TSize nonClient{}, minContent{};
  ViewData->MeasureButtonsArea(Surface->Canvas.get(), ViewInfo.get(), nonClient, minContent);
  Surface->Canvas->SetFont(Style()->ComposeVisibleFont());
  const TRect& text = Info()->TextBounds;
  const TRect& outer = Info()->OuterRect;
  // The parts outside the text rectangle, box and gap included, are taken from the layout itself,
  // so the sum holds for any box size.
  EXPECT_EQ(nonClient.cx,
            Surface->Canvas->TextWidth("Sieve mesh") + (text.left - outer.left) + (outer.right - text.right));
}

TEST_F(CheckBoxViewTest, WholeEditorsPainted) {
  // Cells are 130 by 26 with a border of 5 around the grid; the nine cells fill three of the four
  // rows.
  TPainterSurface s(3 * 130 + 10, 4 * 26 + 10, clBtnFace);
  struct Cell {
    TAlignment Align;
    TuiEditBorderStyle Border;
    Variant Value;
    bool Enabled, Focused;
  };
  const Cell cells[] = {
      {taLeftJustify, ebsSingle, true, true, true},       {taRightJustify, ebsSingle, false, true, false},
      {taCenter, ebsSingle, Null(), true, false},         {taLeftJustify, ebs3D, true, false, false},
      {taLeftJustify, ebsFlat, Null(), true, false},      {taLeftJustify, ebsUltraFlat, true, true, true},
      {taLeftJustify, ebsOffice11, false, true, false},   {taRightJustify, ebsUltraFlat, Null(), false, false},
      {taLeftJustify, ebsNone, true, true, false},
  };
  int i = 0;
  for (const Cell& c : cells) {
    CheckProps()->SetHorzAlignment(c.Align);
    Style()->SetBorderStyle(c.Border);
    Host.Caption = "&Vitreous";
    MakeCheck();
    ViewData->Enabled = c.Enabled;
    ViewData->Focused = c.Focused;
    // Cells run along the rows: the fifth, i = 4, falls in column 1 of row 1, at x 135 and y 31.
    const int x = 5 + (i % 3) * 130, y = 5 + (i / 3) * 26;
    Calc(TRect{x, y, x + 121, y + 21});
    // The value has to be set between Calc and PaintAll, as painting shows the check state held in
    // the view info.
    ViewData->EditValueToDrawValue(s.Canvas.get(), c.Value, ViewInfo.get());
    ViewInfo->PaintAll(s.Canvas.get());
    ++i;
  }
  // The painted result is not compared with anything; the bitmap is saved for looking at, and only
  // when the variable names a folder.
  if (const char* dir = std::getenv("UI_TEST_PICTURES"))
    s.Bitmap.SaveToFile(AnsiString(dir) + "/check_box_editors.bmp");
}

TEST_F(CheckBoxViewTest, InPlaceTheBoxKeepsTwoPixelsFromItsSideAndACaptionlessBoxCentres) {
  Host.Caption = "Sieve";
  CheckProps()->SetUseAlignmentWhenInplace(true);
  MakeCheck(true);
  Calc(TRect{0, 0, 121, 21});
  TRect offsets;
  ViewData->GetTextOffsets(offsets);
  EXPECT_EQ(Info()->BoxBounds.left, Info()->InnerArea.left + 2);
  EXPECT_EQ(Info()->TextBounds.left, Info()->BoxBounds.right + 3);
  EXPECT_EQ(Info()->TextBounds.right, Info()->InnerArea.right - 2);
  // The caption's top follows the text offsets of the view data, while its sides follow the box
  // and the inner area.
  EXPECT_EQ(Info()->TextBounds.top, Info()->InnerArea.top + offsets.top);
  // Without its own alignment and without a caption the box sits in the middle.
  CheckProps()->SetUseAlignmentWhenInplace(false);
  Host.Caption.clear();
  MakeCheck(true);
  Calc(TRect{0, 0, 121, 21});
  EXPECT_EQ(Info()->BoxAlignment, taCenter);
  // A single-line box in place: the highlight colour while hot.
  Style()->SetBorderStyle(ebsSingle);
  MakeCheck(true);
  Calc(TRect{0, 0, 121, 21}, TPoint{60, 10});
  // SetUp turned hot tracking off in the style, yet in place the border colour still follows the
  // mouse.
  EXPECT_EQ(Info()->BorderColor, clHighlight);
  Calc(TRect{0, 0, 121, 21}, TPoint{-5, 10});
  EXPECT_EQ(Info()->BorderColor, clBtnShadow);
}

TEST_F(CheckBoxViewTest, BoxChangesAreRepaintedAndMoveWithTheView) {
  MakeCheck();
  Calc(TRect{0, 0, 121, 21});
  // A second view info plays the state painted last. Once it has copied the layout nothing differs
  // and the region to repaint is empty; a change of check state alone must then fill it.
  std::unique_ptr<TuiCustomEditViewInfo> old(ViewData->CreateViewInfo());
  Calc(TRect{0, 0, 121, 21});
  old->CopyLayoutFrom(ViewInfo.get());
  auto* o = static_cast<TuiCustomCheckBoxViewInfo*>(old.get());
  EXPECT_EQ(o->BoxButtonState, Info()->BoxButtonState);
  std::unique_ptr<TuiRegion> same(Info()->RegionToRepaint(o));
  EXPECT_TRUE(same->IsEmpty());
  o->BoxCheckState = TuiCheckBoxState::cbsChecked;
  std::unique_ptr<TuiRegion> changed(Info()->RegionToRepaint(o));
  EXPECT_FALSE(changed->IsEmpty());
  const TRect box = Info()->BoxBounds;
  // The editor is not focused, so a focus rectangle is set by hand to show that ShiftBy moves it
  // along with the box.
  Info()->FocusBounds = TRect{1, 1, 5, 5};
  Info()->ShiftBy(10, 3);
  EXPECT_EQ(Info()->BoxBounds, (TRect{box.left + 10, box.top + 3, box.right + 10, box.bottom + 3}));
  EXPECT_EQ(Info()->FocusBounds, (TRect{11, 4, 15, 8}));
  // Always hot-tracked, never a hint.
  EXPECT_TRUE(Info()->IsPointOverButton(TPoint{-100, -100}));
  // The hint starts with a text so that the test can tell a cleared string from one left alone.
  AnsiString hint = "x";
  EXPECT_FALSE(Info()->GetHintText(TPoint{5, 5}, hint));
  EXPECT_TRUE(hint.empty());
}

TEST_F(CheckBoxViewTest, AGlyphStripSetsTheBoxSizeAndNoMargin) {
  TBitmap strip;
  strip.SetPixelFormat(pf24bit);
  // Six images of 11 pixels side by side, each 15 high; the box takes the size of one image, not
  // of the strip.
  strip.SetSize(6 * 11, 15);
  CheckProps()->SetGlyph(&strip);
  MakeCheck();
  Calc(TRect{0, 0, 121, 21});
  EXPECT_TRUE(Info()->GlyphUsable);
  EXPECT_EQ(Info()->BoxMargin, 0);
  EXPECT_EQ(Info()->BoxBounds.right - Info()->BoxBounds.left, 11);
  EXPECT_EQ(Info()->BoxBounds.bottom - Info()->BoxBounds.top, 15);
  // With no images to divide the strip into, it is not usable and the box falls back to the fixed
  // check size.
  CheckProps()->SetGlyphCount(0);
  MakeCheck();
  Calc(TRect{0, 0, 121, 21});
  EXPECT_FALSE(Info()->GlyphUsable);
  EXPECT_EQ(Info()->BoxBounds.right - Info()->BoxBounds.left, Box.cx);
}

TEST_F(CheckBoxViewTest, ANativeEditorDrawsTheThemesCheckBoxPartWithoutMargin) {
  // The units are closed before the fake theme goes in and started after it, so that they start
  // with the fake in place.
  FUnits->Finalize();
  TFakeTheme::Install();
  FUnits->Initialize();
  Style()->GetLookAndFeel()->SetNativeStyle(true);
  Style()->SetBorderStyle(ebsSingle);
  MakeCheck();
  const TRect bounds{0, 0, 121, 21};
  Calc(bounds, TPoint{8, 10});
  EXPECT_TRUE(Info()->NativeStyle);
  EXPECT_EQ(Info()->BoxMargin, 0);
  ViewData->EditValueToDrawValue(Surface->Canvas.get(), true, ViewInfo.get());
  // Calls recorded before this point are dropped, so the loop below sees only what PaintAll draws.
  TFakeTheme::Backgrounds.clear();
  ViewInfo->PaintAll(Surface->Canvas.get());
  bool drawn = false;
  // The editor may draw other theme parts as well. Only the check box part is examined, and the
  // flag makes the test fail if it was never drawn.
  for (const TFakeThemeCall& c : TFakeTheme::Backgrounds)
    if (c.Part == 3) {
      drawn = true;
      EXPECT_EQ(c.State, 6);  // checked, hot
      EXPECT_EQ(c.Rect, Info()->BoxBounds);
    }
  EXPECT_TRUE(drawn);
  // The theme draws a disabled caption itself: no embossing pixel is added.
  const TRect text = Info()->TextBounds;
  ViewData->Enabled = false;
  Calc(bounds);
  EXPECT_EQ(Info()->TextBounds, text);
  Style()->GetLookAndFeel()->SetNativeStyle(false);
  // The view objects go before the units are closed and the theme is removed. The units are
  // started again at the end, so the fixture is taken down with them running, as it was set up.
  ViewInfo.reset();
  ViewData.reset();
  FUnits->Finalize();
  TFakeTheme::Uninstall();
  FUnits->Initialize();
}

}  // namespace
