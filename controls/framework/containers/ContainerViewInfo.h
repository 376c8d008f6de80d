#pragma once
// What a container or a container popup calculated about its look for the current state, and how
// that is painted: the frame in one of the container border styles, a drop shadow and the
// background, plainly or through the theme. With the frame geometry the container unit shares:
// border widths, the shadowed window region, band filling and band invalidation.
#include <functional>

#include "controls/framework/canvas/Canvas.h"
#include "platform/rtl/EnumInfo.h"

enum class TuiContainerBorderStyle : Byte { cbsNone, cbsSingle, cbsThick, cbsFlat, cbs3D, cbsUltraFlat, cbsOffice11 };
DECLARE_ENUM_NAMES(TuiContainerBorderStyle, "cbsNone", "cbsSingle", "cbsThick", "cbsFlat", "cbs3D", "cbsUltraFlat",
                   "cbsOffice11")

enum TuiContainerStateFlag { uicsNormal, uicsActive, uicsDisabled, uicsHotTrack };
using TuiContainerStateFlags = Set<TuiContainerStateFlag>;

// Width of the shadow at the right and bottom.
inline constexpr Integer uiContainerShadowWidth = 3;

class TuiContainerViewInfo : public TObject {
  DECLARE_METACLASS(TuiContainerViewInfo, TObject)
 public:
  TuiContainerViewInfo() = default;

  TColor InteriorColor = clWindow;
  TColor BorderColor = clWindowFrame;
  TRect InsideBorderRect{};
  TuiContainerBorderStyle BorderStyle = TuiContainerBorderStyle::cbsNone;
  Integer BorderWidth = 0;
  TRect OuterRect{};
  TRect InnerArea{};
  TuiContainerStateFlags StateFlags{uicsNormal};
  TuiBorders Edges = uiBordersAll;
  Integer ThemePart = 0, ThemeState = 0;
  bool NativeStyle = false;
  bool Shadow = false;
  Byte ThemeObjectKind = 3;  // toEdit

  virtual void PaintFrame(TuiCanvas* ACanvas, const TRect& R);
  virtual TuiContainerBorderStyle FrameBorderStyle() const { return BorderStyle; }
  virtual void PaintBackground(TuiCanvas* ACanvas);
  virtual void ApplyInteriorColor(TColor Value) { InteriorColor = Value; }
  // Takes InnerArea from another container view info only.
  virtual void CopyLayoutFrom(const TObject* Source);
  // The part to repaint after a change to AViewInfo (empty here, owned by the caller).
  virtual TuiRegion* RegionToRepaint(const TuiContainerViewInfo* AViewInfo);
  virtual void ShiftBy(Integer DX, Integer DY);
  virtual void PaintAll(TuiCanvas* ACanvas) { PaintBackground(ACanvas); }

 protected:
  void PaintPlainBackground(TuiCanvas* ACanvas);
  // The shadow and the frame round InsideBorderRect, without the background.
  void PaintPlainFrame(TuiCanvas* ACanvas);
  void PaintNativeBackground(TuiCanvas* ACanvas);
};

Integer BorderStyleWidth(TuiContainerBorderStyle ABorderStyle);
// AWidth on the sides AEdges holds, 0 on the others, as side widths.
TRect EdgeWidths(Integer AWidth, TuiBorders AEdges);
void PaintDropShadow(TuiCanvas* ACanvas, const TRect& R);
// Sets ABounds (with a copy moved by the shadow, less AInnerRect) as the window region, only when it
// differs from the one in place; ANoRegion asks for none.
void ApplyWindowShadowRegion(HWND AWnd, const TRect& ABounds, bool ANoRegion, const TRect& AInnerRect, bool AShadow);
// AOuterRect less AInnerRect as four rectangles (all of AOuterRect when AInnerRect is empty).
void InvalidateFrameOnly(HWND AWnd, const TRect& AOuterRect, const TRect& AInnerRect, bool AEraseBackground);
void FillFrameBand(TuiCanvas* ACanvas, const TRect& R, const TRect& AInnerRect, TColor AColor);
// The non-empty rectangles of R less AInner.
void ForEachFrameBandPart(const TRect& R, const TRect& AInner, const std::function<void(const TRect&)>& AProc);
