// A JPEG whose pixels did not all come from its data is never a successful read: files made by
// cjpeg, then damaged, with djpeg's own messages on the same file saying what the damage is. Each
// cause has one reason; warnings that lose no pixel still open, with djpeg's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "JpegTestKit.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/codecs/jpeg/JpegDataLoss.h"

namespace {

enum class TJpegDamage {
  None,
  TwiceTheRows,       // the frame header says twice the rows the data hold, the end marker after them
  Zeroed4K,           // 4 KB zeroed at 40 % of the file
  ZeroSecondHalf,     // everything from the middle on zeroed
  EndMarkerMidScan,   // an end marker written over the middle of the data, the rest after it
  Cut,                // the file cut at Percent of its length
  CutAfterFirstScan,  // the file cut where the first scan's data end
  NoEndMarker,        // the end marker alone missing
  BytesBeforeTables,  // three stray bytes before the quantization tables
  UnknownSegment,     // an APP9 segment no one reads
  BytesBeforeEnd,     // three stray bytes between the data and the end marker
  HundredBeforeEnd,   // a hundred stray bytes there
  NewlineAfterEnd,    // a line feed after the end marker
  ZerosAfterEnd,      // 4 KB of zeros after it
  TextAfterEnd,       // a line of text after it
  TwiceTheRowsText,   // TwiceTheRows, then a line of text after the end marker
};

struct TLossCase {
  const char* Name;
  const char* Cjpeg;  // cjpeg's options
  TJpegDamage Damage;
  Integer Percent;    // where a cut falls
  const char* Djpeg;  // what djpeg says of the damaged file ("": nothing)
  TIEAbortKind Kind;  // None: the file opens, with djpeg's pixels
  bool Flat = false;  // a picture of one grey instead of the pattern
};

void PrintTo(const TLossCase& Case, std::ostream* Out) { *Out << Case.Name; }

size_t FindMarker(const TBytes& Data, Byte Marker, size_t From = 2) {
  for (size_t i = From; i + 1 < Data.size(); ++i)
    if (Data[i] == 0xFF && Data[i + 1] == Marker) return i;
  ADD_FAILURE() << "no marker " << int(Marker);
  return Data.size();
}

// Where the first scan's coded data end: the first marker after its header that is neither a
// stuffed byte nor a restart.
size_t FirstScanEnd(const TBytes& Data) {
  const size_t sos = FindMarker(Data, 0xDA);
  for (size_t i = sos + 2 + ((Data[sos + 2] << 8) | Data[sos + 3]); i + 1 < Data.size(); ++i)
    if (Data[i] == 0xFF && Data[i + 1] != 0 && (Data[i + 1] < 0xD0 || Data[i + 1] > 0xD7)) return i;
  return Data.size();
}

// The copy of a JPEG that djpeg decodes on its careful path: libjpeg-turbo checks a Huffman code
// only there, and leaves it for a fast path that takes a code it cannot decode as zero without a
// word while its buffer holds 512 bytes for each block of an MCU, and no restart interval is set.
// An interval of 65535 MCUs, longer than the picture, sets one and changes nothing else.
TBytes CarefulDjpegCopy(const TBytes& Data) {
  TBytes copy(Data.begin(), Data.begin() + 2);
  copy.insert(copy.end(), {0xFF, 0xDD, 0, 4, 0xFF, 0xFF});
  copy.insert(copy.end(), Data.begin() + 2, Data.end());
  return copy;
}

TBytes Spoilt(TBytes Data, const TLossCase& Case) {
  const size_t size = Data.size();
  switch (Case.Damage) {
    case TJpegDamage::None: break;
    case TJpegDamage::TwiceTheRows: SetJpegFrameSize(Data, 300, 1200); break;
    case TJpegDamage::Zeroed4K: std::fill_n(Data.begin() + size * 4 / 10, 4096, 0); break;
    case TJpegDamage::ZeroSecondHalf: std::fill(Data.begin() + size / 2, Data.end(), 0); break;
    case TJpegDamage::EndMarkerMidScan: Data[size / 2] = 0xFF, Data[size / 2 + 1] = 0xD9; break;
    case TJpegDamage::Cut: Data.resize(size * Case.Percent / 100); break;
    case TJpegDamage::CutAfterFirstScan: Data.resize(FirstScanEnd(Data)); break;
    case TJpegDamage::NoEndMarker: Data.resize(size - 2); break;
    case TJpegDamage::BytesBeforeTables: Data.insert(Data.begin() + FindMarker(Data, 0xDB), {1, 2, 3}); break;
    case TJpegDamage::UnknownSegment: Data.insert(Data.begin() + 2, {0xFF, 0xE9, 0, 6, 'g', 'r', 'a', 'n'}); break;
    case TJpegDamage::BytesBeforeEnd: Data.insert(Data.end() - 2, {0x55, 0x55, 0x55}); break;
    case TJpegDamage::HundredBeforeEnd: Data.insert(Data.end() - 2, 100, 0x55); break;
    case TJpegDamage::NewlineAfterEnd: Data.push_back('\n'); break;
    case TJpegDamage::ZerosAfterEnd: Data.insert(Data.end(), 4096, 0); break;
    case TJpegDamage::TwiceTheRowsText:
      SetJpegFrameSize(Data, 300, 1200);
      [[fallthrough]];
    case TJpegDamage::TextAfterEnd:
      for (char c : std::string("written by the scanner station 4\n")) Data.push_back(Byte(c));
      break;
  }
  return Data;
}

class JpegDataLossTest : public ::testing::TestWithParam<TLossCase> {};

TEST_P(JpegDataLossTest, ReadFailsWithItsReasonOrOpensWhole) {
  const TLossCase& c = GetParam();
  TScratchDir dir;
  // A frame that says twice the rows is made from a picture of half the height.
  const bool half = c.Damage == TJpegDamage::TwiceTheRows || c.Damage == TJpegDamage::TwiceTheRowsText;
  // 320 x 1200: an optimised flat picture's data of two 0 bits a block fill whole bytes of zeros.
  if (c.Flat) ASSERT_TRUE(Sh("convert -size 320x1200 xc:'#808080' -depth 8 '" + dir / "src.ppm" + "'"));
  else WritePatternPPM(dir / "src.ppm", 300, half ? 600 : 1200);
  ASSERT_TRUE(Sh(std::string("cjpeg ") + c.Cjpeg + " -outfile '" + dir / "a.jpg" + "' '" + dir / "src.ppm" + "'"));
  const TBytes data = Spoilt(ReadFile(dir / "a.jpg"), c);
  WriteFile(dir / "d.jpg", data);
  // djpeg prints its first warning only.
  const std::string said = ShOutput("djpeg -outfile /dev/null '" + dir / "d.jpg" + "' 2>&1; true");
  if (*c.Djpeg) {
    EXPECT_NE(said.find(c.Djpeg), std::string::npos) << said;
  } else {
    EXPECT_EQ(said, "");
  }

  TIEBitmap bmp;
  TIOParamsVals params;
  const TJpegRead r = ReadJpeg(data, bmp, params);
  EXPECT_EQ(int(r.Reason.Kind), int(c.Kind));
  EXPECT_EQ(r.Aborted, c.Kind != TIEAbortKind::None);
  EXPECT_EQ(r.Reason.At, c.Kind == TIEAbortKind::CutShort ? Int64(data.size()) : -1);
  if (c.Kind == TIEAbortKind::None) {
    int w = 0;
    const TBytes theirs = DjpegRGB(dir / "d.jpg", "", &w);
    EXPECT_EQ(bmp.GetWidth(), w);
    EXPECT_TRUE(SameRGB(theirs, ImageRGB(bmp), w));
    // The library's warning stays a warning (the end of the file is djpeg's own).
    if (std::string(c.Djpeg).find("extraneous") != std::string::npos) {
      EXPECT_GT(params.JPEG_WarningTotal, 0);
    }
  }
}

constexpr TIEAbortKind Opens = TIEAbortKind::None, CutAtEnd = TIEAbortKind::CutShort, Damaged = TIEAbortKind::BadData;
constexpr const char* EarlyEnd = "premature end of data segment";
constexpr const char* EndOfFile = "Premature end of JPEG file";

INSTANTIATE_TEST_SUITE_P(
    Cjpeg, JpegDataLossTest,
    ::testing::Values(
        // Huffman coding: the library warns where it made pixels up.
        TLossCase{"twiceTheRows", "", TJpegDamage::TwiceTheRows, 0, EarlyEnd, Damaged},
        TLossCase{"zeroed4K", "", TJpegDamage::Zeroed4K, 0, EarlyEnd, Damaged},
        TLossCase{"zeroSecondHalf", "", TJpegDamage::ZeroSecondHalf, 0, EndOfFile, Damaged},
        TLossCase{"endMarkerMidScan", "", TJpegDamage::EndMarkerMidScan, 0, EarlyEnd, Damaged},
        TLossCase{"cut", "", TJpegDamage::Cut, 50, EndOfFile, CutAtEnd},
        TLossCase{"progressiveTwiceTheRows", "-progressive", TJpegDamage::TwiceTheRows, 0, EarlyEnd, Damaged},
        TLossCase{"progressiveZeroed4K", "-progressive", TJpegDamage::Zeroed4K, 0, "extraneous bytes", Damaged},
        TLossCase{"progressiveZeroSecondHalf", "-progressive", TJpegDamage::ZeroSecondHalf, 0, EndOfFile, Damaged},
        TLossCase{"progressiveEndMarkerMidScan", "-progressive", TJpegDamage::EndMarkerMidScan, 0, EarlyEnd, Damaged},
        TLossCase{"progressiveCut", "-progressive", TJpegDamage::Cut, 50, EndOfFile, CutAtEnd},
        // A stream cut where a scan ends is a whole stream of fewer scans without its end marker:
        // each scan it began was finished.
        TLossCase{"progressiveCutAfterFirstScan", "-progressive", TJpegDamage::CutAfterFirstScan, 0, EndOfFile, Opens},
        // Arithmetic coding: a scan that meets the end takes zero bits without a warning.
        TLossCase{"arithmeticCut10", "-arithmetic", TJpegDamage::Cut, 10, EndOfFile, CutAtEnd},
        TLossCase{"arithmeticCut30", "-arithmetic", TJpegDamage::Cut, 30, EndOfFile, CutAtEnd},
        TLossCase{"arithmeticCut50", "-arithmetic", TJpegDamage::Cut, 50, EndOfFile, CutAtEnd},
        TLossCase{"arithmeticCut70", "-arithmetic", TJpegDamage::Cut, 70, EndOfFile, CutAtEnd},
        TLossCase{"arithmeticCut90", "-arithmetic", TJpegDamage::Cut, 90, EndOfFile, CutAtEnd},
        TLossCase{"arithmeticProgressiveCut10", "-arithmetic -progressive", TJpegDamage::Cut, 10, EndOfFile, CutAtEnd},
        TLossCase{"arithmeticProgressiveCut50", "-arithmetic -progressive", TJpegDamage::Cut, 50, EndOfFile, CutAtEnd},
        TLossCase{"arithmeticProgressiveCut90", "-arithmetic -progressive", TJpegDamage::Cut, 90, EndOfFile, CutAtEnd},
        TLossCase{"arithmeticRestartsCut50", "-arithmetic -restart 1", TJpegDamage::Cut, 50, EndOfFile, CutAtEnd},
        // The scan ends long before its data: they no longer describe the picture.
        TLossCase{"arithmeticZeroed4K", "-arithmetic", TJpegDamage::Zeroed4K, 0, "extraneous bytes", Damaged},
        TLossCase{"arithmeticZeroSecondHalf", "-arithmetic", TJpegDamage::ZeroSecondHalf, 0, EndOfFile, Damaged},
        // An arithmetic coder leaves out the zero bytes its data end with, so a blank tail takes
        // no data: rows past the data, up to an end marker, are such a tail, whatever follows the
        // marker. An end marker written over the data cannot be told from it (nor can djpeg).
        TLossCase{"arithmeticTwiceTheRows", "-arithmetic", TJpegDamage::TwiceTheRows, 0, "", Opens},
        TLossCase{"arithmeticTwiceTheRowsText", "-arithmetic", TJpegDamage::TwiceTheRowsText, 0, "", Opens},
        TLossCase{"arithmeticEndMarkerMidScan", "-arithmetic", TJpegDamage::EndMarkerMidScan, 0, "", Opens},
        TLossCase{"arithmeticProgressiveEndMarkerMidScan", "-arithmetic -progressive", TJpegDamage::EndMarkerMidScan, 0,
                  "", Opens},
        // Without its end marker an arithmetic scan cannot tell its end from a cut.
        TLossCase{"arithmeticNoEndMarker", "-arithmetic", TJpegDamage::NoEndMarker, 0, EndOfFile, CutAtEnd},
        // Whole files, and warnings that lose no pixel.
        TLossCase{"arithmetic", "-arithmetic", TJpegDamage::None, 0, "", Opens},
        TLossCase{"arithmeticProgressive", "-arithmetic -progressive", TJpegDamage::None, 0, "", Opens},
        TLossCase{"arithmeticRestarts", "-arithmetic -restart 1", TJpegDamage::None, 0, "", Opens},
        TLossCase{"noEndMarker", "", TJpegDamage::NoEndMarker, 0, EndOfFile, Opens},
        TLossCase{"progressiveNoEndMarker", "-progressive", TJpegDamage::NoEndMarker, 0, EndOfFile, Opens},
        // Its coded data are long runs of zero bytes, and still the picture's.
        TLossCase{"flatOptimisedNoEndMarker", "-optimize", TJpegDamage::NoEndMarker, 0, EndOfFile, Opens, true},
        TLossCase{"flatNoEndMarker", "", TJpegDamage::NoEndMarker, 0, EndOfFile, Opens, true},
        TLossCase{"flatOptimised", "-optimize", TJpegDamage::None, 0, "", Opens, true},
        // Bytes after the end marker are not the image's.
        TLossCase{"newlineAfterEnd", "", TJpegDamage::NewlineAfterEnd, 0, "", Opens},
        TLossCase{"arithmeticNewlineAfterEnd", "-arithmetic", TJpegDamage::NewlineAfterEnd, 0, "", Opens},
        TLossCase{"arithmeticZerosAfterEnd", "-arithmetic", TJpegDamage::ZerosAfterEnd, 0, "", Opens},
        TLossCase{"arithmeticTextAfterEnd", "-arithmetic", TJpegDamage::TextAfterEnd, 0, "", Opens},
        TLossCase{"arithmeticProgressiveTextAfterEnd", "-arithmetic -progressive", TJpegDamage::TextAfterEnd, 0, "",
                  Opens},
        TLossCase{"bytesBeforeTables", "", TJpegDamage::BytesBeforeTables, 0, "3 extraneous bytes before marker 0xdb",
                  Opens},
        TLossCase{"arithmeticBytesBeforeTables", "-arithmetic", TJpegDamage::BytesBeforeTables, 0,
                  "3 extraneous bytes before marker 0xdb", Opens},
        TLossCase{"unknownSegment", "", TJpegDamage::UnknownSegment, 0, "", Opens},
        // Stray bytes after a scan's data: its decoder may have lost its place in them.
        TLossCase{"bytesBeforeEnd", "", TJpegDamage::BytesBeforeEnd, 0, "extraneous bytes before marker 0xd9", Damaged},
        TLossCase{"hundredBeforeEnd", "", TJpegDamage::HundredBeforeEnd, 0, "extraneous bytes before marker 0xd9",
                  Damaged},
        TLossCase{"arithmeticHundredBeforeEnd", "-arithmetic", TJpegDamage::HundredBeforeEnd, 0,
                  "extraneous bytes before marker 0xd9", Damaged},
        TLossCase{"progressiveHundredBeforeEnd", "-progressive", TJpegDamage::HundredBeforeEnd, 0,
                  "extraneous bytes before marker 0xd9", Damaged}),
    [](const auto& info) { return std::string(info.param.Name); });

// Every warning of the library is judged, by the names its own header lists: one a later library
// adds fails here until it is. Stray bytes are judged by where they stand, not by their code.
TEST(JpegWarnings, EachOfTheLibraryIsJudged) {
  const std::map<std::string, bool> losesPixels = {
      {"JWRN_ARITH_BAD_CODE", true},   // a decision it cannot decode: the block stays flat
      {"JWRN_BOGUS_PROGRESSION", true},  // refines bits it never had
      {"JWRN_HIT_MARKER", true},       // a scan's blocks past its data take zero bits
      {"JWRN_HUFF_BAD_CODE", true},    // a code it cannot decode: the block stays flat
      {"JWRN_JPEG_EOF", true},         // the data ended: an end marker stands in
      {"JWRN_MUST_RESYNC", true},      // blocks up to the restart marker it looks for are skipped
      {"JWRN_EXTRANEOUS_DATA", false},  // between segments nothing; in or after a scan's data, the shim
      {"JWRN_ADOBE_XFORM", false},     // an unknown colour transform: the components are the data's
      {"JWRN_JFIF_MAJOR", false},      // a JFIF version it does not know
      {"JWRN_NOT_SEQUENTIAL", false},  // a sequential scan header with odd spectral fields, decoded all the same
      {"JWRN_TOO_MUCH_DATA", false},   // a caller's rows past the end
      {"JWRN_BOGUS_ICC", false},       // a colour profile's pieces, not pixels
  };
  static const char* const codes[] = {
#define JMESSAGE(code, string) #code,
#include <jerror.h>
  };
  jpeg_decompress_struct info;
  jpeg_error_mgr err;
  std::memset(&info, 0, sizeof(info));
  info.err = jpeg_std_error(&err);
  int warnings = 0;
  for (int code = 0; code < int(std::size(codes)); ++code) {
    if (std::strncmp(codes[code], "JWRN_", 5) != 0) continue;
    ++warnings;
    SCOPED_TRACE(codes[code]);
    const auto judged = losesPixels.find(codes[code]);
    ASSERT_NE(judged, losesPixels.end()) << "a warning no one judged";
    err.msg_code = code;
    EXPECT_EQ(JpegWarningLosesPixels(reinterpret_cast<j_common_ptr>(&info)), judged->second);
  }
  EXPECT_EQ(warnings, int(losesPixels.size()));
}

// A stray byte before a restart marker, in turn before each of them, in a baseline and a
// progressive file with a restart interval per row. The decoder reads a few bytes ahead, so it
// often reads into that byte and meets the marker; the library then keeps their count and tells
// of it only when it next skips bytes before a marker, or never (the last scan meets the end
// marker). Every copy fails as damaged.
// Copies of a file with a stray byte before each restart marker in turn, and where it stands.
std::vector<std::pair<size_t, TBytes>> StrayBeforeEachRestart(const TBytes& Good) {
  std::vector<std::pair<size_t, TBytes>> copies;
  for (size_t at = FindMarker(Good, 0xDA); at + 1 < Good.size(); ++at) {
    if (Good[at] != 0xFF || Good[at + 1] < 0xD0 || Good[at + 1] > 0xD7) continue;
    TBytes data = Good;
    data.insert(data.begin() + std::ptrdiff_t(at), 0x55);
    copies.emplace_back(at, std::move(data));
  }
  return copies;
}

TEST(JpegStrayBytes, BeforeAnyRestartMarkerTheReadFails) {
  TScratchDir dir;
  WritePatternPPM(dir / "src.ppm", 300, 400);
  for (const char* options : {"-restart 1", "-progressive -restart 1"}) {
    ASSERT_TRUE(Sh(std::string("cjpeg ") + options + " -outfile '" + dir / "a.jpg" + "' '" + dir / "src.ppm" + "'"));
    const auto copies = StrayBeforeEachRestart(ReadFile(dir / "a.jpg"));
    for (const auto& [at, data] : copies) {
      SCOPED_TRACE(std::string(options) + ": a byte before the restart marker at " + std::to_string(at));
      TIEBitmap bmp;
      TIOParamsVals params;
      const TJpegRead r = ReadJpeg(data, bmp, params);
      EXPECT_EQ(int(r.Reason.Kind), int(TIEAbortKind::BadData));
    }
    EXPECT_GE(copies.size(), 24u);  // a marker after each row of 16 but the last
  }
}

// The same stray byte where the read asks for only the rows up to the restart interval after it,
// as an old-style JPEG strip of a TIFF does (its rows are fewer than the stream's): the library
// keeps the count of bytes its decoder read past before a marker it met, and tells of it at the
// next marker it looks for, which such a read never reaches. Samples 1x1, so that no row of the
// next interval is decoded for the upsampling of the last rows asked for.
TEST(JpegStrayBytes, BeforeARestartMarkerAmongTheRowsAskedForTheReadFails) {
  TScratchDir dir;
  WritePatternPPM(dir / "src.ppm", 160, 400);
  ASSERT_TRUE(Sh("cjpeg -sample 1x1 -restart 1 -outfile '" + dir / "a.jpg" + "' '" + dir / "src.ppm" + "'"));
  const auto copies = StrayBeforeEachRestart(ReadFile(dir / "a.jpg"));
  ASSERT_GE(copies.size(), 20u);
  for (size_t copy = 0; copy < 20; ++copy) {
    const auto& [at, data] = copies[copy];
    // Rows of 8: the interval before the marker, and the one after it.
    const Integer rows = Integer(copy + 2) * 8;
    SCOPED_TRACE("a byte before the restart marker at " + std::to_string(at) + ", " + std::to_string(rows) + " rows");
    TIEBitmap bmp;
    TIOParamsVals params;
    const TReadResult r = RunReader(data, [&](TStream& s, TIEIOProgressRec& p) {
      ReadJpegStream(s, bmp, params, p, {.MaxRows = rows});
    });
    EXPECT_EQ(int(r.Reason.Kind), int(TIEAbortKind::BadData));
  }
}

// Random flips of one to four bits in the coded data of two ordinary baseline files, a smooth
// picture and noise, with djpeg's verdict on each copy (on its careful path) as the oracle: where
// it warns, the scan lost its place (most often its blocks end a few bytes before the end marker,
// or a code decodes to nothing) and the read fails as damaged; where it says nothing, the copy
// opens with its pixels.
TEST(JpegBitFlips, FailWhereDjpegWarnsAndOpenWithItsPixelsElsewhere) {
  TScratchDir dir;
  ASSERT_TRUE(Sh("convert -size 320x240 -seed 3 plasma: -depth 8 '" + dir / "plasma.ppm" + "'"));
  ASSERT_TRUE(Sh("convert -size 320x240 -seed 5 xc: +noise Random -depth 8 '" + dir / "noise.ppm" + "'"));
  std::mt19937 flip(103);
  int refused = 0, opened = 0;
  for (const char* source : {"plasma.ppm", "noise.ppm"}) {
    ASSERT_TRUE(Sh("cjpeg -outfile '" + dir / "a.jpg" + "' '" + dir / source + "'"));
    const TBytes good = ReadFile(dir / "a.jpg");
    const size_t sos = FindMarker(good, 0xDA);
    const size_t from = sos + 2 + ((good[sos + 2] << 8) | good[sos + 3]), to = good.size() - 2;
    for (int trial = 0; trial < 60; ++trial) {
      TBytes data = good;
      for (unsigned f = 0, flips = 1 + flip() % 4; f < flips; ++f) data[from + flip() % (to - from)] ^= Byte(1 << flip() % 8);
      WriteFile(dir / "d.jpg", CarefulDjpegCopy(data));
      const std::string said = ShOutput("djpeg -outfile /dev/null '" + dir / "d.jpg" + "' 2>&1; true");
      SCOPED_TRACE(std::string(source) + " trial " + std::to_string(trial) + ": " + said);
      TIEBitmap bmp;
      TIOParamsVals params;
      const TJpegRead r = ReadJpeg(data, bmp, params);
      if (said.empty()) {
        ++opened;
        EXPECT_FALSE(r.Aborted);
        EXPECT_TRUE(SameRGB(DjpegRGB(dir / "d.jpg"), ImageRGB(bmp), 320));
      } else {
        ++refused;
        EXPECT_EQ(int(r.Reason.Kind), int(Damaged));
      }
    }
  }
  // Both verdicts come up, so the comparison tells them apart.
  EXPECT_GT(refused, 10);
  EXPECT_GT(opened, 10);
}

// A tray of pale kernels on a dark ground, 800 x 600, ImageMagick's JPEG (4:2:0, its own tables).
// Each copy has one byte of its scan replaced, and djpeg's verdict on its careful path (every
// warning asked for) is the oracle: the read fails exactly where it warns, whatever our buffer
// holds, and opens with its pixels elsewhere. Among the copies are some whose only fault is a code
// that decodes to nothing, the scan then finding its way back, which only the careful path tells.
TEST(JpegBadCodes, FailExactlyWhereDjpegWarns) {
  RequireTools({"convert", "djpeg"});
  TScratchDir dir;
  std::string kernels;
  for (int i = 0; i < 20; ++i)
    kernels += " fill rgb(" + std::to_string(180 + i % 3 * 10) + "," + std::to_string(150 + i % 5 * 8) + ",110) ellipse " +
               std::to_string(80 + i % 5 * 160) + "," + std::to_string(80 + i / 5 * 150) + " 60,40 0,360";
  ASSERT_TRUE(Sh("convert -size 800x600 'xc:rgb(20,20,24)' -draw '" + kernels +
                 "' -seed 11 -attenuate 0.15 +noise Gaussian -quality 85 '" + dir / "tray.jpg" + "'"));
  const TBytes good = ReadFile(dir / "tray.jpg");
  const size_t sos = FindMarker(good, 0xDA);
  const size_t from = sos + 2 + ((good[sos + 2] << 8) | good[sos + 3]), to = good.size() - 2;
  constexpr int Copies = 80;
  std::mt19937 pick(2);
  std::vector<TBytes> copies;
  std::vector<std::string> what;
  for (int copy = 0; copy < Copies; ++copy) {
    TBytes data = good;
    const size_t at = from + pick() % (to - from);
    data[at] = Byte(data[at] + 1 + pick() % 255);
    what.push_back("copy " + std::to_string(copy) + ", byte " + std::to_string(at) + " := " + std::to_string(data[at]));
    WriteFile(dir / (std::to_string(copy) + ".jpg"), CarefulDjpegCopy(data));
    copies.push_back(std::move(data));
  }
  // Three times verbose: every warning, not only the first; the pixels in the same run.
  const std::string said = ShOutput("cd '" + dir.Path() + "' && for i in $(seq 0 " + std::to_string(Copies - 1) +
                                    "); do echo \"=$i\"; djpeg -verbose -verbose -verbose -pnm -outfile $i.ppm $i.jpg 2>&1 "
                                    "| grep -e 'Corrupt JPEG data' -e Unsupported -e Bogus; done; true");
  int warned = 0, badCodesAlone = 0, opened = 0;
  for (int copy = 0; copy < Copies; ++copy) {
    const size_t at = said.find("=" + std::to_string(copy) + "\n");
    ASSERT_NE(at, std::string::npos);
    const size_t start = said.find('\n', at) + 1, next = said.find("\n=", start - 1);
    const std::string warnings = said.substr(start, next == std::string::npos ? std::string::npos : next + 1 - start);
    SCOPED_TRACE(what[std::size_t(copy)] + ": " + warnings);
    TIEBitmap bmp;
    TIOParamsVals params;
    const TJpegRead r = ReadJpeg(copies[std::size_t(copy)], bmp, params);
    if (warnings.empty()) {
      ++opened;
      ASSERT_FALSE(r.Aborted);
      // djpeg's red, green, blue against the image's rows of blue, green, red.
      int w = 0, h = 0;
      const TBytes theirs = ReadPNM(dir / (std::to_string(copy) + ".ppm"), &w, &h);
      ASSERT_EQ(std::make_pair(w, h), std::make_pair(int(bmp.GetWidth()), int(bmp.GetHeight())));
      int differ = 0;
      for (int y = 0; y < h; ++y) {
        const Byte* row = bmp.GetScanline(y);
        for (int x = 0; x < w; ++x) {
          const Byte* p = &theirs[std::size_t(y * w + x) * 3];
          differ += row[3 * x] != p[2] || row[3 * x + 1] != p[1] || row[3 * x + 2] != p[0];
        }
      }
      EXPECT_EQ(differ, 0);
      continue;
    }
    ++warned;
    std::string others = warnings;
    for (const std::string bad = "Corrupt JPEG data: bad Huffman code\n"; others.find(bad) != std::string::npos;)
      others.erase(others.find(bad), bad.size());
    if (others.empty()) ++badCodesAlone;
    EXPECT_TRUE(r.Aborted);
    EXPECT_EQ(int(r.Reason.Kind), int(Damaged));
  }
  // Both verdicts come up, and codes that only the careful path tells.
  EXPECT_GT(opened, 20);
  EXPECT_GT(warned, 20);
  EXPECT_GE(badCodesAlone, 3);
}

// A byte 0xFF put into a scan's coded data makes a marker of the byte after it. A Huffman decoder
// that meets it early warns; an arithmetic one takes zero bits from there without a word, and the
// rest of its data then stand among the segments after the scan, or make a segment the library
// refuses only while it finishes. ImageMagick's CMYK picture recoded by jpegtran (arithmetic,
// baseline and progressive) and a Huffman baseline of it, a copy for each of 24 places spread over
// the data after the first scan header, with djpeg's verdict on each as the oracle: where it
// complains the read fails as damaged, where it is silent the copy opens.
TEST(JpegMarkerBytes, OverScanDataFailWhereDjpegComplains) {
  RequireTools({"convert", "jpegtran", "djpeg"});
  TScratchDir dir;
  ASSERT_TRUE(Sh("convert -size 320x240 -seed 5 plasma: -depth 8 -colorspace cmyk -quality 90 '" + dir / "cmyk.jpg" +
                 "'"));
  int complained = 0, silent = 0;
  for (const char* options : {"-arithmetic", "-arithmetic -progressive", ""}) {
    ASSERT_TRUE(Sh(std::string("jpegtran ") + options + " -outfile '" + dir / "a.jpg" + "' '" + dir / "cmyk.jpg" + "'"));
    const TBytes good = ReadFile(dir / "a.jpg");
    const size_t sos = FindMarker(good, 0xDA);
    const size_t from = sos + 2 + ((good[sos + 2] << 8) | good[sos + 3]), to = good.size() - 2;
    std::vector<TBytes> copies;
    for (int k = 0; k < 24; ++k) {
      copies.push_back(good);
      copies.back().insert(copies.back().begin() + std::ptrdiff_t(from + (to - from) * size_t(k) / 24), 0xFF);
      WriteFile(dir / (std::to_string(k) + ".jpg"), copies.back());
    }
    // djpeg's messages on each copy in one run, a line "=k" before each copy's.
    const std::string all = ShOutput("cd '" + dir.Path() + "' && for k in $(seq 0 23); do echo \"=$k\"; "
                                     "djpeg -outfile /dev/null $k.jpg 2>&1; done; true");
    for (int k = 0; k < 24; ++k) {
      const size_t at = from + (to - from) * size_t(k) / 24;
      const TBytes& data = copies[size_t(k)];
      const size_t begin = all.find('\n', all.find("=" + std::to_string(k) + "\n")) + 1;
      const size_t end = all.find("\n=", begin - 1);
      const std::string said = all.substr(begin, end == std::string::npos ? std::string::npos : end + 1 - begin);
      SCOPED_TRACE(std::string("jpegtran ") + options + ", 0xFF at " + std::to_string(at) + ": " + said);
      TIEBitmap bmp;
      TIOParamsVals params;
      const TJpegRead r = ReadJpeg(data, bmp, params);
      if (said.empty()) {
        ++silent;
        EXPECT_FALSE(r.Aborted);
      } else {
        ++complained;
        EXPECT_EQ(int(r.Reason.Kind), int(Damaged));
      }
    }
  }
  EXPECT_GT(complained, 40);
  EXPECT_GT(silent, 0);
}

}  // namespace
