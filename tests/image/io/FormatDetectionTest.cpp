// Content detection and its reconciliation with the extension, on files made by ImageMagick and
// OpenJPEG and on hand-made streams at the edges of each test.
#include <gtest/gtest.h>

#include <memory>

#include "DetectionCorpus.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/codecs/tiff/TiffCodec.h"
#include "image/io/IEFormatDetection.h"
#include "image/io/IEFormatRegistry.h"
#include "platform/rtl/FileStream.h"

namespace {

class FormatDetectionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Corpus = std::make_unique<TDetectionCorpus>(); }
  static void TearDownTestSuite() { Corpus.reset(); }
  void SetUp() override {
    RequireTools({"convert"});  // the corpus is made by ImageMagick
    BuildFormatRegistry();
  }
  void TearDown() override { FreeFormatRegistry(); }

  static TIEFileFormatCode Detect(const std::vector<Byte>& Data, Int64 Position = 0) {
    TMemoryStream s;
    FillStream(s, Data);
    s.SetPosition(Position);
    const TIEFileFormatCode code = FindStreamFormat(s);
    EXPECT_EQ(s.Position(), Position) << "detection moved the stream";
    return code;
  }

  static std::unique_ptr<TDetectionCorpus> Corpus;
};

std::unique_ptr<TDetectionCorpus> FormatDetectionTest::Corpus;

// A classic TIFF with one directory at offset 8 holding the given SHORT entries.
std::vector<Byte> MakeTiff(bool BigEndian, const std::vector<std::pair<Word, Word>>& ShortTags) {
  std::vector<Byte> d;
  auto put16 = [&](Word v) {
    if (BigEndian) d.insert(d.end(), {Byte(v >> 8), Byte(v)});
    else d.insert(d.end(), {Byte(v), Byte(v >> 8)});
  };
  auto put32 = [&](Cardinal v) {
    put16(BigEndian ? Word(v >> 16) : Word(v));
    put16(BigEndian ? Word(v) : Word(v >> 16));
  };
  d.insert(d.end(), BigEndian ? std::initializer_list<Byte>{'M', 'M'} : std::initializer_list<Byte>{'I', 'I'});
  put16(42);
  put32(8);
  put16(Word(ShortTags.size()));
  for (auto [tag, value] : ShortTags) {
    put16(tag);
    put16(3);  // SHORT
    put32(1);
    put16(value);
    put16(0);
  }
  put32(0);
  d.resize(d.size() + 16, 0);
  return d;
}

TEST_F(FormatDetectionTest, CorpusMadeByTheToolsIsDetectedByContentAndName) {
  struct TCase {
    const char* Args;
    const char* Name;
    const char* Prefix;
    TIEFileFormatCode Code;
  };
  const TCase cases[] = {
      {"", "a.bmp", "", ioBMP},
      {"", "b.bmp", "BMP3", ioBMP},
      {"-type palette -compress RLE", "c.bmp", "BMP3", ioBMP},
      {"-resize 1x1!", "d.bmp", "", ioBMP},
      {"-monochrome", "e.dib", "BMP3", ioBMP},
      {"", "a.gif", "", ioGIF},
      {"-resize 1x1!", "b.gif", "", ioGIF},
      {"", "a.jpg", "", ioJPEG},
      {"-colorspace gray", "b.jpeg", "", ioJPEG},
      {"-interlace plane", "c.jpe", "", ioJPEG},
      {"-resize 1x1!", "d.jpg", "", ioJPEG},
      {"", "a.png", "", ioPNG},
      {"-resize 1x1!", "b.png", "", ioPNG},
      {"", "c.png", "PNG8", ioPNG},
      {"-depth 16 -colorspace gray", "d.png", "", ioPNG},
      {"", "a.tif", "", ioTIFF},
      {"-endian MSB", "b.tiff", "", ioTIFF},
      {"-compress lzw", "c.tif", "", ioTIFF},
      {"-compress jpeg", "d.tif", "", ioTIFF},
      {"-resize 1x1!", "e.tif", "", ioTIFF},
      {"-depth 16 -endian MSB -compress zip", "f.tif", "", ioTIFF},
      {"-monochrome -compress group4", "g.tif", "", ioTIFF},
      {"", "a.pcx", "", ioPCX},
      {"-type palette", "b.pcx", "", ioPCX},
      {"-monochrome", "c.pcx", "", ioPCX},
      {"", "a.dcx", "", ioDCX},
      {"", "a.tga", "", ioTGA},
      {"-compress RLE", "b.tga", "", ioTGA},
      {"-type palette", "c.tga", "", ioTGA},
      {"-colorspace gray", "d.tga", "", ioTGA},
      {"", "a.ppm", "", ioPXM},
      {"-colorspace gray", "a.pgm", "", ioPXM},
      {"-monochrome", "a.pbm", "", ioPXM},
      {"-compress none", "p.ppm", "", ioPXM},
      {"-compress none -colorspace gray", "p.pgm", "", ioPXM},
      {"-compress none -monochrome", "p.pbm", "", ioPXM},
      {"-resize 16x16!", "a.ico", "", ioICO},
      {"-resize 32x32!", "b.ico", "", ioICO},
      {"", "a.psd", "", ioPSD},
      {"-colorspace gray", "b.psd", "", ioPSD},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = Corpus->Convert(c.Args, c.Name, c.Prefix);
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    EXPECT_EQ(FindStreamFormat(file), c.Code);
    EXPECT_EQ(file.Position(), 0);
    EXPECT_EQ(FindFileFormat(path, true), c.Code);
    EXPECT_EQ(FindFileFormat(path, false), c.Code);
  }
}

TEST_F(FormatDetectionTest, JpegTwoThousandFilesAndCodeStreams) {
  ASSERT_TRUE(Corpus->Run("opj_compress -i src.ppm -o a.jp2 -n 3"));
  ASSERT_TRUE(Corpus->Run("opj_compress -i src.ppm -o a.j2k -n 3 -r 20"));
  EXPECT_EQ(FindFileFormat(Corpus->Path("a.jp2"), true), ioJP2);
  EXPECT_EQ(FindFileFormat(Corpus->Path("a.j2k"), true), ioJ2K);
  EXPECT_EQ(FindFileFormat(Corpus->CopyAs("a.j2k", "a.jpc"), true), ioJ2K);
  // Each kind refuses the other's extension under the strict rule.
  EXPECT_EQ(FindFileFormat(Corpus->CopyAs("a.jp2", "x.j2k"), true), 0);
  EXPECT_EQ(FindFileFormat(Corpus->Path("x.j2k"), false), ioJP2);
}

TEST_F(FormatDetectionTest, TheFiveOpenedTypesAreNeverTakenForAnEarlierLooseProbe) {
  // Small and unusual files of the application's five types, at sizes where a loose header test
  // (icon, cursor, Targa, PNM) could match by chance.
  const struct {
    const char* Args;
    const char* Name;
    TIEFileFormatCode Code;
  } cases[] = {
      {"-resize 1x1! -monochrome", "m.gif", ioGIF},   {"-resize 1x1! -colorspace gray", "m.jpg", ioJPEG},
      {"-resize 1x1! -monochrome", "m.png", ioPNG},   {"-resize 1x1! -monochrome", "m.tif", ioTIFF},
      {"-resize 2x1! -endian MSB", "n.tif", ioTIFF},  {"-resize 1x1! -monochrome", "m.bmp", ioBMP},
      {"-resize 1x1! -type palette", "n.bmp", ioBMP}, {"-resize 200x3! -quality 5", "w.jpg", ioJPEG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = Corpus->Convert(c.Args, c.Name);
    EXPECT_EQ(FindFileFormat(path, false), c.Code);
  }
}

TEST_F(FormatDetectionTest, StrictReconciliationWithTheExtension) {
  Corpus->Convert("", "r.jpg");
  Corpus->Convert("", "r.png");
  Corpus->Convert("", "r.tif");
  Corpus->Convert("-resize 16x16!", "r.ico");

  // A JPEG named .tif is refused under the strict rule; the contents decide otherwise.
  const std::string photo = Corpus->CopyAs("r.jpg", "photo.tif");
  EXPECT_EQ(FindFileFormat(photo, true), 0);
  EXPECT_EQ(FindFileFormat(photo, false), ioJPEG);
  EXPECT_EQ(FindFileFormat(Corpus->CopyAs("r.png", "x.jpg"), true), 0);
  // Icons and cursors follow the extension.
  EXPECT_EQ(FindFileFormat(Corpus->CopyAs("r.ico", "x.cur"), true), ioCUR);
  EXPECT_EQ(FindFileFormat(Corpus->Path("x.cur"), false), ioICO);
  std::vector<Byte> cursor = Corpus->ReadFile("r.ico");
  cursor[2] = 2;
  Corpus->WriteFile("y.cur", cursor);
  EXPECT_EQ(FindFileFormat(Corpus->Path("y.cur"), true), ioCUR);
  Corpus->WriteFile("y.ico", cursor);
  EXPECT_EQ(FindFileFormat(Corpus->Path("y.ico"), true), ioICO);
  // A TIFF under a camera RAW extension is camera RAW.
  const std::string nef = Corpus->CopyAs("r.tif", "x.nef");
  EXPECT_EQ(FindFileFormat(nef, true), ioRAW);
  EXPECT_EQ(FindFileFormat(nef, false), ioRAW);
  // No record for the extension: strict refuses, the contents decide otherwise.
  const std::string bare = Corpus->CopyAs("r.png", "noext");
  EXPECT_EQ(FindFileFormat(bare, true), 0);
  EXPECT_EQ(FindFileFormat(bare, false), ioPNG);
  // Missing files and empty names give 0.
  EXPECT_EQ(FindFileFormat(Corpus->Path("missing.png"), true), 0);
  EXPECT_EQ(FindFileFormat(Corpus->Path("missing.png"), false), 0);
  EXPECT_EQ(FindFileFormat("", false), 0);
}

TEST_F(FormatDetectionTest, WbmpIsNeverRecognisedByContent) {
  const std::string path = Corpus->Convert("-monochrome", "a.wbmp");
  EXPECT_EQ(FindFileFormat(path, true), 0);
  EXPECT_EQ(FindFileFormat(path, false), 0);
  EXPECT_TRUE(IsReadableFileExtension(path));
}

TEST_F(FormatDetectionTest, ExternalFormatsAreDecidedByTheirExtensionAndFoundByTheirProbe) {
  TIEFormatRecord r;
  r.FileType = 100;
  r.Extensions = "XYZ";
  std::vector<TIEFileFormatCode> seenCodes;
  r.TryFunction = [&seenCodes](TStream& Stream, TIEFileFormatCode Code) {
    seenCodes.push_back(Code);
    Byte b[4] = {};
    Stream.Read(b, 4);  // leaves the stream moved: detection must put it back
    return b[0] == 'X' && b[1] == 'Y' && b[2] == 'Z' && b[3] == 'W';
  };
  RegisterFormat(r);
  TIEFormatRecord other;
  other.FileType = 101;
  other.TryFunction = [](TStream& Stream, TIEFileFormatCode) {
    Byte b[4] = {};
    Stream.Read(b, 4);
    return b[0] == 'X';
  };
  RegisterFormat(other);

  std::vector<Byte> data = Bytes("..XYZW");
  data.resize(64, 0x7F);
  EXPECT_EQ(Detect(data, 2), 100);
  EXPECT_EQ(seenCodes, std::vector<TIEFileFormatCode>{100});
  data[5] = 'Q';
  EXPECT_EQ(Detect(data, 2), 101);

  // The extension of an external format decides, whatever the contents.
  Corpus->Convert("", "e.png");
  const std::string path = Corpus->CopyAs("e.png", "e.xyz");
  EXPECT_EQ(FindFileFormat(path, true), 100);
  EXPECT_EQ(FindFileFormat(path, false), 100);
  EXPECT_EQ(FindFileFormat(Corpus->Path("missing.xyz"), true), 100);
}

TEST_F(FormatDetectionTest, SizeThresholdsOfTheHeaderTests) {
  auto padded = [](const std::string& head, std::size_t size) {
    std::vector<Byte> d = Bytes(head);
    d.resize(size, 0);
    return d;
  };
  // GIF needs more than 13 bytes.
  EXPECT_NE(Detect(padded("GIF89a", 13)), ioGIF);
  EXPECT_EQ(Detect(padded("GIF89a", 14)), ioGIF);
  // BMP more than 14.
  EXPECT_NE(Detect(padded("BM", 14)), ioBMP);
  EXPECT_EQ(Detect(padded("BM", 15)), ioBMP);
  // The I/O component's 12-byte stream headers need more than 12 bytes.
  EXPECT_NE(Detect(padded(std::string("JFIF\0", 5), 12)), ioJPEG);
  EXPECT_EQ(Detect(padded(std::string("JFIF\0", 5), 13)), ioJPEG);
  EXPECT_NE(Detect(padded("JFIFX", 13)), ioJPEG);
  EXPECT_NE(Detect(padded("PCX2", 12)), ioPCX);
  EXPECT_EQ(Detect(padded("PCX2", 13)), ioPCX);
  EXPECT_EQ(Detect(padded(std::string("TIFF\0", 5), 13)), ioTIFF);
  EXPECT_NE(Detect(padded(std::string("TIFF\0", 5), 12)), ioTIFF);
  // The old 4-byte PCX stream header needs more than 4 bytes.
  EXPECT_NE(Detect(padded(std::string("PCX\0", 4), 4)), ioPCX);
  EXPECT_EQ(Detect(padded(std::string("PCX\0", 4), 5)), ioPCX);
  // The PCX file header: 0x0A and a version of at most 5, in more than 128 bytes.
  EXPECT_EQ(Detect(padded("\x0A\x05", 129)), ioPCX);
  EXPECT_EQ(Detect(padded(std::string("\x0A\x00", 2), 129)), ioPCX);
  EXPECT_NE(Detect(padded("\x0A\x05", 128)), ioPCX);
  EXPECT_NE(Detect(padded("\x0A\x06", 129)), ioPCX);
}

TEST_F(FormatDetectionTest, ThresholdsCountTheWholeStreamAndTestsReadAtThePosition) {
  // 13 bytes of GIF header remain after the position, but the stream is larger: still GIF.
  std::vector<Byte> d(100, 0x7F);
  const std::vector<Byte> gif = Bytes("GIF89a\1\0\1\0\0\0\0");
  d.insert(d.end(), gif.begin(), gif.end());
  EXPECT_EQ(Detect(d, 100), ioGIF);
  EXPECT_NE(Detect(d, 0), ioGIF);
}

TEST_F(FormatDetectionTest, JpegStartMarkerWithinTheFirstHundredBytes) {
  Corpus->Convert("", "j.jpg");
  const std::vector<Byte> jpeg = Corpus->ReadFile("j.jpg");
  for (std::size_t gap : {0u, 1u, 50u, 99u, 100u}) {
    SCOPED_TRACE(gap);
    std::vector<Byte> d(gap, 0x20);
    d.insert(d.end(), jpeg.begin(), jpeg.end());
    TMemoryStream s;
    FillStream(s, d);
    s.SetPosition(0);
    EXPECT_EQ(IsJpegStream(s), gap < 100 ? Int64(gap) : -1);
    EXPECT_EQ(s.Position(), 0);
    EXPECT_EQ(Detect(d) == ioJPEG, gap < 100);
  }
}

TEST_F(FormatDetectionTest, TiffProbeAndTheCameraRawTest) {
  const std::vector<std::pair<Word, Word>> plain = {{256, 10}, {257, 10}, {262, 2}};
  for (bool big : {false, true}) {
    SCOPED_TRACE(big);
    EXPECT_EQ(Detect(MakeTiff(big, plain)), ioTIFF);
    // A directory without ImageLength is not a TIFF.
    EXPECT_NE(Detect(MakeTiff(big, {{256, 10}, {262, 2}})), ioTIFF);
    // Colour filter array and linear raw data belong to camera RAW.
    for (Word photometric : {Word(32803), Word(34892)}) {
      const auto raw = MakeTiff(big, {{256, 10}, {257, 10}, {262, photometric}});
      TMemoryStream s;
      FillStream(s, raw);
      EXPECT_TRUE(IsTiffStream(s));
      EXPECT_TRUE(IsTiffCameraRawStream(s));
      EXPECT_NE(Detect(raw), ioTIFF);
    }
    // SubIFDs with TIFF/EP identification over a thumbnail-sized main image are camera RAW; a
    // full-sized one stays TIFF.
    EXPECT_NE(Detect(MakeTiff(big, {{256, 160}, {257, 120}, {330, 100}, {37398, 1}})), ioTIFF);
    EXPECT_EQ(Detect(MakeTiff(big, {{256, 200}, {257, 120}, {330, 100}, {37398, 1}})), ioTIFF);
  }
  // A big-endian header refused by the byte at offset 8.
  auto odd = MakeTiff(true, plain);
  odd[8] = 0xBA;
  odd[9] = 0x03;  // keep the entry count readable as 0xBA03 entries would not fit
  EXPECT_NE(Detect(odd), ioTIFF);
  // A first directory beyond the stream, and one cut short: no TIFF to the probe, but a cut TIFF
  // to the detection when the header is complete (byte order and 42), so that the reader, not a
  // refusal of the format, speaks of them. A header without 42, or a directory inside the header,
  // makes no TIFF.
  auto far = MakeTiff(false, plain);
  far[4] = 0xFF;
  auto cut = MakeTiff(true, plain);
  cut.resize(20);
  auto notFortyTwo = far;
  notFortyTwo[2] = 43;
  auto inHeader = MakeTiff(false, plain);
  inHeader.resize(20);
  inHeader[4] = 4;
  const std::pair<const char*, std::vector<Byte>> cases[] = {{"far", far}, {"cut", cut}, {"43", notFortyTwo}, {"at 4", inHeader}};
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    TMemoryStream s;
    FillStream(s, bytes);
    EXPECT_FALSE(IsTiffStream(s));
    const bool cutTiff = bytes == far || bytes == cut;
    EXPECT_EQ(IsCutTiffStream(s), cutTiff);
    EXPECT_EQ(Detect(bytes) == ioTIFF, cutTiff);
  }
}

TEST_F(FormatDetectionTest, ContainerAndViewFileHeaders) {
  std::vector<Byte> avi = Bytes("RIFF");
  PutLE32(avi, 100);
  const std::vector<Byte> tail = Bytes("AVI LIST");
  avi.insert(avi.end(), tail.begin(), tail.end());
  avi.resize(64, 0);
  EXPECT_EQ(Detect(avi), ioAVI);
  Corpus->WriteFile("a.avi", avi);
  EXPECT_EQ(FindFileFormat(Corpus->Path("a.avi"), false), ioAVI);
  EXPECT_EQ(FindFileFormat(Corpus->Path("a.avi"), true), 0);  // no record for AVI
  avi[11] = 'X';
  EXPECT_NE(Detect(avi), ioAVI);

  std::vector<Byte> objects = Bytes("IEVN");
  objects.resize(32, 0);
  EXPECT_EQ(Detect(objects), ioIEV);
  objects[3] = '0';
  EXPECT_NE(Detect(objects), ioIEV);

  std::vector<Byte> layers = Bytes("IEIMAGELAYERS");
  PutLE32(layers, 6);
  PutLE32(layers, 8);
  PutLE32(layers, 1);
  layers.resize(40, 0);
  EXPECT_EQ(Detect(layers), ioLYR);
  std::vector<Byte> noVersion = layers;
  noVersion[13] = 0;
  EXPECT_NE(Detect(noVersion), ioLYR);

  // Layers and objects: an offset, the layers block, then the objects block at that offset.
  std::vector<Byte> all;
  PutLE32(all, Cardinal(4 + layers.size()));
  all.insert(all.end(), layers.begin(), layers.end());
  const std::vector<Byte> objectsBlock = Bytes("IEVN");
  all.insert(all.end(), objectsBlock.begin(), objectsBlock.end());
  all.resize(all.size() + 16, 0);
  EXPECT_EQ(Detect(all), ioALL);
  all[0] = 0xF0;  // offset beyond the stream
  EXPECT_NE(Detect(all), ioALL);

  // DCX: the magic and page offsets inside the stream.
  std::vector<Byte> dcx;
  PutLE32(dcx, 987654321);
  PutLE32(dcx, 12);
  PutLE32(dcx, 0);
  dcx.resize(200, 0);
  EXPECT_EQ(Detect(dcx), ioDCX);
  dcx[4] = 0xF0;
  EXPECT_NE(Detect(dcx), ioDCX);
}

// A stream that fails on its third read.
class TFailingStream : public TMemoryStream {
 public:
  Integer Read(void* Buffer, Integer Count) override {
    if (++FReads == 3) throw EReadError("device lost");
    return TMemoryStream::Read(Buffer, Count);
  }

 private:
  int FReads = 0;
};

TEST_F(FormatDetectionTest, AFailureWhileTestingGivesZeroAndKeepsThePosition) {
  TFailingStream s;
  std::vector<Byte> d(300, 0x33);
  s.WriteBuffer(d.data(), Integer(d.size()));
  s.SetPosition(7);
  EXPECT_EQ(FindStreamFormat(s), 0);
  EXPECT_EQ(s.Position(), 7);
}

TEST_F(FormatDetectionTest, UnrecognisedDataGivesZero) {
  EXPECT_EQ(Detect({}), 0);
  EXPECT_EQ(Detect(std::vector<Byte>(1000, 0x55)), 0);
  EXPECT_EQ(Detect(Bytes("hello, world, this is not an image file at all")), 0);
}

}  // namespace
