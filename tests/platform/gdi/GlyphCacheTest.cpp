// The glyphs kept between runs of text: what is drawn from them equals what FreeType renders afresh,
// and the cache keeps to its bound, the least recently used going first.
#include <gtest/gtest.h>

#include <vector>

#include "TextTestUtil.h"
#include "platform/gdi/FontFace.h"
#include "platform/gdi/GlyphCache.h"

namespace {

using gdi::GlyphCache;
using gdi::GlyphImage;
using gdi::GlyphKey;

GlyphImage CoverageOfSize(int w, int h, Byte v) {
  GlyphImage img;
  img.width = w;
  img.height = h;
  img.cov.assign(size_t(w) * h, v);
  return img;
}

TEST(GlyphCache, EachPartOfTheKeyTellsGlyphsApart) {
  const GlyphKey base{1, u'A', 0.5, 32, 0};
  const GlyphKey others[] = {{2, u'A', 0.5, 32, 0}, {1, u'B', 0.5, 32, 0}, {1, u'A', 0.25, 32, 0},
                             {1, u'A', 0.5, 31, 0}, {1, u'A', 0.5, 32, 1}};
  GlyphCache cache(1 << 20);
  cache.Add(base, CoverageOfSize(1, 1, 7));
  for (const GlyphKey& k : others) {
    EXPECT_EQ(cache.Find(k), nullptr);
    cache.Add(k, CoverageOfSize(1, 1, 9));
  }
  ASSERT_NE(cache.Find(base), nullptr);
  EXPECT_EQ(cache.Find(base)->cov[0], 7);
  EXPECT_EQ(cache.Count(), 6u);
}

TEST(GlyphCache, KeepsToItsBoundDroppingTheLeastRecentlyUsed) {
  // Three 1,000-byte glyphs where about two fit: the one not asked for since goes.
  GlyphCache probe(1 << 20);
  probe.Add(GlyphKey{1, u'a'}, CoverageOfSize(10, 100, 1));
  const size_t one = probe.Bytes();
  GlyphCache cache(2 * one + one / 2);
  cache.Add(GlyphKey{1, u'a'}, CoverageOfSize(10, 100, 1));
  cache.Add(GlyphKey{1, u'b'}, CoverageOfSize(10, 100, 2));
  ASSERT_NE(cache.Find(GlyphKey{1, u'a'}), nullptr);  // 'a' is now the most recent
  cache.Add(GlyphKey{1, u'c'}, CoverageOfSize(10, 100, 3));
  EXPECT_NE(cache.Find(GlyphKey{1, u'a'}), nullptr);
  EXPECT_EQ(cache.Find(GlyphKey{1, u'b'}), nullptr);
  EXPECT_NE(cache.Find(GlyphKey{1, u'c'}), nullptr);
  EXPECT_EQ(cache.Bytes(), 2 * one);

  // A glyph larger than the whole bound is not kept and drops nothing.
  cache.Add(GlyphKey{1, u'd'}, CoverageOfSize(100, 100, 4));
  EXPECT_EQ(cache.Find(GlyphKey{1, u'd'}), nullptr);
  EXPECT_EQ(cache.Count(), 2u);
  cache.SetLimit(0);
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(cache.Bytes(), 0u);
}

// Text whose glyphs fall on fractions of a pixel in a smoothed and a one-bit face: centred runs of
// odd and even widths across (the same glyph half a pixel right or not) and upwards (half a pixel
// down or not), and a run turned by 30 degrees.
std::vector<DWORD> DrawFractionalScene() {
  Canvas c(260, 160);
  SetBkMode(c.dc, TRANSPARENT);
  SetTextAlign(c.dc, TA_CENTER | TA_BASELINE);
  for (BYTE quality : {BYTE(ANTIALIASED_QUALITY), BYTE(NONANTIALIASED_QUALITY)}) {
    const int y = quality == ANTIALIASED_QUALITY ? 0 : 70;
    {
      ScopedFont font(c.dc, MakeFont("Arial", -13, FW_NORMAL, 0, 0, quality));
      for (int i = 0; i < 6; ++i) {
        const std::string label = std::to_string(7 * i + 3) + (i % 2 ? "1" : "");  // odd and even widths
        TextOutA(c.dc, 20 + 40 * i, y + 15, label.c_str(), int(label.size()));
      }
    }
    {
      ScopedFont upwards(c.dc, MakeFont("Arial", -13, FW_NORMAL, 900, 0, quality));
      for (int i = 0; i < 3; ++i) TextOutA(c.dc, 200 + 15 * i, y + 35, "111", i + 1);
    }
    ScopedFont turned(c.dc, MakeFont("Arial", -13, FW_NORMAL, 300, 0, quality));
    TextOutA(c.dc, 100, y + 60, "31 13 331 113", 13);
  }
  return std::vector<DWORD>(c.bits, c.bits + c.w * c.h);
}

TEST(GlyphCache, TextDrawnFromKeptGlyphsEqualsTextRenderedAfresh) {
  const size_t limit = gdi::GlyphCacheLimit();
  gdi::SetGlyphCacheLimit(0);
  const std::vector<DWORD> afresh = DrawFractionalScene();
  gdi::SetGlyphCacheLimit(limit);
  const std::vector<DWORD> first = DrawFractionalScene();
  const std::vector<DWORD> again = DrawFractionalScene();
  ASSERT_NE(afresh, std::vector<DWORD>(afresh.size(), 0xFFFFFF));
  EXPECT_TRUE(first == afresh);
  EXPECT_TRUE(again == afresh);
}

}  // namespace
