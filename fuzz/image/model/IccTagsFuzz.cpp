// ICC profiles as JPEG and TIFF files embed them: the tag table is walked on every load.
#include <cstdint>

#include "image/model/metadata/TIEICC.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TIEICC icc;
  icc.LoadFromBuffer(Data, Integer(Size));
  return 0;
}
