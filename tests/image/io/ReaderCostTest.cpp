// Files whose structure costs a reader the most for their size (tests/image/io/data/costly.py: many
// frames, chunks, strips, tiles, layers, pages, directories, palettes, runs at their largest ratio,
// sizes declared over little data, loads of seconds in many tiles, decoders inside other formats)
// loaded by the file road and the stream road: each load costs no more CPU time than a bound of its
// size allows, and a cancel set while it runs is back within a fraction of a second, told as a
// cancel. The bounds are wide enough for an instrumented build on a loaded machine (CPU time, not
// the clock, for the cost) and narrow enough for the costs that grew with the count of frames or
// chunks, seconds to a minute. The table is checked against the program: every format the
// descriptors read into an image, on each road it has, and every decoder that runs inside another
// (IENestedDecoders) must have a costly file. The table of the figures goes to the output.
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
    std::string index;
    if (std::getline(fields, c.File, '\t') && std::getline(fields, c.Reader, '\t') &&
        std::getline(fields, c.What, '\t') && std::getline(fields, index)) {
      c.Index = std::stoi(index);
      c.Path = Corpus.Path(c.File);
      c.Format = ReaderCostFormat(c.File);
      list.push_back(c);
    }
  }
  return list;
}

enum class TRoad { File, Stream };
const char* RoadName(TRoad Road) { return Road == TRoad::File ? "file" : "stream"; }

void ReaderCostLoad(TIEImageIO& IO, const TCostly& C, TRoad Road) {
  if (C.Index >= 0) IO.IOParams().SetImageIndex(C.Index);
  if (Road == TRoad::File) return IO.LoadFromFile(C.Path);
  TFileStream stream(C.Path, fmOpenRead | fmShareDenyWrite);
  IO.LoadFromStreamFormat(stream, C.Format);
}

struct TCostOutcome {
  double Cpu = 0;
  bool Failed = false;
  TIEAbortKind Reason = TIEAbortKind::None;
};

// The load's CPU time and how it ended.
TCostOutcome CostOfLoad(const TCostly& C, TRoad Road) {
  TIEImageIO io(nullptr);
  const double start = ReaderCostThreadCpu();
  ReaderCostLoad(io, C, Road);
  return {ReaderCostThreadCpu() - start, bool(io.Aborting), io.AbortReason.Kind};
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

class ReaderCostTest : public TEveryReaderTest {};

TEST_F(ReaderCostTest, CostlyFilesCostWhatTheirSizeAllowsAndStopAtACancel) {
  RequireTools({"python3", "opj_compress", "cjpeg", "jpegtran"});
  const std::string listing = ShOutput("cd '" + Corpus.Dir() + "' && python3 '" +
                                       SourcePath("tests/image/io/data/costly.py") + "' .");
  const std::vector<TCostly> files = ReaderCostList(listing, Corpus);
  ASSERT_GE(files.size(), 26u) << listing;
  std::set<std::pair<TIEFileFormatCode, TRoad>> covered;
  // Nested decoder -> the files that ran it, by road.
  std::map<std::string, std::map<TRoad, std::set<std::string>>> nestedRuns;
  std::string table = "reader | crafted file | road | size KB | CPU s | CPU ms per KB | cancel->return s | load\n";
  for (const TCostly& c : files) {
    const TIEFormatDescriptor* format = IEFindFormatDescriptor(c.Format);
    ASSERT_NE(format, nullptr) << c.File;
    for (const TRoad road : {TRoad::File, TRoad::Stream}) {
      if (road == TRoad::Stream && format->StreamLoad == TIEStreamLoad::None) continue;
      SCOPED_TRACE(c.File + " by " + RoadName(road) + ": " + c.What);
      covered.insert({c.Format, road});
      const double kb = double(std::filesystem::file_size(c.Path)) / 1024;
      TCostOutcome load;
      for (const std::string& name : NestedRunsOf([&] { load = CostOfLoad(c, road); }))
        nestedRuns[name][road].insert(c.File);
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
      std::snprintf(row, sizeof row, "%s | %s (%s) | %s | %.0f | %.3f | %.3f | %s | %s\n", c.Reader.c_str(),
                    c.What.c_str(), c.File.c_str(), RoadName(road), kb, load.Cpu, load.Cpu * 1000 / kb,
                    cancel.Seconds < 0 ? "done before" : std::to_string(cancel.Seconds).substr(0, 5).c_str(),
                    load.Failed ? "refused" : "loaded");
      table += row;
    }
  }
  std::printf("%s", table.c_str());

  // Every format read into an image has a costly file on each of its roads.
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
  // Every decoder that runs inside another ran in a costly load by file, and by stream in the same
  // file where its format has that road.
  for (const TIENestedDecoder* d : IENestedDecoders()) {
    std::map<TRoad, std::set<std::string>>& runs = nestedRuns[d->Name()];
    EXPECT_FALSE(runs[TRoad::File].empty()) << "no costly file runs " << d->Name();
    for (const TCostly& c : files)
      if (runs[TRoad::File].count(c.File) && IEFindFormatDescriptor(c.Format)->StreamLoad != TIEStreamLoad::None) {
        EXPECT_TRUE(runs[TRoad::Stream].count(c.File)) << c.File << " runs " << d->Name() << " by file only";
      }
  }
}

}  // namespace
