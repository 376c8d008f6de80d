/*
 * Keeps a scroll bar's range and position, draws it through the look-and-feel painter and turns
 * mouse, timer and parent notifications into scrolling. The view info derives the arrow, thumb and
 * page rectangles from the bar's state, and both painting and hit testing read them, so they must
 * be recalculated after a change of size, kind, range or position. Input goes through Scroll,
 * which lets OnScroll adjust the new position before it is applied. FPressedArea marks a gesture
 * in progress from MouseDown until EndScroll, and FHotArea the part under the pointer.
 */
#include "controls/framework/control/ScrollBar.h"

#include <algorithm>

#include "controls/framework/painters/CustomPainter.h"
#include "controls/framework/painters/PainterResources.h"
#include "controls/framework/base/Theme.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/PropInfo.h"
#include "platform/ui/SystemMetrics.h"

DEFINE_METACLASS(TuiScrollBarViewInfo)
DEFINE_METACLASS(TuiScrollBar)

BEGIN_MESSAGE_TABLE(TuiScrollBar)
  MESSAGE_HANDLER(CM_CTL3DCHANGED, &TuiScrollBar::CMCtl3DChanged)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, &TuiScrollBar::CMEnabledChanged)
  MESSAGE_HANDLER(CM_VISIBLECHANGED, &TuiScrollBar::CMVisibleChanged)
  MESSAGE_HANDLER(CM_SYSCOLORCHANGE, &TuiScrollBar::CMSysColorChange)
  MESSAGE_HANDLER(CM_MOUSEENTER, &TuiScrollBar::CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, &TuiScrollBar::CMMouseLeave)
  MESSAGE_HANDLER(CN_HSCROLL, &TuiScrollBar::CNHScroll)
  MESSAGE_HANDLER(CN_VSCROLL, &TuiScrollBar::CNHScroll)
  MESSAGE_HANDLER(CN_CTLCOLORSCROLLBAR, &TuiScrollBar::CNCtlColorScrollBar)
  MESSAGE_HANDLER(WM_ERASEBKGND, &TuiScrollBar::WMEraseBkgnd)
  MESSAGE_HANDLER(WM_CANCELMODE, &TuiScrollBar::WMCancelMode)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TuiScrollBar)
  Prop("Kind", &Self::GetKind, &Self::SetKind).Default(sbHorizontal),
  Prop("LargeChange", &Self::GetLargeChange, &Self::SetLargeChange).Default(1),
  Prop("LookAndFeel", &Self::GetLookAndFeel, &Self::SetLookAndFeel),
  Prop("Max", &Self::GetMax, &Self::SetMax).Default(100),
  Prop("Min", &Self::GetMin, &Self::SetMin).Default(0),
  Prop("PageSize", &Self::GetPageSize, &Self::SetPageSize).NoDefault(),
  Prop("Position", &Self::GetPosition, &Self::SetPosition).Default(0),
  Prop("SmallChange", &Self::GetSmallChange, &Self::SetSmallChange).Default(1),
  Prop("UnlimitedTracking", &Self::GetUnlimitedTracking, &Self::SetUnlimitedTracking).Default(false),
  Prop("Ctl3D", &Self::GetCtl3D, &Self::SetCtl3D).Stored(&Self::IsCtl3DStored),
  Prop("ParentCtl3D", &Self::GetParentCtl3D, &Self::SetParentCtl3D).Default(true),
  Prop("OnChange", &Self::OnChange),
  Prop("OnScroll", &Self::OnScroll),
  Prop("DragCursor", &Self::DragCursor).Default(crDrag).WithIdents(CursorIdents()),
  Prop("DragKind", &TControl::GetDragKind, &TControl::SetDragKind).Default(dkDrag),
  Prop("OnEndDock", &Self::OnEndDock),
  Prop("OnStartDock", &Self::OnStartDock),
END_PUBLISHED_TABLE

namespace {

// Unlisted areas fall through to page down, so callers must rule out sbaNone first, as MouseDown
// does, or test with IsRepeatArea, as TimerTick does.
TScrollCode CodeOfArea(TuiScrollBarArea AArea) {
  switch (AArea) {
    case sbaLineUp: return scLineUp;
    case sbaLineDown: return scLineDown;
    case sbaThumb: return scTrack;
    case sbaPageUp: return scPageUp;
    default: return scPageDown;
  }
}

// These parts repeat while held. The thumb is left out because it follows the pointer instead of
// the timer.
bool IsRepeatArea(TuiScrollBarArea AArea) {
  return AArea == sbaLineUp || AArea == sbaLineDown || AArea == sbaPageUp || AArea == sbaPageDown;
}

}  // namespace

// ---- TuiScrollBarViewInfo ----

void TuiScrollBarViewInfo::CalculateRects() {
  TuiScrollBar* bar = FScrollBar;
  const Integer w = bar->GetWidth(), h = bar->GetHeight();
  if (bar->GetKind() == sbHorizontal) {
    // Half the width is the limit, so the arrows of a short bar meet without overlapping: with a
    // metric of 17, a bar 20 wide gets two arrows of 10 and no track.
    const Integer a = std::min(GetSystemMetrics(SM_CYHSCROLL), w / 2);
    TopLeftArrowRect = TRect{0, 0, a, h};
    BottomRightArrowRect = TRect{w - a, 0, w, h};
  } else {
    const Integer a = std::min(GetSystemMetrics(SM_CXVSCROLL), h / 2);
    TopLeftArrowRect = TRect{0, 0, w, a};
    BottomRightArrowRect = TRect{0, h - a, w, h};
  }
  CalculateThumb();
}

void TuiScrollBarViewInfo::CalculateThumb() {
  TuiScrollBar* bar = FScrollBar;
  const bool horizontal = bar->GetKind() == sbHorizontal;
  // Cleared first, so each early return leaves an empty thumb. HitTest then finds only the arrows,
  // and DrawScrollBarParts paints a bare track.
  ThumbRect = TRect{};
  PageUpRect = TRect{};
  PageDownRect = TRect{};
  if (!bar->GetEnabled()) return;
  const Integer start = horizontal ? TopLeftArrowRect.right : TopLeftArrowRect.bottom;
  const Integer l = (horizontal ? BottomRightArrowRect.left : BottomRightArrowRect.top) - start;
  const Integer min = bar->GetMin(), max = bar->GetMax(), page = bar->GetPageSize(), pos = bar->GetPosition();
  Integer t = 0, offset = 0;
  if (page > 0) {
    // The range counts both ends. For 0 to 100 with a page of 10 on a track of 101 pixels, the
    // thumb is 10 * 101 / 101 = 10 pixels long, unless the painter's minimum is larger.
    t = std::min(l, MulDiv(page, l, max - min + 1));
    if (l < MinThumbLength || max == min) return;
    t = std::max(t, MinThumbLength);
    // The last position that still shows a full page is max - page + 1. In the same example d is
    // 91 and the thumb has 91 pixels to travel, so position 45 gives offset 45, and positions from
    // 91 to 100 all put the thumb at the end.
    const Integer d = max - min - page + 1;
    offset = MulDiv(l - t, std::min(pos - min, d), d);
  } else {
    // Without a page the thumb has the system's length and travels over the whole range: on a
    // track of 100 with a thumb of 20, position 50 of 0 to 100 gives offset 40. Equal limits leave
    // it at the start.
    t = GetSystemMetrics(horizontal ? SM_CXHTHUMB : SM_CYVTHUMB);
    if (l < t) return;
    if (l - t > 0 && max != min) offset = MulDiv(l - t, pos - min, max - min);
  }
  const Integer thick = horizontal ? bar->GetHeight() : bar->GetWidth();
  if (horizontal) ThumbRect = TRect{start + offset, 0, start + offset + t, thick};
  else ThumbRect = TRect{0, start + offset, thick, start + offset + t};
  CalculatePageRects();
}

// Works from the thumb rectangle alone, so MouseMove can call it after shifting the thumb by
// pixels, without going through the position.
void TuiScrollBarViewInfo::CalculatePageRects() {
  PageUpRect = TRect{};
  PageDownRect = TRect{};
  if (IsRectEmpty(&ThumbRect)) return;
  if (FScrollBar->GetKind() == sbHorizontal) {
    PageUpRect = TRect{TopLeftArrowRect.right, 0, ThumbRect.left, ThumbRect.bottom};
    PageDownRect = TRect{ThumbRect.right, 0, BottomRightArrowRect.left, ThumbRect.bottom};
  } else {
    PageUpRect = TRect{0, TopLeftArrowRect.bottom, ThumbRect.right, ThumbRect.top};
    PageDownRect = TRect{0, ThumbRect.bottom, ThumbRect.right, BottomRightArrowRect.top};
  }
}

// ---- TuiScrollBar ----

TuiScrollBar::TuiScrollBar(TComponent* AOwner) : TCustomControl(AOwner) {
  FBitmap = std::make_unique<TBitmap>();
  FBitmap->SetPixelFormat(pfDevice);
  FBitmapCanvas = std::make_unique<TuiCanvas>(FBitmap->Canvas());
  FLookAndFeel = std::make_unique<TuiLookAndFeel>(this);
  FLookAndFeel->OnChanged = [this](TuiLookAndFeel* Sender, TuiLookAndFeelValues AChangedValues) {
    HandleLookAndFeelChange(Sender, AChangedValues);
  };
  // The view info must exist before the calls below that refresh the minimum thumb length and
  // calculate the rectangles.
  FViewInfo.reset(static_cast<TuiScrollBarViewInfo*>(GetViewInfoClass()->Create(this)));
  SetBounds(GetLeft(), GetTop(), 121, GetHeight());
  ControlStyle = TControlStyle{csCaptureMouse, csOpaque, csFramed};
  FKind = sbHorizontal;
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetSystemMetrics(SM_CYHSCROLL));
  FThemeChangedNotificator = std::make_unique<TuxThemeChangedNotificator>();
  FThemeChangedNotificator->OnThemeChanged = [this] { ThemeChanged(); };
  FPosition = 0;
  FMin = 0;
  FMax = 100;
  FSmallChange = 1;
  FLargeChange = 1;
  FTimer = std::make_unique<TuiTimer>(nullptr);
  // The timer stays off until an arrow or page area is pressed. The interval of 400 is the delay
  // before repeating starts, which TimerTick then shortens.
  FTimer->SetEnabled(false);
  FTimer->SetInterval(400);
  FTimer->SetOnTimer([this](TObject* Sender) { TimerTick(Sender); });
  RefreshMinThumbLength();
  Calculate();
}

TuiScrollBar::~TuiScrollBar() {
  // The timer and the theme notifier go first because their callbacks use this object's other
  // parts. The canvas goes before the bitmap it draws on.
  FTimer.reset();
  FThemeChangedNotificator.reset();
  FViewInfo.reset();
  FLookAndFeel.reset();
  FBitmapCanvas.reset();
  FBitmap.reset();
}

TClass TuiScrollBar::GetViewInfoClass() { return TuiScrollBarViewInfo::StaticClass(); }

TuiLookAndFeelPainterClass TuiScrollBar::Painter() const { return FLookAndFeel->SelectPainter(toScrollBar); }

void TuiScrollBar::RefreshMinThumbLength() {
  // The minimum depends on the painter and on the kind, so a change of either must come through
  // here before Calculate. Without a painter the former value stays.
  if (auto painter = Painter()) FViewInfo->MinThumbLength = painter->MinThumbLength(FKind == sbHorizontal);
}

void TuiScrollBar::Calculate() {
  if (FViewInfo) FViewInfo->Calculate();
}

void TuiScrollBar::SetCtl3D(bool Value) {
  // The request is remembered apart from the inherited value, so that HandleLookAndFeelChange can
  // put it back when there is no skin painter.
  FRequestedCtl3D = Value;
  if (TWinControl::GetCtl3D() != Value) TWinControl::SetCtl3D(Value);
}

void TuiScrollBar::SetKind(TScrollBarKind Value) {
  if (FKind == Value) return;
  FKind = Value;
  if (ComponentState().Contains(TComponentStateFlag::csLoading)) Calculate();
  else SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
  RefreshMinThumbLength();
  Calculate();
  Invalidate();
}

void TuiScrollBar::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  const TRect before = BoundsRect();
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  const TRect after = BoundsRect();
  // With an empty size the bitmap and rectangles keep their former values. The FBitmap test covers
  // a call that comes before the bitmap exists.
  if (FBitmap && !EqualRect(&before, &after) && GetWidth() > 0 && GetHeight() > 0) {
    FBitmap->SetSize(GetWidth(), GetHeight());
    Calculate();
  }
}

void TuiScrollBar::SetScrollParams(Integer AMin, Integer AMax, Integer APosition, Integer APageSize, bool ARedraw) {
  // A bad range throws before anything is changed, while a position outside the range is only
  // clamped: 150 in a range of 0 to 100 becomes 100.
  if (AMax < AMin || AMax < APageSize) throw EInvalidOperation(SScrollBarRange);
  ApplyScrollParams(AMin, AMax, APosition, APageSize, ARedraw);
}

void TuiScrollBar::ApplyScrollParams(Integer AMin, Integer AMax, Integer APosition, Integer APageSize, bool ARedraw) {
  ARedraw = ARedraw && HandleAllocated();
  APosition = std::clamp(APosition, AMin, AMax);
  // Identical values need no repaint, and neither does a bar without a window handle.
  if (AMin == FMin && AMax == FMax && APageSize == FPageSize && APosition == FPosition) ARedraw = false;
  else {
    FMin = AMin;
    FMax = AMax;
    FPageSize = APageSize;
  }
  // A new range or page size with the same position moves the thumb but does not call Change, so
  // OnChange reports positions only.
  if (APosition == FPosition) {
    FViewInfo->CalculateThumb();
    if (ARedraw) Repaint();
    return;
  }
  // A new position enables the bar. This has to come before CalculateThumb, which gives a disabled
  // bar no thumb.
  SetEnabled(true);
  FPosition = APosition;
  FViewInfo->CalculateThumb();
  if (ARedraw) Repaint();
  Change();
}

void TuiScrollBar::Change() {
  if (Parent() != nullptr && HandleAllocated())
    Parent()->Perform(WM_COMMAND, 0, reinterpret_cast<LPARAM>(WindowHandle()));
  if (OnChange) OnChange(this);
}

void TuiScrollBar::DoScroll(TScrollCode AScrollCode, Integer& AScrollPos) {
  if (OnScroll) OnScroll(this, AScrollCode, AScrollPos);
}

void TuiScrollBar::Scroll(TScrollCode AScrollCode) {
  Integer pos = FPosition;
  switch (AScrollCode) {
    case scLineUp: pos -= FSmallChange; break;
    case scLineDown: pos += FSmallChange; break;
    case scPageUp: pos -= FLargeChange; break;
    case scPageDown: pos += FLargeChange; break;
    case scTop: pos = FMin; break;
    case scBottom: pos = FMax; break;
    default: break;
  }
  // Clamped once so that the handler receives a valid position, and again below because the
  // handler can write any value into it. From 98 with a large change of 10 and a maximum of 100,
  // the handler is offered 100, not 108.
  pos = std::clamp(pos, FMin, FMax);
  DoScroll(AScrollCode, pos);
  pos = std::clamp(pos, FMin, FMax);
  if (pos == FPosition) return;
  if (AScrollCode == scTrack) {
    // Tracking stores the position directly, without Change, so a handler follows a thumb drag
    // through OnScroll.
    FPosition = pos;
    FViewInfo->CalculateThumb();
    Repaint();
  } else {
    SetPosition(pos);
  }
}

Integer TuiScrollBar::PositionFromThumb() {
  const bool horizontal = FKind == sbHorizontal;
  const TuiScrollBarViewInfo& vi = *FViewInfo;
  const Integer start = horizontal ? vi.TopLeftArrowRect.right : vi.TopLeftArrowRect.bottom;
  const Integer l = (horizontal ? vi.BottomRightArrowRect.left : vi.BottomRightArrowRect.top) - start;
  const Integer t = horizontal ? vi.ThumbRect.right - vi.ThumbRect.left : vi.ThumbRect.bottom - vi.ThumbRect.top;
  // A thumb that fills its track has nowhere to move: the position stays.
  if (l - t <= 0) return FPosition;
  const Integer o = (horizontal ? vi.ThumbRect.left : vi.ThumbRect.top) - start;
  // This reverses CalculateThumb. For 0 to 100, a page of 10, a track of 101 and a thumb of 10,
  // offset 45 gives 91 * 45 / 91 = 45, and the far end gives 91, the last position with a full
  // page.
  return FMin + MulDiv(FMax - FMin - (FPageSize > 0 ? FPageSize - 1 : 0), o, l - t);
}

TuiScrollBarArea TuiScrollBar::HitTest(const TPoint& P) {
  const TRect client = GetClientRect();
  if (!PtInRect(&client, P)) return sbaNone;
  const TuiScrollBarViewInfo& vi = *FViewInfo;
  if (PtInRect(&vi.TopLeftArrowRect, P)) return sbaLineUp;
  if (PtInRect(&vi.BottomRightArrowRect, P)) return sbaLineDown;
  // Without a thumb there are no page areas either, so a press on the bare track does nothing.
  if (IsRectEmpty(&vi.ThumbRect)) return sbaNone;
  if (PtInRect(&vi.ThumbRect, P)) return sbaThumb;
  if (PtInRect(&vi.PageUpRect, P)) return sbaPageUp;
  if (PtInRect(&vi.PageDownRect, P)) return sbaPageDown;
  return sbaNone;
}

TuiButtonPaintState TuiScrollBar::GetPartState(TuiScrollBarArea APart) {
  if (!GetEnabled()) return bpsDisabled;
  auto painter = Painter();
  if (APart == sbaThumb && (painter == nullptr || !painter->HotTrackedButtons())) return bpsNormal;
  // While a part is held, it looks pressed only with the pointer over it, and the other parts stay
  // normal instead of turning hot.
  if (FPressedArea != sbaNone) return APart == FPressedArea && APart == FHotArea ? bpsPressed : bpsNormal;
  return APart == FHotArea && !ComponentState().Contains(TComponentStateFlag::csDesigning) ? bpsHot : bpsNormal;
}

// ---- painting ----

void TuiScrollBar::Paint() {
  // The parts are composed in the bitmap and copied to the window in one step, so no half-drawn
  // bar shows.
  DrawScrollBarParts(FBitmapCanvas.get());
  BitBlt(Canvas()->Handle(), 0, 0, FBitmap->Width(), FBitmap->Height(), FBitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TuiScrollBar::DrawScrollBarParts(TuiCanvas* ACanvas) {
  const TuiScrollBarViewInfo& vi = *FViewInfo;
  // With no thumb, the whole client area is painted as track first, and the arrows then go on top;
  // the order matters because the areas overlap.
  if (IsRectEmpty(&vi.ThumbRect)) PaintScrollBarPart(ACanvas, GetClientRect(), sbaPageUp, bpsNormal);
  else PaintScrollBarPart(ACanvas, vi.ThumbRect, sbaThumb, GetPartState(sbaThumb));
  PaintScrollBarPart(ACanvas, vi.TopLeftArrowRect, sbaLineUp, GetPartState(sbaLineUp));
  PaintScrollBarPart(ACanvas, vi.BottomRightArrowRect, sbaLineDown, GetPartState(sbaLineDown));
  if (!IsRectEmpty(&vi.PageUpRect)) PaintScrollBarPart(ACanvas, vi.PageUpRect, sbaPageUp, GetPartState(sbaPageUp));
  if (!IsRectEmpty(&vi.PageDownRect))
    PaintScrollBarPart(ACanvas, vi.PageDownRect, sbaPageDown, GetPartState(sbaPageDown));
}

void TuiScrollBar::PaintScrollBarPart(TuiCanvas* ACanvas, const TRect& R, TuiScrollBarArea APart,
                                      TuiButtonPaintState AState) {
  if (auto painter = Painter()) painter->PaintScrollBarPart(ACanvas, FKind == sbHorizontal, R, APart, AState);
}

// ---- mouse and timer ----

void TuiScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  const TuiScrollBarArea area = HitTest(TPoint{X, Y});
  if (area == sbaNone) return;
  FPressedArea = area;
  FHotArea = area;
  if (area == sbaThumb) {
    // MouseMove measures from these saved values and not from the previous move, so rounding does
    // not build up and the drag can go back to where it began.
    FDownMousePos = TPoint{X, Y};
    FSavePosition = FPosition;
    FSaveThumbPos = TPoint{FViewInfo->ThumbRect.left, FViewInfo->ThumbRect.top};
    Scroll(scTrack);
  } else {
    // The first step happens at once; the timer only adds the repeats.
    Scroll(CodeOfArea(area));
    FTimer->SetInterval(400);
    FTimer->SetEnabled(true);
  }
  Repaint();
}

void TuiScrollBar::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  const TPoint p{X, Y};
  if (FPressedArea != sbaThumb) {
    const TuiScrollBarArea area = HitTest(p);
    // Repeating pauses while the pointer is off the pressed part and resumes when it comes back.
    if (FPressedArea != sbaNone) FTimer->SetEnabled(area == FPressedArea);
    if (area != FHotArea) {
      FHotArea = area;
      auto painter = Painter();
      if (painter != nullptr && painter->HotTrackedButtons()) Repaint();
    }
    return;
  }
  const bool horizontal = FKind == sbHorizontal;
  TRect tolerance = GetClientRect();
  // The drag tolerates 34 pixels beyond the ends of the bar and 136 to either side. Farther out,
  // the position returns to the saved one unless FUnlimitedTracking is set, and coming back inside
  // resumes the drag.
  if (horizontal) InflateRect(&tolerance, 34, 136);
  else InflateRect(&tolerance, 136, 34);
  TuiScrollBarViewInfo& vi = *FViewInfo;
  if (FUnlimitedTracking || PtInRect(&tolerance, p)) {
    const Integer trackStart = horizontal ? vi.TopLeftArrowRect.right : vi.TopLeftArrowRect.bottom;
    const Integer trackEnd = horizontal ? vi.BottomRightArrowRect.left : vi.BottomRightArrowRect.top;
    const Integer length = horizontal ? vi.ThumbRect.right - vi.ThumbRect.left : vi.ThumbRect.bottom - vi.ThumbRect.top;
    const Integer saved = horizontal ? FSaveThumbPos.x : FSaveThumbPos.y;
    const Integer moved = horizontal ? X - FDownMousePos.x : Y - FDownMousePos.y;
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires. With a track from 17 to 118 and a thumb of 10, the thumb's start stays between 17
    // and 108.
    const Integer place = std::clamp(saved + moved, trackStart, std::max(trackStart, trackEnd - length));
    const Integer current = horizontal ? vi.ThumbRect.left : vi.ThumbRect.top;
    if (place == current) return;
    // The thumb is moved by pixels and not recalculated from the position, so it follows the
    // pointer even where several pixels share one position.
    if (horizontal) OffsetRect(&vi.ThumbRect, place - current, 0);
    else OffsetRect(&vi.ThumbRect, 0, place - current);
    vi.CalculatePageRects();
    Repaint();
    const Integer pos = PositionFromThumb();
    if (pos != FPosition) {
      // Stored first so that Scroll offers this position to the handler; Scroll then has more to
      // do only if the handler changes it.
      FPosition = pos;
      Scroll(scTrack);
    }
  } else if (FPosition != FSavePosition) {
    SetPosition(FSavePosition);
    Scroll(scTrack);
  }
}

void TuiScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  EndScroll();
  // EndScroll clears the hot area, so it is found again here for the repaint that EndScroll has
  // requested.
  FHotArea = HitTest(TPoint{X, Y});
}

void TuiScrollBar::EndScroll() {
  // Returning when nothing is pressed lets release, disabling, hiding, cancel mode and the timer
  // all call this without sending a second scEndScroll.
  if (FPressedArea == sbaNone) return;
  if (FPressedArea == sbaThumb) {
    FPosition = PositionFromThumb();
    Scroll(scPosition);
  }
  FTimer->SetEnabled(false);
  // Cleared before scEndScroll is sent, so a handler that leads back here finds the gesture
  // already over.
  FPressedArea = sbaNone;
  FHotArea = sbaNone;
  Scroll(scEndScroll);
  // A drag can leave the thumb between two positions; this puts it at the exact place for the
  // final one.
  FViewInfo->CalculateThumb();
  Invalidate();
}

void TuiScrollBar::TimerTick(TObject*) {
  // If the capture has gone elsewhere, the button release may not arrive here, so the tick ends
  // the gesture itself.
  if (GetCaptureControl() == this && IsRepeatArea(FPressedArea)) {
    if (FTimer->GetInterval() == 400) FTimer->SetInterval(60);
    Scroll(CodeOfArea(FPressedArea));
    TPoint p;
    GetCursorPos(&p);
    // Tested again after each step because paging moves the thumb: once it reaches the pointer,
    // the hit is no longer the page area and repeating stops.
    FTimer->SetEnabled(HitTest(ScreenToClient(p)) == FPressedArea);
  } else {
    EndScroll();
  }
}

void TuiScrollBar::MouseEnter(TControl*) {
  auto painter = Painter();
  if ((painter != nullptr && painter->HotTrackedButtons()) || IsRepeatArea(FPressedArea)) Invalidate();
}

void TuiScrollBar::MouseLeave(TControl*) {
  // A dragged thumb keeps its hot state when the pointer leaves, because GetPartState needs both
  // areas to agree to show it pressed.
  if (FPressedArea == sbaThumb) return;
  FHotArea = sbaNone;
  auto painter = Painter();
  if ((painter != nullptr && painter->HotTrackedButtons()) || IsRepeatArea(FPressedArea)) Invalidate();
}

// ---- messages ----

void TuiScrollBar::CMCtl3DChanged(TMessage& M) {
  Inherited(TuiScrollBar::StaticClass(), M);
  // The bar's own switch under a skin is no request: it would overwrite what it just remembered.
  if (FSwitchingCtl3D) return;
  // A change that did not come from HandleLookAndFeelChange becomes the new request before the
  // look is applied again.
  FRequestedCtl3D = TWinControl::GetCtl3D();
  HandleLookAndFeelChange(FLookAndFeel.get(), {});
}

void TuiScrollBar::CMEnabledChanged(TMessage& M) {
  Inherited(TuiScrollBar::StaticClass(), M);
  Calculate();
  if (!GetEnabled()) EndScroll();
  Invalidate();
}

void TuiScrollBar::CMVisibleChanged(TMessage& M) {
  if (!GetVisible()) EndScroll();
  Inherited(TuiScrollBar::StaticClass(), M);
}

void TuiScrollBar::CMSysColorChange(TMessage& M) {
  RepaintTrackBitmaps();
  Inherited(TuiScrollBar::StaticClass(), M);
}

void TuiScrollBar::CMMouseEnter(TMessage& M) {
  Inherited(TuiScrollBar::StaticClass(), M);
  MouseEnter(M.LParam != 0 ? reinterpret_cast<TControl*>(M.LParam) : this);
}

void TuiScrollBar::CMMouseLeave(TMessage& M) {
  Inherited(TuiScrollBar::StaticClass(), M);
  MouseLeave(M.LParam != 0 ? reinterpret_cast<TControl*>(M.LParam) : this);
}

// The low word is cast directly, so TScrollCode must keep the numbering of the system's SB_ codes.
// A position in the high word is not read.
void TuiScrollBar::CNHScroll(TMessage& M) { Scroll(static_cast<TScrollCode>(LOWORD(M.WParam))); }

void TuiScrollBar::CNCtlColorScrollBar(TMessage& M) {
  RepaintTrackBitmaps();
  M.Result = HandleAllocated() ? DefWindowProc(WindowHandle(), M.Msg, M.WParam, M.LParam) : 0;
}

void TuiScrollBar::WMCancelMode(TMessage& M) {
  EndScroll();
  Inherited(TuiScrollBar::StaticClass(), M);
}

void TuiScrollBar::HandleLookAndFeelChange(TuiLookAndFeel*, TuiLookAndFeelValues) {
  // The former value is restored, also on an exception, so a nested call does not clear the flag
  // while the outer one is still switching.
  const bool switching = FSwitchingCtl3D;
  FSwitchingCtl3D = true;
  try {
    if (FLookAndFeel->SkinPainter() != nullptr && GetCtl3D()) {
      FRequestedCtl3D = true;
      TWinControl::SetCtl3D(false);
    } else {
      TWinControl::SetCtl3D(FRequestedCtl3D);
    }
  } catch (...) {
    FSwitchingCtl3D = switching;
    throw;
  }
  FSwitchingCtl3D = switching;
  RefreshMinThumbLength();
  Calculate();
  Invalidate();
}

void TuiScrollBar::ThemeChanged() {
  // The theme can change the painter's minimum thumb length, so it is read again before the
  // rectangles that depend on it.
  RefreshMinThumbLength();
  Calculate();
  RepaintTrackBitmaps();
  Invalidate();
  if (Parent() != nullptr) Parent()->Realign();
}
