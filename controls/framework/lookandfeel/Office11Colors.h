#pragma once
// The Office 2003 colour set: taken from the Windows XP colour scheme in use (blue, olive green,
// silver) or mixed from the system colours when none is active, kept current on system colour
// changes, with the gradient fill and the size grip's dots that the painters draw with.
#include <array>

#include "controls/framework/canvas/Canvas.h"

enum TuxOffice11Scheme { osNone, osBlue, osOlive, osSilver };

inline constexpr int uxOffice11ColorCount = 49;
// The current colour set ($00BBGGRR); valid while a reference is held.
extern std::array<TColor, uxOffice11ColorCount> Office11Colors;

void AddOffice11ColorsRef();
void DropOffice11ColorsRef();
void RebuildOffice11Colors();
Integer Office11ColorsRefCount();
TuxOffice11Scheme Office11SchemeKind();
bool UsesThemeColorScheme();
// The derived colours the painters read.
TColor Office11StyleColor17();
TColor Office11StyleColor12();
// Glyphs of the expand box (11 x 11) while the set exists.
TBitmap* Office11ExpandGlyph(bool APlus);
HBRUSH Office11GripBrush(bool ALight);
// The submenu-expand glyph (16 x 16) recoloured into the gradient's colours: the arrow in the dark
// end (entry 1) on the light end (entry 0); rebuilt with the set.
TBitmap* Office11SubmenuGlyph();
// Solid brushes of the gradient's light (entry 0) and dark (entry 1) ends while the set exists.
HBRUSH Office11GradientBrush(bool ADark);

TColor Office11Blend(TColor AColor1, TColor AColor2, Integer APercent);
void FillTwoColorGradient(HDC DC, const TRect& R, TColor AColor1, TColor AColor2, bool AHorizontal);
void FillSolidRect(HDC DC, const TRect& R, TColor AColor);
void DrawOffice11GripDots(HDC DC, const TRect& R, TColor AColor1 = clDefault, TColor AColor2 = clDefault);

// The bound GradientFill (null: the unit's own band fill is used).
using TGradientFillProc = BOOL (*)(HDC, const TRIVERTEX*, ULONG, const void*, ULONG, ULONG);
TGradientFillProc Office11GradientFill();
void SetOffice11GradientFill(TGradientFillProc AProc);

void InitOffice11ColorsUnit();
void DoneOffice11ColorsUnit();
