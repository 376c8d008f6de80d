/*
 * Keeps rendered glyph images in a list ordered by use, with a hash index whose iterators point
 * into it. Find and Add put an entry at the front; Trim drops entries from the back while the byte
 * total exceeds the limit. List, index and total must change together.
 */
#include "platform/gdi/GlyphCache.h"

#include <cstring>

namespace gdi {

namespace {

// An angle repeats exactly from run to run: its bits are the key.
std::uint64_t GlyphCacheBits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

}  // namespace

bool GlyphKey::operator==(const GlyphKey& o) const {
  return font == o.font && c == o.c && GlyphCacheBits(angle) == GlyphCacheBits(o.angle) && dx == o.dx && dy == o.dy;
}

std::size_t GlyphKeyHash::operator()(const GlyphKey& k) const {
  std::uint64_t h = k.font * 0x9E3779B97F4A7C15ull ^ k.c;
  for (std::uint64_t v : {GlyphCacheBits(k.angle), std::uint64_t(k.dx), std::uint64_t(k.dy)})
    h = (h ^ v) * 0x100000001B3ull + (h >> 29);
  return std::size_t(h);
}

// The coverage and what keeping it costs besides.
std::size_t GlyphCache::Cost(const GlyphImage& img) { return img.cov.size() + sizeof(Entry) + 4 * sizeof(void*); }

const GlyphImage* GlyphCache::Find(const GlyphKey& k) {
  auto it = index.find(k);
  if (it == index.end()) return nullptr;
  // Splicing relinks the node without copying it, so the iterator in the index stays valid.
  order.splice(order.begin(), order, it->second);
  return &it->second->img;
}

void GlyphCache::Add(const GlyphKey& k, const GlyphImage& img) {
  if (Cost(img) > limit || index.count(k)) return;
  order.push_front(Entry{k, img});
  index.emplace(k, order.begin());
  bytes += Cost(img);
  Trim();
}

void GlyphCache::SetLimit(std::size_t limitBytes) {
  limit = limitBytes;
  Trim();
}

void GlyphCache::Trim() {
  while (bytes > limit && !order.empty()) {
    bytes -= Cost(order.back().img);
    // The key is read from the list node, so the index entry goes first.
    index.erase(order.back().key);
    order.pop_back();
  }
}

}  // namespace gdi
