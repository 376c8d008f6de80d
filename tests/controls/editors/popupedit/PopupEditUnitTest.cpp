/*
 * Calls the popup edit unit's start-up and shutdown by hand and checks what they leave in the
 * registry of edit properties and in the filter controller. Both are reached through free
 * functions rather than the fixture, so each test undoes its own registrations before it ends.
 */
#include <gtest/gtest.h>

#include "EditorsFixture.h"
#include "controls/editors/EditorResources.h"
#include "controls/editors/popupedit/PopupEditProperties.h"
#include "controls/editors/filter/FilterEditsController.h"
#include "controls/editors/mask/FilterMaskEditHelper.h"
#include "controls/editors/mask/MaskEditUnit.h"
#include "controls/editors/popupedit/PopupEditUnit.h"

namespace {

using PopupEditUnitTest = EditorsTest;

TEST_F(PopupEditUnitTest, RegistersThePropertiesWithTheirDescriptionAndTakesThemBack) {
  EnsureEditorsResources();
  TuiRegisteredClasses* registry = EditPropertiesRegistry();
  // The class must be absent at the start, or the index found after InitPopupEditUnit would prove
  // nothing.
  ASSERT_EQ(registry->IndexOf(TuiPopupEditProperties::StaticClass()), -1);
  InitPopupEditUnit();
  const Integer i = registry->IndexOf(TuiPopupEditProperties::StaticClass());
  ASSERT_GE(i, 0);
  EXPECT_EQ(registry->DescriptionAt(i), "PopupEdit");
  EXPECT_EQ(registry->FindByClassName("TuiPopupEditProperties"), TuiPopupEditProperties::StaticClass());
  DonePopupEditUnit();
  EXPECT_EQ(registry->IndexOf(TuiPopupEditProperties::StaticClass()), -1);
}

// The popup edit registers no filter helper of its own: its Properties find the mask editor's.
TEST_F(PopupEditUnitTest, ThePopupEditFiltersWithTheMaskEditorsHelper) {
  EnsureEditorsResources();
  InitMaskEditUnit();
  InitPopupEditUnit();
  // Find reports success by its result and the position through index, which Items then takes.
  Integer index = -1;
  ASSERT_TRUE(FilterEditsController()->Find(TuiPopupEditProperties::StaticClass(), index));
  EXPECT_EQ(FilterEditsController()->Items(index).RegisteredClass, TuiFilterMaskEditHelper::StaticClass());
  // Shutdown runs in the reverse order of start-up.
  DonePopupEditUnit();
  DoneMaskEditUnit();
}

}  // namespace
