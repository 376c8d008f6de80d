// TIFF annotation blocks (tag 32932), read and written back, as every opened TIFF hands them over.
#include <cstdint>
#include <vector>

#include "image/model/metadata/TIEImagingAnnot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TIEImagingAnnot annot;
  annot.LoadFromBuffer(Data, Integer(Size));
  std::vector<Byte> again;
  annot.SaveToBuffer(again);
  TIEImagingAnnot back;
  back.LoadFromBuffer(again.data(), Integer(again.size()));
  return 0;
}
