#pragma once
// The picture the transition tests draw from and to, the same that effects_model.py makes: blue
// x * 7 + Salt, green y * 11 + Salt * 3, red (x xor y) * 5 + Salt * 7, each taken modulo 256.
#include <memory>

#include "platform/forms/Bitmap.h"

inline std::unique_ptr<TBitmap> EffectPattern(Integer W, Integer H, int Salt) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(W, H);
  for (Integer y = 0; y < H; ++y) {
    auto* row = static_cast<Byte*>(b->ScanLine(y));
    for (Integer x = 0; x < W; ++x) {
      row[x * 3] = static_cast<Byte>(x * 7 + Salt);
      row[x * 3 + 1] = static_cast<Byte>(y * 11 + Salt * 3);
      row[x * 3 + 2] = static_cast<Byte>((x ^ y) * 5 + Salt * 7);
    }
  }
  return b;
}
