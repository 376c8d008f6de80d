// The preview workers' count against their formats' lines: a worker that ends holds its line until it
// has counted itself out, so a job of its format submitted meanwhile waits for it instead of starting
// a second worker beside it. A slow machine stretches that moment; a job whose memory is slow to free
// holds it open here.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "image/dialogs/TIOPreviewsWorkers.h"

namespace {
constexpr auto kWorkersWaitLimit = std::chrono::seconds(20);

// What the test and the workers share: the steps seen, and the release of a job's end.
struct TWorkersSteps {
  std::mutex Lock;
  std::condition_variable Changed;
  bool Freeing = false;   // the first job's memory is being freed
  bool Released = false;  // and may go
  bool SecondRan = false;

  template <typename F>
  bool WaitFor(F&& Done) {
    std::unique_lock<std::mutex> guard(Lock);
    return Changed.wait_for(guard, kWorkersWaitLimit, Done);
  }
  void Set(bool& Flag) {
    {
      std::lock_guard<std::mutex> guard(Lock);
      Flag = true;
    }
    Changed.notify_all();
  }
};

class TStepWork : public TIOPreviewsWork {
 public:
  TStepWork(std::shared_ptr<TWorkersSteps> Steps, bool Second) : FSteps(std::move(Steps)), FSecond(Second) {}
  // The first job's memory is freed slowly, on its worker, once it ran.
  ~TStepWork() override {
    if (FSecond) return;
    FSteps->Set(FSteps->Freeing);
    FSteps->WaitFor([this] { return FSteps->Released; });
  }
  void Run() override {
    if (FSecond) FSteps->Set(FSteps->SecondRan);
  }
  void Stop() override { FStopped = true; }
  bool Stopped() const override { return FStopped; }

 private:
  std::shared_ptr<TWorkersSteps> FSteps;
  bool FSecond;
  bool FStopped = false;
};

bool NoWorkerLeft() {
  const auto end = std::chrono::steady_clock::now() + kWorkersWaitLimit;
  while (TIOPreviewsWorkers::Running() != 0) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(IOPreviewsWorkersTest, AJobSubmittedWhileTheWorkerOfItsFormatEndsWaitsForIt) {
  ASSERT_TRUE(NoWorkerLeft());
  // Shared with the workers: a failed wait leaves them running past the test.
  const auto steps = std::make_shared<TWorkersSteps>();
  constexpr int format = 1;
  TIOPreviewsWorkers::Submit(format, std::make_shared<TStepWork>(steps, false));
  ASSERT_TRUE(steps->WaitFor([&] { return steps->Freeing; }));
  TIOPreviewsWorkers::Submit(format, std::make_shared<TStepWork>(steps, true));
  EXPECT_EQ(TIOPreviewsWorkers::Running(), 1) << "a second worker for the format beside the one ending";
  steps->Set(steps->Released);
  EXPECT_TRUE(steps->WaitFor([&] { return steps->SecondRan; }));
  EXPECT_TRUE(NoWorkerLeft());
}

}  // namespace
