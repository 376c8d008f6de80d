#pragma once
// One traced kernel contour: its points in the order traced, and the largest squared extent between
// any two of them, which decides whether the kernel has a plausible size.
#include <vector>

#include "platform/rtl/Object.h"
#include "platform/rtl/Types.h"

struct TTracePoint {
  Integer X = 0;  // column
  Integer Y = 0;  // row
  bool operator==(const TTracePoint&) const = default;
};
using TPoints = std::vector<TTracePoint>;

// The grid a trace lives on and the accepted kernel sizes in pixels.
struct TTraceLimits {
  Integer GridWidth = 0;
  Integer GridHeight = 0;
  Integer LowerLimit = 10;
  Integer UpperLimit = 10000;
};

class TTrace : public TObject {
  DECLARE_METACLASS(TTrace, TObject)

 public:
  TTrace(Integer X, Integer Y, const TTraceLimits& Limits);
  // Appends a point. Unless already rejected: a point on the border band (second row or column
  // from an edge) rejects the trace; otherwise each earlier point gives the extent
  // (|dx| + 1)^2 + (|dy| + 1)^2, which rejects above UpperLimit^2 and raises LengthSQR.
  void AddPoint(Integer X, Integer Y);
  // The points of Path in turn, with the result of AddPoint on each; the extents come from the
  // convex hull of the points instead of every pair.
  void AddPath(const TPoints& Path);
  // Not rejected, and Round(sqrt(LengthSQR)) within LowerLimit..UpperLimit.
  bool IsValid() const;

  TPoints Points;
  Cardinal Count = 0;
  Int64 LengthSQR = 0;  // 64 bits: extents above 46340 pixels overflow 32
  bool Rejected = false;

 private:
  TTraceLimits FLimits;
};
