// Typing is what a user feels of the text editor: 200 characters typed through the host's input
// into a focused text editor, against the same typed into the platform's edit in the same run, and
// into a text editor completing each character from 1,000 lookup texts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/controls/EditorBenchUnits.h"
#include "controls/editors/text/TextEdit.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Forms.h"
#include "platform/host/HeadlessHost.h"
#include "platform/rtl/Startup.h"

namespace {

enum TTypedInto { tiPlatformEdit, tiTextEdit, tiTextEditWithLookup };

// 200 characters: a sample label that matches lookup texts for its first part and then no more.
AnsiString TypedText() {
  AnsiString s = "grain 0512 ";
  const AnsiString words = "durum wheat vitreous kernels sample ";
  while (s.size() < 200) s += words;
  s.resize(200);
  return s;
}

void BM_TypeTwoHundredCharacters(benchmark::State& state) {
  THeadlessHost host;
  const bool beganForms = Application == nullptr;
  InitFormsUnit();
  TStartupList units = EditorBenchUnits();
  units.Initialize();
  {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(20, 20, 400, 120);
    TWinControl* target = nullptr;
    TuiTextEdit* textEdit = nullptr;
    TEdit* edit = nullptr;
    if (state.range(0) == tiPlatformEdit) {
      edit = new TEdit(form.get());
      target = edit;
    } else {
      textEdit = new TuiTextEdit(form.get());
      target = textEdit;
      if (state.range(0) == tiTextEditWithLookup) {
        TStringList* items = textEdit->GetProperties()->GetLookupItems();
        for (int i = 0; i < 1000; ++i) {
          char name[32];
          std::snprintf(name, sizeof name, "grain %04d", i);
          items->Add(name);
        }
      }
    }
    target->SetParent(form.get());
    target->SetBounds(10, 10, 360, 21);
    form->Show();
    host.ProcessMessages();
    target->SetFocus();
    host.ProcessMessages();
    const AnsiString typed = TypedText();
    for (auto _ : state) {
      state.PauseTiming();
      if (edit) edit->SetText("");
      else textEdit->SetText("");
      host.ProcessMessages();
      state.ResumeTiming();
      host.TypeText(typed);
      host.ProcessMessages();
    }
    const AnsiString shown = edit ? edit->GetText() : textEdit->GetText();
    if (shown != typed) state.SkipWithError("the typed text did not arrive whole");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(typed.size()));
  }
  units.Finalize();
  if (beganForms) DoneFormsUnit();
}
BENCHMARK(BM_TypeTwoHundredCharacters)
    ->ArgName("into")
    ->Arg(tiPlatformEdit)
    ->Arg(tiTextEdit)
    ->Arg(tiTextEditWithLookup)
    ->Unit(benchmark::kMillisecond);

}  // namespace
