#pragma once
// Drawing and rectangle helpers of the splitter and its hot-zone styles.
#include "controls/framework/canvas/Canvas.h"

// A one-pixel frame over R taken as inclusive pixel coordinates; AInnerRect is what lies inside.
void DrawTwoColorFrame(TuiCanvas* ACanvas, const TRect& R, TColor ALeftTopColor, TRect& AInnerRect,
                       TColor ARightBottomColor);
// A line from P1 up to, not including, P2.
void DrawColorLine(TCanvas* ACanvas, TColor AColor, const TPoint& P1, const TPoint& P2);
void ExtendRect(TRect& R, Integer DLeft, Integer DTop, Integer DRight, Integer DBottom);
Integer ClampedRectWidth(const TRect& R);
Integer ClampedRectHeight(const TRect& R);
// Each channel shifted and clamped to 0..255 (system colours resolved first).
TColor ShiftColorChannels(TColor AColor, Integer DRed, Integer DGreen, Integer DBlue);
