#pragma once
// The levels a pixel-row routine runs at, for tests that hold each against a plain formula.
#include <utility>
#include <vector>

#include "support/SimdLevels.h"

struct TRowPath {
  const char* Name;
  TIESimdLevel Level;
};

inline std::vector<TRowPath> RowPaths() {
  std::vector<TRowPath> paths;
  for (TIESimdLevel level : Levels()) paths.push_back({IESimdLevelName(level), level});
  return paths;
}

// Row(Args...) with the kernels held at Path's level.
template <class Fn, class... A>
void RunAt(const TRowPath& Path, Fn* Row, A&&... Args) {
  TIESimdLevelLimit limit(Path.Level);
  Row(std::forward<A>(Args)...);
}
