/*
 * Paints a container's frame, shadow and background from values already calculated in the view
 * info, and supplies the frame geometry helpers. PaintBackground picks the themed or the plain
 * path; the plain one draws shadow, then frame, then interior, and the order matters because the
 * shadow clips itself out of later painting. The themed path fills the content rectangle and then
 * the band around it. Band filling and band invalidation share one routine that splits a frame
 * into four strips.
 */
#include "controls/framework/containers/ContainerViewInfo.h"

#include "controls/framework/base/Theme.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/ui/Rects.h"
#include "platform/ui/WinUser.h"

DEFINE_METACLASS(TuiContainerViewInfo)

namespace {

constexpr int TMT_BORDERCOLOR = 3801;

// The theme object and the part number are chosen together by whether composition is active, so
// they must be changed as a pair.
TColor ThemeBorderColor() {
  const bool composition = CompositionActive();
  const TuxThemedObject object = composition ? toListBox : toComboBox;
  HTHEME theme = ThemeHandleFor(object);
  COLORREF c = 0;
  if (theme && GetThemeColor(theme, composition ? 3 : 1, 1, TMT_BORDERCOLOR, c) == S_OK) return static_cast<TColor>(c);
  // Themes without a border colour for these parts get the classic frame colour.
  return clWindowFrame;
}

}  // namespace

// Left and right over the whole height, top and bottom between them.
void ForEachFrameBandPart(const TRect& R, const TRect& AInner, const std::function<void(const TRect&)>& AProc) {
  // The strips do not overlap when AInner lies within R. For R 0,0,100,50 and AInner 2,2,98,48
  // they are 0,0,2,50, then 2,0,98,2, then 98,0,100,50 and 2,48,98,50.
  const TRect parts[4] = {TRect{R.left, R.top, AInner.left, R.bottom}, TRect{AInner.left, R.top, AInner.right, AInner.top},
                          TRect{AInner.right, R.top, R.right, R.bottom},
                          TRect{AInner.left, AInner.bottom, AInner.right, R.bottom}};
  for (const TRect& p : parts)
    if (!IsRectEmpty(&p)) AProc(p);
}

Integer BorderStyleWidth(TuiContainerBorderStyle ABorderStyle) {
  switch (ABorderStyle) {
    case TuiContainerBorderStyle::cbsNone: return 0;
    case TuiContainerBorderStyle::cbsSingle:
    case TuiContainerBorderStyle::cbsUltraFlat:
    case TuiContainerBorderStyle::cbsOffice11: return 1;
    default: return 2;
  }
}

// The result holds four widths, not a rectangle: width 2 with only the left and top edges gives
// 2,2,0,0.
TRect EdgeWidths(Integer AWidth, TuiBorders AEdges) {
  return TRect{AEdges.Contains(bLeft) ? AWidth : 0, AEdges.Contains(bTop) ? AWidth : 0,
               AEdges.Contains(bRight) ? AWidth : 0, AEdges.Contains(bBottom) ? AWidth : 0};
}

// Draws outside R, with the corner belonging to the right strip: R 0,0,100,50 gives 3,50,100,53
// and 100,3,103,53. Both strips stay excluded from the canvas clipping on return, so what is
// painted next cannot cover them.
void PaintDropShadow(TuiCanvas* ACanvas, const TRect& R) {
  ACanvas->SetBrushColor(clBtnShadow);
  const TRect bottom{R.left + uiContainerShadowWidth, R.bottom, R.right, R.bottom + uiContainerShadowWidth};
  ACanvas->FillRect(bottom);
  ACanvas->ExcludeClipRect(bottom);
  const TRect right{R.right, R.top + uiContainerShadowWidth, R.right + uiContainerShadowWidth,
                    R.bottom + uiContainerShadowWidth};
  ACanvas->FillRect(right);
  ACanvas->ExcludeClipRect(right);
}

void ApplyWindowShadowRegion(HWND AWnd, const TRect& ABounds, bool ANoRegion, const TRect& AInnerRect, bool AShadow) {
  HRGN region = nullptr;
  if (!ANoRegion) {
    region = CreateRectRgn(ABounds.left, ABounds.top, ABounds.right, ABounds.bottom);
    if (AShadow) {
      // The union with the moved copy leaves the top right and bottom left corners notched, which
      // gives the shadow its offset look.
      TGdiObject<HRGN> moved(CreateRectRgn(ABounds.left, ABounds.top, ABounds.right, ABounds.bottom));
      OffsetRgn(moved.get(), uiContainerShadowWidth, uiContainerShadowWidth);
      CombineRgn(region, region, moved.get(), RGN_OR);
    }
    if (!IsRectEmpty(&AInnerRect)) {
      TGdiObject<HRGN> inner(CreateRectRgn(AInnerRect.left, AInnerRect.top, AInnerRect.right, AInnerRect.bottom));
      CombineRgn(region, region, inner.get(), RGN_DIFF);
    }
  }
  TGdiObject<HRGN> current(CreateRectRgn(0, 0, 0, 0));
  // GetWindowRgn returns 0 when the window has no region, which must be told apart from an empty
  // one.
  const bool hasRegion = GetWindowRgn(AWnd, current.get()) != 0;
  bool differs;
  if (!hasRegion) differs = region != nullptr;
  else differs = region == nullptr || !EqualRgn(region, current.get());
  // After SetWindowRgn the system owns the region, so it is deleted here only when it was not
  // handed over. Skipping an equal region also avoids a needless redraw.
  if (differs) SetWindowRgn(AWnd, region, TRUE);
  else if (region) DeleteObject(region);
}

void InvalidateFrameOnly(HWND AWnd, const TRect& AOuterRect, const TRect& AInnerRect, bool AEraseBackground) {
  // An empty inner rectangle cannot be split into strips: with an outer 10,10,110,60 and an inner
  // 0,0,0,0 the right strip would be 0,10,110,60, reaching beyond the outer one.
  if (IsRectEmpty(&AInnerRect)) {
    InvalidateRect(AWnd, &AOuterRect, AEraseBackground);
    return;
  }
  ForEachFrameBandPart(AOuterRect, AInnerRect, [&](const TRect& p) { InvalidateRect(AWnd, &p, AEraseBackground); });
}

void FillFrameBand(TuiCanvas* ACanvas, const TRect& R, const TRect& AInnerRect, TColor AColor) {
  if (IsRectEmpty(&R) || EqualRect(&R, &AInnerRect)) return;
  ACanvas->SetBrushColor(AColor);
  if (IsRectEmpty(&AInnerRect)) {
    ACanvas->FillRect(R);
    return;
  }
  ForEachFrameBandPart(R, AInnerRect, [&](const TRect& p) { ACanvas->FillRect(p); });
}

// Flat and 3D frames are two nested lines with a fixed inset of 1, while single and thick ones
// follow BorderWidth. The remaining styles draw nothing here.
void TuiContainerViewInfo::PaintFrame(TuiCanvas* ACanvas, const TRect& R) {
  switch (BorderStyle) {
    case TuiContainerBorderStyle::cbsSingle:
    case TuiContainerBorderStyle::cbsThick:
      ACanvas->FrameRect(R, BorderColor, BorderWidth);
      break;
    case TuiContainerBorderStyle::cbsFlat: {
      ACanvas->DrawEdge(R, true, true, Edges);
      TRect inner = R;
      InflateRect(&inner, -1, -1);
      ACanvas->FrameRect(inner, clBtnFace);
      break;
    }
    case TuiContainerBorderStyle::cbs3D: {
      ACanvas->DrawEdge(R, true, true, Edges);
      TRect inner = R;
      InflateRect(&inner, -1, -1);
      ACanvas->PaintTwoColorFrame(inner, cl3DDkShadow, cl3DLight, Edges, 1);
      break;
    }
    default:
      break;
  }
}

void TuiContainerViewInfo::PaintBackground(TuiCanvas* ACanvas) {
  if (NativeStyle) PaintNativeBackground(ACanvas);
  else PaintPlainBackground(ACanvas);
}

void TuiContainerViewInfo::PaintPlainBackground(TuiCanvas* ACanvas) {
  PaintPlainFrame(ACanvas);
  ACanvas->FillRect(InsideBorderRect, InteriorColor);
}

void TuiContainerViewInfo::PaintPlainFrame(TuiCanvas* ACanvas) {
  // Works outwards from InsideBorderRect. With 2,2,98,48, BorderWidth 2 and no right edge, the
  // shadow is placed round 0,0,98,50, but the frame is drawn round 0,0,100,50; the clipping left
  // by the shadow keeps that wider frame off it.
  TRect r = InsideBorderRect;
  r.left -= BorderWidth;
  r.top -= BorderWidth;
  if (Edges.Contains(bRight)) r.right += BorderWidth;
  if (Edges.Contains(bBottom)) r.bottom += BorderWidth;
  if (Shadow) PaintDropShadow(ACanvas, r);
  // Sides without an edge have no border extent: the frame drawn there falls outside the control.
  if (!Edges.Contains(bRight)) r.right += BorderWidth;
  if (!Edges.Contains(bBottom)) r.bottom += BorderWidth;
  PaintFrame(ACanvas, r);
}

void TuiContainerViewInfo::PaintNativeBackground(TuiCanvas* ACanvas) {
  if (BorderStyle == TuiContainerBorderStyle::cbsNone) {
    ACanvas->FillRect(OuterRect, InteriorColor);
    return;
  }
  RECT content = OuterRect;
  HTHEME theme = ThemeHandleFor(static_cast<TuxThemedObject>(ThemeObjectKind));
  // On failure content is set back to OuterRect, as the call may have changed it. The interior
  // colour then covers everything and FillFrameBand, finding equal rectangles, draws no border.
  if (theme == nullptr ||
      GetThemeBackgroundContentRect(theme, ACanvas->Handle(), ThemePart, ThemeState, OuterRect, content) != S_OK)
    content = OuterRect;
  ACanvas->FillRect(content, InteriorColor);
  FillFrameBand(ACanvas, OuterRect, content, ThemeBorderColor());
}

void TuiContainerViewInfo::CopyLayoutFrom(const TObject* Source) {
  // A null source or one of another class leaves InnerArea as it was.
  if (auto* other = dynamic_cast<const TuiContainerViewInfo*>(Source)) InnerArea = other->InnerArea;
}

TuiRegion* TuiContainerViewInfo::RegionToRepaint(const TuiContainerViewInfo*) { return new TuiRegion(); }

// The three rectangles share one coordinate system and have to move together, or the frame would
// part from its content.
void TuiContainerViewInfo::ShiftBy(Integer DX, Integer DY) {
  OffsetRect(&InsideBorderRect, DX, DY);
  OffsetRect(&OuterRect, DX, DY);
  OffsetRect(&InnerArea, DX, DY);
}
