// A form holding thousands of edits, buttons and check boxes, and a page control of thousands of
// pages: making, the first paint, a repaint, a Tab walk through every control, Tab pressed, Ctrl+Tab
// and the teardown should each grow with the controls, not their square. Two sizes a benchmark, twice apart.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/BenchSize.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PageControl.h"
#include "platform/host/HeadlessHost.h"
#include "support/ManyControls.h"

namespace {

struct TManyControlsSession {
  THeadlessHost Host;
  bool BeganForms = Application == nullptr;
  std::unique_ptr<TForm> Form;
  TManyControlsSession() {
    InitFormsUnit();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 1260, 1040);
    Form->Show();
    Host.ProcessMessages();
  }
  ~TManyControlsSession() {
    Form.reset();
    if (BeganForms) DoneFormsUnit();
  }
};

Integer ManyCount(const benchmark::State& State) {
  return BenchSmokeRun() ? 64 : static_cast<Integer>(State.range(0));
}

// Times one phase on a fresh form: Before brings the form to where the phase starts, untimed.
template <class TBefore, class TPhase>
void TimeFreshPhase(benchmark::State& State, TBefore Before, TPhase Phase) {
  const Integer count = ManyCount(State);
  for (auto _ : State) {
    State.PauseTiming();
    {
      TManyControlsSession session;
      Before(session, count);
      State.ResumeTiming();
      Phase(session, count);
      State.PauseTiming();
    }
    State.ResumeTiming();
  }
  State.SetComplexityN(count);
}

void BM_ManyControlsMade(benchmark::State& State) {
  TimeFreshPhase(State, [](TManyControlsSession&, Integer) {},
                 [](TManyControlsSession& S, Integer Count) { MakeManyControls(S.Form.get(), Count); });
}
BENCHMARK(BM_ManyControlsMade)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ManyControlsFirstPaint(benchmark::State& State) {
  TimeFreshPhase(State, [](TManyControlsSession& S, Integer Count) { MakeManyControls(S.Form.get(), Count); },
                 [](TManyControlsSession& S, Integer) { S.Host.ProcessMessages(); });
}
BENCHMARK(BM_ManyControlsFirstPaint)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ManyControlsRepainted(benchmark::State& State) {
  const Integer count = ManyCount(State);
  TManyControlsSession session;
  MakeManyControls(session.Form.get(), count);
  session.Host.ProcessMessages();
  for (auto _ : State)
    RedrawWindow(session.Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  State.SetComplexityN(count);
}
BENCHMARK(BM_ManyControlsRepainted)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

// Tab from every control to the next, once round the form.
void BM_ManyControlsTabWalk(benchmark::State& State) {
  const Integer count = ManyCount(State);
  TManyControlsSession session;
  MakeManyControls(session.Form.get(), count);
  session.Host.ProcessMessages();
  for (auto _ : State) {
    TWinControl* c = nullptr;
    for (Integer i = 0; i < count; ++i) c = session.Form->FindNextControl(c, true, true, false);
    benchmark::DoNotOptimize(c);
  }
  State.SetComplexityN(count);
}
BENCHMARK(BM_ManyControlsTabWalk)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

// A hundred presses of Tab through the host: each the step in the tab order and the focus change,
// whose notice still reaches every control of the form (a button restyles as the default).
void BM_ManyControlsTabKeys(benchmark::State& State) {
  const Integer count = ManyCount(State);
  TManyControlsSession session;
  MakeManyControls(session.Form.get(), count);
  session.Host.ProcessMessages();
  TWinControl* first = session.Form->FindNextControl(nullptr, true, true, false);
  first->SetFocus();
  session.Host.ProcessMessages();
  bool moved = false;
  for (auto _ : State) {
    for (int i = 0; i < 100; ++i) session.Host.PressKey(VK_TAB);
    Application->ProcessMessages();
    moved = moved || session.Form->GetActiveControl() != first;
  }
  if (!moved) State.SkipWithError("Tab moved no focus");
  State.SetComplexityN(count);
}
BENCHMARK(BM_ManyControlsTabKeys)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ManyControlsFreed(benchmark::State& State) {
  TimeFreshPhase(State,
                 [](TManyControlsSession& S, Integer Count) {
                   MakeManyControls(S.Form.get(), Count);
                   S.Host.ProcessMessages();
                 },
                 [](TManyControlsSession& S, Integer) { S.Form.reset(); });
}
BENCHMARK(BM_ManyControlsFreed)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

// One Ctrl+Tab, the focus on the page control.
void BM_PageControlCtrlTab(benchmark::State& State) {
  const Integer count = ManyCount(State);
  TManyControlsSession session;
  auto* pages = new TPageControl(session.Form.get());
  pages->SetParent(session.Form.get());
  pages->SetBounds(10, 10, 600, 400);
  for (Integer i = 0; i < count; ++i) {
    auto* sheet = new TTabSheet(session.Form.get());
    sheet->SetCaption("Sample " + std::to_string(i));
    sheet->SetPageControl(pages);
  }
  int turns = 0;
  pages->OnChange = [&turns](TObject*) { ++turns; };
  Application->ProcessMessages();
  pages->SetFocus();
  Application->ProcessMessages();
  for (auto _ : State) {
    session.Host.KeyDown(VK_CONTROL);
    session.Host.PressKey(VK_TAB);
    session.Host.KeyUp(VK_CONTROL);
    Application->ProcessMessages();
  }
  if (turns == 0) State.SkipWithError("Ctrl+Tab turned no page");
  State.SetComplexityN(count);
}
BENCHMARK(BM_PageControlCtrlTab)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
