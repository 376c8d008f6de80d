// One step of a transition on a full-HD view: the frame composed and copied to the window, against a
// plain copy of the frame to the view. The cross fade blends every pixel; the bars and the speckled
// wipe rebuild a clip region of many rectangles (the specks some thousands) every step.
#include "bench/image/BenchImageView.h"
#include "image/view/transitions/TIETransitionEffects.h"

namespace {

TBenchImageView& Bench() {
  static TBenchImageView bench;
  return bench;
}

void TransitionStep(benchmark::State& State, Integer Transition) {
  TIETransitionEffects* runner = Bench().View->Transition();
  TBitmap from, to;
  for (TBitmap* b : {&from, &to}) {
    b->SetPixelFormat(pf24bit);
    b->SetSize(BenchClientWidth, BenchClientHeight);
  }
  to.Canvas()->Brush()->SetColor(clNavy);
  to.Canvas()->FillRect(Rect(0, 0, BenchClientWidth, BenchClientHeight));
  DWORD now = 0;
  runner->SetTickClock([&now] { return now; });
  runner->Start(Transition, &from, &to, 1000000, 0, false);
  runner->TimerStep(nullptr);
  // Halfway: every later step draws progress 512.
  now = 500000;
  runner->TimerStep(nullptr);
  for (auto _ : State) runner->TimerStep(nullptr);
  runner->Stop();
  runner->SetTickClock(nullptr);
}

void BM_TransitionYardstickBitBlt(benchmark::State& State) {
  BenchViewYardstickBitBlt(State, Bench().View);
}

void BM_TransitionCrossFade(benchmark::State& State) { TransitionStep(State, 1); }
void BM_TransitionBarsInFromLeft(benchmark::State& State) { TransitionStep(State, 81); }
void BM_TransitionSpeckledWipeFromLeft(benchmark::State& State) { TransitionStep(State, 142); }

}  // namespace

BENCHMARK(BM_TransitionYardstickBitBlt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransitionCrossFade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransitionBarsInFromLeft)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransitionSpeckledWipeFromLeft)->Unit(benchmark::kMillisecond);
