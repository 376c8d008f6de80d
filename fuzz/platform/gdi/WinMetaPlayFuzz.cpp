// Windows metafiles played into a small bitmap: the whole input is the file, placeable or not.
#include <cstdint>

#include "PlaySurface.h"
#include "platform/gdi/WinMetaFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  PlayWinMetaFileBits(PlaySurface(), Data, Size, &kPlayTarget);
  return 0;
}
