// Raw pixel data and the metafile probes. The first 8 bytes choose the image and the options.
#include "FuzzKit.h"
#include "image/codecs/raw/MetafileProbes.h"
#include "image/codecs/raw/RawPixels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 8) return 0;
  static const TIEPixelFormat formats[] = {ie1g, ie8p, ie8g, ie16g, ie24RGB, ie32f, ieCMYK, ieRGB48, ieCIELab};
  TFuzzRun run(Data + 8, Size - 8);
  IsEmfStream(run.Stream);
  IsWmfStream(run.Stream);
  // Sides run from 1 to 64, at most 4,096 pixels, so no SmallEnough check is needed.
  const Integer w = 1 + Data[0] % 64, h = 1 + Data[1] % 64;
  run.Bitmap.Allocate(w, h, formats[Data[2] % 9]);
  // Bytes below 128 give multiples of 8 from 0 to 64; higher ones give one less, so 128 yields 15
  // and 135 yields -1.
  run.Params.RAWDATA_RowAlign = Integer(Data[3] % 9) * 8 - (Data[3] >> 7);
  run.Params.RAWDATA_Planar = Data[4] % 3;
  run.Params.RAWDATA_BGROrder = Data[5] & 1;
  run.Params.RAWDATA_HeaderSize = Integer(Data[6]) - 8;
  ReadRawPixelsStream(run.Stream, run.Bitmap, run.Params, run.Progress);
  return 0;
}
