/*
 * Prepares what the chart library shares at run time: the default palette, the hand cursor and the
 * calendar start date. The cursor is drawn from a text picture into two bit masks and registered
 * under a name, then loaded by that name into the screen's cursor table. Finalization empties the
 * palette and clears the cursor's slot.
 */
#include "chart/base/PlotUtilsUnit.h"

#include <array>

#include "chart/base/PlotDateSteps.h"
#include "chart/base/PlotPalette.h"
#include "platform/forms/Forms.h"
#include "platform/ui/WinUser.h"

namespace {

// The hand cursor as a 32 x 32 picture: '#' black outline, '.' white fill, ' ' transparent. The
// hot spot is the tip of the index finger.
constexpr std::array<const char*, 24> HandPicture = {
    "     ##         ",
    "    #..#        ",
    "    #..#        ",
    "    #..#        ",
    "    #..#        ",
    "    #..###      ",
    "    #..#..###   ",
    "    #..#..#..## ",
    " ## #..#..#..#.#",
    "#..##........#.#",
    "#...#..........#",
    " #..#..........#",
    "  #............#",
    "  #............#",
    "   #...........#",
    "   #..........# ",
    "    #.........# ",
    "    #........#  ",
    "     #.......#  ",
    "     #.......#  ",
    "     #########  ",
    "                ",
    "                ",
    "                ",
};
constexpr int CursorSize = 32;
constexpr int HotX = 5, HotY = 0;

void RegisterHandCursor() {
  std::array<Byte, CursorSize * CursorSize / 8> AndMask, XorMask;
  // AND bits of 1 with XOR bits of 0 leave the screen unchanged, so everything the picture does
  // not cover, including the rows below its 24, stays transparent.
  AndMask.fill(0xFF);
  XorMask.fill(0x00);
  for (size_t Y = 0; Y < HandPicture.size(); ++Y)
    for (size_t X = 0; HandPicture[Y][X] != '\0'; ++X) {
      const char C = HandPicture[Y][X];
      if (C == ' ') continue;
      // Each row takes 4 bytes, leftmost pixel in the highest bit: column 5 of row 0 is byte 0,
      // bit 0x04.
      const size_t At = Y * (CursorSize / 8) + X / 8;
      const auto Bit = static_cast<Byte>(0x80 >> (X % 8));
      AndMask[At] = static_cast<Byte>(AndMask[At] & ~Bit);
      // A cleared AND bit alone gives black; setting the XOR bit as well gives white.
      if (C == '.') XorMask[At] = static_cast<Byte>(XorMask[At] | Bit);
    }
  RegisterCursorResource(PlotHandCursorName, HotX, HotY, CursorSize, CursorSize, AndMask.data(), XorMask.data());
}

}  // namespace

void PlotUtilsInitialization() {
  InstallDefaultPalette();
  // The picture is registered only if no cursor of that name loads already.
  if (LoadCursor(nullptr, PlotHandCursorName) == nullptr) RegisterHandCursor();
  if (Screen != nullptr) Screen->SetCursors(crPlotHand, LoadCursor(nullptr, PlotHandCursorName));
  InitCalendarStart();
}

void PlotUtilsFinalization() {
  DefaultColors.clear();
  if (Screen != nullptr) Screen->SetCursors(crPlotHand, nullptr);
}
