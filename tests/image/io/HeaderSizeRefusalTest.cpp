// Headers that declare far more pixels than their data can fill, above the floor from which data
// must fill their size: small valid files of every reader that sizes images from a header, patched
// to 30000 x 30000, and files written field by field (tests/image/io/data/oversized.py) whose data
// are all valid but describe too little: animations of one-pixel frames on a huge screen, a GIF
// frame of runs too few for its size, TIFF strips and tiles that all share their bytes. Each load
// runs in a child whose address space may grow by 48 MB, whose temporary folder holds 16 MB and
// which has one second of processor time and two on the clock: it is refused at once, with the
// image left as it was and the one reason for its cause, where a reader that took what the header
// claims would spin, fill the disk or fail as "too large". Valid files that their codings fill at
// the largest ratios still load, under caps that fit them.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "DetectionCorpus.h"
#include "IOFileChecks.h"
#include "image/codecs/gif/GifCodecUnit.h"
#include "image/codecs/tiff/TiffCodecUnit.h"
#include "image/io/TIEImageIO.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/MemoryStream.h"
#include "support/CappedChild.h"
#include "support/ImagePixels.h"

namespace {

constexpr Cardinal Huge = 30000;

void Put16(TBytes& B, std::size_t At, Cardinal V) { B[At] = Byte(V), B[At + 1] = Byte(V >> 8); }
void Put32(TBytes& B, std::size_t At, Cardinal V) { Put16(B, At, V & 0xFFFF), Put16(B, At + 2, V >> 16); }
Cardinal Get16(const TBytes& B, std::size_t At) { return Cardinal(B[At] | (B[At + 1] << 8)); }
Cardinal Get32(const TBytes& B, std::size_t At) { return Get16(B, At) | (Get16(B, At + 2) << 16); }
void PutBE16(TBytes& B, std::size_t At, Cardinal V) { B[At] = Byte(V >> 8), B[At + 1] = Byte(V); }
void PutBE32(TBytes& B, std::size_t At, Cardinal V) { PutBE16(B, At, V >> 16), PutBE16(B, At + 2, V & 0xFFFF); }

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

// A TGA whose header says Huge x Huge.
TBytes HugeTga(TBytes T) {
  Put16(T, 12, Huge), Put16(T, 14, Huge);
  return T;
}

// A JPEG whose frame header says Huge x Huge.
TBytes HugeJpeg(TBytes J) {
  for (std::size_t at = 2; at + 9 < J.size() && J[at] == 0xFF; at += 2 + ((J[at + 2] << 8) | J[at + 3]))
    if (J[at + 1] == 0xC0 || J[at + 1] == 0xC2) {
      PutBE16(J, at + 5, Huge), PutBE16(J, at + 7, Huge);
      break;
    }
  return J;
}

// A PSD whose header says Huge x Huge.
TBytes HugePsd(TBytes P) {
  PutBE32(P, 14, Huge), PutBE32(P, 18, Huge);
  return P;
}

// An RLE8 BMP of Huge x Huge whose data are a run and the end of the bitmap: six bytes.
TBytes HugeRleBmp() {
  TBytes b(14 + 40 + 8, 0);
  b[0] = 'B', b[1] = 'M';
  const TBytes data = {2, 1, 0, 1, 0, 0};
  Put32(b, 2, Cardinal(b.size() + data.size())), Put32(b, 10, Cardinal(b.size()));
  Put32(b, 14, 40), Put32(b, 18, Huge), Put32(b, 22, Huge), Put16(b, 26, 1), Put16(b, 28, 8);
  Put32(b, 30, 1), Put32(b, 34, Cardinal(data.size())), Put32(b, 46, 2);
  b[58] = b[59] = b[60] = 255;
  b.insert(b.end(), data.begin(), data.end());
  return b;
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

void Load(TIEImageIO& IO, TIEFileFormatCode Format, TMemoryStream& Data) {
  Data.SetPosition(0);
  switch (Format) {
    case ioTIFF: IO.LoadFromStreamTIFF(Data); break;
    case ioGIF: IO.LoadFromStreamGIF(Data); break;
    case ioPNG: IO.LoadFromStreamPNG(Data); break;
    case ioPCX: IO.LoadFromStreamPCX(Data); break;
    case ioDCX: IO.LoadFromStreamDCX(Data); break;
    case ioICO: IO.LoadFromStreamICO(Data); break;
    case ioPSD: IO.LoadFromStreamPSD(Data); break;
    case ioTGA: IO.LoadFromStreamTGA(Data); break;
    case ioBMP: IO.LoadFromStreamBMP(Data); break;
    default: IO.LoadFromStreamJpeg(Data); break;
  }
}

struct TCase {
  std::string Name;
  TIEFileFormatCode Format;
  TBytes Data;
  TIEAbortKind Kind = TIEAbortKind::SizeBeyondData;
};

// The refusals' caps: a reader that sizes anything from the header alone runs into one of them.
constexpr TCappedLimits RefusalLimits{.Headroom = std::int64_t(48) << 20, .TemporaryBytes = std::int64_t(16) << 20,
                                      .CpuSeconds = 1, .WallSeconds = 2};

class HeaderSizeRefusalTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TiffCodecUnit.Initialization();
    GifCodecUnit.Initialization();
  }
  // The files of oversized.py, in the corpus folder.
  void WriteOversized() {
    ASSERT_TRUE(Corpus.Run("python3 '" + SourcePath("tests/image/io/data/oversized.py") + "' ."));
  }
  // Each case refused at once with its reason and the image as it was.
  void ExpectRefusedAtOnce(const std::vector<TCase>& Cases) {
    for (const TCase& c : Cases) {
      SCOPED_TRACE(c.Name);
      // The file is in memory before the child starts: only the load's own memory counts.
      TMemoryStream data;
      FillStream(data, c.Data);
      // 0: refused with the reason and the image as it was; 1: loaded; 2: the image changed; 3: an
      // exception left the load; 10 + kind: another reason.
      const TCappedRun run = RunCapped(RefusalLimits, [&] {
        TIEBitmap image;
        TIEImageIO io(nullptr);
        io.SetAttachedIEBitmap(&image);
        FillTestImage(image, 5, 4, 7);
        try {
          Load(io, c.Format, data);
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
      EXPECT_EQ(run.Code, 0) << "after " << run.Seconds << " s";
    }
  }
  TDetectionCorpus Corpus;
};

TEST_F(HeaderSizeRefusalTest, DataThatCannotFillTheHeadersSizeAreRefusedAtOnce) {
  ASSERT_TRUE(Corpus.Run(
      "convert -size 40x30 -seed 3 plasma: -depth 8 src.tif && convert src.tif -monochrome -depth 1 bw.tif && "
      "tiffcp -c none -r 30 src.tif none.tif && tiffcp -c lzw:2 -r 30 src.tif lzw.tif && "
      "tiffcp -c zip -r 30 src.tif zip.tif && tiffcp -c packbits -r 30 src.tif packbits.tif && "
      "tiffcp -c jpeg -r 32 src.tif jpeg.tif && tiffcp -c g3 -r 30 bw.tif g3.tif && "
      "tiffcp -c g3:2d -r 30 bw.tif g32d.tif && tiffcp -c g4 -r 30 bw.tif g4.tif && "
      "tiffcp -p separate -c zip -r 30 src.tif planes.tif && tiffcp -t -w 16 -l 16 -c lzw src.tif tiles.tif && "
      "convert src.tif png.png && convert src.tif pcx.pcx && convert src.tif dcx.dcx && "
      "convert src.tif -resize 32x32! ico.ico && convert src.tif tga.tga && convert src.tif -compress RLE rle.tga && "
      "convert src.tif -quality 80 jpeg.jpg && convert src.tif -compress RLE psd.psd && "
      "convert src.tif -compress none raw.psd"));
  std::vector<TCase> cases;
  for (const char* name : {"none", "lzw", "zip", "packbits", "jpeg", "g3", "g32d", "g4", "planes", "tiles"})
    cases.push_back({std::string(name) + ".tif", ioTIFF, HugeTiff(Corpus.ReadFile(std::string(name) + ".tif"))});
  const TBytes png = Corpus.ReadFile("png.png");
  cases.push_back({"png", ioPNG, HugePng(png)});
  cases.push_back({"pcx", ioPCX, HugePcx(Corpus.ReadFile("pcx.pcx"))});
  const TBytes dcx = Corpus.ReadFile("dcx.dcx");
  cases.push_back({"dcx", ioDCX, HugePcx(dcx, Get32(dcx, 4))});
  cases.push_back({"ico with a png", ioICO, Icon(HugePng(png), 0, 0, 32)});
  const TBytes ico = Corpus.ReadFile("ico.ico");
  ASSERT_EQ(Get32(ico, 22 + 0), 40u);  // ImageMagick writes a small icon as a DIB
  cases.push_back({"ico with a dib", ioICO, HugeDibIcon(ico)});
  // Raw rows, whose length the header fixes, run to the end of the file: it was cut there.
  cases.push_back({"tga", ioTGA, HugeTga(Corpus.ReadFile("tga.tga")), TIEAbortKind::CutShort});
  cases.push_back({"rle tga", ioTGA, HugeTga(Corpus.ReadFile("rle.tga"))});
  cases.push_back({"rle bmp of six bytes", ioBMP, HugeRleBmp()});
  const TBytes jpeg = Corpus.ReadFile("jpeg.jpg");
  ASSERT_LT(jpeg.size(), 2048u);
  cases.push_back({"jpeg of a kilobyte", ioJPEG, HugeJpeg(jpeg)});
  // The merged image's count table and raw rows run to the end of the file: it was cut there.
  cases.push_back({"rle psd", ioPSD, HugePsd(Corpus.ReadFile("psd.psd")), TIEAbortKind::CutShort});
  cases.push_back({"raw psd", ioPSD, HugePsd(Corpus.ReadFile("raw.psd")), TIEAbortKind::CutShort});
  ExpectRefusedAtOnce(cases);
}

// Files whose every block or frame is valid, but whose data together describe far less than the
// size: bytes that several strips or tiles share count once, a GIF's LZW gives at most 2727 pixels
// for a byte, and an animation's canvas above the floor must be one its frames' rectangles can fill.
// libtiff decodes the same layouts at 64 x 64, giflib and ImageMagick read the GIFs.
TEST_F(HeaderSizeRefusalTest, ValidBlocksThatDescribeTooLittleAreRefusedAtOnce) {
  RequireTools({"python3", "tiffinfo", "tiffcp", "giftext"});
  WriteOversized();
  for (const char* name : {"raw", "deflate", "tiles"}) {
    const std::string small = std::string("shared-") + name + "64.tif";
    ASSERT_TRUE(Corpus.Run("tiffcp -c none " + small + " out-" + small));
    EXPECT_EQ(ShOutput("cd '" + Corpus.Dir() + "' && convert out-" + small + " -format '%[fx:mean*255]' info:"), "128");
    EXPECT_TRUE(Corpus.Run(std::string("tiffinfo shared-") + name + "30000.tif | grep -q 'Image Width: 30000'"));
  }
  for (const char* name : {"screen65535", "screen30000", "screen105", "runs30000", "padded30000"})
    EXPECT_TRUE(Corpus.Run(std::string("giftext ") + name + ".gif | grep -q 'Screen Size'")) << name;
  EXPECT_EQ(ShOutput("cd '" + Corpus.Dir() + "' && identify -ping -format '%n %W\\n' screen65535.gif | head -1"),
            "3 65535\n");
  std::vector<TCase> cases;
  for (const char* name : {"shared-raw30000.tif", "shared-deflate30000.tif", "shared-tiles30000.tif"})
    cases.push_back({name, ioTIFF, Corpus.ReadFile(name)});
  for (const char* name : {"runs30000.gif", "screen65535.gif", "screen30000.gif", "padded30000.gif"})
    cases.push_back({name, ioGIF, Corpus.ReadFile(name)});
  ExpectRefusedAtOnce(cases);
}

// A size that the readers' limits refuse is refused before decoding starts, also when the data
// could fill it: a Group 4 fax of 1,000,000 x 30000 white in 3.9 KB, one bit a row. libtiff decodes
// the same coding at 1000 x 30 as white.
TEST_F(HeaderSizeRefusalTest, SizesBeyondTheLimitsAreRefusedBeforeDecoding) {
  RequireTools({"python3", "tiffcp"});
  WriteOversized();
  ASSERT_TRUE(Corpus.Run("tiffcp -c none g4-1000x30.tif out-g4.tif"));
  EXPECT_EQ(ShOutput("cd '" + Corpus.Dir() + "' && convert out-g4.tif -format '%w %h %[fx:mean]' info:"), "1000 30 1");
  ExpectRefusedAtOnce({{"g4 of 1000000 x 30000", ioTIFF, Corpus.ReadFile("g4-1000000x30000.tif"), TIEAbortKind::TooLarge}});
}

// Files of one flat colour come close to each coding's largest ratio (an all-white fax row takes
// one bit, a GIF whose table stays full gives 4091 pixels for each 12-bit code); animations of two
// one-pixel frames on screens below the floor are the background around them. They load, in a
// child with room for them, as they were made.
TEST_F(HeaderSizeRefusalTest, FilesAtTheCodingsLargestRatiosStillLoad) {
  RequireTools({"python3", "tiffcp", "convert"});
  WriteOversized();
  ASSERT_TRUE(Corpus.Run(
      "convert -size 4096x4096 xc:white -depth 8 -type grayscale grey.tif && "
      "convert -size 4096x4096 xc:white -monochrome -depth 1 bw.tif && "
      "tiffcp -c none -r 4096 grey.tif none.tif && tiffcp -c lzw -r 4096 grey.tif lzw.tif && "
      "tiffcp -c zip -r 4096 grey.tif zip.tif && tiffcp -c packbits -r 4096 grey.tif packbits.tif && "
      "tiffcp -c jpeg -r 4096 grey.tif jpeg.tif && tiffcp -c g3:2d -r 4096 bw.tif g32d.tif && "
      "tiffcp -c g4 -r 4096 bw.tif g4.tif && tiffcp -c lzw -t -w 1024 -l 1024 grey.tif tiles.tif && "
      "convert grey.tif -define png:compression-level=9 png24:png.png && convert grey.tif -type truecolor pcx.pcx && "
      "convert grey.tif -type truecolor dcx.dcx && convert grey.tif -type truecolor -compress RLE tga.tga && "
      "convert grey.tif -type truecolor -compress RLE psd.psd && convert grey.tif gif.gif"));
  struct TValid {
    std::string Name;
    TIEFileFormatCode Format;
    TBytes Data;
    Integer Width = 4096, Height = 4096;
    TIERGBTriple Colour{255, 255, 255};
  };
  std::vector<TValid> files;
  for (const char* name : {"none", "lzw", "zip", "packbits", "jpeg", "g32d", "g4", "tiles"})
    files.push_back({name, ioTIFF, Corpus.ReadFile(std::string(name) + ".tif")});
  files.push_back({"png", ioPNG, Corpus.ReadFile("png.png")});
  files.push_back({"pcx", ioPCX, Corpus.ReadFile("pcx.pcx")});
  files.push_back({"dcx", ioDCX, Corpus.ReadFile("dcx.dcx")});
  files.push_back({"ico with a png", ioICO, Icon(Corpus.ReadFile("png.png"), 0, 0, 32)});
  files.push_back({"ico with a dib", ioICO, DibIcon(1500, 1000, 255), 1500, 1000});
  files.push_back({"rle tga", ioTGA, Corpus.ReadFile("tga.tga")});
  files.push_back({"rle psd", ioPSD, Corpus.ReadFile("psd.psd")});
  files.push_back({"gif", ioGIF, Corpus.ReadFile("gif.gif")});
  files.push_back({"gif with a full table", ioGIF, Corpus.ReadFile("deferred6000.gif"), 6000, 6000, {0, 0, 0}});
  for (const Integer side : {104, 105})
    files.push_back({"animation of one-pixel frames", ioGIF, Corpus.ReadFile("screen" + std::to_string(side) + ".gif"),
                     side, side, {0, 0, 0}});
  for (const TValid& f : files) {
    SCOPED_TRACE(f.Name);
    TMemoryStream data;
    FillStream(data, f.Data);
    // 0: loaded as made; 1: refused (10 + kind); 2: another size; 3: another colour; 4: an exception.
    const TCappedRun run = RunCapped(
        {.Headroom = std::int64_t(640) << 20, .TemporaryBytes = std::int64_t(64) << 20, .CpuSeconds = 30, .WallSeconds = 120},
        [&] {
          TIEBitmap image;
          TIEImageIO io(nullptr);
          io.SetAttachedIEBitmap(&image);
          try {
            Load(io, f.Format, data);
          } catch (...) {
            return 4;
          }
          if (io.Aborting) return 10 + int(io.AbortReason.Kind);
          if (image.GetWidth() != f.Width || image.GetHeight() != f.Height) return 2;
          for (const auto& [x, y] : {std::pair{0, 0}, {f.Width - 1, f.Height - 1}, {f.Width / 2, f.Height / 3}})
            if (!(image.GetPixelRGB(x, y) == f.Colour)) return 3;
          return 0;
        });
    EXPECT_EQ(run.Code, 0) << "after " << run.Seconds << " s";
  }
}

}  // namespace
