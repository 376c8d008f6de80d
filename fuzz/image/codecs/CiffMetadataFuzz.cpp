// Canon CIFF directories: the heap walk, its texts, arrays and embedded JPEG images.
#include "FuzzKit.h"
#include "image/codecs/camraw/CameraRawCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TFuzzRun run(Data, Size);
  ReadCiffMetadata(run.Stream, run.Params);
  return 0;
}
