#pragma once
// The small bitmap the metafile players draw into, made once per fuzzing process.
#include "platform/gdi/Gdi.h"

inline HDC PlaySurface() {
  static HDC dc = [] {
    HDC memory = CreateCompatibleDC(nullptr);
    SelectObject(memory, CreateCompatibleBitmap(memory, 48, 32));
    return memory;
  }();
  return dc;
}
constexpr RECT kPlayTarget{0, 0, 48, 32};
