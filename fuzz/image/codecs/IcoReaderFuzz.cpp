// Icon and cursor files: the probes, the directory, DIB and PNG entries; the first byte picks the
// reader, the image and whether the alpha is wanted.
#include <memory>

#include "FuzzKit.h"
#include "image/codecs/ico/IcoCodec.h"
#include "image/model/mask/TIEMask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  TFuzzRun run(Data + 1, Size - 1);
  const bool cursor = Data[0] & 1, ignoreAlpha = Data[0] & 2;
  run.Params.ICO_ImageIndex = run.Params.CUR_ImageIndex = (Data[0] >> 2) & 3;
  IsIcoStream(run.Stream);
  IsCurStream(run.Stream);
  std::unique_ptr<TIEMask> mask;
  auto read = [&](bool ParamsOnly) {
    if (cursor) ReadCurStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.ParamsOnly = ParamsOnly, .AlphaMask = ParamsOnly || ignoreAlpha ? nullptr : &mask});
    else ReadIcoStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.ParamsOnly = ParamsOnly, .AlphaMask = ParamsOnly || ignoreAlpha ? nullptr : &mask});
  };
  read(true);
  if (run.Aborting || !run.SmallEnough()) return 0;
  run.Restart();
  read(false);
  return 0;
}
