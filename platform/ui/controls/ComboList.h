#pragma once
// Messages between a combo box and its drop-down list.
#include "platform/ui/WinMessages.h"

namespace ui_controls {
constexpr UINT CBLM_CHOOSE = WM_USER + 0x200;  // list -> combo: the item under the mouse was picked
constexpr UINT CBLM_CANCEL = WM_USER + 0x201;  // list -> combo: pressed outside the list
constexpr UINT CBLM_KEY = WM_USER + 0x202;     // combo -> list: move the selection by a key
}  // namespace ui_controls
