// Files whose structure costs a reader the most for their size (tests/image/io/data/costly.py: many
// frames, chunks, strips, tiles, layers, pages, directories, palettes, runs at their largest ratio,
// sizes declared over little data, loads of seconds in many tiles; JPEG's are the JPEG tests' own)
// loaded by the file road: each load costs no more CPU time than a bound of its size allows, and a cancel set
// while it runs is back within a fraction of a second. The bounds are wide enough for an
// instrumented build on a loaded machine (CPU time, not the clock, for the cost) and narrow enough
// for the costs that grew with the count of frames or chunks, seconds to a minute. The table of the
// figures goes to the output.
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EveryReaderFixture.h"
#include "image/io/TIEImageIO.h"
#include "support/Instrumented.h"

namespace {

// What a load may cost: a start of two seconds (an image of 16 megapixels made and filled, or some
// ten thousand blocks read, under AddressSanitizer) and a millisecond for every kilobyte of the file.
// The costs these files once had: 54 s for the GIF's last frame, 13 s for the PNG's texts.
constexpr double kCostStartSeconds = 2.0;
constexpr double kCostPerKilobyte = 0.001;
// From a cancel to the load's return, on the clock.
constexpr double kCancelSeconds = 1.5;
// When the cancel is set after the load started.
constexpr auto kCancelAfter = std::chrono::milliseconds(20);

double ReaderCostThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct TCostly {
  std::string File, Reader, What;
  Integer Index = -1;
};

std::vector<TCostly> ReaderCostList(const std::string& Listing) {
  std::vector<TCostly> list;
  std::istringstream lines(Listing);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    TCostly c;
    std::string index;
    if (std::getline(fields, c.File, '\t') && std::getline(fields, c.Reader, '\t') &&
        std::getline(fields, c.What, '\t') && std::getline(fields, index))
      c.Index = std::stoi(index), list.push_back(c);
  }
  return list;
}

void ReaderCostLoad(TIEImageIO& IO, const std::string& Path, Integer Index) {
  if (Index >= 0) IO.IOParams().SetImageIndex(Index);
  IO.LoadFromFile(Path);
}

// The load's CPU time, and whether it failed.
double CostOfLoad(const std::string& Path, Integer Index, bool& Failed) {
  TIEImageIO io(nullptr);
  const double start = ReaderCostThreadCpu();
  ReaderCostLoad(io, Path, Index);
  Failed = io.Aborting;
  return ReaderCostThreadCpu() - start;
}

// Seconds from a cancel set kCancelAfter into the load to its return; below 0 when the load was
// back before.
double CancelToReturn(const std::string& Path, Integer Index) {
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
  ReaderCostLoad(io, Path, Index);
  const Clock::time_point back = Clock::now();
  {
    std::lock_guard<std::mutex> guard(lock);
    done = true;
  }
  ended.notify_all();
  canceller.join();
  return cancelled == Clock::time_point{} ? -1 : std::chrono::duration<double>(back - cancelled).count();
}

class ReaderCostTest : public TEveryReaderTest {};

TEST_F(ReaderCostTest, CostlyFilesCostWhatTheirSizeAllowsAndStopAtACancel) {
  RequireTools({"python3", "opj_compress"});
  const std::string listing = ShOutput("cd '" + Corpus.Dir() + "' && python3 '" +
                                       SourcePath("tests/image/io/data/costly.py") + "' .");
  const std::vector<TCostly> files = ReaderCostList(listing);
  ASSERT_GE(files.size(), 26u) << listing;
  std::string table = "reader | crafted file | size KB | CPU s | CPU ms per KB | cancel->return s | load\n";
  for (const TCostly& c : files) {
    SCOPED_TRACE(c.File + ": " + c.What);
    const std::string path = Corpus.Path(c.File);
    const double kb = double(std::filesystem::file_size(path)) / 1024;
    bool failed = false;
    const double cpu = CostOfLoad(path, c.Index, failed);
    const double cancel = CancelToReturn(path, c.Index);
    EXPECT_LE(cpu, (kCostStartSeconds + kCostPerKilobyte * kb) * InstrumentedSlowdown);
    EXPECT_LE(cancel, kCancelSeconds * InstrumentedSlowdown);
    char row[400];
    std::snprintf(row, sizeof row, "%s | %s (%s) | %.0f | %.3f | %.3f | %s | %s\n", c.Reader.c_str(), c.What.c_str(),
                  c.File.c_str(), kb, cpu, cpu * 1000 / kb,
                  cancel < 0 ? "done before" : std::to_string(cancel).substr(0, 5).c_str(),
                  failed ? "refused" : "loaded");
    table += row;
  }
  std::printf("%s", table.c_str());
}

}  // namespace
