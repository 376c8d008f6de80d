// Files whose structure costs a reader the most for their size (tests/image/io/data/costly.py: many
// frames, chunks, strips, tiles, layers, pages, directories, palettes, runs at their largest ratio,
// sizes declared over little data, loads of seconds in many tiles, decoders inside other formats)
// loaded by the file road, the stream road naming the format and the stream road through detection:
// each load costs no more CPU time than a bound of its size allows, and a cancel set while it runs
// is back within a fraction of a second, told as a cancel. The bounds are wide enough for an
// instrumented build on a loaded machine (CPU time, not the clock, for the cost) and narrow enough
// for the costs that grew with the count of frames or chunks, seconds to a minute. The files are
// shared out among a few tests that make only their own, so that shards run them side by side.
// The table is checked against the program: every format the descriptors read into an image, on
// each road it has, and every decoder that runs inside another (IENestedDecoders) must have a
// costly file; a file that names a nested decoder must run it on every road naming its format; a
// reader the image index reaches must have a file loaded at a large index. The table of the figures
// goes to the output.
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EveryReaderFixture.h"
#include "image/io/IEFormatDescriptor.h"
#include "image/io/TIEImageIO.h"
#include "image/model/core/IENestedDecoder.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/StrUtils.h"
#include "support/Instrumented.h"

namespace {

// What a load may cost: a start of two seconds (an image of 16 megapixels made and filled, or some
// ten thousand blocks read, under AddressSanitizer) and a millisecond for every kilobyte of the file.
// The costs these files once had: 54 s for the GIF's last frame, 13 s for the PNG's texts, 58 s for
// an AVI's last frame.
constexpr double kCostStartSeconds = 2.0;
constexpr double kCostPerKilobyte = 0.001;
// From a cancel to the load's return, on the clock.
constexpr double kCancelSeconds = 1.5;
// When the cancel is set after the load started.
constexpr auto kCancelAfter = std::chrono::milliseconds(100);

double ReaderCostThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct TCostly {
  std::string File, Reader, What, Path;
  Integer Index = -1;
  // The format the file road takes by the name.
  TIEFileFormatCode Format = ioUnknown;
  // The decoders inside another format its load runs.
  std::set<std::string> Nested;
};

// The format LoadFromFile takes for the name: video by its extension, the others by the registry's.
TIEFileFormatCode ReaderCostFormat(const std::string& File) {
  const AnsiString ext = LowerCase(ExtractFileExt(File));
  if (ext == ".avi") return ioAVI;
  const TIEFormatRecord* record = FindFormatByExtension(ext);
  return record != nullptr ? record->FileType : ioUnknown;
}

std::vector<TCostly> ReaderCostList(const std::string& Listing, const TDetectionCorpus& Corpus) {
  std::vector<TCostly> list;
  std::istringstream lines(Listing);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    TCostly c;
    std::string index, nested;
    if (std::getline(fields, c.File, '\t') && std::getline(fields, c.Reader, '\t') &&
        std::getline(fields, c.What, '\t') && std::getline(fields, index, '\t')) {
      std::getline(fields, nested);  // none named: empty
      c.Index = std::stoi(index);
      std::istringstream names(nested);
      for (std::string name; std::getline(names, name, ';');) c.Nested.insert(name);
      c.Path = Corpus.Path(c.File);
      c.Format = ReaderCostFormat(c.File);
      list.push_back(c);
    }
  }
  return list;
}

// The stream roads: naming the format, or leaving it to the detection.
enum class TRoad { File, Stream, Detected };
const char* RoadName(TRoad Road) {
  return Road == TRoad::File ? "file" : Road == TRoad::Stream ? "stream" : "detected";
}

void ReaderCostLoad(TIEImageIO& IO, const TCostly& C, TRoad Road) {
  if (C.Index >= 0) IO.IOParams().SetImageIndex(C.Index);
  if (Road == TRoad::File) return IO.LoadFromFile(C.Path);
  TFileStream stream(C.Path, fmOpenRead | fmShareDenyWrite);
  if (Road == TRoad::Stream) return IO.LoadFromStreamFormat(stream, C.Format);
  IO.LoadFromStream(stream);
}

struct TCostOutcome {
  double Cpu = 0;
  bool Failed = false;
  TIEAbortKind Reason = TIEAbortKind::None;
  // The count of images the load told.
  Integer Images = 0;
};

// The load's CPU time and how it ended.
TCostOutcome CostOfLoad(const TCostly& C, TRoad Road) {
  TIEImageIO io(nullptr);
  const double start = ReaderCostThreadCpu();
  ReaderCostLoad(io, C, Road);
  return {ReaderCostThreadCpu() - start, bool(io.Aborting), io.AbortReason.Kind, io.IOParams().ImageCount};
}

struct TCancel {
  // Seconds from the cancel to the return; below 0 when the load was back before it.
  double Seconds = -1;
  bool Failed = false;
  TIEAbortKind Reason = TIEAbortKind::None;
};

TCancel CancelToReturn(const TCostly& C, TRoad Road) {
  using Clock = std::chrono::steady_clock;
  TIEImageIO io(nullptr);
  std::mutex lock;
  std::condition_variable ended;
  bool done = false;
  Clock::time_point cancelled{};
  std::thread canceller([&] {
    std::unique_lock<std::mutex> guard(lock);
    if (ended.wait_for(guard, kCancelAfter, [&] { return done; })) return;
    cancelled = Clock::now();
    io.Aborting = true;
  });
  ReaderCostLoad(io, C, Road);
  const Clock::time_point back = Clock::now();
  {
    std::lock_guard<std::mutex> guard(lock);
    done = true;
  }
  ended.notify_all();
  canceller.join();
  TCancel t;
  if (cancelled != Clock::time_point{}) t.Seconds = std::chrono::duration<double>(back - cancelled).count();
  t.Failed = io.Aborting;
  t.Reason = io.AbortReason.Kind;
  return t;
}

// Which nested decoders ran during Work.
template <class TWork>
std::set<std::string> NestedRunsOf(TWork&& Work) {
  std::map<const TIENestedDecoder*, long> before;
  for (const TIENestedDecoder* d : IENestedDecoders()) before[d] = d->Runs();
  Work();
  std::set<std::string> ran;
  for (const TIENestedDecoder* d : IENestedDecoders())
    if (d->Runs() != before[d]) ran.insert(d->Name());
  return ran;
}

// What a load by file at Index read: whether it failed, why, and the size of the image.
struct TIndexedRead {
  bool Failed = false;
  TIEAbortKind Reason = TIEAbortKind::None;
  Integer Width = 0, Height = 0;
  bool operator==(const TIndexedRead&) const = default;
};

TIndexedRead ReadAtIndex(const TCostly& C, Integer Index) {
  TIEImageIO io(nullptr);
  io.IOParams().SetImageIndex(Index);
  io.LoadFromFile(C.Path);
  return {bool(io.Aborting), io.AbortReason.Kind, io.IOParams().Width, io.IOParams().Height};
}

// Whether the file's reader reads the image the index names: the first image and one past any file's
// differ (a reader may refuse the index past its images or take its last one instead).
bool TakesAnIndex(const TCostly& C) { return !(ReadAtIndex(C, 0) == ReadAtIndex(C, 1 << 30)); }

// The shares of the table, each a test of its own.
constexpr int kCostShares = 6;
// An index from which a file's image is one far into it.
constexpr Integer kLargeIndex = 1000;

// Every costly file, listed without being made.
std::vector<TCostly> CostlyListing(const TDetectionCorpus& Corpus) {
  return ReaderCostList(ShOutput("python3 '" + SourcePath("tests/image/io/data/costly.py") + "' '" + Corpus.Dir() +
                                 "' --list"),
                        Corpus);
}

// The roads a format has: the file road, and both stream roads where it has a stream load.
std::vector<TRoad> RoadsOf(const TCostly& C) {
  const TIEFormatDescriptor* format = IEFindFormatDescriptor(C.Format);
  if (format == nullptr || format->StreamLoad == TIEStreamLoad::None) return {TRoad::File};
  return {TRoad::File, TRoad::Stream, TRoad::Detected};
}

class ReaderCostTest : public TEveryReaderTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReaderCostTest, CostlyFilesCostWhatTheirSizeAllowsAndStopAtACancel) {
  RequireTools({"python3", "opj_compress", "cjpeg", "jpegtran"});
  const std::vector<TCostly> all = CostlyListing(Corpus);
  ASSERT_GE(all.size(), 26u);
  std::vector<TCostly> files;
  std::string names;
  for (std::size_t i = std::size_t(GetParam()); i < all.size(); i += kCostShares) {
    files.push_back(all[i]);
    names += " '" + all[i].File + "'";
  }
  ASSERT_TRUE(Corpus.Run("python3 '" + SourcePath("tests/image/io/data/costly.py") + "' . " + names + " > /dev/null"));
  std::string table = "reader | crafted file | road | size KB | CPU s | CPU ms per KB | cancel->return s | load\n";
  for (const TCostly& c : files) {
    ASSERT_NE(IEFindFormatDescriptor(c.Format), nullptr) << c.File;
    for (const TRoad road : RoadsOf(c)) {
      SCOPED_TRACE(c.File + " by " + RoadName(road) + ": " + c.What);
      const double kb = double(std::filesystem::file_size(c.Path)) / 1024;
      TCostOutcome load;
      const std::set<std::string> ran = NestedRunsOf([&] { load = CostOfLoad(c, road); });
      // The roads that name the format run its nested decoders (the detection may name another).
      for (const std::string& name : c.Nested) {
        if (road != TRoad::Detected) {
          EXPECT_TRUE(ran.count(name)) << name << " did not run";
        }
      }
      // A reader the index reaches (the image read at the first index and at one past any file's
      // differ) has a file loaded far into it in the table.
      if (road == TRoad::File && TakesAnIndex(c)) {
        bool far = false;
        for (const TCostly& other : all) far = far || (other.Format == c.Format && other.Index >= kLargeIndex);
        EXPECT_TRUE(far) << "no costly file of format " << c.Format << " loaded at an index of " << kLargeIndex
                         << " or more";
      }
      const TCancel cancel = CancelToReturn(c, road);
      EXPECT_LE(load.Cpu, (kCostStartSeconds + kCostPerKilobyte * kb) * InstrumentedSlowdown);
      EXPECT_LE(cancel.Seconds, kCancelSeconds * InstrumentedSlowdown);
      // A load the cancel met is told as cancelled: the flag still set and no reason of the data,
      // unless it is the reason the file is refused for anyway (found just as the cancel came).
      if (cancel.Seconds >= 0) {
        EXPECT_TRUE(cancel.Failed);
        if (cancel.Reason != TIEAbortKind::None) {
          EXPECT_EQ(int(cancel.Reason), int(load.Reason));
        }
      }
      char row[400];
      std::snprintf(row, sizeof row, "%s | %s (%s) | %s | %.0f | %.3f | %.3f | %s | %s %d\n", c.Reader.c_str(),
                    c.What.c_str(), c.File.c_str(), RoadName(road), kb, load.Cpu, load.Cpu * 1000 / kb,
                    cancel.Seconds < 0 ? "done before" : std::to_string(cancel.Seconds).substr(0, 5).c_str(),
                    load.Failed ? "refused, reason" : "loaded, images", load.Failed ? int(load.Reason) : load.Images);
      table += row;
    }
  }
  std::printf("%s", table.c_str());
}

INSTANTIATE_TEST_SUITE_P(Share, ReaderCostTest, ::testing::Range(0, kCostShares));

// Every format read into an image has a costly file on each of its roads, and every decoder that runs
// inside another is named by one (whose loads show it runs there).
class ReaderCostTable : public TEveryReaderTest {};

TEST_F(ReaderCostTable, CoversEveryReaderAndNestedDecoder) {
  RequireTools({"python3"});
  const std::vector<TCostly> files = CostlyListing(Corpus);
  std::set<std::pair<TIEFileFormatCode, TRoad>> covered;
  std::set<std::string> named;
  for (const TCostly& c : files) {
    for (const TRoad road : RoadsOf(c)) covered.insert({c.Format, road});
    named.insert(c.Nested.begin(), c.Nested.end());
  }
  for (const TIEFormatDescriptor& d : IEFormatDescriptors()) {
    const bool reads = d.Reader != nullptr || d.OwnFileLoad != nullptr || d.OwnStreamLoad != nullptr;
    if (!reads || d.IntoView) continue;
    if (d.FileLoad != TIEFileRoad::None) {
      EXPECT_TRUE(covered.count({d.Code, TRoad::File})) << "no costly file of format " << d.Code << " by file";
    }
    if (d.StreamLoad != TIEStreamLoad::None) {
      EXPECT_TRUE(covered.count({d.Code, TRoad::Stream})) << "no costly file of format " << d.Code << " by stream";
    }
  }
  for (const TIENestedDecoder* d : IENestedDecoders()) {
    EXPECT_TRUE(named.count(d->Name())) << "no costly file runs " << d->Name();
  }
}

// A stream that cancels the load reading it at its first read: the cancel comes while the detection
// reads, before the format's own load steps begin.
class TCancellingStream : public TMemoryStream {
 public:
  TCancellingStream(const std::vector<Byte>& Data, TIEImageIO& IO) : FIO(IO) {
    WriteBuffer(Data.data(), Integer(Data.size()));
    SetPosition(0);
  }
  Integer Read(void* Buffer, Integer Count) override {
    if (!FCancelled) FIO.Aborting = true;
    FCancelled = true;
    return TMemoryStream::Read(Buffer, Count);
  }

 private:
  TIEImageIO& FIO;
  bool FCancelled = false;
};

// One cancel serves the whole load: no step inside it clears a cancel that came before it, so a
// load by detection cancelled while it detects is told as cancelled, whatever the format.
TEST_F(ReaderCostTable, ACancelWhileTheFormatIsDetectedHoldsForTheWholeLoad) {
  for (const char* name : {"a.gif", "a.png", "a.tif", "a.bmp", "a.jpg", "a.pcx", "a.tga", "a.psd", "a.ppm"}) {
    SCOPED_TRACE(name);
    Corpus.Convert("", name);
    TIEImageIO io(nullptr);
    TCancellingStream stream(Corpus.ReadFile(name), io);
    io.LoadFromStream(stream);
    EXPECT_TRUE(io.Aborting);
    EXPECT_EQ(int(io.AbortReason.Kind), int(TIEAbortKind::None));
  }
}

}  // namespace
