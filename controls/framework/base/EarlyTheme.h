#pragma once
// A unit that starts before the theme binding and looks up a few theme entry points of its own; it
// keeps the library loaded to the end. Nothing calls them: where there is no theme library (this
// platform) every lookup answers "not available".

enum TuxEarlyThemeEntry {
  eteOpenThemeData, eteCloseThemeData, eteDrawThemeBackground, eteDrawThemeEdge, eteGetThemeSysSize,
  eteIsThemeActive, eteIsAppThemed
};
inline constexpr int uxEarlyThemeEntryCount = 7;
extern const char* const uxEarlyThemeEntryNames[uxEarlyThemeEntryCount];

// Whether the unit found the library at start-up.
bool EarlyThemeLibraryLoaded();
// The entry looked up at start-up (null when not available).
void* EarlyThemeEntry(TuxEarlyThemeEntry AEntry);

void InitEarlyThemeUnit();
void DoneEarlyThemeUnit();
