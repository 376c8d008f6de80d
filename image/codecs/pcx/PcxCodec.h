#pragma once
// PCX and DCX codec. For now the DCX content probe and the page table it reads.
#include <vector>

#include "platform/rtl/Stream.h"

constexpr Cardinal DcxMagic = 987654321;  // 0x3ADE68B1
constexpr Integer DcxMaxPages = 1024;

// The page offsets that follow the magic, up to a zero entry or 1024 entries. False when the stream
// ends before the table does.
bool ReadDcxPageTable(TStream& Stream, std::vector<Cardinal>& Offsets);
// The DCX magic, a complete page table and every page offset inside the stream.
bool IsDcxStream(TStream& Stream);
