#pragma once
// Drawing the check box in its four looks: themed, the platform's classic frame control, a flat box
// of its own with the check mark through a mask, and a strip of user images. Also the small
// geometry rules the check box view shares with them.
#include "controls/editors/checkbox/CheckBoxProperties.h"
#include "controls/editors/styles/EditStyle.h"
#include "controls/framework/canvas/Canvas.h"

// The box button state.
enum : Byte { cbbsNormal = 0, cbbsHot = 1, cbbsPressed = 2, cbbsDisabled = 3 };

// The platform's BP_CHECKBOX state: 1..4 unchecked, 5..8 checked, 9..12 mixed.
int CheckThemeState(TuiCheckBoxState ACheckState, Byte AButtonState);
// The box border shown for the view's hot-track state (2 = selected makes it one step heavier).
TuiEditBorderStyle MapBoxBorderStyle(Byte AHotTrackState, TuiEditBorderStyle AStyle);
// The band between the box rectangle and its border: 0 with a theme or glyph, else 2 less the border.
Integer GetBoxMargin(TuiEditBorderStyle ABorderStyle, bool ANative, bool AHasGlyph);
// The glyph (one cell), the themed check size or the fixed one.
TSize GetBoxSize(TuiCanvas* ACanvas, bool ANative, TBitmap* AGlyph, Integer AGlyphCount, bool AGlyphUsable);
// The strip cell for a state: states 0..2, pressed ones 3..5; a cell past a short strip falls back
// to the normal cells and never leaves the strip.
Integer GlyphCellIndex(TuiCheckBoxState ACheckState, Byte AButtonState, Integer AGlyphCount);
// DrawFrameControl's DFCS_ flags for the classic face.
UINT ClassicCheckFlags(TuiCheckBoxState ACheckState, TuiCheckBoxNullValueShowingStyle ANullStyle,
                       Byte AButtonState, TuiEditBorderStyle ABorderStyle);

void PaintCheckBox(TuiCanvas* ACanvas, const TRect& R, TuiCheckBoxState ACheckState,
                   TuiCheckBoxNullValueShowingStyle ANullStyle, bool AFocused, bool ADesigning,
                   bool ABackgroundOpaque, TColor ABackgroundColor, TColor ABorderColor, bool ANative,
                   TuiEditBorderStyle ABorderStyle, Integer AGlyphCount, TBitmap* AGlyph, Byte AButtonState);

// The check mark as a two-colour bitmap of the fixed check size: black where the platform's checked
// box differs from its unchecked one. Built once at start-up; null before and after.
void BuildCheckMarkMask();
void FreeCheckMarkMask();
TBitmap* uiCheckMarkMask();
