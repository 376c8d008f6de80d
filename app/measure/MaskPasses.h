#pragma once
// The measurement's whole-image pixel passes between its filters and thresholds. Each works row by
// row on a 24-bit image (blue, green, red) and, after each row, shows its progress and processes
// pending messages; none of them tests the abort flag. Pixels outside the mask read as not set.
#include "app/measure/MeasureHost.h"
#include "app/measure/RgbRows.h"
#include "image/model/mask/TIEMask.h"

// Rows from the last up: every pixel whose brightness (B + G + R) div 3 lies above T is set in the
// mask (other pixels keep their mask value); the box grows to the set pixels.
void MaskPassRows(const TRgbRowSource& Row, int Width, int Height, TIEMask& Mask, int T, TMeasureHost& Host);

// Red and green take the value of blue.
void BlueGreyPassRows(const TRgbRowSource& Row, int Width, int Height, TMeasureHost& Host);

// Rows from the last up: every pixel not set in the mask becomes black.
void ClearOutsideMaskRows(const TRgbRowSource& Row, int Width, int Height, const TIEMask& Mask,
                          TMeasureHost& Host);

// Over the mask's box: every set pixel becomes red (255, 0, 0) when its green lies below T and
// yellow (255, 255, 0) otherwise - the kernel's translucent and mealy parts.
void SplitKernelsRows(const TRgbRowSource& Row, int Width, int Height, const TIEMask& Mask, int T,
                      TMeasureHost& Host);

// Over the mask's box: every set pixel whose red is 0 (no kernel pixel) becomes blue (0, 0, 255).
void PaintRemovedAreasRows(const TRgbRowSource& Row, int Width, int Height, const TIEMask& Mask,
                           TMeasureHost& Host);

// The passes on the measurement's image.
void MaskPass(TIEBitmap& Bitmap, TIEMask& Mask, int T, TMeasureHost& Host);
void BlueGreyPass(TIEBitmap& Bitmap, TMeasureHost& Host);
void ClearOutsideMask(TIEBitmap& Bitmap, const TIEMask& Mask, TMeasureHost& Host);
void SplitKernels(TIEBitmap& Bitmap, const TIEMask& Mask, int T, TMeasureHost& Host);
void PaintRemovedAreas(TIEBitmap& Bitmap, const TIEMask& Mask, TMeasureHost& Host);
