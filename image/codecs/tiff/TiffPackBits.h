#pragma once
// PackBits (TIFF compression 32773) for the writer's strips, one row at a time.
#include <vector>

#include "platform/rtl/Types.h"

// Appends Length bytes of Row to Out: runs of 4 to 128 equal bytes as (1 - run, byte), other bytes
// in literal groups of up to 128 as (count - 1, bytes). Rows are coded on their own, as TIFF asks.
void TIFFPackBitsRow(const Byte* Row, Integer Length, std::vector<Byte>& Out);
