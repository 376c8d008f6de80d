#include <gtest/gtest.h>

#include "EditorsFixture.h"
#include "controls/editors/EditorResources.h"
#include "controls/editors/popupedit/PopupEditProperties.h"
#include "controls/editors/popupedit/PopupEditUnit.h"

namespace {

using PopupEditUnitTest = EditorsTest;

TEST_F(PopupEditUnitTest, RegistersThePropertiesWithTheirDescriptionAndTakesThemBack) {
  EnsureEditorsResources();
  TuiRegisteredClasses* registry = EditPropertiesRegistry();
  ASSERT_EQ(registry->IndexOf(TuiPopupEditProperties::StaticClass()), -1);
  InitPopupEditUnit();
  const Integer i = registry->IndexOf(TuiPopupEditProperties::StaticClass());
  ASSERT_GE(i, 0);
  EXPECT_EQ(registry->DescriptionAt(i), "PopupEdit");
  EXPECT_EQ(registry->FindByClassName("TuiPopupEditProperties"), TuiPopupEditProperties::StaticClass());
  DonePopupEditUnit();
  EXPECT_EQ(registry->IndexOf(TuiPopupEditProperties::StaticClass()), -1);
}

}  // namespace
