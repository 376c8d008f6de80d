#pragma once
// A window surface of the headless host written as a binary PPM, for a look by eye. For test
// programs that link platform/host.
#include <cstdio>
#include <string>

#include "platform/ui/HostInput.h"

inline bool SaveSurfacePpm(const TSurfaceView& View, const std::string& Path) {
  FILE* f = std::fopen(Path.c_str(), "wb");
  if (f == nullptr) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", View.Width, View.Height);
  for (int y = 0; y < View.Height; ++y)
    for (int x = 0; x < View.Width; ++x) {
      const unsigned p = View.Pixels[y * View.Stride + x];
      const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                    static_cast<unsigned char>(p)};
      std::fwrite(rgb, 1, 3, f);
    }
  return std::fclose(f) == 0;
}
