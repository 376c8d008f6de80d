// PCX files of any layout and length.
#include "FuzzKit.h"
#include "image/codecs/pcx/PcxCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TFuzzRun run(Data, Size);
  // No option byte is split off here, so DataLength is the full input, and it stays right for the
  // second pass because Restart rewinds to 0.
  ReadPcxStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.ParamsOnly = true, .DataLength = Int64(Size)});
  if (run.Aborting || !run.SmallEnough()) return 0;
  run.Restart();
  ReadPcxStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.DataLength = Int64(Size)});
  return 0;
}
