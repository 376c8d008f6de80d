// The JPEG writer read back by djpeg, ImageMagick and rdjpgcom, and marker round trips.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "JpegTestKit.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/model/metadata/TIEICC.h"

namespace {

// A 24-bit pattern image.
void FillPattern(TIEBitmap& Bmp, int W, int H) {
  Bmp.Allocate(W, H, ie24RGB);
  for (int y = 0; y < H; ++y) {
    Byte* row = Bmp.GetScanline(y);
    for (int x = 0; x < W; ++x) {
      // Bytes are stored blue first. The casts wrap in wide or tall images: blue restarts at x =
      // 52 (260 becomes 4), green at y = 37 (259 becomes 3) and red at x = 86. The 50 x 30 image
      // stays free of such jumps.
      row[3 * x + 0] = static_cast<Byte>(x * 5);        // blue
      row[3 * x + 1] = static_cast<Byte>(y * 7);        // green
      row[3 * x + 2] = static_cast<Byte>(255 - x * 3);  // red
    }
  }
}

// Returns the first line that ImageMagick's identify prints. The exit status is ignored: if
// identify fails, the output file is empty and so is the string, which then fails the caller's
// comparison. Format stands inside single quotes in the shell command and so must not contain one.
std::string Identify(const std::string& Path, const std::string& Format) {
  const std::string out = Path + ".id.txt";
  Sh("identify -format '" + Format + "' '" + Path + "' > '" + out + "'");
  std::ifstream f(out);
  std::string s;
  std::getline(f, s);
  return s;
}

TEST(JpegWriter, DjpegReadsWhatWeReadColourStaysInPlace) {
  TScratchDir dir;
  TIEBitmap bmp;
  FillPattern(bmp, 50, 30);
  // Covers colour stored as RGB (0) and as YCbCr (2), since a channel swap could hide in just one
  // of the two paths.
  for (Byte cs : {Byte(0), Byte(2)}) {
    TIOParamsVals params;
    params.JPEG_ColorSpace = cs;
    params.JPEG_Quality = 100;
    // Starts as the opposite of the expected value, so the assertion also proves that WriteJpeg
    // set it.
    bool aborted = true;
    const TBytes data = WriteJpeg(bmp, params, &aborted);
    ASSERT_FALSE(aborted);
    WriteFile(dir / "w.jpg", data);
    TIEBitmap back;
    TIOParamsVals readParams;
    ASSERT_FALSE(ReadJpeg(data, back, readParams).Aborted);
    EXPECT_EQ(readParams.JPEG_ColorSpace, cs == 0 ? 0 : 2);
    EXPECT_TRUE(SameRGB(DjpegRGB(dir / "w.jpg"), ImageRGB(back), 50));
    // Near the original at quality 100: red high at the left, blue low.
    const TIERGBTriple px = back.GetPixelRGB(0, 0);
    EXPECT_GT(px.rgbtRed, 245);
    EXPECT_LT(px.rgbtBlue, 10);
  }
}

TEST(JpegWriter, OptionsReachTheFile) {
  TScratchDir dir;
  TIEBitmap bmp;
  FillPattern(bmp, 40, 40);
  TIOParamsVals params;
  params.JPEG_Progressive = true;
  // Asks for a grey file from a 24-bit image, so the writer has to convert the colours itself.
  params.JPEG_ColorSpace = 1;
  params.JPEG_OptimizeCoding = true;
  params.JPEG_Quality = 70;
  // The two resolutions differ so that a swap of X and Y would show in identify's output and in
  // the values read back.
  params.SetDpiX(150);
  params.SetDpiY(300);
  WriteFile(dir / "p.jpg", WriteJpeg(bmp, params));
  EXPECT_EQ(Identify(dir / "p.jpg", "%[interlace] %[colorspace] %Q %x %y"), "JPEG Gray 70 150 300");
  TIEBitmap back;
  TIOParamsVals r;
  ASSERT_FALSE(ReadJpeg(ReadFile(dir / "p.jpg"), back, r).Aborted);
  EXPECT_TRUE(r.JPEG_Progressive);
  EXPECT_EQ(r.DpiX, 150);
  EXPECT_EQ(r.DpiY, 300);
  EXPECT_TRUE(SameRGB(DjpegRGB(dir / "p.jpg"), ImageRGB(back), 40));
}

TEST(JpegWriter, CmykFileReadBackAsCmyk) {
  TScratchDir dir;
  TIEBitmap bmp;
  FillPattern(bmp, 24, 16);
  TIOParamsVals params;
  // 3 selects CMYK, and the reader reports the same number for the file.
  params.JPEG_ColorSpace = 3;
  WriteFile(dir / "c.jpg", WriteJpeg(bmp, params));
  EXPECT_EQ(Identify(dir / "c.jpg", "%[colorspace]"), "CMYK");
  TIEBitmap back;
  TIOParamsVals r;
  ASSERT_FALSE(ReadJpeg(ReadFile(dir / "c.jpg"), back, r).Aborted);
  EXPECT_EQ(r.JPEG_ColorSpace, 3);
  const TIERGBTriple px = back.GetPixelRGB(0, 0);
  // The pixel was pure red, 255, 0, 0. It has gone through RGB to CMYK, lossy coding and back, so
  // it is compared with a tolerance of 12.
  EXPECT_NEAR(px.rgbtRed, 255, 12);
  EXPECT_NEAR(px.rgbtBlue, 0, 12);
}

TEST(JpegWriter, GreyImagesAreConvertedRowByRow) {
  TScratchDir dir;
  TIEBitmap grey;
  grey.Allocate(20, 10, ie8g);
  // Each row is one flat grey of y * 25, one byte per pixel, so row 9 holds 225, the value
  // expected back below within 3.
  for (int y = 0; y < 10; ++y) std::memset(grey.GetScanline(y), y * 25, 20);
  TIOParamsVals params;
  params.JPEG_Quality = 100;
  const TBytes data = WriteJpeg(grey, params);
  TIEBitmap back;
  TIOParamsVals r;
  ASSERT_FALSE(ReadJpeg(data, back, r).Aborted);
  EXPECT_NEAR(back.GetPixelRGB(5, 9).rgbtGreen, 225, 3);
}

// Checks both the flag and the output: a header written before the check for an empty image would
// leave bytes in the stream.
TEST(JpegWriter, EmptyImageAbortsAndWritesNothing) {
  TIEBitmap empty;
  TIOParamsVals params;
  bool aborted = false;
  EXPECT_TRUE(WriteJpeg(empty, params, &aborted).empty());
  EXPECT_TRUE(aborted);
}

// ---- markers

TBytes Block(const std::string& Text) { return TBytes(Text.begin(), Text.end()); }

// Builds the payload of an APP2 block that carries part of an ICC profile: the identifier with its
// terminating zero (12 bytes), the chunk's number counted from 1, the number of chunks, then the
// data. The zero is appended separately because a string built from a literal ends before it.
TBytes IccChunk(Byte Sequence, Byte Count, const TBytes& Data) {
  TBytes b = Block(std::string("ICC_PROFILE") + '\0');
  b.push_back(Sequence);
  b.push_back(Count);
  b.insert(b.end(), Data.begin(), Data.end());
  return b;
}

void AddMarker(TIOParamsVals& P, Byte Type, const TBytes& Data) {
  // The length is a Word, so Data must not exceed 65535 bytes; a longer block would be stored with
  // a wrapped length.
  P.JPEG_Markers.AddMarker(Type, Data.data(), static_cast<Word>(Data.size()));
}

TEST(JpegMarkers, SurviveAWriteAndAReadAndOtherToolsSeeThem) {
  TScratchDir dir;
  TIEBitmap bmp;
  FillPattern(bmp, 16, 16);
  TIOParamsVals params;
  // The explicit length 16 is needed because the text contains zero bytes, at the first of which
  // the string would otherwise end. It holds the 6-byte EXIF identifier and a big-endian TIFF
  // header that points to an empty directory at offset 8.
  const TBytes exif = Block(std::string("Exif\0\0MM\0\x2a\0\0\0\x08\0\0", 16));
  const TBytes xmp = Block(std::string("http://ns.adobe.com/xap/1.0/") + '\0' + "<x:xmpmeta>grain</x:xmpmeta>");
  // IPTC records inside a Photoshop image resource, as ImageMagick expects them.
  TBytes iptc = Block(std::string("Photoshop 3.0\0" "8BIM\x04\x04\0\0\0\0\0\x0a", 26));
  // One IPTC record: record 2, data set 120, length 5, "wheat". Its 10 bytes are the size 0x0a
  // that ends the resource header above, so a change of the text must change both lengths.
  const TBytes records = {0x1C, 2, 120, 0, 5, 'w', 'h', 'e', 'a', 't'};
  iptc.insert(iptc.end(), records.begin(), records.end());
  // Added out of order on purpose, with the comment first and XMP before EXIF, so that the order
  // expected after reading cannot come from the order of adding.
  AddMarker(params, 0xFE, Block("measured sample"));
  AddMarker(params, 0xED, iptc);
  AddMarker(params, 0xE1, xmp);
  AddMarker(params, 0xE1, exif);
  AddMarker(params, 0xE2, IccChunk(1, 2, Block("first-")));
  AddMarker(params, 0xE2, IccChunk(2, 2, Block("second")));
  AddMarker(params, 0xEE, Block("Adobe-not-written"));
  WriteFile(dir / "m.jpg", WriteJpeg(bmp, params));

  ASSERT_TRUE(Sh("rdjpgcom '" + dir / "m.jpg" + "' > '" + dir / "com.txt" + "'"));
  // rdjpgcom ends the comment with a newline, which is not part of the block.
  EXPECT_EQ(ReadFile(dir / "com.txt"), Block("measured sample\n"));
  EXPECT_FALSE(DjpegRGB(dir / "m.jpg").empty());
  EXPECT_EQ(Identify(dir / "m.jpg", "%[IPTC:2:120]"), "wheat");

  TIEBitmap back;
  TIOParamsVals r;
  ASSERT_FALSE(ReadJpeg(ReadFile(dir / "m.jpg"), back, r).Aborted);
  // Sorted by type, EXIF first among the APP1 blocks; no Adobe block of ours; the JFIF block not kept.
  const std::vector<std::pair<Byte, TBytes>> expected = {
      {0xE1, exif}, {0xE1, xmp}, {0xE2, IccChunk(1, 2, Block("first-"))}, {0xE2, IccChunk(2, 2, Block("second"))},
      {0xED, iptc}, {0xFE, Block("measured sample")}};
  // Has to stop the test on a mismatch, because the loop below uses the same index for the
  // expected list.
  ASSERT_EQ(r.JPEG_Markers.Count(), Integer(expected.size()));
  for (Integer i = 0; i < r.JPEG_Markers.Count(); ++i) {
    EXPECT_EQ(r.JPEG_Markers.GetMarkerType(i), expected[i].first) << i;
    const Byte* d = r.JPEG_Markers.GetMarkerData(i);
    EXPECT_EQ(TBytes(d, d + r.JPEG_Markers.GetMarkerLength(i)), expected[i].second) << i;
  }
  // The parsed values come without their wrapping: XMP without its identifier, IPTC as one data
  // set, and the ICC profile as the two chunks joined without their 14-byte heads.
  EXPECT_EQ(r.XMP_Info, "<x:xmpmeta>grain</x:xmpmeta>");
  ASSERT_EQ(r.IPTC_Info.Count(), 1);
  EXPECT_EQ(r.IPTC_Info.GetDataSet(0), 120);
  ASSERT_NE(r.InputICCProfileIfAny(), nullptr);
  EXPECT_EQ(r.InputICCProfileIfAny()->ProfileData(), Block("first-second"));

  // Written again from what was read: the same blocks.
  WriteFile(dir / "m2.jpg", WriteJpeg(back, r));
  TIEBitmap again;
  TIOParamsVals r2;
  ASSERT_FALSE(ReadJpeg(ReadFile(dir / "m2.jpg"), again, r2).Aborted);
  ASSERT_EQ(r2.JPEG_Markers.Count(), Integer(expected.size()));
  // EXIF must come first among the APP1 blocks again, so the first block of that type has index 0
  // and holds the EXIF bytes.
  EXPECT_EQ(r2.JPEG_Markers.IndexOf(0xE1), 0);
  EXPECT_EQ(TBytes(r2.JPEG_Markers.GetMarkerData(0), r2.JPEG_Markers.GetMarkerData(0) + exif.size()), exif);
}

TEST(JpegMarkers, ImageMagickMarkersAreKept) {
  TScratchDir dir;
  WritePatternPPM(dir / "src.ppm", 20, 20);
  ASSERT_TRUE(Sh("convert '" + dir / "src.ppm" + "' -set comment 'tray 7' '" + dir / "im.jpg" + "'"));
  TIEBitmap bmp;
  TIOParamsVals r;
  ASSERT_FALSE(ReadJpeg(ReadFile(dir / "im.jpg"), bmp, r).Aborted);
  const Integer com = r.JPEG_Markers.IndexOf(0xFE);
  // Stops the test if the comment is absent, since the index is used to fetch the data next.
  ASSERT_GE(com, 0);
  const Byte* d = r.JPEG_Markers.GetMarkerData(com);
  EXPECT_EQ(TBytes(d, d + r.JPEG_Markers.GetMarkerLength(com)), Block("tray 7"));
}

// A cjpeg file with blocks put in after its start-of-image marker.
TBytes WithBlocks(const TBytes& Jpeg, const std::vector<std::pair<Byte, TBytes>>& Blocks) {
  // The first two bytes are the start-of-image marker, which must stay in front; the new blocks go
  // between it and the rest.
  TBytes out(Jpeg.begin(), Jpeg.begin() + 2);
  for (auto& [type, data] : Blocks) {
    out.push_back(0xFF);
    out.push_back(type);
    // The length field counts its own two bytes: an ICC chunk holding "AAAA" has 12 + 1 + 1 + 4 =
    // 18 bytes and is stated as 20, high byte first.
    out.push_back(static_cast<Byte>((data.size() + 2) >> 8));
    out.push_back(static_cast<Byte>(data.size() + 2));
    out.insert(out.end(), data.begin(), data.end());
  }
  out.insert(out.end(), Jpeg.begin() + 2, Jpeg.end());
  return out;
}

TEST(JpegMarkers, IccChunksJoinInOrderOnlyWhenComplete) {
  TScratchDir dir;
  WritePatternPPM(dir / "src.ppm", 16, 16);
  ASSERT_TRUE(Sh("cjpeg -outfile '" + dir / "a.jpg" + "' '" + dir / "src.ppm" + "'"));
  const TBytes jpeg = ReadFile(dir / "a.jpg");
  const TBytes a = Block("AAAA"), b = Block("BBBB"), c = Block("CC");
  // A chunk numbered 0 or above its count is passed over and the others still join. Chunks whose
  // counts disagree, or a missing number, give no profile at all. In no case does the read abort.
  struct {
    const char* Name;
    std::vector<std::pair<Byte, TBytes>> Blocks;
    TBytes Profile;  // empty: none
  } cases[] = {
      {"out of order", {{0xE2, IccChunk(3, 3, c)}, {0xE2, IccChunk(1, 3, a)}, {0xE2, IccChunk(2, 3, b)}}, Block("AAAABBBBCC")},
      {"sequence 0", {{0xE2, IccChunk(0, 2, c)}, {0xE2, IccChunk(1, 2, a)}, {0xE2, IccChunk(2, 2, b)}}, Block("AAAABBBB")},
      {"sequence past count", {{0xE2, IccChunk(1, 1, a)}, {0xE2, IccChunk(5, 1, b)}}, Block("AAAA")},
      {"counts disagree", {{0xE2, IccChunk(1, 2, a)}, {0xE2, IccChunk(2, 3, b)}}, {}},
      {"chunk missing", {{0xE2, IccChunk(1, 3, a)}, {0xE2, IccChunk(3, 3, c)}}, {}},
      {"not ICC", {{0xE2, Block("FPXR-data-here")}}, {}},
  };
  for (auto& t : cases) {
    TIEBitmap bmp;
    TIOParamsVals r;
    EXPECT_FALSE(ReadJpeg(WithBlocks(jpeg, t.Blocks), bmp, r).Aborted) << t.Name;
    TIEICC* icc = r.InputICCProfileIfAny();
    // A null pointer means that no profile was found; it becomes an empty block so that it can be
    // compared with the table.
    EXPECT_EQ(icc ? icc->ProfileData() : TBytes(), t.Profile) << t.Name;
    // Every block stays in the marker list whatever its content.
    Integer app2 = 0;
    for (Integer i = 0; i < r.JPEG_Markers.Count(); ++i) app2 += r.JPEG_Markers.GetMarkerType(i) == 0xE2;
    EXPECT_EQ(app2, Integer(t.Blocks.size())) << t.Name;
  }
}

TEST(JpegMarkers, SecondApp0IsKeptTheJfifOneIsNot) {
  TScratchDir dir;
  WritePatternPPM(dir / "src.ppm", 16, 16);
  ASSERT_TRUE(Sh("cjpeg -outfile '" + dir / "a.jpg" + "' '" + dir / "src.ppm" + "'"));
  TBytes jpeg = ReadFile(dir / "a.jpg");
  // cjpeg's JFIF block comes first; add a second APP0 after it.
  const size_t jfifEnd = 4 + ((jpeg[4] << 8) | jpeg[5]);
  // The stated length 8 covers its own two bytes and six of payload, the marker length expected
  // below. It goes in at jfifEnd, which for a JFIF block of length 16 is 4 + 16 = 20.
  TBytes extra = {0xFF, 0xE0, 0, 8, 'J', 'F', 'X', 'X', 0, 1};
  jpeg.insert(jpeg.begin() + jfifEnd, extra.begin(), extra.end());
  TIEBitmap bmp;
  TIOParamsVals r;
  ASSERT_FALSE(ReadJpeg(jpeg, bmp, r).Aborted);
  ASSERT_EQ(r.JPEG_Markers.Count(), 1);
  EXPECT_EQ(r.JPEG_Markers.GetMarkerType(0), 0xE0);
  EXPECT_EQ(r.JPEG_Markers.GetMarkerLength(0), 6);
}

}  // namespace

namespace {

// Takes at most Limit bytes, then refuses (a full disk); Throws: raises instead of refusing.
class TJpegShortStream : public TMemoryStream {
 public:
  TJpegShortStream(Int64 Limit, bool Throws) : FLimit(Limit), FThrows(Throws) {}
  Integer Write(const void* Buffer, Integer Count) override {
    // A write that would pass the limit is refused whole, not cut: with 990 of 1000 bytes stored,
    // a write of 20 stores nothing and returns 0.
    if (Size() + Count > FLimit) {
      if (FThrows) throw EWriteError("disk full");
      return 0;
    }
    return TMemoryStream::Write(Buffer, Count);
  }

 private:
  Int64 FLimit;
  bool FThrows;
};

TEST(JpegWriter, ShortWritesSetTheFlagWithoutRaising) {
  TIEBitmap bmp;
  FillPattern(bmp, 400, 400);
  // Both ways a stream can fail, a short count and an exception, must end the same: the flag set
  // and nothing thrown to the caller.
  for (bool throws : {false, true}) {
    TIOParamsVals params;
    params.JPEG_Quality = 100;
    TJpegShortStream s(1000, throws);
    TIEAbortFlag aborting;
    TIEIOProgressRec progress;
    progress.Aborting = &aborting;
    EXPECT_NO_THROW(WriteJpegStream(s, bmp, params, progress));
    EXPECT_TRUE(aborting) << throws;
    // The counter must stay below the 400 rows of the image, which shows that the writer stopped
    // early instead of compressing the rest for a stream that takes no more.
    EXPECT_LT(progress.Counter, 400) << throws;
  }
}

TEST(JpegWriter, LibraryErrorsRaiseWithTheLibraryText) {
  TIEBitmap bmp;
  FillPattern(bmp, 8, 8);
  TIOParamsVals params;
  // A marker's 16-bit length includes its own two bytes, so 65535 - 2 = 65533 is the most data it
  // can state. 65535 still fits the Word that AddMarker takes, so the error first arises in the
  // write.
  const TBytes tooLong(65535, 'x');  // the format allows 65533 bytes of marker data
  params.JPEG_Markers.AddMarker(0xFE, tooLong.data(), 65535);
  TMemoryStream s;
  TIEAbortFlag aborting;
  TIEIOProgressRec progress;
  progress.Aborting = &aborting;
  // Unlike a failing stream, an error from the library reaches the caller as an exception with the
  // library's message, and the abort flag must be set as well.
  try {
    WriteJpegStream(s, bmp, params, progress);
    ADD_FAILURE() << "no exception";
  } catch (const EIEJpegException& e) {
    EXPECT_EQ(e.Message(), "Bogus marker length");
  }
  EXPECT_TRUE(aborting);
}

}  // namespace
