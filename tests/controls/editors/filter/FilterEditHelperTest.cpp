// The filter-edit pairs found by the most specific registration of a Properties family, the
// controller's life, and the base helper's class operations.
#include <gtest/gtest.h>

#include "EditorsFixture.h"
#include "base/TestEditor.h"
#include "control/EditControlFixture.h"
#include "controls/editors/filter/FilterEditHelper.h"
#include "controls/editors/filter/FilterEditsController.h"
#include "controls/editors/filter/FilterTextEditHelper.h"
#include "controls/editors/values/ValueTypes.h"
#include "properties/TestProperties.h"

namespace {

// A family shaped like the editors': a custom class with a published one, a second kind below the
// first with its own published class, and a class of that second kind registered by no one.
class TFamilyCustomProperties : public TTestEditProperties {
  DECLARE_METACLASS(TFamilyCustomProperties, TTestEditProperties)
 public:
  using TTestEditProperties::TTestEditProperties;
  // Null shows as a word of its own, so that the test sees whose text it is.
  void BuildDisplayText(const Variant& AEditValue, bool, bool AInPlace, WideString& AText) override {
    // The suffix added when AInPlace is false lets the tests tell which form was asked for: an
    // expected "(none)" or "value" without " edited" proves that the helper passes true.
    AText = VarIsNull(AEditValue) ? u"(none)" : u"value";
    if (!AInPlace) AText += u" edited";
  }
};
class TFamilyProperties : public TFamilyCustomProperties {
  DECLARE_METACLASS(TFamilyProperties, TFamilyCustomProperties)
 public:
  using TFamilyCustomProperties::TFamilyCustomProperties;
};
class TFamilyDirectProperties : public TFamilyCustomProperties {
  DECLARE_METACLASS(TFamilyDirectProperties, TFamilyCustomProperties)
 public:
  using TFamilyCustomProperties::TFamilyCustomProperties;
};
class TSecondCustomProperties : public TFamilyCustomProperties {
  DECLARE_METACLASS(TSecondCustomProperties, TFamilyCustomProperties)
 public:
  using TFamilyCustomProperties::TFamilyCustomProperties;
};
class TSecondProperties : public TSecondCustomProperties {
  DECLARE_METACLASS(TSecondProperties, TSecondCustomProperties)
 public:
  using TSecondCustomProperties::TSecondCustomProperties;
};
class TThirdProperties : public TSecondCustomProperties {
  DECLARE_METACLASS(TThirdProperties, TSecondCustomProperties)
 public:
  using TSecondCustomProperties::TSecondCustomProperties;
};
// Adds no behaviour; it is a second class identity, so that a lookup can show which of two
// registrations answered.
class TSecondHelper : public TuiCustomFilterEditHelper {
  DECLARE_METACLASS(TSecondHelper, TuiCustomFilterEditHelper)
};

}  // namespace

DEFINE_METACLASS(TFamilyCustomProperties)
DEFINE_METACLASS(TFamilyProperties)
DEFINE_METACLASS(TFamilyDirectProperties)
DEFINE_METACLASS(TSecondCustomProperties)
DEFINE_METACLASS(TSecondProperties)
DEFINE_METACLASS(TThirdProperties)
DEFINE_METACLASS(TSecondHelper)

namespace {

const TClass kFirstHelper = TuiCustomFilterEditHelper::StaticClass();
const TClass kSecondHelper = TSecondHelper::StaticClass();

// Gives null when no registration fits. The index is meaningful only after Find succeeds. Asking
// for the controller creates it when there is none, so even a failed lookup can leave one behind.
TClass FoundHelper(TClass AClass) {
  Integer index = -1;
  if (!FilterEditsController()->Find(AClass, index)) return nullptr;
  return FilterEditsController()->Items(index).RegisteredClass;
}

class FilterEditHelperTest : public EditorsTest {};

TEST_F(FilterEditHelperTest, TheMostSpecificRegistrationOfAFamilyAnswers) {
  FilterEditsController()->Register(TFamilyProperties::StaticClass(), kFirstHelper);
  FilterEditsController()->Register(TSecondProperties::StaticClass(), kSecondHelper);
  EXPECT_EQ(FoundHelper(TFamilyProperties::StaticClass()), kFirstHelper);
  // TFamilyDirectProperties is a sibling of the registered class, not its descendant. It is found
  // because the pair is stored under the common parent, TFamilyCustomProperties, as the check of
  // Items(0) below shows.
  EXPECT_EQ(FoundHelper(TFamilyDirectProperties::StaticClass()), kFirstHelper);
  EXPECT_EQ(FoundHelper(TSecondProperties::StaticClass()), kSecondHelper);
  // Both registrations cover this class, since TSecondCustomProperties itself descends from
  // TFamilyCustomProperties. The nearer ancestor must win, although the farther one was registered
  // first.
  EXPECT_EQ(FoundHelper(TThirdProperties::StaticClass()), kSecondHelper);
  // The class above the family stays unanswered: a registration serves descendants, not ancestors.
  EXPECT_EQ(FoundHelper(TTestEditProperties::StaticClass()), nullptr);
  EXPECT_EQ(FilterEditsController()->Items(0).ItemClass, TFamilyCustomProperties::StaticClass());
  FilterEditsController()->Unregister(TSecondProperties::StaticClass(), kSecondHelper);
  FilterEditsController()->Unregister(TFamilyProperties::StaticClass(), kFirstHelper);
}

TEST_F(FilterEditHelperTest, TheLastUnregistrationFreesTheControllerAndANewOneIsMadeOnDemand) {
  FilterEditsController()->Register(TFamilyProperties::StaticClass(), kFirstHelper);
  // An equal pair is added again rather than merged, so the count below is 2 + 1 = 3.
  FilterEditsController()->Register(TFamilyProperties::StaticClass(), kFirstHelper);
  FilterEditsController()->Register(TSecondProperties::StaticClass(), kSecondHelper);
  EXPECT_EQ(FilterEditsController()->GetCount(), 3);
  FilterEditsController()->Unregister(TFamilyProperties::StaticClass(), kFirstHelper);
  // This has to be asked before the next FilterEditsController() call, which would make a new
  // controller and hide that the old one had gone.
  ASSERT_TRUE(FilterEditsControllerExists());
  EXPECT_EQ(FilterEditsController()->GetCount(), 1) << "one unregistration removes both equal pairs";
  FilterEditsController()->Unregister(TSecondProperties::StaticClass(), kSecondHelper);
  EXPECT_FALSE(FilterEditsControllerExists());
  // The call itself makes the new, empty controller that the next line finds.
  EXPECT_EQ(FilterEditsController()->GetCount(), 0);
  EXPECT_TRUE(FilterEditsControllerExists());
  FilterEditsController()->Unregister(TThirdProperties::StaticClass(), kSecondHelper);
  EXPECT_FALSE(FilterEditsControllerExists()) << "an empty controller goes even when nothing was removed";
}

TEST_F(FilterEditHelperTest, OperatorSetsFollowTheValueTypeAndTheExtendedFlag) {
  const TuiCustomFilterEditHelper* helper = TuiCustomFilterEditHelper::Instance();
  // Builds an expected set from bit positions, each kind's number being its place in the bitset.
  auto set = [](std::initializer_list<int> AKinds) {
    TuiFilterOperators result;
    for (int kind : AKinds) result.set(static_cast<std::size_t>(kind));
    return result;
  };
  // Kinds 7 and 8 appear for strings but not for integers, and 11 to 14 come with the extended
  // flag. A null value type is treated like a type that is not a string. The last check follows
  // from this: 10 string operators plus 4 extended ones make 14.
  EXPECT_EQ(helper->FilterOperators(nullptr, TuiStringValueType::Instance(), false), set({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(helper->FilterOperators(nullptr, TuiIntegerValueType::Instance(), true),
            set({1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(helper->FilterOperators(nullptr, nullptr, false), set({1, 2, 3, 4, 5, 6, 9, 10}));
  EXPECT_EQ(helper->FilterOperators(nullptr, TuiStringValueType::Instance(), true).count(), 14u);
}

TEST_F(FilterEditHelperTest, SetupFilterPropertiesCopiesTheColumnAndMakesItAFilterEditor) {
  TFamilyProperties column(nullptr), filter(nullptr);
  // The column is given values that differ from what the filter must end with, so a setting that
  // was merely copied over would fail the checks.
  column.Buttons()->Add();
  column.Buttons()->Add();
  column.GetAlignment()->SetHorz(taRightJustify);
  column.GetAlignment()->SetVert(taVCenter);
  column.BeepOnError = true;
  column.SetReadOnly(true);
  int calls = 0;
  column.OnChange = [&](TObject*) { ++calls; };
  column.OnEditValueChanged = [&](TObject*) { ++calls; };
  column.OnEditButtonClick = [&](TObject*, Integer) { ++calls; };
  column.OnValidate = [&](TObject*, Variant&, AnsiString&, bool&) { ++calls; };
  // Set on the filter, not on the column. It must still be there after both passes, so set-up may
  // neither clear it nor overwrite it with the column's empty handler.
  filter.OnPopupClosed = [&](TObject*, TuiPopupCloseReason) { ++calls; };
  const TuiCustomFilterEditHelper* helper = TuiCustomFilterEditHelper::Instance();
  // The same filter is set up twice: the first pass must leave it with 0 buttons, and the second
  // must bring in exactly the column's 2.
  for (bool buttons : {false, true}) {
    SCOPED_TRACE(buttons);
    helper->SetupFilterProperties(&filter, &column, buttons);
    EXPECT_EQ(filter.Buttons()->Count(), buttons ? 2 : 0);
    EXPECT_EQ(filter.GetAlignment()->GetHorz(), taLeftJustify);
    EXPECT_EQ(filter.GetAlignment()->GetVert(), taTopJustify);
    EXPECT_FALSE(filter.BeepOnError);
    EXPECT_FALSE(filter.GetReadOnly());
    // Read-only is off and yet counts as stored, so the two answers are checked separately.
    EXPECT_TRUE(filter.IsReadOnlyStored());
    EXPECT_TRUE(filter.ValidateOnEnter);
    EXPECT_FALSE(filter.OnChange);
    EXPECT_FALSE(filter.OnEditValueChanged);
    EXPECT_FALSE(filter.OnEditButtonClick);
    EXPECT_FALSE(filter.OnValidate);
    EXPECT_TRUE(filter.OnPopupClosed);
  }
  EXPECT_TRUE(column.OnChange) << "the column keeps its own events";
  // Null is an allowed argument here; the step passes by returning normally.
  helper->DetachEvents(nullptr);
}

TEST_F(FilterEditHelperTest, PrepareFilterEditSetsUpTheEditorsEffectiveProperties) {
  TFamilyProperties column(nullptr);
  column.BeepOnError = true;
  column.Buttons()->Add();
  TTestEditor edit;
  // Cleared first, so that the true expected below can come only from PrepareFilterEdit.
  edit.OwnProperties()->ValidateOnEnter = false;
  TuiCustomFilterEditHelper::Instance()->PrepareFilterEdit(&edit, &column);
  EXPECT_TRUE(edit.OwnProperties()->ValidateOnEnter);
  // The column has one button, but the base helper does not keep buttons, so the editor ends with
  // none.
  EXPECT_EQ(edit.OwnProperties()->Buttons()->Count(), 0);
}

TEST_F(FilterEditHelperTest, ReadFilterValueOfNullShowsTheColumnsTextForNull) {
  TFamilyProperties column(nullptr);
  TTestEditor edit;
  edit.EditValue = Null();
  // Starts as 5 to show that the helper overwrites the caller's value with the editor's null. The
  // text then comes from the column's BuildDisplayText, not from the editor.
  Variant value = 5;
  AnsiString text;
  TuiCustomFilterEditHelper::Instance()->ReadFilterValue(&edit, &column, value, text);
  EXPECT_TRUE(VarIsNull(value));
  EXPECT_EQ(text, "(none)");
}

TEST_F(FilterEditHelperTest, AcceptsFilterValueConvertsOrRefusesWithoutRaising) {
  const TuiCustomFilterEditHelper* helper = TuiCustomFilterEditHelper::Instance();
  Variant word = AnsiString("abc");
  // The outer macro catches an escaping conversion error and the inner one checks the refusal, so
  // both are tested by one call.
  EXPECT_NO_THROW(EXPECT_FALSE(helper->AcceptsFilterValue(TuiIntegerValueType::Instance(), word)));
  Variant number = AnsiString("42");
  EXPECT_TRUE(helper->AcceptsFilterValue(TuiIntegerValueType::Instance(), number));
  // The variant is converted in place: the string "42" comes back as an integer, so callers must
  // expect their argument to change type.
  EXPECT_EQ(VarType(number), varInteger);
  Variant any = AnsiString("abc");
  // Without a value type there is nothing to convert to, and any text is accepted.
  EXPECT_TRUE(helper->AcceptsFilterValue(nullptr, any));
}

TEST_F(FilterEditHelperTest, TheBaseHelpersPlainAnswers) {
  const TuiCustomFilterEditHelper* helper = TuiCustomFilterEditHelper::Instance();
  EXPECT_EQ(helper->FilterEditClass(), nullptr);
  EXPECT_FALSE(helper->KeepsButtons());
  EXPECT_TRUE(helper->KeepsValuesProvider(nullptr));
  EXPECT_FALSE(helper->HasFixedFilterValues());
}

using FilterValueWriteTest = EditControlTest;

TEST_F(FilterValueWriteTest, TheTextHelperWritesTheValueIntoTheFilterEditorAndTheBaseWritesNothing) {
  TuiCustomFilterEditHelper::Instance()->WriteFilterValue(Edit, nullptr, Variant(AnsiString("kept")));
  // Either empty or null counts as unwritten, since an editor that was never given a value may
  // hold either.
  EXPECT_TRUE(VarIsEmpty(Edit->EditValueForTest()) || VarIsNull(Edit->EditValueForTest()));
  TuiFilterTextEditHelper::Instance()->WriteFilterValue(Edit, nullptr, Variant(AnsiString("wheat")));
  EXPECT_EQ(VarToStr(Edit->EditValueForTest()), "wheat");
  // The count covers both writes above, so the base helper's call must not have reported a change.
  EXPECT_EQ(ValueChanges, 1);
  Variant value;
  AnsiString text;
  TFamilyProperties column(nullptr);
  TuiFilterTextEditHelper::Instance()->ReadFilterValue(Edit, &column, value, text);
  EXPECT_EQ(VarToStr(value), "wheat");
  // The value is the editor's "wheat", but the text is built by the column's properties, which say
  // "value" for anything that is not null.
  EXPECT_EQ(text, "value");
  TComponent notAnEditor(nullptr);
  // A component of the wrong class raises instead of being ignored, so callers must pass a real
  // editor.
  EXPECT_THROW(TuiFilterTextEditHelper::Instance()->WriteFilterValue(&notAnEditor, nullptr, Variant(1)), EuiEditError);
}

}  // namespace
