/*
 * Drives a native scroll bar from fields that hold its range, page and position. Property setters
 * and scroll requests meet in SetParams, which checks the values, updates the window and raises
 * OnChange. The native bar only reports what the user asks for; CNScroll works out the position
 * and sends it back.
 */
#include "platform/forms/ScrollBar.h"

#include <algorithm>

#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TScrollBar)

BEGIN_MESSAGE_TABLE(TScrollBar)
  MESSAGE_HANDLER(CN_HSCROLL, &TScrollBar::CNScroll)
  MESSAGE_HANDLER(CN_VSCROLL, &TScrollBar::CNScroll)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TScrollBar)
  Prop("Kind", &Self::GetKind, &Self::SetKind).Default(sbHorizontal),
  Prop("LargeChange", &Self::FLargeChange).Default(1),
  Prop("Max", &Self::GetMax, &Self::SetMax).Default(100),
  Prop("Min", &Self::GetMin, &Self::SetMin).Default(0),
  Prop("PageSize", &Self::GetPageSize, &Self::SetPageSize).Default(0),
  Prop("Position", &Self::GetPosition, &Self::SetPosition).Default(0),
  Prop("SmallChange", &Self::FSmallChange).Default(1),
  Prop("TabStop", &Self::GetTabStop, &Self::SetTabStop).Default(true),
  Prop("OnChange", &Self::OnChange),
  Prop("OnScroll", &Self::OnScroll),
END_PUBLISHED_TABLE

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle = TControlStyle{csFramed, csDoubleClicks};
  SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
  SetTabStop(true);
}

void TScrollBar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, WC_SCROLLBAR);
  Params.Style |= FKind == sbVertical ? SBS_VERT : SBS_HORZ;
}

void TScrollBar::CreateWnd() {
  // The new window knows nothing of the range, so UpdateWindow sends all the fields.
  TWinControl::CreateWnd();
  UpdateWindow();
}

void TScrollBar::UpdateWindow() {
  if (!HandleAllocated()) return;
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  si.nMin = FMin;
  si.nMax = FMax;
  si.nPage = static_cast<UINT>(FPageSize);
  si.nPos = FPosition;
  SendMessage(WindowHandle(), SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&si));
}

void TScrollBar::SetKind(TScrollBarKind Value) {
  if (FKind == Value) return;
  // The direction is a creation style, hence the new window. The swapped bounds turn a 121 by 17
  // bar into 17 by 121.
  FKind = Value;
  SetBounds(FLeft, FTop, FHeight, FWidth);  // a bar turned round keeps its thickness
  RecreateWnd();
}

void TScrollBar::SetPageSize(Integer Value) {
  // The range includes both ends, so 0..100 allows a page of up to 101.
  FPageSize = std::clamp(Value, 0, std::max(0, FMax - FMin + 1));
  UpdateWindow();
}

void TScrollBar::SetParams(Integer APosition, Integer AMin, Integer AMax) {
  // Throws before any field is touched, so a refused range leaves the bar as it was.
  if (AMax < AMin) throw EInvalidOperation("Scroll bar property out of range");
  APosition = std::clamp(APosition, AMin, AMax);
  const bool changed = APosition != FPosition;
  FMin = AMin;
  FMax = AMax;
  FPosition = APosition;
  UpdateWindow();
  // Runs last, when fields and window agree, so the handler may set the bar again. Shrinking the
  // range can raise it too: at position 80, SetMax(50) moves the bar to 50.
  if (changed && OnChange) OnChange(this);
}

void TScrollBar::CNScroll(TMessage& M) {
  const auto code = static_cast<int>(LOWORD(static_cast<DWORD>(M.WParam)));
  int pos = FPosition;
  TScrollCode sc = scEndScroll;
  switch (code) {
    case SB_LINEUP: sc = scLineUp; pos -= FSmallChange; break;
    case SB_LINEDOWN: sc = scLineDown; pos += FSmallChange; break;
    case SB_PAGEUP: sc = scPageUp; pos -= FLargeChange; break;
    case SB_PAGEDOWN: sc = scPageDown; pos += FLargeChange; break;
    case SB_THUMBPOSITION: sc = scPosition; pos = static_cast<int>(HIWORD(static_cast<DWORD>(M.WParam))); break;
    case SB_THUMBTRACK: sc = scTrack; pos = static_cast<int>(HIWORD(static_cast<DWORD>(M.WParam))); break;
    case SB_TOP: sc = scTop; pos = FMin; break;
    case SB_BOTTOM: sc = scBottom; pos = FMax; break;
    // Other codes keep scEndScroll and the current position, and still reach OnScroll.
    default: break;
  }
  // The thumb cannot pass the last page.
  const int last = FPageSize > 0 ? FMax - FPageSize + 1 : FMax;
  // With 0..100 and a page of 20, the last position is 100 - 20 + 1 = 81. The inner max keeps the
  // bounds in order when the page is larger than the range.
  pos = std::clamp(pos, FMin, std::max(FMin, last));
  // The handler gets pos by reference and may change it; SetPosition then holds the result to
  // FMin..FMax. OnScroll runs for each request, OnChange only if the position moved.
  if (OnScroll) OnScroll(this, sc, pos);
  SetPosition(pos);
}
