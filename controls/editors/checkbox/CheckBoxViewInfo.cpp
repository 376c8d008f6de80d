/*
 * Paints the check box from what its view data calculated and decides what to redraw when its
 * state changes. The button state and check state drive the redrawing: CopyLayoutFrom carries them
 * over, and both repaint methods compare them with the older view info and add the box when either
 * differs. Painting goes from background to box, caption and focus frame, so later parts lie on
 * top.
 */
#include "controls/editors/checkbox/CheckBoxViewInfo.h"

#include "controls/framework/base/Theme.h"
#include "platform/ui/Rects.h"

DEFINE_METACLASS(TuiCustomCheckBoxViewInfo)

void TuiCustomCheckBoxViewInfo::CopyLayoutFrom(const TObject* Source) {
  if (auto* src = dynamic_cast<const TuiCustomCheckBoxViewInfo*>(Source)) {
    BoxButtonState = src->BoxButtonState;
    BoxCheckState = src->BoxCheckState;
  }
  TuiCustomTextEditViewInfo::CopyLayoutFrom(Source);
}

TuiRegion* TuiCustomCheckBoxViewInfo::RegionToRepaint(const TuiContainerViewInfo* AViewInfo) {
  TuiRegion* region = TuiCustomTextEditViewInfo::RegionToRepaint(AViewInfo);
  auto* old = dynamic_cast<const TuiCustomCheckBoxViewInfo*>(AViewInfo);
  if (old != nullptr && BoxStatesDiffer(old)) region->CombineWith(new TuiRegion(BoxBounds), roAdd);
  return region;
}

// Rectangles this class adds must be moved here along with the inherited ones, or they stay behind
// when the view shifts.
void TuiCustomCheckBoxViewInfo::ShiftBy(Integer DX, Integer DY) {
  TuiCustomTextEditViewInfo::ShiftBy(DX, DY);
  OffsetRect(&BoxBounds, DX, DY);
  OffsetRect(&FocusBounds, DX, DY);
}

bool TuiCustomCheckBoxViewInfo::RepaintChanges(HWND AWnd, const TRect& AInnerEditRect, TuiCustomEditViewInfo* AOld) {
  HWND wnd = AWnd ? AWnd : WindowHandle;
  if (wnd == nullptr) return false;
  auto* old = dynamic_cast<TuiCustomCheckBoxViewInfo*>(AOld);
  const bool boxChanged = old != nullptr && BoxStatesDiffer(old);
  // The inherited call stands first so that it runs even when the box has changed; the other way
  // round, || would skip it.
  const bool result = TuiCustomTextEditViewInfo::RepaintChanges(AWnd, AInnerEditRect, AOld) || boxChanged;
  if (AOld == nullptr || boxChanged) {
    TRect box = BoxBounds;
    OffsetRect(&box, Position.x, Position.y);
    InvalidateFrameOnly(wnd, box, TRect{}, false);
  }
  return result;
}

void TuiCustomCheckBoxViewInfo::PaintBackground(TuiCanvas* ACanvas) {
  constexpr int BP_CHECKBOX = 3;
  // The background shows through only if the view is transparent and the box image, a glyph or a
  // partly transparent theme part, can let it through.
  const bool keep = IsBackgroundTransparent() &&
                    (GlyphUsable || (NativeStyle && IsThemeBackgroundPartiallyTransparent(
                                                        ThemeHandleFor(toButton), BP_CHECKBOX,
                                                        CheckThemeState(BoxCheckState, BoxButtonState))));
  TRect inner = BoxBounds;
  InflateRect(&inner, -BoxMargin, -BoxMargin);
  PaintBackgroundByMode(ACanvas, OuterRect, keep, inner);
  PaintCheckBox(ACanvas, BoxBounds, BoxCheckState, BoxNullStyle, Focused, InDesignMode, !IsBackgroundTransparent(),
                InteriorColor, BorderColor, NativeStyle, BoxBorderStyle, BoxGlyphCount, BoxGlyph, BoxButtonState);
  if (BoxAlignment != taCenter) PaintCaption(ACanvas);
  if (!IsRectEmpty(&FocusBounds)) ACanvas->DrawFocusRect(FocusBounds);
}

void TuiCustomCheckBoxViewInfo::PaintCaption(TuiCanvas* ACanvas) {
  if (Font) ACanvas->SetFont(Font);
  ACanvas->Font()->SetColor(TextColor);
  ACanvas->Brush()->SetStyle(bsClear);
  // The caption is embossed only when it is disabled, has no assigned text colour and is not drawn
  // natively.
  ACanvas->DrawText(DisplayText, TextBounds, static_cast<TuiTextFlags>(TextFlags),
                    CaptionEnabled || TextColorAssigned || NativeStyle);
  ACanvas->Brush()->SetStyle(bsSolid);
}
