// What a crafted costly JPEG may cost: the CPU time of its load per kilobyte of the file, and the
// time from a cancel to the return. The files are progressive streams of one DC scan and a first
// AC scan repeated, which the library takes without a word: each repeat holds a few bytes of
// end-of-band runs and costs a pass over every block. Each row prints its figures in the shape
// of the other readers' rows. The bounds sit far from both sides: refused at its scan limit the
// load cost 0.3 to 1.5 ms a kilobyte on a busy machine, read whole 10 to 50. A cancel is judged by
// the scans read after it, not by the time it took.
#include <gtest/gtest.h>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "JpegTestKit.h"
#include "TiffTestKit.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/codecs/jpeg/JpegLimits.h"
#include "support/Instrumented.h"

namespace {

// A flat grey Side x Side picture as a progressive JPEG of one DC scan and its first AC scan
// written Scans - 1 times: cjpeg, then jpegtran with a script of those two scans, then the AC
// scan copied.
TBytes RepeatedScans(TScratchDir& Dir, int Side, int Scans) {
  const std::string head = "P5\n" + std::to_string(Side) + " " + std::to_string(Side) + "\n255\n";
  TBytes pgm(head.begin(), head.end());
  pgm.resize(pgm.size() + std::size_t(Side) * Side, 128);
  WriteFile(Dir / "flat.pgm", pgm);
  WriteFile(Dir / "scans.txt", TBytes{'0', ':', '0', ' ', '0', ' ', '0', ' ', '0', ';', '\n',
                                      '0', ':', '1', ' ', '6', '3', ' ', '0', ' ', '0', ';', '\n'});
  EXPECT_TRUE(Sh("cjpeg -outfile '" + Dir / "flat.jpg" + "' '" + Dir / "flat.pgm" + "' && jpegtran -scans '" +
                 Dir / "scans.txt" + "' -outfile '" + Dir / "two.jpg" + "' '" + Dir / "flat.jpg" + "'"));
  const TBytes two = ReadFile(Dir / "two.jpg");
  std::size_t lastScan = 0;
  for (std::size_t i = 0; i + 1 < two.size(); ++i)
    if (two[i] == 0xFF && two[i + 1] == 0xDA) lastScan = i;
  const std::size_t end = two.size() - 2;  // the end marker
  TBytes data(two.begin(), two.begin() + std::ptrdiff_t(lastScan));
  for (int s = 1; s < Scans; ++s) data.insert(data.end(), two.begin() + std::ptrdiff_t(lastScan), two.begin() + std::ptrdiff_t(end));
  data.insert(data.end(), {0xFF, 0xD9});
  return data;
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct TLoad {
  bool Aborted = false;
  TIEAbortReason Reason;
  double CpuMs = 0;
};

// One load of Data with its CPU time; Aborting may be set from another thread.
TLoad Load(const TBytes& Data, TIEAbortFlag& Aborting) {
  TLoad l;
  TCustomMemoryStream s(const_cast<Byte*>(Data.data()), Int64(Data.size()));
  TIEBitmap bmp;
  TIOParamsVals params;
  TIEIOProgressRec progress;
  progress.Aborting = &Aborting;
  progress.Reason = &l.Reason;
  const double start = ThreadCpuMs();
  ReadJpegStream(s, bmp, params, progress, {});
  l.CpuMs = ThreadCpuMs() - start;
  l.Aborted = Aborting;
  return l;
}

void PrintRow(const char* Name, const TBytes& Data, double CpuMs, double CancelMs) {
  const double kb = double(Data.size()) / 1024;
  std::printf("cost | jpeg | %s | %.0f KB | %.1f ms CPU | %.3f ms/KB | cancel to return %s\n", Name, kb, CpuMs,
              CpuMs / kb, CancelMs < 0 ? "-" : (std::to_string(int(CancelMs)) + " ms").c_str());
}

struct TCostCase {
  const char* Name;
  int Side, Scans;
  double MaxCpuMsPerKB;
};

void PrintTo(const TCostCase& Case, std::ostream* Out) { *Out << Case.Name; }

class JpegCostTest : public ::testing::TestWithParam<TCostCase> {};

// The load stops at the scan limit, refused for its layout, at a CPU cost per kilobyte within
// the bound.
TEST_P(JpegCostTest, RepeatedScansCostBoundedCpuPerKilobyte) {
  const TCostCase& c = GetParam();
  RequireTools({"cjpeg", "jpegtran"});
  TScratchDir dir;
  const TBytes data = RepeatedScans(dir, c.Side, c.Scans);
  TIEAbortFlag aborting;
  const TLoad l = Load(data, aborting);
  PrintRow(c.Name, data, l.CpuMs, -1);
  EXPECT_TRUE(l.Aborted);
  EXPECT_EQ(int(l.Reason.Kind), int(TIEAbortKind::Unsupported));
  EXPECT_LT(l.CpuMs / (double(data.size()) / 1024), c.MaxCpuMsPerKB * InstrumentedSlowdown);
}

INSTANTIATE_TEST_SUITE_P(Crafted, JpegCostTest,
                         ::testing::Values(TCostCase{"scans10000Side4096", 4096, 10000, 8.0},
                                           TCostCase{"scans10000Side1024", 1024, 10000, 2.0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The scan limit counts scans: a stream of as many as the limit opens with djpeg's pixels, one
// more is refused for its layout.
TEST(JpegScanLimit, OpensAtTheLimitAndRefusesPastIt) {
  RequireTools({"cjpeg", "jpegtran", "djpeg"});
  TScratchDir dir;
  const TBytes atLimit = RepeatedScans(dir, 64, IEJpegMaxScans);
  WriteFile(dir / "limit.jpg", atLimit);
  TIEBitmap bmp;
  TIOParamsVals params;
  const TJpegRead opened = ReadJpeg(atLimit, bmp, params);
  EXPECT_FALSE(opened.Aborted);
  int w = 0;
  const TBytes theirs = DjpegRGB(dir / "limit.jpg", "", &w);
  EXPECT_EQ(w, 64);
  EXPECT_TRUE(SameRGB(theirs, ImageRGB(bmp), w));
  const TJpegRead refused = ReadJpeg(RepeatedScans(dir, 64, IEJpegMaxScans + 1), bmp, params);
  EXPECT_TRUE(refused.Aborted);
  EXPECT_EQ(int(refused.Reason.Kind), int(TIEAbortKind::Unsupported));
}

// A flat grey Side x Side picture as a PGM file.
void FlatPgm(const std::string& Path, int Side) {
  const std::string head = "P5\n" + std::to_string(Side) + " " + std::to_string(Side) + "\n255\n";
  TBytes pgm(head.begin(), head.end());
  pgm.resize(pgm.size() + std::size_t(Side) * Side, 128);
  WriteFile(Path, pgm);
}

// The stream with a comment of Count bytes after its start: bytes of the file that pay for scans.
TBytes WithComment(const TBytes& Jpeg, std::size_t Count) {
  TBytes out(Jpeg.begin(), Jpeg.begin() + 2);
  out.insert(out.end(), {0xFF, 0xFE, Byte((Count + 2) >> 8), Byte((Count + 2) & 255)});
  out.resize(out.size() + Count, 'c');
  out.insert(out.end(), Jpeg.begin() + 2, Jpeg.end());
  return out;
}

// Grey Side x Side in tiles of Tile x Tile that all name the one JPEG stream Jpeg.
TBytes TilesOfOneStream(int Side, int Tile, const TBytes& Jpeg) {
  TTiffMaker m;
  const Cardinal at = m.Block(Jpeg);
  const std::size_t tiles = std::size_t(Side / Tile) * std::size_t(Side / Tile);
  m.Long(256, Cardinal(Side));
  m.Long(257, Cardinal(Side));
  m.Short(258, 8);
  m.Short(259, 7);
  m.Short(262, 1);
  m.Short(277, 1);
  m.Long(322, Cardinal(Tile));
  m.Long(323, Cardinal(Tile));
  m.Longs(324, std::vector<Cardinal>(tiles, at));
  m.Longs(325, std::vector<Cardinal>(tiles, Cardinal(Jpeg.size())));
  return m.Bytes();
}

// Each scan costs a pass over its blocks: past a few passes over the picture the scans must be paid
// for by the stream's bytes, counted once however many tiles of a TIFF name them. Progressive files
// as the tools write them load at any size, flat pictures (the fewest bytes for their blocks)
// included; a stream repeating its scans over a large picture is refused for its layout, the same
// repeats over a small one load, and so does a tile whose stream holds enough bytes alone, while 64
// tiles naming that stream are refused.
TEST(JpegScanWork, RealProgressionsLoadAndRepeatsBeyondTheirBytesAreRefused) {
  RequireTools({"cjpeg", "jpegtran", "djpeg", "convert"});
  TScratchDir dir;
  FlatPgm(dir / "grey.pgm", 8192);
  ASSERT_TRUE(Sh("cjpeg -progressive -outfile '" + dir / "grey.jpg" + "' '" + dir / "grey.pgm" + "'"));
  ASSERT_TRUE(Sh("convert -size 4096x4096 xc:'#5080a0' -interlace JPEG '" + dir / "colour.jpg" + "'"));
  ASSERT_TRUE(Sh("convert -size 4096x4096 xc:'#5080a0' ppm:- | cjpeg -progressive -sample 1x1 -outfile '" +
                 dir / "colour444.jpg" + "'"));
  ASSERT_TRUE(Sh("cjpeg -outfile '" + dir / "plain.jpg" + "' '" + dir / "grey.pgm" + "' && jpegtran -progressive "
                 "-outfile '" + dir / "jpegtran.jpg" + "' '" + dir / "plain.jpg" + "'"));
  const TBytes small = RepeatedScans(dir, 64, IEJpegMaxScans);
  const TBytes large = RepeatedScans(dir, 8192, IEJpegMaxScans);
  // A 512 x 512 stream of 100 scans: 409,600 blocks of scans, 65,536 free; the comment pays for the rest.
  const TBytes tile = WithComment(RepeatedScans(dir, 512, IEJpegMaxScans), 24000);
  const struct {
    const char* Name;
    TBytes Data;
    bool Tiff, Loads;
  } cases[] = {
      {"cjpeg -progressive, 8192 x 8192 flat grey", ReadFile(dir / "grey.jpg"), false, true},
      {"ImageMagick's progression, 4096 x 4096 flat colour", ReadFile(dir / "colour.jpg"), false, true},
      {"cjpeg -progressive, 4096 x 4096 flat colour unsubsampled", ReadFile(dir / "colour444.jpg"), false, true},
      {"jpegtran -progressive, 8192 x 8192 flat grey", ReadFile(dir / "jpegtran.jpg"), false, true},
      {"100 scans over 64 x 64", small, false, true},
      {"100 scans over 8192 x 8192", large, false, false},
      {"one 512 x 512 tile of 100 scans paid by its bytes", TilesOfOneStream(512, 512, tile), true, true},
      {"64 tiles naming that stream", TilesOfOneStream(4096, 512, tile), true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TIEBitmap bmp;
    TIOParamsVals params;
    const TReadResult r = c.Tiff ? ReadTiff(c.Data, bmp, params).Result : [&] {
      const TJpegRead j = ReadJpeg(c.Data, bmp, params);
      return TReadResult{j.Aborted, j.Reason, {}};
    }();
    EXPECT_EQ(r.Aborted, !c.Loads);
    if (!c.Loads) {
      EXPECT_EQ(int(r.Reason.Kind), int(TIEAbortKind::Unsupported));
    }
  }
  // The smallest loads as djpeg decodes it.
  WriteFile(dir / "small.jpg", small);
  TIEBitmap bmp;
  TIOParamsVals params;
  ASSERT_FALSE(ReadJpeg(small, bmp, params).Aborted);
  int w = 0;
  EXPECT_TRUE(SameRGB(DjpegRGB(dir / "small.jpg", "", &w), ImageRGB(bmp), 64));
}

// The stream of a load that reads its bytes a few at a time, as the decoder asks for them, and
// cancels the load once it has handed over the bytes up to CancelAt: the decoder is then amid its
// scans, at the moment it reached that byte, on any machine.
class TScanCancellingStream : public TCustomMemoryStream {
 public:
  TScanCancellingStream(const TBytes& Data, Int64 CancelAt, TIEAbortFlag& Aborting)
      : TCustomMemoryStream(const_cast<Byte*>(Data.data()), Int64(Data.size())), FCancelAt(CancelAt),
        FAborting(Aborting) {}
  Integer Read(void* Buffer, Integer Count) override {
    const Integer read = TCustomMemoryStream::Read(Buffer, std::min<Integer>(Count, 16));
    FFurthest = std::max(FFurthest, Position());
    if (CancelledAt < 0 && FFurthest >= FCancelAt) {
      CancelledAt = FFurthest;
      FAborting = true;
    }
    return read;
  }
  // The furthest byte read, and where the cancel came (-1: not yet).
  Int64 Furthest() const { return FFurthest; }
  Int64 CancelledAt = -1;

 private:
  Int64 FCancelAt;
  TIEAbortFlag& FAborting;
  Int64 FFurthest = 0;
};

// A cancel while the library reads the scans of a large stream under the limit (a pass over a
// million blocks each) stops it within the scan it is in: it reads no further scan, where it would
// read every one that is left. The cancel comes as the decoder reads the tenth repeated scan.
TEST(JpegCancel, AmidScansReadsNoFurtherScan) {
  RequireTools({"cjpeg", "jpegtran"});
  TScratchDir dir;
  const TBytes data = RepeatedScans(dir, 8192, IEJpegMaxScans - 1);
  std::vector<Int64> scans;  // where each scan's header starts
  for (std::size_t i = 0; i + 1 < data.size(); ++i)
    if (data[i] == 0xFF && data[i + 1] == 0xDA) scans.push_back(Int64(i));
  ASSERT_EQ(scans.size(), std::size_t(IEJpegMaxScans - 1));
  // The repeated scans are copies of one: the last one's length, up to the end marker.
  const Int64 scanBytes = Int64(data.size()) - 2 - scans.back();
  ASSERT_EQ(scans[11] - scans[10], scanBytes);
  TIEAbortFlag aborting;
  TScanCancellingStream stream(data, scans[11], aborting);
  TIEBitmap bmp;
  TIOParamsVals params;
  TIEIOProgressRec progress;
  TIEAbortReason reason;
  progress.Aborting = &aborting;
  progress.Reason = &reason;
  const double start = ThreadCpuMs();
  ReadJpegStream(stream, bmp, params, progress, {});
  const double cpuMs = ThreadCpuMs() - start;
  PrintRow("cancelAmidScans99Side8192", data, cpuMs, -1);
  ASSERT_GE(stream.CancelledAt, 0) << "the load ended before the decoder read that far";
  std::printf("cost | jpeg | cancelAmidScans99Side8192 | %lld bytes read after the cancel, a scan %lld, %lld left\n",
              static_cast<long long>(stream.Furthest() - stream.CancelledAt), static_cast<long long>(scanBytes),
              static_cast<long long>(Int64(data.size()) - stream.CancelledAt));
  EXPECT_TRUE(aborting);
  EXPECT_EQ(int(reason.Kind), int(TIEAbortKind::None));
  // The rest of the scan it was in, and the last read's few bytes past it.
  EXPECT_LE(stream.Furthest() - stream.CancelledAt, scanBytes + 16);
}

}  // namespace
