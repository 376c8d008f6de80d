#pragma once
// Drawing routines the editors share: the painter of a look, the highlight colours of the
// ultra-flat and Office 2003 looks, one-pixel lines that keep their end pixel, frame bands, glyphs
// drawn normally or greyed, button content margins, and the conversion between the canvas's text
// flags and the text layout's. None of them keeps state.
#include <vector>

#include "controls/editors/styles/EditStyle.h"
#include "controls/framework/canvas/Canvas.h"
#include "controls/framework/lookandfeel/LookAndFeel.h"

class TuiCustomEditProperties;

// Content margins of a button without a theme, by button style.
Integer EditButtonContentMargin(TuiEditButtonStyle AStyle);

TuiLookAndFeelPainterClass ChoosePainterClass(bool ANativeStyle, TuiLookAndFeelKind AKind);
TColor GetHotBorderColor(bool AOffice11);
TColor GetHotButtonColor(bool APressed, bool AOffice11);

// A polyline that includes its end point: through the pen, or as one-pixel rectangles of the shared
// brush of AColor.
void DrawPolyLineEx(TuiCanvas* ACanvas, const std::vector<TPoint>& APoints, bool AUseBrush, TColor AColor);
// One-pixel lines on the chosen sides (left, right, top, bottom in that order); R loses a pixel on
// each side drawn.
void DrawBorderLines(TuiCanvas* ACanvas, TRect& R, TuiBorders ABorders, TColor AColor);
void FillRectWithColor(TuiCanvas* ACanvas, const TRect& R, TColor AColor);
// R less AInnerRect, filled with ABrush.
void FillFrameBand(TuiCanvas* ACanvas, const TRect& R, const TRect& AInnerRect, HBRUSH ABrush);

bool IsGlyphAssigned(TBitmap* ABitmap);
// AGlyph at (X, Y), its transparent colour left out; disabled glyphs are greyed through an image
// list, composed on ABackgroundColor first unless that is clNone or a buffer is given.
void DrawEditGlyph(TCanvas* ACanvas, Integer X, Integer Y, TBitmap* AGlyph, bool AEnabled = true,
                   TColor ABackgroundColor = clNone, TBitmap* ABuffer = nullptr);
void DrawEditGlyphCx(TuiCanvas* ACanvas, Integer X, Integer Y, TBitmap* AGlyph, bool AEnabled = true,
                     TColor ABackgroundColor = clNone, TBitmap* ABuffer = nullptr);

// The margins of a theme class's content rectangle (part 1, state 1) measured in a 100 x 100
// rectangle, as side widths.
TRect ThemeContentMargins(TuxThemedObject AObject, HDC DC);
// Top plus bottom margin of button content.
Integer EditButtonsContentOffset(TuiCanvas* ACanvas, TuiEditButtonStyle AButtonStyle, bool ANativeStyle);
Integer NativeInnerEditHeightCorrection(TuiCustomEditProperties* AProperties, bool AIsInplace);

// Canvas text flags (tfAlign...) to the text layout's (uitf...) and back.
DWORD CanvasFlagsToTextOutFlags(TuiTextFlags AFlags);
TuiTextFlags TextOutFlagsToCanvasFlags(DWORD AFlags);

class TuiEditButtonViewInfo;
// The width of one editor button; a native wish that no theme can serve is dropped on the way.
Integer CalcEditButtonWidth(TuiCanvas* ACanvas, TuiEditButtonViewInfo* AButtonViewInfo);
