#include "platform/forms/ControlGuard.h"

#include <algorithm>
#include <vector>

namespace {
// The guards alive, outermost first; a handful at most (one per message under way).
std::vector<TControlGuard*>& LiveGuards() {
  static std::vector<TControlGuard*> guards;
  return guards;
}
}  // namespace

TControlGuard::TControlGuard(TControl* AControl) : FControl(AControl) { LiveGuards().push_back(this); }

TControlGuard::~TControlGuard() { std::erase(LiveGuards(), this); }

void TControlGuard::ControlDestroyed(const TControl* AControl) {
  for (TControlGuard* g : LiveGuards())
    if (g->FControl == AControl) g->FControl = nullptr;
}
