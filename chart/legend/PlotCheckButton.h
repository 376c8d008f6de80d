#pragma once
// The legend's check boxes and radio buttons: a 13 x 13 system button drawn on a platform canvas.
#include "platform/forms/Canvas.h"

constexpr int CheckButtonSize = 13;

// BackColour is accepted for the legend's calls and not used.
void DrawCheckButton(int X, int Y, TCanvas* Canvas, bool Checked, TColor BackColour, bool CheckBox);
