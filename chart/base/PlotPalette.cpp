/*
 * Keeps the built-in colours and the installed palette, and answers a colour for any index by
 * wrapping round the installed list.
 */
#include "chart/base/PlotPalette.h"

const std::array<TColor, BuiltInPaletteSize> BuiltInPalette = {
    0x0000FF, 0x008000, 0x00FFFF, 0xFF0000, 0xFFFFFF, 0x808080, 0xFF00FF,
    0x808000, 0x800000, 0x000080, 0x00FF00, 0x008080, 0x800080, 0xC0C0C0,
    0xFFFF00, 0x000000, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0,
};

std::vector<TColor> DefaultColors;

void InstallDefaultPalette() { DefaultColors.assign(BuiltInPalette.begin(), BuiltInPalette.end()); }

void InstallDefaultPalette(const std::vector<TColor>& Colours) {
  if (Colours.size() == 1)
    InstallDefaultPalette();
  else
    DefaultColors = Colours;
}

TColor DefaultPaletteColor(int Index) {
  // An empty palette has nothing to give: answer "no colour" rather than divide by zero.
  if (DefaultColors.empty() || Index < 0) return clNone;
  // With the 20 built-in colours installed, index 23 wraps to entry 3.
  return DefaultColors[size_t(Index) % DefaultColors.size()];
}
