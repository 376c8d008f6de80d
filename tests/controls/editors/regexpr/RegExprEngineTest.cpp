#include <gtest/gtest.h>

#include "controls/editors/regexpr/RegExpr.h"
#include "tests/controls/editors/regexpr/RegExprTestSupport.h"

TEST(RegExprEngine, Placeholder) {
  TuiRegExpr re;
  Compile(re, "a|b");
  char c = 'a';
  EXPECT_TRUE(re.StepForward(c));
  EXPECT_TRUE(re.AtFinalState());
}
