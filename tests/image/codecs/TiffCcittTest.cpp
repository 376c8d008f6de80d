// The fax decoders on bit strings written by hand: make-up codes, ends of line, data of zeros, fill
// order 2, and one- and two-dimensional rows that are damaged: no code, runs or changes past the
// row, an end of line before the row is whole or in Group 4 data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/codecs/tiff/TiffCcitt.h"
#include "image/model/core/IEBitUtils.h"

namespace {

using TTiffCcittBytes = std::vector<Byte>;

// "0101 1..." as bytes, most significant bit first, padded with zeros.
TTiffCcittBytes Bits(const std::string& Text) {
  TTiffCcittBytes out;
  Integer n = 0;
  for (char c : Text) {
    if (c != '0' && c != '1') continue;
    if (n % 8 == 0) out.push_back(0);
    if (c == '1') out.back() = Byte(out.back() | (0x80 >> (n % 8)));
    ++n;
  }
  return out;
}

TEST(TiffCcitt, ModifiedHuffmanRowOfMakeUpAndTerminatingCodes) {
  // White 1728 (make-up) then white 0: a whole white fax row in 17 bits.
  TTiffCcittBytes row(216, 0);
  const TTiffCcittBytes data = Bits("010011011 00110101");
  EXPECT_EQ(CcittDecodeMHRow(row.data(), data.data(), Integer(data.size()), 1728, 1), 3);
  for (Byte b : row) EXPECT_EQ(b, 0xFF);
  // White 3, black 2, white 3: 1000 11 1000.
  TTiffCcittBytes small(1, 0);
  const TTiffCcittBytes runs = Bits("1000 11 1000");
  CcittDecodeMHRow(small.data(), runs.data(), Integer(runs.size()), 8, 1);
  EXPECT_EQ(small[0], 0xE7);
}

TEST(TiffCcitt, EndOfLineBeforeTheRowIsSkippedAndInsideItEndsIt) {
  TTiffCcittBytes row(1, 0);
  // EOL, white 2, then EOL where the black run is due: the rest of the row is black, and the row
  // is damaged (libtiff: a premature end of line).
  const TTiffCcittBytes data = Bits("000000000001 0111 000000000001");
  bool damaged = false;
  const Cardinal end = CcittDecodeRow1D(row.data(), data.data(), Integer(data.size()), 8, 0, 1, &damaged);
  EXPECT_EQ(row[0], 0xC0);
  EXPECT_EQ(end, 12u + 4);  // the second end of line is left for the next row
  EXPECT_TRUE(damaged);
  // White 2, black 3, then an EOL in the white run: the rest stays white.
  const TTiffCcittBytes white = Bits("0111 10 000000000001");
  CcittDecodeRow1D(row.data(), white.data(), Integer(white.size()), 8, 0, 1, &damaged);
  EXPECT_EQ(row[0], 0xC7);
  EXPECT_TRUE(damaged);
}

// One-dimensional rows of 8 pixels worked by hand (white 3 is 1000, white 2 0111, white 0
// 00110101, black 2 11, black 4 011): Group 3 rows after fill and their end of line, and modified
// Huffman rows, which hold no end of line. A row is damaged as libtiff warns of it: a bad code
// word, a premature end of line (or two of them before a row), a line length mismatch.
TEST(TiffCcitt, OneDimensionalRowsAndTheirDamage) {
  const struct {
    const char* Name;
    std::string Bits;
    bool ModifiedHuffman;
    Byte Row;  // when not damaged
    bool Damaged;
  } cases[] = {
      {"white 3, black 2, white 3", "000000000001 1000 11 1000", false, 0xE7, false},
      {"fill before the end of line", "0000 000000000001 1000 11 1000", false, 0xE7, false},
      {"no end of line at all", "1000 11 1000", false, 0xE7, false},
      {"runs past the row", "000000000001 1000 011 1000", false, 0, true},
      {"bits that start no code", "000000000001 0111 000000001 1000", false, 0, true},
      {"two ends of line before the row", "000000000001 000000000001 1000 11 1000", false, 0, true},
      {"white 0, black 8", "000000000001 00110101 000101", false, 0x00, false},
      {"modified Huffman", "1000 11 1000", true, 0xE7, false},
      {"an end of line in modified Huffman", "000000000001 1000 11 1000", true, 0, true},
      {"modified Huffman past the row", "1000 011 1000", true, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTiffCcittBytes row = {0, 0x5A};  // the second byte guards the row
    const TTiffCcittBytes data = Bits(c.Bits);
    bool damaged = !c.Damaged;
    if (c.ModifiedHuffman) CcittDecodeMHRow(row.data(), data.data(), Integer(data.size()), 8, 1, &damaged);
    else CcittDecodeRow1D(row.data(), data.data(), Integer(data.size()), 8, 0, 1, &damaged);
    EXPECT_EQ(damaged, c.Damaged);
    EXPECT_EQ(row[1], 0x5A);
    if (!c.Damaged) {
      EXPECT_EQ(row[0], c.Row);
    }
  }
}

TEST(TiffCcitt, DataOfZerosLeavesTheRowWhite) {
  TTiffCcittBytes row(4, 0);
  const TTiffCcittBytes zeros(6, 0);
  EXPECT_EQ(CcittDecodeRow1D(row.data(), zeros.data(), 6, 32, 0, 1), 48u);
  for (Byte b : row) EXPECT_EQ(b, 0xFF);
  EXPECT_EQ(CcittDecodeCode(zeros.data(), 6, 0, 1, 0), 128);
  EXPECT_EQ(CcittDecodeCode(zeros.data(), 6, 48, 1, 0), 127);
}

TEST(TiffCcitt, FillOrderTwoReadsReversedBytes) {
  TTiffCcittBytes data = Bits("1000 11 1000"), reversed = data;
  for (Byte& b : reversed) IEReverseBitsByte(b);
  TTiffCcittBytes a(1, 0), b(1, 0);
  CcittDecodeRow1D(a.data(), data.data(), Integer(data.size()), 8, 0, 1);
  CcittDecodeRow1D(b.data(), reversed.data(), Integer(reversed.size()), 8, 0, 2);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a[0], 0xE7);
}

TEST(TiffCcitt, TwoDimensionalRowsAndTheirDamage) {
  // Rows of 8 against a reference (0xE0: white 3, black 5); the rows worked by hand.
  const struct {
    const char* Name;
    std::string Bits;
    Byte Reference;
    bool EolAware;
    Byte Row;  // when not damaged
    bool Damaged;
  } cases[] = {
      {"V0 twice: the reference's changes", "1 1", 0xE0, false, 0xE0, false},
      {"VR3 past the row's end", "1 0000011", 0xE0, false, 0, true},
      {"horizontal white 2, black 4, V0 to the end", "001 0111 011 1", 0xFF, false, 0xC3, false},
      {"horizontal white 2, black 7: past the end", "001 0111 00011", 0xFF, false, 0, true},
      {"horizontal without its second run", "001 0111", 0xFF, false, 0, true},
      {"bits that start no code", "00000000 00000000", 0xE0, false, 0, true},
      {"no code in Group 3 either", "00000000 00000000", 0xE0, true, 0, true},
      {"Group 4 data ended by an end of line", "000000000001 1 1", 0xE0, false, 0, true},
      {"Group 3: end of line, tag 0, two-dimensional", "000000000001 0 1 1", 0xE0, true, 0xE0, false},
      {"Group 3 row ended by an end of line", "1 000000000001", 0xE0, true, 0, true},
      {"the same end of line inside Group 4 data", "1 000000000001", 0xE0, false, 0, true},
      {"a pass past the reference's last change", "0001", 0xE0, false, 0, true},
      {"VL3 left of the last change", "1 0000010", 0xE7, false, 0, true},
      {"Group 3: end of line, tag 1, one-dimensional", "000000000001 1 1000 11 1000", 0xE0, true, 0xE7, false},
      {"a one-dimensional row ended by an end of line", "000000000001 1 0111 000000000001", 0xE0, true, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTiffCcittBytes reference = {c.Reference};
    TTiffCcittBytes row = {0, 0x5A};  // the second byte guards the row
    const TTiffCcittBytes data = Bits(c.Bits);
    bool damaged = !c.Damaged;
    CcittDecodeRow2D(row.data(), data.data(), Integer(data.size()), 8, reference.data(), 0, 1, c.EolAware, &damaged);
    EXPECT_EQ(damaged, c.Damaged);
    EXPECT_EQ(row[1], 0x5A);
    if (!c.Damaged) {
      EXPECT_EQ(row[0], c.Row);
      EXPECT_EQ(reference[0], c.Row);
    }
  }
}

}  // namespace
