// PNM files and the PNM probe.
#include "FuzzKit.h"
#include "image/codecs/pnm/PnmCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  // The first byte is kept for the pixel format option, so an input of one byte gives the probe
  // and the reader an empty stream.
  TFuzzRun run(Data + 1, Size - 1);
  run.Params.NativePixelFormat = Data[0] & 1;
  IsPnmStream(run.Stream);
  ReadPnmStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.ParamsOnly = true});
  if (run.Aborting || !run.SmallEnough()) return 0;
  run.Restart();
  ReadPnmStream(run.Stream, run.Bitmap, run.Params, run.Progress);
  return 0;
}
