#pragma once
// The gamma curve that brightens the image before the side-surface and shell thresholds.
#include <cstddef>

#include "app/measure/MeasureHost.h"
#include "app/measure/RgbRows.h"
#include "platform/rtl/Types.h"

using TGammaLut = Byte[256];

// Table[i] := 255 × (i / 255) ^ (1 / X), rounded with halves to even, clamped to 0..255.
void BuildGammaLut(TGammaLut& Table, double X);

// Every byte of Data through Table.
void MapBytes(Byte* Data, std::size_t Count, const TGammaLut& Table);

// Maps every byte of every row (blue, green and red alike). After each row: when the abort flag is
// set it returns false at once (that row stays mapped), otherwise progress and pending messages.
bool ApplyGammaLutRows(const TRgbRowSource& Row, int Width, int Height, double X, TMeasureHost& Host);

bool ApplyGammaLut(TIEBitmap& Bitmap, double X, TMeasureHost& Host);
