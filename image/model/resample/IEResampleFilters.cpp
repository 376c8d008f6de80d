/*
 * Holds the weight functions of the separable filters and the table that finds them by filter
 * code. Each function takes a signed distance from the sample point and gives 0 outside its reach.
 */
#include "image/model/resample/IEResampleFilters.h"

#include <cmath>
#include <numbers>

namespace {
double Triangle(double x) {
  x = std::fabs(x);
  return x < 1 ? 1 - x : 0;
}
double Hermite(double x) {
  x = std::fabs(x);
  return x < 1 ? (2 * x - 3) * x * x + 1 : 0;
}
// The two pieces meet at 0.5, where both give 0.5.
double Bell(double x) {
  x = std::fabs(x);
  if (x < 0.5) return 0.75 - x * x;
  if (x < 1.5) return 0.5 * (x - 1.5) * (x - 1.5);
  return 0;
}
double BSpline(double x) {
  x = std::fabs(x);
  if (x < 1) return 0.5 * x * x * x - x * x + 2.0 / 3.0;
  if (x < 2) return (2 - x) * (2 - x) * (2 - x) / 6;
  return 0;
}
double Sinc(double x) {
  // The limit at 0, where the quotient below would be 0 / 0.
  if (x == 0) return 1;
  x *= std::numbers::pi;
  return std::sin(x) / x;
}
double Lanczos3(double x) { return std::fabs(x) < 3 ? Sinc(x) * Sinc(x / 3) : 0; }
double Mitchell(double x) {
  x = std::fabs(x);
  if (x < 1) return (7 * x * x * x - 12 * x * x + 16.0 / 3.0) / 6;
  if (x < 2) return (-7.0 / 3.0 * x * x * x + 12 * x * x - 20 * x + 32.0 / 3.0) / 6;
  return 0;
}
// Half open, so of two samples at -0.5 and 0.5 just one counts.
double Box(double x) { return x > -0.5 && x <= 0.5 ? 1 : 0; }
double ResampleFiltersLinear(double x) {
  if (x >= 0 && x < 1) return 1 - x;
  if (x >= -1 && x < 0) return x + 1;
  return 0;
}
}  // namespace

// The order must follow TResampleFilter, and a null Kernel must not be called: test with
// IEIsSeparableFilter first.
const TIEResampleFilterEntry IEResampleFilters[14] = {
    {nullptr, 0},  {Triangle, 1}, {Hermite, 1},  {Bell, 1.5},   {BSpline, 2},  {Lanczos3, 3}, {Mitchell, 2},
    {Box, 1},      {ResampleFiltersLinear, 1},   {nullptr, 0},  {nullptr, 0},  {nullptr, 0},  {nullptr, 0},  {nullptr, 0}};
