/*
 * Runs small function bodies on TThread objects and checks their life from creation to deletion:
 * start, return value, termination, escaping exceptions and self-deletion. TWorker passes its
 * body's result on as the return value, and WaitFor hands that to the test, which reads shared
 * results after it. The last test checks the critical section and the interlocked counters under
 * four workers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "platform/rtl/Thread.h"

namespace {

class TWorker : public TThread {
  DECLARE_METACLASS(TWorker, TThread)
 public:
  TWorker(bool suspended, std::function<Integer(TWorker&)> body) : TThread(suspended), FBody(std::move(body)) {}
  // The flag is set before the TThread destructor runs, so it says that destruction has begun, not
  // that it is complete.
  ~TWorker() override {
    if (Destroyed) *Destroyed = true;
  }
  // May stay null; otherwise the flag must outlive the worker.
  std::atomic<bool>* Destroyed = nullptr;
  std::atomic<int> Loops{0};
  using TThread::Terminated;

 protected:
  // If the body throws, SetReturnValue is not reached and the exception leaves Execute.
  void Execute() override { SetReturnValue(FBody(*this)); }

 private:
  std::function<Integer(TWorker&)> FBody;
};

DEFINE_METACLASS(TWorker)

TEST(Thread, SuspendedUntilStartedAndWaitForReturnsTheValue) {
  std::atomic<bool> ran{false};
  std::unique_ptr<TWorker> t(TThread::New<TWorker>(true, [&](TWorker&) {
    ran = true;
    return 42;
  }));
  // Gives a thread that wrongly started by itself time to set the flag.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(ran);
  EXPECT_TRUE(t->Suspended());
  t->Start();
  EXPECT_FALSE(t->Suspended());
  EXPECT_EQ(t->WaitFor(), 42);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(t->Finished());
  EXPECT_NE(t->ThreadID(), std::this_thread::get_id());
  // A finished thread cannot be started again, whereas Resume below is accepted.
  EXPECT_THROW(t->Start(), EThread);
  t->Resume();  // nothing to do
  EXPECT_EQ(t->WaitFor(), 42);

  // Created running: runs without Start.
  std::unique_ptr<TWorker> running(TThread::New<TWorker>(false, [](TWorker&) { return 7; }));
  EXPECT_EQ(running->WaitFor(), 7);
  // Never started and not meant to run: nothing to wait for.
  TWorker idle(true, [](TWorker&) { return 0; });
  EXPECT_THROW(idle.WaitFor(), EThread);
}

TEST(Thread, TerminateEndsALoopAndTheDestructorWaits) {
  std::atomic<bool> destroyed{false};
  // The loop ends only because it asks Terminated itself; Terminate does not break into a running
  // body.
  auto* t = TThread::New<TWorker>(false, [](TWorker& self) {
    while (!self.Terminated()) {
      ++self.Loops;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
  });
  t->Destroyed = &destroyed;
  while (t->Loops < 3) std::this_thread::yield();
  t->Terminate();
  EXPECT_EQ(t->WaitFor(), -1);
  // The destructor of one still running terminates it and waits.
  auto* busy = TThread::New<TWorker>(false, [](TWorker& self) {
    while (!self.Terminated()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
  });
  delete busy;
  delete t;
  EXPECT_TRUE(destroyed);
}

TEST(Thread, AnEscapingExceptionIsKeptAndOnTerminateRunsInTheThread) {
  std::unique_ptr<TWorker> t(TThread::New<TWorker>(true, [](TWorker&) -> Integer {
    throw EConvertError("bad value");
  }));
  TThreadID calledFrom;
  TObject* sender = nullptr;
  // Set while the thread is still suspended, so the handler is in place before the body can end.
  t->OnTerminate = [&](TObject* s) {
    sender = s;
    calledFrom = std::this_thread::get_id();
  };
  t->Start();
  t->WaitFor();
  EXPECT_EQ(sender, t.get());
  EXPECT_EQ(calledFrom, t->ThreadID());
  ASSERT_TRUE(t->FatalException());
  try {
    std::rethrow_exception(t->FatalException());
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "bad value");
  }
  std::unique_ptr<TWorker> fine(TThread::New<TWorker>(false, [](TWorker&) { return 1; }));
  fine->WaitFor();
  EXPECT_FALSE(fine->FatalException());
}

TEST(Thread, FreeOnTerminateDeletesTheThread) {
  std::atomic<bool> destroyed{false};
  // Created suspended so that the flag and FreeOnTerminate are set before it can finish. After
  // Start the pointer must not be used, as the object may be gone at any moment; the test watches
  // the local flag instead, for at most ten seconds.
  auto* t = TThread::New<TWorker>(true, [](TWorker&) { return 0; });
  t->Destroyed = &destroyed;
  t->SetFreeOnTerminate(true);
  EXPECT_THROW(t->WaitFor(), EThread);
  t->Start();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!destroyed && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(destroyed);
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
  TCriticalSection lock;
  lock.Enter();
  lock.Acquire();
  std::atomic<int> tried{-1};
  // The attempt needs another thread, since the holder may enter again. Of the results, 0 means
  // refused, and -1 would mean that the attempt was never made.
  std::thread other([&] { tried = lock.TryEnter() ? 1 : 0; });
  other.join();
  EXPECT_EQ(tried, 0);
  // Two entries need two exits before the workers start, or they would wait for ever on the lock.
  lock.Release();
  lock.Leave();

  Integer plain = 0, interlocked = 0;
  std::vector<std::unique_ptr<TWorker>> workers;
  for (int i = 0; i < 4; ++i)
    workers.emplace_back(TThread::New<TWorker>(false, [&](TWorker&) {
      // Each turn adds one to plain under the lock and a net one (+1 +1 -1) to interlocked outside
      // it, so 4 workers with 10000 turns give 40000 in both.
      for (int k = 0; k < 10000; ++k) {
        lock.Enter();
        ++plain;
        lock.Leave();
        InterlockedIncrement(interlocked);
        InterlockedIncrement(interlocked);
        InterlockedDecrement(interlocked);
      }
      return 0;
    }));
  for (auto& w : workers) w->WaitFor();
  EXPECT_EQ(plain, 40000);
  EXPECT_EQ(interlocked, 40000);
}

}  // namespace
