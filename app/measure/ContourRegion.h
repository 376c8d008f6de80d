#pragma once
// The cells a kernel contour encloses, by the platform's polygon region (winding rule): the one
// rule the outlines are filled with everywhere.
#include <functional>

#include "app/measure/Trace.h"

// Calls Cell(x, y) for every cell of the points' bounding box that the polygon region holds.
void ForEachCellInContour(const TPoints& Points, const std::function<void(Integer X, Integer Y)>& Cell);
