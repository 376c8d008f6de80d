#pragma once
// Small routines the editors share: mouse buttons as shift states, sizes, one-pixel frames,
// exact variant equality, the editors' notion of white space, regions, keys sent to an editor.
#include "controls/framework/canvas/Canvas.h"
#include "platform/forms/Controls.h"
#include "platform/rtl/Variant.h"

TShiftState MouseButtonToShift(TMouseButton AButton);
// The library's button code: 0 none, 1 left, 2 right, 3 middle.
TShiftState UiMouseButtonToShift(Integer AButton);
// Each component of ASize raised to AOther's when smaller.
void EnlargeSize(SIZE& ASize, const SIZE& AOther);
void DrawComplexFrameAndShrink(TuiCanvas* ACanvas, TRect& R, TColor ATopLeftColor, TColor ABottomRightColor);
void DrawFrameAndShrink(TuiCanvas* ACanvas, TRect& R, TColor AColor);
// Same variant type and exactly equal (no conversion: 1 and '1' differ, so do 1 and 1.0).
bool IsVariantEqualExact(const Variant& V1, const Variant& V2);
// #0, tab, line feed, form feed, carriage return and space; the vertical tab (#11) is not one.
bool IsSpaceChar(AnsiChar C);
bool IsRegionEmpty(HRGN ARegion);
void CombineRegionOr(HRGN ARegion, HRGN AOther);
// WM_KEYDOWN or WM_CHAR sent to the editor's window with lParam 0.
void SendKeyDown(TWinControl* AEdit, Word AKey);
void SendChar(TWinControl* AEdit, AnsiChar AChar);
