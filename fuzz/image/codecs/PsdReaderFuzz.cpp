// PSD files: resources, layer records, masks and channels, and the merged image. The first byte
// chooses the layers (bit 0), the file's own pixel format (bit 1) and the thumbnail (bit 2).
#include "FuzzKit.h"
#include "image/codecs/psd/PsdCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  TFuzzRun run(Data + 1, Size - 1);
  run.Params.NativePixelFormat = (Data[0] & 2) != 0;
  run.Params.GetExifThumbnail = (Data[0] & 4) != 0;
  ReadPsdStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.ParamsOnly = true});
  if (run.Aborting || !run.SmallEnough()) return 0;
  run.Restart();
  TIEPsdLayerList layers;
  ReadPsdStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.LoadLayers = (Data[0] & 1) != 0, .Layers = &layers});
  return 0;
}
