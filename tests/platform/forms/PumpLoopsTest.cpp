// The tests' message pumps (support/PumpMessages.h, support/PumpApplication.h) keep to the time they
// are given even when a timer's handler outlasts the timer's interval, so that the queue never runs
// dry; they return as soon as the condition they wait for holds, and PumpUntilSeen sees a state that
// lasts one message.
#include <chrono>
#include <functional>
#include <thread>

#include "support/HeadlessForms.h"
#include "support/PumpApplication.h"
#include "support/PumpMessages.h"

namespace {

using Clock = std::chrono::steady_clock;

int gTicks = 0;
// A handler of 30 ms on a timer of 10 ms. It stops its timer after 150 ticks (4.5 s), so that a pump
// that never looks at the clock while messages wait ends all the same, late, instead of hanging.
void SlowTick(HWND, UINT, UINT_PTR Id, DWORD) {
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  if (++gTicks >= 150) KillTimer(nullptr, Id);
}

struct TPumpCase {
  const char* Name;
  std::function<void(int Ms)> Pump;
};

const TPumpCase kPumps[] = {
    {"PumpFor", [](int Ms) { PumpFor(Ms); }},
    {"PumpUntil", [](int Ms) { EXPECT_FALSE(PumpUntil([] { return false; }, Ms)); }},
    {"PumpApplication", [](int Ms) { PumpApplication(Ms); }},
    {"PumpApplicationUntil", [](int Ms) { EXPECT_FALSE(PumpApplicationUntil([] { return false; }, Ms)); }},
};

class PumpLoops : public HeadlessFormsTest {};

}  // namespace

TEST_F(PumpLoops, KeepToTheirTimeUnderATimerSlowerThanItsInterval) {
  for (const TPumpCase& c : kPumps) {
    gTicks = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, SlowTick);
    const auto start = Clock::now();
    c.Pump(200);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    KillTimer(nullptr, timer);
    EXPECT_GE(ms, 200) << c.Name;
    // About 200 / 30 ticks, fewer on a slow machine; a pump that never looks at the clock while
    // messages wait runs all 150.
    EXPECT_LT(gTicks, 50) << c.Name << " ran " << ms << " ms";
    EXPECT_GT(gTicks, 2) << c.Name << " handled no timer";
  }
}

TEST_F(PumpLoops, UntilReturnsOnceTheConditionHolds) {
  const std::function<bool(std::function<bool()>, int)> untils[] = {
      [](std::function<bool()> Done, int Ms) { return PumpUntil(Done, Ms); },
      [](std::function<bool()> Done, int Ms) { return PumpApplicationUntil(Done, Ms); },
  };
  for (const auto& until : untils) {
    gTicks = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, SlowTick);
    EXPECT_TRUE(until([] { return gTicks >= 3; }, 5000));
    KillTimer(nullptr, timer);
    // It looked after the third tick, not a slice of the loop later.
    EXPECT_EQ(gTicks, 3);
    EXPECT_FALSE(until([] { return false; }, 50));
  }
}

// A state that one message brings and the next takes away, both waiting before the loop runs:
// PumpUntilSeen looks after each message and sees it.
TEST_F(PumpLoops, UntilSeenSeesAStateThatTheNextMessageTakesAway) {
  auto* form = new TForm(Application);
  bool on = false;
  int taken = 0;
  const TWndMethod old = form->WindowProc;
  form->WindowProc = [&](TMessage& M) {
    if (M.Msg == WM_APP) {
      on = M.WParam != 0;
      ++taken;
    }
    old(M);
  };
  PostMessage(form->Handle(), WM_APP, 1, 0);
  PostMessage(form->Handle(), WM_APP, 0, 0);
  EXPECT_TRUE(PumpUntilSeen([&] { return on; }, 5000));
  EXPECT_EQ(taken, 1);
  EXPECT_TRUE(PumpUntil([&] { return taken == 2; }, 5000));
  EXPECT_FALSE(PumpUntilSeen([&] { return on; }, 50));
  form->WindowProc = old;
  delete form;
}

// QueueIdle holds once the loop has done what waits: a posted message, a window to paint; a timer
// that is due is no work left, for a timer may fire forever.
TEST_F(PumpLoops, QueueIdleWaitsForMessagesAndPaintsButNotForTimers) {
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 120, 80);
  form->Show();
  EXPECT_TRUE(PumpUntil(QueueIdle, 5000));
  PostMessage(form->Handle(), WM_NULL, 0, 0);
  EXPECT_FALSE(QueueIdle()) << "a posted message";
  EXPECT_TRUE(PumpUntil(QueueIdle, 5000));
  InvalidateRect(form->Handle(), nullptr, FALSE);
  EXPECT_FALSE(QueueIdle()) << "a window to paint";
  EXPECT_TRUE(PumpUntil(QueueIdle, 5000));
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  MSG msg;
  EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE)) << "the timer is due";
  EXPECT_TRUE(QueueIdle());
  KillTimer(nullptr, timer);
  delete form;
}
