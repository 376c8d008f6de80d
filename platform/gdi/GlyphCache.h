#pragma once
// Glyph images already rendered, kept for the runs of text that follow: a chart draws the same few
// characters at the same pen fractions thousands of times. Keyed by the realized font (face and
// size), the character, the rotation and the pen's fraction of a pixel in the 64ths FreeType takes;
// bounded in bytes, the least recently used going first. Not thread-safe: its owner locks.
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

#include "platform/gdi/FontFace.h"

namespace gdi {

struct GlyphKey {
  std::uint64_t font = 0;  // the realized font's serial number, never reused
  char16_t c = 0;
  double angle = 0;  // radians
  long dx = 0, dy = 0;  // the pen's fraction, 26.6 fixed point
  bool operator==(const GlyphKey& o) const;
};

struct GlyphKeyHash {
  std::size_t operator()(const GlyphKey& k) const;
};

class GlyphCache {
 public:
  explicit GlyphCache(std::size_t limitBytes) : limit(limitBytes) {}
  // The kept image, now the most recently used; null when there is none.
  const GlyphImage* Find(const GlyphKey& k);
  // Keeps a copy unless the image alone exceeds the limit; the oldest go until the rest fits.
  void Add(const GlyphKey& k, const GlyphImage& img);
  void SetLimit(std::size_t limitBytes);
  std::size_t Limit() const { return limit; }
  std::size_t Bytes() const { return bytes; }
  std::size_t Count() const { return index.size(); }

 private:
  struct Entry {
    GlyphKey key;
    GlyphImage img;
  };
  static std::size_t Cost(const GlyphImage& img);
  void Trim();
  std::list<Entry> order;  // most recently used first
  std::unordered_map<GlyphKey, std::list<Entry>::iterator, GlyphKeyHash> index;
  std::size_t limit;
  std::size_t bytes = 0;
};

}  // namespace gdi
