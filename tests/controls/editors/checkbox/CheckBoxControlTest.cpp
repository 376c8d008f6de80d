// The check box editor's value and state: defaults, Null shown grayed, the cycle, the caption taken
// from the Properties, posting at once, and the state a loading form writes.
#include <gtest/gtest.h>

#include "CheckBoxFixture.h"
#include "controls/editors/checkbox/CheckBoxPainting.h"

namespace {

TEST_F(CheckBoxControlTest, ANewBoxHoldsTheUncheckedValueAndThePropertiesNameItsClass) {
  auto holder = std::make_unique<TuiCheckBox>(nullptr);
  TuiCheckBox* box = holder.get();
  EXPECT_EQ(VarType(ValueOf(box)), varBoolean);
  EXPECT_FALSE(VarToBool(ValueOf(box)));
  EXPECT_EQ(box->GetState(), TuiCheckBoxState::cbsUnchecked);
  EXPECT_FALSE(box->GetChecked());
  EXPECT_EQ(box->GetWidth(), 121);
  EXPECT_FALSE(box->ControlStyle.Contains(csDoubleClicks));
  EXPECT_EQ(box->GetProperties()->ContainerClass(), TuiCheckBox::StaticClass());
  EXPECT_TRUE(box->UsesParentColorByDefault());
  EXPECT_TRUE(box->IgnoredStyleValues().Contains(csvEdges));
  // The display texts of the three states.
  WideString text;
  box->GetProperties()->BuildDisplayText(ValueOf(box), false, false, text);
  EXPECT_EQ(text, uiCheckBoxUncheckedText());
  box->SetChecked(true);
  box->GetProperties()->BuildDisplayText(ValueOf(box), false, false, text);
  EXPECT_EQ(text, uiCheckBoxCheckedText());
  // The class the Properties name makes a check box editor.
  std::unique_ptr<TObject> made(box->GetProperties()->ContainerClass()->Create(nullptr));
  EXPECT_NE(dynamic_cast<TuiCheckBox*>(made.get()), nullptr);
}

TEST_F(CheckBoxControlTest, NullShowsGrayedAndOneClickChecksIt) {
  Box->ChangeEditValue(Null());
  EXPECT_EQ(Box->GetState(), TuiCheckBoxState::cbsGrayed);
  EXPECT_EQ(Box->CheckViewInfo()->BoxCheckState, TuiCheckBoxState::cbsGrayed);
  ResetCounts();
  Box->CycleState();
  EXPECT_EQ(Box->GetState(), TuiCheckBoxState::cbsChecked);
  EXPECT_TRUE(VarToBool(ValueOf(Box)));
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(ValueChanges, 1);
}

TEST_F(CheckBoxControlTest, TheCycleWithAndWithoutGrayed) {
  struct Case {
    bool AllowGrayed;
    TuiCheckBoxState Steps[3];
  };
  using S = TuiCheckBoxState;
  const Case cases[] = {
      {false, {S::cbsChecked, S::cbsUnchecked, S::cbsChecked}},
      {true, {S::cbsGrayed, S::cbsChecked, S::cbsUnchecked}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.AllowGrayed);
    Box->GetProperties()->SetAllowGrayed(c.AllowGrayed);
    Box->SetState(S::cbsUnchecked);
    for (S expected : c.Steps) {
      ResetCounts();
      Box->CycleState();
      EXPECT_EQ(Box->GetState(), expected);
      // One click and one of each change event a step.
      EXPECT_EQ(Clicks, 1);
      EXPECT_EQ(Changes, 1);
      EXPECT_EQ(ValueChanges, 1);
      EXPECT_FALSE(Box->ChangeEventsCatcher()->IsLocked());
      EXPECT_FALSE(Box->UserValueChange());
    }
  }
}

TEST_F(CheckBoxControlTest, TheStateWritesTheValuesOfTheProperties) {
  TuiCheckBoxProperties* p = Box->GetProperties();
  p->SetCheckValues(Variant(AnsiString("Y")), Variant(AnsiString("?")), Variant(AnsiString("N")));
  Box->SetState(TuiCheckBoxState::cbsChecked);
  EXPECT_EQ(VarToStr(ValueOf(Box)), "Y");
  Box->SetState(TuiCheckBoxState::cbsGrayed);
  EXPECT_EQ(VarToStr(ValueOf(Box)), "?");
  Box->SetChecked(false);
  EXPECT_EQ(VarToStr(ValueOf(Box)), "N");
  // A display value that is no state gives no value at all.
  Variant v = Variant(7);
  Box->DisplayToEditValue(Variant(5), v, false);
  EXPECT_TRUE(VarIsEmpty(v));
  Box->SetChecked(true);
  Box->ClearValue();
  EXPECT_EQ(VarToStr(ValueOf(Box)), "N");
}

TEST_F(CheckBoxControlTest, TheWordForTrueShowsCheckedButIsNoValidValue) {
  Box->ChangeEditValue(Variant(AnsiString("True")));
  EXPECT_TRUE(Box->GetChecked());
  EXPECT_EQ(Box->CheckViewInfo()->BoxCheckState, TuiCheckBoxState::cbsChecked);
  EXPECT_FALSE(Box->GetProperties()->EditValueIsValid(ValueOf(Box), false));
  EXPECT_TRUE(Box->GetProperties()->EditValueIsValid(Variant(true), false));
  // The next step writes the real unchecked value.
  Box->CycleState();
  EXPECT_EQ(VarType(ValueOf(Box)), varBoolean);
  EXPECT_FALSE(Box->GetChecked());
}

TEST_F(CheckBoxControlTest, AReadOnlyBoxKeepsItsState) {
  Box->GetProperties()->SetReadOnly(true);
  ResetCounts();
  Box->CycleState();
  EXPECT_EQ(Box->GetState(), TuiCheckBoxState::cbsUnchecked);
  EXPECT_EQ(Clicks, 0);
  EXPECT_EQ(Changes, 0);
}

TEST_F(CheckBoxControlTest, NewValuesInThePropertiesReachTheBoxWithOneClick) {
  Box->SetChecked(true);
  ResetCounts();
  // The held value True is no longer the checked one: it shows grayed.
  Box->GetProperties()->SetCheckValues(Variant(1), Null(), Variant(0));
  EXPECT_EQ(Box->GetState(), TuiCheckBoxState::cbsGrayed);
  EXPECT_EQ(Box->CheckViewInfo()->BoxCheckState, TuiCheckBoxState::cbsGrayed);
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(Changes, 1);
}

TEST_F(CheckBoxControlTest, ThePropertiesCaptionIsTakenOnceAndLaterTextStays) {
  Box->GetProperties()->SetCaption("&Vitreous");
  EXPECT_EQ(Box->GetText(), "&Vitreous");
  EXPECT_EQ(Box->CheckViewInfo()->DisplayText, "&Vitreous");
  Box->SetCaption("&Mealy");
  // Another change of the Properties leaves the editor's own text.
  Box->GetProperties()->SetMultiLine(true);
  EXPECT_EQ(Box->GetText(), "&Mealy");
  EXPECT_EQ(Box->CheckViewInfo()->DisplayText, "&Mealy");
  Box->GetProperties()->SetCaption("&Glassy");
  EXPECT_EQ(Box->GetText(), "&Glassy");
}

TEST_F(CheckBoxControlTest, ASizeRequestTakesTheTextWidthAndMultiLineHasNoLineLimit) {
  TSize size{};
  Integer limit = 0, lines = 0;
  Box->GetSizeRequest(size, limit, lines);
  const TRect& text = Box->CheckViewInfo()->TextBounds;
  EXPECT_EQ(size.cx, text.right - text.left);
  EXPECT_GT(size.cx, 0);
  EXPECT_EQ(limit, -1);
  EXPECT_EQ(lines, 1);
  Box->GetProperties()->SetMultiLine(true);
  Box->GetSizeRequest(size, limit, lines);
  EXPECT_EQ(lines, 0);
}

// In place, ImmediatePost hands every step to the host at once.
TEST_F(CheckBoxControlTest, ImmediatePostPostsEachStepInPlace) {
  std::unique_ptr<TuiCustomEdit> holder(TuiCustomEdit::CreateInPlace(TuiCheckBox::StaticClass(), nullptr));
  auto* box = static_cast<TuiCheckBox*>(holder.get());
  box->SetParent(Form.get());
  int posts = 0;
  box->OnPostEditValue = [&](TObject*) { ++posts; };
  box->CycleState();
  EXPECT_EQ(posts, 0);
  EXPECT_TRUE(box->ValueModified());
  box->GetProperties()->ImmediatePost = true;
  box->CycleState();
  box->CycleState();
  EXPECT_EQ(posts, 2);
  EXPECT_TRUE(box->GetChecked());
  EXPECT_FALSE(box->ValueModified());
  box->OnPostEditValue = nullptr;
  box->SetParent(nullptr);
}

}  // namespace

namespace {

// Auto size keeps the whole caption: a multi-line one wraps in the caption's width and the box
// grows by its rows; a single-line one stays one row however long.
TEST_F(CheckBoxControlTest, AutoSizeHoldsEveryRowOfAMultiLineCaption) {
  TuiCanvas* canvas = uiSharedScreenCanvas();
  canvas->SetFont(Box->ActiveStyle()->ComposeVisibleFont());
  const Integer row = canvas->TextHeight("Zg");
  const Integer oneRow = Box->GetHeight();
  Box->SetCaption("Vitreous kernels counted in the sample of the lot");
  Box->SetBounds(10, 10, 121, 21);
  EXPECT_EQ(Box->GetHeight(), oneRow);
  Box->GetProperties()->SetMultiLine(true);
  Box->SetBounds(10, 10, 121, 21);
  const TRect& text = Box->CheckViewInfo()->TextBounds;
  const Integer width = text.right - text.left;
  ASSERT_GT(canvas->TextWidth(Box->GetText()), 2 * width);  // three rows at least
  EXPECT_GE(Box->GetHeight(), 3 * row);
  EXPECT_GT(Box->GetHeight(), oneRow);
  // A word longer than the caption's width breaks inside.
  Box->SetCaption("Vitreouskernelscountedinthesampleofthelot");
  Box->SetBounds(10, 10, 121, 21);
  EXPECT_GE(Box->GetHeight(), 3 * row);
  Box->SetCaption("Mark");
  Box->SetBounds(10, 10, 121, 21);
  EXPECT_EQ(Box->GetHeight(), oneRow);
}

}  // namespace
