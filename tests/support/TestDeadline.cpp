/*
 * Ends the test program when a test, or a suite's set-up or tear-down, runs too long. GoogleTest's
 * events reach a listener, which arms one shared watch with a name and an end time; a detached
 * thread sleeps until that time and, if nothing has re-armed, extended or disarmed the watch,
 * prints the name and exits. The test threads and the watching thread share the watch's fields
 * under its lock, and each change wakes the sleeper.
 */
#include "support/TestDeadline.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

using TDeadlineClock = std::chrono::steady_clock;

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VLET_DEADLINE_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define VLET_DEADLINE_THREAD_SANITIZER 1
#endif

#if defined(VLET_DEADLINE_THREAD_SANITIZER)
constexpr double DeadlineScale = 1.5;
#else
constexpr double DeadlineScale = 1;
#endif

// The default of this run, in seconds.
double DefaultSeconds() {
  // A value from the environment is taken as it is, without DeadlineScale; an empty one counts as
  // unset. Under ThreadSanitizer the built-in default comes to 300 * 1.5 = 450 s.
  const char* given = std::getenv("VLET_TEST_DEADLINE_SECONDS");
  if (given != nullptr && *given != '\0') return std::atof(given);
  return TestDeadlineSeconds * DeadlineScale;
}

// One watcher for the program: what runs now and when it must have ended. Never destroyed: its
// thread may still look while static destructors run.
class TDeadlineWatch {
 public:
  // Started in the body, when every member is already constructed, since the thread uses the lock
  // and the condition at once.
  TDeadlineWatch() : FDefault(DefaultSeconds()) { std::thread([this] { Watch(); }).detach(); }

  void Arm(const std::string& What, double Seconds) {
    {
      const std::lock_guard<std::mutex> lock(FLock);
      FWhat = What;
      FStarted = TDeadlineClock::now();
      FEnd = FStarted + std::chrono::duration_cast<TDeadlineClock::duration>(std::chrono::duration<double>(Seconds));
      FArmed = true;
    }
    FChanged.notify_all();
  }
  void Extend(double Seconds) {
    {
      const std::lock_guard<std::mutex> lock(FLock);
      const auto end =
          TDeadlineClock::now() + std::chrono::duration_cast<TDeadlineClock::duration>(std::chrono::duration<double>(Seconds));
      // Only ever moves the end later: with 300 s armed at the start, asking for 100 changes
      // nothing and asking for 600 doubles it.
      if (FArmed && end > FEnd) FEnd = end;
    }
    FChanged.notify_all();
  }
  void Disarm() {
    {
      const std::lock_guard<std::mutex> lock(FLock);
      FArmed = false;
    }
    FChanged.notify_all();
  }
  double Default() const { return FDefault; }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(FLock);
    for (;;) {
      if (!FArmed) {
        FChanged.wait(lock);
        continue;
      }
      const auto end = FEnd;
      // A wake-up, even a spurious one, just reads the state again. After a timeout the end is
      // compared too, because another test may have been armed before the wait got the lock back.
      if (FChanged.wait_until(lock, end) == std::cv_status::no_timeout || !FArmed || FEnd != end) continue;
      const double ran = std::chrono::duration<double>(TDeadlineClock::now() - FStarted).count();
      std::fprintf(stderr, "\n%s: still running after %.0f s, past its deadline; the test program stops\n",
                   FWhat.c_str(), ran);
      std::fflush(stderr);
      // Runs no static destructors or exit handlers, which could block on the very thread that
      // hangs.
      std::_Exit(124);
    }
  }

  const double FDefault;
  std::mutex FLock;
  std::condition_variable FChanged;
  std::string FWhat;
  TDeadlineClock::time_point FStarted, FEnd;
  bool FArmed = false;
};

TDeadlineWatch* Deadlines = nullptr;

// GoogleTest's events, told to the watch; GoogleTest owns and frees this, not the watch.
class TDeadlineListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestSuiteStart(const ::testing::TestSuite& Suite) override {
    Deadlines->Arm(std::string(Suite.name()) + " (its set-up)", Deadlines->Default());
  }
  void OnTestStart(const ::testing::TestInfo& Test) override {
    Deadlines->Arm(std::string(Test.test_suite_name()) + "." + Test.name(), Deadlines->Default());
  }
  void OnTestEnd(const ::testing::TestInfo& Test) override {
    Deadlines->Arm(std::string(Test.test_suite_name()) + " (after " + Test.name() + ")", Deadlines->Default());
  }
  void OnTestSuiteEnd(const ::testing::TestSuite&) override { Deadlines->Disarm(); }
};

}  // namespace

void SetTestDeadline(int Seconds) {
  if (Deadlines != nullptr) Deadlines->Extend(Seconds * DeadlineScale);
}

::testing::TestEventListener* NewTestDeadlineWatch() {
  if (Deadlines == nullptr) Deadlines = new TDeadlineWatch;
  return new TDeadlineListener;
}
