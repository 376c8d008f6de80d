#pragma once
// An editor's frame, shadow and background, drawn round its buttons, then the buttons.
#include "controls/framework/canvas/Canvas.h"

class TuiCustomEditViewInfo;
class TuiCustomEditViewData;

// The style asks for a shadow and the editor does not draw natively.
bool EditViewDataHasShadow(TuiCustomEditViewData* AViewData);
// AWhole fills the interior too; ANativeVariant picks the themed frame's variant (0, 1, 2).
void DrawEditBackground(TuiCanvas* ACanvas, TuiCustomEditViewInfo* AViewInfo, bool AWhole, Integer ANativeVariant);
