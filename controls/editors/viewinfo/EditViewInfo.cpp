/*
 * Carries the parts of an editor's view info around its buttons: calling the event handlers,
 * choosing and painting the background, drawing the themed frame and finding what to invalidate.
 * After a recalculation the new view info is compared with the old one, either through
 * RepaintChanges, which invalidates in a window, or through RegionToRepaint, which returns a
 * region. Both look at the frame first and then pair the buttons by index, which needs equal
 * counts. CopyLayoutFrom fills an old view info with the values these comparisons read.
 */
#include "controls/editors/viewinfo/EditViewInfo.h"

#include "controls/editors/painting/EditBackground.h"
#include "controls/editors/painting/EditPaintHelpers.h"
#include "controls/framework/base/Theme.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Rects.h"
#include "platform/ui/WinUser.h"

DEFINE_METACLASS(TuiCustomEditViewInfo)

TuiCustomEditViewInfo::TuiCustomEditViewInfo() = default;
TuiCustomEditViewInfo::~TuiCustomEditViewInfo() = default;

// Shrinking destroys infos from the end and growing appends new ones, so the leading infos keep
// their objects and values. New ones come from the virtual NewButtonInfo, which lets a descendant
// supply its own type. N must not be negative.
void TuiCustomEditViewInfo::SetButtonCount(Integer N) {
  while (ButtonCount() > N) ButtonInfos.pop_back();
  while (ButtonCount() < N) ButtonInfos.emplace_back(NewButtonInfo());
}

// ---- events ----

bool TuiCustomEditViewInfo::FireDrawBackground(TuiCanvas* ACanvas) {
  // Starts as false, so a missing handler, or one that leaves the flag alone, lets the default
  // painting run.
  bool handled = false;
  if (OnDrawBackground) OnDrawBackground(this, ACanvas, handled);
  return handled;
}

bool TuiCustomEditViewInfo::FireDrawButton(TuiCanvas* ACanvas, Integer AIndex) {
  bool handled = false;
  if (OnPaintButton) OnPaintButton(this, ACanvas, AIndex, handled);
  return handled;
}

bool TuiCustomEditViewInfo::FireDrawButtonBackground(TuiCanvas* ACanvas, const TRect& R, Integer AIndex) {
  bool handled = false;
  if (OnPaintButtonBackground) OnPaintButtonBackground(this, ACanvas, R, AIndex, handled);
  return handled;
}

bool TuiCustomEditViewInfo::FireDrawButtonBorder(TuiCanvas* ACanvas, Integer AIndex, TRect& ABackgroundRect,
                                                 TRect& AContentRect) {
  bool handled = false;
  if (OnPaintButtonBorder) OnPaintButtonBorder(this, ACanvas, AIndex, ABackgroundRect, AContentRect, handled);
  return handled;
}

bool TuiCustomEditViewInfo::IsButtonDrawnByEvents(Integer AIndex) {
  // Nothing is painted here: handlers get a null canvas and empty rectangles and only answer
  // through their flag, so they must cope with both. The first one that says yes ends the query.
  TRect background{}, content{};
  return FireDrawButton(nullptr, AIndex) || FireDrawButtonBackground(nullptr, background, AIndex) ||
         FireDrawButtonBorder(nullptr, AIndex, background, content);
}

// ---- queries ----

bool TuiCustomEditViewInfo::FindHotButton() {
  for (const auto& b : ButtonInfos)
    if (b->State == ebsHot) return true;
  return false;
}

bool TuiCustomEditViewInfo::IsPointOverButton(const TPoint& P) {
  // P is in control coordinates while Bounds starts at the view info: with Position at 10,5 the
  // point 15,8 is tested as 5,3.
  const TPoint local{P.x - Position.x, P.y - Position.y};
  for (const auto& b : ButtonInfos)
    if (PtInRect(&b->Bounds, local)) return true;
  return false;
}

bool TuiCustomEditViewInfo::GetHintText(const TPoint& P, AnsiString& AText) {
  // The text is cleared before NeedsHint answers, so the caller never keeps an old hint.
  AText.clear();
  TRect r;
  return NeedsHint(P, r);
}

bool TuiCustomEditViewInfo::NeedsHint(const TPoint&, TRect& ARect) {
  ARect = TRect{};
  return false;
}

// ---- container view info ----

void TuiCustomEditViewInfo::CopyLayoutFrom(const TObject* Source) {
  if (auto* other = dynamic_cast<const TuiCustomEditViewInfo*>(Source)) {
    ApplyInteriorColor(other->InteriorColor);
    BorderColor = other->BorderColor;
    EditBorderStyle = other->EditBorderStyle;
    BorderStyle = other->BorderStyle;
    StateFlags = other->StateFlags;
    ThemeState = other->ThemeState;
    // The counts must match before the loop reads the other's infos by index.
    SetButtonCount(other->ButtonCount());
    // Assign takes only what a comparison needs; captions, glyphs and visible bounds do not come
    // along.
    for (Integer i = 0; i < ButtonCount(); ++i) ButtonInfos[i]->Assign(other->ButtonInfos[i].get());
    DownButtonIndex = other->DownButtonIndex;
    HotButtonIndex = other->HotButtonIndex;
  }
  TuiContainerViewInfo::CopyLayoutFrom(Source);
}

TuiRegion* TuiCustomEditViewInfo::RegionToRepaint(const TuiContainerViewInfo* AViewInfo) {
  TuiRegion* region = TuiContainerViewInfo::RegionToRepaint(AViewInfo);
  auto* old = dynamic_cast<const TuiCustomEditViewInfo*>(AViewInfo);
  // A different border colour matters only when a border is shown. Any other difference here makes
  // the whole outer rectangle due, and the buttons are then not compared.
  const bool sameFrame = old != nullptr && (old->BorderColor == BorderColor || !HasBorder()) &&
                         old->EditBorderStyle == EditBorderStyle && old->ButtonCount() == ButtonCount() &&
                         old->ThemeState == ThemeState;
  if (sameFrame) {
    for (Integer i = 0; i < ButtonCount(); ++i) {
      TuiRegion* part = ButtonInfos[i]->RegionToRepaint(old->ButtonInfos[i].get());
      // Each button returns a new region. An empty one is freed here, and the others pass to
      // CombineWith together with their ownership.
      if (part->IsEmpty()) delete part;
      else region->CombineWith(part, roAdd);
    }
  } else if (!IsRectEmpty(&OuterRect)) {
    region->CombineWith(new TuiRegion(OuterRect), roAdd);
  }
  return region;
}

void TuiCustomEditViewInfo::ShiftBy(Integer DX, Integer DY) {
  TuiContainerViewInfo::ShiftBy(DX, DY);
  OffsetRect(&InnerEditRect, DX, DY);
  OffsetRect(&ShadowRect, DX, DY);
  for (auto& b : ButtonInfos) {
    OffsetRect(&b->Bounds, DX, DY);
    OffsetRect(&b->VisibleBounds, DX, DY);
  }
}

void TuiCustomEditViewInfo::PaintAll(TuiCanvas* ACanvas) {
  // The handler runs before the container paints, so the later painting can cover what it draws.
  if (OnPaint) OnPaint(this, ACanvas);
  TuiContainerViewInfo::PaintAll(ACanvas);
}

void TuiCustomEditViewInfo::PaintBackground(TuiCanvas* ACanvas) { DrawEditBackground(ACanvas, this, true, 0); }

// ---- background modes ----

Integer TuiCustomEditViewInfo::GetBackgroundPaintMode() {
  // The modes are 0 for the event handler, 1 for the editor's own background, 2 for no painting, 3
  // for a plain fill, 4 for the parent under the control and 5 for the parent's themed background.
  // The first match wins, so transparency goes before the parent's background and native style.
  const bool transparent = Transparent || (Edit && Edit->Transparent());
  if (InPlace) {
    if (FireDrawBackground(nullptr)) return 0;
    return transparent ? 2 : 3;
  }
  if (transparent) return 4;
  if (Edit && Edit->UsesParentBackground()) return 5;
  return NativeStyle ? 3 : 1;
}

void TuiCustomEditViewInfo::PaintBackgroundByMode(TuiCanvas* ACanvas, const TRect& R, bool AKeepClip,
                                                  const TRect& AClipRect) {
  ACanvas->SaveDC();
  // Leaves out the area that something else paints; the saved state brings the clip back at the
  // end.
  if (!AKeepClip) ACanvas->ExcludeClipRect(AClipRect);
  switch (GetBackgroundPaintMode()) {
    case 0:
      ACanvas->IntersectClipRect(R);
      // Mode 0 means the handler already agreed when asked with a null canvas, so it is called a
      // second time here, now to paint.
      FireDrawBackground(ACanvas);
      break;
    case 1: DrawEditBackground(ACanvas, this, true, 0); break;
    case 3: ACanvas->FillRect(R, InteriorColor); break;
    case 4:
      // The view info's own Transparent flag can lead here without a host, hence the test.
      if (Edit) uiPaintParentUnderControl(Edit->HostControl(), ACanvas, R, true);
      break;
    case 5:
      if (Edit) uiPaintParentThemeBackground(Edit->HostControl(), ACanvas, R);
      break;
    default: break;
  }
  ACanvas->RestoreDC();
}

// ---- the native frame ----

void TuiCustomEditViewInfo::DrawNativeFrame(TuiCanvas* ACanvas, bool AFillAll, HBRUSH ABrush, Integer AVariant) {
  // Holds the area left for the brush: the whole outer rectangle without a native frame, otherwise
  // the content the frame leaves free.
  TRect r = OuterRect;
  if (!InPlace && HasBorder()) {
    const bool composition = CompositionActive();
    TuxThemedObject themeClass = toEdit;
    int part = composition ? 6 : 1;
    TRect frame = OuterRect;
    if (composition && AVariant == 2) {
      themeClass = toButton;
      part = 1;
      InflateRect(&frame, 1, 1);
    }
    HTHEME theme = ThemeHandleFor(themeClass);
    TRect content{};
    // The variant decides how much the frame may cover. For an outer width from 0 to 100, variant
    // 1 leaves 3 to 96 free, and variant 0 with composition leaves 2 to 98.
    switch (AVariant) {
      case 0:
        if (composition) {
          content = OuterRect;
          InflateRect(&content, -2, -2);
        } else if (theme == nullptr ||
                   GetThemeBackgroundContentRect(theme, ACanvas->Handle(), part, ThemeState, OuterRect, content) != S_OK) {
          content = InnerArea;
        }
        break;
      case 1:
        content = OuterRect;
        InflateRect(&content, -3, -3);
        --content.right;
        break;
      default: content = composition ? TRect{} : InnerArea; break;
    }
    ACanvas->SaveDC();
    // Keeps the frame out of the content. An empty content rectangle excludes nothing, so variant
    // 2 with composition paints its full area.
    ACanvas->ExcludeClipRect(content);
    // A partly transparent frame shows what lies below it, so the parent's background has to be
    // there before the frame is drawn.
    if (theme && IsThemeBackgroundPartiallyTransparent(theme, part, ThemeState) && Edit)
      uiPaintParentThemeBackground(Edit->HostControl(), ACanvas, frame);
    if (theme) DrawThemeBackground(theme, ACanvas->Handle(), part, ThemeState, frame, nullptr);
    ACanvas->RestoreDC();
    r = content;
  }
  // The frame is already drawn at this point; transparency only spares the inside from the brush.
  if (Transparent) return;
  if (!AFillAll && !InPlace && HasBorder()) {
    if (AVariant != 2) FillFrameBand(ACanvas, r, InsideBorderRect, ABrush);
  } else {
    ::FillRect(ACanvas->Handle(), &r, ABrush);
  }
}

// ---- repainting ----

TRect TuiCustomEditViewInfo::FrameClippedInnerEditRect(const TRect& AInnerEditRect) const {
  // InnerArea is moved by Position to window coordinates before the two are intersected. No
  // overlap gives an empty rectangle, so nothing is spared from repainting.
  TRect inner = InnerArea;
  OffsetRect(&inner, Position.x, Position.y);
  TRect r{};
  IntersectRect(&r, &AInnerEditRect, &inner);
  return r;
}

bool TuiCustomEditViewInfo::Repaint(HWND AWnd, TuiCustomEditViewInfo* AOldViewInfo) {
  return RepaintChanges(AWnd, TRect{}, AOldViewInfo);
}

bool TuiCustomEditViewInfo::RepaintChanges(HWND AWnd, const TRect& AInnerEditRect, TuiCustomEditViewInfo* AOld) {
  HWND wnd = AWnd ? AWnd : WindowHandle;
  if (wnd == nullptr) return false;
  TRect r = OuterRect;
  OffsetRect(&r, Position.x, Position.y);
  // With nothing to compare, everything but the inner edit is invalidated and the result is false.
  if (AOld == nullptr) {
    InvalidateFrameOnly(wnd, r, FrameClippedInnerEditRect(AInnerEditRect), EraseBackground);
    return false;
  }
  const bool changed = ThemeState != AOld->ThemeState || InteriorColor != AOld->InteriorColor ||
                       (RepaintsOnStateChange() && !(StateFlags == AOld->StateFlags)) ||
                       ButtonCount() != AOld->ButtonCount();
  bool invalidateFrame = false;
  TRect keep{};
  // A change of this kind affects the background too, so only the inner edit is spared. A change
  // of border alone, below, spares everything inside the border.
  if (changed) {
    keep = FrameClippedInnerEditRect(AInnerEditRect);
    invalidateFrame = true;
  } else if ((BorderColor != AOld->BorderColor && HasBorder()) || EditBorderStyle != AOld->EditBorderStyle) {
    keep = InsideBorderRect;
    OffsetRect(&keep, Position.x, Position.y);
    invalidateFrame = true;
  }
  bool result = false;
  // When keep equals the outer rectangle there is no band left to invalidate.
  if (invalidateFrame && !IsRectEmpty(&OuterRect) && !EqualRect(&keep, &r)) {
    InvalidateFrameOnly(wnd, r, keep, AOld->EraseBackground);
    result = true;
  }
  // Unequal counts were already handled as a change of the whole editor. In the loop Repaint
  // stands before the old result, so that it runs for every button even after one has reported a
  // change.
  if (ButtonCount() == AOld->ButtonCount())
    for (Integer i = 0; i < ButtonCount(); ++i)
      result = ButtonInfos[i]->Repaint(wnd, AOld->ButtonInfos[i].get(), Position) || result;
  return result;
}
