/*
 * Looks up the filter windows of a measurement in small tables, by list item for the row and by
 * image size for the column. The side surfaces depend on the image size alone.
 */
#include "app/measure/FilterWindows.h"

#include <algorithm>

namespace {

constexpr TMedianWindow H(Byte n) { return {TMedianKind::Histogram, n}; }
constexpr TMedianWindow S(Byte n) { return {TMedianKind::Sorting, n}; }

// Rows: list item 0, 1, 2; columns: above 650 dpi, small image.
constexpr TMedianWindow kBackground[3][2] = {{H(13), H(9)}, {H(15), H(11)}, {H(17), H(13)}};
constexpr Integer kMinimum[3][2] = {{4, 2}, {5, 3}, {6, 4}};
constexpr TMedianWindow kShells[3][2] = {{S(5), S(3)}, {H(7), S(5)}, {H(9), H(7)}};
constexpr TMedianWindow kMetadinia[3][2] = {{H(5), S(3)}, {H(7), S(5)}, {H(9), H(7)}};

// Keeps the row inside the tables: -1 reads as item 0 and 7 as item 2.
int Item(Integer i) { return std::clamp<Integer>(i, 0, 2); }

}  // namespace

TFilterWindows FilterWindowsFor(bool SmallImage, Integer BackSize, Integer ObolSize, Integer MetaSize) {
  const int c = SmallImage ? 1 : 0;
  TFilterWindows w;
  w.Background = kBackground[Item(BackSize)][c];
  w.SideSurfaces = SmallImage ? S(5) : H(9);
  w.ShellsMinimum = kMinimum[Item(ObolSize)][c];
  w.Shells = kShells[Item(ObolSize)][c];
  w.Metadinia = kMetadinia[Item(MetaSize)][c];
  return w;
}
