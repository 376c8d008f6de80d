/*
 * Runs a transition as a timer-driven loop over three work bitmaps. Both start methods end any
 * earlier run, prepare the bitmaps and go through Begin, which locks the view and turns the timer
 * on. Each step draws the frame for the current progress, copies it to the view and derives the
 * next progress, 0 to 1024, from the elapsed time. Once the duration has passed, Stop shrinks the
 * bitmaps, releases the lock and raises the stop event.
 */
#include "image/view/transitions/TIETransitionEffects.h"

#include <cmath>

#include "image/model/bitmap/IEBitmap.h"
#include "image/view/transitions/IEEffectList.h"
#include "image/viewbase/TIEView.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/SystemMetrics.h"

DEFINE_METACLASS(TIETransitionEffects)

namespace {

std::unique_ptr<TBitmap> WorkBitmap() {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetWidth(1);
  b->SetHeight(1);
  return b;
}

void ToOnePixel(TBitmap& B) {
  B.SetWidth(1);
  B.SetHeight(1);
}

}  // namespace

TIETransitionEffects::TIETransitionEffects(TIEView* Owner) : FView(Owner) {
  FFromBitmap = WorkBitmap();
  FToBitmap = WorkBitmap();
  FFrameBitmap = WorkBitmap();
  FTimer = std::make_unique<TTimer>(nullptr);
  // Off until Begin, so no step can arrive before a run is set up.
  FTimer->SetEnabled(false);
  FTimer->SetInterval(1);
  FTimer->OnTimer = [this](TObject* Sender) { TimerStep(Sender); };
}

TIETransitionEffects::~TIETransitionEffects() {
  FFromRows.clear();
  FToRows.clear();
  FFrameRows.clear();
  FTimer.reset();
}

DWORD TIETransitionEffects::Ticks() const { return FTickClock ? FTickClock() : GetTickCount(); }

bool TIETransitionEffects::Start(Integer Transition, TBitmap* FromImage, TBitmap* ToImage, Cardinal Duration,
                                 Byte Timing, bool FinalRefresh) {
  // Checked before Stop, so a rejected call leaves a running transition undisturbed.
  if (Transition < 1 || Transition > EffectCount || FromImage == nullptr || ToImage == nullptr) return false;
  if (ToImage->Width() <= 0 || ToImage->Height() <= 0) return false;
  // Must come before the sizing below, because Stop shrinks the work bitmaps to one pixel.
  Stop();
  FFrameWidth = ToImage->Width();
  FFrameHeight = ToImage->Height();
  for (TBitmap* b : {FFromBitmap.get(), FToBitmap.get(), FFrameBitmap.get()}) {
    b->SetPixelFormat(pf24bit);
    b->SetSize(FFrameWidth, FFrameHeight);
  }
  // A from-image of another size shows at the top left over white.
  TCanvas* from = FFromBitmap->Canvas();
  from->Brush()->SetColor(clWhite);
  from->Brush()->SetStyle(bsSolid);
  from->FillRect(Rect(0, 0, FFrameWidth, FFrameHeight));
  from->Draw(0, 0, FromImage);
  FToBitmap->Canvas()->Draw(0, 0, ToImage);
  FPanImage = nullptr;
  Begin(Transition, Duration, Timing, FinalRefresh);
  return true;
}

bool TIETransitionEffects::StartPanZoom(TIEBitmap* Image, const TRect& From, const TRect& To, Integer Width,
                                        Integer Height, Cardinal Duration, Byte Timing, bool FinalRefresh) {
  if (Image == nullptr || Width <= 0 || Height <= 0) return false;
  Stop();
  FFrameWidth = Width;
  FFrameHeight = Height;
  FFrameBitmap->SetPixelFormat(pf24bit);
  FFrameBitmap->SetSize(Width, Height);
  // Keeps only the pointer, unlike Start, which copies its pictures, so Image must stay valid
  // during the run.
  FPanImage = Image;
  FPanFrom = From;
  FPanTo = To;
  Begin(ieTransitionPanZoom, Duration, Timing, FinalRefresh);
  return true;
}

void TIETransitionEffects::Begin(Integer Transition, Cardinal Duration, Byte Timing, bool FinalRefresh) {
  FTransition = Transition;
  FDuration = Duration;
  FTiming = Timing;
  FFinalRefresh = FinalRefresh;
  FillRowTables();
  FProgress = 0;
  FRandomCount = 0;
  FStepCount = 0;
  FView->LockUpdate();
  // Read after the setup, so preparing the bitmaps does not use up part of the duration.
  FStartTick = Ticks();
  FRunning = true;
  FTimer->SetEnabled(true);
}

// The tables point into the bitmaps' own memory, so they must be refilled after a bitmap is
// resized or assigned.
void TIETransitionEffects::FillRowTables() {
  auto fill = [](std::vector<Byte*>& Rows, TBitmap& B) {
    Rows.resize(static_cast<std::size_t>(B.Height()));
    for (Integer y = 0; y < B.Height(); ++y) Rows[static_cast<std::size_t>(y)] = static_cast<Byte*>(B.ScanLine(y));
  };
  fill(FFromRows, *FFromBitmap);
  fill(FToRows, *FToBitmap);
  fill(FFrameRows, *FFrameBitmap);
}

void TIETransitionEffects::Stop() {
  if (!FRunning || FTransition == 0) return;
  FTimer->SetEnabled(false);
  // Cleared before the view and the event are called, so a nested Stop returns at once and the
  // lock is released once per run.
  FRunning = false;
  ToOnePixel(*FFrameBitmap);
  ToOnePixel(*FFromBitmap);
  ToOnePixel(*FToBitmap);
  FView->UnlockUpdateEx();
  if (FFinalRefresh) FView->Update();
  if (OnTransitionStop) OnTransitionStop(FView);
}

void TIETransitionEffects::TimerStep(TObject* Sender) {
  if (!FRunning) return;
  if (OnTransitionStep) OnTransitionStep(FView, FProgress);
  // The step event may have stopped the run.
  if (!FRunning) return;
  ++FStepCount;
  if (FTransition == ieTransitionPanZoom) DrawPanZoom(FProgress);
  else if (FTransition <= 30) DrawBuiltIn(FProgress);
  else DrawTableEffect(FProgress);
  const HDC screen = FView->Canvas()->Handle();
  BitBlt(screen, 0, 0, FFrameWidth, FFrameHeight, FFrameBitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
  const DWORD elapsed = Ticks() - FStartTick;
  // A duration of 0 ends here after one frame, so NextProgress never divides by zero.
  if (elapsed >= FDuration) {
    // The last frame drawn may fall short of full progress, so the to-image is painted whole. A
    // pan-and-zoom has none.
    if (FFinalRefresh && FTransition != ieTransitionPanZoom)
      BitBlt(screen, 0, 0, FFrameWidth, FFrameHeight, FToBitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
    Stop();
    return;
  }
  NextProgress(elapsed);
}

void TIETransitionEffects::NextProgress(DWORD Elapsed) {
  const Extended t = static_cast<Extended>(Elapsed) / static_cast<Extended>(FDuration);
  Extended v;
  switch (FTiming) {
    case 0: v = t * 1024; break;
    // Slow start: half the time gives 82, and the curve ends near 1003 instead of 1024.
    case 1: v = std::exp(5 * t - 2.718L) / 10 * 1024; break;
    // Ln(0) is minus infinity and early fractions give a negative value: both clamp to 0.
    case 2: v = (std::log(10 * t) + 2.718L) / 5 * 1024; break;
    // Any other timing leaves the progress at the 0 set by Begin.
    default: return;
  }
  if (!(v > 0)) v = 0;
  if (v > 1024) v = 1024;
  FProgress = static_cast<Integer>(Trunc(v));
}

void TIETransitionEffects::DrawTableEffect(Integer A) {
  if (A == 0) {
    FFrameBitmap->Assign(FFromBitmap.get());
    // Assign can give the frame bitmap different pixel memory, so the row pointers are taken
    // again.
    FillRowTables();
    return;
  }
  const TEffectProc proc = EffectList[static_cast<std::size_t>(FTransition - 1)].Proc;
  if (proc == nullptr) return;
  TCanvas* canvas = FFrameBitmap->Canvas();
  SetStretchBltMode(canvas->Handle(), HALFTONE);
  const TRect r = Rect(0, 0, FFrameBitmap->Width(), FFrameBitmap->Height());
  // Turns 0 to 1024 into percent: 512 gives 50. Progress 1 to 5 rounds to 0, so an effect must
  // cope with 0 percent.
  proc(canvas, FFromBitmap.get(), FToBitmap.get(), r, 1, static_cast<Integer>(Round(A / 1024.0L * 100)));
}
