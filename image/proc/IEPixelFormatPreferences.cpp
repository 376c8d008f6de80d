/*
 * Looks up a fixed list of pixel formats by the numeric value of the given one.
 */
#include "image/proc/IEPixelFormatPreferences.h"

#include <array>
#include <vector>

std::span<const TIEPixelFormat> IEPixelFormatPreferences(TIEPixelFormat Format) {
  // Rows are found by position, so their order must follow the enumeration. The table is built
  // once and lasts until the program ends, which keeps returned spans valid.
  static const std::array<std::vector<TIEPixelFormat>, IEPixelFormatCount> table{{
      {},                                              // ieNull
      {ie8g, ie16g, ie32f, ie24RGB},                   // ie1g
      {ie24RGB, ieCMYK, ieRGB48, ieCIELab},            // ie8p
      {ie16g, ie32f, ie24RGB, ieCMYK, ieRGB48},        // ie8g
      {ie32f, ie8g, ieRGB48, ie24RGB, ieCMYK},         // ie16g
      {ieCMYK, ieCIELab, ieRGB48, ie8p, ie16g, ie8g},  // ie24RGB
      {ie16g, ie8g, ie24RGB, ieRGB48, ieCIELab},       // ie32f
      {ie24RGB, ieRGB48, ieCIELab, ie8g},              // ieCMYK
      {ie24RGB, ieCMYK, ieCIELab, ie16g},              // ieRGB48
      {ie24RGB, ieCMYK, ieRGB48, ie8g},                // ieCIELab
  }};
  const auto index = static_cast<std::size_t>(Format);
  // Values outside the table get an empty list, as ieNull does.
  if (index >= table.size()) return {};
  return table[index];
}
