// The text and mask editors' start-ups: the mask editor registered by name, and the filter-edit
// pairs of both found through their Properties families until the units shut down.
#include <gtest/gtest.h>

#include "EditorsFixture.h"
#include "controls/editors/EditorResources.h"
#include "controls/editors/filter/FilterEditsController.h"
#include "controls/editors/mask/FilterMaskEditHelper.h"
#include "controls/editors/mask/MaskEditProperties.h"
#include "controls/editors/mask/MaskEditUnit.h"
#include "controls/editors/text/TextEditUnit.h"

namespace {

// A text kind of its own, registered by no unit, and a mask kind beside the published one.
class TOtherTextProperties : public TuiCustomTextEditProperties {
  // The second argument names the parent class. The lookups below depend on it, as this class has
  // no filter pair of its own and is found through its family.
  DECLARE_METACLASS(TOtherTextProperties, TuiCustomTextEditProperties)
 public:
  using TuiCustomTextEditProperties::TuiCustomTextEditProperties;
};
class TOtherMaskProperties : public TuiCustomMaskEditProperties {
  DECLARE_METACLASS(TOtherMaskProperties, TuiCustomMaskEditProperties)
 public:
  using TuiCustomMaskEditProperties::TuiCustomMaskEditProperties;
};

}  // namespace

DEFINE_METACLASS(TOtherTextProperties)
DEFINE_METACLASS(TOtherMaskProperties)

namespace {

class MaskEditUnitTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    EnsureEditorsResources();
  }
};

// Find reports its match through index, which is read only after it returns true. A class without
// a pair gives nullptr, so the test can compare hits and misses alike.
TClass FoundHelper(TClass AClass) {
  Integer index = -1;
  if (!FilterEditsController()->Find(AClass, index)) return nullptr;
  return FilterEditsController()->Items(index).RegisteredClass;
}

TEST_F(MaskEditUnitTest, TheUnitsRegisterTheEditorsAndTheirFilterPairsAndTakeThemBack) {
  TStartupList units{uiTextEditUnit, uiMaskEditUnit};
  units.Initialize();
  TuiRegisteredClasses* registry = EditPropertiesRegistry();
  const Integer mask = registry->IndexOf(TuiMaskEditProperties::StaticClass());
  // An absent class has index -1, so the test stops here rather than ask for the description at
  // that index.
  ASSERT_GE(mask, 0);
  EXPECT_EQ(registry->DescriptionAt(mask), "MaskEdit");
  EXPECT_EQ(registry->FindByClassName("TuiMaskEditProperties"), TuiMaskEditProperties::StaticClass());

  const TClass text = TuiFilterTextEditHelper::StaticClass(), masked = TuiFilterMaskEditHelper::StaticClass();
  EXPECT_EQ(FoundHelper(TuiTextEditProperties::StaticClass()), text);
  EXPECT_EQ(FoundHelper(TOtherTextProperties::StaticClass()), text);
  // The mask family must give its own helper, not the text one.
  EXPECT_EQ(FoundHelper(TuiMaskEditProperties::StaticClass()), masked);
  EXPECT_EQ(FoundHelper(TOtherMaskProperties::StaticClass()), masked);
  EXPECT_EQ(FoundHelper(TuiCustomEditProperties::StaticClass()), nullptr);
  // Four classes were found above through two pairs: one serves both text kinds, the other both
  // mask kinds.
  EXPECT_EQ(FilterEditsController()->GetCount(), 2);

  units.Finalize();
  EXPECT_EQ(registry->IndexOf(TuiMaskEditProperties::StaticClass()), -1);
  // This has to be asked before FilterEditsController() is called again, since that call makes a
  // new controller and the check would then fail.
  EXPECT_FALSE(FilterEditsControllerExists()) << "the last unregistration frees the controller";
  EXPECT_EQ(FilterEditsController()->GetCount(), 0) << "and a new, empty one is made on demand";
  // The count above left a new controller with no pairs, so this unregisters a pair it does not
  // hold.
  FilterEditsController()->Unregister(TuiMaskEditProperties::StaticClass(), masked);
}

}  // namespace
