/*
 * Wraps the native track bar as a windowed control whose settings live in fields and are also sent
 * to the window while there is one. CreateWnd replays the fields into a new window and DestroyWnd
 * takes the position back, so a window can be remade without loss. While a window exists it holds
 * the true position; FPosition is then the last one known here, and CNScroll compares the two.
 */
#include "platform/forms/TrackBar.h"

#include <algorithm>

#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TTrackBar)

BEGIN_MESSAGE_TABLE(TTrackBar)
  MESSAGE_HANDLER(CN_HSCROLL, &TTrackBar::CNScroll)
  MESSAGE_HANDLER(CN_VSCROLL, &TTrackBar::CNScroll)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TTrackBar)
  Prop("Frequency", &Self::GetFrequency, &Self::SetFrequency).Default(1),
  Prop("LineSize", &Self::GetLineSize, &Self::SetLineSize).Default(1),
  Prop("Max", &Self::GetMax, &Self::SetMax).Default(10),
  Prop("Min", &Self::GetMin, &Self::SetMin).Default(0),
  Prop("Orientation", &Self::GetOrientation, &Self::SetOrientation).Default(trHorizontal),
  Prop("PageSize", &Self::GetPageSize, &Self::SetPageSize).Default(2),
  Prop("Position", &Self::GetPosition, &Self::SetPosition).Default(0),
  Prop("TabStop", &Self::GetTabStop, &Self::SetTabStop).Default(true),
  Prop("ThumbLength", &Self::GetThumbLength, &Self::SetThumbLength).Default(20),
  Prop("OnChange", &Self::OnChange),
END_PUBLISHED_TABLE

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 150, 45);
  SetTabStop(true);
}

void TTrackBar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, TRACKBAR_CLASS);
  Params.Style |= TBS_AUTOTICKS | TBS_FIXEDLENGTH | (FOrientation == trVertical ? TBS_VERT : TBS_HORZ);
}

void TTrackBar::CreateWnd() {
  TWinControl::CreateWnd();
  HWND w = WindowHandle();
  SendMessage(w, TBM_SETRANGEMIN, FALSE, FMin);
  SendMessage(w, TBM_SETRANGEMAX, FALSE, FMax);
  SendMessage(w, TBM_SETTICFREQ, static_cast<WPARAM>(FFrequency), 0);
  SendMessage(w, TBM_SETLINESIZE, 0, FLineSize);
  SendMessage(w, TBM_SETPAGESIZE, 0, FPageSize);
  SendMessage(w, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(FThumbLength), 0);
  // Sent last, when the window already has the range the position must lie in.
  SendMessage(w, TBM_SETPOS, TRUE, FPosition);
}

void TTrackBar::DestroyWnd() {
  // Read while the window can still answer; afterwards GetPosition falls back on this field.
  FPosition = GetPosition();
  TWinControl::DestroyWnd();
}

void TTrackBar::SetMin(Integer Value) {
  // A minimum above the maximum is cut to it: with FMax at 10, SetMin(15) gives 10, and a position
  // of 3 follows to 10. OnChange is not called for that.
  FMin = std::min(Value, FMax);
  FPosition = std::max(GetPosition(), FMin);
  if (HandleAllocated()) SendMessage(WindowHandle(), TBM_SETRANGEMIN, TRUE, FMin);
}

void TTrackBar::SetMax(Integer Value) {
  FMax = std::max(Value, FMin);
  FPosition = std::min(GetPosition(), FMax);
  if (HandleAllocated()) SendMessage(WindowHandle(), TBM_SETRANGEMAX, TRUE, FMax);
}

Integer TTrackBar::GetPosition() const {
  return FHandle != nullptr ? static_cast<Integer>(SendMessage(FHandle, TBM_GETPOS, 0, 0)) : FPosition;
}

void TTrackBar::SetPosition(Integer Value) {
  Value = std::clamp(Value, FMin, FMax);
  // Compared before the window is told, since GetPosition reads the window. With a range of 0 to
  // 10, asking for 25 gives 10, and OnChange stays silent if it was 10 already.
  const bool changed = Value != GetPosition();
  FPosition = Value;
  if (HandleAllocated()) SendMessage(WindowHandle(), TBM_SETPOS, TRUE, Value);
  if (changed && OnChange) OnChange(this);
}

void TTrackBar::SetFrequency(Integer Value) {
  FFrequency = Value;
  if (HandleAllocated()) SendMessage(WindowHandle(), TBM_SETTICFREQ, static_cast<WPARAM>(Value), 0);
}

void TTrackBar::SetLineSize(Integer Value) {
  FLineSize = Value;
  if (HandleAllocated()) SendMessage(WindowHandle(), TBM_SETLINESIZE, 0, Value);
}

void TTrackBar::SetPageSize(Integer Value) {
  FPageSize = Value;
  if (HandleAllocated()) SendMessage(WindowHandle(), TBM_SETPAGESIZE, 0, Value);
}

void TTrackBar::SetThumbLength(Integer Value) {
  FThumbLength = Value;
  if (HandleAllocated()) SendMessage(WindowHandle(), TBM_SETTHUMBLENGTH, static_cast<WPARAM>(Value), 0);
}

void TTrackBar::SetOrientation(TTrackBarOrientation Value) {
  if (FOrientation == Value) return;
  FOrientation = Value;
  // Width and height change places, so 150 by 45 becomes 45 by 150. The direction is a style that
  // CreateParams sets, hence the new window.
  SetBounds(FLeft, FTop, FHeight, FWidth);
  RecreateWnd();
}

void TTrackBar::CNScroll(TMessage&) {
  const Integer pos = GetPosition();
  if (pos == FPosition) return;
  // Stored before OnChange, which comes last because its handler may free this track bar.
  FPosition = pos;
  if (OnChange) OnChange(this);
}
