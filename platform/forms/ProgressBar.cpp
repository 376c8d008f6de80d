/*
 * Wraps the native progress bar so that range, position and step outlive its window. The setters
 * store a field and pass it on if a window exists; CreateWnd replays the fields into a new window,
 * and DestroyWnd reads the position back first. Smooth and orientation are creation styles, so
 * changing them goes through RecreateWnd.
 */
#include "platform/forms/ProgressBar.h"

#include <algorithm>

#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TProgressBar)

BEGIN_PUBLISHED_TABLE(TProgressBar)
  Prop("Max", &Self::GetMax, &Self::SetMax).Default(100),
  Prop("Min", &Self::GetMin, &Self::SetMin).Default(0),
  Prop("Orientation", &Self::GetOrientation, &Self::SetOrientation).Default(pbHorizontal),
  Prop("Position", &Self::GetPosition, &Self::SetPosition).Default(0),
  Prop("Smooth", &Self::GetSmooth, &Self::SetSmooth).Default(false),
  Prop("Step", &Self::GetStep, &Self::SetStep).Default(10),
END_PUBLISHED_TABLE

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 150, 16); }

void TProgressBar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, PROGRESS_CLASS);
  if (FSmooth) Params.Style |= PBS_SMOOTH;
  if (FOrientation == pbVertical) Params.Style |= PBS_VERTICAL;
}

void TProgressBar::CreateWnd() {
  TWinControl::CreateWnd();
  // The range goes before the position, because the bar cuts a position to the range it has at
  // that moment.
  SendMessage(WindowHandle(), PBM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
  SendMessage(WindowHandle(), PBM_SETSTEP, static_cast<WPARAM>(FStep), 0);
  SendMessage(WindowHandle(), PBM_SETPOS, static_cast<WPARAM>(FPosition), 0);
}

void TProgressBar::DestroyWnd() {
  // Must run before the inherited call: GetPosition can ask the window only while the handle
  // exists.
  FPosition = GetPosition();
  TWinControl::DestroyWnd();
}

void TProgressBar::SetRange(Integer AMin, Integer AMax) {
  // A maximum below the minimum is raised to it, so the clamp below has ordered bounds. With
  // 0..100, SetMin(150) gives 150..150 and moves the position to 150.
  if (AMax < AMin) AMax = AMin;
  FMin = AMin;
  FMax = AMax;
  FPosition = std::clamp(FPosition, FMin, FMax);
  if (HandleAllocated()) {
    SendMessage(WindowHandle(), PBM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
    SendMessage(WindowHandle(), PBM_SETPOS, static_cast<WPARAM>(FPosition), 0);
  }
}

Integer TProgressBar::GetPosition() const {
  return FHandle != nullptr ? static_cast<Integer>(SendMessage(FHandle, PBM_GETPOS, 0, 0)) : FPosition;
}

void TProgressBar::SetPosition(Integer Value) {
  // Clamps to the current range, so set the range first: 150 set under 0..100 stays 100 even if
  // Max later becomes 200.
  FPosition = std::clamp(Value, FMin, FMax);
  if (HandleAllocated()) SendMessage(WindowHandle(), PBM_SETPOS, static_cast<WPARAM>(FPosition), 0);
}

void TProgressBar::SetStep(Integer Value) {
  FStep = Value;
  if (HandleAllocated()) SendMessage(WindowHandle(), PBM_SETSTEP, static_cast<WPARAM>(FStep), 0);
}

void TProgressBar::SetSmooth(bool Value) {
  if (FSmooth == Value) return;
  FSmooth = Value;
  RecreateWnd();
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value) {
  if (FOrientation == Value) return;
  FOrientation = Value;
  RecreateWnd();
}

// Past the end StepIt wraps to the start, as the native bar does; StepBy stops at the ends.
void TProgressBar::StepIt() {
  Integer pos = GetPosition() + FStep;
  // With 0..100, position 95 and step 10, 105 wraps to 0 + 5 = 5.
  if (pos > FMax) pos = FMin + (pos - FMax);
  SetPosition(pos);
}

void TProgressBar::StepBy(Integer Delta) { SetPosition(GetPosition() + Delta); }
