// JPEG streams: parameters, then decoding (native or 24-bit, scaled by the option byte), and the
// raw-stream walks (length, ICC assembly).
#include "FuzzKit.h"
#include "image/codecs/jpeg/JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  const Byte options = Data[0];
  TFuzzRun run(Data + 1, Size - 1);
  run.Params.NativePixelFormat = options & 1;
  run.Params.JPEG_Scale = static_cast<Byte>((options >> 1) & 3);
  JpegStreamLength(run.Stream);
  ReadJpegIccProfile(run.Stream, run.Params);
  try {
    ReadJpegStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.ParamsOnly = true, .InvertCMYK = (options & 8) != 0});
    if (run.Aborting || !run.SmallEnough()) return 0;
    run.Restart();
    ReadJpegStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.RawYCbCr = (options & 16) != 0, .InvertCMYK = (options & 8) != 0});
  } catch (const EIEJpegException&) {
    // Only raised when the library cannot create its structure.
  }
  return 0;
}
