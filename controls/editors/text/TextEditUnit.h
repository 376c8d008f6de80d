#pragma once
// The text editor's step in the program's start-up list (after the editor base): its Properties
// class registered with its description, so that forms can choose the editor by name, and its
// filter-edit pair.
#include "platform/rtl/Startup.h"

void InitTextEditUnit();
void DoneTextEditUnit();
extern const TUnitStep uiTextEditUnit;
