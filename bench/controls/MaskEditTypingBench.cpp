// Typing into a regular-expression mask is what a user feels. A date and time typed character by
// character through the headless host's input into an extended-mode mask editor holding the
// locale's generated date-time mask (month names and date words among its branches), against the
// same characters typed into a plain text editor (range 0); and characters typed at the start of a
// 60-character accepted text, where every key re-tests the whole tail.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/controls/EditorBenchUnits.h"
#include "controls/editors/EditorResources.h"
#include "controls/editors/formats/FormatController.h"
#include "controls/editors/mask/MaskEdit.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Forms.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/VirtualKeys.h"

namespace {

// The control library's units up to the editors over a shown form holding one editor: a plain
// text editor, or a mask editor of AKind with AMask.
class TTypingBench {
 public:
  TTypingBench(bool AMasked, TuiEditMaskKind AKind, const AnsiString& AMask) {
    FBeganForms = Application == nullptr;
    InitFormsUnit();
    FUnits = std::make_unique<TStartupList>(EditorBenchUnits());
    FUnits->Initialize();
    EnsureEditorsResources();
    FForm = std::make_unique<TForm>(nullptr);
    FForm->SetBounds(20, 20, 400, 120);
    if (AMasked) {
      auto* edit = new TuiMaskEdit(FForm.get());
      edit->GetProperties()->SetMaskKind(AKind);
      edit->GetProperties()->SetEditMask(AMask);
      Edit = edit;
    } else {
      Edit = new TuiTextEdit(FForm.get());
    }
    Edit->SetParent(FForm.get());
    Edit->SetBounds(10, 10, 360, 21);
    // The form's first control takes the focus as it shows; the editor is entered from it.
    auto* first = new TEdit(FForm.get());
    first->SetParent(FForm.get());
    first->SetBounds(10, 60, 80, 20);
    first->SetTabOrder(0);
    FForm->Show();
    Host.ProcessMessages();
    Edit->SetFocus();
    Host.ProcessMessages();
  }
  ~TTypingBench() {
    FForm.reset();
    DoneFormatsUnit();
    FUnits->Finalize();
    if (FBeganForms) DoneFormsUnit();
  }
  // The editor emptied (or given AText) with the caret at its start.
  void Reset(const AnsiString& AText = AnsiString()) {
    Edit->SetText(AText);
    Host.PressKey(VK_HOME);
    Host.ProcessMessages();
  }
  void Type(const AnsiString& AText) {
    for (char c : AText) {
      Host.TypeText(AnsiString(1, c));
      Host.ProcessMessages();
    }
  }

  THeadlessHost Host;
  TuiCustomTextEdit* Edit = nullptr;

 private:
  bool FBeganForms = false;
  std::unique_ptr<TStartupList> FUnits;
  std::unique_ptr<TForm> FForm;
};

// A date and time the locale's generated mask takes whole.
AnsiString DateTimeText() {
  const AnsiString mask = uiFormatController()->RegExprDateTimeEditMask();
  return mask.find('/') != AnsiString::npos ? AnsiString("12/31/2024 11:59:58 PM") : AnsiString("31.12.2024 23:59:58");
}

void BM_TypeDateTime(benchmark::State& state) {
  TTypingBench bench(state.range(0) != 0, emkRegExprEx, uiFormatController()->RegExprDateTimeEditMask());
  const AnsiString text = DateTimeText();
  for (auto _ : state) {
    state.PauseTiming();
    bench.Reset();
    state.ResumeTiming();
    bench.Type(text);
  }
  if (bench.Edit->GetText() != text) state.SkipWithError("the mask did not take the date and time");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_TypeDateTime)->Arg(0)->Arg(1)->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_TypeAtTheStartOfALongText(benchmark::State& state) {
  TTypingBench bench(state.range(0) != 0, emkRegExprEx, "([a-z]|' ')+");
  const AnsiString accepted = "wheat kernels are sorted by vitreousness under a bright lamp";
  const AnsiString typed = "grain";
  for (auto _ : state) {
    state.PauseTiming();
    bench.Reset(accepted);
    state.ResumeTiming();
    bench.Type(typed);
  }
  if (bench.Edit->GetText() != typed + accepted) state.SkipWithError("the text did not take the keys at its start");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(typed.size()));
}
BENCHMARK(BM_TypeAtTheStartOfALongText)->Arg(0)->Arg(1)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
