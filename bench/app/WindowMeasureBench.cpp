#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Form8.h"
#include "app/MainForm.h"
#include "app/Units.h"
#include "bench/app/KernelImage.h"
#include "image/io/TIEImageIO.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PageControl.h"
#include "platform/gdi/BitmapWork.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/VirtualKeys.h"

// The whole measurement as the operator starts it, through the main window on the headless host:
// "Измерить", Enter on the parameters dialog, and everything the window does around the passes
// (pumping messages, painting, the selection border timer, the undo snapshots, the report, the
// charts and the outlines). The same tray and settings as BM_MeasurementPasses, which it is
// compared with: the tray is stored as a 1200 dpi BMP and opened by the window.
namespace {

struct TBenchWindow {
  std::unique_ptr<THeadlessHost> Host;
  std::unique_ptr<TStartupList> Units;
  TForm1* Form = nullptr;
  std::string File;

  TBenchWindow() {
    if (GetUiHost() == nullptr) Host = std::make_unique<THeadlessHost>();
    Units = std::make_unique<TStartupList>(ProgramUnits());
    Units->Initialize();
    Application->CreateForm(Form);
    Application->CreateForm(Form8);
    Form->Show();
    Application->ProcessMessages();
    File = "/tmp/vlet-bench-tray-" + std::to_string(getpid()) + ".bmp";
    Form->SrcImage->GetIEBitmap()->Assign(KernelTray());
    Form->IO1->IOParams().SetDpiX(1200);
    Form->IO1->IOParams().SetDpiY(1200);
    Form->IO1->SaveToFile(File);
    Form->OpenImage(File);
    // The first measurement makes what every later one reuses (the charts' bitmaps, the result's
    // storage): the benchmark's count of bitmaps shows what a measurement makes at a window's size.
    Measure();
  }
  ~TBenchWindow() { std::remove(File.c_str()); }

  // "Измерить" and Enter once the dialog is up.
  void Measure() {
    bool answered = false;
    Application->OnIdle = [&](TObject*, bool& Done) {
      Done = false;
      if (!answered && Screen->ActiveForm() == Form8) {
        answered = true;
        Form8->BOk->Click();
      }
      // The window's own idle handler lets the loop wait for input: wake it for the next look.
      PostMessage(Form->Handle(), WM_NULL, 0, 0);
    };
    Form->Button2Click(Form->BStart);
    Application->OnIdle = nullptr;
  }
};

// At two window sizes, a screen of 1280 x 1024 and a 4K one: the measurement's time is the
// image's, whatever the size of the window's views.
void BM_MeasurementThroughWindow(benchmark::State& state) {
  static TBenchWindow window;
  window.Form->SetWindowState(wsNormal);
  window.Form->SetBounds(0, 0, static_cast<Integer>(state.range(0)), static_cast<Integer>(state.range(1)));
  // The source page shown at this size, as an open leaves it.
  window.Form->Pages->SetActivePageIndex(0);
  Application->ProcessMessages();
  const std::uint64_t before = GdiBitmapWork().Bytes;
  for (auto _ : state) window.Measure();
  state.counters["kernels"] = double(KernelLists().Count());
  // Bitmaps made per measurement (back buffers, buffers of double-buffered controls): the same at
  // both sizes when nothing of the measurement grows with the window.
  state.counters["bitmap_MB"] =
      benchmark::Counter(double(GdiBitmapWork().Bytes - before) / 1e6 / double(state.iterations()));
}

}  // namespace

BENCHMARK(BM_MeasurementThroughWindow)->Args({1280, 1024})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
