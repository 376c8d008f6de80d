#pragma once
// What the container unit's hooks do while popups are shown (ContainerUnit.cpp calls these only
// then): close popups on presses outside them and when their owners are closed, hidden, moved or
// destroyed or the application is deactivated, keep the owner's caption active, and keep Alt with
// a letter from a popup that does not run modal.
#include "platform/ui/WinUser.h"

// A sent message about to be delivered.
void uiPopupHookSentMessage(const CWPSTRUCT& AMessage);
// A queued message being removed from the queue; may turn it into WM_NULL.
void uiPopupHookQueuedMessage(MSG& AMessage);
// A mouse press; false discards it.
bool uiPopupHookMousePress(UINT AMessage, const MOUSEHOOKSTRUCT& AInfo);
