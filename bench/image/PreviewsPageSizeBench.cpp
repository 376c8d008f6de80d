// The preview dialog's window while a page's size or preview is made on a worker: what opening the
// dialog on the JPEG 2000 page of a 24-megapixel image costs the window's thread (its first preview
// started), what a tab click costs it (the page shown and its size job started; the first click
// of a dialog also copies the image once, for all its jobs), and what closing the dialog costs
// while a JPEG 2000 size is being encoded. All should stay a matter of milliseconds beside the
// encodes themselves: the window neither copies the image per job nor waits for an encoder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "bench/BenchSize.h"
#include "bench/image/BenchPreviewsDialog.h"
#include "image/dialogs/TIOPreviewsJob.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ProgressBar.h"

namespace {
// All pages, the lock off: a tab click shows the page and starts its size job.
struct TSizeBenchDialog : TBenchPreviewsDialog {
  TSizeBenchDialog(Integer Width, Integer Height) : TBenchPreviewsDialog(Width, Height, 1) {}
  void ShowPage(TIOPreviewsPage Page) {
    Form->chkLockPreview->SetChecked(false);
    ChoosePage(Page);
    Form->PageControl1Change(Form.get());
  }
  // Until the size job has read every row: the encoder's own work is left.
  void WaitForTheEncoder() {
    while (Form->ProgressBar1->GetPosition() < 99 && Form->PageSizePending()) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};
}  // namespace

// The dialog opened on the JPEG 2000 page: its activation shows the page and starts the first
// preview, which a worker makes. A round's preview, left when its dialog closes, is dropped while
// it waits behind the one encode of the format still running.
static void BM_PreviewsOpenOnJpeg2000Page_24Mpx(benchmark::State& state) {
  TSizeBenchDialog bench(BenchSide(6000), BenchSide(4000));
  bench.Params.FileType = ioJ2K;
  bench.Close();
  for (auto _ : state) {
    state.PauseTiming();
    bench.Open();
    state.ResumeTiming();
    bench.Form->FormActivate(bench.Form.get());
    state.PauseTiming();
    bench.Close();
    state.ResumeTiming();
  }
  TIOPreviewsJob::WaitForWorkers();
}
BENCHMARK(BM_PreviewsOpenOnJpeg2000Page_24Mpx)->Unit(benchmark::kMillisecond)->Iterations(10);

// The first tab click of a dialog: it also makes the one copy of the image that the jobs share.
static void BM_PreviewsFirstTabClick_24Mpx(benchmark::State& state) {
  TSizeBenchDialog bench(BenchSide(6000), BenchSide(4000));
  for (auto _ : state) {
    state.PauseTiming();
    if (!bench.Form) bench.Open();
    state.ResumeTiming();
    bench.ShowPage(TIOPreviewsPage::PNG1);
    state.PauseTiming();
    bench.Close();
    TIOPreviewsJob::WaitForWorkers();
    state.ResumeTiming();
  }
}
// A few rounds: each opens and closes a dialog.
BENCHMARK(BM_PreviewsFirstTabClick_24Mpx)->Unit(benchmark::kMillisecond)->Iterations(10);

// Tab clicks between the PNG and the TIFF page: each cancels the job before and starts one.
static void BM_PreviewsTabClick_24Mpx(benchmark::State& state) {
  TSizeBenchDialog bench(BenchSide(6000), BenchSide(4000));
  bench.ShowPage(TIOPreviewsPage::PNG1);  // the jobs' copy of the image made once
  bool png = false;
  for (auto _ : state) {
    bench.ShowPage(png ? TIOPreviewsPage::PNG1 : TIOPreviewsPage::TIFF1);
    png = !png;
  }
  bench.Close();
  TIOPreviewsJob::WaitForWorkers();
}
// Bounded: every click leaves a worker behind that ends on its own.
BENCHMARK(BM_PreviewsTabClick_24Mpx)->Unit(benchmark::kMillisecond)->Iterations(100);

// OK while the JPEG 2000 page's size of a 4-megapixel image is being encoded: the dialog goes.
static void BM_PreviewsCloseWhileEncoding_4Mpx(benchmark::State& state) {
  TSizeBenchDialog bench(BenchSide(2400), BenchSide(1800));
  for (auto _ : state) {
    state.PauseTiming();
    if (!bench.Form) bench.Open();
    bench.ShowPage(TIOPreviewsPage::J20001);
    bench.WaitForTheEncoder();
    state.ResumeTiming();
    bench.Close();
    state.PauseTiming();
    TIOPreviewsJob::WaitForWorkers();
    state.ResumeTiming();
  }
}
// A few rounds: each waits for its encode to end.
BENCHMARK(BM_PreviewsCloseWhileEncoding_4Mpx)->Unit(benchmark::kMillisecond)->Iterations(5);
