// WBMP files.
#include "FuzzKit.h"
#include "image/codecs/pnm/PnmCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TFuzzRun run(Data, Size);
  ReadWbmpStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.ParamsOnly = true});
  // An aborted or oversized header ends the run here, before the second, full read spends any time
  // on pixels.
  if (run.Aborting || !run.SmallEnough()) return 0;
  run.Restart();
  ReadWbmpStream(run.Stream, run.Bitmap, run.Params, run.Progress);
  return 0;
}
