#pragma once
// A generated tray of wheat kernels for the measurement benchmarks: dark noisy background, rows of
// elliptical kernels with a bright (vitreous) and a darker (floury) part, 24-bit blue-green-red.
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/rtl/Types.h"

struct TKernelImage {
  int Width, Height;
  std::vector<Byte> Data;
  Byte* Row(int y) { return Data.data() + static_cast<std::size_t>(y) * Width * 3; }
  auto RowSource() {
    return [this](int y) { return Row(y); };
  }

  static const TKernelImage& Tray24Mpx() {
    static const TKernelImage image = Make(6000, 4000);
    return image;
  }

  static TKernelImage Make(int w, int h) {
    TKernelImage img{w, h, std::vector<Byte>(static_cast<std::size_t>(w) * h * 3)};
    std::mt19937 rng(2026);
    std::uniform_int_distribution<int> noise(0, 15);
    for (auto& v : img.Data) v = static_cast<Byte>(20 + noise(rng));
    const int cell = 80;  // about 1200 dpi: a kernel of 6 by 3 mm is some 280 by 140 pixels
    for (int cy = cell; cy + cell < h; cy += 2 * cell)
      for (int cx = 2 * cell; cx + 2 * cell < w; cx += 3 * cell) {
        const double a = 130 + noise(rng) * 2, b = 65 + noise(rng), split = noise(rng) / 15.0 - 0.5;
        for (int y = std::max(0, cy - 70); y < std::min(h, cy + 70); ++y) {
          Byte* r = img.Row(y);
          for (int x = std::max(0, cx - 140); x < std::min(w, cx + 140); ++x) {
            const double u = (x - cx) / a, v = (y - cy) / b;
            if (u * u + v * v > 1) continue;
            const int base = u > split ? 200 : 120;
            for (int c = 0; c < 3; ++c) r[3 * x + c] = static_cast<Byte>(base - 30 * c + noise(rng) * 3);
          }
        }
      }
    return img;
  }
};
