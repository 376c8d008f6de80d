// JP2 files and JPEG 2000 code streams through OpenJPEG and the sample conversions. The reader
// decodes the whole code stream even for its parameters, so the image size is taken from the
// code stream's SIZ marker first, and larger images are not read at all.
#include <algorithm>

#include "FuzzKit.h"
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"

namespace {

Int64 BE32(const uint8_t* P) { return Int64(P[0]) << 24 | P[1] << 16 | P[2] << 8 | P[3]; }

// Width x height of the first code stream (SOC followed by SIZ), each side cut to just above the
// cap; 0 when there is none.
Int64 DeclaredPixels(const uint8_t* Data, size_t Size) {
  const uint8_t soc[] = {0xFF, 0x4F, 0xFF, 0x51};
  const uint8_t* at = std::search(Data, Data + Size, soc, soc + 4);
  if (Data + Size - at < 24) return 0;
  const Int64 w = BE32(at + 8) - BE32(at + 16), h = BE32(at + 12) - BE32(at + 20);
  return std::clamp<Int64>(w, 0, FuzzMaxPixels + 1) * std::clamp<Int64>(h, 0, FuzzMaxPixels + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (DeclaredPixels(Data, Size) > FuzzMaxPixels) return 0;
  TFuzzRun run(Data, Size);
  ReadJpeg2000Stream(run.Stream, run.Bitmap, run.Params, run.Progress, {.ParamsOnly = true});
  if (run.Aborting || !run.SmallEnough()) return 0;
  run.Restart();
  ReadJpeg2000Stream(run.Stream, run.Bitmap, run.Params, run.Progress);
  return 0;
}
