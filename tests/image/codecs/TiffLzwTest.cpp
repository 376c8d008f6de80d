// The TIFF LZW decoder on code streams packed by hand: the string-plus-first-byte case, clear codes,
// streams that do not start with a clear code, codes beyond the table and data that ends early.
#include <gtest/gtest.h>

#include <vector>

#include "image/codecs/tiff/TiffLzw.h"

namespace {

using TTiffLzwBytes = std::vector<Byte>;

// Codes packed most significant bit first, 9 bits wide growing as the decoder's table does (one
// code early), assuming each code after the first adds one entry.
TTiffLzwBytes TiffLzwPack(const std::vector<Integer>& Codes) {
  TTiffLzwBytes out;
  Cardinal acc = 0;
  Integer bits = 0, width = 9, next = 258;
  bool first = true;
  for (Integer c : Codes) {
    acc = (acc << width) | Cardinal(c);
    bits += width;
    while (bits >= 8) {
      out.push_back(Byte(acc >> (bits - 8)));
      bits -= 8;
    }
    if (c == 256) {
      width = 9, next = 258, first = true;
      continue;
    }
    if (!first) ++next;
    first = false;
    if (next == 511) width = 10;
    else if (next == 1023) width = 11;
    else if (next == 2047) width = 12;
  }
  if (bits > 0) out.push_back(Byte(acc << (8 - bits)));
  return out;
}

// Every row of RowLength bytes the stream gives, until the decoder answers nil.
std::vector<TTiffLzwBytes> Rows(const TTiffLzwBytes& Data, Integer RowLength, Integer Max = 100) {
  std::vector<TTiffLzwBytes> rows;
  TTiffLzwDecoder* state = nullptr;
  for (Integer i = 0; i < Max; ++i) {
    const Byte* row = TiffLzwDecode(Data.data(), Integer(Data.size()), RowLength, state);
    if (!row) break;
    rows.emplace_back(row, row + RowLength);
  }
  TiffLzwDecode(nullptr, 0, 0, state);
  EXPECT_EQ(state, nullptr);
  return rows;
}

TEST(TiffLzw, StringPlusItsFirstByte) {
  // a, then 258 = "aa" before it is in the table, then 259 = "aaa".
  const auto rows = Rows(TiffLzwPack({256, 'a', 258, 259, 257}), 6);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], TTiffLzwBytes(6, 'a'));
}

TEST(TiffLzw, RowsShorterThanTheStrings) {
  // One code gives 4 bytes; rows of 1 byte come out one after another.
  const auto rows = Rows(TiffLzwPack({256, 'x', 258, 259, 'y', 257}), 1);
  ASSERT_EQ(rows.size(), 7u);
  for (Integer i = 0; i < 6; ++i) EXPECT_EQ(rows[std::size_t(i)][0], 'x');
  EXPECT_EQ(rows[6][0], 'y');
}

TEST(TiffLzw, ClearCodeRestartsTheTable) {
  // Enough distinct pairs to widen the codes to 10 bits, a clear, then 9-bit codes again.
  std::vector<Integer> codes = {256};
  TTiffLzwBytes expected;
  for (Integer i = 0; i < 300; ++i) {
    codes.push_back(i % 256);
    expected.push_back(Byte(i % 256));
  }
  codes.push_back(256);
  codes.push_back('q');
  codes.push_back(258);
  codes.push_back(257);
  for (Byte b : {'q', 'q', 'q'}) expected.push_back(b);
  const auto rows = Rows(TiffLzwPack(codes), Integer(expected.size()));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], expected);
}

TEST(TiffLzw, StreamWithoutLeadingClearAddsNoBogusEntry) {
  // Without the clear the first code adds nothing: 258 is then "ab", not a string made of nothing.
  const auto rows = Rows(TiffLzwPack({'a', 'b', 258, 257}), 4);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (TTiffLzwBytes{'a', 'b', 'a', 'b'}));
}

TEST(TiffLzw, CodesBeyondTheTableAreRefused) {
  // After "a" the next free code is 258: 259 cannot be decoded.
  EXPECT_TRUE(Rows(TiffLzwPack({256, 'a', 259, 257}), 2).empty());
  // A first code that is not a byte.
  EXPECT_TRUE(Rows(TiffLzwPack({256, 300, 257}), 1).empty());
}

TEST(TiffLzw, DataThatEndsBeforeTheRowFails) {
  EXPECT_TRUE(Rows(TiffLzwPack({256, 'a', 'b', 257}), 3).empty());
  // No end code: the data's last whole code is read, never a byte beyond it.
  const TTiffLzwBytes cut = TiffLzwPack({256, 'a', 'b', 'c'});
  EXPECT_EQ(Rows(cut, 3).size(), 1u);
  EXPECT_TRUE(Rows(TTiffLzwBytes(cut.begin(), cut.end() - 1), 3).empty());
  EXPECT_TRUE(Rows({}, 1).empty());
}

}  // namespace
