// A long line must not freeze a text control: every text control of the platform and of the library
// (edit, memo wrapping its lines and one that does not, combo box; the text, mask, combo and popup
// editors) at 1,000, 10,000 and 100,000 characters, for a click 40 pixels into it after Ctrl+End, a
// drag, a double click, a key, a paste, and the text set by the program; beside the time, the
// characters the text calls laid out for it (tests/support/TextControlWork.h).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchSize.h"
#include "bench/controls/EditorBenchUnits.h"
#include "controls/editors/combo/ComboBoxUnit.h"
#include "controls/editors/mask/MaskEditUnit.h"
#include "controls/editors/popupedit/PopupEditUnit.h"
#include "controls/editors/text/EditorTextControlKinds.h"
#include "controls/editors/text/TextEditUnit.h"
#include "platform/forms/Forms.h"
#include "platform/host/HeadlessHost.h"
#include "support/TextControlWork.h"

namespace {

std::vector<TTextControlKind> AllTextControlKinds() {
  std::vector<TTextControlKind> kinds = PlatformTextControlKinds();
  for (TTextControlKind& k : EditorTextControlKinds()) kinds.push_back(std::move(k));
  return kinds;
}

void BM_TextControlInALongLine(benchmark::State& state) {
  THeadlessHost host;
  const bool beganForms = Application == nullptr;
  InitFormsUnit();
  TStartupList units = EditorBenchUnits();
  for (const TUnitStep& unit : {uiTextEditUnit, uiMaskEditUnit, uiComboBoxUnit, uiPopupEditUnit}) units.Add(unit);
  units.Initialize();
  {
    const std::vector<TTextControlKind> kinds = AllTextControlKinds();
    const TTextControlKind& kind = kinds[static_cast<std::size_t>(state.range(0))];
    const auto action = static_cast<TTextAction>(state.range(1));
    const int length = BenchSmokeRun() ? static_cast<int>(state.range(2) / 16) : static_cast<int>(state.range(2));
    state.SetLabel(std::string(kind.Name) + ", " + TextActionName(action));
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(20, 20, 320, 200);
    form->Show();
    host.ProcessMessages();
    TWinControl* control = kind.Make(form.get());
    TTextControlWork work(host, control, kind);
    const AnsiString text = LongTextOf(length);
    std::uint64_t laidOut = 0;
    for (auto _ : state) {
      state.PauseTiming();
      work.Prepare(text);
      state.ResumeTiming();
      laidOut += work.Do(action, text);
    }
    state.counters["laid_out_per_char"] =
        benchmark::Counter(static_cast<double>(laidOut) / length / static_cast<double>(state.iterations()));
    delete control;
  }
  units.Finalize();
  if (beganForms) DoneFormsUnit();
}

void TextControlArgs(benchmark::internal::Benchmark* b) {
  const auto kinds = static_cast<int>(AllTextControlKinds().size());
  for (int k = 0; k < kinds; ++k)
    for (TTextAction a : kTextActions)
      for (int length : {1000, 10000, 100000}) b->Args({k, static_cast<int>(a), length});
}
BENCHMARK(BM_TextControlInALongLine)->ArgNames({"kind", "action", "chars"})->Apply(TextControlArgs)->Unit(benchmark::kMillisecond);

}  // namespace
