// Enhanced metafiles played into a small bitmap: the whole input is the file.
#include <cstdint>

#include "platform/gdi/Gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static HDC dc = [] {
    HDC memory = CreateCompatibleDC(nullptr);
    SelectObject(memory, CreateCompatibleBitmap(memory, 48, 32));
    return memory;
  }();
  const RECT target{0, 0, 48, 32};
  if (HENHMETAFILE mf = SetEnhMetaFileBits(UINT(Size), Data)) {
    PlayEnhMetaFile(dc, mf, &target);
    DeleteEnhMetaFile(mf);
  }
  return 0;
}
