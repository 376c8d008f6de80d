#pragma once
// The combo box's step in the program's start-up list: its Properties class registered with its
// description, so that forms can choose the editor by name, and its filter-edit pair.
#include "platform/rtl/Startup.h"

void InitComboBoxUnit();
void DoneComboBoxUnit();
extern const TUnitStep uiComboBoxUnit;
