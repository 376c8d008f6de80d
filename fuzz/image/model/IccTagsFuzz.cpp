// ICC profiles as JPEG and TIFF files embed them: the tag table is walked on every load, and a
// profile the colour management opens converts a row to sRGB.
#include <cstdint>

#include "image/model/metadata/TIEICC.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TIEICC icc;
  icc.LoadFromBuffer(Data, Integer(Size));
  if (icc.IsValid()) {
    static TIEICC* const srgb = [] {
      auto* p = new TIEICC;
      p->AssignSRGB();
      return p;
    }();
    uint8_t row[3 * 4] = {0, 0, 0, 255, 255, 255, 12, 130, 250, 77, 0, 200};
    uint8_t out[3 * 4];
    for (Integer layout : {1, 2, 4, 5}) icc.Transform(srgb, layout, layout == 2 ? 3 : 4, out, row, 1);
    icc.FreeTransform();
  }
  return 0;
}
