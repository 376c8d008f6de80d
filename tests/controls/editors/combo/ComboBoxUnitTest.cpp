#include <gtest/gtest.h>

#include "../EditorsFixture.h"
#include "controls/editors/EditorResources.h"
#include "controls/editors/combo/ComboBoxProperties.h"
#include "controls/editors/combo/ComboBoxUnit.h"
#include "controls/editors/combo/FilterComboBoxHelper.h"
#include "controls/editors/filter/FilterEditsController.h"

namespace {

using ComboBoxUnitTest = EditorsTest;

TEST_F(ComboBoxUnitTest, RegistersTheComboBoxAndItsFilterPairAndTakesThemBack) {
  EnsureEditorsResources();
  TuiRegisteredClasses* registry = EditPropertiesRegistry();
  ASSERT_EQ(registry->IndexOf(TuiComboBoxProperties::StaticClass()), -1);
  InitComboBoxUnit();
  const Integer i = registry->IndexOf(TuiComboBoxProperties::StaticClass());
  ASSERT_GE(i, 0);
  EXPECT_EQ(registry->DescriptionAt(i), "ComboBox");
  EXPECT_EQ(registry->FindByClassName("TuiComboBoxProperties"), TuiComboBoxProperties::StaticClass());
  Integer index = -1;
  ASSERT_TRUE(FilterEditsController()->Find(TuiComboBoxProperties::StaticClass(), index));
  EXPECT_EQ(FilterEditsController()->Items(index).RegisteredClass, TuiFilterComboBoxHelper::StaticClass());
  DoneComboBoxUnit();
  EXPECT_EQ(registry->IndexOf(TuiComboBoxProperties::StaticClass()), -1);
  EXPECT_FALSE(FilterEditsControllerExists());
}

}  // namespace
