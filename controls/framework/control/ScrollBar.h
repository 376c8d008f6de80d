#pragma once
// TuiScrollBar: a windowed scroll bar drawn by the painter of its own look-and-feel. A view-info
// object lays out the arrows, thumb and page areas; the bar adds hot tracking, an auto-repeat timer
// (the first repeat after 400 ms, then every 60 ms) and thumb dragging with a tolerance zone.
#include <memory>

#include "controls/framework/canvas/Canvas.h"
#include "controls/framework/base/ControlSupport.h"
#include "controls/framework/lookandfeel/LookAndFeel.h"
#include "controls/framework/painters/PainterTypes.h"
#include "platform/forms/ScrollBar.h"

class TuiScrollBar;
class TuxThemeChangedNotificator;

class TuiScrollBarViewInfo : public TObject {
  DECLARE_METACLASS(TuiScrollBarViewInfo, TObject)
 public:
  using TFactoryArg = TuiScrollBar;
  explicit TuiScrollBarViewInfo(TuiScrollBar* AScrollBar) : FScrollBar(AScrollBar) {}
  virtual void CalculateRects();
  virtual void Calculate() { CalculateRects(); }
  // The thumb and the page areas from the current parameters.
  void CalculateThumb();
  // The page areas around the current thumb.
  void CalculatePageRects();
  TuiScrollBar* ScrollBar() const { return FScrollBar; }

  TRect BottomRightArrowRect{}, PageDownRect{}, PageUpRect{}, ThumbRect{};
  Integer MinThumbLength = 8;
  TRect TopLeftArrowRect{};

 private:
  TuiScrollBar* FScrollBar;
};

class TuiScrollBar : public TCustomControl {
  DECLARE_METACLASS(TuiScrollBar, TCustomControl)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiScrollBar(TComponent* AOwner);
  ~TuiScrollBar() override;

  TScrollBarKind GetKind() const { return FKind; }
  void SetKind(TScrollBarKind Value);
  Word GetLargeChange() const { return FLargeChange; }
  void SetLargeChange(Word Value) { FLargeChange = Value; }
  Word GetSmallChange() const { return FSmallChange; }
  void SetSmallChange(Word Value) { FSmallChange = Value; }
  Integer GetMax() const { return FMax; }
  void SetMax(Integer Value) { SetScrollParams(FMin, Value, FPosition, FPageSize, true); }
  Integer GetMin() const { return FMin; }
  void SetMin(Integer Value) { SetScrollParams(Value, FMax, FPosition, FPageSize, true); }
  Integer GetPageSize() const { return FPageSize; }
  void SetPageSize(Integer Value) { SetScrollParams(FMin, FMax, FPosition, Value, true); }
  Integer GetPosition() const { return FPosition; }
  void SetPosition(Integer Value) { SetScrollParams(FMin, FMax, Value, FPageSize, true); }
  bool GetUnlimitedTracking() const { return FUnlimitedTracking; }
  void SetUnlimitedTracking(bool Value) { FUnlimitedTracking = Value; }
  TuiLookAndFeel* LookAndFeel() const { return FLookAndFeel.get(); }
  TuiLookAndFeel* GetLookAndFeel() const { return FLookAndFeel.get(); }
  void SetLookAndFeel(TuiLookAndFeel* Value) { FLookAndFeel->Assign(Value); }
  bool GetCtl3D() const { return TWinControl::GetCtl3D() || FRequestedCtl3D; }
  void SetCtl3D(bool Value);
  bool IsCtl3DStored() const { return !GetParentCtl3D(); }

  // Raises EInvalidOperation for a maximum below the minimum or the page.
  void SetScrollParams(Integer AMin, Integer AMax, Integer APosition, Integer APageSize, bool ARedraw);
  void Scroll(TScrollCode AScrollCode);
  TuiScrollBarArea HitTest(const TPoint& P);
  TuiButtonPaintState GetPartState(TuiScrollBarArea APart);
  TuiScrollBarViewInfo* ViewInfo() const { return FViewInfo.get(); }
  TuiScrollBarArea PressedArea() const { return FPressedArea; }
  TuiScrollBarArea HotArea() const { return FHotArea; }
  TuiTimer* RepeatTimer() const { return FTimer.get(); }
  // The position the thumb's place stands for (the current position when the thumb fills the track).
  Integer PositionFromThumb();
  TuiLookAndFeelPainterClass Painter() const;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

  virtual void Change();
  virtual TClass GetViewInfoClass();
  virtual void DrawScrollBarParts(TuiCanvas* ACanvas);
  virtual void PaintScrollBarPart(TuiCanvas* ACanvas, const TRect& R, TuiScrollBarArea APart,
                                  TuiButtonPaintState AState);
  virtual void DoScroll(TScrollCode AScrollCode, Integer& AScrollPos);
  virtual void MouseEnter(TControl* AControl);
  virtual void MouseLeave(TControl* AControl);

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;
  // Published and stored for the form description; the platform has no docking, so the dock
  // events never fire and the cursor and kind change nothing.
  TCursor DragCursor = crDrag;
  TStartDragEvent OnStartDock;
  TEndDragEvent OnEndDock;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Calculate();
  void EndScroll();
  // SetScrollParams without the range check, for data checked against the range instead of the
  // maximum alone (a page larger than Max with a negative Min).
  void ApplyScrollParams(Integer AMin, Integer AMax, Integer APosition, Integer APageSize, bool ARedraw);

 private:
  void CMCtl3DChanged(TMessage& M);
  void CMEnabledChanged(TMessage& M);
  void CMVisibleChanged(TMessage& M);
  void CMSysColorChange(TMessage& M);
  void CMMouseEnter(TMessage& M);
  void CMMouseLeave(TMessage& M);
  void CNHScroll(TMessage& M);
  void CNCtlColorScrollBar(TMessage& M);
  void WMEraseBkgnd(TMessage& M) { M.Result = 1; }
  void WMCancelMode(TMessage& M);
  void HandleLookAndFeelChange(TuiLookAndFeel* Sender, TuiLookAndFeelValues AChangedValues);
  void ThemeChanged();
  void TimerTick(TObject* Sender);
  void RefreshMinThumbLength();

  std::unique_ptr<TBitmap> FBitmap;
  std::unique_ptr<TuiCanvas> FBitmapCanvas;
  TPoint FDownMousePos{};
  TScrollBarKind FKind = sbHorizontal;
  Word FLargeChange = 1;
  std::unique_ptr<TuiLookAndFeel> FLookAndFeel;
  Integer FMax = 100, FMin = 0, FPageSize = 0, FPosition = 0;
  bool FRequestedCtl3D = false;
  bool FSwitchingCtl3D = false;
  Integer FSavePosition = 0;
  TPoint FSaveThumbPos{};
  Word FSmallChange = 1;
  std::unique_ptr<TuxThemeChangedNotificator> FThemeChangedNotificator;
  std::unique_ptr<TuiTimer> FTimer;
  bool FUnlimitedTracking = false;
  TuiScrollBarArea FPressedArea = sbaNone, FHotArea = sbaNone;
  std::unique_ptr<TuiScrollBarViewInfo> FViewInfo;
};
