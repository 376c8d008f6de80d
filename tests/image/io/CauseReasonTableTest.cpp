// One reason for one cause, across the readers: files ImageMagick wrote, then cut at half, patched
// to declare twice their rows, or damaged in their coded data. A file that ends inside the data
// the image needs is cut short where it ends (raw data whose length the header fixes run to the
// end of the file, so twice their rows are cut there too); coded data that end by their own
// structure before the image is filled while the file goes on, or hold codes that cannot be
// decoded, are damaged; where the format fills the rest itself the file opens.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "EveryReaderFixture.h"
#include "IOFileChecks.h"
#include "image/io/TIEImageIO.h"
#include "platform/rtl/MemoryStream.h"
#include "support/Tools.h"

namespace {

using TCauseBytes = std::vector<Byte>;

Cardinal Le16(const TCauseBytes& B, std::size_t At) { return Cardinal(B[At] | (B[At + 1] << 8)); }
Cardinal Le32(const TCauseBytes& B, std::size_t At) { return Le16(B, At) | (Le16(B, At + 2) << 16); }
void PutLe16(TCauseBytes& B, std::size_t At, Cardinal V) { B[At] = Byte(V), B[At + 1] = Byte(V >> 8); }
void PutLe32(TCauseBytes& B, std::size_t At, Cardinal V) { PutLe16(B, At, V & 0xFFFF), PutLe16(B, At + 2, V >> 16); }
void PutBe32(TCauseBytes& B, std::size_t At, Cardinal V) {
  for (int i = 0; i < 4; ++i) B[At + i] = Byte(V >> (24 - 8 * i));
}

// The files' heights doubled where each format keeps them.
TCauseBytes TwicePpm(TCauseBytes B) {
  const std::string text(B.begin(), B.begin() + 16);
  const std::size_t at = text.find(" 30\n");
  B[at + 1] = '6';
  return B;
}
TCauseBytes TwiceTga(TCauseBytes B) {
  PutLe16(B, 14, 2 * Le16(B, 14));
  return B;
}
TCauseBytes TwiceBmp(TCauseBytes B) {
  PutLe32(B, 22, 2 * Le32(B, 22));
  return B;
}
TCauseBytes TwicePcx(TCauseBytes B) {
  PutLe16(B, 10, 2 * (Le16(B, 10) + 1) - 1);
  return B;
}
// The screen and every image descriptor.
TCauseBytes TwiceGif(TCauseBytes B) {
  PutLe16(B, 8, 2 * Le16(B, 8));
  std::size_t at = 13 + ((B[10] & 0x80) ? 3u << ((B[10] & 7) + 1) : 0);
  auto skipBlocks = [&] {
    while (at < B.size() && B[at] != 0) at += B[at] + 1u;
    ++at;
  };
  while (at < B.size() && B[at] != 0x3B) {
    if (B[at] == 0x21) {
      at += 2;
      skipBlocks();
    } else {
      PutLe16(B, at + 7, 2 * Le16(B, at + 7));
      const Byte packed = B[at + 9];
      at += 10 + ((packed & 0x80) ? 3u << ((packed & 7) + 1) : 0) + 1;
      skipBlocks();
    }
  }
  return B;
}
TCauseBytes TwicePng(TCauseBytes B) {
  const Cardinal h = Cardinal(B[20] << 24 | B[21] << 16 | B[22] << 8 | B[23]);
  PutBe32(B, 20, 2 * h);
  PutBe32(B, 29, Cardinal(crc32(0, B.data() + 12, 17)));
  return B;
}
// ImageLength of a little-endian TIFF's first directory.
TCauseBytes TwiceTiff(TCauseBytes B) {
  const std::size_t ifd = Le32(B, 4);
  for (Cardinal i = 0; i < Le16(B, ifd); ++i) {
    const std::size_t e = ifd + 2 + 12 * i;
    if (Le16(B, e) != 257) continue;
    if (Le16(B, e + 2) == 3) PutLe16(B, e + 8, 2 * Le16(B, e + 8));
    else PutLe32(B, e + 8, 2 * Le32(B, e + 8));
  }
  return B;
}

// The frame header's height (baseline or progressive).
TCauseBytes TwiceJpeg(TCauseBytes B) {
  for (std::size_t at = 2; at + 9 < B.size(); at += 2 + (B[at + 2] << 8 | B[at + 3])) {
    if (B[at] != 0xFF) break;
    if (B[at + 1] == 0xC0 || B[at + 1] == 0xC2) {
      const Cardinal h = Cardinal(B[at + 5] << 8 | B[at + 6]);
      B[at + 5] = Byte((2 * h) >> 8), B[at + 6] = Byte(2 * h);
      break;
    }
  }
  return B;
}

struct TFormat {
  const char* File;
  TIEFileFormatCode Format;
  const char* Convert;  // ImageMagick's options and output format
  TCauseBytes (*Twice)(TCauseBytes);
  // The reasons for a cut at half, twice the rows and damaged codes (None: the file opens; for
  // damage, no case: the coding has no code that cannot be decoded). At: CutShort where the data end.
  TIEAbortKind Half, TwiceRows, Damaged;
};

class CauseReasonTableTest : public TEveryReaderTest {
 protected:
  // The reason a load of Data gave (None: loaded), and At.
  static TIEAbortReason ReasonOf(const TCauseBytes& Data, TIEFileFormatCode Format) {
    TIEImageIO io(nullptr);
    TMemoryStream s;
    s.Write(Data.data(), Integer(Data.size()));
    s.SetPosition(0);
    io.LoadFromStreamFormat(s, Format);
    if (!io.Aborting) return {};
    return io.AbortReason;
  }
};

TEST_F(CauseReasonTableTest, EachCauseGivesOneReasonInEveryReader) {
  RequireTools({"convert"});
  ASSERT_TRUE(Corpus.Run("convert -size 40x30 -seed 5 plasma: -depth 8 src.ppm"));
  constexpr TIEAbortKind Cut = TIEAbortKind::CutShort, Bad = TIEAbortKind::BadData, Opens = TIEAbortKind::None;
  const TFormat formats[] = {
      {"a.ppm", ioPXM, "PPM:", TwicePpm, Cut, Cut, Opens},
      {"a.tga", ioTGA, "-compress none TGA:", TwiceTga, Cut, Cut, Opens},
      {"rle.tga", ioTGA, "-compress RLE TGA:", TwiceTga, Cut, Cut, Opens},
      {"a.bmp", ioBMP, "BMP3:", TwiceBmp, Cut, Cut, Opens},
      // The end of the bitmap comes before the doubled rows: the rest is background. Any byte
      // pair is a valid run.
      {"rle.bmp", ioBMP, "-colors 20 -compress RLE BMP3:", TwiceBmp, Cut, Opens, Opens},
      {"a.pcx", ioPCX, "PCX:", TwicePcx, Cut, Cut, Opens},
      {"a.gif", ioGIF, "GIF:", TwiceGif, Cut, Bad, Bad},
      {"a.png", ioPNG, "PNG:", TwicePng, Cut, Bad, Bad},
      {"a.tif", ioTIFF, "-compress none TIFF:", TwiceTiff, Cut, Bad, Opens},
      {"lzw.tif", ioTIFF, "-compress lzw TIFF:", TwiceTiff, Cut, Bad, Bad},
      // Scans that end at the end marker before the doubled rows are damaged; 0xFF bytes in a scan
      // make a marker there.
      {"a.jpg", ioJPEG, "-quality 90 JPEG:", TwiceJpeg, Cut, Bad, Bad},
  };
  for (const TFormat& f : formats) {
    SCOPED_TRACE(f.File);
    ASSERT_TRUE(Corpus.Run(std::string("convert src.ppm ") + f.Convert + f.File));
    const TCauseBytes whole = Corpus.ReadFile(f.File);
    ASSERT_EQ(int(ReasonOf(whole, f.Format).Kind), int(Opens));

    const TCauseBytes half(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2));
    const TIEAbortReason cut = ReasonOf(half, f.Format);
    EXPECT_EQ(int(cut.Kind), int(f.Half)) << "cut at half";
    if (f.Half == Cut) {
      EXPECT_EQ(cut.At, Int64(half.size())) << "cut at half";
    }

    const TIEAbortReason twice = ReasonOf(f.Twice(whole), f.Format);
    EXPECT_EQ(int(twice.Kind), int(f.TwiceRows)) << "twice the rows";
    if (f.TwiceRows == Cut) {
      EXPECT_EQ(twice.At, Int64(whole.size())) << "twice the rows";
    }

    if (f.Damaged != Opens) {
      TCauseBytes damaged = whole;
      std::fill_n(damaged.begin() + std::ptrdiff_t(whole.size() / 2), 24, Byte(0xFF));
      EXPECT_EQ(int(ReasonOf(damaged, f.Format).Kind), int(f.Damaged)) << "damaged codes";
    }
  }
}

}  // namespace
