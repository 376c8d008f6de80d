/*
 * Keeps one process-wide list of lookup functions under a mutex and asks them for a component by
 * name.
 */
#include "platform/rtl/GlobalComponents.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {
struct TFinderRegistry {
  std::mutex lock;
  std::vector<TFindGlobalComponent> procs;
};
// Built on first use, so registering from another file's static initializer works in any
// initialization order.
TFinderRegistry& TheRegistry() {
  static TFinderRegistry r;
  return r;
}
}  // namespace

void RegisterFindGlobalComponentProc(TFindGlobalComponent Proc) {
  TFinderRegistry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  if (std::find(r.procs.begin(), r.procs.end(), Proc) == r.procs.end()) r.procs.push_back(Proc);
}

void UnregisterFindGlobalComponentProc(TFindGlobalComponent Proc) {
  TFinderRegistry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  r.procs.erase(std::remove(r.procs.begin(), r.procs.end(), Proc), r.procs.end());
}

TComponent* FindGlobalComponent(const AnsiString& Name) {
  std::vector<TFindGlobalComponent> procs;
  {
    TFinderRegistry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    // Lookups run on a copy, outside the lock, so one may itself register or unregister without
    // deadlocking.
    procs = r.procs;
  }
  for (auto it = procs.rbegin(); it != procs.rend(); ++it)
    if (TComponent* c = (*it)(Name)) return c;
  return nullptr;
}
