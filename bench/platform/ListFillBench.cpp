// A shown list box or combo box filled one Items()->Add at a time, without BeginUpdate, as code that
// fills a list in a loop does, then painted once: the time should grow with the items, not their square.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSize.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Forms.h"
#include "platform/forms/ListBox.h"
#include "platform/host/HeadlessHost.h"

namespace {

struct TListFillSession {
  THeadlessHost Host;
  // Initialised before the constructor body calls InitFormsUnit, so it records whether Application
  // was still missing; only then does the destructor shut the forms unit down.
  bool BeganForms = Application == nullptr;
  std::unique_ptr<TForm> Form;
  TListFillSession() {
    InitFormsUnit();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
    Host.ProcessMessages();
  }
  ~TListFillSession() {
    // Reset by hand because members are destroyed after the destructor body, which would be too
    // late: the form must go before DoneFormsUnit. Host, declared first, goes last.
    Form.reset();
    if (BeganForms) DoneFormsUnit();
  }
};

std::vector<AnsiString> FillTexts(Integer Count) {
  std::vector<AnsiString> texts;
  for (Integer i = 0; i < Count; ++i) texts.push_back("Kernel " + std::to_string(i));
  return texts;
}

Integer FillCount(const benchmark::State& State) {
  return BenchSmokeRun() ? 64 : static_cast<Integer>(State.range(0));
}

template <class TList>
void FillShownList(benchmark::State& State) {
  TListFillSession session;
  const std::vector<AnsiString> texts = FillTexts(FillCount(State));
  for (auto _ : State) {
    State.PauseTiming();
    auto* list = new TList(session.Form.get());
    list->SetParent(session.Form.get());
    list->SetBounds(10, 10, 200, 150);
    // Handles the messages caused by placing the list while the clock is stopped.
    session.Host.ProcessMessages();
    State.ResumeTiming();
    for (const AnsiString& t : texts) list->Items()->Add(t);
    // Forces the pending paint now, inside the timed part.
    UpdateWindow(list->Handle());
    State.PauseTiming();
    delete list;
    State.ResumeTiming();
  }
  // Takes the real number of texts, since a smoke run uses 64 whatever the argument says.
  State.SetComplexityN(static_cast<int64_t>(texts.size()));
}

void BM_ListBoxFilledOneByOne(benchmark::State& State) { FillShownList<TListBox>(State); }
// Runs 256, 1024 and 4096 items: linear cost grows fourfold from one size to the next, quadratic
// cost sixteenfold.
BENCHMARK(BM_ListBoxFilledOneByOne)->RangeMultiplier(4)->Range(256, 4096)->Complexity()->Unit(benchmark::kMillisecond);

void BM_ComboBoxFilledOneByOne(benchmark::State& State) { FillShownList<TComboBox>(State); }
BENCHMARK(BM_ComboBoxFilledOneByOne)->RangeMultiplier(4)->Range(256, 4096)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
