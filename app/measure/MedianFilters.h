#pragma once
// The two median filters of the measurement: square windows of odd size N, each channel on its
// own, results written in place so that later windows read them. The histogram filter serves the
// windows from 5 up, the sorting filter 3 and 5; they differ only in how they visit the edges.
// Both report progress after each row of the inner pass and stop there when the abort flag is set,
// keeping what was written; the progress returns to 0 on the way out.
#include "app/measure/MeasureHost.h"
#include "app/measure/MedianPlane.h"
#include "app/measure/RgbRows.h"

// The filter on the rows of a 24-bit image (blue, green, red). Rows are asked for one at a time,
// each pointer used only until the next is asked for. N must be odd (1 .. 255).
void MedianFilterRows(int N, const TRgbRowSource& Row, int Width, int Height, TMedianVisit Visit,
                      TMeasureHost& Host);

// The two filters on the measurement's image.
void HistogramMedian(Byte N, TIEBitmap& Bitmap, TMeasureHost& Host);
void SortingMedian(Byte N, TIEBitmap& Bitmap, TMeasureHost& Host);
