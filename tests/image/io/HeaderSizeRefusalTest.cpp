// A header that declares far more pixels than its data can describe: small valid files of each
// reader that sized images from the header (TIFF in every coding and layout, PNG, PCX, DCX, ICO
// with a DIB or a PNG entry) patched to 30000 x 30000. The load is refused before anything is
// allocated, with the image left as it was; it runs in a child whose address space may grow by
// 48 MB and which may write no file, where a reader that took what the header claims would fail
// as "too large" and empty the image. Valid files that their codings fill at the largest ratios
// still load.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "DetectionCorpus.h"
#include "IOFileChecks.h"
#include "image/codecs/tiff/TiffCodecUnit.h"
#include "image/io/TIEImageIO.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/MemoryStream.h"
#include "support/CappedChild.h"

namespace {

using TBytes = std::vector<Byte>;
constexpr Cardinal Huge = 30000;

void Put16(TBytes& B, std::size_t At, Cardinal V) { B[At] = Byte(V), B[At + 1] = Byte(V >> 8); }
void Put32(TBytes& B, std::size_t At, Cardinal V) { Put16(B, At, V & 0xFFFF), Put16(B, At + 2, V >> 16); }
Cardinal Get16(const TBytes& B, std::size_t At) { return Cardinal(B[At] | (B[At + 1] << 8)); }
Cardinal Get32(const TBytes& B, std::size_t At) { return Get16(B, At) | (Get16(B, At + 2) << 16); }
void PutBE32(TBytes& B, std::size_t At, Cardinal V) {
  for (int i = 0; i < 4; ++i) B[At + std::size_t(i)] = Byte(V >> (24 - 8 * i));
}

// The first directory of a little-endian TIFF with width, length and rows per strip set to Huge.
TBytes HugeTiff(TBytes T) {
  const std::size_t ifd = Get32(T, 4);
  for (Cardinal i = 0; i < Get16(T, ifd); ++i) {
    const std::size_t e = ifd + 2 + 12 * i;
    const Cardinal tag = Get16(T, e);
    if (tag != 256 && tag != 257 && tag != 278) continue;
    if (Get16(T, e + 2) == 3) Put16(T, e + 8, Huge);
    else Put32(T, e + 8, Huge);
  }
  return T;
}

// A PNG whose header chunk says Huge x Huge, its check sum made again.
TBytes HugePng(TBytes P) {
  PutBE32(P, 16, Huge), PutBE32(P, 20, Huge);
  PutBE32(P, 29, Cardinal(crc32(0, P.data() + 12, 17)));
  return P;
}

// The PCX header at At with its right and bottom edges at Huge - 1 and lines of Huge bytes.
TBytes HugePcx(TBytes P, std::size_t At = 0) {
  Put16(P, At + 4, 0), Put16(P, At + 6, 0), Put16(P, At + 8, Huge - 1), Put16(P, At + 10, Huge - 1);
  Put16(P, At + 66, Huge);
  return P;
}

// An icon file whose one entry is Entry (a PNG or a DIB) of W x H (0 when the image says).
TBytes Icon(const TBytes& Entry, Integer W, Integer H, Integer Bits) {
  TBytes f(22, 0);
  Put16(f, 2, 1), Put16(f, 4, 1);
  f[6] = Byte(W), f[7] = Byte(H);
  Put16(f, 10, 1), Put16(f, 12, Cardinal(Bits));
  Put32(f, 14, Cardinal(Entry.size())), Put32(f, 18, 22);
  f.insert(f.end(), Entry.begin(), Entry.end());
  return f;
}

// The DIB of an icon whose header declares Huge x Huge (its height counting the AND rows too).
TBytes HugeDibIcon(TBytes Ico) {
  const std::size_t dib = Get32(Ico, 18);
  Ico[6] = Ico[7] = 0;
  Put32(Ico, dib + 4, Huge), Put32(Ico, dib + 8, 2 * Huge);
  return Ico;
}

// A 24-bit icon DIB of W x H, every pixel Grey, its AND mask clear.
TBytes DibIcon(Integer W, Integer H, Byte Grey) {
  const std::size_t row = std::size_t(W * 3 + 3) / 4 * 4, andRow = std::size_t(W + 31) / 32 * 4;
  TBytes dib(40 + (row + andRow) * std::size_t(H), 0);
  Put32(dib, 0, 40), Put32(dib, 4, Cardinal(W)), Put32(dib, 8, Cardinal(2 * H));
  Put16(dib, 12, 1), Put16(dib, 14, 24);
  for (Integer y = 0; y < H; ++y) std::fill_n(dib.begin() + 40 + std::ptrdiff_t(row) * y, W * 3, Grey);
  return Icon(dib, 0, 0, 24);
}

void Load(TIEImageIO& IO, TIEFileFormatCode Format, const TBytes& Data) {
  TMemoryStream s;
  s.Write(Data.data(), Integer(Data.size()));
  s.SetPosition(0);
  switch (Format) {
    case ioTIFF: IO.LoadFromStreamTIFF(s); break;
    case ioPNG: IO.LoadFromStreamPNG(s); break;
    case ioPCX: IO.LoadFromStreamPCX(s); break;
    case ioDCX: IO.LoadFromStreamDCX(s); break;
    default: IO.LoadFromStreamICO(s); break;
  }
}

class HeaderSizeRefusalTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TiffCodecUnit.Initialization(); }
  TDetectionCorpus Corpus;
};

TEST_F(HeaderSizeRefusalTest, DataThatCannotFillTheHeadersSizeAreRefusedBeforeAllocating) {
  if (!CappedChildrenWork()) GTEST_SKIP() << "address-space caps do not work under AddressSanitizer";
  ASSERT_TRUE(Corpus.Run(
      "convert -size 40x30 -seed 3 plasma: -depth 8 src.tif && convert src.tif -monochrome -depth 1 bw.tif && "
      "tiffcp -c none -r 30 src.tif none.tif && tiffcp -c lzw:2 -r 30 src.tif lzw.tif && "
      "tiffcp -c zip -r 30 src.tif zip.tif && tiffcp -c packbits -r 30 src.tif packbits.tif && "
      "tiffcp -c jpeg -r 32 src.tif jpeg.tif && tiffcp -c g3 -r 30 bw.tif g3.tif && "
      "tiffcp -c g3:2d -r 30 bw.tif g32d.tif && tiffcp -c g4 -r 30 bw.tif g4.tif && "
      "tiffcp -p separate -c zip -r 30 src.tif planes.tif && tiffcp -t -w 16 -l 16 -c lzw src.tif tiles.tif && "
      "convert src.tif png.png && convert src.tif pcx.pcx && convert src.tif dcx.dcx && "
      "convert src.tif -resize 32x32! ico.ico"));
  struct TCase {
    const char* Name;
    TIEFileFormatCode Format;
    TBytes Data;
    TIEAbortKind Kind;
  };
  std::vector<TCase> cases;
  for (const char* name : {"none", "lzw", "zip", "packbits", "g3", "g32d", "g4", "planes", "tiles"})
    cases.push_back({name, ioTIFF, HugeTiff(Corpus.ReadFile(std::string(name) + ".tif")), TIEAbortKind::BadData});
  // A JPEG strip too short for its blocks is one the JPEG decoder could not have made.
  cases.push_back({"jpeg", ioTIFF, HugeTiff(Corpus.ReadFile("jpeg.tif")), TIEAbortKind::DecoderFailed});
  const TBytes png = Corpus.ReadFile("png.png");
  cases.push_back({"png", ioPNG, HugePng(png), TIEAbortKind::BadData});
  cases.push_back({"pcx", ioPCX, HugePcx(Corpus.ReadFile("pcx.pcx")), TIEAbortKind::CutShort});
  const TBytes dcx = Corpus.ReadFile("dcx.dcx");
  cases.push_back({"dcx", ioDCX, HugePcx(dcx, Get32(dcx, 4)), TIEAbortKind::CutShort});
  cases.push_back({"ico with a png", ioICO, Icon(HugePng(png), 0, 0, 32), TIEAbortKind::BadData});
  const TBytes ico = Corpus.ReadFile("ico.ico");
  ASSERT_EQ(Get32(ico, 22 + 0), 40u);  // ImageMagick writes a small icon as a DIB
  cases.push_back({"ico with a dib", ioICO, HugeDibIcon(ico), TIEAbortKind::BadData});

  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // 0: refused with the reason and the image as it was; 1: loaded; 2: the image changed; 3: an
    // exception left the load; 10 + kind: another reason.
    const int outcome = RunCapped(48 << 20, [&] {
      TIEBitmap image;
      TIEImageIO io(nullptr);
      io.SetAttachedIEBitmap(&image);
      FillTestImage(image, 5, 4, 7);
      try {
        Load(io, c.Format, c.Data);
      } catch (...) {
        return 3;
      }
      if (!io.Aborting) return 1;
      if (image.GetWidth() != 5 || image.GetHeight() != 4 || image.GetLocation() != ieMemory) return 2;
      TIEBitmap same;
      FillTestImage(same, 5, 4, 7);
      for (Integer y = 0; y < 4; ++y)
        for (Integer x = 0; x < 5; ++x)
          if (!(image.GetPixelRGB(x, y) == same.GetPixelRGB(x, y))) return 2;
      return io.AbortReason.Kind == c.Kind ? 0 : 10 + int(io.AbortReason.Kind);
    });
    EXPECT_EQ(outcome, 0);
  }
}

// Files of one flat colour, 4096 x 4096 in one strip or chunk, come close to each coding's largest
// ratio (an all-white fax row takes one bit): they load, white as they were made.
TEST_F(HeaderSizeRefusalTest, FilesAtTheCodingsLargestRatiosStillLoad) {
  ASSERT_TRUE(Corpus.Run(
      "convert -size 4096x4096 xc:white -depth 8 -type grayscale grey.tif && "
      "convert -size 4096x4096 xc:white -monochrome -depth 1 bw.tif && "
      "tiffcp -c none -r 4096 grey.tif none.tif && tiffcp -c lzw -r 4096 grey.tif lzw.tif && "
      "tiffcp -c zip -r 4096 grey.tif zip.tif && tiffcp -c packbits -r 4096 grey.tif packbits.tif && "
      "tiffcp -c jpeg -r 4096 grey.tif jpeg.tif && tiffcp -c g3:2d -r 4096 bw.tif g32d.tif && "
      "tiffcp -c g4 -r 4096 bw.tif g4.tif && tiffcp -c lzw -t -w 1024 -l 1024 grey.tif tiles.tif && "
      "convert grey.tif -define png:compression-level=9 png24:png.png && convert grey.tif -type truecolor pcx.pcx && "
      "convert grey.tif -type truecolor dcx.dcx"));
  struct TCase {
    const char* Name;
    TIEFileFormatCode Format;
    TBytes Data;
  };
  std::vector<TCase> cases;
  for (const char* name : {"none", "lzw", "zip", "packbits", "jpeg", "g32d", "g4", "tiles"})
    cases.push_back({name, ioTIFF, Corpus.ReadFile(std::string(name) + ".tif")});
  cases.push_back({"png", ioPNG, Corpus.ReadFile("png.png")});
  cases.push_back({"pcx", ioPCX, Corpus.ReadFile("pcx.pcx")});
  cases.push_back({"dcx", ioDCX, Corpus.ReadFile("dcx.dcx")});
  cases.push_back({"ico with a png", ioICO, Icon(Corpus.ReadFile("png.png"), 0, 0, 32)});
  cases.push_back({"ico with a dib", ioICO, DibIcon(1500, 1000, 255)});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TIEImageIO io(nullptr);
    Load(io, c.Format, c.Data);
    ASSERT_FALSE(io.Aborting);
    TIEBitmap& image = *io.TargetImage();
    const bool icon = c.Format == ioICO && std::string(c.Name) == "ico with a dib";
    EXPECT_EQ(image.GetWidth(), icon ? 1500 : 4096);
    EXPECT_EQ(image.GetHeight(), icon ? 1000 : 4096);
    for (const auto& [x, y] : {std::pair{0, 0}, {image.GetWidth() - 1, image.GetHeight() - 1}})
      EXPECT_EQ(image.GetPixelRGB(x, y), (TIERGBTriple{255, 255, 255})) << x << "," << y;
  }
}

}  // namespace
