// BMP files and bare DIBs, both colour modes, with the alpha mask.
#include "FuzzKit.h"
#include "image/codecs/bmp/BmpCodec.h"
#include "image/model/mask/TIEMask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  const bool bare = Data[0] & 1;
  // Byte 0 holds just the options and the reader sees the input from byte 1. A first byte of 3
  // means a bare DIB read in its native pixel format; 0 means neither.
  TFuzzRun run(Data + 1, Size - 1);
  run.Params.NativePixelFormat = Data[0] & 2;
  std::unique_ptr<TIEMask> mask;
  ReadBmpStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.ParamsOnly = true, .AlphaMask = &mask, .NoFileHeader = bare});
  if (run.Aborting || !run.SmallEnough()) return 0;
  run.Restart();
  ReadBmpStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.AlphaMask = &mask, .NoFileHeader = bare});
  return 0;
}
