/*
 * Sorts the mask editor's keys into those a mode operation decides and those that travel on. A
 * key-down passes unless a mode operation answers False; characters are first checked against
 * fixed control codes, and the rest go to the mode.
 */
#include "controls/editors/mask/MaskKeyRouting.h"

#include "platform/ui/VirtualKeys.h"

TuiMaskKeyDownRoute RouteMaskKeyDown(TuiMaskEditCustomMode& AMode, IuiMaskModeEditor& AEdit, Word AKey,
                                     TShiftState AShift) {
  TuiMaskKeyDownRoute route;
  // Leaves before the Shift state is recorded, so Shift+Tab does not count as selecting.
  if (AKey == VK_TAB) return route;
  const bool shift = AShift.Contains(ssShift);
  const bool ctrl = AShift.Contains(ssCtrl);
  // Recorded before any mode operation runs, since a mode can ask for it.
  AEdit.MaskSetShiftSelecting(shift);
  switch (AKey) {
    case VK_LEFT:
      if (ctrl) {
        AEdit.MaskSendKeyDown(VK_HOME);
        route.Pass = AMode.GotoStart();
      } else {
        // Read before the move, which may itself reach the start.
        const bool atStart = AMode.CursorAtStart();
        route.Pass = AMode.MoveLeft();
        route.AtEdge = !route.Pass && atStart;
      }
      break;
    case VK_RIGHT:
      if (ctrl) {
        AEdit.MaskSendKeyDown(VK_END);
        route.Pass = AMode.GotoEnd();
      } else {
        const bool atEnd = AMode.CursorAtEnd();
        route.Pass = AMode.MoveRight();
        route.AtEdge = !route.Pass && atEnd;
      }
      break;
    case VK_DELETE:
      if (!shift) route.Pass = AMode.DeleteChar();
      else if (AEdit.MaskSelLength() == 0) route.Pass = AMode.Backspace();
      break;
    case VK_HOME: route.Pass = AMode.GotoStart(); break;
    case VK_END: route.Pass = AMode.GotoEnd(); break;
    default: break;
  }
  return route;
}

TuiMaskKeyPressRoute RouteMaskKeyPress(TuiMaskEditCustomMode& AMode, char& AKey) {
  switch (AKey) {
    case 9:
    case 27: return TuiMaskKeyPressRoute::Drop;
    case 13: return TuiMaskKeyPressRoute::InnerEdit;
    case 3:
    case 22:
    case 24: return TuiMaskKeyPressRoute::Inherited;
    default: break;
  }
  const bool pass = AKey == 8 ? AMode.Backspace() : AMode.TypeChar(AKey);
  return pass ? TuiMaskKeyPressRoute::InnerEdit : TuiMaskKeyPressRoute::Drop;
}
