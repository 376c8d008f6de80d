// The image view's selection on a 24 Mpx image at the fit zoom in a full-HD client: the border of a
// mask of some hundreds of kernel-like blobs drawn by the outline drawing (what the selection timer
// redraws), against a plain BitBlt of the client (target: within 5 times); and the selection stream
// saved and loaded, against a plain copy of the mask's bits (target: within 2 times; a shown view's load
// also draws the border once, measured apart).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "bench/BenchSize.h"
#include "bench/image/BenchImageView.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/mask/TIEMask.h"
#include "image/view/ImageViewUnit.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/gdi/Gdi.h"
#include "platform/host/HeadlessHost.h"
#include "platform/rtl/MemoryStream.h"

namespace {
const Integer ImageWidth = BenchImageWidth, ImageHeight = BenchImageHeight;

struct TSelectionBench : TBenchImageView {
  TSelectionBench() {
    TIEBitmap* b = View->GetIEBitmap();
    b->Fill(0x404040);
    View->Update();
    View->Fit();
    // Some hundreds of kernel-like ellipses (about 1 : 1.7) spread over the image.
    TIEMask* m = View->SelectionMask();
    const Integer rx = std::max(ImageWidth / 120, 2), ry = std::max(rx * 10 / 17, 1);
    for (Integer k = 0; k < 400; ++k) {
      const Integer cx = rx + (k * 7919) % (ImageWidth - 2 * rx), cy = ry + (k * 104729) % (ImageHeight - 2 * ry);
      for (Integer y = -ry; y <= ry; ++y) {
        const double f = 1.0 - double(y) * y / (double(ry) * ry);
        const Integer half = static_cast<Integer>(rx * std::sqrt(std::max(f, 0.0)));
        m->FillSpan(1, cx - half, cy + y, cx + half);
      }
    }
    m->SyncRect();
    View->SetSelColor1(clWhite);
    View->SetSelColor2(clWhite);
    View->EndSelect();
    Host.ProcessMessages();
  }
};
TSelectionBench& Bench() {
  static TSelectionBench bench;
  return bench;
}
}  // namespace

static void BM_SelectionYardstickBitBlt1080p(benchmark::State& state) {
  BenchViewYardstickBitBlt(state, Bench().View);
}
BENCHMARK(BM_SelectionYardstickBitBlt1080p)->Unit(benchmark::kMillisecond);

// Target: within 5 times the yardstick.
static void BM_DrawSelOutlinesBlobsFit(benchmark::State& state) {
  TIEImageView* v = Bench().View;
  for (auto _ : state) v->DrawSelOutlines(v->SelectionTimer(), true);
  state.counters["zoom"] = v->GetZoomX();
}
BENCHMARK(BM_DrawSelOutlinesBlobsFit)->Unit(benchmark::kMillisecond);

// Yardstick: the mask's bits copied once.
static void BM_SelectionYardstickMaskCopy(benchmark::State& state) {
  TIEMask* m = Bench().View->SelectionMask();
  const std::size_t size = std::size_t(m->RowLen()) * m->Height();
  std::vector<Byte> copy(size);
  for (auto _ : state) {
    std::memcpy(copy.data(), m->Bits(), size);
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_SelectionYardstickMaskCopy)->Unit(benchmark::kMillisecond);

// Targets: each within 2 times the yardstick. The load runs in a view without a parent window, where
// the outline is not drawn: the stream read and applied, nothing else.
static void BM_SaveSelectionToStream(benchmark::State& state) {
  TIEImageView* v = Bench().View;
  TMemoryStream s;
  for (auto _ : state) {
    s.SetPosition(0);
    v->SaveSelectionToStream(s);
  }
  state.SetBytesProcessed(state.iterations() * s.Size());
}
BENCHMARK(BM_SaveSelectionToStream)->Unit(benchmark::kMillisecond);

static void BM_LoadSelectionFromStream(benchmark::State& state) {
  TIEImageView* v = Bench().View;
  TWinControl* parent = v->Parent();
  TMemoryStream s;
  v->SaveSelectionToStream(s);
  v->SetParent(nullptr);
  for (auto _ : state) {
    s.SetPosition(0);
    v->LoadSelectionFromStream(s, 1);
  }
  v->SetParent(parent);
  state.SetBytesProcessed(state.iterations() * s.Size());
}
BENCHMARK(BM_LoadSelectionFromStream)->Unit(benchmark::kMillisecond);

// The same load in the shown view, which draws the new border on the window at once: the load above
// plus one outline drawing (BM_DrawSelOutlinesBlobsFit), no target of its own.
static void BM_LoadSelectionFromStreamShown(benchmark::State& state) {
  TIEImageView* v = Bench().View;
  TMemoryStream s;
  v->SaveSelectionToStream(s);
  for (auto _ : state) {
    s.SetPosition(0);
    v->LoadSelectionFromStream(s, 1);
  }
  state.SetBytesProcessed(state.iterations() * s.Size());
}
BENCHMARK(BM_LoadSelectionFromStreamShown)->Unit(benchmark::kMillisecond);
