#pragma once
// A tray of kernels drawn by ImageMagick for the tests that run the whole road, 800 x 500, 600 dpi:
// five discs of 150 px across on a dark ground, red 200 and blue 120 everywhere on them, green 70
// in their translucent part and 170 in the rest, with noise of -4..4 on green from a fixed seed.
// The translucent part of disc k is k of the quadrants cut through its centre (none, one, two,
// three, all). A bright disc cut by the right border and a speck of 9 px complete it.
#include <string>

struct TTrayDisc {
  int X, Y;      // centre
  int Quarters;  // translucent quadrants
};
inline constexpr TTrayDisc TrayDiscs[] = {{130, 130, 0}, {330, 130, 1}, {530, 130, 2}, {230, 350, 3}, {430, 350, 4}};
inline constexpr int TrayRadius = 75;
// A point well inside the translucent part of disc k (k >= 1), and one inside its bright part (k <= 3).
inline constexpr int TrayTranslucentAt[5][2] = {{0, 0}, {360, 100}, {570, 130}, {260, 380}, {430, 350}};
inline constexpr int TrayBrightAt[5][2] = {{130, 130}, {300, 160}, {490, 130}, {200, 320}, {0, 0}};

// Writes the tray as an 8-bit RGB PNG; false (with the test failed) when ImageMagick fails.
bool WriteKernelTray(const std::string& FileName);
