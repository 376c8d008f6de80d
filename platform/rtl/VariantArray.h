#pragma once
// The storage of variant arrays (inside the runtime only): the bounds per dimension and the elements
// in row order, the last index running fastest.
#include <utility>
#include <vector>

#include "platform/rtl/Variant.h"

struct TVarArrayData {
  std::vector<std::pair<Integer, Integer>> Bounds;
  std::vector<Variant> Elements;
};

struct TVarArrayAccess {
  static Variant Make(std::shared_ptr<TVarArrayData> data);
  // Null for a variant that is no array.
  static const TVarArrayData* Data(const Variant& V);
  // The array's own storage, copied first when other variants share it.
  static TVarArrayData* Unshared(Variant& V);
};
