/*
 * Makes a synthetic GIF once per picture size and hands it out as bytes in memory or as the path
 * of a file written from them. Both functions keep their results in static maps keyed by width and
 * height, where an empty entry means not made yet. The references they return stay valid when
 * other sizes are added, since std::map does not move its elements.
 */
#include "bench/image/GifBenchData.h"

#include <cstdio>
#include <map>
#include <utility>

#include "image/codecs/gif/GifCodec.h"
#include "image/codecs/gif/GifLzw.h"
#include "image/model/core/TIEIOProgressRec.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/MemoryStream.h"

const std::vector<Byte>& BenchGifData(Integer Width, Integer Height) {
  static std::map<std::pair<Integer, Integer>, std::vector<Byte>> files;
  auto& data = files[{Width, Height}];
  if (!data.empty()) return data;
  TIEBitmap img(Width, Height, ie8p);
  for (Integer i = 0; i < 256; ++i) img.SetPaletteColor(i, TIERGBTriple{Byte(i), Byte(255 - i), Byte(i * 7)});
  Cardinal seed = 7;
  for (Integer y = 0; y < Height; ++y) {
    Byte* row = img.GetScanline(y);
    for (Integer x = 0; x < Width; ++x) {
      // The fixed seed gives the same picture on each run. About 40 pixels in 256 take a noise
      // byte from the seed; the rest follow the pattern of 9 x 7 patches.
      seed = seed * 1103515245 + 12345;
      row[x] = (seed >> 24) < 40 ? static_cast<Byte>(seed >> 16) : static_cast<Byte>((x / 9 + y / 7) & 255);
    }
  }
  GifInstallLzwCoders();
  TIOParamsVals params;
  params.BitsPerSample = 8;
  TIEAbortFlag aborting;
  TIEIOProgressRec progress;
  progress.Aborting = &aborting;
  TMemoryStream s;
  WriteGifStream(s, img, params, progress);
  const Byte* m = static_cast<const Byte*>(s.Memory());
  data.assign(m, m + s.Size());
  return data;
}

const std::string& BenchGifFile(Integer Width, Integer Height) {
  static std::map<std::pair<Integer, Integer>, std::string> paths;
  auto& path = paths[{Width, Height}];
  if (!path.empty()) return path;
  path = "/tmp/vlet-bench-" + std::to_string(Width) + "x" + std::to_string(Height) + ".gif";
  const auto& d = BenchGifData(Width, Height);
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(d.data(), 1, d.size(), f);
    std::fclose(f);
  }
  return path;
}
