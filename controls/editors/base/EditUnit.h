#pragma once
// The editor base's step in the program's start-up list (after the formats, text layout and edit
// helpers, before the editor units that register their Properties classes): the mouse-wheel
// cursor, the default edit style controller (also the containers' fallback) and the list of live
// Properties objects. Shut-down frees them in reverse.
#include "platform/rtl/Startup.h"

// The screen cursor the editors show while the wheel scrolls them.
inline constexpr Integer crUiEditMouseWheel = 4101;

void InitEditUnit();
void DoneEditUnit();
extern const TUnitStep uiEditUnit;
