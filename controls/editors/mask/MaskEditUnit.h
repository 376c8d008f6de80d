#pragma once
// The mask editor's step in the program's start-up list (after the text editor): its Properties
// class registered with its description, and its filter-edit pair.
#include "platform/rtl/Startup.h"

void InitMaskEditUnit();
void DoneMaskEditUnit();
extern const TUnitStep uiMaskEditUnit;
