// TIFF files: the option byte picks native pixels, the page and the alpha; the LZW decoder is the
// default hook. The directory is read first and the pixels only for images of a sensible size.
#include "FuzzKit.h"
#include "image/codecs/tiff/TiffCodec.h"
#include "image/codecs/tiff/TiffLzw.h"
#include "image/model/mask/TIEMask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  TiffInstallLzwCoders();
  TFuzzRun run(Data + 1, Size - 1);
  run.Params.NativePixelFormat = Data[0] & 1;
  run.Params.TIFF_ImageIndex = (Data[0] >> 1) & 1;
  run.Params.TIFF_LZWDecompress = &TiffLzwDecode;
  const bool ignoreAlpha = (Data[0] >> 2) & 1;
  std::unique_ptr<TIEMask> mask;
  Integer count = 0;
  ReadTiffStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.ParamsOnly = true, .ImageCount = &count});
  if (run.Aborting || !run.SmallEnough()) return 0;
  run.Restart();
  ReadTiffStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.AlphaMask = ignoreAlpha ? nullptr : &mask, .ImageCount = &count});
  return 0;
}
