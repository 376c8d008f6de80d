// A drop-down editor's view: the drop-down button kept down while the popup is open, not lit while
// the mouse is over an editor with an open popup, the selected bar of a focused fixed list, the
// composited fixed list's edit state, and the popup look that follows the editor.
#include <gtest/gtest.h>

#include "EditViewFixture.h"
#include "tests/controls/framework/FakeTheme.h"
#include "controls/editors/dropdown/DropDownEditViewData.h"
#include "controls/editors/text/TextEditViewInfo.h"

namespace {

// Works on the view of a drop-down editor without opening a popup: the tests set the flags an
// editor would pass on (PopupShown, HotWhileOpen, Focused, FindSelection) directly on the view
// data and read the outcome from the view info. The order is the same throughout: settings first,
// then Make, then the flags, then Calc, which works out button states and the selection bar. The
// editing kind is a plain field here, so one properties object can play an editable text or a
// fixed list. The native tests add a fake theme and switchable desktop composition.
class TKindDropDownProperties : public TuiCustomDropDownEditProperties {
 public:
  using TuiCustomDropDownEditProperties::TuiCustomDropDownEditProperties;
  TuiTextEditingKind GetEditingStyle() override { return Kind; }
  TuiTextEditingKind Kind = tekEdit;
};

class DropDownEditViewDataTest : public EditViewTest {
 protected:
  void SetUp() override {
    EditViewTest::SetUp();
    Props = std::make_unique<TKindDropDownProperties>(nullptr);
    // A second button beside the drop-down one.
    Props->Buttons()->Add()->SetKind(bkEllipsis);
  }
  // These accessors cast without a check. That holds because SetUp puts this very properties class
  // in place; the view data and view info must come from a Make before they are used.
  TKindDropDownProperties* Kind() { return static_cast<TKindDropDownProperties*>(Props.get()); }
  TuiCustomDropDownEditProperties* DropDown() { return static_cast<TuiCustomDropDownEditProperties*>(Props.get()); }
  TuiCustomDropDownEditViewData* Data() { return static_cast<TuiCustomDropDownEditViewData*>(ViewData.get()); }
  TuiCustomTextEditViewInfo* TextInfo() { return static_cast<TuiCustomTextEditViewInfo*>(ViewInfo.get()); }
  TPoint Centre(TuiEditButtonViewInfo* B) {
    return TPoint{(B->Bounds.left + B->Bounds.right) / 2, (B->Bounds.top + B->Bounds.bottom) / 2};
  }
  const TRect Bounds{0, 0, 160, 21};
};

TEST_F(DropDownEditViewDataTest, PressedWhileOpenOnlyWhenKeptDown) {
  struct Case {
    bool Keep, Shown, HotOpen;
    TuiEditButtonState Expected;
  };
  // With the option on, either flag alone keeps the button pressed: the popup showing, or the
  // popup having been open when the mouse came. With it off, an open popup leaves the button
  // normal.
  const Case cases[] = {{true, true, false, ebsPressed},
                        {true, false, true, ebsPressed},
                        {true, false, false, ebsNormal},
                        {false, true, false, ebsNormal}};
  for (const Case& c : cases) {
    DropDown()->SetKeepButtonDownWhileOpen(c.Keep);
    Make();
    Data()->PopupShown = c.Shown;
    Data()->HotWhileOpen = c.HotOpen;
    Calc(Bounds);
    const Integer dropDown = DropDown()->DropDownButtonIndex();
    for (Integer i = 0; i < ViewInfo->ButtonCount(); ++i) {
      // Only the drop-down button may follow the row; the ellipsis button stays normal in all
      // four.
      const TuiEditButtonState expected = Info(i)->ButtonIndex == dropDown ? c.Expected : ebsNormal;
      EXPECT_EQ(Info(i)->State, expected) << c.Keep << c.Shown << c.HotOpen << " button " << i;
    }
    EXPECT_EQ(Data()->KeepButtonDown, c.Keep);
  }
}

TEST_F(DropDownEditViewDataTest, TheMouseOverAnOpenEditorDoesNotLightTheDropDownButton) {
  Make();
  // A first pass without the mouse lays the buttons out, since their centres are needed to aim the
  // later passes.
  Calc(Bounds);
  TuiEditButtonViewInfo* dropDown = Info(0);
  TuiEditButtonViewInfo* other = Info(1);
  ASSERT_EQ(dropDown->ButtonIndex, DropDown()->DropDownButtonIndex());
  const TPoint overDropDown = Centre(dropDown), overOther = Centre(other);
  Calc(Bounds, overDropDown);
  EXPECT_EQ(dropDown->State, ebsHot) << "closed: lit as any button";
  Data()->HotWhileOpen = true;
  Calc(Bounds, overDropDown);
  EXPECT_EQ(dropDown->State, ebsNormal);
  // An index of -1 stands for no button, so the drop-down button is not merely drawn normal but is
  // not tracked as hot at all.
  EXPECT_EQ(ViewInfo->HotButtonIndex, -1);
  Calc(Bounds, overOther);
  EXPECT_EQ(other->State, ebsHot) << "other buttons still light up";
}

// A press on the drop-down button of an editor whose popup was open as the mouse came (the press
// closes that popup) does not press the button, which would open the popup again.
TEST_F(DropDownEditViewDataTest, APressWhileHotAndOpenDoesNotPressTheDropDownButton) {
  Make();
  Calc(Bounds);
  const TPoint overDropDown = Centre(Info(0)), overOther = Centre(Info(1));
  Calc(Bounds, overDropDown, embLeft, {ssLeft}, true);
  EXPECT_EQ(Info(0)->State, ebsPressed) << "closed: pressed as any button";
  Data()->HotWhileOpen = true;
  // A pass without the mouse separates the two presses, so the second one is not judged on top of
  // the pressed state left by the first.
  Calc(Bounds);
  Calc(Bounds, overDropDown, embLeft, {ssLeft}, true);
  EXPECT_NE(Info(0)->State, ebsPressed);
  EXPECT_EQ(ViewInfo->DownButtonIndex, -1);
  EXPECT_TRUE(ViewInfo->PressedByMouse) << "the press on the button is still recorded";
  Calc(Bounds);
  Calc(Bounds, overOther, embLeft, {ssLeft}, true);
  EXPECT_EQ(Info(1)->State, ebsPressed) << "other buttons press as ever";
}

// The bar needs a fixed list that is focused, closed, not in place and not transparent. A find
// selection takes its place only while the highlight option is on: rows six and seven differ in
// that option alone and give opposite results.
TEST_F(DropDownEditViewDataTest, AFocusedClosedFixedListShowsASelectedBar) {
  struct Case {
    TuiTextEditingKind Kind;
    bool Focused, Inplace, Shown, Transparent, Highlight, Find;
    bool Bar;
  };
  const Case cases[] = {
      {tekFixedList, true, false, false, false, true, false, true},
      {tekFixedList, true, false, true, false, true, false, false},   // open
      {tekFixedList, false, false, false, false, true, false, false},  // not focused
      {tekFixedList, true, true, false, false, true, false, false},    // in place
      {tekFixedList, true, false, false, true, true, false, false},    // transparent
      {tekFixedList, true, false, false, false, true, true, false},    // a completed prefix shows instead
      {tekFixedList, true, false, false, false, false, true, true},    // without the highlight option
      {tekEdit, true, false, false, false, true, false, false},
      {tekEditFixedList, true, false, false, false, true, false, false},
  };
  for (const Case& c : cases) {
    Kind()->Kind = c.Kind;
    Props->SetTransparent(c.Transparent);
    Kind()->SetFixedListHighlight(c.Highlight);
    Make(c.Inplace);
    // These flags describe the moment, not the settings. They have to be in place before Calc,
    // which derives the bar from them.
    ViewData->Focused = c.Focused;
    Data()->PopupShown = c.Shown;
    Data()->FindSelection = c.Find;
    Calc(Bounds);
    EXPECT_EQ(TextInfo()->SelectionBar, c.Bar) << c.Kind << c.Focused << c.Inplace << c.Shown << c.Transparent
                                               << c.Highlight << c.Find;
    EXPECT_EQ(TextInfo()->PopupShown, c.Shown);
  }
}

class NativeDropDownViewTest : public DropDownEditViewDataTest {
 protected:
  void SetUp() override {
    // The theme is installed before the base fixture builds anything, while the native style has
    // to wait until the base has created the style object.
    TFakeTheme::Install();
    DropDownEditViewDataTest::SetUp();
    Style()->GetLookAndFeel()->SetNativeStyle(true);
  }
  void TearDown() override {
    // Composition is switched off while the fake theme is still installed, and the theme is
    // removed last, after the fixture that used it.
    SetComposition(false);
    DropDownEditViewDataTest::TearDown();
    TFakeTheme::Uninstall();
  }
  // Changing the flag alone is not enough: the composition unit is shut down and started again so
  // that it picks up the new value.
  void SetComposition(bool AOn) {
    TFakeTheme::Composition = AOn;
    DoneDesktopCompositionUnit();
    InitDesktopCompositionUnit();
  }
};

TEST_F(NativeDropDownViewTest, CompositionKeepsTheButtonDownAndAClosedFixedListCalm) {
  SetComposition(true);
  Kind()->Kind = tekFixedList;
  Make();
  ViewData->Focused = true;
  Data()->PopupShown = true;
  Calc(Bounds);
  EXPECT_TRUE(Data()->KeepButtonDown) << "composition keeps it down without the property";
  EXPECT_FALSE(TextInfo()->SelectionBar) << "never a bar under composition";
  // The native states used here are 1 for normal, 2 for hot and 3 for focused. A fixed list shows
  // 3 only while its popup is open; once closed it drops to 1 despite still having the focus.
  EXPECT_EQ(ViewData->NativeStateOf(), 3) << "open: the focused state";
  Data()->PopupShown = false;
  Calc(Bounds);
  EXPECT_EQ(ViewData->NativeStateOf(), 1);
  const TPoint inside{20, 10};
  Calc(Bounds, inside);
  EXPECT_EQ(ViewData->NativeStateOf(), 2) << "hot under the mouse";
  // No new Calc follows: NativeStateOf reads the editing kind when it is called. The mouse is
  // still over the editor, so 3 also shows that focus outranks hot for an editable text.
  Kind()->Kind = tekEdit;
  EXPECT_EQ(ViewData->NativeStateOf(), 3) << "an editable text stays focused";
}

}  // namespace
