// GIF files: the option byte picks native pixels and the image index; the LZW decoder is the
// default hook.
#include "FuzzKit.h"
#include "image/codecs/gif/GifCodec.h"
#include "image/codecs/gif/GifLzw.h"
#include "image/model/mask/TIEMask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  GifInstallLzwCoders();
  TFuzzRun run(Data + 1, Size - 1);
  run.Params.NativePixelFormat = Data[0] & 1;
  run.Params.GIF_ImageIndex = (Data[0] >> 1) & 3;
  run.Params.GIF_LZWDecompress = &GifLzwDecode;
  std::unique_ptr<TIEMask> mask;
  Integer count = 0;
  ReadGifStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.ParamsOnly = true, .ImageCount = &count});
  if (run.Aborting || !run.SmallEnough()) return 0;
  run.Restart();
  ReadGifStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.AlphaMask = &mask, .ImageCount = &count});
  return 0;
}
