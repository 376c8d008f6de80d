/*
 * Implements a framed control that can host one inner window control, with the border, shadow and
 * interior colour taken from a style object. Mouse, focus, enabling, style and size changes lead
 * to RecalcContainer, directly or through QuickRecalcContainer, which supplies the pointer and key
 * state. That pass refills the shared FViewInfo, places the inner control, shapes the window and
 * invalidates it; Paint then draws from FViewInfo. State flags select the style, and the style
 * gives borders and colours, so that order matters. FCreating, FRefreshing, FRefreshLock and
 * FInternalSetting keep these steps from setting each other off again.
 */
#include "controls/framework/containers/Container.h"

#include <algorithm>
#include <vector>

#include "controls/framework/containers/ContainerUnit.h"
#include "controls/framework/control/ControlScrollBars.h"
#include "controls/framework/lookandfeel/Office11Colors.h"
#include "controls/framework/base/Theme.h"
#include "platform/forms/Forms.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/Rects.h"

DEFINE_METACLASS(TuiContainer)

BEGIN_PUBLISHED_TABLE(TuiContainer)
  Prop("TabStop", &Self::GetTabStop, &Self::SetTabStop).Default(true),
  Prop("FakeStyleController", &Self::GetFakeStyleController, &Self::SetFakeStyleController).Stored(false),
  Prop("DragKind", &Self::ReadDragKind, &Self::ApplyDragKind).Default(dkDrag),
END_PUBLISHED_TABLE

BEGIN_MESSAGE_TABLE(TuiContainer)
  MESSAGE_HANDLER(WM_SETFOCUS, &TuiContainer::WMSetFocus)
  MESSAGE_HANDLER(WM_KILLFOCUS, &TuiContainer::WMKillFocus)
  MESSAGE_HANDLER(WM_SETCURSOR, &TuiContainer::WMSetCursor)
  MESSAGE_HANDLER(WM_NCPAINT, &TuiContainer::WMNCPaint)
  MESSAGE_HANDLER(WM_WINDOWPOSCHANGING, &TuiContainer::WMWindowPosChanging)
  MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, &TuiContainer::WMWindowPosChanged)
  MESSAGE_HANDLER(CM_CTL3DCHANGED, &TuiContainer::CMRecalc)
  MESSAGE_HANDLER(CM_SYSCOLORCHANGE, &TuiContainer::CMRecalc)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, &TuiContainer::CMEnabledChanged)
  MESSAGE_HANDLER(CM_FONTCHANGED, &TuiContainer::CMFontChanged)
  MESSAGE_HANDLER(CM_PARENTCOLORCHANGED, &TuiContainer::CMParentColorChanged)
  MESSAGE_HANDLER(CM_PARENTFONTCHANGED, &TuiContainer::CMParentFontChanged)
  MESSAGE_HANDLER(UIM_CONTAINERFIRSTREFRESH, &TuiContainer::UIMFirstRefresh)
  MESSAGE_HANDLER(UIM_MIRRORSCROLLBARS, &TuiContainer::UIMMirrorScrollBars)
END_MESSAGE_TABLE

namespace {

TShiftState CurrentShiftState() {
  // Zeroed first, so a failed GetKeyboardState reads as nothing held down. The high bit (0x80) of
  // each entry means the key or button is down; the low bit is only the toggle state and is masked
  // out.
  Byte keys[256] = {};
  GetKeyboardState(keys);
  TShiftState s;
  auto down = [&](int vk) { return (keys[vk] & 0x80) != 0; };
  if (down(VK_SHIFT)) s.Include(ssShift);
  if (down(VK_CONTROL)) s.Include(ssCtrl);
  if (down(VK_MENU)) s.Include(ssAlt);
  if (down(VK_LBUTTON)) s.Include(ssLeft);
  if (down(VK_RBUTTON)) s.Include(ssRight);
  if (down(VK_MBUTTON)) s.Include(ssMiddle);
  return s;
}

}  // namespace

bool ThemedDrawingApplies(bool ANativeStyle, Byte AThemedObjectType) {
  // Both conditions are needed: a native style without a theme handle for this object type falls
  // back to the control's own drawing.
  return ANativeStyle && ThemeHandleFor(static_cast<TuxThemedObject>(AThemedObjectType)) != nullptr;
}

TuiContainer::TuiContainer(TComponent* AOwner)
    : TuiContainer(AOwner, TuiContainerStyle::Factory(), [] { return new TuiContainerViewInfo(); }) {}

TuiContainer::TuiContainer(TComponent* AOwner, const TuiContainerStyleFactory& AStyleClass,
                           const TuiContainerViewInfoFactory& AViewInfoClass)
    : TuiControl(AOwner) {
  // While this is set, StyleObjectChanged and Resize return early, so the setters below cannot
  // start a recalculation on a half-built object.
  FCreating = true;
  FStyles = std::make_unique<TuiContainerStyles>(this, AStyleClass);
  FStyles->SetChangeEvent([this](TObject* Sender) { StyleObjectChanged(Sender); });
  // Seeds the cache that StyleForCurrentState reads, so a style is available before the first
  // state has been computed.
  FActiveStyle = FStyles->Style();
  FViewInfo.reset(AViewInfoClass());
  LookAndFeel()->SetFollowedLookAndFeel(Style()->ResolveLookAndFeel());
  ControlStyle.Include(csCaptureMouse);
  ControlStyle.Include(csSetCaption);
  SetTabStop(true);
  SetParentColor(UsesParentColorByDefault() && !IsInPlaceEditor() && !Style()->ValueIsAssigned(csvColor));
  if (!GetParentColor()) SetColor(clWindow);
  ForgetInnerControlBounds();
  FCreating = false;
}

TuiContainer::~TuiContainer() {
  // Tracking ends before anything is torn down. FDestroying then makes IsBeingDestroyed true,
  // which turns later refreshes into no-ops, and the change event is cleared because its lambda
  // holds this pointer.
  StopMouseTracking(&FTracker);
  FDestroying = true;
  if (FInnerControl) FInnerControl->RemoveFreeNotification(this);
  FStyles->SetChangeEvent(nullptr);
}

bool TuiContainer::IsBeingDestroyed() const {
  // The component state covers destruction that began elsewhere, FDestroying the time from this
  // class's own destructor on.
  return FDestroying || ComponentState().Contains(TComponentStateFlag::csDestroying);
}

// The inner control is referenced, not owned. The free notification makes Notification reset the
// pointer to null when the control is freed first, so the old control must be unsubscribed before
// the new one is stored.
void TuiContainer::SetInnerControl(TWinControl* Value) {
  if (FInnerControl == Value) return;
  if (FInnerControl) FInnerControl->RemoveFreeNotification(this);
  FInnerControl = Value;
  if (FInnerControl) FInnerControl->FreeNotification(this);
}

void TuiContainer::HoldAlignControls(bool ALock) {
  // A counter, so calls nest: two locks and one unlock leave 1 and alignment stays held. An unlock
  // at zero is ignored rather than going negative.
  if (ALock) ++FAlignLock;
  else if (FAlignLock > 0) --FAlignLock;
}

void TuiContainer::Loaded() {
  TuiControl::Loaded();
  // StyleObjectChanged ignores changes while csLoading is set, so the loaded style is applied once
  // here, after the inherited call.
  StyleObjectChanged(Style());
}

void TuiContainer::Notification(TComponent* AComponent, TOperation Operation) {
  TuiControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FInnerControl) SetInnerControl(nullptr);
}

// ---- refresh ----

bool TuiContainer::QuickRecalcContainer(bool AIsMouseEvent) {
  // Refuses without a window, during destruction and when a refresh is already running. The local
  // object below clears FRefreshing on every way out, exceptions included.
  if (!HandleAllocated() || IsBeingDestroyed() || FRefreshing) return false;
  FRefreshing = true;
  struct TDone {
    bool& Flag;
    ~TDone() { Flag = false; }
  } done{FRefreshing};
  POINT cursor{};
  GetCursorPos(&cursor);
  // (-1, -1) stands for a pointer that is over neither this window nor a child of it. A pointer
  // over the inner control still counts as being over the container.
  TPoint p{-1, -1};
  if (IsSameOrChildWindow(WindowHandle(), WindowFromPoint(cursor))) p = ScreenToClient(TPoint{cursor.x, cursor.y});
  return RecalcContainer(p, 0, CurrentShiftState(), AIsMouseEvent);
}

void TuiContainer::EnsureViewInfo() {
  // If the refresh is refused, for example because there is no window yet, the flag stays false
  // and the next call tries again.
  if (!FViewInfoCalculated) QuickRecalcContainer(false);
}

bool TuiContainer::RecalcContainer(const TPoint& P, Integer, TShiftState AShift, bool) {
  // FRefreshLock is set while PlaceInnerControl moves the inner control. A recalculation caused by
  // that move ends here instead of recursing.
  if (FRefreshLock || IsBeingDestroyed()) return true;
  FViewInfoCalculated = true;
  // This comes first because the steps after it read the areas, colours and shadow it computes.
  // Hot tracking needs an empty shift state, so a held button or modifier key suppresses it, and
  // the style asked is the one for the flags of the previous pass.
  ComputeViewInfo(P, AShift.Empty() && StyleForCurrentState()->ResolveHotTrack());
  PlaceInnerControl();
  SyncInnerControlLook();
  ApplyShadowRegion();
  if (HandleAllocated()) {
    const TRect whole{0, 0, GetWidth(), GetHeight()};
    // The inner window draws its own area, so with one present only the ring between the whole
    // rectangle and InsideBorderRect is invalidated. Without one the container paints everything
    // itself.
    if (FInnerControl) InvalidateFrameOnly(WindowHandle(), whole, FViewInfo->InsideBorderRect, false);
    else InvalidateRect(whole, false);
  }
  // A hot container has to learn when the pointer leaves, even if no further mouse message reaches
  // it.
  if (FViewInfo->StateFlags.Contains(uicsHotTrack)) StartTracking();
  return true;
}

void TuiContainer::StartTracking() {
  TRect r;
  TrackedMouseArea(r);
  StartMouseTracking(this, r, &FTracker);
}

void TuiContainer::ComputeViewInfo(const TPoint& P, bool AIsHotTrackAllowed) {
  TuiContainerViewInfo& v = *FViewInfo;
  v.NativeStyle = DrawsNatively();
  // Kept from the previous pass, because the first hot test below still measures with the old
  // border style.
  const Integer oldWidth = BorderStyleWidth(v.BorderStyle);
  // Sets the flags first and then the border, since StyleForCurrentState picks its style by the
  // flags. A disabled control and one in design mode never become active or hot.
  auto stateAndBorder = [&] {
    if (!GetEnabled()) v.StateFlags = TuiContainerStateFlags{uicsDisabled};
    else if (InDesignMode()) v.StateFlags = TuiContainerStateFlags{uicsNormal};
    else {
      v.StateFlags = TuiContainerStateFlags{ContainerHasFocus() ? uicsActive : uicsNormal};
      TRect area;
      TrackedMouseArea(area);
      if (AIsHotTrackAllowed && PtInRect(&area, P)) v.StateFlags.Include(uicsHotTrack);
    }
    if (v.NativeStyle) {
      v.BorderStyle = Style()->ResolveBorderStyle();
    } else {
      v.BorderStyle = StyleForCurrentState()->ResolveBorderStyle();
      // These two styles are drawn as a single border. What sets them apart is the colour, which
      // is chosen further down from the style's unconverted border value.
      if (v.BorderStyle == TuiContainerBorderStyle::cbsUltraFlat || v.BorderStyle == TuiContainerBorderStyle::cbsOffice11)
        v.BorderStyle = TuiContainerBorderStyle::cbsSingle;
    }
  };
  stateAndBorder();
  // The hot test depends on the border: a narrower border asks again.
  if (!v.NativeStyle && BorderStyleWidth(v.BorderStyle) < oldWidth) stateAndBorder();
  // The theme state depends on the flags, so this has to follow the state step above.
  if (v.NativeStyle) {
    v.ThemeObjectKind = ThemeObjectForBackground();
    v.ThemePart = ThemePartForBackground();
    v.ThemeState = ThemeStateForBackground();
  }
  v.OuterRect = TRect{0, 0, GetWidth(), GetHeight()};
  TRect widths;
  // Needs the border style and NativeStyle set above. A native 100 x 20 control with a border gets
  // widths of 2, which makes InsideBorderRect (2, 2, 98, 18).
  BorderWidths(widths);
  v.InsideBorderRect = TRect{v.OuterRect.left + widths.left, v.OuterRect.top + widths.top,
                             v.OuterRect.right - widths.right, v.OuterRect.bottom - widths.bottom};
  v.InnerArea = v.InsideBorderRect;
  v.BorderWidth = BorderStyleWidth(v.BorderStyle);
  TuiContainerStyle* active = StyleForCurrentState();
  // Edges and Shadow are stored after the hot test, so TrackedMouseArea works with the values of
  // the previous pass until the next one.
  v.Edges = active->ResolveEdges();
  v.Shadow = HasShadow();
  const TuiContainerBorderStyle activeBorder = active->ResolveBorderStyle();
  if (activeBorder != TuiContainerBorderStyle::cbsUltraFlat && activeBorder != TuiContainerBorderStyle::cbsOffice11) {
    v.BorderColor = active->ResolveBorderColor();
  } else {
    // The two flat styles show their accent colour when active, hot, or enabled in design mode,
    // and the button shadow colour otherwise. Other border styles use the style's own border
    // colour.
    const bool highlighted = v.StateFlags.Contains(uicsActive) ||
                             (v.StateFlags.Contains(uicsHotTrack) && active->ResolveHotTrack()) ||
                             (InDesignMode() && GetEnabled());
    if (!highlighted) v.BorderColor = clBtnShadow;
    else if (activeBorder == TuiContainerBorderStyle::cbsOffice11) v.BorderColor = Office11Colors[21];
    else v.BorderColor = clHighlight;
  }
  v.InteriorColor = active->ResolveColor();
  // A disabled native control without a colour of its own takes the theme's fill colour. If the
  // theme is missing or the call fails, the style's colour set above stays.
  if (v.NativeStyle && !GetEnabled() && !active->ValueIsAssigned(csvColor)) {
    COLORREF fill = 0;
    HTHEME theme = ThemeHandleFor(static_cast<TuxThemedObject>(v.ThemeObjectKind));
    constexpr int TMT_FILLCOLOR = 3802;
    if (theme && GetThemeColor(theme, v.ThemePart, v.ThemeState, TMT_FILLCOLOR, fill) == S_OK)
      v.InteriorColor = static_cast<TColor>(fill);
  }
}

TuiContainerStyle* TuiContainer::StyleForCurrentState() {
  // The flags are the cache key: the same flags return the remembered style, changed flags have it
  // chosen again. Callers must therefore update StateFlags before asking.
  if (FViewInfo->StateFlags == FActiveStyleState && FActiveStyle) return FActiveStyle;
  FActiveStyleState = FViewInfo->StateFlags;
  FActiveStyle = ComputeStyleForState();
  return FActiveStyle;
}

TuiContainerStyle* TuiContainer::ComputeStyleForState() {
  const auto& s = FViewInfo->StateFlags;
  // The order is the priority: disabled, then active, then hot. A control that is both active and
  // hot gets the focused style, and the hot style is used only if the normal style allows hot
  // tracking.
  if (s.Contains(uicsDisabled)) return StyleDisabled();
  if (s.Contains(uicsActive)) return StyleFocused();
  if (Style()->ResolveHotTrack() && s.Contains(uicsHotTrack)) return StyleHot();
  return Style();
}

bool TuiContainer::DrawsNatively() {
  return ThemedDrawingApplies(Style()->ResolveLookAndFeel()->GetNativeStyle(), ThemeObjectForBackground());
}

// Native drawing rules out the shadow, whatever the style asks for.
bool TuiContainer::HasShadow() { return StyleForCurrentState()->ResolveShadow() && !DrawsNatively(); }

bool TuiContainer::UsesWindowRegion() {
  // A natively drawn border fills the whole window, so no region is used for it. Every other case,
  // including native drawing without a border, is cut to VisibleRect.
  return !(FViewInfo->NativeStyle && FViewInfo->BorderStyle != TuiContainerBorderStyle::cbsNone);
}

Integer TuiContainer::ThemeStateForBackground() {
  // The first match wins: a read-only control gives 6 even when focused, and a focused one gives 5
  // even under the pointer.
  if (!GetEnabled()) return 4;
  if (IsReadOnly()) return 6;
  if (Focused()) return 5;
  if (FViewInfo->StateFlags.Contains(uicsHotTrack)) return 2;
  return 1;
}

// R receives four widths, not a rectangle. A transparent border reserves 2 on every side whatever
// the border style is, and the shadow is added on the right and bottom last, so it counts even
// where there is no border.
void TuiContainer::BorderWidths(TRect& R) {
  TuiContainerStyle* active = StyleForCurrentState();
  if (active->ResolveTransparentBorder()) {
    R = TRect{2, 2, 2, 2};
  } else if (!active->CanHaveBorder()) {
    R = TRect{0, 0, 0, 0};
  } else if (FViewInfo->NativeStyle) {
    const Integer w = Style()->ResolveBorderStyle() == TuiContainerBorderStyle::cbsNone ? 0 : 2;
    R = TRect{w, w, w, w};
  } else {
    R = EdgeWidths(BorderStyleWidth(FViewInfo->BorderStyle), active->ResolveEdges());
  }
  if (HasShadow()) {
    R.right += uiContainerShadowWidth;
    R.bottom += uiContainerShadowWidth;
  }
}

void TuiContainer::VisibleRect(TRect& R) {
  TRect widths;
  BorderWidths(widths);
  const TRect& o = FViewInfo->OuterRect;
  R = TRect{o.left + widths.left, o.top + widths.top, o.right - widths.right, o.bottom - widths.bottom};
  const Integer w = BorderStyleWidth(FViewInfo->BorderStyle);
  const TuiBorders e = StyleForCurrentState()->ResolveEdges();
  // Goes back outwards from the inside area by the real border width, then takes that back on
  // edges that are not drawn. For 100 x 20 without shadow, a transparent border (2) and a real
  // width of 1, (2, 2, 98, 18) becomes (1, 1, 99, 19); without a left edge, left returns to 2.
  InflateRect(&R, w, w);
  if (!e.Contains(bLeft)) R.left += w;
  if (!e.Contains(bTop)) R.top += w;
  if (!e.Contains(bRight)) R.right -= w;
  if (!e.Contains(bBottom)) R.bottom -= w;
}

void TuiContainer::TrackedMouseArea(TRect& R) {
  R = TRect{0, 0, GetWidth(), GetHeight()};
  // An in-place editor tracks its full rectangle. Otherwise the shadow does not count as part of
  // the control, nor does the space a transparent border leaves undrawn.
  if (!IsInPlaceEditor()) {
    if (FViewInfo->Shadow) {
      R.right -= uiContainerShadowWidth;
      R.bottom -= uiContainerShadowWidth;
    }
    // Whether there is a border, and whether it is transparent, is asked of the normal style, so a
    // switch to the hot or focused style does not change those answers.
    TuiContainerStyle* normal = Style();
    const bool transparent = normal->ResolveTransparentBorder();
    if (normal->CanHaveBorder()) {
      if (FViewInfo->NativeStyle) {
        if (transparent && normal->ResolveBorderStyle() == TuiContainerBorderStyle::cbsNone) InflateRect(&R, -2, -2);
      } else if (transparent) {
        const Integer w = BorderStyleWidth(FViewInfo->BorderStyle);
        InflateRect(&R, w - 2, w - 2);
        if (!FViewInfo->Edges.Contains(bLeft)) R.left += w;
        if (!FViewInfo->Edges.Contains(bTop)) R.top += w;
        if (!FViewInfo->Edges.Contains(bRight)) R.right -= w;
        if (!FViewInfo->Edges.Contains(bBottom)) R.bottom -= w;
      }
    } else if (transparent) {
      InflateRect(&R, -2, -2);
    }
  }
  // Shrinking can turn a very low control inside out: a height of 3 less 2 on both sides gives top
  // 2 and bottom 1. The area then becomes empty and no point hits it.
  if (R.bottom < R.top) R = TRect{R.left, 0, R.right, 0};
}

void TuiContainer::TrackedMouseLeft(TControl*) {
  MouseLeave(nullptr);
  StopMouseTracking(&FTracker);
}

void TuiContainer::ApplyShadowRegion() {
  if (!HandleAllocated()) return;
  TRect r;
  VisibleRect(r);
  ApplyWindowShadowRegion(WindowHandle(), r, !UsesWindowRegion(), TRect{}, FViewInfo->Shadow);
}

void TuiContainer::ClipCanvasToVisible() {
  // Used when painting a copy, where the canvas belongs to another target and the window region
  // does not clip it. The clip is the visible rectangle joined with the same rectangle moved by
  // the shadow width.
  if (!UsesWindowRegion()) return;
  TRect r;
  VisibleRect(r);
  auto* region = new TuiRegion(r);
  if (FViewInfo->Shadow) {
    TuiRegion moved(r);
    moved.MoveBy(uiContainerShadowWidth, uiContainerShadowWidth);
    region->CombineWith(&moved, roAdd, false);
  }
  UiCanvas()->SetClipRegion(region, roIntersect);
}

void TuiContainer::PlaceInnerControl() {
  if (!FInnerControl) return;
  const TRect b = FInnerControl->BoundsRect();
  // Nothing is done when the bounds already match, so repeated recalculations do not move the
  // inner window. Otherwise the lock makes RecalcContainer return at once if the move calls back
  // into it, and the local object releases it even on an exception.
  if (EqualRect(&b, &FViewInfo->InnerArea)) return;
  FRefreshLock = true;
  struct TUnlock {
    bool& Flag;
    ~TUnlock() { Flag = false; }
  } unlock{FRefreshLock};
  FInnerControl->SetBoundsRect(FViewInfo->InnerArea);
}

void TuiContainer::SyncInnerControlLook() {
  if (!FInnerControl) return;
  FInnerControl->SetColor(FViewInfo->InteriorColor);
  FInnerControl->Font()->Assign(StyleForCurrentState()->ComposeVisibleFont());
}

void TuiContainer::Paint() {
  if (!RectVisible(UiCanvas()->Handle(), &FViewInfo->OuterRect)) return;
  if (ControlState.Contains(csPaintCopy)) ClipCanvasToVisible();
  // A paint can arrive before the refresh posted by CreateWnd has been handled, so the view info
  // is computed here if it never was.
  EnsureViewInfo();
  FViewInfo->PaintAll(UiCanvas());
}

// ---- children ----

void TuiContainer::AdjustClientRect(TRect& R) {
  if (!IsBeingDestroyed()) R = FViewInfo->InnerArea;
}

// Gives the part of AControl inside R in the control's own coordinates. With R (0, 0, 50, 50) and
// bounds (-10, 0, 40, 60) the start (0, 0, 50, 60) becomes (10, 0, 50, 50). An uncut control
// reports Whole with an empty Rect, as does a null one without Whole.
void TuiContainer::VisiblePartOf(const TRect& R, TControl* AControl, TuiVisibleArea& AInfo) {
  AInfo = TuiVisibleArea{};
  if (AControl == nullptr) return;
  TRect r{0, 0, AControl->GetWidth(), AControl->GetHeight()};
  const TRect b = AControl->BoundsRect();
  bool moved = false;
  if (b.left < R.left) r.left = R.left - b.left, moved = true;
  if (b.top < R.top) r.top = R.top - b.top, moved = true;
  if (b.right > R.right) r.right -= b.right - R.right, moved = true;
  if (b.bottom > R.bottom) r.bottom -= b.bottom - R.bottom, moved = true;
  AInfo.Whole = !moved;
  AInfo.Rect = moved ? r : TRect{};
}

void TuiContainer::AlignControls(TControl* AControl, TRect& R) {
  if (PlainChildHandling()) return TuiControl::AlignControls(AControl, R);
  if (FAlignLock > 0 || IsOwnScrollPart(AControl)) return;
  // The inherited alignment runs only for a general request. A request for one particular child
  // goes on to clip that child's window to R instead.
  if (AControl == nullptr) TuiControl::AlignControls(nullptr, R);
  auto* win = dynamic_cast<TWinControl*>(AControl);
  if (FCreating || win == nullptr || !win->HandleAllocated()) return;
  TuiVisibleArea info;
  VisiblePartOf(R, AControl, info);
  // FInnerArea holds the area applied last, so an unchanged inner control does not get its region
  // set again. Other children have it set each time.
  const bool differs = info.Whole != FInnerArea.Whole ||
                       (!info.Whole && !EqualRect(&info.Rect, &FInnerArea.Rect));
  if (differs || AControl != FInnerControl) {
    HRGN region = info.Whole ? nullptr : CreateRectRgn(info.Rect.left, info.Rect.top, info.Rect.right, info.Rect.bottom);
    // The system owns the region once it is set, so it must not be deleted here. A null region
    // removes the clipping when the child fits completely.
    SetWindowRgn(win->WindowHandle(), region, TRUE);
    FInnerArea = info;
  }
}

// ---- windows and messages ----

void TuiContainer::CreateParams(TCreateParams& Params) {
  TuiControl::CreateParams(Params);
  // Without these class styles a size change does not redraw the whole client area by itself;
  // Resize recalculates and invalidates what is needed.
  Params.WindowClass.style &= ~(CS_VREDRAW | CS_HREDRAW);
}

void TuiContainer::CreateWnd() {
  TuiControl::CreateWnd();
  // Posted, not sent, so it is handled from the message queue after window creation has finished.
  PostMessage(WindowHandle(), UIM_CONTAINERFIRSTREFRESH, 0, 0);
}

void TuiContainer::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS:
      if (!GetVisible()) return;
      break;
    case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR: case CN_KEYDOWN: case CN_KEYUP: case CN_CHAR:
      // Keys that reach the frame window go to the inner window, and its answer is returned. The
      // frame's own key handling sees them only when there is no inner window.
      if (FInnerControl && FInnerControl->HandleAllocated()) {
        Message.Result = SendMessage(FInnerControl->WindowHandle(), Message.Msg, Message.WParam, Message.LParam);
        return;
      }
      break;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
      if (GetDragMode() == dmAutomatic && !InDesignMode()) {
        BeginDrag(false);  // the framework's automatic drag: after the threshold
        return;
      }
      break;
    default:
      break;
  }
  TuiControl::WndProc(Message);
}

void TuiContainer::WMSetFocus(TMessage& M) {
  // A form focuses its first control before its controls are shown, when the inner control has no
  // window yet: it gets one now, or the focus would stay on the frame.
  if (!IsBeingDestroyed() && HandleAllocated() && FInnerControl && !FInnerControl->HandleAllocated() &&
      FInnerControl->Parent() != nullptr && FInnerControl->CanFocus())
    FInnerControl->HandleNeeded();
  // Checked again after the attempt above, since the inner control may still have no window or may
  // be unable to take the focus.
  if (IsBeingDestroyed() || !HandleAllocated() || !FInnerControl || !FInnerControl->HandleAllocated())
    return Inherited(TuiContainer::StaticClass(), M);
  // WParam is the window losing the focus. If that is the inner control, the focus is moving out
  // to the frame, and going on would push it straight back inside.
  if (reinterpret_cast<HWND>(M.WParam) == FInnerControl->WindowHandle()) {
    M.Result = 0;
    return;
  }
  Inherited(TuiContainer::StaticClass(), M);
  if (FInnerControl && FInnerControl->CanFocus()) FInnerControl->SetFocus();
}

void TuiContainer::WMKillFocus(TMessage& M) {
  // WParam is the window receiving the focus. A move to the inner control stays within the
  // container, so the inherited handling of a lost focus is skipped.
  if (FInnerControl && FInnerControl->HandleAllocated() &&
      reinterpret_cast<HWND>(M.WParam) == FInnerControl->WindowHandle()) {
    M.Result = 0;
    return;
  }
  Inherited(TuiContainer::StaticClass(), M);
}

void TuiContainer::WMSetCursor(TMessage& M) {
  if (FInnerControl && reinterpret_cast<HWND>(M.WParam) == WindowHandle() && LOWORD(M.LParam) == HTCLIENT) {
    POINT p{};
    GetCursorPos(&p);
    const TPoint c = ScreenToClient(TPoint{p.x, p.y});
    // Over the frame around the inner area the arrow is shown, because the control's cursor is
    // meant for the inner part. A result of 1 ends the cursor handling.
    if (!PtInRect(&FViewInfo->InnerArea, c)) {
      ::SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW)));
      M.Result = 1;
      return;
    }
  }
  Inherited(TuiContainer::StaticClass(), M);
}

void TuiContainer::WMWindowPosChanging(TMessage& M) {
  if (IsBeingDestroyed()) {
    M.Result = 0;
    return;
  }
  Inherited(TuiContainer::StaticClass(), M);
  // If the frame itself still holds the focus when the window is moved, shown or resized, the form
  // is told to pass it to the inner control.
  if (HandleAllocated() && GetFocus() == WindowHandle() && FInnerControl && FInnerControl->HandleAllocated() &&
      FInnerControl->CanFocus())
    if (TCustomForm* form = GetParentForm(this)) form->FocusControl(FInnerControl);
}

void TuiContainer::WMWindowPosChanged(TMessage& M) {
  Inherited(TuiContainer::StaticClass(), M);
  // A container that shows its parent's background looks different at a new position, so moving it
  // needs a recalculation too.
  if (!IsBeingDestroyed() && DependsOnParentBackground()) QuickRecalcContainer(false);
}

void TuiContainer::CMRecalc(TMessage& M) {
  Inherited(TuiContainer::StaticClass(), M);
  QuickRecalcContainer(false);
}

void TuiContainer::CMEnabledChanged(TMessage& M) {
  Inherited(TuiContainer::StaticClass(), M);
  EnabledChanged();
}

void TuiContainer::EnabledChanged() {
  // Scroll bars are child controls with an enabled state of their own, so they have to be switched
  // along with the container.
  for (Integer i = 0; i < ControlCount(); ++i)
    if (auto* bar = dynamic_cast<TuiScrollBar*>(Controls(i))) bar->SetEnabled(GetEnabled());
  QuickRecalcContainer(false);
}

void TuiContainer::Invalidate() {
  TuiControl::Invalidate();
  if (FInnerControl) FInnerControl->Invalidate();
}

void TuiContainer::Update() {
  TuiControl::Update();
  if (FInnerControl) FInnerControl->Update();
}

void TuiContainer::SetFocus() {
  if (InDesignMode()) return;
  // Already focused means the focus is where it belongs: on the inner control when it can take it.
  const bool toInner = FInnerControl && FInnerControl->HandleAllocated() && FInnerControl->CanFocus();
  if (toInner ? GetFocus() == FInnerControl->WindowHandle() : Focused()) return;
  // An exit handler on the way may free the container.
  TuiObjectLinkGuard link(this);
  TuiControl::SetFocus();
  if (!link.Alive()) return;
  // Normally WMSetFocus has already passed the focus on. If it is still on the frame, it is moved
  // now and the form's active control is brought into line.
  if (FInnerControl && FInnerControl->HandleAllocated() && HandleAllocated() && GetFocus() == WindowHandle()) {
    FocusInnerControl();
    if (TCustomForm* form = GetParentForm(this)) form->FocusControl(FInnerControl);
  }
}

void TuiContainer::FocusInnerControl() {
  if (FInnerControl) FInnerControl->SetFocus();
}

bool TuiContainer::Focused() {
  if (InDesignMode() || ControlState.Contains(csDestroyingHandle)) return false;
  const HWND focus = GetFocus();
  if (focus == nullptr) return false;
  // Focus on the frame or on the inner window both count, so callers see the pair as one control.
  return (HandleAllocated() && focus == WindowHandle()) ||
         (FInnerControl && FInnerControl->HandleAllocated() && focus == FInnerControl->WindowHandle());
}

bool TuiContainer::ClickMayFocus() {
  return TuiControl::ClickMayFocus() &&
         !(FInnerControl && FInnerControl->HandleAllocated() && FInnerControl->Focused()) && !FInnerControlMouseDown;
}

bool TuiContainer::MayFocus() { return !(FInnerControl && FInnerControl->HandleAllocated() && FInnerControl->Focused()); }

void TuiContainer::FocusChanged() {
  TuiControl::FocusChanged();
  QuickRecalcContainer(false);
}

void TuiContainer::CursorChanged() {
  TuiControl::CursorChanged();
  if (FInnerControl) FInnerControl->SetCursor(GetCursor());
}

TWinControl* TuiContainer::TabStandIn() {
  if (PlainChildHandling() || FInnerControl == nullptr) return nullptr;
  TCustomForm* form = GetParentForm(this);
  // The inner control stands in only while it is the form's active control and the container
  // itself could take the focus.
  if (form == nullptr || form->GetActiveControl() != FInnerControl || !CanFocus()) return nullptr;
  return FInnerControl;
}

void TuiContainer::KeyDown(Word& Key, TShiftState Shift) {
  // OnKeyDown, or an OnExit on the way Tab moves the focus, may free the container.
  TuiObjectLinkGuard link(this);
  TuiControl::KeyDown(Key, Shift);
  if (!link.Alive()) {
    // A zero key tells the caller that the key is used up, and no member may be touched after the
    // container is gone.
    Key = 0;
    return;
  }
  if (Key != VK_TAB || !Focused() || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt) || !MovesFocusOnTab()) return;
  // Cleared before the focus moves, so Tab is consumed even if the move frees the container.
  Key = 0;
  // The inner control stands in the container's place in the tab order (TabStandIn).
  if (TCustomForm* form = GetParentForm(this))
    form->SelectNext(form->GetActiveControl(), !Shift.Contains(ssShift), true);
  // If SelectNext left the focus on the frame, it goes back to the inner control instead of
  // staying on a window that takes no input.
  if (link.Alive() && HandleAllocated() && GetFocus() == WindowHandle() && FInnerControl) FInnerControl->SetFocus();
}

void TuiContainer::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TuiObjectLinkGuard link(this);
  TuiControl::MouseDown(Button, Shift, X, Y);
  if (!link.Alive()) return;
  // A press the focus refused presses no part (an editor's button would click on release): the
  // parts are recalculated as under a pointer without buttons.
  if (MouseDownRefused()) {
    Shift.Exclude(ssLeft);
    Shift.Exclude(ssRight);
    Shift.Exclude(ssMiddle);
    Shift.Exclude(ssDouble);
    RecalcContainer(TPoint{X, Y}, 0, Shift, true);
    return;
  }
  // The button is passed on as 1 for left, 2 for right and 3 for any other, while moves pass 0.
  RecalcContainer(TPoint{X, Y}, Button == mbLeft ? 1 : Button == mbRight ? 2 : 3, Shift, true);
}

void TuiContainer::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TuiObjectLinkGuard link(this);
  TuiControl::MouseUp(Button, Shift, X, Y);
  // An event handler run by the inherited call may have freed the container, hence the guard.
  if (link.Alive())
    RecalcContainer(TPoint{X, Y}, Button == mbLeft ? 1 : Button == mbRight ? 2 : 3, Shift, true);
}

void TuiContainer::MouseMove(TShiftState Shift, int X, int Y) {
  TuiObjectLinkGuard link(this);
  TuiControl::MouseMove(Shift, X, Y);
  if (!link.Alive()) return;
  RecalcContainer(TPoint{X, Y}, 0, Shift, true);
  // Runs on every move, hot or not, so the tracker has the area as the recalculation has just left
  // it.
  StartTracking();
}

void TuiContainer::MouseEnter(TControl* AControl) {
  TuiControl::MouseEnter(AControl);
  QuickRecalcContainer(true);
  StartTracking();
}

void TuiContainer::MouseLeave(TControl* AControl) {
  TuiControl::MouseLeave(AControl);
  QuickRecalcContainer(true);
  // Stopped last, because the recalculation above starts tracking again if it still finds the
  // container hot.
  StopMouseTracking(&FTracker);
}

void TuiContainer::Resize() {
  TuiControl::Resize();
  if (FCreating) return;
  // Clears the guard so that a resize arriving during a running refresh still gets its own pass.
  // Otherwise QuickRecalcContainer would return at once and FViewInfo would keep the old size.
  FRefreshing = false;
  QuickRecalcContainer(false);
}

void TuiContainer::DoContextPopup(const TPoint& MousePos, bool& Handled) {
  // (-1, -1) means the menu was asked for by keyboard and has no position to check. Elsewhere, a
  // position that is not allowed is marked handled, so no menu opens.
  if ((MousePos.x == -1 && MousePos.y == -1) || CanShowPopupMenu(MousePos)) TuiControl::DoContextPopup(MousePos, Handled);
  else Handled = true;
}

bool TuiContainer::FilterInnerMessage(TMessage& Message) {
  if (Message.Msg != WM_CONTEXTMENU) return false;
  // The container handles a copy first. A nonzero result means the message is used up and the
  // inner control should not see it; zero leaves it to the inner control.
  TMessage m = Message;
  m.Result = 0;
  WindowProc(m);
  Message.Result = m.Result;
  return Message.Result != 0;
}

bool TuiContainer::FilterInnerKey(TMessage& Message) {
  if (Message.Msg != CN_KEYDOWN && Message.Msg != CN_SYSKEYDOWN) return false;
  // Rebuilds a key message so that the container's menu shortcuts are tried before the inner
  // control gets the key.
  TWMKey key{Message.Msg, static_cast<Word>(Message.WParam), static_cast<Integer>(Message.LParam), 0};
  if (!IsMenuShortCut(key)) return false;
  Message.Result = 1;
  return true;
}

void TuiContainer::ForwardToInnerWndProc(TMessage& Message) {
  if (FInnerControl) FInnerControl->WindowProc(Message);
}

// ---- style, colour and font ----

bool TuiContainer::StyledParentControlColor(TColor& AColor) {
  if (Parent() == nullptr) return false;
  AColor = Parent()->GetColor();
  return true;
}

bool TuiContainer::StyleValueIsShown(const AnsiString& APropertyName, bool ACheckExtended) {
  if (ACheckExtended && !Style()->IsExtendedValuePublished(APropertyName)) return false;
  TuiContainerStyleValue v;
  // A property name that is not a style value falls through and counts as shown; only known style
  // values can be ignored.
  if (Style()->FindStyleValue(APropertyName, v)) return !IgnoredStyleValues().Contains(v);
  return true;
}

void TuiContainer::StyleObjectChanged(TObject*) {
  if (FCreating || ComponentState().Contains(TComponentStateFlag::csLoading)) return;
  QuickRecalcContainer(false);
  TuiContainerStyle* normal = Style();
  // Marks the changes below as coming from the style. DoColorChanged and CMFontChanged then apply
  // them instead of writing them back to the style, which would set off another round.
  FInternalSetting = true;
  struct TDone {
    bool& Flag;
    ~TDone() { Flag = false; }
  } done{FInternalSetting};
  // The style's colour is applied unless the control follows its parent's colour and the style has
  // no colour of its own.
  if (!(GetParentColor() && !normal->ReadAssignedValues().Contains(csvColor))) SetColor(normal->GetContainerColor());
  Font()->Assign(normal->ResolveFont());
  if (normal->ValueIsAssigned(csvFont)) SetParentFont(false);
}

void TuiContainer::ApplyDragKind(TDragKind Value) {
  SetDragKind(Value);
  if (FInnerControl != nullptr) FInnerControl->SetDragKind(Value);
}

void TuiContainer::ChangeScale(Integer M, Integer D) {
  TuiContainerStyle* normal = Style();
  const bool loading = ComponentState().Contains(TComponentStateFlag::csLoading);
  // Decided before the inherited call, which may change the font and with it what counts as
  // assigned.
  const bool scaleFont =
      M != D && normal->ValueIsAssigned(csvFont) && (!loading || ScalingFlags().Contains(sfFont));
  const bool saved = FInternalSetting;
  // With a font of its own, the font change made by the inherited scaling is treated as internal
  // and not written to the style; the style's font is scaled separately below. The old value is
  // restored on both ways out.
  FInternalSetting = !GetParentFont();
  try {
    TuiControl::ChangeScale(M, D);
  } catch (...) {
    FInternalSetting = saved;
    throw;
  }
  FInternalSetting = saved;
  if (!scaleFont) return;
  if (normal->ReadAssignedValues().Contains(csvFont)) {
    TFont* font = normal->ResolveFont();
    // Scaling from 96 to 120 takes a size of 8 to MulDiv(8, 120, 96) = 10.
    font->SetSize(MulDiv(font->GetSize(), M, D));
  } else if (loading) {
    // The font counts as assigned but is not among the style's own values, so the style controller
    // is scaled instead, and only while loading.
    if (TuiStyleController* controller = normal->StyleControllerInUse()) controller->ScaleFont(M, D);
  }
}

void TuiContainer::DoColorChanged() {
  if (FInternalSetting) {
    TuiControl::DoColorChanged();
    QuickRecalcContainer(false);
  } else {
    // A colour set from outside goes into the style first. If the style then reports a change,
    // StyleObjectChanged brings it back here with FInternalSetting set.
    Style()->WriteColor(GetColor());
  }
}

void TuiContainer::CMFontChanged(TMessage& M) {
  if (FInternalSetting) {
    Inherited(TuiContainer::StaticClass(), M);
    // The inner control may change its size with the font, so it is placed again before the scroll
    // bars are read from it.
    PlaceInnerControl();
    UpdateMirroredScrollBars(false);
    QuickRecalcContainer(false);
    return;
  }
  TuiContainerStyle* normal = Style();
  // Remembers whether the style had its own font. If it had none, the mark is removed after
  // writing, so a font that came from elsewhere does not count as assigned.
  const bool had = normal->ReadAssignedValues().Contains(csvFont);
  normal->WriteFont(Font());
  if (!had) {
    normal->ExcludeAssignedValue(csvFont);
  }
  Inherited(TuiContainer::StaticClass(), M);
}

void TuiContainer::CMParentFontChanged(TMessage& M) {
  TuiContainerStyle* normal = Style();
  const bool had = normal->ReadAssignedValues().Contains(csvFont);
  Inherited(TuiContainer::StaticClass(), M);
  if (!GetParentFont()) normal->RefreshFont();
  // A font inherited from the parent must not end up as the style's own value; one that was
  // assigned before stays, unless the control now follows its parent.
  if (!had || GetParentFont()) {
    normal->ExcludeAssignedValue(csvFont);
  }
}

void TuiContainer::CMParentColorChanged(TMessage& M) {
  TuiContainerStyle* normal = Style();
  const bool had = normal->ReadAssignedValues().Contains(csvColor);
  Inherited(TuiContainer::StaticClass(), M);
  if (!had || GetParentColor()) {
    normal->ExcludeAssignedValue(csvColor);
  }
  // The inherited call may have left the control with a colour other than the style's, so the
  // style is applied again to bring the two together.
  if (normal->ResolveColor() != GetColor()) StyleObjectChanged(normal);
  if (DependsOnParentBackground() && !GetParentColor()) Invalidate();
}

// ---- scroll-bar mirroring ----

bool TuiContainer::GetInnerScrollBarInfo(SCROLLBARINFO& AInfo, TScrollBarKind AKind) {
  if (IsBeingDestroyed() || Parent() == nullptr || !HandleAllocated() || !FInnerControl ||
      !FInnerControl->HandleAllocated())
    return false;
  AInfo = SCROLLBARINFO{};
  // The structure size Windows checks: 4 for cbSize, 16 for the rectangle, four 4-byte fields and
  // six 4-byte states make 60. A wrong size makes GetScrollBarInfo fail.
  AInfo.cbSize = 60;
  return GetScrollBarInfo(FInnerControl->WindowHandle(), AKind == sbHorizontal ? OBJID_HSCROLL : OBJID_VSCROLL,
                          &AInfo) != FALSE;
}

bool TuiContainer::InnerScrollBarShown(const SCROLLBARINFO& AInfo) {
  // Entry 0 describes the scroll bar as a whole; the later ones describe its parts.
  return (AInfo.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) == 0;
}

bool TuiContainer::InnerScrollBarEnabled(TuiControlScrollBar* AScrollBar, const SCROLLBARINFO& AInfo) {
  return (AScrollBar->Parent() == nullptr || AScrollBar->Parent()->GetEnabled()) &&
         (AInfo.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0;
}

void TuiContainer::InnerScrollBarRect(const SCROLLBARINFO& AInfo, TRect& R) {
  const TPoint topLeft = ScreenToClient(TPoint{AInfo.rcScrollBar.left, AInfo.rcScrollBar.top});
  const Integer w = AInfo.rcScrollBar.right - AInfo.rcScrollBar.left, h = AInfo.rcScrollBar.bottom - AInfo.rcScrollBar.top;
  // A bar outside the container gives an all-zero result, which MirrorInnerScrollBar takes as
  // hidden. With the client origin at (400, 300), a bar at (500, 300, 517, 400) on screen gives
  // (100, 0, 17, 100).
  if (topLeft.x < 0 || topLeft.y < 0 || w > GetWidth() || h > GetHeight()) R = TRect{0, 0, 0, 0};
  else R = TRect{topLeft.x, topLeft.y, w, h};  // left, top, width, height
}

void TuiContainer::ShowInnerScrollBar(TuiControlScrollBar* AScrollBar, bool AVisible) {
  AScrollBar->SetVisible(AVisible);
  if (AVisible) {
    AScrollBar->SetCtl3D(false);
    // The mirrored bar lies over the inner window's own bar, so it has to be in front to be seen.
    AScrollBar->BringToFront();
  }
}

void TuiContainer::MirrorInnerScrollBar(TuiControlScrollBar* AScrollBar) {
  SCROLLBARINFO info;
  if (GetInnerScrollBarInfo(info, AScrollBar->GetKind()) && InnerScrollBarShown(info)) {
    // Position and enabled state are set before the bar is shown, so it does not appear at its old
    // place.
    AScrollBar->SetEnabled(InnerScrollBarEnabled(AScrollBar, info));
    TRect r;
    InnerScrollBarRect(info, r);
    AScrollBar->SetBounds(r.left, r.top, r.right, r.bottom);
    ShowInnerScrollBar(AScrollBar, r.right > 0 && r.bottom > 0);
  } else {
    ShowInnerScrollBar(AScrollBar, false);
  }
}

void TuiContainer::UpdateMirroredScrollBars(bool AIsScrolling) {
  if (!FInnerControl || !HasScrollBars() || IsBeingDestroyed() || !uiScrollBarMirroringOn()) return;
  if (!HScrollBar() || !VScrollBar()) return;
  FCalculatingScrollBars = true;
  struct TDone {
    bool& Flag;
    ~TDone() { Flag = false; }
  } done{FCalculatingScrollBars};
  for (TuiControlScrollBar* bar : {HScrollBar(), VScrollBar()}) {
    // Scrolling changes only the position and range, so the bar's place and visibility are left
    // alone then.
    if (!AIsScrolling) MirrorInnerScrollBar(bar);
    if (!bar->GetVisible() || !FInnerControl->HandleAllocated()) continue;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
    GetScrollInfo(FInnerControl->WindowHandle(), bar->GetKind() == sbHorizontal ? SB_HORZ : SB_VERT, &si);
    // The page is limited to the maximum: a page of 120 with a maximum of 99 is passed as 99.
    bar->SetScrollParams(si.nMin, si.nMax, si.nPos, std::min<Integer>(si.nPage, si.nMax), true);
  }
  TRect grip{};
  bool visible = false;
  if (HScrollBar()->GetVisible() && VScrollBar()->GetVisible() && FInnerControl->HandleAllocated() &&
      dynamic_cast<IuiContainerInnerControl*>(FInnerControl) != nullptr) {
    // The corner where the two bars meet: with the vertical bar at left 83, the horizontal one at
    // top 63 and both 17 thick, it is (83, 63, 100, 80). It is then converted to the inner
    // window's coordinates.
    const TRect g{VScrollBar()->GetLeft(), HScrollBar()->GetTop(), VScrollBar()->GetLeft() + VScrollBar()->GetWidth(),
                  HScrollBar()->GetTop() + HScrollBar()->GetHeight()};
    grip = MapRectBetweenWindows(WindowHandle(), FInnerControl->WindowHandle(), g);
    visible = true;
  }
  // The inner window is asked to repaint its frame only when the corner appears or moves, not on
  // each scroll step. SendMessage returns after the handling, so the region lives long enough.
  if (visible && (!FSizeGripVisible || !EqualRect(&grip, &FSizeGripRect))) {
    TGdiObject<HRGN> region(CreateRectRgn(grip.left, grip.top, grip.right, grip.bottom));
    SendMessage(FInnerControl->WindowHandle(), WM_NCPAINT, reinterpret_cast<WPARAM>(region.get()), 0);
  }
  // Stored even when not visible, so that the next appearance of the corner is recognised as a
  // change.
  FSizeGripRect = grip;
  FSizeGripVisible = visible;
}
