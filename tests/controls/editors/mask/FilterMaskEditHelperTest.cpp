// The text and mask editors' filter-edit helpers: registered by the editors' start-ups and found
// through their Properties families, the operators a mask allows, and the filter editor's
// Properties they set up.
#include <gtest/gtest.h>

#include "EditorsFixture.h"
#include "controls/editors/EditorResources.h"
#include "controls/editors/filter/FilterEditsController.h"
#include "controls/editors/mask/FilterMaskEditHelper.h"
#include "controls/editors/mask/MaskEdit.h"
#include "controls/editors/mask/MaskEditProperties.h"
#include "controls/editors/mask/MaskEditUnit.h"
#include "controls/editors/text/TextEditUnit.h"
#include "controls/editors/values/ValueTypes.h"

namespace {

// Shaped like the mask editor's published class, and like the popup edit's, which descends from
// the custom mask class.
class TPublishedMaskProperties : public TuiCustomMaskEditProperties {
  DECLARE_METACLASS(TPublishedMaskProperties, TuiCustomMaskEditProperties)
 public:
  using TuiCustomMaskEditProperties::TuiCustomMaskEditProperties;
};
// A sibling of TPublishedMaskProperties, not a descendant: the two share only the custom mask
// base. Registering a helper for one and finding it for the other shows that the lookup goes by
// the family's base and not by the registered class alone.
class TPopupLikeProperties : public TuiCustomMaskEditProperties {
  DECLARE_METACLASS(TPopupLikeProperties, TuiCustomMaskEditProperties)
 public:
  using TuiCustomMaskEditProperties::TuiCustomMaskEditProperties;
};
// The same arrangement for the text family: it descends from the custom text class directly,
// beside TuiTextEditProperties and not below it.
class TDirectTextProperties : public TuiCustomTextEditProperties {
  DECLARE_METACLASS(TDirectTextProperties, TuiCustomTextEditProperties)
 public:
  using TuiCustomTextEditProperties::TuiCustomTextEditProperties;
};

}  // namespace

DEFINE_METACLASS(TPublishedMaskProperties)
DEFINE_METACLASS(TPopupLikeProperties)
DEFINE_METACLASS(TDirectTextProperties)

namespace {

class FilterMaskEditHelperTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    EnsureEditorsResources();
  }
};

// Returns the helper class the controller finds for a Properties class, or nullptr where it finds
// none. Asking for the controller creates one if there is none, so a test that wants to know
// whether the controller is gone must ask FilterEditsControllerExists() before it calls this
// again.
TClass FoundMaskHelper(TClass AClass) {
  Integer index = -1;
  if (!FilterEditsController()->Find(AClass, index)) return nullptr;
  return FilterEditsController()->Items(index).RegisteredClass;
}

// Registers the pairs by hand, without the units' start-ups, so that only the controller's own
// lookup is at work.
TEST_F(FilterMaskEditHelperTest, EachFamilyFindsItsHelper) {
  const TClass text = TuiFilterTextEditHelper::StaticClass(), mask = TuiFilterMaskEditHelper::StaticClass();
  FilterEditsController()->Register(TuiTextEditProperties::StaticClass(), text);
  FilterEditsController()->Register(TPublishedMaskProperties::StaticClass(), mask);
  EXPECT_EQ(FoundMaskHelper(TuiTextEditProperties::StaticClass()), text);
  EXPECT_EQ(FoundMaskHelper(TDirectTextProperties::StaticClass()), text);
  EXPECT_EQ(FoundMaskHelper(TPublishedMaskProperties::StaticClass()), mask);
  EXPECT_EQ(FoundMaskHelper(TPopupLikeProperties::StaticClass()), mask);
  // Each pair is taken back with the same two classes it was registered with. The controller goes
  // with the last pair, so a pair left behind would fail the check below.
  FilterEditsController()->Unregister(TuiTextEditProperties::StaticClass(), text);
  FilterEditsController()->Unregister(TPublishedMaskProperties::StaticClass(), mask);
  EXPECT_FALSE(FilterEditsControllerExists());
}

TEST_F(FilterMaskEditHelperTest, TheUnitsRegisterTheEditorsAndTheirPairsAndTakeThemBack) {
  // The list runs both units' start-ups, and Finalize() below takes their registrations back.
  TStartupList units{uiTextEditUnit, uiMaskEditUnit};
  units.Initialize();
  TuiRegisteredClasses* registry = EditPropertiesRegistry();
  const Integer index = registry->IndexOf(TuiMaskEditProperties::StaticClass());
  ASSERT_GE(index, 0);
  EXPECT_EQ(registry->DescriptionAt(index), "MaskEdit");
  EXPECT_EQ(registry->FindByClassName("TuiMaskEditProperties"), TuiMaskEditProperties::StaticClass());
  const TClass text = TuiFilterTextEditHelper::StaticClass(), mask = TuiFilterMaskEditHelper::StaticClass();
  EXPECT_EQ(FoundMaskHelper(TuiTextEditProperties::StaticClass()), text);
  EXPECT_EQ(FoundMaskHelper(TDirectTextProperties::StaticClass()), text);
  EXPECT_EQ(FoundMaskHelper(TuiMaskEditProperties::StaticClass()), mask);
  EXPECT_EQ(FoundMaskHelper(TPopupLikeProperties::StaticClass()), mask);
  // The common edit base lies above both families, so neither helper may be found for it.
  EXPECT_EQ(FoundMaskHelper(TuiCustomEditProperties::StaticClass()), nullptr);
  EXPECT_EQ(FilterEditsController()->GetCount(), 2);
  EXPECT_EQ(TuiFilterTextEditHelper::Instance()->FilterEditClass(), TuiTextEdit::StaticClass());
  EXPECT_EQ(TuiFilterMaskEditHelper::Instance()->FilterEditClass(), TuiMaskEdit::StaticClass());
  EXPECT_EQ(TuiMaskEditProperties(nullptr).ContainerClass(), TuiMaskEdit::StaticClass());
  units.Finalize();
  // The Properties registry is still there after Finalize() and only loses its entry, unlike the
  // filter controller, which is freed.
  EXPECT_EQ(registry->IndexOf(TuiMaskEditProperties::StaticClass()), -1);
  EXPECT_FALSE(FilterEditsControllerExists()) << "the last unregistration frees the controller";
  // This must come after the existence check, because the call itself makes the new controller.
  EXPECT_EQ(FilterEditsController()->GetCount(), 0) << "and a new, empty one is made on demand";
  // The controller made just above is empty, so this asks it to remove a pair it does not hold.
  FilterEditsController()->Unregister(TuiMaskEditProperties::StaticClass(), mask);
}

TEST_F(FilterMaskEditHelperTest, TextComparisonsOnlyWithoutAMask) {
  const TuiFilterMaskEditHelper* helper = TuiFilterMaskEditHelper::Instance();
  TuiCustomMaskEditProperties properties(nullptr);
  // Writes the numbers of the operators in the set, each followed by a space, so the expected
  // strings end in a space too: a set of 1 and 2 gives "1 2 ".
  auto kinds = [&](TuiValueTypeClass AType, bool AExtended) {
    std::string result;
    TuiFilterOperators set = helper->FilterOperators(&properties, AType, AExtended);
    for (std::size_t i = 0; i < set.size(); ++i) {
      if (set.test(i)) result += std::to_string(i) + " ";
    }
    return result;
  };
  EXPECT_EQ(kinds(TuiStringValueType::Instance(), false), "1 2 3 4 5 6 7 8 9 10 ");
  // The integer type lacks operators 7 and 8 even without a mask, and the extended set adds 11 to
  // 14.
  EXPECT_EQ(kinds(TuiIntegerValueType::Instance(), true), "1 2 3 4 5 6 9 10 11 12 13 14 ");
  properties.SetEditMask("000");
  // With a mask the string type loses 7 and 8 as well. The Properties object is the same as
  // before, so the helper looks at the mask at each call.
  EXPECT_EQ(kinds(TuiStringValueType::Instance(), false), "1 2 3 4 5 6 9 10 ");
  EXPECT_EQ(kinds(TuiStringValueType::Instance(), true), "1 2 3 4 5 6 9 10 11 12 13 14 ");
}

TEST_F(FilterMaskEditHelperTest, FilterEditorsSelectTheirTextAndTypeForcedCharacters) {
  TuiCustomMaskEditProperties column(nullptr), filter(nullptr);
  // Both settings are switched off in the column and expected on in the filter, which shows that
  // the helper sets them itself and does not copy them.
  column.SetAutoSelect(false);
  column.SetHideSelection(false);
  TuiFilterTextEditHelper::Instance()->SetupFilterProperties(&filter, &column, false);
  EXPECT_TRUE(filter.GetAutoSelect());
  EXPECT_TRUE(filter.GetHideSelection());
  EXPECT_EQ(filter.GetViewMode(), 0);

  column.SetMaskKind(emkRegExpr);
  column.SetEditMask("\\d+");
  // The filter still carries AutoSelect on from the text helper's setup, so the mask helper has to
  // switch it off.
  TuiFilterMaskEditHelper::Instance()->SetupFilterProperties(&filter, &column, false);
  EXPECT_EQ(filter.GetMaskKind(), emkRegExprEx);
  EXPECT_EQ(filter.GetEditMask(), "\\d+");
  EXPECT_FALSE(filter.GetAutoSelect()) << "a masked filter editor does not select its text";
  EXPECT_TRUE(filter.ValidateOnEnter);

  // A column without a mask, set up into the filter that still holds the expression from above:
  // the kind must go back to standard and AutoSelect on again, although this column has it off.
  TuiCustomMaskEditProperties plain(nullptr);
  plain.SetAutoSelect(false);
  TuiFilterMaskEditHelper::Instance()->SetupFilterProperties(&filter, &plain, false);
  EXPECT_EQ(filter.GetMaskKind(), emkStandard);
  EXPECT_TRUE(filter.GetAutoSelect());
}

}  // namespace
