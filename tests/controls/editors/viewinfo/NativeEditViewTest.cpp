// The native branches through the fake theme library: theme parts and states of the buttons, the
// combo button under desktop composition, theme margins in widths and extents, the disabled fill
// colour, and the three variants of the themed frame.
#include <gtest/gtest.h>

#include "EditViewFixture.h"
#include "FakeEditHost.h"
#include "tests/controls/framework/FakeTheme.h"
#include "controls/framework/lookandfeel/BrushCache.h"

namespace {

// Runs the native drawing paths against a fake theme library and checks which theme class, part
// and state they ask for. Tests set up style and buttons, call Make and Calc, and read the results
// from the view infos, or clear TFakeTheme::Backgrounds, paint, and read the recorded calls back.
// The fake's settings are static and shared, so it is installed before the base fixture is set up
// and removed after that is torn down. SetComposition switches desktop composition in the middle
// of a test.
class NativeEditViewTest : public EditViewTest {
 protected:
  void SetUp() override {
    TFakeTheme::Install();
    EditViewTest::SetUp();
    Style()->GetLookAndFeel()->SetNativeStyle(true);
  }
  void TearDown() override {
    EditViewTest::TearDown();
    TFakeTheme::Uninstall();
  }
  // Composition is read when its unit starts.
  void SetComposition(bool AOn) {
    // The flag must be set before the unit restarts. NativeStateOf and DrawNativeFrame are used
    // straight after a switch, whereas button parts, bounds and the interior colour are read after
    // another Calc.
    TFakeTheme::Composition = AOn;
    DoneDesktopCompositionUnit();
    InitDesktopCompositionUnit();
  }
};

TEST_F(NativeEditViewTest, NativeEditorsTakeThemePartsAndStates) {
  // Without native drawing none of the expectations below would mean anything, so the test stops
  // here.
  ASSERT_TRUE(TuiCustomEditViewData::DrawsNatively(Style()->GetLookAndFeel()));
  AddButton(bkEllipsis);
  AddButton(bkDown);
  Style()->SetBorderStyle(ebsSingle);
  Make();
  EXPECT_TRUE(ViewData->NativeStyle);
  // The point lies over the second button: that one turns hot (2) while the first stays normal
  // (1).
  Calc(TRect{0, 0, 120, 20}, {110, 10});
  EXPECT_TRUE(ViewInfo->NativeStyle);
  EXPECT_EQ(ViewInfo->ThemeState, 2) << "hot";
  EXPECT_EQ(ViewInfo->EditBorderStyle, ebsSingle) << "the base style's own border";
  EXPECT_EQ(Info(1)->NativePart, 1);
  EXPECT_EQ(Info(1)->NativeState, 2);
  EXPECT_EQ(Info(0)->NativeState, 1);
  Calc(TRect{0, 0, 120, 20}, {110, 10}, embLeft, {ssLeft}, true);
  EXPECT_EQ(Info(1)->NativeState, 3);
  // The buttons sit inside the edit theme's content margins.
  EXPECT_EQ(Info(1)->Bounds.top, 2);
  // The editor is 120 wide and the margin takes 2 on each side, hence a right edge of 118 and a
  // top of 2.
  EXPECT_EQ(Info(1)->Bounds.right, 118);

  // Widths with a theme: margins of the button class's content rectangle.
  TFakeTheme::Margins = RECT{3, 1, 4, 5};
  // The side margins, 3 and 4, act as a minimum: a requested width of 1 gives 7, not 8.
  Props->Buttons()->Items(0)->SetWidth(1);
  Calc(TRect{0, 0, 120, 20});
  EXPECT_EQ(Info(0)->Bounds.right - Info(0)->Bounds.left, 7);
  EXPECT_TRUE(Info(0)->NativeWanted);

  // States of the edit part.
  ViewData->Enabled = false;
  // NativeStateOf reads the view data directly, so no Calc is needed. Each condition is undone
  // before the next one is set, to test it alone.
  EXPECT_EQ(ViewData->NativeStateOf(), 4);
  ViewData->Enabled = true;
  Props->SetReadOnly(true);
  EXPECT_EQ(ViewData->NativeStateOf(), 6);
  Props->SetReadOnly(false);
  ViewData->Focused = true;
  EXPECT_EQ(ViewData->NativeStateOf(), 5);
  SetComposition(true);
  // The editor is still focused: composition alone changes the state from 5 to 3.
  EXPECT_EQ(ViewData->NativeStateOf(), 3);
}

TEST_F(NativeEditViewTest, TheComboButtonUnderCompositionUsesItsOwnParts) {
  AddButton(bkDown);
  Style()->SetBorderStyle(ebsSingle);
  Make();
  Calc(TRect{0, 0, 100, 20});
  EXPECT_TRUE(Info(0)->IsComboButton);
  EXPECT_EQ(Info(0)->NativePart, 1);
  EXPECT_EQ(Info(0)->Bounds.top, 2) << "inside the border";
  SetComposition(true);
  Calc(TRect{0, 0, 100, 20});
  EXPECT_EQ(Info(0)->NativePart, 6);
  EXPECT_EQ(Info(0)->Bounds.top, 0) << "over the whole height under composition";
  EXPECT_EQ(Info(0)->Bounds.bottom, 20);
  EXPECT_EQ(Info(0)->Bounds.right, 100);
  Props->Buttons()->Items(0)->SetLeftAlignment(true);
  // The side picks the part under composition: 6 for a button on the right, 7 on the left.
  Calc(TRect{0, 0, 100, 20});
  EXPECT_EQ(Info(0)->NativePart, 7);
  // Painted through the combo-box theme, with no content of its own.
  TFakeTheme::Backgrounds.clear();
  ViewInfo->DrawEditButton(Surface->Canvas.get(), 0);
  ASSERT_EQ(TFakeTheme::Backgrounds.size(), 1u);
  EXPECT_EQ(TFakeTheme::Backgrounds[0].Class, u"ComboBox");
  EXPECT_EQ(TFakeTheme::Backgrounds[0].Part, 7);
  // In place the combo button keeps part 1.
  Make(true);
  Calc(TRect{0, 0, 100, 20});
  EXPECT_EQ(Info(0)->NativePart, 1);
}

TEST_F(NativeEditViewTest, NativeButtonsPaintThroughTheButtonTheme) {
  AddButton(bkEllipsis, 20);
  AddButton(bkEllipsis, 20);
  Make();
  Calc(TRect{0, 0, 100, 20}, {90, 10}, embLeft, {ssLeft}, true);
  TFakeTheme::Backgrounds.clear();
  Surface->Fill(kUntouched);
  ViewInfo->DrawButtons(Surface->Canvas.get());
  ASSERT_EQ(TFakeTheme::Backgrounds.size(), 2u);
  EXPECT_EQ(TFakeTheme::Backgrounds[0].Class, u"Button");
  EXPECT_EQ(TFakeTheme::Backgrounds[0].State, 1);
  EXPECT_EQ(TFakeTheme::Backgrounds[1].State, 3) << "pressed";
  // Sampled in the button's top left corner, away from the dots, where the fake's colour for part
  // 1, state 3 must show.
  EXPECT_EQ(Surface->At(Info(1)->Bounds.left, 0), TColor(TFakeTheme::PartColor(1, 3)));
  // The dots go in the theme's content rectangle.
  EXPECT_GT(Surface->Count(clBtnText), 0);
}

TEST_F(NativeEditViewTest, DisabledNativeEditorsTakeTheThemesFillColour) {
  Make();
  ViewData->Enabled = false;
  Calc(TRect{0, 0, 100, 20});
  // Part 1 in state 4, the disabled state. With composition the colour comes from part 3 instead.
  EXPECT_EQ(ViewInfo->InteriorColor, TColor(TFakeTheme::FillColor(1, 4)));
  SetComposition(true);
  Calc(TRect{0, 0, 100, 20});
  EXPECT_EQ(ViewInfo->InteriorColor, TColor(TFakeTheme::FillColor(3, 4)));
  Style()->WriteColor(clYellow);
  Calc(TRect{0, 0, 100, 20});
  EXPECT_EQ(ViewInfo->InteriorColor, clYellow) << "an assigned colour wins";
}

TEST_F(NativeEditViewTest, NativeFrameInThreeVariants) {
  Style()->SetBorderStyle(ebsSingle);
  Make();
  Calc(TRect{0, 0, 60, 20});
  // Yellow marks what the frame fills with the caller's brush, apart from what the theme paints.
  HBRUSH yellow = uiSharedSolidBrush(clYellow);
  struct Case {
    bool Composition;
    Integer Variant;
    const char16_t* Class;
    int Part;
    TRect Frame, Filled;
  };
  // In the last case the frame reaches one pixel beyond the editor on all sides and no yellow may
  // remain, hence the empty Filled.
  const Case cases[] = {
      {false, 0, u"Edit", 1, TRect{0, 0, 60, 20}, TRect{2, 2, 58, 18}},
      {false, 1, u"Edit", 1, TRect{0, 0, 60, 20}, TRect{3, 3, 56, 17}},
      {false, 2, u"Edit", 1, TRect{0, 0, 60, 20}, TRect{2, 2, 58, 18}},
      {true, 0, u"Edit", 6, TRect{0, 0, 60, 20}, TRect{2, 2, 58, 18}},
      {true, 2, u"Button", 1, TRect{-1, -1, 61, 21}, TRect{}},
  };
  for (const Case& c : cases) {
    SetComposition(c.Composition);
    TFakeTheme::Backgrounds.clear();
    Surface->Fill(kUntouched);
    ViewInfo->DrawNativeFrame(Surface->Canvas.get(), true, yellow, c.Variant);
    ASSERT_EQ(TFakeTheme::Backgrounds.size(), 1u) << c.Variant;
    EXPECT_EQ(TFakeTheme::Backgrounds[0].Class, c.Class);
    EXPECT_EQ(TFakeTheme::Backgrounds[0].Part, c.Part);
    EXPECT_EQ(TFakeTheme::Backgrounds[0].Rect, c.Frame);
    EXPECT_EQ(Surface->BoundsOf(clYellow), c.Filled) << c.Composition << " variant " << c.Variant;
  }
  // Not filling all: only the band outside the inside-border rectangle.
  SetComposition(false);
  Surface->Fill(kUntouched);
  // Set by hand to leave a band between the frame's margin at 2 and this rectangle at 4: x 3 lies
  // in it and is filled, x 10 lies inside and is not.
  ViewInfo->InsideBorderRect = TRect{4, 4, 56, 16};
  ViewInfo->DrawNativeFrame(Surface->Canvas.get(), false, yellow, 0);
  EXPECT_EQ(Surface->At(3, 10), TColor(clYellow));
  EXPECT_EQ(Surface->At(10, 10), kUntouched);
  // In place: no themed frame, all of OuterRect.
  Make(true);
  Calc(TRect{0, 0, 60, 20});
  TFakeTheme::Backgrounds.clear();
  Surface->Fill(kUntouched);
  // Here false does not limit the fill to a band: the whole editor turns yellow.
  ViewInfo->DrawNativeFrame(Surface->Canvas.get(), false, yellow, 0);
  EXPECT_TRUE(TFakeTheme::Backgrounds.empty());
  EXPECT_EQ(Surface->BoundsOf(clYellow), (TRect{0, 0, 60, 20}));
}

}  // namespace
