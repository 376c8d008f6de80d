#pragma once
// The arithmetic of axis label increments: the next "nice" step (1, 2, 5 times a power of ten) and
// the loop that grows an increment until the labels fit. Values too large for any integer type
// stay floating-point here, so ranges of any size are safe.

// 1, 2, 5, 10, 20 ... : the smallest nice step above X (X > 0 and finite); 1 for an infinite X.
double NextNiceStep(double X);

// Grows Increment (by NextNiceStep, or by multiplying with LogBase when Logarithmic) until at most
// MaxLabels labels of that distance cover RangeSize, it passes RangeSize or becomes infinite. The
// result is RangeSize for an infinite increment, else at least 1e-12. A logarithmic base that does
// not make the increment grow ends the loop instead of running forever.
double FitIncrement(double RangeSize, double Increment, int MaxLabels, bool Logarithmic, double LogBase);

// Integer part and nearest integer (halves to even) of any double, without converting to an
// integer type.
double TruncValue(double X);
double RoundValue(double X);
