#pragma once
// The two arrow-like shapes drawn at the ends of lines and labelled lines.
#include "platform/forms/Canvas.h"

// Shape 1: a triangle with its base at the tip; shape 2: its point at the tip. W is the width of
// the shape, L its length; every corner widens DrawnBox.
void DrawLineEndShape(TCanvas& Canvas, Integer TipX, Integer TipY, Integer OtherX, Integer OtherY, Integer Shape,
                      Integer W, Integer L, TRect& DrawnBox);
