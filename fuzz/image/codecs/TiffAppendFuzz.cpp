// A page inserted into a TIFF file: the option byte gives the page index, the compression and
// whether the file that results is read back. The chain of the input is walked to find the link.
#include "FuzzKit.h"
#include "image/codecs/tiff/TiffCodec.h"
#include "image/codecs/tiff/TiffLzw.h"
#include "image/codecs/tiff/TiffLzwEncode.h"
#include "image/model/mask/TIEMask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  TiffInstallLzwCoders();
  TMemoryStream file;
  if (Size > 1) file.WriteBuffer(Data + 1, Integer(Size - 1));
  file.SetPosition(0);
  TIEBitmap page(5, 3, ie24RGB);
  TIOParamsVals params;
  params.TIFF_ImageIndex = Data[0] & 3;
  const Byte compressions[] = {0, 5, 8, 9};
  params.TIFF_Compression = compressions[(Data[0] >> 2) & 3];
  params.TIFF_LZWCompress = &TiffLzwEncode;
  TIEAbortFlag aborting;
  TIEIOProgressRec progress;
  progress.Aborting = &aborting;
  Integer pages = 0;
  WriteTiffStream(file, page, params, progress, {.Append = true, .PageCount = &pages});
  if (aborting || pages < 1 || !(Data[0] & 16)) return 0;
  TFuzzRun run(static_cast<const uint8_t*>(file.Memory()), size_t(file.Size()));
  run.Params.TIFF_ImageIndex = params.TIFF_ImageIndex;
  run.Params.TIFF_LZWDecompress = &TiffLzwDecode;
  std::unique_ptr<TIEMask> mask;
  Integer count = 0;
  ReadTiffStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.ParamsOnly = true, .AlphaMask = &mask, .ImageCount = &count});
  if (!run.Aborting && run.SmallEnough()) {
    run.Restart();
    ReadTiffStream(run.Stream, run.Bitmap, run.Params, run.Progress, {.AlphaMask = &mask, .ImageCount = &count});
  }
  return 0;
}
