// The mask editor as a typist and a programmer meet it: Ctrl+A, a click past the text of a
// standard mask, the change events of showing an editor and of one key, and its name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mask/MaskEditFixture.h"

namespace {

const char* const kDateMask = "!00/00/0000;1;_";
const char* const kPhoneMask = "'+7 ('\\d\\d\\d') '\\d\\d\\d'-'\\d\\d'-'\\d\\d";

TEST_F(MaskEditTest, CtrlASelectsTheWholeTextInEveryMaskKind) {
  struct TCase {
    TuiEditMaskKind Kind;
    const char* Mask;
    const char* Typed;
    const char* Shown;
  } cases[] = {
      {emkStandard, kDateMask, "14122024", "14/12/2024"},
      {emkRegExpr, "\\d+", "123", "123"},
      {emkRegExprEx, kPhoneMask, "9161234567", "+7 (916) 123-45-67"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mask);
    Props()->SetMaskKind(c.Kind);
    Props()->SetEditMask(c.Mask);
    Focus(Edit);
    Type(c.Typed);
    ASSERT_EQ(Shown(), c.Shown);
    Type("{H}");
    Press('A', false, true);
    EXPECT_EQ(Edit->SelStart(), 0);
    EXPECT_EQ(Edit->SelLength(), static_cast<Integer>(Shown().size()));
    EXPECT_EQ(Shown(), c.Shown);
    Focus(After);
  }
  // Typed over, the whole date is blanked and the digit goes first.
  Props()->SetMaskKind(emkStandard);
  Props()->SetEditMask(kDateMask);
  Focus(Edit);
  Type("14122024{H}");
  Press('A', false, true);
  Type("3");
  EXPECT_EQ(Shown(), "3_/__/____");
}

// A click right of the text, where the editor is wider than its mask, leaves the caret where the
// next digit goes: the first blank, or the last digit of a full date.
TEST_F(MaskEditTest, AClickPastTheTextOfAStandardMaskLandsWhereTypingGoesOn) {
  struct TCase {
    const char* Typed;  // before the click; nothing: the click enters the editor
    Integer Caret;
    const char* Then;
    const char* Shown;
  } cases[] = {
      {"", 0, "1", "1_/__/____"},
      {"141{H}", 4, "2", "14/12/____"},
      {"14122024{H}", 9, "5", "14/12/2025"},
  };
  Props()->SetEditMask(kDateMask);
  TWinControl* inner = Edit->InnerTextEdit()->HostedControl();
  int step = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    if (*c.Typed != 0) {
      Focus(Edit);
      Type(c.Typed);
    }
    // Each click elsewhere, so that no two make a double click.
    const POINT p = ScreenOf(inner, inner->ClientWidth() - 3 - 10 * step++, inner->ClientHeight() / 2);
    Host().Click(p.x, p.y);
    Host().ProcessMessages();
    EXPECT_TRUE(Edit->Focused());
    EXPECT_EQ(Edit->SelStart(), c.Caret);
    EXPECT_EQ(Edit->SelLength(), 1);
    Type(c.Then);
    EXPECT_EQ(Shown(), c.Shown);
    Props()->OnValidate = [](TObject*, Variant&, AnsiString&, bool& AError) { AError = false; };
    Focus(After);
    Props()->OnValidate = nullptr;
    Edit->SetText("");
  }
}

// Showing an editor (its inner window takes the text it held) is no change of its text; one
// Delete or one typed character over a selection is one change, reported with the final text.
TEST_F(MaskEditTest, OnChangeComesOncePerChangeOfTheText) {
  std::vector<std::string> changes;
  auto watch = [&](TuiCustomTextEdit* AEdit) {
    AEdit->Properties()->OnChange = [&changes, AEdit](TObject*) {
      changes.push_back(VarToStr(AEdit->InnerTextEdit()->GetEditValue()));
    };
  };
  for (const bool masked : {true, false}) {
    SCOPED_TRACE(masked ? "date mask" : "text");
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(20, 20, 320, 200);
    TuiCustomTextEdit* edit = nullptr;
    if (masked) {
      auto* mask = new TuiMaskEdit(form.get());
      watch(mask);
      mask->GetProperties()->SetEditMask(kDateMask);
      edit = mask;
    } else {
      edit = new TuiTextEdit(form.get());
      watch(edit);
      edit->SetText("kernels");
    }
    changes.clear();  // a text given in code is a change
    edit->SetParent(form.get());
    edit->SetBounds(10, 10, 240, 21);
    form->Show();
    Host().ProcessMessages();
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(changes, std::vector<std::string>{});
    edit->Properties()->OnChange = nullptr;
  }

  Props()->SetEditMask(kDateMask);
  Focus(Edit);
  Type("14122024");
  watch(Edit);
  struct TCase {
    const char* Select;
    Integer SelStart, SelLength;
    const char* Key;
    const char* Change;
  } cases[] = {
      {"{H}{SR}{SR}{SR}{SR}", 0, 5, "{D}", "__/__/2024"},
      {"{E}{SL}{SL}{SL}", 6, 4, "9", "__/__/9___"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Key);
    Type(c.Select);
    EXPECT_EQ(Edit->SelStart(), c.SelStart);
    EXPECT_EQ(Edit->SelLength(), c.SelLength);
    changes.clear();
    Type(c.Key);
    EXPECT_EQ(changes, std::vector<std::string>{c.Change});
  }
  Props()->OnChange = nullptr;
  Props()->OnValidate = [](TObject*, Variant&, AnsiString&, bool& AError) { AError = false; };
}

// A programmer names an editor through its own class, as any component.
TEST_F(MaskEditTest, AnEditorTakesItsNameThroughItsOwnClass) {
  Edit->SetName("DateEdit");
  EXPECT_EQ(Edit->Name(), "DateEdit");
  EXPECT_EQ(Form->FindComponent("DateEdit"), Edit);
}

}  // namespace
