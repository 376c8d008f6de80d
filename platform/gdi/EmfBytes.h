#pragma once
// Little-endian record building and checked reading for EMF data.
#include <cstring>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace gdi {

struct EmfWriter {
  std::vector<Byte> b;
  void U32(DWORD v) {
    for (int i = 0; i < 4; ++i) b.push_back(Byte(v >> (8 * i)));
  }
  void I32(LONG v) { U32(DWORD(v)); }
  void U16(WORD v) {
    b.push_back(Byte(v));
    b.push_back(Byte(v >> 8));
  }
  void Rect(const RECT& r) {
    I32(r.left), I32(r.top), I32(r.right), I32(r.bottom);
  }
  void Bytes(const void* p, size_t n) {
    auto* c = static_cast<const Byte*>(p);
    b.insert(b.end(), c, c + n);
  }
  void Pad() {
    while (b.size() % 4) b.push_back(0);
  }
  void Put32(size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i) b[at + i] = Byte(v >> (8 * i));
  }
};

// Reads within one record; a read past the end marks the reader bad and gives zero.
struct EmfReader {
  const Byte* p = nullptr;
  size_t n = 0, pos = 0;
  bool bad = false;
  bool Has(size_t k) const { return !bad && pos <= n && n - pos >= k; }
  DWORD U32() {
    if (!Has(4)) {
      bad = true;
      return 0;
    }
    DWORD v = DWORD(p[pos]) | DWORD(p[pos + 1]) << 8 | DWORD(p[pos + 2]) << 16 | DWORD(p[pos + 3]) << 24;
    pos += 4;
    return v;
  }
  LONG I32() { return LONG(U32()); }
  std::int16_t I16() {
    if (!Has(2)) {
      bad = true;
      return 0;
    }
    auto v = std::int16_t(WORD(p[pos] | p[pos + 1] << 8));
    pos += 2;
    return v;
  }
  RECT Rect() {
    RECT r;
    r.left = I32(), r.top = I32(), r.right = I32(), r.bottom = I32();
    return r;
  }
  POINT Point() {
    POINT pt;
    pt.x = I32(), pt.y = I32();
    return pt;
  }
  // A block at an offset from the record's start; null unless wholly inside the record.
  const Byte* At(DWORD off, DWORD len) const {
    if (off > n || len > n - off) return nullptr;
    return p + off;
  }
};

}  // namespace gdi
