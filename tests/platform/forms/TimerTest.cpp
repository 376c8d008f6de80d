// A timer ticks once it is enabled with an interval and has an OnTimer, however these were set and
// in whatever order: a setter given the value the timer already has (a new timer is enabled at 1000
// ms) changes nothing, and OnTimer is a field.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "FormsTestSupport.h"
#include "platform/forms/ExtCtrls.h"

namespace {

using TimerTest = FormsTest;

// One step of setting a timer up: 'h' gives it its OnTimer, 'e'/'d' enable and disable it, a number
// sets the interval.
struct TTimerCase {
  const char* Name;
  std::vector<std::string> Steps;
  bool Ticks;
};

const TTimerCase kTimerCases[] = {
    {"handler, interval and enabled as they were", {"h", "1000", "e"}, true},
    {"enabled and interval as they were, then handler", {"e", "1000", "h"}, true},
    {"interval as it was, handler, enabled as it was", {"1000", "h", "e"}, true},
    {"handler alone", {"h"}, true},
    {"a shorter interval, then handler", {"300", "h"}, true},
    {"disabled, handler, enabled again", {"d", "h", "e"}, true},
    {"interval 0, handler, an interval again", {"0", "h", "1000"}, true},
    {"handler, then disabled", {"h", "d"}, false},
    {"handler, then interval 0", {"h", "0"}, false},
    {"no handler", {"e", "1000"}, false},
};

TEST_F(TimerTest, TicksWhenEnabledWithAnIntervalAndHandlerInAnyOrder) {
  auto* owner = new TForm(Application);
  std::vector<int> ticks(std::size(kTimerCases), 0);
  for (std::size_t i = 0; i < std::size(kTimerCases); ++i) {
    auto* timer = new TTimer(owner);
    for (const std::string& step : kTimerCases[i].Steps) {
      if (step == "h") timer->OnTimer = [&ticks, i](TObject*) { ++ticks[i]; };
      else if (step == "e") timer->SetEnabled(true);
      else if (step == "d") timer->SetEnabled(false);
      else timer->SetInterval(static_cast<Cardinal>(std::stoul(step)));
    }
  }
  // Every timer that should tick has done so within a deadline that leaves the slowest (1 s) three
  // times its interval; the others had at least that second too.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4);
  auto allTicked = [&] {
    for (std::size_t i = 0; i < ticks.size(); ++i)
      if (kTimerCases[i].Ticks && ticks[i] == 0) return false;
    return true;
  };
  while (!allTicked() && std::chrono::steady_clock::now() < end) Host().RunFor(20);
  Host().RunFor(50);
  for (std::size_t i = 0; i < ticks.size(); ++i)
    EXPECT_EQ(ticks[i] > 0, kTimerCases[i].Ticks) << kTimerCases[i].Name << ": " << ticks[i] << " ticks";
  delete owner;
}

}  // namespace
