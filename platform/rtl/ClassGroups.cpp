#include "platform/rtl/ClassGroups.h"

#include <map>
#include <mutex>

namespace {
struct TGroups {
  std::mutex Lock;
  std::map<TClass, TClass> GroupOf;
};
TGroups& Groups() {
  static TGroups g;
  return g;
}
TClass FindGroup(const std::map<TClass, TClass>& AMap, TClass AClass) {
  for (TClass c = AClass; c != nullptr; c = c->Parent) {
    auto it = AMap.find(c);
    if (it != AMap.end()) return it->second;
  }
  return nullptr;
}
}  // namespace

void GroupDescendentsWith(TClass AClass, TClass AGroupClass) {
  auto& g = Groups();
  std::lock_guard guard(g.Lock);
  TClass group = FindGroup(g.GroupOf, AGroupClass);
  // A class grouped with nothing yet starts its own group.
  if (group == nullptr) g.GroupOf[AGroupClass] = group = AGroupClass;
  g.GroupOf[AClass] = group;
}

TClass ClassGroupOf(TClass AClass) {
  auto& g = Groups();
  std::lock_guard guard(g.Lock);
  return FindGroup(g.GroupOf, AClass);
}
