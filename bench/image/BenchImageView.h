#pragma once
// A headless application with one borderless image view of a full-HD client (smaller in a smoke
// run) over a 24 Mpx ie24RGB image kept in memory, for the view's benchmarks.
#include <benchmark/benchmark.h>

#include <limits>

#include "bench/BenchSize.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/view/ImageViewUnit.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/Forms.h"
#include "platform/gdi/Gdi.h"
#include "platform/host/HeadlessHost.h"

const Integer BenchImageWidth = BenchSide(6000), BenchImageHeight = BenchSide(4000);
const Integer BenchClientWidth = BenchSide(1920), BenchClientHeight = BenchSide(1080);

struct TBenchImageView {
  THeadlessHost Host;
  TIEImageView* View = nullptr;
  // The image is allocated, not filled.
  TBenchImageView() {
    InitFormsUnit();
    ImageViewUnit.Initialization();
    auto* form = new TForm(Application);
    form->SetBounds(0, 0, BenchClientWidth + 40, BenchClientHeight + 80);
    form->Show();
    View = new TIEImageView(form);
    View->SetBorderStyle(bsNone);
    View->SetScrollBars(ssNone);
    View->SetBounds(0, 0, BenchClientWidth, BenchClientHeight);
    View->SetParent(form);
    TIEBitmap* b = View->GetIEBitmap();
    b->MemoryThreshold = std::numeric_limits<Int64>::max();
    b->Allocate(BenchImageWidth, BenchImageHeight, ie24RGB);
  }
};

// The view benchmarks' yardstick: a full client-sized surface copied onto the view's window.
inline void BenchViewYardstickBitBlt(benchmark::State& State, TIEImageView* View) {
  TBitmap surface;
  surface.SetPixelFormat(pf24bit);
  surface.SetSize(BenchClientWidth, BenchClientHeight);
  HDC dc = View->Canvas()->Handle();
  for (auto _ : State)
    BitBlt(dc, 0, 0, BenchClientWidth, BenchClientHeight, surface.Canvas()->Handle(), 0, 0, SRCCOPY);
}
