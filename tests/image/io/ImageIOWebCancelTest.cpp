// Stopping web loads from another thread: the wait for the workers with cancel ends a transfer long
// before the server would (WebStopBound) even while no byte arrives, on a worker and on the calling thread, and drops the loads
// queued behind it; loads started on one component run in turn; the component's end stops a slow
// transfer at once; a wait without cancel lasts until the transfer times out, asleep.
// ThreadSanitizer runs these (scripts/tsan.sh).
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "WebLoadTest.h"

namespace {

using TCancelClock = std::chrono::steady_clock;

class ImageIOWebCancelTest : public TWebLoadTest {
 protected:
  // A component that loads on a worker into Shown (1 x 1 to begin with).
  std::unique_ptr<TIEImageIO> WorkerIO() {
    auto io = std::make_unique<TIEImageIO>(nullptr);
    Shown.Allocate(1, 1, ie24RGB);
    io->SetAttachedIEBitmap(&Shown);
    io->RunInWorker = true;
    Count(*io);
    return io;
  }
  TIEBitmap Shown;
};

// User and system time of the whole process, in seconds.
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

TEST_F(ImageIOWebCancelTest, TheWaitWithCancelStopsASilentOrDrippingTransfer) {
  // The default limits stand: only the cancel can end these loads this soon.
  for (const char* path : {"/silent/a.png", "/drip/a.png"}) {
    for (const bool onWorker : {false, true}) {
      SCOPED_TRACE(std::string(onWorker ? "worker " : "caller ") + path);
      const std::unique_ptr<TIEImageIO> io = WorkerIO();
      io->RunInWorker = onWorker;
      Finishes = 0;
      const int asked = Server->Requests(path);
      TCancelClock::time_point cancelledAt;
      std::thread canceller([&] {
        ASSERT_TRUE(Server->WaitForRequest(path, asked + 1));
        cancelledAt = TCancelClock::now();
        io->WaitWorkers(true);
      });
      io->LoadFromURL(Server->Address(path));
      io->WaitWorkers(false);
      const TCancelClock::time_point endedAt = TCancelClock::now();
      canceller.join();
      EXPECT_LT(endedAt - cancelledAt, WebStopBound);
      EXPECT_TRUE(io->Aborting);
      EXPECT_EQ(static_cast<int>(io->AbortReason.Kind), static_cast<int>(TIEAbortKind::None));
      EXPECT_EQ(Finishes, 0);  // nothing loaded, no completion
      EXPECT_EQ(Shown.GetWidth(), 1);
    }
  }
}

// The loads waiting for their turn end with the running one, unstarted: none reaches the server
// or the file, and none reports.
TEST_F(ImageIOWebCancelTest, OneWaitStopsTheRunningLoadAndDropsTheQueuedOnes) {
  const std::unique_ptr<TIEImageIO> io = WorkerIO();
  const int asked = Server->Requests("/silent/a.png");
  const int answered = Server->Requests("/len/a.png");
  io->LoadFromURL(Server->Address("/silent/a.png"));
  for (int i = 0; i < 7; ++i) io->LoadFromURL(Server->Address("/len/a.png"));
  io->LoadFromFile(Corpus->Path("a.png"));
  ASSERT_TRUE(Server->WaitForRequest("/silent/a.png", asked + 1));
  const TCancelClock::time_point start = TCancelClock::now();
  io->WaitWorkers(true);
  EXPECT_LT(TCancelClock::now() - start, WebStopBound);
  EXPECT_EQ(io->WorkerCount(), 0);
  EXPECT_TRUE(io->Aborting);
  EXPECT_EQ(Finishes, 0);
  EXPECT_TRUE(Percents.empty());
  EXPECT_EQ(Shown.GetWidth(), 1);
  // A request sent would be in the server's log by now; two seconds more for a loaded machine.
  EXPECT_FALSE(Server->WaitForRequest("/len/a.png", answered + 1, 2));
}

TEST_F(ImageIOWebCancelTest, TwoLoadsOfOneComponentRunInTurn) {
  const std::unique_ptr<TIEImageIO> io = WorkerIO();
  // The first answers after a second; run together, the second would end first and be overwritten.
  io->LoadFromURL(Server->Address("/late/a.tif"));
  io->LoadFromURL(Server->Address("/len/a.png"));
  io->WaitWorkers(false);
  EXPECT_FALSE(io->Aborting) << DebugLog();
  EXPECT_EQ(Finishes, 2);
  EXPECT_TRUE(SameRGB(FromDisk("a.png"), ImageRGB(Shown), Shown.GetWidth()));
}

// A server that sends a little now and then holds a transfer for as long as it goes on: the
// component's end stops it, and the web load queued behind it never starts. A load from a file
// queued there is still made, as the component's end waits for what its file bounds.
TEST_F(ImageIOWebCancelTest, TheComponentsEndStopsItsSlowTransfers) {
  // The default limits stand: none of these servers is quiet for half a minute.
  const struct {
    const char* Path;
    bool Reports;  // bytes come, and with them the progress event
  } cases[] = {{"/drip/a.tif", true}, {"/headdrip/a.png", true}, {"/silent/a.png", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    std::unique_ptr<TIEImageIO> io = WorkerIO();
    std::atomic<int> reports{0};
    io->OnProgress = [&](TObject*, Integer) { ++reports; };
    Finishes = 0;
    const int asked = Server->Requests(c.Path);
    const int answered = Server->Requests("/len/a.png");
    io->LoadFromURL(Server->Address(c.Path));
    io->LoadFromURL(Server->Address("/len/a.png"));
    io->LoadFromFile(Corpus->Path("a.png"));
    ASSERT_TRUE(Server->WaitForRequest(c.Path, asked + 1));
    // Into the slow part of the answer.
    const TCancelClock::time_point until = TCancelClock::now() + std::chrono::seconds(10);
    while (c.Reports && reports == 0 && TCancelClock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(!c.Reports || reports > 0);
    const TCancelClock::time_point start = TCancelClock::now();
    io.reset();
    EXPECT_LT(TCancelClock::now() - start, WebStopBound);
    EXPECT_EQ(Finishes, 1);  // the file's load alone
    EXPECT_TRUE(SameRGB(FromDisk("a.png"), ImageRGB(Shown), Shown.GetWidth()));
    EXPECT_EQ(Server->Requests("/len/a.png"), answered);
  }
}

TEST_F(ImageIOWebCancelTest, AWaitWithoutCancelLastsUntilTheTimeoutAsleep) {
  const TWebTimeouts limits(1000, 2000);
  const std::unique_ptr<TIEImageIO> io = WorkerIO();
  const int asked = Server->Requests("/silent/a.png");
  io->LoadFromURL(Server->Address("/silent/a.png"));
  ASSERT_TRUE(Server->WaitForRequest("/silent/a.png", asked + 1));
  const TCancelClock::time_point start = TCancelClock::now();
  const double cpuBefore = ProcessCpuSeconds();
  io->WaitWorkers(false);
  const double wall = std::chrono::duration<double>(TCancelClock::now() - start).count();
  const double cpu = ProcessCpuSeconds() - cpuBefore;
  EXPECT_LT(wall, 10.0);
  // The worker ended as a load that timed out does.
  EXPECT_EQ(static_cast<int>(io->AbortReason.Kind), static_cast<int>(TIEAbortKind::TimedOut));
  EXPECT_EQ(Finishes, 1);
  EXPECT_EQ(Shown.GetWidth(), 1);
  // A wait that spins burns a whole core for as long as it waits.
  EXPECT_LT(cpu, 0.25 * wall) << cpu << " s of processor time in " << wall << " s";
}

}  // namespace
