/*
 * Grows an axis increment until its labels fit, staying in floating point throughout. FitIncrement
 * counts labels with RoundValue and takes the next candidate from NextNiceStep.
 */
#include "chart/axes/AxisSteps.h"

#include <cmath>

double NextNiceStep(double X) {
  if (std::isinf(X)) return 1;
  if (X >= 10) return 10 * NextNiceStep(X / 10);
  // Scales by recursion: 0.03 becomes 0.3, then 3, which gives 5 and so 0.05 on the way back.
  if (X < 1) return NextNiceStep(X * 10) / 10;
  if (X < 2) return 2;
  if (X < 5) return 5;
  return 10;
}

double TruncValue(double X) { return std::trunc(X); }

double RoundValue(double X) {
  const double f = std::floor(X);
  const double d = X - f;
  if (d > 0.5) return f + 1;
  if (d < 0.5) return f;
  // An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  return std::fmod(f, 2) == 0 ? f : f + 1;
}

// For a range of 100, increment 1 and at most 10 labels, the counts are 100, 50, 20 and 10 at
// increments 1, 2, 5 and 10, so 10 is returned.
double FitIncrement(double RangeSize, double Increment, int MaxLabels, bool Logarithmic, double LogBase) {
  double i = Increment;
  // The label count of the last increment that gave a countable quotient.
  double count = double(MaxLabels) + 1;
  for (;;) {
    const double n = RangeSize / i;
    bool grow = true;
    if (std::fabs(n) < 2147483647.0) {
      count = RoundValue(n);
      grow = count > MaxLabels;
    }
    if (grow) {
      const double next = Logarithmic ? i * LogBase : NextNiceStep(i);
      if (!(next > i)) break;  // a base below 1 would shrink it for ever
      i = next;
    }
    if (count <= MaxLabels || i > RangeSize || std::isinf(i)) break;
  }
  if (std::isinf(i)) return RangeSize;
  return i > 1e-12 ? i : 1e-12;
}
