// Web loads whose server name is looked up by a name server that never answers (tests/support's
// TSilentNames): a cancel on either thread and the component's end return within a second, queued
// loads with them, and the connect timeout holds the lookup. ThreadSanitizer runs these
// (scripts/tsan.sh).
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "WebLoadTest.h"
#include "support/SilentNames.h"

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

TEST_F(ImageIOWebLookupTest, ACancelOrTheComponentsEndReturnsWithinASecondDuringALookup) {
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
    // The loads start where lookups go unanswered; the cancel comes from here, once one asks.
    bool silenced = false;
    std::thread loads([&] {
      silenced = Names.Run([&] {
        for (int i = 0; i < (c.End == CancelQueued ? 3 : 1); ++i) io->LoadFromURL(Unanswered("/len/a.png"));
        endedAt = TLookupClock::now();
      });
    });
    const bool looking = Names.WaitForQueries(asked + 1, 10);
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
    const double took = std::chrono::duration<double>(returnedAt - start).count();
    // A second is asked for; the rest is room for a loaded machine. The lookup itself lasts 30 s.
    EXPECT_LT(took, 3.0);
    EXPECT_EQ(Finishes, 0);
    EXPECT_EQ(shown.GetWidth(), 1);
    if (owned) {
      EXPECT_TRUE(io->Aborting);
      EXPECT_EQ(io->WorkerCount(), 0);
    }
  }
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
