// A list a user opens must not lag: a combo box of 10,000 items opened by F4 until its list is
// shown and painted, against filling and showing a platform list box with the same strings. A combo
// box makes its list with its own window; its first opening is measured apart from the later ones.
// A program that fills a shown combo box one item at a time must not wait on it either: the fill is
// measured at sizes that show how it grows (the platform's combo box filled the same way:
// bench/platform/ListFillBench.cpp), headless and on a real X display (the program's SDL2 host: run
// the benchmark where DISPLAY names a server, e.g. under xvfb-run; elsewhere that variant is skipped).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchSize.h"
#include "bench/controls/EditorBenchUnits.h"
#include "controls/editors/combo/ComboBox.h"
#include "controls/editors/combo/ComboBoxUnit.h"
#include "controls/framework/popups/CustomPopupWindow.h"
#include "platform/forms/Forms.h"
#include "platform/forms/ListBox.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HeadlessHost.h"

namespace {

Integer ItemCount() { return BenchSmokeRun() ? 500 : 10000; }

std::vector<AnsiString> ItemTexts() {
  std::vector<AnsiString> texts;
  for (Integer i = 0; i < ItemCount(); ++i) texts.push_back("Measurement " + std::to_string(i));
  return texts;
}

// An application with the control library's units up to the combo box started, headless or, given
// a desktop host, on the desktop.
struct TComboSession {
  THeadlessHost Host;
  std::unique_ptr<TUiHost> Desktop;  // installed over the headless host while it lives
  bool BeganForms = Application == nullptr;
  TStartupList Units = EditorBenchUnits();
  std::unique_ptr<TForm> Form;
  explicit TComboSession(std::unique_ptr<TUiHost> ADesktop = nullptr) : Desktop(std::move(ADesktop)) {
    if (Desktop) SetUiHost(Desktop.get());
    InitFormsUnit();
    Units.Add(uiComboBoxUnit);
    Units.Initialize();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
  }
  ~TComboSession() {
    Form.reset();
    Units.Finalize();
    if (BeganForms) DoneFormsUnit();
    Desktop.reset();
  }
  void Pump() {
    if (Desktop) Application->ProcessMessages();
    else Host.ProcessMessages();
  }
  TuiComboBox* MakeCombo(const std::vector<AnsiString>& ATexts) {
    auto* combo = new TuiComboBox(Form.get());
    combo->SetParent(Form.get());
    combo->SetBounds(10, 10, 200, 21);
    TStrings* items = combo->GetProperties()->GetLookupItems();
    items->BeginUpdate();
    for (const AnsiString& t : ATexts) items->Add(t);
    items->EndUpdate();
    combo->SetFocus();
    Pump();
    return combo;
  }
  // F4 on the focused editor; the list is shown and painted when this answers True.
  bool OpenByF4(TuiComboBox* ACombo) {
    Host.KeyDown(VK_F4);
    Host.KeyUp(VK_F4);
    Host.ProcessMessages();
    if (!ACombo->HasOpenPopup()) return false;
    UpdateWindow(ACombo->LookupData()->ListControl()->Handle());
    return true;
  }
  void Close() {
    Host.KeyDown(VK_ESCAPE);
    Host.KeyUp(VK_ESCAPE);
    Host.ProcessMessages();
  }
};

void BM_ComboBoxOpensByF4(benchmark::State& state) {
  TComboSession session;
  TuiComboBox* combo = session.MakeCombo(ItemTexts());
  for (auto _ : state) {
    if (!session.OpenByF4(combo)) {
      state.SkipWithError("the list did not open");
      break;
    }
    state.PauseTiming();
    session.Close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ComboBoxOpensByF4)->Unit(benchmark::kMillisecond);

void BM_ComboBoxFirstOpeningByF4(benchmark::State& state) {
  TComboSession session;
  const std::vector<AnsiString> texts = ItemTexts();
  for (auto _ : state) {
    state.PauseTiming();
    TuiComboBox* combo = session.MakeCombo(texts);
    state.ResumeTiming();
    const bool opened = session.OpenByF4(combo);
    state.PauseTiming();
    session.Close();
    delete combo;
    if (!opened) {
      state.SkipWithError("the list did not open");
      break;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ComboBoxFirstOpeningByF4)->Unit(benchmark::kMillisecond);

// The sizes a fill one item at a time is measured at (a sixteenth in a smoke run).
Integer FillCount(const benchmark::State& state) {
  const auto n = static_cast<Integer>(state.range(0));
  return BenchSmokeRun() ? n / 16 : n;
}

std::vector<AnsiString> FillTexts(Integer ACount) {
  std::vector<AnsiString> texts;
  for (Integer i = 0; i < ACount; ++i) texts.push_back("Measurement " + std::to_string(i));
  return texts;
}

// Items added one by one to a shown, focused combo box, as a program fills it without BeginUpdate;
// the combo box empty, or showing a text that no item starts with.
void FillComboOneByOne(benchmark::State& state, const AnsiString& AText, std::unique_ptr<TUiHost> ADesktop = nullptr) {
  TComboSession session(std::move(ADesktop));
  const Integer count = FillCount(state);
  const std::vector<AnsiString> texts = FillTexts(count);
  for (auto _ : state) {
    state.PauseTiming();
    TuiComboBox* combo = session.MakeCombo({});
    combo->SetText(AText);
    state.ResumeTiming();
    TStrings* items = combo->GetProperties()->GetLookupItems();
    for (const AnsiString& t : texts) items->Add(t);
    state.PauseTiming();
    const bool whole = items->Count() == count && combo->GetText() == AText;
    delete combo;
    if (!whole) {
      state.SkipWithError("the items or the text changed");
      break;
    }
    state.ResumeTiming();
  }
  state.SetComplexityN(count);
}

void BM_ComboBoxFillsOneByOne(benchmark::State& state) { FillComboOneByOne(state, AnsiString()); }
BENCHMARK(BM_ComboBoxFillsOneByOne)->RangeMultiplier(2)->Range(1024, 16384)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ComboBoxShowingATextFillsOneByOne(benchmark::State& state) { FillComboOneByOne(state, "Sample"); }

// The empty combo box's fill with its window on an X server.
bool DisplayNamed() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

void BM_ComboBoxFillsOneByOneOnX(benchmark::State& state) {
  if (!DisplayNamed()) {
    state.SkipWithError("no X display: run where DISPLAY names one (xvfb-run)");
    return;
  }
  std::unique_ptr<TUiHost> desktop;
  try {
    desktop = CreateDesktopHost();
  } catch (const EDesktopUnavailable& e) {
    state.SkipWithError(e.Message().c_str());
    return;
  }
  FillComboOneByOne(state, AnsiString(), std::move(desktop));
}
// The curve is fitted only where a display is named: libbenchmark fitting one to sizes whose runs all
// failed dies of it, and takes every benchmark after it along.
benchmark::internal::Benchmark* const FillsOneByOneOnX = [] {
  auto* b = benchmark::RegisterBenchmark("BM_ComboBoxFillsOneByOneOnX", BM_ComboBoxFillsOneByOneOnX);
  b->RangeMultiplier(2)->Range(1024, 8192)->Unit(benchmark::kMillisecond);
  if (DisplayNamed()) b->Complexity();
  return b;
}();
BENCHMARK(BM_ComboBoxShowingATextFillsOneByOne)
    ->RangeMultiplier(2)
    ->Range(1024, 16384)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The yardstick: the platform list box filled with the same strings and shown.
void BM_PlatformListBoxFillsAndShows(benchmark::State& state) {
  TComboSession session;
  const std::vector<AnsiString> texts = ItemTexts();
  auto* popup = new TForm(session.Form.get());
  popup->SetBorderStyle(bsNone);
  popup->SetBounds(10, 31, 200, 130);
  auto* list = new TListBox(popup);
  list->SetParent(popup);
  list->SetAlign(alClient);
  for (auto _ : state) {
    TStrings* items = list->Items();
    items->BeginUpdate();
    items->Clear();
    for (const AnsiString& t : texts) items->Add(t);
    items->EndUpdate();
    popup->Show();
    UpdateWindow(list->Handle());
    state.PauseTiming();
    popup->Hide();
    session.Host.ProcessMessages();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlatformListBoxFillsAndShows)->Unit(benchmark::kMillisecond);

}  // namespace
