#pragma once
// A generated tray of separate wheat kernels for the measurement benchmarks, 6000 x 4000 (24 Mpx, some
// 1200 dpi): dark noisy background, rows of elliptical kernels with a bright (vitreous) and a
// darker (floury) part.
#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

#include "bench/BenchSize.h"
#include "image/model/bitmap/IEBitmap.h"

inline std::unique_ptr<TIEBitmap> MakeKernelTray(int w = BenchSide(6000), int h = BenchSide(4000)) {
  auto bmp = std::make_unique<TIEBitmap>(w, h, ie24RGB);
  std::mt19937 rng(2026);
  std::uniform_int_distribution<int> noise(0, 15);
  for (int y = 0; y < h; ++y) {
    Byte* r = bmp->GetScanline(y);
    for (int i = 0; i < 3 * w; ++i) r[i] = static_cast<Byte>(20 + noise(rng));
  }
  const int cell = 80;  // a kernel of about 5 by 2.5 mm is some 220 by 110 pixels
  for (int cy = cell; cy + cell < h; cy += 2 * cell)
    for (int cx = 2 * cell; cx + 2 * cell < w; cx += 300) {
      const double a = 95 + noise(rng) * 2, b = 50 + noise(rng), split = noise(rng) / 15.0 - 0.5;
      for (int y = std::max(0, cy - 66); y < std::min(h, cy + 66); ++y) {
        Byte* r = bmp->GetScanline(y);
        for (int x = std::max(0, cx - 126); x < std::min(w, cx + 126); ++x) {
          const double u = (x - cx) / a, v = (y - cy) / b;
          if (u * u + v * v > 1) continue;
          const int base = u > split ? 200 : 120;
          for (int c = 0; c < 3; ++c) r[3 * x + c] = static_cast<Byte>(base - 30 * c + noise(rng) * 3);
        }
      }
    }
  return bmp;
}

// The tray, made once per benchmark program.
inline TIEBitmap& KernelTray() {
  static std::unique_ptr<TIEBitmap> tray = MakeKernelTray();
  return *tray;
}

// A fresh copy of the tray for a benchmark that changes its image.
inline std::unique_ptr<TIEBitmap> CopyOfTray() {
  auto copy = std::make_unique<TIEBitmap>();
  copy->Assign(KernelTray());
  return copy;
}
