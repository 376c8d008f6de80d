// Assertion failures carry their text and source name and belong to the Exception family.
#include <gtest/gtest.h>

#include "platform/rtl/Assertions.h"

TEST(Assertions, AFailedCheckRaisesWithTextAndSourceAHeldOneDoesNothing) {
  EXPECT_NO_THROW(Assert(true, "never", "PlotEngine"));
  try {
    Assert(false, "ValueList Count must be greater than zero.", "PlotEngine");
    FAIL() << "no exception";
  } catch (const Exception& E) {
    const auto* A = dynamic_cast<const EAssertionFailed*>(&E);
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(A->Text(), "ValueList Count must be greater than zero.");
    EXPECT_EQ(A->SourceName(), "PlotEngine");
    EXPECT_EQ(E.Message(), "ValueList Count must be greater than zero. (PlotEngine)");
    EXPECT_EQ(E.ClassName(), "EAssertionFailed");
  }
}
