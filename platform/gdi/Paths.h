#pragma once
// Path recording: while a path is open, drawing calls add figures (device coordinates) instead of
// drawing.
#include <vector>

#include "platform/gdi/GdiObjects.h"

namespace gdi {

// Adds a line from the current position to `to` (device coordinates) to the open figure, starting
// a figure at the current position when none is open.
void PathLineTo(DC& dc, POINT to);
// Adds a whole figure.
void PathAddFigure(DC& dc, std::vector<POINT> pts, bool closed);

}  // namespace gdi
