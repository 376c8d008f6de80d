#pragma once
// The edit's context menu: Undo, Cut, Copy, Paste, Delete and Select All in the user's language,
// each enabled when it would do something; the chosen command goes to the edit as its message.
#include "platform/ui/WinUser.h"

namespace ui_controls {

struct TEditMenuState {
  bool CanUndo = false;
  bool HasSelection = false;
  bool ReadOnly = false;
  bool Password = false;  // nothing may be copied out
  bool HasText = false;
  bool AllSelected = false;
};

void ShowEditContextMenu(HWND Edit, POINT Screen, const TEditMenuState& State);

}  // namespace ui_controls
