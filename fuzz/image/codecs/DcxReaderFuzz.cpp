// DCX files: the probe, the page table and one page; the first byte picks the page.
#include "FuzzKit.h"
#include "image/codecs/pcx/PcxCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  TFuzzRun run(Data + 1, Size - 1);
  if (!IsDcxStream(run.Stream)) return 0;
  run.Params.DCX_ImageIndex = Data[0] - 2;
  ReadDcxStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.ParamsOnly = true});
  if (run.Aborting || !run.SmallEnough()) return 0;
  run.Restart();
  ReadDcxStream(run.Stream, run.Bitmap, run.Params, run.Progress);
  return 0;
}
