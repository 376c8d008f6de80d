/*
 * Checks that setting up the combo box unit enters its properties class in the editors' registry
 * and pairs it with a filter helper, and that shutting the unit down takes both back. The registry
 * and the filter controller are reached through global functions, so each test undoes its own
 * set-up before it ends. Where two units are set up, they are undone in reverse order.
 */
#include <gtest/gtest.h>

#include "../EditorsFixture.h"
#include "controls/editors/EditorResources.h"
#include "controls/editors/combo/ComboBoxProperties.h"
#include "controls/editors/combo/ComboBoxUnit.h"
#include "controls/editors/combo/FilterComboBoxHelper.h"
#include "controls/editors/filter/FilterEditsController.h"
#include "controls/editors/mask/FilterMaskEditHelper.h"
#include "controls/editors/mask/MaskEditUnit.h"
#include "controls/editors/popupedit/PopupEditProperties.h"

namespace {

using ComboBoxUnitTest = EditorsTest;

TEST_F(ComboBoxUnitTest, RegistersTheComboBoxAndItsFilterPairAndTakesThemBack) {
  EnsureEditorsResources();
  TuiRegisteredClasses* registry = EditPropertiesRegistry();
  // The class must be absent at the start, or finding it after InitComboBoxUnit would prove
  // nothing.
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
  // Not only the pair is gone after the shutdown: the controller itself no longer exists.
  EXPECT_FALSE(FilterEditsControllerExists());
}

// The combo box's pair serves its own family only: the popup edit, a drop-down editor too, finds the
// mask editor's helper.
TEST_F(ComboBoxUnitTest, ThePopupEditKeepsTheMaskEditorsFilterHelper) {
  EnsureEditorsResources();
  InitMaskEditUnit();
  InitComboBoxUnit();
  // Both combo box classes lead to the combo box's helper, while the popup edit gets the mask
  // editor's, although the combo box unit was set up last.
  const struct {
    TClass Properties;
    TClass Helper;
  } cases[] = {{TuiPopupEditProperties::StaticClass(), TuiFilterMaskEditHelper::StaticClass()},
               {TuiCustomComboBoxProperties::StaticClass(), TuiFilterComboBoxHelper::StaticClass()},
               {TuiComboBoxProperties::StaticClass(), TuiFilterComboBoxHelper::StaticClass()}};
  for (const auto& c : cases) {
    Integer index = -1;
    ASSERT_TRUE(FilterEditsController()->Find(c.Properties, index)) << c.Properties->Name;
    EXPECT_EQ(FilterEditsController()->Items(index).RegisteredClass, c.Helper) << c.Properties->Name;
  }
  DoneComboBoxUnit();
  DoneMaskEditUnit();
}

}  // namespace
