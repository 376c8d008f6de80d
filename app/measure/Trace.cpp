#include "app/measure/Trace.h"

#include <cmath>

#include "platform/rtl/Numbers.h"

DEFINE_METACLASS(TTrace)

TTrace::TTrace(Integer X, Integer Y, const TTraceLimits& Limits) : Count(1), FLimits(Limits) {
  Points.push_back({X, Y});
}

void TTrace::AddPoint(Integer X, Integer Y) {
  Points.push_back({X, Y});
  if (!Rejected) {
    if (X == 1 || X == FLimits.GridWidth - 2 || Y == 1 || Y == FLimits.GridHeight - 2) {
      Rejected = true;
    } else {
      const Int64 upper = Int64(FLimits.UpperLimit) * FLimits.UpperLimit;
      for (std::size_t i = Points.size() - 1; i-- > 0;) {
        const Int64 dx = std::abs(Int64(X) - Points[i].X) + 1, dy = std::abs(Int64(Y) - Points[i].Y) + 1;
        const Int64 d = dx * dx + dy * dy;
        if (d > upper) Rejected = true;
        if (d > LengthSQR) LengthSQR = d;
      }
    }
  }
  ++Count;
}

bool TTrace::IsValid() const {
  if (Rejected) return false;
  const Int64 r = Round(std::sqrt(static_cast<double>(LengthSQR)));
  return FLimits.LowerLimit <= r && r <= FLimits.UpperLimit;
}
