/*
 * Checks once at start-up whether the theme library is available and looks up a fixed set of its
 * entry points, which the two readers then hand out from shared state until shut-down clears it.
 */
#include "controls/framework/base/EarlyTheme.h"

#include <array>

#include "controls/framework/base/Theme.h"

// Indexed by TuxEarlyThemeEntry, so both orders must match: eteDrawThemeEdge is 3, and the name at
// index 3 is "DrawThemeEdge".
const char* const uxEarlyThemeEntryNames[uxEarlyThemeEntryCount] = {
    "OpenThemeData", "CloseThemeData", "DrawThemeBackground", "DrawThemeEdge", "GetThemeSysSize",
    "IsThemeActive", "IsAppThemed"};

namespace {
struct TEarlyThemeState {
  bool Loaded = false;
  std::array<void*, uxEarlyThemeEntryCount> Entries{};
};
TEarlyThemeState& EarlyThemeState() {
  static TEarlyThemeState s;
  return s;
}
}  // namespace

bool EarlyThemeLibraryLoaded() { return EarlyThemeState().Loaded; }
void* EarlyThemeEntry(TuxEarlyThemeEntry AEntry) { return EarlyThemeState().Entries[AEntry]; }

void InitEarlyThemeUnit() {
  auto& s = EarlyThemeState();
  s.Entries.fill(nullptr);
  s.Loaded = ThemeLibraryAvailable();
  if (!s.Loaded) return;
  for (int i = 0; i < uxEarlyThemeEntryCount; ++i) s.Entries[i] = LookUpThemeLibraryEntry(uxEarlyThemeEntryNames[i]);
}

// The library stays loaded to the end of the process; the lookups go with the unit.
void DoneEarlyThemeUnit() {
  EarlyThemeState().Entries.fill(nullptr);
  EarlyThemeState().Loaded = false;
}
