// JP2 files and JPEG 2000 code streams through OpenJPEG and the sample conversions.
#include "FuzzKit.h"
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TFuzzRun run(Data, Size);
  ReadJpeg2000Stream(run.Stream, run.Bitmap, run.Params, run.Progress, {.ParamsOnly = true});
  if (run.Aborting || !run.SmallEnough()) return 0;
  run.Restart();
  ReadJpeg2000Stream(run.Stream, run.Bitmap, run.Params, run.Progress);
  return 0;
}
