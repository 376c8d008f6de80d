#pragma once
// The popup edit's step in the program's start-up list: its Properties class registered with its
// description, so that forms can choose the editor by name.
#include "platform/rtl/Startup.h"

void InitPopupEditUnit();
void DonePopupEditUnit();
extern const TUnitStep uiPopupEditUnit;
