// The image's grey rows, the writers' red-blue swap and the ASCII85 lines at every level against
// their plain loops, and the plain loops against the formulas: rows of every width up to a few
// blocks, ending just before an unreadable page, nothing written past them.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "image/simd/IEASCII85Lines.h"
#include "image/simd/IEGreyRow24.h"
#include "image/simd/IESwapRB24.h"
#include "support/SimdLevels.h"

namespace {

std::vector<Byte> Random(std::mt19937& Rng, std::size_t N) {
  std::vector<Byte> b(N);
  for (Byte& x : b) x = Byte(Rng());
  return b;
}

struct TWeights {
  Cardinal R, G, B;
};

}  // namespace

TEST(IEGreyRow24, EachLevelEqualsThePlainLoopAndThePlainLoopTheFormula) {
  // Summing to 100 (the shuffles), to at most 257 (16-bit sums), beyond (32-bit sums), one channel alone.
  const TWeights weights[] = {{30, 59, 11}, {21, 71, 7}, {77, 150, 29}, {299, 587, 114}, {0, 0, 100}, {100, 0, 0}};
  std::mt19937 rng(74);
  TEdgePages pages(3 * 80);
  const std::vector<TIESimdLevel> levels = Levels();
  for (const TWeights& w : weights) {
    SCOPED_TRACE(testing::Message() << w.R << " " << w.G << " " << w.B);
    for (Integer width = 0; width <= 80; ++width) {
      const std::vector<Byte> source = Random(rng, 3 * std::size_t(width));
      std::vector<Byte> plain = source;
      IEGreyRow24Plain(plain.data(), width, w.R, w.G, w.B);
      for (Integer x = 0; x < width; ++x) {
        const Byte* s = &source[3 * std::size_t(x)];
        const Byte want = Byte((s[2] * w.R + s[1] * w.G + s[0] * w.B) / 100);
        ASSERT_EQ(plain[3 * std::size_t(x)], want) << width << " " << x;
        ASSERT_EQ(plain[3 * std::size_t(x) + 1], want);
        ASSERT_EQ(plain[3 * std::size_t(x) + 2], want);
      }
      for (const TIESimdLevel level : levels) {
        TIESimdLevelLimit limit(level);
        Byte* row = pages.AtEnd(3 * std::size_t(width));
        if (width > 0) std::memcpy(row, source.data(), source.size());
        IEGreyRow24(row, width, w.R, w.G, w.B, 0);
        ASSERT_EQ(std::vector<Byte>(row, row + 3 * width), plain) << LevelName(level) << " " << width;
      }
    }
  }
}

TEST(IECopySwapRB24, EachLevelSwapsEveryPixelAndTouchesNothingElse) {
  std::mt19937 rng(75);
  TEdgePages from(3 * 80), to(3 * 80 + 1);
  const std::vector<TIESimdLevel> levels = Levels();
  for (Integer width = 0; width <= 80; ++width) {
    const std::vector<Byte> source = Random(rng, 3 * std::size_t(width));
    std::vector<Byte> want = source;
    for (Integer x = 0; x < width; ++x) std::swap(want[3 * std::size_t(x)], want[3 * std::size_t(x) + 2]);
    auto check = [&](void (*Copy)(const Byte*, Byte*, Integer)) {
      Byte* s = from.AtEnd(source.size());
      if (width > 0) std::memcpy(s, source.data(), source.size());
      // A guard byte before the row catches a store in front of it; the page after, one past it.
      Byte* d = to.AtEnd(source.size());
      d[-1] = 0xA5;
      Copy(s, d, width);
      ASSERT_EQ(std::vector<Byte>(d, d + 3 * width), want) << width;
      ASSERT_EQ(d[-1], 0xA5) << width;
    };
    check(IECopySwapRB24Plain);
    for (const TIESimdLevel level : levels) {
      SCOPED_TRACE(LevelName(level));
      TIESimdLevelLimit limit(level);
      check(IECopySwapRB24);
    }
  }
}

namespace {
// A group of 4 bytes as its five digits plus 33, as the format defines them.
void Digits(const Byte* Group, Byte* Out) {
  Cardinal v = Cardinal(Group[0]) << 24 | Cardinal(Group[1]) << 16 | Cardinal(Group[2]) << 8 | Group[3];
  for (int i = 4; i >= 0; --i, v /= 85) Out[i] = Byte(v % 85 + 33);
}
}  // namespace

TEST(IEASCII85Lines, EachLevelWritesThePlainLinesAndStopsAtAZeroGroup) {
  std::mt19937 rng(76);
  constexpr Integer MaxLines = 5;
  TEdgePages pages(60 * MaxLines + 59);
  const std::vector<TIESimdLevel> levels = Levels();
  for (Integer count = 0; count <= 60 * MaxLines + 59; count += 7) {
    for (Integer zeroLine = -1; zeroLine < count / 60; ++zeroLine) {
      SCOPED_TRACE(testing::Message() << count << " bytes, zero group in line " << zeroLine);
      std::vector<Byte> source = Random(rng, std::size_t(count));
      for (std::size_t g = 0; g + 4 <= source.size(); g += 4)
        if (std::memcmp(&source[g], "\0\0\0\0", 4) == 0) source[g] = 1;
      if (zeroLine >= 0) std::memset(&source[60 * std::size_t(zeroLine) + 4 * (rng() % 15)], 0, 4);
      const Integer wantLines = zeroLine >= 0 ? zeroLine : count / 60;
      // The plain lines against the digits of each group; one spare byte past them.
      std::vector<Byte> plain(77 * std::size_t(wantLines) + 1, 0);
      ASSERT_EQ(IEASCII85LinesPlain(source.data(), count, plain.data()), wantLines);
      for (Integer l = 0; l < wantLines; ++l) {
        for (Integer g = 0; g < 15; ++g) {
          Byte d[5];
          Digits(&source[60 * std::size_t(l) + 4 * std::size_t(g)], d);
          ASSERT_EQ(std::memcmp(&plain[77 * std::size_t(l) + 5 * std::size_t(g)], d, 5), 0) << l << " " << g;
        }
        ASSERT_EQ(plain[77 * std::size_t(l) + 75], 13);
        ASSERT_EQ(plain[77 * std::size_t(l) + 76], 10);
      }
      plain.pop_back();
      for (const TIESimdLevel level : levels) {
        SCOPED_TRACE(LevelName(level));
        TIESimdLevelLimit limit(level);
        Byte* s = pages.AtEnd(source.size());
        if (count > 0) std::memcpy(s, source.data(), source.size());
        std::vector<Byte> text(77 * std::size_t(wantLines) + 1, 0);
        ASSERT_EQ(IEASCII85Lines(s, count, text.data()), wantLines);
        text.pop_back();
        ASSERT_EQ(text, plain);
      }
    }
  }
}
