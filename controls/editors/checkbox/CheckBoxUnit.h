#pragma once
// The check box editor's step in the program's start-up list (after the editor base): its Properties
// class registered with its description, and the check-mark mask the flat look draws through.
#include "platform/rtl/Startup.h"

void InitCheckBoxUnit();
void DoneCheckBoxUnit();
extern const TUnitStep uiCheckBoxUnit;
