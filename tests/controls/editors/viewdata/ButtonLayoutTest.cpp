// Where the view data places the buttons: sides and order, clipping, stretching (against an
// independent Python model of the proportional split), hiding, the combo button.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

#include "EditViewFixture.h"
#include "support/Tools.h"

namespace {

// These tests put buttons into the collection of a property object, lay the editor out in a box
// and read back where each button landed. A test adds its buttons and sets the properties first,
// lets Make set up the view data, then runs Calc for a box and an optional mouse point. Info(i) is
// the result for the i-th laid out button, whose ButtonIndex leads back to the collection. Changes
// to the style or to fields of the view data need only another Calc, so several tests recalculate
// with one setup. Rectangles are half-open: a button over 88 to 100 ends at pixel 99.
class ButtonLayoutTest : public EditViewTest {};

TEST_F(ButtonLayoutTest, PropertiesMakeTheirViewDataAndNameTheViewClasses) {
  EXPECT_EQ(Props->ViewDataClass(), TuiCustomEditViewData::StaticClass());
  EXPECT_EQ(Props->ViewInfoClass(), TuiCustomEditViewInfo::StaticClass());
  AddButton(bkEllipsis);
  // The second argument asks for in-place view data, and the caller owns the returned object,
  // hence the unique_ptr.
  std::unique_ptr<TuiCustomEditViewData> data(Props->CreateViewDataFor(Style(), true));
  EXPECT_EQ(data->Properties(), Props.get());
  EXPECT_TRUE(data->IsInplace());
  EXPECT_EQ(data->VisibleButtonCount, 1);
  TRect offsets;
  data->GetTextOffsets(offsets);
  EXPECT_EQ(offsets, (TRect{1, 1, 1, 1}));
  EXPECT_EQ(data->ContentParams.WidthCorrection, 1);
}

// Each side is filled from the outer edge inward, starting with the highest index. On the right,
// button 1 takes 100 - 12 = 88 to 100 and button 0 then takes 78 to 88. On the left, button 3
// takes 0 to 16 and button 2 takes 16 to 30. What remains, 30 to 78, is the client rectangle.
TEST_F(ButtonLayoutTest, RightButtonsInCollectionOrderLeftButtonsReversed) {
  AddButton(bkEllipsis, 10);
  AddButton(bkDown, 12);
  AddButton(bkGlyph, 14, true);
  AddButton(bkText, 16, true);
  Make();
  Calc(TRect{0, 0, 100, 20});
  ASSERT_EQ(ViewInfo->ButtonCount(), 4);
  EXPECT_EQ(Info(0)->Bounds, (TRect{78, 0, 88, 20}));
  EXPECT_EQ(Info(1)->Bounds, (TRect{88, 0, 100, 20}));
  EXPECT_EQ(Info(2)->Bounds, (TRect{16, 0, 30, 20}));
  EXPECT_EQ(Info(3)->Bounds, (TRect{0, 0, 16, 20}));
  for (Integer i = 0; i < 4; ++i) {
    EXPECT_EQ(Info(i)->VisibleBounds, Info(i)->Bounds) << i;
    EXPECT_EQ(Info(i)->ButtonIndex, i);
  }
  // The lowest visible index of each side is the one next to the content.
  EXPECT_EQ(ViewData->LeftButtonsLeftIndex, 3);
  EXPECT_EQ(ViewData->LeftButtonsRightIndex, 2);
  EXPECT_EQ(ViewData->RightButtonsLeftIndex, 0);
  EXPECT_EQ(ViewData->RightButtonsRightIndex, 1);
  // LeftEnd and RightEnd mark the outer edges of each side's group, not of the whole editor, so
  // both groups have one of each.
  EXPECT_TRUE(Info(3)->LeftEnd && Info(2)->RightEnd && Info(0)->LeftEnd && Info(1)->RightEnd);
  EXPECT_FALSE(Info(3)->RightEnd || Info(2)->LeftEnd || Info(0)->RightEnd || Info(1)->LeftEnd);
  EXPECT_EQ(ViewInfo->ClientRect, (TRect{30, 0, 78, 20}));
  EXPECT_EQ(ViewInfo->InnerEditRect, ViewInfo->ClientRect);
}

// Skipping a button closes the gap but keeps collection indices: the second laid out button is
// number 2 of the collection. The single border takes one pixel per side, so the row starts at 99
// and runs from 1 to 19 vertically.
TEST_F(ButtonLayoutTest, InvisibleButtonsAreSkippedAndBordersShrinkTheRow) {
  AddButton(bkEllipsis, 10);
  AddButton(bkEllipsis, 10)->SetVisible(false);
  AddButton(bkEllipsis, 11);
  Style()->SetBorderStyle(ebsSingle);
  Make();
  Calc(TRect{0, 0, 100, 20});
  ASSERT_EQ(ViewInfo->ButtonCount(), 2);
  EXPECT_EQ(Info(0)->ButtonIndex, 0);
  EXPECT_EQ(Info(1)->ButtonIndex, 2);
  EXPECT_EQ(Info(1)->Bounds, (TRect{88, 1, 99, 19}));
  EXPECT_EQ(Info(0)->Bounds, (TRect{78, 1, 88, 19}));
  EXPECT_EQ(ViewInfo->InnerArea, (TRect{1, 1, 99, 19}));
  EXPECT_EQ(ViewInfo->ClientRect, (TRect{1, 1, 78, 19}));
}

// Button 1 is placed first, at 30 - 50 = -20, and uses up the whole box. Bounds keep the full
// width of 50, and only VisibleBounds are cut at the box's left edge.
TEST_F(ButtonLayoutTest, AButtonWiderThanTheRoomKeepsItsBoundsWithClippedVisibleBounds) {
  AddButton(bkEllipsis, 10);
  AddButton(bkEllipsis, 50);
  Make();
  Calc(TRect{0, 0, 30, 20});
  EXPECT_EQ(Info(1)->Bounds, (TRect{-20, 0, 30, 20}));
  EXPECT_EQ(Info(1)->VisibleBounds, (TRect{0, 0, 30, 20}));
  EXPECT_EQ(Info(0)->Bounds, TRect{});  // no room left
  EXPECT_EQ(Info(0)->VisibleBounds, TRect{});
  // Hot tracking goes by VisibleBounds, the hit test by Bounds.
  Calc(TRect{0, 0, 30, 20}, TPoint{-5, 5});
  EXPECT_EQ(Info(1)->State, ebsNormal);
  EXPECT_TRUE(ViewInfo->IsPointOverButton(TPoint{-5, 5}));
  Calc(TRect{0, 0, 30, 20}, TPoint{5, 5});
  EXPECT_EQ(Info(1)->State, ebsHot);
}

TEST_F(ButtonLayoutTest, AButtonUnderTheMouseMakesTheEditorHotAndAsksNoHint) {
  AddButton(bkEllipsis, 10);
  AddButton(bkDown, 12);
  Make();
  // Worked by hand from the layout above: the buttons take x 78..87 and 88..99 of a 100 wide box.
  struct TCase {
    TPoint Mouse;
    bool Hot;
  };
  // The points at 77 and at y 25 miss by little: 77 is the last pixel before the first button, and
  // 25 lies below the box although its x is over a button.
  for (const TCase& c : {TCase{{40, 10}, false}, TCase{{80, 10}, true}, TCase{{95, 10}, true},
                         TCase{{77, 10}, false}, TCase{{95, 25}, false}}) {
    SCOPED_TRACE(testing::Message() << c.Mouse.x << "," << c.Mouse.y);
    Calc(TRect{0, 0, 100, 20}, c.Mouse);
    EXPECT_EQ(ViewInfo->FindHotButton(), c.Hot);
    // The stale text, like the filled rectangle below, shows that the output is cleared even when
    // the answer is false.
    AnsiString hint = "stale";
    EXPECT_FALSE(ViewInfo->GetHintText(c.Mouse, hint));
    EXPECT_EQ(hint, "");
    TRect r{1, 2, 3, 4};
    EXPECT_FALSE(ViewInfo->NeedsHint(c.Mouse, r));
    EXPECT_EQ(r, TRect{});
  }
}

// Automatic widths depend on the kind of button. A glyph button takes the glyph plus 4, here 11; a
// text button takes its caption plus 7 but at least the scroll bar metric; the others take the
// metric itself. The box is 400 wide so that no button runs out of room and ends up with empty
// bounds.
TEST_F(ButtonLayoutTest, WidthsComeFromTheContentWhenNotSet) {
  const Integer scroll = GetSystemMetrics(SM_CYHSCROLL);
  TBitmap glyph;
  glyph.SetSize(7, 7);
  AddButton(bkGlyph)->SetGlyph(&glyph);
  AddButton(bkDown);
  AddButton(bkText)->SetCaption("&Go");
  AddButton(bkText)->SetCaption("A much longer caption");
  AddButton(bkEllipsis, -5);  // a negative width counts as automatic
  AddButton(bkEllipsis, 2);   // never narrower than the frame
  Make();
  Calc(TRect{0, 0, 400, 20});
  auto width = [&](Integer i) { return Info(i)->Bounds.right - Info(i)->Bounds.left; };
  EXPECT_EQ(width(0), 7 + 4) << "glyph width + 4, even below a scroll bar's height";
  EXPECT_EQ(width(1), scroll);
  // Text must be measured in the font the layout uses, or the expected widths would not match. The
  // ampersand of the caption is not part of the measured text.
  Surface->Canvas->SetFont(Style()->ComposeVisibleFont());
  EXPECT_EQ(width(2), std::max<Integer>(scroll, 4 + Surface->Canvas->TextWidth("Go") + 3));
  EXPECT_EQ(width(3), 4 + Surface->Canvas->TextWidth("A much longer caption") + 3);
  EXPECT_EQ(width(4), scroll);
  EXPECT_EQ(width(5), 4);
  EXPECT_EQ(Props->Buttons()->Items(4)->GetWidth(), -5) << "the writer keeps what it was given";
  Props->Buttons()->Items(4)->SetWidth(9);
  EXPECT_EQ(Props->Buttons()->Items(4)->GetWidth(), 9) << "and a negative width is not stuck";
}

TEST_F(ButtonLayoutTest, DefaultWidthEventAnswersForUnsetWidths) {
  AddButton(bkEllipsis);
  AddButton(bkEllipsis, 13);
  Make();
  // The handler belongs to the view data, so it is attached after Make. Had it been asked for
  // button 1 too, that width would be 21 instead of the 13 that was set.
  ViewData->OnGetDefaultButtonWidth = [](TObject*, Integer AIndex, Integer& AWidth) { AWidth = 20 + AIndex; };
  Calc(TRect{0, 0, 100, 20});
  EXPECT_EQ(Info(0)->Width, 20);
  EXPECT_EQ(Info(0)->Bounds.right - Info(0)->Bounds.left, 20);
  EXPECT_EQ(Info(1)->Width, 13);
}

// The split from an independent model: buttons as "L|R stretchable width", the extra width.
std::string ModelSplit(const std::string& AArgs) {
  const std::string script = SourcePath("tests/controls/editors/viewdata/stretch_model.py");
  return ShOutput("python3 " + script + " " + AArgs);
}

TEST_F(ButtonLayoutTest, ButtonsThatFillTheContentStretchLikeTheModel) {
  struct Case {
    const char* Name;
    std::vector<std::tuple<Integer, bool, bool>> Buttons;  // width, left, stretchable
  };
  // The first case has widths of 50 in a box of 137, so 87 extra pixels are shared out. The others
  // cover a fixed button among stretchable ones, no stretchable button at all, and left buttons
  // that take part in the fill.
  const Case cases[] = {
      {"all stretchable right", {{10, false, true}, {17, false, true}, {23, false, true}}},
      {"some stretchable", {{10, false, false}, {17, false, true}, {23, false, true}}},
      {"none stretchable", {{10, false, false}, {17, false, false}}},
      {"both sides", {{10, false, true}, {11, true, true}, {13, true, false}, {19, false, true}}},
      {"left only", {{9, true, true}, {31, true, true}}},
  };
  for (const Case& c : cases) {
    Props->Buttons()->Clear();
    std::ostringstream args;
    // The model's arguments start with the box width, followed by one word per button, such as
    // Rs17 for a stretchable right button of width 17 or Lf13 for a fixed left one.
    args << 137;
    for (auto [w, left, stretch] : c.Buttons) {
      AddButton(bkEllipsis, w, left)->SetStretchable(stretch);
      args << " " << (left ? "L" : "R") << (stretch ? "s" : "f") << w;
    }
    // Mode 1 is needed here because this view data is not in place; mode 2 fills only in place.
    Props->SetButtonLayoutMode(1);
    Make();
    Calc(TRect{0, 0, 137, 20});
    std::ostringstream got;
    for (Integer i = 0; i < ViewInfo->ButtonCount(); ++i) {
      got << Info(i)->Bounds.left << ":" << Info(i)->Bounds.right << " ";
      EXPECT_EQ(Info(i)->VisibleBounds, Info(i)->Bounds);
      EXPECT_FALSE(Info(i)->LeftAligned) << "filling buttons count as right-aligned";
    }
    // The comparison is by exact text, so the model has to agree on each pixel of rounding as well
    // as on the order and the spacing of the output.
    EXPECT_EQ(got.str() + "\n", ModelSplit(args.str())) << c.Name;
  }
}

TEST_F(ButtonLayoutTest, InPlaceWithAnUnboundedRightEdgeNeverFills) {
  AddButton(bkEllipsis, 10);
  Props->SetButtonLayoutMode(2);
  Make(true);
  // With INT_MAX as the right edge there is no real width to share out, so the fill is turned off
  // for this calculation and comes back with a finite box.
  Calc(TRect{0, 0, INT_MAX, 20});
  EXPECT_FALSE(ViewData->ButtonsFillContent);
  Calc(TRect{0, 0, 60, 20});
  EXPECT_TRUE(ViewData->ButtonsFillContent);
  EXPECT_EQ(Info(0)->Bounds, (TRect{0, 0, 60, 20}));
  // Not in place only mode 1 fills.
  Make(false);
  Calc(TRect{0, 0, 60, 20});
  EXPECT_FALSE(ViewData->ButtonsFillContent);
}

TEST_F(ButtonLayoutTest, HiddenButtonsByTransparency) {
  AddButton(bkEllipsis, 10);
  // ebtHideInactive looks at the focus alone, while ebtHideUnselected below also accepts the mouse
  // over the editor. Hidden buttons take no room: the client rectangle is the full 100 wide, and
  // 90 once the button shows.
  Style()->SetButtonTransparency(ebtHideInactive);
  Make();
  Calc(TRect{0, 0, 100, 20}, TPoint{50, 10});
  EXPECT_EQ(ViewInfo->ButtonCount(), 0) << "unfocused, even under the mouse";
  EXPECT_EQ(ViewInfo->ClientRect, (TRect{0, 0, 100, 20}));
  ViewData->Focused = true;
  Calc(TRect{0, 0, 100, 20});
  EXPECT_EQ(ViewInfo->ButtonCount(), 1);

  Style()->SetButtonTransparency(ebtHideUnselected);
  ViewData->Focused = false;
  Calc(TRect{0, 0, 100, 20});
  EXPECT_EQ(ViewInfo->ButtonCount(), 0);
  Calc(TRect{0, 0, 100, 20}, TPoint{50, 10});
  EXPECT_EQ(ViewInfo->ButtonCount(), 1) << "the mouse over the editor shows them";
  EXPECT_EQ(ViewInfo->ClientRect, (TRect{0, 0, 90, 20}));
}

// Being the combo button depends on the whole collection: the second bkDown button takes the flag
// from the first.
TEST_F(ButtonLayoutTest, OneDownButtonIsTheComboButtonTwoAreOrdinary) {
  AddButton(bkDown);
  Make();
  Calc(TRect{0, 0, 100, 20});
  EXPECT_TRUE(Info(0)->IsComboButton);
  AddButton(bkDown);
  Make();
  Calc(TRect{0, 0, 100, 20});
  EXPECT_FALSE(Info(0)->IsComboButton);
  EXPECT_FALSE(Info(1)->IsComboButton);
  // A single ellipsis button is no combo button either.
  Props->Buttons()->Clear();
  AddButton(bkEllipsis);
  Make();
  Calc(TRect{0, 0, 100, 20});
  EXPECT_FALSE(Info(0)->IsComboButton);
}

TEST_F(ButtonLayoutTest, DefaultIsExclusiveWithinTheCollection) {
  TuiEditButton* a = AddButton(bkEllipsis);
  TuiEditButton* b = AddButton(bkEllipsis);
  TuiEditButton* c = AddButton(bkEllipsis);
  int changes = 0;
  Props->OnPropertiesChanged = [&](TObject*) { ++changes; };
  a->SetDefault(true);
  b->SetDefault(true);
  EXPECT_FALSE(a->GetDefault());
  EXPECT_TRUE(b->GetDefault());
  EXPECT_FALSE(c->GetDefault());
  // Making b the default also clears a, yet that counts as one change, so two calls give two
  // notifications.
  EXPECT_EQ(changes, 2);
  b->SetDefault(false);
  EXPECT_FALSE(b->GetDefault());
  // Another collection keeps its own default.
  TuiCustomEditProperties other(nullptr);
  TuiEditButton* d = other.Buttons()->Add();
  d->SetDefault(true);
  // This clears the default within the collection of a only; d belongs to other and keeps its
  // flag.
  a->SetDefault(true);
  EXPECT_TRUE(d->GetDefault());
  EXPECT_TRUE(a->GetDefault());
}

TEST_F(ButtonLayoutTest, ButtonAssignCopiesEverySetting) {
  TuiEditButton* a = AddButton(bkText, 21, true);
  a->SetCaption("&Open");
  a->SetContentAlignment(taRightJustify);
  a->SetEnabled(false);
  a->SetStretchable(false);
  a->SetTag(7);
  a->SetVisible(false);
  TBitmap glyph;
  glyph.SetSize(3, 4);
  a->SetGlyph(&glyph);
  // The target starts with another kind, side and width, so the values checked below can only have
  // come from Assign.
  TuiEditButton* b = AddButton(bkDown);
  b->Assign(a);
  EXPECT_EQ(b->GetCaption(), "&Open");
  EXPECT_EQ(b->VisibleCaption(), "Open");
  EXPECT_EQ(b->GetKind(), bkText);
  EXPECT_EQ(b->GetWidth(), 21);
  EXPECT_TRUE(b->GetLeftAlignment());
  EXPECT_EQ(b->GetContentAlignment(), taRightJustify);
  EXPECT_FALSE(b->GetEnabled());
  EXPECT_FALSE(b->GetStretchable());
  EXPECT_EQ(b->GetTag(), 7);
  EXPECT_FALSE(b->GetVisible());
  // This stops the test on a null glyph, because the next line dereferences it.
  ASSERT_NE(b->AssignedGlyph(), nullptr);
  EXPECT_EQ(b->AssignedGlyph()->Height(), 4);
  b->SetGlyph(nullptr);
  EXPECT_EQ(b->AssignedGlyph(), nullptr);
}

}  // namespace
