/*
 * Registers the text editor's settings class in the registry of editor settings, finds it there by
 * class and by class name, and takes it out again, so the registry is left without it, as the test
 * requires at its start.
 */
#include <gtest/gtest.h>

#include "EditorsFixture.h"
#include "controls/editors/text/TextEditProperties.h"
#include "controls/editors/text/TextEditUnit.h"

namespace {

using TextEditUnitTest = EditorsTest;

TEST_F(TextEditUnitTest, RegistersThePropertiesWithTheirDescriptionAndTakesThemBack) {
  TuiRegisteredClasses* registry = EditPropertiesRegistry();
  ASSERT_EQ(registry->IndexOf(TuiTextEditProperties::StaticClass()), -1);
  InitTextEditUnit();
  const Integer i = registry->IndexOf(TuiTextEditProperties::StaticClass());
  ASSERT_GE(i, 0);
  EXPECT_EQ(registry->DescriptionAt(i), "TextEdit");
  EXPECT_EQ(registry->FindByClassName("TuiTextEditProperties"), TuiTextEditProperties::StaticClass());
  DoneTextEditUnit();
  EXPECT_EQ(registry->IndexOf(TuiTextEditProperties::StaticClass()), -1);
}

}  // namespace
