#pragma once
// The cells a kernel contour encloses, by the platform's polygon region (winding rule): the one
// rule the outlines are filled with everywhere.
#include <functional>

#include "app/measure/Trace.h"

// Calls Span(Y, X1, X2) with runs of cells X1 .. X2 - 1 of row Y that together hold every cell of the
// points' bounding box that the polygon region of the points holds, each once.
void ForEachSpanInContour(const TPoints& Points, const std::function<void(Integer Y, Integer X1, Integer X2)>& Span);
