#pragma once
// The chart library's default colour palette: the 20 built-in colours and the installed copy that
// series outside a chart (and charts without a palette of their own) take their colours from.
#include <array>
#include <vector>

#include "platform/forms/Graphics.h"

constexpr int BuiltInPaletteSize = 20;
extern const std::array<TColor, BuiltInPaletteSize> BuiltInPalette;

// The installed palette; filled at start-up, emptied at shutdown.
extern std::vector<TColor> DefaultColors;

void InstallDefaultPalette();
// A list of exactly one colour installs the built-in palette instead.
void InstallDefaultPalette(const std::vector<TColor>& Colours);
// DefaultColors[Index mod its length]; clNone while no palette is installed.
TColor DefaultPaletteColor(int Index);
