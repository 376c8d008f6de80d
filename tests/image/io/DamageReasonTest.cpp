// Files of the tools, damaged the way copies and disks damage them, fail their load with the
// reason of their cause: cut short where the file ends, damaged where the data end or break by
// their own structure while the file goes on. ImageMagick's complaint on each copy says that it is
// damaged at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "EveryReaderFixture.h"
#include "image/codecs/IECodecIO.h"
#include "image/io/TIEImageIO.h"
#include "support/FileBytes.h"

namespace {

using TDamageBytes = std::vector<Byte>;

struct TDamageCase {
  const char* Name;
  const char* Make;  // the command that makes src.* into the file, in the corpus folder
  const char* File;
  std::function<void(TDamageBytes&)> Damage;
  TIEAbortKind Kind;
  bool AtEnd;  // the reason's byte is the file's length
};

// Cuts a little-endian TIFF of tiffcp, whose directory stands at the end, Into bytes into the
// values that follow the directory's entries.
void CutIntoDirectoryValues(TDamageBytes& B, Integer Into) {
  const Cardinal at = IEGetLE32(&B[4]);
  const Cardinal values = at + 2 + 12 * IEGetLE16(&B[at]) + 4;
  ASSERT_LT(values + Into, B.size());
  B.resize(values + Into);
}

// Flips Bit of the value of Tag in the first directory of a little-endian TIFF.
void FlipTagBit(TDamageBytes& B, Word Tag, Integer Bit) {
  const Cardinal at = IEGetLE32(&B[4]);
  for (Cardinal e = at + 2; e + 12 <= at + 2 + 12 * IEGetLE16(&B[at]); e += 12)
    if (IEGetLE16(&B[e]) == Tag) {
      B[e + 8 + Bit / 8] ^= Byte(1 << (Bit % 8));
      return;
    }
  ADD_FAILURE() << "no tag " << Tag;
}

void ZeroFrom(TDamageBytes& B, std::size_t Percent, std::size_t Count) {
  const std::size_t at = B.size() * Percent / 100;
  std::fill_n(B.begin() + std::ptrdiff_t(at), std::min(Count, B.size() - at), Byte(0));
}

class DamageReasonTest : public TEveryReaderTest {};

TEST_F(DamageReasonTest, EachCauseGivesItsReason) {
  RequireTools({"convert", "tiffcp", "cjpeg"});
  ASSERT_TRUE(Corpus.Run("convert -size 160x120 -seed 2 plasma: -depth 8 src.tif && convert src.tif src.ppm"));
  const TDamageCase cases[] = {
      {"tiff cut in its directory's values", "tiffcp -c none -r 8 src.tif f.tif", "f.tif",
       [](TDamageBytes& B) { CutIntoDirectoryValues(B, 6); }, TIEAbortKind::CutShort, true},
      // libtiff: "Bits/sample must be 1 for Group 3/4 encoding/decoding".
      {"group 4 tiff with a bit of its depth flipped", "convert src.tif -monochrome -depth 1 bw.tif && tiffcp -c g4 bw.tif f.tif",
       "f.tif", [](TDamageBytes& B) { FlipTagBit(B, 258, 1); }, TIEAbortKind::BadData, false},
      {"jpeg in tiff zeroed", "tiffcp -c jpeg -r 16 src.tif f.tif", "f.tif", [](TDamageBytes& B) { ZeroFrom(B, 20, 600); },
       TIEAbortKind::BadData, false},
      {"jpeg in tiff cut", "tiffcp -c jpeg -r 120 src.tif f.tif", "f.tif",
       [](TDamageBytes& B) { B.resize(B.size() / 2); }, TIEAbortKind::CutShort, true},
      {"progressive jpeg zero-filled from a third", "cjpeg -progressive -outfile f.jpg src.ppm", "f.jpg",
       [](TDamageBytes& B) { ZeroFrom(B, 33, B.size()); }, TIEAbortKind::BadData, false},
      {"progressive jpeg zero-filled from its first scan", "cjpeg -progressive -outfile f.jpg src.ppm", "f.jpg",
       [](TDamageBytes& B) {
         for (std::size_t i = 2; i + 1 < B.size(); ++i)
           if (B[i] == 0xFF && B[i + 1] == 0xDA) return std::fill(B.begin() + std::ptrdiff_t(i), B.end(), Byte(0));
       },
       TIEAbortKind::BadData, false},
      {"progressive jpeg with a zeroed band", "cjpeg -progressive -outfile f.jpg src.ppm", "f.jpg",
       [](TDamageBytes& B) { ZeroFrom(B, 30, 1500); }, TIEAbortKind::BadData, false},
      // The bytes after the band, read as blocks, hold a descriptor of a huge frame.
      {"gif with a zeroed band", "convert -size 200x150 -seed 3 plasma: -depth 8 g.tif && convert g.tif f.gif", "f.gif",
       [](TDamageBytes& B) { std::fill_n(B.begin() + std::ptrdiff_t(B.size() / 3), 2000, Byte(0)); },
       TIEAbortKind::BadData, false},
  };
  for (const TDamageCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(Corpus.Run(c.Make));
    TDamageBytes bytes = Corpus.ReadFile(c.File);
    c.Damage(bytes);
    const std::string damaged = Corpus.Path(std::string("d.") + (std::string(c.File).substr(2)));
    ::WriteFile(damaged, bytes);
    EXPECT_NE(ShOutput("convert '" + damaged + "' null: 2>&1; true"), "");
    TIEImageIO io(nullptr);
    io.LoadFromFile(damaged);
    EXPECT_TRUE(io.Aborting);
    EXPECT_EQ(int(io.AbortReason.Kind), int(c.Kind));
    EXPECT_EQ(io.AbortReason.At, c.AtEnd ? Int64(bytes.size()) : -1);
  }
}

}  // namespace
