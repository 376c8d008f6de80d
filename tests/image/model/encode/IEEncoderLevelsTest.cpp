// The row kernels of the PostScript colour pages at every vector level this processor has, against
// plain loops and coders: odd widths, runs and literals around the coders' word and token limits,
// data ending at an unreadable page.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "image/model/encode/IEEncoders.h"
#include "image/simd/IESplit24.h"
#include "support/PlainCoders.h"
#include "support/SimdLevels.h"

TEST(IEEncoderLevels, SplitTakesEachPixelsChannelsAndWritesOnlyTheRow) {
  std::mt19937 rng(3);
  TEdgePages pages(3 * 200);
  for (const TIESimdLevel level : Levels()) {
    TIESimdLevelLimit limit(level);
    SCOPED_TRACE(LevelName(level));
    for (Integer width = 0; width <= 200; ++width) {
      Byte* row = pages.AtEnd(3 * std::size_t(width));
      for (Integer i = 0; i < 3 * width; ++i) row[i] = Byte(rng());
      // One guard byte after each channel catches a store past the width.
      std::vector<Byte> red(std::size_t(width) + 1, 0xA5), green = red, blue = red;
      IESplit24(row, width, red.data(), green.data(), blue.data());
      for (Integer x = 0; x < width; ++x) {
        ASSERT_EQ(red[x], row[3 * x + 2]) << width << " " << x;
        ASSERT_EQ(green[x], row[3 * x + 1]) << width << " " << x;
        ASSERT_EQ(blue[x], row[3 * x]) << width << " " << x;
      }
      ASSERT_EQ(red[width], 0xA5);
      ASSERT_EQ(green[width], 0xA5);
      ASSERT_EQ(blue[width], 0xA5);
    }
  }
}

namespace {
// Stretches of random lengths (up to 300, across the coders' 64-byte words and the 128-byte
// token limit) of runs, literals, equal pairs and noise with short runs.
std::vector<Byte> Stretches(std::size_t N, std::mt19937& Rng) {
  std::vector<Byte> d;
  while (d.size() < N) {
    const std::size_t length = 1 + Rng() % (Rng() % 4 ? 40 : 300);
    const unsigned kind = Rng() % 4;
    const Byte value = Byte(Rng() % 3);
    for (std::size_t i = 0; i < length && d.size() < N; ++i) {
      switch (kind) {
        case 0: d.push_back(value); break;
        case 1: d.push_back(Byte(i % 251 + 3)); break;
        case 2: d.push_back(Byte(i / 2 % 3)); break;
        default: d.push_back(Rng() % 4 ? Byte(Rng() % 3) : (d.empty() ? 0 : d.back())); break;
      }
    }
  }
  return d;
}
}  // namespace

// The run-length coder and its count at each level byte for byte as the plain coder, with the
// source ending at an unreadable page and the codes filling their room up to one.
TEST(IEEncoderLevels, PackBitsAsThePlainCoder) {
  std::mt19937 rng(17);
  std::vector<std::vector<Byte>> inputs;
  for (std::size_t n = 0; n <= 400; ++n) inputs.push_back(Stretches(n, rng));
  for (int round = 0; round < 300; ++round) inputs.push_back(Stretches(rng() % 6000, rng));
  // Runs and literals of 64 to 128 bytes, none split: tokens that reach two words on.
  for (int round = 0; round < 200; ++round) {
    std::vector<Byte> d;
    for (std::size_t n = 1 + rng() % 3000; d.size() < n;) {
      const std::size_t length = 64 + rng() % 64;
      const Byte value = Byte(rng());
      for (std::size_t i = 0; i < length; ++i) d.push_back(round % 2 ? value : Byte(value + i));
      d.push_back(Byte(value + 128));
    }
    inputs.push_back(d);
  }
  for (const std::size_t n : {127u, 128u, 129u, 191u, 192u, 193u, 256u, 257u, 1000u}) {
    inputs.push_back(std::vector<Byte>(n, 5));
    std::vector<Byte> literal(n), abb(n);
    for (std::size_t i = 0; i < n; ++i) {
      literal[i] = Byte(i % 251);
      abb[i] = i % 3 ? 'B' : 'A';  // the worst case fills the room
    }
    inputs.insert(inputs.end(), {literal, abb});
    // A run or an equal pair at every place around the 128-byte literal limit.
    for (std::size_t at = 120; at < 136 && at + 2 <= n; ++at) {
      std::vector<Byte> split = literal;
      split[at + 1] = split[at];
      inputs.push_back(split);
      split[at - 1] = split[at];
      inputs.push_back(split);
    }
  }
  TEdgePages source(6000), codes(IEPackBitsRoom(6000));
  for (const TIESimdLevel level : Levels()) {
    TIESimdLevelLimit limit(level);
    SCOPED_TRACE(LevelName(level));
    for (const std::vector<Byte>& in : inputs) {
      const Integer n = Integer(in.size());
      Byte* s = source.AtEnd(in.size());
      std::copy(in.begin(), in.end(), s);
      const std::vector<Byte> plain = PlainPackBits(in);
      Byte* d = codes.AtEnd(std::size_t(IEPackBitsRoom(n)));
      const Integer written = IEPackBitsEncode(s, n, d);
      ASSERT_EQ(std::vector<Byte>(d, d + written), plain) << n;
      ASSERT_EQ(IEPackBitsLength(s, n), Integer(plain.size())) << n;
    }
  }
}

// ASCII85 at each level byte for byte as the plain coder: lengths around whole lines of 60 bytes,
// zero groups in every place of a line, the source ending at an unreadable page and the text
// filling its room up to one.
TEST(IEEncoderLevels, ASCII85AsThePlainCoder) {
  std::mt19937 rng(29);
  std::vector<std::vector<Byte>> inputs;
  const auto noise = [&](std::size_t n) {
    std::vector<Byte> d(n);
    for (Byte& b : d) b = Byte(rng() % 4 ? rng() : 0);  // zero bytes but hardly a zero group
    return d;
  };
  for (std::size_t n = 1; n <= 400; ++n) inputs.push_back(noise(n));
  for (int round = 0; round < 100; ++round) inputs.push_back(noise(1 + rng() % 5000));
  for (std::size_t at = 0; at < 200; at += 4) {
    std::vector<Byte> zero = noise(240 + rng() % 8);
    std::fill_n(zero.begin() + std::ptrdiff_t(at), 4, Byte(0));
    inputs.push_back(zero);
  }
  // Groups whose digits take every value: 0 to 84 in each place, the largest group, small ones.
  std::vector<Byte> edges;
  for (const Cardinal v : {0xFFFFFFFFu, 1u, 84u, 85u, 7224u, 7225u, 52200624u, 52200625u, 0x80000000u, 0xFFFFFFFEu})
    for (int k = 3; k >= 0; --k) edges.push_back(Byte(v >> (8 * k)));
  for (Cardinal v = 1; edges.size() < 4 * 2000; v = v * 2654435761u + 977)
    for (int k = 3; k >= 0; --k) edges.push_back(Byte(v >> (8 * k)));
  inputs.push_back(edges);
  TEdgePages source(8000), text(std::size_t(IEASCII85Room(8000)));
  for (const TIESimdLevel level : Levels()) {
    TIESimdLevelLimit limit(level);
    SCOPED_TRACE(LevelName(level));
    for (const std::vector<Byte>& in : inputs) {
      const Integer n = Integer(in.size());
      const std::vector<Byte> plain = PlainASCII85(in);
      const Byte* s = source.AtEnd(in.size());
      std::copy(in.begin(), in.end(), source.AtEnd(in.size()));
      Byte* const start = text.AtEnd(std::size_t(IEASCII85Room(n)));
      Byte* d = start;
      Integer counter = 0;
      const Integer written = IEASCII85Encode(s, n, d, counter);
      ASSERT_EQ(std::vector<Byte>(start, start + written), plain) << n;
      ASSERT_EQ(d, start + written);
      ASSERT_EQ(s, source.AtEnd(0));
      // The characters of the groups alone: without the line breaks and the end mark.
      ASSERT_EQ(counter, written - 2 * Integer(std::count(plain.begin(), plain.end(), Byte(10))) - 2) << n;
    }
  }
}
