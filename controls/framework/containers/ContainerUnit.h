#pragma once
// The container unit's shared state: the scroll-bar mirroring switch, the list of shown container
// popups, the popup-operation counter and the three hooks of the main thread that watch the shown
// popups. With nothing shown and no popup operation under way every hook passes its call on after
// a single test of one counter.
#include <vector>

#include "platform/rtl/Types.h"
#include "platform/ui/WinUser.h"

class TuiCustomPopupWindow;

// On from start-up to shut-down: containers and inner list boxes mirror the native scroll bars.
bool uiScrollBarMirroringOn();
void uiSetScrollBarMirroringOn(bool Value);

// The shown popups in the order of showing (newest last); null before start-up.
std::vector<TuiCustomPopupWindow*>* uiShownPopups();
bool uiPopupListed(const TuiCustomPopupWindow* APopup);
void uiListPopup(TuiCustomPopupWindow* APopup);
void uiUnlistPopup(TuiCustomPopupWindow* APopup);

// Raised while a popup closes or changes its focused control: the form framework's activation
// messages sent meanwhile are swallowed.
void uiBeginPopupOperation();
void uiEndPopupOperation();
Integer uiPopupOperationCount();
// On while a popup is being shown or closed by the mouse hook.
bool uiPopupShowing();
void uiSetPopupShowing(bool Value);

// Makes AWnd skip the next message delivered to its window procedure (one window at a time).
void SwallowNextMessage(HWND AWnd);

// Removes pending messages of [AMsgMin, AMsgMax] for AWnd: all of them with AKillAll, else one. A
// removed WM_QUIT is posted again and ends the removal. True when anything but WM_QUIT was removed.
bool DiscardPendingMessages(HWND AWnd, UINT AMsgMin, UINT AMsgMax, bool AKillAll);

// The installed hooks (null when not installed).
HHOOK uiContainerWndProcHook();
HHOOK uiContainerGetMessageHook();
HHOOK uiContainerMouseHook();

void InitContainerUnit();
void DoneContainerUnit();
