// TGA files with their footer and extension area; the first byte asks for the alpha or not.
#include <memory>

#include "FuzzKit.h"
#include "image/codecs/tga/TgaCodec.h"
#include "image/model/mask/TIEMask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  TFuzzRun run(Data + 1, Size - 1);
  IsTgaStream(run.Stream);
  std::unique_ptr<TIEMask> mask;
  ReadTgaStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.ParamsOnly = true});
  if (run.Aborting || !run.SmallEnough()) return 0;
  run.Restart();
  ReadTgaStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.AlphaMask = Data[0] & 1 ? nullptr : &mask});
  return 0;
}
