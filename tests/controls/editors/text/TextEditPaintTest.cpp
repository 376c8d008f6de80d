// What a text editor shows: the text painted by the editor while the inner edit does not show, the
// inner edit once focused, and the password character in both.
#include <gtest/gtest.h>

#include <vector>

#include "TextEditFixture.h"
#include "TextEditKinds.h"
#include "controls/editors/text/TextEditViewInfo.h"
#include "platform/rtl/CodePage.h"

namespace {

DWORD StyleOf(TWinControl* C) { return static_cast<DWORD>(GetWindowLong(C->Handle(), GWL_STYLE)); }

// Whether a window's region hides all of it.
bool Hidden(TWinControl* C) {
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  const int kind = GetWindowRgn(C->Handle(), rgn);
  RECT box{};
  GetRgnBox(rgn, &box);
  DeleteObject(rgn);
  return kind != ERROR && IsRectEmpty(&box);
}

}  // namespace

TEST_F(TextEditTest, ARightAlignedEditorPaintsItsTextUntilTheInnerEditShowsOnFocus) {
  Props()->GetAlignment()->SetHorz(taRightJustify);
  Props()->SetUseLeftAlignmentOnEditing(false);
  Edit->SetText("rye");
  Host().ProcessMessages();
  auto* vi = static_cast<TuiCustomTextEditViewInfo*>(Edit->EditViewInfo());
  EXPECT_FALSE(Edit->InnerEditShown());
  EXPECT_TRUE(Hidden(Inner()));
  EXPECT_EQ(vi->DisplayText, "rye");
  const int w = Edit->GetWidth(), h = Edit->GetHeight();
  // The painted text stands at the right.
  EXPECT_GT(InkIn(Edit, TRect{w / 2, 2, w - 2, h - 2}), 0);
  EXPECT_EQ(InkIn(Edit, TRect{2, 2, w / 2, h - 2}), 0);
  SaveForm("text-edit-right-unfocused");
  FocusEdit();
  EXPECT_TRUE(Edit->InnerEditShown());
  EXPECT_FALSE(Hidden(Inner()));
  EXPECT_NE(StyleOf(Inner()) & ES_RIGHT, 0u);
  EXPECT_GT(InkIn(Edit, TRect{w / 2, 2, w - 2, h - 2}), 0);
  SaveForm("text-edit-right-focused");
  // Editing left-aligned: the inner edit shows the text at the left while focused.
  Focus(Before);
  EXPECT_TRUE(Hidden(Inner()));
  Props()->SetUseLeftAlignmentOnEditing(true);
  FocusEdit();
  EXPECT_EQ(StyleOf(Inner()) & (ES_RIGHT | ES_CENTER), 0u);
  EXPECT_GT(InkIn(Edit, TRect{2, 2, w / 2, h - 2}), 0);
  EXPECT_EQ(InkIn(Edit, TRect{w / 2, 2, w - 2, h - 2}), 0);
  SaveForm("text-edit-right-focused-left-editing");
}

TEST_F(TextEditTest, PasswordCharactersInTheInnerEditAndInThePaintedText) {
  Props()->SetEchoMode(eemPassword);
  Edit->SetText("secret");
  EXPECT_EQ(Inner()->GetPasswordChar(), '*');
  EXPECT_EQ(Inner()->GetText(), "secret");
  // Painted (right-aligned and unfocused) the text is as many stars.
  Props()->GetAlignment()->SetHorz(taRightJustify);
  Host().ProcessMessages();
  auto* vi = static_cast<TuiCustomTextEditViewInfo*>(Edit->EditViewInfo());
  EXPECT_EQ(vi->DisplayText, "******");
  Props()->SetPasswordChar('#');
  Host().ProcessMessages();
  EXPECT_EQ(Inner()->GetPasswordChar(), '#');
  EXPECT_EQ(vi->DisplayText, "######");
  // Typed characters are hidden as well, and the text stays the typed one.
  FocusEdit();
  Inner()->SelectAll();
  Type("pw");
  EXPECT_EQ(Edit->GetText(), "pw");
  Props()->SetEchoMode(eemNormal);
  EXPECT_EQ(Inner()->GetPasswordChar(), '\0');
}

TEST_F(TextEditTest, FocusedAndUnfocusedEditorsAsShown) {
  auto* second = new TuiTextEdit(Form.get());
  second->SetParent(Form.get());
  second->SetBounds(10, 50, 160, 21);
  second->GetProperties()->GetLookupItems()->Add("Вирельность"_cp1251);
  Edit->SetText("Пшеница твёрдая"_cp1251);
  second->SetText("unfocused");
  Focus(second);
  Host().TypeText("В"_cp1251);
  Host().ProcessMessages();
  EXPECT_EQ(second->GetText(), "Вирельность"_cp1251);
  const int w = Edit->GetWidth(), h = Edit->GetHeight();
  EXPECT_GT(InkIn(Edit, TRect{2, 2, w - 2, h - 2}), 0);
  SaveForm("text-edit-focused-unfocused");
}

namespace {

// A fixed list whose popup the test opens and closes, as a drop-down editor would.
class TPopupListEdit : public TListKindEdit {
 public:
  using TListKindEdit::TListKindEdit;
  bool HasOpenPopup() override { return PopupOpen; }
  bool PopupOpen = false;
};

// A focused fixed list of one text on the form.
TPopupListEdit* FixedList(TForm* AForm) {
  auto* e = new TPopupListEdit(AForm);
  e->SetParent(AForm);
  e->SetBounds(10, 60, 150, 21);
  e->ListProps()->Kind = tekFixedList;
  e->ListProps()->GetLookupItems()->Add("Banana");
  e->SetFocus();
  return e;
}

}  // namespace

TEST_F(TextEditTest, AFixedListPaintsItsTextWithTheCompletedTailHighlighted) {
  auto* e = FixedList(Form.get());
  Host().ProcessMessages();
  Type("b");
  EXPECT_FALSE(e->InnerEditShown());
  EXPECT_TRUE(Hidden(static_cast<TWinControl*>(e->InnerTextEdit()->Control())));
  auto* vi = static_cast<TuiCustomTextEditViewInfo*>(e->EditViewInfo());
  EXPECT_EQ(vi->DisplayText, "Banana");
  EXPECT_EQ(vi->SelectionStart, 1);
  EXPECT_EQ(vi->SelectionLength, 5);
  // The highlight stands behind the tail, not behind the typed letter.
  const COLORREF highlight = static_cast<COLORREF>(ColorToRGB(clHighlight));
  auto behindTail = [&] {
    int n = 0;
    for (int x = 10; x < 60; ++x)
      for (int y = 4; y < 17; ++y) n += At(e, x, y) == highlight;
    return n;
  };
  EXPECT_GT(behindTail(), 0);
  EXPECT_NE(At(e, 3, 10), highlight);
  SaveForm("text-edit-fixed-list");
  // Left, Right and Delete clear the highlight from the screen as well.
  for (int vk : {VK_LEFT, VK_RIGHT, VK_DELETE}) {
    e->SetFindSelection(true);
    Host().ProcessMessages();
    EXPECT_GT(behindTail(), 0) << vk;
    Press(vk);
    EXPECT_EQ(vi->SelectionLength, 0) << vk;
    EXPECT_EQ(behindTail(), 0) << vk;
    EXPECT_EQ(e->GetText(), "Banana") << vk;
  }
  e->SetFindSelection(true);
  // Without the highlight setting nothing is shown selected.
  e->ListProps()->SetFixedListHighlight(false);
  Host().ProcessMessages();
  EXPECT_EQ(vi->SelectionLength, 0);
}

// Edit buttons stay uncovered: the inner edit ends where the right button begins and starts after
// a left one, so a click on a button's face reaches the button and its whole glyph shows.
TEST_F(TextEditTest, TheInnerEditLeavesTheEditButtonsUncovered) {
  const int width = Edit->GetWidth();
  for (bool leftButton : {false, true}) {
    SCOPED_TRACE(leftButton ? "left button" : "right button");
    auto* buttons = Props()->Buttons();
    buttons->Clear();
    auto* b = buttons->Add();
    b->SetWidth(17);
    b->SetLeftAlignment(leftButton);
    Host().ProcessMessages();
    FocusEdit();
    const TRect inner = Inner()->BoundsRect();
    if (leftButton) {
      EXPECT_GE(inner.left, 17);
      EXPECT_GE(inner.right, width - 4);
    } else {
      EXPECT_LE(inner.right, width - 17);
      EXPECT_LE(inner.left, 3);
    }
    EXPECT_GT(inner.right - inner.left, width - 17 - 8);
    Focus(Before);
  }
}

// The focused fixed list shows a focus rectangle, but not while its popup is open over it.
TEST_F(TextEditTest, AnOpenPopupHidesTheFocusRectangle) {
  auto* e = FixedList(Form.get());
  Host().ProcessMessages();
  auto* vi = static_cast<TuiCustomTextEditViewInfo*>(e->EditViewInfo());
  TRect r = vi->InnerArea;
  InflateRect(&r, -1, -1);
  auto edgeRow = [&] {
    std::vector<COLORREF> row;
    for (int x = r.left; x < r.right; ++x) row.push_back(At(e, x, r.top));
    return row;
  };
  EXPECT_FALSE(vi->PopupShown);
  const std::vector<COLORREF> withFocus = edgeRow();
  e->PopupOpen = true;
  e->Invalidate();
  e->QuickRecalcContainer(false);
  Host().ProcessMessages();
  EXPECT_TRUE(vi->PopupShown);
  EXPECT_NE(edgeRow(), withFocus);
  e->PopupOpen = false;
}

// The editor answers the baseline of its text: the descender of the painted text ends on it.
TEST_F(TextEditTest, TheEditorAnswersTheBaselineOfItsPaintedText) {
  Props()->GetAlignment()->SetHorz(taRightJustify);
  Edit->SetText("Hg");
  Host().ProcessMessages();
  ASSERT_FALSE(Edit->InnerEditShown());
  auto* vi = static_cast<TuiCustomTextEditViewInfo*>(Edit->EditViewInfo());
  const Integer baseline = Edit->SpareQueryA();
  EXPECT_EQ(baseline, vi->GetTextBaseline());
  int lowestInk = -1;
  for (int y = 0; y < Edit->GetHeight(); ++y)
    if (InkIn(Edit, TRect{2, y, Edit->GetWidth() - 2, y + 1}) > 0) lowestInk = y;
  EXPECT_GT(lowestInk, 0) << baseline;
  EXPECT_LE(lowestInk, baseline);
  EXPECT_GE(lowestInk, baseline - 2);
}

// A text button draws its caption in its own colour once one is set, in the editor's text colour
// before; the change repaints the editor at once.
TEST_F(TextEditTest, ATextButtonsCaptionTakesItsOwnColour) {
  auto* buttons = Props()->Buttons();
  buttons->Clear();
  TuiEditButton* b = buttons->Add();
  b->SetKind(bkText);
  b->SetCaption("WWW");
  b->SetWidth(30);
  Host().ProcessMessages();
  const TRect r = Edit->EditViewInfo()->ButtonInfos.at(0)->Bounds;
  // Strongly red pixels inside the button.
  auto red = [&] {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const COLORREF c = At(Edit, x, y);
        if (GetRValue(c) > 180 && GetGValue(c) < 80 && GetBValue(c) < 80) ++n;
      }
    return n;
  };
  EXPECT_EQ(red(), 0);
  EXPECT_GT(InkIn(Edit, r), 0) << "the caption in the editor's (black) text colour";
  b->SetTextColor(clRed);
  Host().ProcessMessages();
  EXPECT_EQ(b->TextColor(), clRed);
  EXPECT_GT(red(), 10);
  b->SetTextColor(clDefault);
  Host().ProcessMessages();
  EXPECT_EQ(red(), 0);
}
