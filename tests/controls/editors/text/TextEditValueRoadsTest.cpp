// The value roads a program or a grid takes besides typing: clearing the value, a descendant
// setting the text only when editing is allowed, and the change events of an editor in place,
// which tell their handler that the value was changed by the user.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TextEditFixture.h"
#include "controls/editors/checkbox/CheckBox.h"

namespace {

// A descendant is the one road to the protected text setter.
class TEditingTextEdit : public TuiTextEdit {
 public:
  using TuiTextEdit::TuiTextEdit;
  using TuiTextEdit::SetTextIfEditing;
};

TEST_F(TextEditTest, ClearingTheValueEmptiesItAndReportsTheChangeOnce) {
  int changes = 0, valueChanges = 0;
  Props()->OnChange = [&](TObject*) { ++changes; };
  Props()->OnEditValueChanged = [&](TObject*) { ++valueChanges; };
  Edit->ChangeEditValue(Variant(AnsiString("rye")));
  changes = valueChanges = 0;
  Edit->ClearValue();
  Variant v;
  Edit->GetEditValue(v);
  EXPECT_TRUE(VarIsNull(v));
  EXPECT_EQ(Inner()->GetText(), "");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(valueChanges, 1);
  Props()->OnEditValueChanged = nullptr;

  // A check box clears to unchecked, not to the grayed state a null value would give.
  auto* box = new TuiCheckBox(Form.get());
  box->SetParent(Form.get());
  box->GetProperties()->SetAllowGrayed(true);
  box->SetState(TuiCheckBoxState::cbsGrayed);
  box->ClearValue();
  EXPECT_EQ(box->GetState(), TuiCheckBoxState::cbsUnchecked);
}

TEST_F(TextEditTest, ADescendantSetsTheTextOnlyWhenEditingIsAllowed) {
  auto* e = new TEditingTextEdit(Form.get());
  e->SetParent(Form.get());
  e->SetBounds(10, 60, 150, 21);
  struct TCase {
    bool Allow;
    const char* Text;
    bool Modified;
  };
  for (const TCase& c : {TCase{false, "", false}, TCase{true, "oats", true}}) {
    SCOPED_TRACE(c.Allow);
    e->OnEditing = [&](TObject*, bool& CanEdit) { CanEdit = c.Allow; };
    e->SetTextIfEditing("oats");
    EXPECT_EQ(e->GetText(), c.Text);
    EXPECT_EQ(e->ValueModified(), c.Modified);
  }
  e->OnEditing = nullptr;
}

// An editor in place, as a grid's cell: a change the program makes still reaches the change
// handlers as the user's, so the grid learns that the cell's value changed; after the handlers
// the flags are the program's again. A check box fires its changes at once, not held.
TEST_F(TextEditTest, InPlaceTheChangeEventsSeeAUserChangeAndTheFlagsComeBackAfter) {
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace);
    std::unique_ptr<TuiCustomEdit> owned(
        inPlace ? TuiCustomEdit::CreateInPlace(TuiCheckBox::StaticClass(), nullptr)
                : static_cast<TuiCustomEdit*>(TuiCheckBox::StaticClass()->Create(nullptr)));
    auto* box = static_cast<TuiCheckBox*>(owned.get());
    ASSERT_EQ(box->IsInPlaceEditor(), inPlace);
    box->SetParent(Form.get());
    box->SetBounds(10, 60, 150, 21);
    Host().ProcessMessages();
    // Each handler call: ValueModified and ChangedSinceEnter as the handler saw them.
    std::vector<std::pair<bool, bool>> change, value;
    auto seen = [&](std::vector<std::pair<bool, bool>>& AInto) {
      return [&AInto, box](TObject*) { AInto.emplace_back(box->ValueModified(), box->ChangedSinceEnter()); };
    };
    box->GetProperties()->OnChange = seen(change);
    box->GetProperties()->OnEditValueChanged = seen(value);
    box->SetChecked(true);
    ASSERT_FALSE(change.empty());
    ASSERT_FALSE(value.empty());
    for (const auto& seen : change) EXPECT_EQ(seen, std::make_pair(inPlace, inPlace));
    for (const auto& seen : value) EXPECT_EQ(seen, std::make_pair(inPlace, inPlace));
    EXPECT_FALSE(box->ValueModified());
    EXPECT_FALSE(box->ChangedSinceEnter());
    box->GetProperties()->OnChange = nullptr;
    box->GetProperties()->OnEditValueChanged = nullptr;
    box->SetParent(nullptr);
  }
}

}  // namespace
