// What a text editor shows: the text painted by the editor while the inner edit does not show, the
// inner edit once focused, and the password character in both.
#include <gtest/gtest.h>

#include "TextEditFixture.h"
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
