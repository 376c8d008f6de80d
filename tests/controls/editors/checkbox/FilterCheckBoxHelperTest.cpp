// The check box unit's registrations, and its filter helper: a fixed list of the checked and
// unchecked display texts whose item picks the filter value.
#include <gtest/gtest.h>

#include "CheckBoxFixture.h"
#include "controls/editors/EditErrors.h"
#include "controls/editors/base/EditUtils.h"
#include "controls/editors/checkbox/CheckBoxPainting.h"
#include "controls/editors/checkbox/FilterCheckBoxHelper.h"
#include "controls/editors/combo/ComboBoxProperties.h"
#include "controls/editors/filter/FilterEditsController.h"
#include "platform/rtl/CodePage.h"
#include "text/TextEditKinds.h"

namespace {

using TComboEdit = TTextEditWith<TuiComboBoxProperties>;

// Pairs a check box's properties with a combo editor standing for the filter's value field. SetUp
// has the helper fill the combo's list from the check box, so each test starts with a finished
// filter editor and only chooses items or passes values.
class FilterCheckBoxHelperTest : public CheckBoxControlTest {
 protected:
  void SetUp() override {
    CheckBoxControlTest::SetUp();
    Filter = new TComboEdit(Form.get());
    Filter->SetParent(Form.get());
    Filter->SetBounds(150, 40, 100, 21);
    Check = Box->GetProperties();
    // The order is checked, grayed, unchecked. Letters in place of booleans show that the helper
    // takes its filter values from the properties and not from the item's position.
    Check->SetCheckValues(Variant(AnsiString("Y")), Null(), Variant(AnsiString("N")));
    Helper()->SetupFilterProperties(Filter->ListProps(), Check, false);
  }
  // The helper is one shared, const object: the editor and the properties are passed to it on
  // every call.
  static const TuiFilterCheckBoxHelper* Helper() { return TuiFilterCheckBoxHelper::Instance(); }
  TComboEdit* Filter = nullptr;
  TuiCheckBoxProperties* Check = nullptr;
};

TEST_F(CheckBoxControlTest, TheUnitRegistersTheCheckBoxItsFilterPairAndTheMask) {
  // The fixture started the unit.
  TuiRegisteredClasses* registry = EditPropertiesRegistry();
  // IndexOf gives -1 for a class that is not registered, which is what the test expects after the
  // unit is closed.
  const Integer i = registry->IndexOf(TuiCheckBoxProperties::StaticClass());
  ASSERT_GE(i, 0);
  EXPECT_EQ(registry->DescriptionAt(i), "CheckBox");
  Integer index = -1;
  ASSERT_TRUE(FilterEditsController()->Find(TuiCheckBoxProperties::StaticClass(), index));
  EXPECT_EQ(FilterEditsController()->Items(index).RegisteredClass, TuiFilterCheckBoxHelper::StaticClass());
  EXPECT_NE(uiCheckMarkMask(), nullptr);
  // Closing the unit has to undo all three things checked above: the registered properties, the
  // filter pair and the mask.
  DoneCheckBoxUnit();
  EXPECT_EQ(registry->IndexOf(TuiCheckBoxProperties::StaticClass()), -1);
  EXPECT_FALSE(FilterEditsController()->Find(TuiCheckBoxProperties::StaticClass(), index));
  EXPECT_EQ(uiCheckMarkMask(), nullptr);
  InitCheckBoxUnit();  // as the fixture's finalization expects
}

TEST_F(FilterCheckBoxHelperTest, TheFilterListHoldsTheTwoDisplayTextsFixed) {
  TuiComboBoxProperties* combo = Filter->ListProps();
  ASSERT_EQ(combo->GetLookupItems()->Count(), 2);
  EXPECT_EQ(combo->GetLookupItems()->Strings(0), WideToAnsi(uiCheckBoxCheckedText()));
  EXPECT_EQ(combo->GetLookupItems()->Strings(1), WideToAnsi(uiCheckBoxUncheckedText()));
  EXPECT_EQ(combo->GetDropDownListStyle(), lsFixedList);
  EXPECT_EQ(combo->GetValuesProvider(), nullptr);
  // Set up again after the texts and the events changed: the old items go, the events too.
  Check->SetDisplayChecked(WideString(u"Glassy"));
  // An event is set only to show that the second set-up clears it.
  combo->OnChange = [](TObject*) {};
  Helper()->SetupFilterProperties(combo, Check, true);
  // Still two items: the second set-up replaces the list and does not append to it, which would
  // give four.
  ASSERT_EQ(combo->GetLookupItems()->Count(), 2);
  EXPECT_EQ(combo->GetLookupItems()->Strings(0), "Glassy");
  EXPECT_FALSE(static_cast<bool>(combo->OnChange));
}

TEST_F(FilterCheckBoxHelperTest, TheItemPicksTheValueAndTheValuePicksTheItem) {
  struct Case {
    Integer Item;
    Variant Value;
    AnsiString Text;
  };
  // Item 0 is the checked value, item 1 the unchecked one, and no item at all gives Null and an
  // empty text.
  const Case cases[] = {
      {0, Variant(AnsiString("Y")), WideToAnsi(uiCheckBoxCheckedText())},
      {1, Variant(AnsiString("N")), WideToAnsi(uiCheckBoxUncheckedText())},
      {-1, Null(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Item);
    Filter->SetItemIndex(c.Item);
    ASSERT_EQ(Filter->ItemIndex(), c.Item);
    // Both results start with other contents, so the case without an item proves that they are
    // overwritten and not just left empty.
    Variant value = Variant(5);
    AnsiString text = "old";
    Helper()->ReadFilterValue(Filter, Check, value, text);
    EXPECT_TRUE(IsVariantEqualExact(value, c.Value));
    EXPECT_EQ(text, c.Text);
    // Moves the selection off the expected item, to 1 for item 0 and to 0 for the other two, so
    // that WriteFilterValue has to change it.
    Filter->SetItemIndex(c.Item == 0 ? 1 : 0);
    Helper()->WriteFilterValue(Filter, Check, c.Value);
    EXPECT_EQ(Filter->ItemIndex(), c.Item);
  }
  // A value that is none of the three shows as grayed: no item.
  Filter->SetItemIndex(0);
  Helper()->WriteFilterValue(Filter, Check, Variant(AnsiString("maybe")));
  EXPECT_EQ(Filter->ItemIndex(), -1);
}

TEST_F(FilterCheckBoxHelperTest, OperatorsFixedValuesAndTheEditorItNeeds) {
  TuiFilterOperators expected;
  // Each kind is a bit position: bits 1, 2, 9 and 10 give 2 + 4 + 0x200 + 0x400 = 0x606, the
  // number checked below.
  for (std::size_t kind : {1u, 2u, 9u, 10u}) expected.set(kind);
  EXPECT_EQ(Helper()->FilterOperators(Check, nullptr, true), expected);
  EXPECT_EQ(expected.to_ulong(), 0x0606u);
  EXPECT_TRUE(Helper()->HasFixedFilterValues());
  Variant value;
  AnsiString text;
  // Each of these two calls has one argument of the wrong sort: here the editor, in the next the
  // properties, which are the combo's own and not a check box's.
  EXPECT_THROW(Helper()->ReadFilterValue(Before, Check, value, text), EuiEditError);
  EXPECT_THROW(Helper()->WriteFilterValue(Filter, Filter->ListProps(), Null()), EuiEditError);
}

}  // namespace
