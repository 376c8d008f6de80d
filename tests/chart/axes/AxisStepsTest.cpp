// The label increment arithmetic: nice steps, the fitting loop (checked against a Python model of the
// same rules on many ranges) and integer parts of values beyond every integer type.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "chart/axes/AxisSteps.h"
#include "support/Tools.h"
#include "support/ScratchDir.h"

TEST(AxisStepsTest, NiceStepsAreOneTwoFiveTimesAPowerOfTen) {
  const struct {
    double In, Out;
  } cases[] = {{0.3, 0.5}, {7, 10}, {12, 20}, {45, 50}, {1, 2}, {2, 5}, {5, 10}, {0.01, 0.02}, {1e20, 2e20}};
  for (auto c : cases) EXPECT_DOUBLE_EQ(NextNiceStep(c.In), c.Out) << c.In;
  EXPECT_EQ(NextNiceStep(INFINITY), 1);
}

TEST(AxisStepsTest, TheFittingLoopGrowsUntilTheLabelsFit) {
  // 0 .. 100 over 400 pixels with 20-pixel labels and 10 % separation: 18 labels fit, 100 / 19 grows to 10.
  EXPECT_EQ(FitIncrement(100, 100.0 / 19, 18, false, 10), 10);
  // Already fitting: kept.
  EXPECT_EQ(FitIncrement(100, 25, 18, false, 10), 25);
  // Logarithmic growth multiplies by the base.
  EXPECT_EQ(FitIncrement(1000, 1, 5, true, 10), 1000);
  // A base below 1 cannot grow the increment: the loop ends instead of running for ever.
  EXPECT_EQ(FitIncrement(1000, 1, 5, true, 0.5), 1);
  // Increments that would need more than 2^31 labels still grow, without counting them.
  const double huge = FitIncrement(1e300, 1e-12, 10, false, 10);
  EXPECT_GE(huge, 1e299);
  EXPECT_LE(huge, 2e299);
  // A tiny result is raised to 1e-12.
  EXPECT_EQ(FitIncrement(0, 1e-20, 10, false, 10), 1e-12);
}

TEST(AxisStepsTest, TheFittingLoopAgreesWithAPythonModel) {
  std::vector<std::array<double, 3>> cases;  // range, start increment, max labels
  unsigned seed = 12345;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  for (int k = 0; k < 400; ++k) {
    const double range = std::ldexp(double(next() % 100000 + 1), int(next() % 80) - 40);
    const int labels = int(next() % 40);
    const double inc = range / (labels + 1) * (next() % 3 == 0 ? std::ldexp(1, -int(next() % 30)) : 1);
    cases.push_back({range, inc, double(labels)});
  }
  std::ostringstream script;
  script.precision(17);
  script << "import math\n"
            "def nice(x):\n"
            "  if math.isinf(x): return 1.0\n"
            "  if x >= 10: return 10 * nice(x / 10)\n"
            "  if x < 1: return nice(x * 10) / 10\n"
            "  return 2.0 if x < 2 else 5.0 if x < 5 else 10.0\n"
            "def fit(r, i, m):\n"
            "  count = m + 1\n"
            "  while True:\n"
            "    n = r / i\n"
            "    grow = True\n"
            "    if abs(n) < 2147483647:\n"
            "      count = round(n)\n"
            "      grow = count > m\n"
            "    if grow: i = nice(i)\n"
            "    if count <= m or i > r or math.isinf(i): break\n"
            "  return r if math.isinf(i) else max(i, 1e-12)\n"
            "for r, i, m in [";
  for (auto& c : cases) script << "(" << c[0] << "," << c[1] << "," << int(c[2]) << "),";
  script << "]:\n  print(repr(fit(r, i, m)))\n";
  const TScratchDir dir;
  const std::string path = dir / "fit_model.py";
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(script.str().c_str(), f);
  std::fclose(f);
  RequireTools({"python3"});
  std::istringstream out(ShOutput("python3 " + path));
  for (auto& c : cases) {
    double expected = 0;
    ASSERT_TRUE(out >> expected);
    EXPECT_EQ(FitIncrement(c[0], c[1], int(c[2]), false, 10), expected)
        << "range " << c[0] << " increment " << c[1] << " labels " << c[2];
  }
}

TEST(AxisStepsTest, IntegerPartsOfHugeValuesStayExact) {
  EXPECT_EQ(TruncValue(-1e20 / 3), std::trunc(-1e20 / 3));
  EXPECT_EQ(TruncValue(1e20), 1e20);
  EXPECT_EQ(RoundValue(2.5), 2);
  EXPECT_EQ(RoundValue(3.5), 4);
  EXPECT_EQ(RoundValue(-2.5), -2);
  EXPECT_EQ(RoundValue(-2.6), -3);
  EXPECT_EQ(RoundValue(1e20), 1e20);
  EXPECT_EQ(RoundValue(-1e300), -1e300);
}
