#pragma once
// Small 24-bit test pictures held in one buffer, handed to the row-based routines.
#include <random>
#include <vector>

#include "platform/rtl/Types.h"

struct TRgbBuffer {
  int Width, Height;
  std::vector<Byte> Data;
  TRgbBuffer(int w, int h, Byte fill = 0) : Width(w), Height(h), Data(static_cast<std::size_t>(w) * h * 3, fill) {}
  Byte* Row(int y) { return Data.data() + static_cast<std::size_t>(y) * Width * 3; }
  Byte* At(int x, int y) { return Row(y) + 3 * x; }
  auto RowSource() {
    return [this](int y) { return Row(y); };
  }
  // Random noise over a few smooth blobs, so windows see both runs of equal values and variety.
  static TRgbBuffer Random(int w, int h, unsigned seed, int levels = 256) {
    TRgbBuffer b(w, h);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(0, levels - 1);
    for (auto& v : b.Data) v = static_cast<Byte>(d(rng) * 255 / std::max(1, levels - 1));
    return b;
  }
};

#include <cstring>
#include <memory>

#include "image/model/bitmap/IEBitmap.h"

// The picture as an ie24RGB TIEBitmap, in memory or, with InFile, in a temporary file.
inline std::unique_ptr<TIEBitmap> MakeBitmap(TRgbBuffer& b, bool InFile = false) {
  auto bmp = std::make_unique<TIEBitmap>();
  if (InFile) bmp->MemoryThreshold = 1;
  bmp->Allocate(b.Width, b.Height, ie24RGB);
  for (int y = 0; y < b.Height; ++y) std::memcpy(bmp->GetScanline(y), b.Row(y), std::size_t(b.Width) * 3);
  return bmp;
}

inline TRgbBuffer ReadBitmap(TIEBitmap& bmp) {
  TRgbBuffer b(bmp.GetWidth(), bmp.GetHeight());
  for (int y = 0; y < b.Height; ++y) std::memcpy(b.Row(y), bmp.GetScanline(y), std::size_t(b.Width) * 3);
  return b;
}
