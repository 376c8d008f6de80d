#pragma once
// The layout of an editor popup and how it is painted: a frame in one of four border styles, an
// optional sunken client edge and drop shadow, and an optional system panel along the edge away
// from the editor with a close button and a size grip in the free corner.
#include "controls/editors/styles/EditStyle.h"
#include "controls/framework/containers/ContainerViewInfo.h"
#include "controls/framework/lookandfeel/LookAndFeel.h"

// The corner that holds the size grip; the system panel runs along the top for the first two.
enum TuiSizeGripCorner { gcTopLeft, gcTopRight, gcBottomLeft, gcBottomRight };
DECLARE_ENUM_NAMES(TuiSizeGripCorner, "gcTopLeft", "gcTopRight", "gcBottomLeft", "gcBottomRight")

inline bool IsTopGripCorner(TuiSizeGripCorner C) { return C == gcTopLeft || C == gcTopRight; }
inline bool IsLeftGripCorner(TuiSizeGripCorner C) { return C == gcTopLeft || C == gcBottomLeft; }
// The directions a grip in corner C sizes in: -1 moves the left (top) edge, +1 the right (bottom).
inline TPoint GripSizingDirections(TuiSizeGripCorner C) {
  return TPoint{IsLeftGripCorner(C) ? -1 : 1, IsTopGripCorner(C) ? -1 : 1};
}
// The cursor that shows sizing in the direction pair D; the default cursor for (0, 0).
TCursor SizingCursor(const TPoint& D);

// Close-button states, as the themed window close button counts them.
inline constexpr Integer uiCloseButtonNormal = 1, uiCloseButtonHot = 2, uiCloseButtonPressed = 3;

class TuiCustomEditPopupWindowViewInfo : public TuiContainerViewInfo {
  DECLARE_METACLASS(TuiCustomEditPopupWindowViewInfo, TuiContainerViewInfo)
 public:
  TuiEditPopupBorderStyle PopupBorderStyle = epbsDefault;
  bool HasClientEdge = false;
  bool ShowCloseButton = false;
  bool Sizeable = false;
  bool SysPanelStyle = false;
  TuiLookAndFeelKind LookAndFeelKind = lfUltraFlat;
  TuiLookAndFeelPainterClass SkinPainter = nullptr;
  TRect CloseButtonRect{};
  Integer CloseButtonState = uiCloseButtonNormal;
  Integer CloseButtonThemeState = 0;
  TuiSizeGripCorner SizeGripCorner = gcBottomRight;
  TRect SizeGripRect{}, SizeGripHitRect{};
  TRect FrameInnerRect{};
  Integer SizingBandWidth = 0;
  Integer SysPanelHeight = 0;

  virtual void Calculate();
  virtual void PaintPopupFrame(TuiCanvas* ACanvas, TRect& R);
  virtual void CalculateClientExtents(TRect& R);
  void GetClientExtents(TRect& R) { CalculateClientExtents(R); }
  virtual Integer GetSysPanelHeight();
  // On a sizing area: the directions to size in (a pair of 0 on the frame away from the grip).
  virtual bool GetSizingHitTest(Integer X, Integer Y, TPoint& ADirections);
  void PaintBackground(TuiCanvas* ACanvas) override;

  // P lies within the desktop's sizing border (SM_CXFRAME, SM_CYFRAME) of an edge that sizes.
  bool InSizingBorder(const TPoint& P) const;
  Integer GetBorderWidth(bool AWithClientEdge) const;
  Integer GetClientEdgeWidth() const;
  Integer GetSysPanelHeightBase();
  bool HasSysPanel() const { return SysPanelStyle; }
  bool CloseButtonThemed() const;

 protected:
  void PaintSizeGrip(TuiCanvas* ACanvas);
  void PaintCloseButton(TuiCanvas* ACanvas);

 private:
  void CalculateSizeGrip();
  void CalculateCloseButton();
};

// The popup edit's: its 3-D frame always has the inner frames of the client-edge variant.
class TuiPopupEditPopupWindowViewInfo : public TuiCustomEditPopupWindowViewInfo {
  DECLARE_METACLASS(TuiPopupEditPopupWindowViewInfo, TuiCustomEditPopupWindowViewInfo)
 public:
  void PaintPopupFrame(TuiCanvas* ACanvas, TRect& R) override;
};
