#include <gtest/gtest.h>

#include "app/Units.h"

// The program's whole start-up list initializes and finalizes cleanly, as the program entry runs it.
TEST(ProgramUnits, StartUpAndShutDown) {
  TStartupList units = ProgramUnits();
  ASSERT_NO_THROW(units.Initialize());
  ASSERT_NO_THROW(units.Finalize());
  EXPECT_EQ(units.InitializedCount(), 0u);
}
