#pragma once
// Plays a timed transition between two pictures on an image view: a 1 ms timer composes one frame
// after another from the from-image and the to-image and copies each straight onto the view's window
// canvas, until the duration has passed. Numbers 1 to 30 are drawn here, 31 to 163 by the effect
// table, 164 is a pan-and-zoom over an image. The view's update lock is held for the whole run.
#include <functional>
#include <memory>
#include <vector>

#include "image/view/IEViewTypes.h"
#include "platform/forms/Graphics.h"
#include "platform/rtl/NotifyEvent.h"

class TBitmap;
class TIEBitmap;
class TIEView;
class TTimer;

constexpr Integer ieTransitionPanZoom = 164;

class TIETransitionEffects : public TObject {
  DECLARE_METACLASS(TIETransitionEffects, TObject)
 public:
  explicit TIETransitionEffects(TIEView* Owner);
  ~TIETransitionEffects() override;

  // Runs transition Transition (1..163) from FromImage to ToImage, both drawn at (0, 0) on a frame of
  // ToImage's size. A running transition is stopped first. False, and nothing started, for any other
  // number or an empty frame.
  bool Start(Integer Transition, TBitmap* FromImage, TBitmap* ToImage, Cardinal Duration, Byte Timing,
             bool FinalRefresh);
  // Runs the pan-and-zoom over Image from the rectangle From to the rectangle To (Image's pixels) on a
  // Width x Height frame. The to-image is never painted at the end.
  bool StartPanZoom(TIEBitmap* Image, const TRect& From, const TRect& To, Integer Width, Integer Height,
                    Cardinal Duration, Byte Timing, bool FinalRefresh);
  void Stop();
  // One step: the timer's event.
  void TimerStep(TObject* Sender);

  bool Running() const { return FRunning; }
  Integer Transition() const { return FTransition; }
  Integer Progress() const { return FProgress; }
  Integer StepCount() const { return FStepCount; }
  Cardinal Duration() const { return FDuration; }
  Byte Timing() const { return FTiming; }
  bool FinalRefresh() const { return FFinalRefresh; }
  TIEView* Owner() const { return FView; }
  TTimer* Timer() const { return FTimer.get(); }
  TBitmap* FromBitmap() const { return FFromBitmap.get(); }
  TBitmap* ToBitmap() const { return FToBitmap.get(); }
  TBitmap* FrameBitmap() const { return FFrameBitmap.get(); }
  // The millisecond clock the steps read (GetTickCount unless set).
  void SetTickClock(std::function<DWORD()> Clock) { FTickClock = std::move(Clock); }

  TNotifyEvent OnTransitionStop;
  TIETransitionStepEvent OnTransitionStep;

 private:
  DWORD Ticks() const;
  void Begin(Integer Transition, Cardinal Duration, Byte Timing, bool FinalRefresh);
  void FillRowTables();
  void NextProgress(DWORD Elapsed);
  // The frame for progress A.
  void DrawBuiltIn(Integer A);
  void DrawTableEffect(Integer A);
  void DrawPanZoom(Integer A);
  void Blend(Integer A, const Byte* Background, bool FromBg, bool ToBg);
  void RandomPoints(Integer A);
  void RandomBoxes(Integer A);
  void DrawFrom();
  void CopyTo(Integer X, Integer Y, Integer W, Integer H);
  void RedLine(Integer X0, Integer Y0, Integer X1, Integer Y1);

  std::unique_ptr<TBitmap> FFromBitmap, FToBitmap, FFrameBitmap;
  TIEBitmap* FPanImage = nullptr;
  std::vector<Byte*> FFromRows, FToRows, FFrameRows;
  Integer FFrameWidth = 0, FFrameHeight = 0;
  bool FRunning = false;
  TIEView* FView;
  std::unique_ptr<TTimer> FTimer;
  Integer FProgress = 0;
  Integer FRandomCount = 0;
  Integer FTransition = 0;
  Cardinal FDuration = 1000;
  DWORD FStartTick = 0;
  bool FFinalRefresh = false;
  TRect FPanFrom{}, FPanTo{};
  Byte FTiming = 0;
  Integer FStepCount = 0;
  std::function<DWORD()> FTickClock;
};
