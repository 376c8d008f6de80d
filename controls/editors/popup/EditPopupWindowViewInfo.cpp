/*
 * Lays out, paints and hit-tests the frame of a drop-down editor's popup: border, client edge,
 * shadow, panel with size grip and close button, and content area. Calculate turns OuterRect and
 * the style flags into rectangles based at 0, 0; PaintBackground and GetSizingHitTest then read
 * these, so Calculate must run again after a change of size, style or grip corner. Borders are
 * measured in one place and drawn in another, and the two must agree to the pixel. The corner that
 * holds the grip decides which two edges size, where the panel lies and which way the grip is
 * mirrored.
 */
#include "controls/editors/popup/EditPopupWindowViewInfo.h"

#include "controls/framework/base/Theme.h"
#include "controls/framework/painters/CustomPainter.h"
#include "platform/forms/Bitmap.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Rects.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WinUser.h"

DEFINE_METACLASS(TuiCustomEditPopupWindowViewInfo)
DEFINE_METACLASS(TuiPopupEditPopupWindowViewInfo)

namespace {

constexpr int WP_CLOSEBUTTON = 18, SBP_SIZEBOX = 10, SZB_RIGHTALIGN = 1, TS_TRUE = 1;
constexpr int LBCP_POPUP_BORDER = 3, LBPSN_POPUP_STATE = 3;

// Indexed by TuiEditPopupBorderStyle.
constexpr Integer kBorderWidths[4] = {0, 1, 4, 2};
constexpr Integer kClientEdgeWidths[4] = {0, 2, 2, 1};


// The themed part's size, or (0, 0) without a theme.
TSize ThemePartSize(TuxThemedObject AObject, int APart, int AState) {
  SIZE s{0, 0};
  // A failed query also ends as (0, 0), which the callers' max calls ignore and
  // CalculateCloseButton takes as a sign to use the plain button.
  if (HTHEME theme = ThemeHandleFor(AObject))
    if (GetThemePartSize(theme, nullptr, APart, AState, nullptr, TS_TRUE, s) != S_OK) s = SIZE{0, 0};
  return TSize{s.cx, s.cy};
}

void Shrink(TRect& R, Integer N) { InflateRect(&R, -N, -N); }

}  // namespace

TCursor SizingCursor(const TPoint& D) {
  // Equal signs lie on the diagonal from top left to bottom right: (1, 1) and (-1, -1) give
  // crSizeNWSE, (-1, 1) gives crSizeNESW.
  if (D.x != 0 && D.y != 0) return D.x == D.y ? crSizeNWSE : crSizeNESW;
  if (D.x != 0) return crSizeWE;
  if (D.y != 0) return crSizeNS;
  return crDefault;
}

Integer TuiCustomEditPopupWindowViewInfo::GetBorderWidth(bool AWithClientEdge) const {
  // Native style draws a single ring whatever PopupBorderStyle says. Without it, epbsFrame3D with
  // a client edge gives 4 + 2 = 6.
  Integer w = NativeStyle ? 1 : kBorderWidths[PopupBorderStyle];
  if (AWithClientEdge) w += GetClientEdgeWidth();
  return w;
}

Integer TuiCustomEditPopupWindowViewInfo::GetClientEdgeWidth() const {
  if (!HasClientEdge) return 0;
  return NativeStyle ? 2 : kClientEdgeWidths[PopupBorderStyle];
}

bool TuiCustomEditPopupWindowViewInfo::CloseButtonThemed() const {
  return NativeStyle && IsVisualStyleAvailable(toWindow);
}

// The themed parts can only raise the height, so the panel has room for both the close button and
// the size box.
Integer TuiCustomEditPopupWindowViewInfo::GetSysPanelHeightBase() {
  Integer h = std::max(GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CYSIZE));
  if (SysPanelStyle && CloseButtonThemed()) {
    h = std::max<Integer>(h, ThemePartSize(toWindow, WP_CLOSEBUTTON, uiCloseButtonNormal).cy);
    h = std::max<Integer>(h, ThemePartSize(toScrollBar, SBP_SIZEBOX, SZB_RIGHTALIGN).cy);
  }
  return h;
}

Integer TuiCustomEditPopupWindowViewInfo::GetSysPanelHeight() { return GetSysPanelHeightBase(); }

// R receives four margins, not a rectangle. For epbsSingle with a client edge, each side starts at
// 1 + 2 = 3; a bottom panel 17 high then adds 17 + 1 to the bottom, besides the shadow.
void TuiCustomEditPopupWindowViewInfo::CalculateClientExtents(TRect& R) {
  const Integer w = GetBorderWidth(true);
  R = TRect{w, w, w, w};
  if (Shadow) {
    R.right += uiContainerShadowWidth;
    R.bottom += uiContainerShadowWidth;
  }
  if (SysPanelStyle) {
    // Stored here because CalculateCloseButton and PaintBackground read it later.
    SysPanelHeight = GetSysPanelHeight();
    // Room for the separator line.
    const Integer h = SysPanelHeight + (NativeStyle || PopupBorderStyle == epbsSingle ? 1 : 0);
    if (IsTopGripCorner(SizeGripCorner)) R.top += h;
    else R.bottom += h;
  } else {
    SysPanelHeight = 0;
  }
  // Along the edges that size, the content keeps off the desktop's sizing border: the mouse meets
  // the popup there, not its content, however thin the frame is drawn.
  if (Sizeable) {
    // The shadow lies outside the frame on the right and bottom, so the sizing border is counted
    // from the shadow's inner side. Taking the maximum lets a frame or panel that is already wide
    // enough serve as that border: margin 1 plus shadow with a sizing frame of 4 becomes 4 plus
    // shadow.
    const Integer s = Shadow ? uiContainerShadowWidth : 0;
    const Integer cx = GetSystemMetrics(SM_CXFRAME), cy = GetSystemMetrics(SM_CYFRAME);
    if (IsLeftGripCorner(SizeGripCorner)) R.left = std::max(R.left, cx);
    else R.right = std::max(R.right, s + cx);
    if (IsTopGripCorner(SizeGripCorner)) R.top = std::max(R.top, cy);
    else R.bottom = std::max(R.bottom, s + cy);
  }
  SizingBandWidth = std::max(GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CYSIZE));
}

// Tests only the two edges that meet at the grip corner. With OuterRect.right 200, a shadow of 4
// and a sizing frame of 4, a right edge starts at x = 192; the shadow itself counts too.
bool TuiCustomEditPopupWindowViewInfo::InSizingBorder(const TPoint& P) const {
  const Integer s = Shadow ? uiContainerShadowWidth : 0;
  const Integer cx = GetSystemMetrics(SM_CXFRAME), cy = GetSystemMetrics(SM_CYFRAME);
  const bool x = IsLeftGripCorner(SizeGripCorner) ? P.x < OuterRect.left + cx : P.x >= OuterRect.right - s - cx;
  const bool y = IsTopGripCorner(SizeGripCorner) ? P.y < OuterRect.top + cy : P.y >= OuterRect.bottom - s - cy;
  return x || y;
}

void TuiCustomEditPopupWindowViewInfo::Calculate() {
  TRect extents;
  CalculateClientExtents(extents);
  InnerArea = TRect{0, 0, OuterRect.right - OuterRect.left, OuterRect.bottom - OuterRect.top};
  FrameInnerRect = InnerArea;
  InnerArea.left += extents.left;
  InnerArea.top += extents.top;
  InnerArea.right -= extents.right;
  InnerArea.bottom -= extents.bottom;
  // With a panel the client edge surrounds only the content, so it is not taken off here and the
  // panel can reach the frame.
  Shrink(FrameInnerRect, GetBorderWidth(HasClientEdge && !SysPanelStyle));
  if (Shadow) {
    FrameInnerRect.right -= uiContainerShadowWidth;
    FrameInnerRect.bottom -= uiContainerShadowWidth;
  }
  // Zero tells the paint methods to draw the plain button instead of the themed one.
  CloseButtonThemeState = SysPanelStyle && CloseButtonThemed() ? CloseButtonState : 0;
  // Emptied first, so that parts not laid out below are neither hit by the mouse nor, for the
  // close button, painted.
  SizeGripRect = SizeGripHitRect = CloseButtonRect = TRect{};
  if (SysPanelStyle) {
    if (Sizeable) CalculateSizeGrip();
    CalculateCloseButton();
  }
}

void TuiCustomEditPopupWindowViewInfo::CalculateSizeGrip() {
  // A panel base of 17 gives a square of 15. A themed box 16 wide raises the width to 18, since
  // the drawn grip loses 2 again below.
  Integer cx = GetSysPanelHeightBase() - 2, cy = cx;
  if (NativeStyle && IsVisualStyleAvailable(toScrollBar)) {
    const TSize s = ThemePartSize(toScrollBar, SBP_SIZEBOX, SZB_RIGHTALIGN);
    cx = std::max<Integer>(cx, s.cx + 2);
    cy = std::max<Integer>(cy, s.cy + 2);
  }
  const TRect& f = FrameInnerRect;
  TRect r;
  r.left = IsLeftGripCorner(SizeGripCorner) ? f.left : f.right - cx;
  r.right = r.left + cx;
  r.top = IsTopGripCorner(SizeGripCorner) ? f.top : f.bottom - cy;
  r.bottom = r.top + cy;
  // The mouse area keeps the full square up to the frame's corner; only the drawn rectangle is
  // inset.
  SizeGripHitRect = r;
  // The drawn grip keeps off the window's edges.
  if (IsLeftGripCorner(SizeGripCorner)) r.left += 2;
  else r.right -= 2;
  if (IsTopGripCorner(SizeGripCorner)) r.top += 2;
  else r.bottom -= 2;
  SizeGripRect = r;
}

void TuiCustomEditPopupWindowViewInfo::CalculateCloseButton() {
  if (!ShowCloseButton) return;
  TRect r = FrameInnerRect;
  TSize size{0, 0};
  if (CloseButtonThemed()) size = ThemePartSize(toWindow, WP_CLOSEBUTTON, uiCloseButtonNormal);
  // A theme that gives the part no size gets the plain button.
  const bool themed = size.cx > 0 && size.cy > 0;
  // With a base of 17 the plain button is 13 square, leaving 2 above and 2 below.
  if (!themed) size = TSize{GetSysPanelHeightBase() - 4, GetSysPanelHeightBase() - 4};
  const bool gripAtLeft = IsLeftGripCorner(SizeGripCorner);
  if (!themed) {
    if (gripAtLeft) r.right -= 2;
    else r.left += 2;
  }
  // At the side away from the grip.
  if (gripAtLeft) {
    r.left = r.right - size.cx;
    OffsetRect(&r, -1, 0);
  } else {
    r.right = r.left + size.cx;
    OffsetRect(&r, 1, 0);
  }
  const bool top = IsTopGripCorner(SizeGripCorner);
  // A themed button is centred in the panel: height 21 and button 15 give an offset of 3. The
  // offset is measured from the frame side of the panel, at the top or at the bottom.
  const Integer offset = themed ? (SysPanelHeight - size.cy) / 2 : 2;
  if (top) r.top = FrameInnerRect.top + offset;
  else r.top = FrameInnerRect.bottom - offset - size.cy;
  r.bottom = r.top + size.cy;
  CloseButtonRect = r;
}

// The order of tests matters: the grip wins over the frame, and the close button is taken out
// before the border test, so a click on it never starts sizing. The result can be true with both
// directions 0, on a frame edge that does not size; SizingCursor gives crDefault for that.
bool TuiCustomEditPopupWindowViewInfo::GetSizingHitTest(Integer X, Integer Y, TPoint& ADirections) {
  ADirections = TPoint{0, 0};
  const TPoint p{X, Y};
  if (!Sizeable || !PtInRect(&OuterRect, p)) return false;
  if (PtInRect(&SizeGripHitRect, p)) {
    ADirections = GripSizingDirections(SizeGripCorner);
    return true;
  }
  if (PtInRect(&CloseButtonRect, p)) return false;
  if (PtInRect(&FrameInnerRect, p) && !InSizingBorder(p)) return false;
  const bool left = IsLeftGripCorner(SizeGripCorner), top = IsTopGripCorner(SizeGripCorner);
  // The band is a scroll bar or caption button wide, so corners are easy to catch: with a right
  // edge at 200 and a band of 17, a point on the bottom border at x = 190 sizes both ways.
  if (left && X < SizingBandWidth) ADirections.x = -1;
  else if (!left && X >= OuterRect.right - SizingBandWidth) ADirections.x = 1;
  if (top && Y < SizingBandWidth) ADirections.y = -1;
  else if (!top && Y >= OuterRect.bottom - SizingBandWidth) ADirections.y = 1;
  return true;
}

// R is shrunk past each ring drawn, so on return it is the area inside the border, which
// PaintBackground fills and places the panel in.
void TuiCustomEditPopupWindowViewInfo::PaintPopupFrame(TuiCanvas* ACanvas, TRect& R) {
  if (NativeStyle) {
    HTHEME theme = CompositionActive() ? ThemeHandleFor(toListBox) : nullptr;
    if (theme) DrawThemeBackground(theme, ACanvas->Handle(), LBCP_POPUP_BORDER, LBPSN_POPUP_STATE, R, nullptr);
    else ACanvas->FrameRect(R, clBtnText);
    Shrink(R, 1);
    return;
  }
  switch (PopupBorderStyle) {
    case epbsSingle:
      ACanvas->FrameRect(R, clBtnText);
      Shrink(R, 1);
      break;
    case epbsFrame3D:
    case epbsFlat:
      ACanvas->DrawEdge(R, false, true);
      Shrink(R, 1);
      ACanvas->DrawEdge(R, false, false);
      Shrink(R, 1);
      // With a client edge the two inner rings are plain, as PaintBackground draws the edge round
      // the content; without one the innermost ring is drawn as an edge itself.
      if (PopupBorderStyle == epbsFrame3D) {
        ACanvas->FrameRect(R, HasClientEdge ? clInactiveBorder : clBtnFace);
        Shrink(R, 1);
        if (HasClientEdge) ACanvas->FrameRect(R, clBtnFace);
        else ACanvas->DrawEdge(R, true, true);
        Shrink(R, 1);
      }
      break;
    default:
      break;
  }
}

void TuiCustomEditPopupWindowViewInfo::PaintBackground(TuiCanvas* ACanvas) {
  TRect r{0, 0, OuterRect.right - OuterRect.left, OuterRect.bottom - OuterRect.top};
  // Saved so that RestoreDC can undo the clip exclusions made for the grip and the close button.
  ACanvas->SaveDC();
  if (Shadow) {
    r.right -= uiContainerShadowWidth;
    r.bottom -= uiContainerShadowWidth;
    PaintDropShadow(ACanvas, r);
  }
  PaintPopupFrame(ACanvas, r);
  // The sizing border beyond a thin frame.
  if (Sizeable) ACanvas->FillRect(r, clBtnFace);
  const bool top = IsTopGripCorner(SizeGripCorner);
  if (SysPanelStyle && (PopupBorderStyle == epbsSingle || CloseButtonThemeState != 0)) {
    const Integer ce = HasClientEdge ? GetClientEdgeWidth() : 0;
    const Integer y = top ? InnerArea.top - 1 : InnerArea.bottom;
    ACanvas->FillRect(TRect{InnerArea.left - ce, y, InnerArea.right + ce, y + 1}, clBtnText);
  }
  if (HasClientEdge) {
    // Round the content, inside the sizing border.
    TRect edge = InnerArea;
    InflateRect(&edge, GetClientEdgeWidth(), GetClientEdgeWidth());
    ACanvas->DrawEdge(edge, true, true);
    // The second ring makes up the client edge width of 2; epbsFlat outside native style has width
    // 1 and gets one ring.
    if (NativeStyle || PopupBorderStyle != epbsFlat) {
      Shrink(edge, 1);
      ACanvas->DrawEdge(edge, true, false);
    }
  }
  if (SysPanelStyle) {
    if (Sizeable) {
      // Grip and button are painted before the panel and then cut from the clip region, so the
      // panel fill below does not cover them.
      PaintSizeGrip(ACanvas);
      ACanvas->ExcludeClipRect(SizeGripRect);
    }
    if (!IsRectEmpty(&CloseButtonRect)) {
      PaintCloseButton(ACanvas);
      ACanvas->ExcludeClipRect(CloseButtonRect);
    }
  }
  ACanvas->FillRect(InnerArea, clBtnFace);
  if (SysPanelStyle) {
    TRect panel = r;
    if (top) panel.bottom = panel.top + SysPanelHeight;
    else panel.top = panel.bottom - SysPanelHeight;
    if (SkinPainter) SkinPainter->FillWindowArea(ACanvas, panel);
    else ACanvas->FillRect(panel, clBtnFace);
  }
  ACanvas->RestoreDC();
}

void TuiCustomEditPopupWindowViewInfo::PaintSizeGrip(TuiCanvas* ACanvas) {
  if (SkinPainter) {
    SkinPainter->PaintSizeGrip(ACanvas, SizeGripRect, clBtnFace);
    return;
  }
  ACanvas->FillRect(SizeGripRect, clBtnFace);
  const bool themed = NativeStyle && IsVisualStyleAvailable(toScrollBar);
  TSize size{GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
  if (themed) {
    size = ThemePartSize(toScrollBar, SBP_SIZEBOX, SZB_RIGHTALIGN);
    // The 2 added here is taken off again with the inner sides, so the themed part is drawn at its
    // own size. A part of size (0, 0) ends with w and h at 0 and nothing more is drawn.
    size.cx += 2;
    size.cy += 2;
  }
  const bool left = IsLeftGripCorner(SizeGripCorner), top = IsTopGripCorner(SizeGripCorner);
  TRect r;
  r.left = left ? SizeGripRect.left : SizeGripRect.right - size.cx;
  r.top = top ? SizeGripRect.top : SizeGripRect.bottom - size.cy;
  r.right = r.left + size.cx;
  r.bottom = r.top + size.cy;
  // The square loses its two inner sides.
  if (left) r.right -= 2;
  else r.left += 2;
  if (top) r.bottom -= 2;
  else r.top += 2;
  const Integer w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  // Drawn upright in a bitmap first, because the mirroring is done by the copy: a negative width
  // starts at the last pixel and runs back, so a left grip from 0 to 15 starts at 14 with width
  // -15.
  TBitmap grip;
  grip.SetWidth(w);
  grip.SetHeight(h);
  RECT g{0, 0, w, h};
  FillRect(grip.Canvas()->Handle(), &g, GetSysColorBrush(COLOR_BTNFACE));
  HTHEME theme = themed ? ThemeHandleFor(toScrollBar) : nullptr;
  if (theme) DrawThemeBackground(theme, grip.Canvas()->Handle(), SBP_SIZEBOX, SZB_RIGHTALIGN, g, nullptr);
  else DrawFrameControl(grip.Canvas()->Handle(), &g, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  // Mirrored so that the grip's lines point to its corner.
  StretchBlt(ACanvas->Handle(), left ? r.right - 1 : r.left, top ? r.bottom - 1 : r.top, left ? -w : w, top ? -h : h,
             grip.Canvas()->Handle(), 0, 0, w, h, SRCCOPY);
}

void TuiCustomEditPopupWindowViewInfo::PaintCloseButton(TuiCanvas* ACanvas) {
  if (CloseButtonThemeState != 0) {
    // Takes the present state, so a change of CloseButtonState since Calculate shows at the next
    // paint.
    CloseButtonThemeState = CloseButtonState;
    HTHEME theme = ThemeHandleFor(toWindow);
    if (theme) {
      if (IsThemeBackgroundPartiallyTransparent(theme, WP_CLOSEBUTTON, CloseButtonThemeState))
        ACanvas->FillRect(CloseButtonRect, clBtnFace);
      DrawThemeBackground(theme, ACanvas->Handle(), WP_CLOSEBUTTON, CloseButtonThemeState, CloseButtonRect, nullptr);
      return;
    }
  }
  // Also reached when the theme handle can no longer be had. Without a painter for this kind
  // nothing is drawn.
  if (TuiLookAndFeelPainterClass painter = LookAndFeelPainters().ByKind[LookAndFeelKind])
    painter->PaintCloseButton(ACanvas, CloseButtonRect, static_cast<TuiButtonPaintState>(CloseButtonState));
}

void TuiPopupEditPopupWindowViewInfo::PaintPopupFrame(TuiCanvas* ACanvas, TRect& R) {
  // Only the 3D frame differs from the inherited one: its two inner rings are the same with or
  // without a client edge. It still takes 4 pixels, as GetBorderWidth expects.
  if (NativeStyle || PopupBorderStyle != epbsFrame3D) {
    TuiCustomEditPopupWindowViewInfo::PaintPopupFrame(ACanvas, R);
    return;
  }
  ACanvas->DrawEdge(R, false, true);
  Shrink(R, 1);
  ACanvas->DrawEdge(R, false, false);
  Shrink(R, 1);
  ACanvas->FrameRect(R, clInactiveBorder);
  Shrink(R, 1);
  ACanvas->FrameRect(R, clBtnFace);
  Shrink(R, 1);
}
