#pragma once
// The program's start-up list: every unit's initialization in one fixed order.
#include "platform/rtl/Startup.h"

TStartupList ProgramUnits();
