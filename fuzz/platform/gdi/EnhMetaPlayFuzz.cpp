// Enhanced metafiles played into a small bitmap: the whole input is the file.
#include <cstdint>

#include "PlaySurface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (HENHMETAFILE mf = SetEnhMetaFileBits(UINT(Size), Data)) {
    PlayEnhMetaFile(PlaySurface(), mf, &kPlayTarget);
    DeleteEnhMetaFile(mf);
  }
  return 0;
}
