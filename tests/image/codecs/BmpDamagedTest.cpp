// Damaged BMP files: each must end with the aborting flag set, without reading or writing outside
// a buffer (the fuzz target checks the same under AddressSanitizer) and without huge allocations.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "CodecTestKit.h"
#include "image/codecs/bmp/BmpCodec.h"
#include "image/model/mask/TIEMask.h"

namespace {

// A valid 8-bit, 4 x 2, 40-byte-header file with a 4-entry palette (colours used 4).
TBytes GoodFile(int Bits = 8, int Compression = 0) {
  // 14 bytes of file header and 40 of info header, all zero until filled in below.
  TBytes f(54);
  auto put32 = [&](size_t at, Cardinal v) { std::memcpy(&f[at], &v, 4); };
  f[0] = 'B', f[1] = 'M';
  put32(14, 40);
  put32(18, 4);
  put32(22, 2);
  f[26] = 1;
  f[28] = Byte(Bits);
  put32(30, Cardinal(Compression));
  // Only depths up to 8 bits carry a palette, so at 16 and 24 bits the pixel data starts right at
  // byte 54.
  const int colours = Bits <= 8 ? 4 : 0;
  put32(46, Cardinal(colours));
  for (int i = 0; i < colours * 4; ++i) f.push_back(Byte(i * 13));
  // Written once the palette is in, because the pixels start at the current end: 54 + 4 * 4 = 70
  // with a palette.
  put32(10, Cardinal(f.size()));
  if (Compression == 1) {
    // Two runs of four pixels, with index 1 and then index 2. The pair 0, 0 ends the line between
    // them and 0, 1 ends the picture.
    for (Byte b : {4, 1, 0, 0, 4, 2, 0, 1}) f.push_back(b);
  } else {
    // Rows are padded to a multiple of 4 bytes: four pixels take 4 bytes at 4 or 8 bits and 12
    // bytes at 24 bits.
    const int rowLen = (4 * Bits + 31) / 32 * 4;
    // Values 0 to 3 stay within the four palette colours, both as 8-bit indexes and as pairs of
    // 4-bit ones.
    for (int i = 0; i < rowLen * 2; ++i) f.push_back(Byte(i % 4));
  }
  put32(2, Cardinal(f.size()));
  return f;
}

void Put32(TBytes& F, size_t At, Cardinal V) { std::memcpy(&F[At], &V, 4); }

struct TDamage {
  const char* Name;
  // Builds the damaged bytes when the test runs, so the table itself holds no files.
  std::function<TBytes()> Make;
};

// ctest and failure messages name the case instead of printing its bytes.
void PrintTo(const TDamage& Case, std::ostream* Out) { *Out << Case.Name; }

// Offsets and cuts depend on the layout made by GoodFile. The plain 8-bit file has 78 bytes: 54 of
// headers, 16 of palette and 8 of rows, so a cut at 60 falls inside the palette. A change to
// GoodFile can move a case away from the part its name tells.
const TDamage Damages[] = {
    {"empty", [] { return TBytes{}; }},
    {"not BM", [] { auto f = GoodFile(); f[0] = 'X'; return f; }},
    {"cut in the file header", [] { auto f = GoodFile(); f.resize(10); return f; }},
    {"cut in the info header", [] { auto f = GoodFile(); f.resize(30); return f; }},
    {"cut in the palette", [] { auto f = GoodFile(); f.resize(60); return f; }},
    {"cut in the rows", [] { auto f = GoodFile(); f.resize(f.size() - 5); return f; }},
    {"cut in the rows, 24 bits", [] { auto f = GoodFile(24); f.resize(f.size() - 7); return f; }},
    {"cut in the RLE data", [] { auto f = GoodFile(8, 1); f.resize(f.size() - 4); return f; }},
    {"header size 0", [] { auto f = GoodFile(); Put32(f, 14, 0); return f; }},
    {"header size beyond the file", [] { auto f = GoodFile(); Put32(f, 14, 0x7FFFFFF0); return f; }},
    {"huge width", [] { auto f = GoodFile(24); Put32(f, 18, 0x7FFFFFFF); return f; }},
    {"huge height", [] { auto f = GoodFile(24); Put32(f, 22, 0x40000000); return f; }},
    {"width times height beyond 64 bits",
     [] { auto f = GoodFile(24); Put32(f, 18, 0x7FFFFFFF); Put32(f, 22, 0x7FFFFFFF); f[28] = 32; return f; }},
    {"most negative height", [] { auto f = GoodFile(24); Put32(f, 22, 0x80000000); return f; }},
    {"negative width", [] { auto f = GoodFile(24); Put32(f, 18, 0xFFFFFFF0); return f; }},
    {"huge RLE image", [] { auto f = GoodFile(8, 1); Put32(f, 18, 60000); Put32(f, 22, 60000); return f; }},
    {"pixel offset beyond the file", [] { auto f = GoodFile(); Put32(f, 10, 0x10000000); return f; }},
    {"palette index beyond colours used", [] { auto f = GoodFile(); f[f.size() - 1] = 200; return f; }},
    {"RLE index beyond colours used", [] { auto f = GoodFile(8, 1); f[f.size() - 3] = 9; return f; }},
    {"4-bit index beyond colours used", [] { auto f = GoodFile(4); f[f.size() - 8] = 0x7F; return f; }},
    {"unknown bit count", [] { auto f = GoodFile(24); f[28] = 7; return f; }},
    {"unknown compression for 8 bits", [] { auto f = GoodFile(); f[30] = 9; return f; }},
    {"16 bits with empty masks", [] { auto f = GoodFile(16, 3); std::fill(f.begin() + 54, f.begin() + 66, 0); return f; }},
};

class BmpDamaged : public ::testing::TestWithParam<TDamage> {};

TEST_P(BmpDamaged, FailsCleanly) {
  const TBytes f = GetParam().Make();
  TIEBitmap bmp;
  TIOParamsVals params;
  std::unique_ptr<TIEMask> mask;
  const TReadResult r = RunReader(f, [&](TStream& s, TIEIOProgressRec& p) {
    ReadBmpStream(s, bmp, params, p, {.AlphaMask = &mask});
  });
  EXPECT_TRUE(r.Aborted) << GetParam().Name;
  // A small bound instead of zero, since a file cut in its rows may fail after its tiny image has
  // been allocated.
  EXPECT_LE(bmp.GetImageSize(), 1024) << "no large allocation for " << GetParam().Name;
}

INSTANTIATE_TEST_SUITE_P(Table, BmpDamaged, ::testing::ValuesIn(Damages), [](const auto& Info) {
  std::string n = Info.param.Name;
  // GoogleTest accepts only letters, digits and underscores in these names, so "cut in the rows,
  // 24 bits" becomes "cut_in_the_rows__24_bits". Two names must not become equal through this.
  for (auto& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

// The counterpart of the table: if these files did not read, a damaged one could abort because of
// GoodFile itself and not because of its damage.
TEST(BmpDamaged, TheUndamagedFilesRead) {
  for (auto [bits, comp] : {std::pair{8, 0}, {8, 1}, {4, 0}, {24, 0}}) {
    TIEBitmap bmp;
    TIOParamsVals params;
    EXPECT_FALSE(RunReader(GoodFile(bits, comp), [&](TStream& s, TIEIOProgressRec& p) {
      ReadBmpStream(s, bmp, params, p);
    }).Aborted) << bits << " " << comp;
  }
}

}  // namespace
