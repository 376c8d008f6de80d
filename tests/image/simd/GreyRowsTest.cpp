// The wide grey rows against the plain formulas: every blue, green and red value, and every row
// width up to 67 pixels (whole blocks of 16 and the pixels left over), nothing written past the row.
#include <gtest/gtest.h>

#include <vector>

#include "RowPaths.h"
#include "image/simd/GreyRows.h"

namespace {

struct TGreyCase {
  const char* Name;
  const TGreyWeights& Weights;
  int (*Level)(int B, int G, int R);
};

const TGreyCase GreyCases[] = {
    {"thirds", GreyThirds, [](int B, int G, int R) { return (B + G + R) / 3; }},
    {"eye2", GreyEye2, [](int B, int G, int R) { return (11 * R + 16 * G + 5 * B) >> 5; }},
};

using TGreyPath = TRowPath;

std::vector<TGreyPath> GreyPaths() { return RowPaths(); }

}  // namespace

TEST(GreyRowsTest, EveryChannelValueGivesThePlainLevel) {
  constexpr int W = 65536;  // blue and green run through all their values, one red per row
  for (const TGreyCase& c : GreyCases)
    for (const TGreyPath& path : GreyPaths()) {
      SCOPED_TRACE(std::string(c.Name) + " " + path.Name);
      int wrong = 0;
      std::vector<Byte> row(3 * W);
      for (int r = 0; r < 256; ++r) {
        for (int i = 0; i < W; ++i) row[3 * size_t(i)] = Byte(i), row[3 * size_t(i) + 1] = Byte(i >> 8), row[3 * size_t(i) + 2] = Byte(r);
        RunAt(path, GreyRow, row.data(), W, c.Weights);
        for (int i = 0; i < W && wrong < 5; ++i) {
          const int want = c.Level(i & 255, i >> 8, r);
          const Byte* p = &row[3 * size_t(i)];
          if (p[0] != want || p[1] != want || p[2] != want) {
            ADD_FAILURE() << "blue " << (i & 255) << " green " << (i >> 8) << " red " << r << ": " << int(p[0]) << " "
                          << int(p[1]) << " " << int(p[2]) << ", want " << want;
            ++wrong;
          }
        }
      }
    }
}

TEST(GreyRowsTest, EveryWidthUpTo67StaysInsideItsRow) {
  constexpr int Guard = 64;
  unsigned s = 7;
  for (const TGreyCase& c : GreyCases)
    for (const TGreyPath& path : GreyPaths())
      for (int w = 1; w <= 67; ++w) {
        SCOPED_TRACE(std::string(c.Name) + " " + path.Name + " width " + std::to_string(w));
        std::vector<Byte> buffer(size_t(3 * w + 2 * Guard));
        for (Byte& b : buffer) b = Byte((s = s * 1103515245u + 12345u) >> 23);
        std::vector<Byte> want = buffer;
        for (int x = 0; x < w; ++x) {
          Byte* p = &want[size_t(Guard + 3 * x)];
          p[0] = p[1] = p[2] = Byte(c.Level(p[0], p[1], p[2]));
        }
        RunAt(path, GreyRow, buffer.data() + Guard, w, c.Weights);
        EXPECT_EQ(buffer, want);
      }
}
