// A form holding thousands of edits, buttons and check boxes, and a page control of thousands of
// pages: making, the first paint, a repaint, a Tab walk through every control, Ctrl+Tab and the
// teardown should each grow with the controls, not their square. Two sizes a benchmark, twice apart.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/BenchSize.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PageControl.h"
#include "platform/host/HeadlessHost.h"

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

// Edits, buttons and check boxes in turn, 25 x 10 pixels each in rows of 50: 5,000 fill the form.
void MakeControls(TForm* Form, Integer Count) {
  for (Integer i = 0; i < Count; ++i) {
    TWinControl* c = nullptr;
    switch (i % 3) {
      case 0: c = new TEdit(Form); break;
      case 1: c = new TButton(Form); break;
      default: c = new TCheckBox(Form); break;
    }
    c->SetBounds((i % 50) * 25, (i / 50) * 10, 25, 10);
    c->SetParent(Form);
  }
}

void BM_ManyControlsMade(benchmark::State& State) {
  const Integer count = ManyCount(State);
  for (auto _ : State) {
    State.PauseTiming();
    {
      TManyControlsSession session;
      State.ResumeTiming();
      MakeControls(session.Form.get(), count);
      State.PauseTiming();
    }
    State.ResumeTiming();
  }
  State.SetComplexityN(count);
}
BENCHMARK(BM_ManyControlsMade)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ManyControlsFirstPaint(benchmark::State& State) {
  const Integer count = ManyCount(State);
  for (auto _ : State) {
    State.PauseTiming();
    {
      TManyControlsSession session;
      MakeControls(session.Form.get(), count);
      State.ResumeTiming();
      session.Host.ProcessMessages();
      State.PauseTiming();
    }
    State.ResumeTiming();
  }
  State.SetComplexityN(count);
}
BENCHMARK(BM_ManyControlsFirstPaint)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ManyControlsRepainted(benchmark::State& State) {
  const Integer count = ManyCount(State);
  TManyControlsSession session;
  MakeControls(session.Form.get(), count);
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
  MakeControls(session.Form.get(), count);
  session.Host.ProcessMessages();
  for (auto _ : State) {
    TWinControl* c = nullptr;
    for (Integer i = 0; i < count; ++i) c = session.Form->FindNextControl(c, true, true, false);
    benchmark::DoNotOptimize(c);
  }
  State.SetComplexityN(count);
}
BENCHMARK(BM_ManyControlsTabWalk)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ManyControlsFreed(benchmark::State& State) {
  const Integer count = ManyCount(State);
  for (auto _ : State) {
    State.PauseTiming();
    {
      TManyControlsSession session;
      MakeControls(session.Form.get(), count);
      session.Host.ProcessMessages();
      State.ResumeTiming();
      session.Form.reset();
      State.PauseTiming();
    }
    State.ResumeTiming();
  }
  State.SetComplexityN(count);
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
  Application->ProcessMessages();
  pages->SetFocus();
  Application->ProcessMessages();
  for (auto _ : State) {
    session.Host.KeyDown(VK_CONTROL);
    session.Host.PressKey(VK_TAB);
    session.Host.KeyUp(VK_CONTROL);
    Application->ProcessMessages();
  }
  if (pages->ActivePageIndex() == 0) State.SkipWithError("Ctrl+Tab turned no page");
  State.SetComplexityN(count);
}
BENCHMARK(BM_PageControlCtrlTab)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
