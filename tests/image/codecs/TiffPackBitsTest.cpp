// PackBits rows for TIFF strips: the exact coding of runs and literal groups at their limits, and
// strips that libtiff decodes to the source bytes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "TiffTestKit.h"
#include "image/codecs/tiff/TiffPackBits.h"

namespace {

// TIFFPackBitsRow appends to its output, so each call starts from an empty buffer.
TBytes TiffPackBitsPack(const TBytes& Row) {
  TBytes out;
  TIFFPackBitsRow(Row.data(), Integer(Row.size()), out);
  return out;
}

TBytes Repeat(Byte B, std::size_t N) { return TBytes(N, B); }
TBytes Join(std::initializer_list<TBytes> Parts) {
  TBytes out;
  for (const TBytes& p : Parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Neighbours differ by 7 modulo 256 (1, 8, 15, ...), so no two adjacent bytes are equal and the
// coder finds no run.
TBytes Ramp(std::size_t N) {
  TBytes out(N);
  for (std::size_t i = 0; i < N; ++i) out[i] = Byte(i * 7 + 1);
  return out;
}

TEST(TiffPackBits, RunsAndLiteralGroupsAtTheirLimits) {
  const TBytes ramp = Ramp(130);
  const TBytes first(ramp.begin(), ramp.begin() + 128), last(ramp.begin() + 128, ramp.end());
  // A literal group starts with its length less 1, a run with 257 less its length: 4 equal bytes
  // give 0xFD (253), 128 give 0x81 (129). Both stop at 128, so the 2 bytes left of 130 form a
  // literal group.
  const struct {
    const char* Name;
    TBytes Row, Coded;
  } cases[] = {
      {"run of 4 then literals", {9, 9, 9, 9, 1, 2}, {0xFD, 9, 1, 1, 2}},
      {"3 equal bytes stay literal", {5, 5, 5, 1}, {3, 5, 5, 5, 1}},
      {"literals flushed before a run", {1, 2, 7, 7, 7, 7, 7}, {1, 1, 2, 0xFC, 7}},
      {"run of 130 is 128 and 2 literals", Repeat(3, 130), {0x81, 3, 1, 3, 3}},
      {"130 literals are 128 and 2", ramp, Join({{127}, first, {1}, last})},
      {"one byte", {42}, {0, 42}},
      {"empty", {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(TiffPackBitsPack(c.Row), c.Coded) << c.Name;
}

TEST(TiffPackBits, LibtiffDecodesOurStrip) {
  RequireTools({"tiffcp"});
  TScratchDir dir;
  const Integer w = 301, h = 29;
  std::mt19937 rng(3);
  TBytes plain, strip;
  for (Integer y = 0; y < h; ++y) {
    TBytes row;
    while (Integer(row.size()) < w) {
      // Odd rows get runs of up to 200, past the 128 limit; even rows get 1 to 5, around the
      // shortest coded run.
      const std::size_t n = 1 + rng() % (y % 2 ? 200 : 5);
      row.insert(row.end(), n, Byte(rng()));
    }
    // The last run may overshoot the width.
    row.resize(std::size_t(w));
    plain.insert(plain.end(), row.begin(), row.end());
    // Rows are coded one by one into the same strip, so no run crosses a row's end.
    TIFFPackBitsRow(row.data(), w, strip);
  }
  WriteFile(dir / "pb.tif", StripImage(w, h, 1, 8, 1, 32773, strip).Bytes());
  // libtiff undoes the PackBits here, so ReadTiff sees only uncompressed data.
  ASSERT_TRUE(Sh("tiffcp -c none '" + dir / "pb.tif" + "' '" + dir / "none.tif" + "'"));
  TIEBitmap bmp;
  TIOParamsVals params;
  ASSERT_FALSE(ReadTiff(ReadFile(dir / "none.tif"), bmp, params).Result.Aborted);
  TBytes grey;
  for (Byte v : plain) grey.insert(grey.end(), {v, v, v});
  EXPECT_TRUE(SameRGB(grey, ImageRGB(bmp), w));
}

}  // namespace
