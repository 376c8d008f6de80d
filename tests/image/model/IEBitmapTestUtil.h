#pragma once
// Images pinned to one location for the tests: memory (threshold above any test size) or a
// temporary file (threshold 0).
#include <memory>

#include "image/model/bitmap/IEBitmap.h"

inline void PinLocation(TIEBitmap& b, TIELocation location) {
  b.MemoryThreshold = location == ieFile ? 0 : (Int64(1) << 40);
}

inline std::unique_ptr<TIEBitmap> MakeAt(TIELocation location, Integer w, Integer h, TIEPixelFormat f) {
  auto b = std::make_unique<TIEBitmap>();
  PinLocation(*b, location);
  b->Allocate(w, h, f);
  return b;
}

inline const char* LocationName(TIELocation l) { return l == ieMemory ? "memory" : l == ieFile ? "file" : "tbitmap"; }

// A pattern that differs per row and column, so that swapped or shifted rows show.
inline Byte PatternByte(Integer x, Integer y) { return static_cast<Byte>(x * 7 + y * 31 + 1); }
