// The palette picker driven by keys alone on a real desktop (XTest through xdotool): the arrows
// outline a cell, Enter picks its colour, Tab goes between the grid and the button, Esc and the
// button cancel. What the user sees is read back from the X server: the outlined cell's black edge.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "image/dialogs/TIEImagePaletteDialog.h"
#include "image/model/core/IEUtils.h"
#include "image/view/desktop/DesktopSession.h"
#include "platform/forms/Button.h"
#include "support/DesktopInput.h"
#include "support/XInput.h"

namespace {

struct TKeysCase {
  const char* Keys;
  bool Picked;
  Integer Selected;  // the outlined cell at the end
};

// What the picker answered to keys typed once the X server gave it the keyboard.
struct TPickerRun {
  bool Picked = false;
  bool Typed = false;
  Integer Selected = -1;
  TColor Chosen = 0;
};

TPickerRun RunPicker(TIEImagePaletteDialog& ADialog, const std::string& AKeys) {
  TPickerRun run;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  Application->OnIdle = [&](TObject*, bool& Done) {
    Done = false;
    WaitAMoment();
    if (std::chrono::steady_clock::now() > end) {
      ADialog.SetModalResult(mrCancel);  // the keys did not close it: the test fails, never hangs
      return;
    }
    if (run.Typed || XFocusName() != "Palette") return;
    run.Typed = true;
    XDoTool("key --delay 40 " + AKeys);
  };
  run.Picked = ADialog.Execute();
  Application->OnIdle = nullptr;
  run.Selected = ADialog.SelectedIndex;
  run.Chosen = ADialog.ChosenColor;
  return run;
}

TEST(PaletteKeysOnDesktop, TheArrowsOutlineACellAndEnterPicksIt) {
  RequireTools({"Xvfb", "xdotool"});
  TDesktopSession session;
  std::vector<TIERGBTriple> colours(40);
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = IECreateRGB(Byte(i * 6), Byte(255 - i * 6), Byte(i % 2 * 200));
  // Worked by hand: the first arrow outlines cell 0; then Right adds 1, Left takes 1, Down adds 32
  // and Up takes 32, and an arrow off the grid (past the 40 colours, above the first row) leaves
  // the outline where it is.
  const TKeysCase cases[] = {
      {"Right Return", true, 0},
      {"Down Right Right Return", true, 2},
      {"Right Right Down Down Left Return", true, 32},
      {"Right Down Up Up Return", true, 0},
      {"Right Right Escape", false, 1},
      // Tab from the grid to the button: Enter there cancels; Tab back, and Enter picks.
      {"Right Right Tab Return", false, 1},
      {"Right Right Tab Tab Return", true, 1},
      // Tab alone enters the grid at its first cell.
      {"Tab Right Return", true, 1},
      // Alt with the button's letter.
      {"Right alt+c", false, 0},
  };
  for (const TKeysCase& c : cases) {
    SCOPED_TRACE(c.Keys);
    TIEImagePaletteDialog dialog(Application);
    dialog.SetPalette(colours.data(), Integer(colours.size()));
    const TPickerRun run = RunPicker(dialog, c.Keys);
    EXPECT_TRUE(run.Typed);
    EXPECT_EQ(run.Picked, c.Picked);
    EXPECT_EQ(run.Selected, c.Selected);
    if (c.Picked) {
      EXPECT_EQ(run.Chosen, IEColorSwapRB(colours[std::size_t(c.Selected)]));
    }
  }
}

// The outline the arrows move shows on the screen: black round the outlined cell, white round the
// one it left.
TEST(PaletteKeysOnDesktop, TheOutlinedCellShowsOnTheScreen) {
  RequireTools({"Xvfb", "xdotool", "import"});
  TDesktopSession session;
  std::vector<TIERGBTriple> colours(64, IECreateRGB(40, 160, 90));
  TIEImagePaletteDialog dialog(Application);
  dialog.SetPalette(colours.data(), Integer(colours.size()));
  auto corner = [&](Integer Index) {
    const TRect r = TIEImagePaletteDialog::CellRect(Index);
    const TPoint p = dialog.ClientToScreen(TPoint{r.left, r.top});
    return XScreenRGB(session.Server.Display(), p.x, p.y, 1, 1);
  };
  const std::vector<unsigned char> black{0, 0, 0}, white{255, 255, 255};
  std::vector<unsigned char> before, first, moved, left;
  int step = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  Application->OnIdle = [&](TObject*, bool& Done) {
    Done = false;
    WaitAMoment();
    if (std::chrono::steady_clock::now() > end) {
      dialog.SetModalResult(mrCancel);
      return;
    }
    if (step == 0 && XFocusName() == "Palette" && corner(0) == white) {
      before = corner(0);
      XDoTool("key Right");
      step = 1;
    } else if (step == 1 && corner(0) == black) {
      first = corner(0);
      XDoTool("key Down");
      step = 2;
    } else if (step == 2 && corner(32) == black) {
      moved = corner(32);
      left = corner(0);
      XDoTool("key Escape");
      step = 3;
    }
  };
  EXPECT_FALSE(dialog.Execute());
  Application->OnIdle = nullptr;
  EXPECT_EQ(step, 3);
  EXPECT_EQ(before, white);
  EXPECT_EQ(first, black);
  EXPECT_EQ(moved, black);
  EXPECT_EQ(left, white);
}

}  // namespace
