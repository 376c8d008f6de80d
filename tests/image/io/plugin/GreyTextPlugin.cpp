// A small external format: "GTX", a space, the width and height as text, a line feed, then one grey
// byte per pixel, rows from the top. Reading gives an ie24RGB image; the probe looks at the magic.
#include <cstdio>
#include <cstring>
#include <string>

#include "image/io/IEFormatRegistry.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/params/TIOParamsVals.h"
#include "platform/rtl/Stream.h"

namespace {
bool ReadHeader(TStream& S, Integer& W, Integer& H) {
  char head[32] = {};
  Integer n = 0;
  while (n < 31 && S.Read(&head[n], 1) == 1 && head[n] != '\n') ++n;
  int w = 0, h = 0;
  if (std::strncmp(head, "GTX ", 4) != 0 || std::sscanf(head + 4, "%d %d", &w, &h) != 2) return false;
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return false;
  W = w, H = h;
  return true;
}

void Read(TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, TIEIOProgressRec& Progress) {
  Integer w = 0, h = 0;
  if (!ReadHeader(S, w, h)) return Progress.Abort();
  P.Width = w, P.Height = h, P.BitsPerSample = 8, P.SamplesPerPixel = 1;
  if (ParamsOnly) return;
  TIEBaseBitmap& image = B;  // virtual calls only: no symbol of the library is needed
  image.Allocate(w, h, ie24RGB);
  std::string row(static_cast<std::size_t>(w), '\0');
  for (Integer y = 0; y < h; ++y) {
    if (S.Read(row.data(), w) != w) return Progress.Abort();
    Byte* d = image.GetScanline(y);
    for (Integer x = 0; x < w; ++x) d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = static_cast<Byte>(row[std::size_t(x)]);
  }
}

bool Probe(TStream& S, TIEFileFormatCode) {
  char magic[4] = {};
  return S.Read(magic, 4) == 4 && std::memcmp(magic, "GTX ", 4) == 0;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) bool IEPluginFormat(TIEFormatRecord& Record) {
  Record.FileType = 90;
  Record.FullName = "Grey text pixels";
  Record.Extensions = "GTX";
  Record.ReadFunction = Read;
  Record.TryFunction = Probe;
  return true;
}
