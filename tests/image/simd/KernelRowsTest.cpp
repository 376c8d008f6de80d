// The wide convolution rows against the multiply-and-shift written out plainly: every row length up
// to 67 pixels (whole blocks of 32 bytes and the bytes left over), values from 0 to 255 on all nine
// places, results past 255 held there, nothing written past the row.
#include <gtest/gtest.h>

#include <vector>

#include "RowPaths.h"
#include "image/simd/KernelRows.h"

namespace {

struct TKernelCase {
  const char* Name;
  TKernelScale Scale;
};

// Box blurs with centre 1 and 50 (the editor's range) and the soften kernel; the last one's
// multiplier lets bright sums pass 255.
const TKernelCase KernelCases[] = {
    {"blur 1", {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 4, 7282}},
    {"blur 50", {{1, 1, 1, 1, 50, 1, 1, 1, 1}, 29, 1129}},
    {"soften", {{0, 0, 0, 0, 1, 1, 0, 1, 1}, 2, 16384}},
    {"past 255", {{3, 2, 1, 0, 7, 0, 1, 2, 3}, 0, 6000}},
};

int Expected(const Byte* U, const Byte* M, const Byte* D, int I, const TKernelScale& K) {
  const Byte* rows[3] = {U, M, D};
  int sum = K.Bias;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) sum += K.Weights[3 * r + c] * rows[r][I + 3 * (c - 1)];
  const int v = int((unsigned(sum) * K.Multiplier) >> 16);
  return v < 255 ? v : 255;
}

using TKernelPath = TRowPath;

std::vector<TKernelPath> KernelPaths() { return RowPaths(); }

// Three source rows of N bytes plus the 3 bytes each side that the kernel reads, and an output row
// with guard bytes around it.
struct TRows {
  std::vector<Byte> Rows[3], Out;
  static constexpr int Guard = 40;
  explicit TRows(int N) : Out(size_t(N + 2 * Guard), 0xA5) {
    for (auto& r : Rows) r.resize(size_t(N + 6));
  }
  const Byte* At(int R) const { return Rows[R].data() + 3; }
  Byte* Result() { return Out.data() + Guard; }
};

void Check(const TKernelPath& Path, const TKernelScale& K, TRows& T, int N) {
  RunAt(Path, KernelRow, T.At(0), T.At(1), T.At(2), N, K, T.Result());
  int wrong = 0;
  for (int i = 0; i < N && wrong < 5; ++i) {
    const int want = Expected(T.At(0), T.At(1), T.At(2), i, K);
    if (T.Result()[i] != want) {
      ADD_FAILURE() << "byte " << i << " of " << N << ": " << int(T.Result()[i]) << ", want " << want;
      ++wrong;
    }
  }
  for (int g = 0; g < TRows::Guard; ++g) {
    EXPECT_EQ(T.Out[size_t(g)], 0xA5) << "before the row";
    EXPECT_EQ(T.Out[size_t(TRows::Guard + N + g)], 0xA5) << "past the row";
  }
}

}  // namespace

TEST(KernelRowsTest, EveryLengthGivesThePlainValues) {
  unsigned s = 11;
  for (const TKernelCase& c : KernelCases)
    for (const TKernelPath& path : KernelPaths())
      for (int pixels = 1; pixels <= 67; ++pixels) {
        SCOPED_TRACE(std::string(c.Name) + " " + path.Name + " " + std::to_string(pixels) + " pixels");
        const int n = 3 * pixels;
        TRows rows(n);
        for (auto& r : rows.Rows)
          for (Byte& b : r) b = Byte((s = s * 1103515245u + 12345u) >> 23);
        Check(path, c.Scale, rows, n);
      }
}

// Each place of the kernel runs through all 256 values against different neighbours, and all nine
// at 0 and at 255 together.
TEST(KernelRowsTest, EveryValueOnEveryPlace) {
  constexpr int N = 256 * 9;
  for (const TKernelCase& c : KernelCases)
    for (const TKernelPath& path : KernelPaths()) {
      SCOPED_TRACE(std::string(c.Name) + " " + path.Name);
      for (int fill : {0, 255, -1}) {
        TRows rows(N);
        unsigned s = 5;
        for (int r = 0; r < 3; ++r)
          for (size_t i = 0; i < rows.Rows[r].size(); ++i)
            rows.Rows[r][i] = fill >= 0 ? Byte(fill) : Byte((s = s * 1103515245u + 12345u) >> 23);
        for (int i = 0; i < N; ++i) {
          const int place = i / 256;  // row place / 3, column place % 3
          rows.Rows[place / 3][size_t(i + 3 + 3 * (place % 3 - 1))] = Byte(i);
        }
        Check(path, c.Scale, rows, N);
      }
    }
}
