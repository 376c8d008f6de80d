// Web loads whose server name is looked up by a name server that never answers (tests/support's
// TSilentNames): a cancel on either thread and the component's end return long before the lookup
// would end, queued loads with them, loads started and ended together leave no more lookups than there are places,
// and the connect timeout holds the lookup. ThreadSanitizer runs these (scripts/tsan.sh).
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "WebLoadTest.h"
#include "platform/net/LookupsLeftBehind.h"
#include "support/SilentNames.h"
#include "support/WaitUntil.h"

namespace {

using TLookupClock = std::chrono::steady_clock;

class ImageIOWebLookupTest : public TWebLoadTest {
 protected:
  void SetUp() override {
    TWebLoadTest::SetUp();
    if (!Names.Trouble().empty()) SkipOrFailUnderCI("no silent name server: " + Names.Trouble());
  }
  // Body where lookups go to the silent server.
  void Silently(const std::function<void()>& Body) {
    if (!Names.Run(Body)) SkipOrFailUnderCI("no silent name server: " + Names.Trouble());
  }
  // An address whose lookup never answers.
  std::string Unanswered(const std::string& Path) const {
    return "http://grain.invalid:" + std::to_string(Server->Port()) + Path;
  }
  TSilentNames Names;
};

TEST_F(ImageIOWebLookupTest, ACancelOrTheComponentsEndStopsALoadDuringItsLookup) {
  enum TEnd { CancelOnCaller, CancelOnWorker, CancelQueued, Destroy };
  const struct {
    const char* Name;
    TEnd End;
  } cases[] = {{"cancel on the calling thread", CancelOnCaller},
               {"cancel on a worker", CancelOnWorker},
               {"cancel of three queued loads", CancelQueued},
               {"the component's end", Destroy}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TIEBitmap shown;
    shown.Allocate(1, 1, ie24RGB);
    auto owned = std::make_unique<TIEImageIO>(nullptr);
    TIEImageIO* io = owned.get();
    io->SetAttachedIEBitmap(&shown);
    io->RunInWorker = c.End != CancelOnCaller;
    Count(*io);
    Finishes = 0;
    const int asked = Names.Queries();
    TLookupClock::time_point endedAt{};
    // The loads start where lookups go unanswered; the cancel comes from here, once one asks and
    // every load was handed to the workers (a load handed over after the cancel is a new one).
    bool silenced = false;
    std::promise<void> handedOver;
    std::thread loads([&] {
      silenced = Names.Run([&] {
        for (int i = 0; i < (c.End == CancelQueued ? 3 : 1); ++i) io->LoadFromURL(Unanswered("/len/a.png"));
        endedAt = TLookupClock::now();
      });
      handedOver.set_value();
    });
    const bool looking = Names.WaitForQueries(asked + 1, 10);
    if (c.End != CancelOnCaller) {
      EXPECT_EQ(handedOver.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    }
    const TLookupClock::time_point start = TLookupClock::now();
    if (c.End == Destroy)
      owned.reset();
    else
      io->WaitWorkers(true);
    TLookupClock::time_point returnedAt = TLookupClock::now();
    loads.join();
    if (!silenced) SkipOrFailUnderCI("no silent name server: " + Names.Trouble());
    // On the calling thread the load itself returns.
    if (c.End == CancelOnCaller) returnedAt = endedAt;
    ASSERT_TRUE(looking) << "no lookup reached the name server";
    EXPECT_LT(returnedAt - start, WebStopBound);
    EXPECT_EQ(Finishes, 0);
    EXPECT_EQ(shown.GetWidth(), 1);
    if (owned) {
      EXPECT_TRUE(io->Aborting);
      EXPECT_EQ(io->WorkerCount(), 0);
    }
  }
}

// A hundred loads of names that are never answered, started together on workers and ended
// together: no more lookups than there are places are left behind (the name server's names and the
// process's threads count them), and loads from an IP address and from localhost go on meanwhile.
TEST_F(ImageIOWebLookupTest, LoadsStartedAndEndedTogetherLeaveNoMoreLookupsThanThePlaces) {
  constexpr int kLoads = 100;
  // The lookups of the tests before have ended.
  ASSERT_TRUE(WaitUntil([] { return LookupsOut() == 0; }, 20)) << LookupsOut() << " lookups out";
  const int threadsAtStart = ProcessThreads();
  std::vector<TIEBitmap> shown(kLoads);
  std::vector<std::unique_ptr<TIEImageIO>> loads;
  Silently([&] {
    for (int i = 0; i < kLoads; ++i) {
      loads.push_back(std::make_unique<TIEImageIO>(nullptr));
      loads.back()->SetAttachedIEBitmap(&shown[std::size_t(i)]);
      loads.back()->RunInWorker = true;
      loads.back()->LoadFromURL("http://grain-" + std::to_string(i) + ".invalid:" + std::to_string(Server->Port()) +
                                "/len/a.png");
    }
  });
  EXPECT_TRUE(Names.WaitForNames(MaxLookupsOut, 20)) << Names.Names().size() << " names asked for";
  // Each stopped from here, then each component ended.
  for (auto& load : loads) load->Aborting = true;
  loads.clear();
  EXPECT_EQ(LookupsLeftBehind(), MaxLookupsOut);
  EXPECT_EQ(Names.Names().size(), std::size_t(MaxLookupsOut));
  // The workers are gone, each lookup left keeps its thread (a thread of an earlier test may end
  // meanwhile).
  EXPECT_LE(ProcessThreadsSettled(threadsAtStart + MaxLookupsOut, 20) - threadsAtStart, MaxLookupsOut);
  const int queries = Names.Queries();
  for (const char* host : {"127.0.0.1", "localhost"}) {
    SCOPED_TRACE(host);
    TIEImageIO io(nullptr);
    io.LoadFromURL(std::string("http://") + host + ":" + std::to_string(Server->Port()) + "/len/a.png");
    EXPECT_FALSE(io.Aborting) << DebugLog();
    EXPECT_EQ(ImageRGB(*io.TargetImage()), FromDisk("a.png"));
  }
  EXPECT_EQ(Names.Queries(), queries);
  for (TIEBitmap& bitmap : shown) EXPECT_EQ(bitmap.GetWidth(), 0);
}

TEST_F(ImageIOWebLookupTest, TheConnectTimeoutHoldsTheLookup) {
  const TWebTimeouts limits(1000, 2000);
  double took = -1;
  Silently([&] {
    const TLookupClock::time_point start = TLookupClock::now();
    IO.LoadFromURL(Unanswered("/len/a.png"));
    took = std::chrono::duration<double>(TLookupClock::now() - start).count();
  });
  EXPECT_LT(took, 10.0);
  EXPECT_TRUE(IO.Aborting);
  EXPECT_EQ(static_cast<int>(IO.AbortReason.Kind), static_cast<int>(TIEAbortKind::TimedOut));
  EXPECT_EQ(Finishes, 1);
  EXPECT_NE(DebugLog().find("LoadFromURL: " + Unanswered("/len/a.png") + " : "), std::string::npos) << DebugLog();
}

}  // namespace
