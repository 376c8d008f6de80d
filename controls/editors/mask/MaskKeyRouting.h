#pragma once
// Which mask mode operation decides a key of the mask editor. The editor keeps what is its own:
// its clear and click shortcuts, AllowKeyDown and AllowKeyPress, Up and Down, and handing a key
// that is not dropped on to the text editor.
#include "controls/editors/mask/MaskEditMode.h"
#include "platform/forms/Controls.h"

struct TuiMaskKeyDownRoute {
  // The key goes on to the text editor's handling.
  bool Pass = true;
  // The key was refused at the edge of the text: the editor fires OnAfterKeyDown.
  bool AtEdge = false;
};

// Left, Right, Home, End and Delete (Ctrl+Left and Ctrl+Right as Home and End, sent to the inner
// edit first); every key but Tab records its Shift state as the editor's ShiftSelecting.
TuiMaskKeyDownRoute RouteMaskKeyDown(TuiMaskEditCustomMode& AMode, IuiMaskModeEditor& AEdit, Word AKey,
                                     TShiftState AShift);

enum class TuiMaskKeyPressRoute { Drop, InnerEdit, Inherited };

// Tab and Esc are dropped, Enter reaches the inner edit untouched, Ctrl+C, Ctrl+V and Ctrl+X go
// to the text editor's handling; Backspace and every other character ask the mode, which may
// change AKey.
TuiMaskKeyPressRoute RouteMaskKeyPress(TuiMaskEditCustomMode& AMode, char& AKey);
