#pragma once
// The ways a pixel-row routine runs, for tests that hold each against a plain formula: the plain
// loop, the one chosen for this processor, and the wide one where the processor has it.
#include <vector>

template <class Fn>
struct TRowPath {
  const char* Name;
  Fn* Row;
};

template <class Fn>
std::vector<TRowPath<Fn>> RowPaths(Fn* Plain, Fn* Chosen, bool HasWide, Fn* Wide) {
  std::vector<TRowPath<Fn>> paths{{"plain", Plain}, {"chosen", Chosen}};
  if (HasWide) paths.push_back({"wide", Wide});
  return paths;
}
