#pragma once
// TuiControl: the base of the library's custom-painted window controls. Over the framework's custom
// control it adds its own canvas and look-and-feel, an optional painter border, two built-in scroll
// bars with a size grip (ControlScrollBars.cpp), the library's drag and drop (DragAndDrop.cpp),
// focus on click, the keys it wants for itself, context menus of any IuiPopupMenu, a mouse-capture
// object and font listeners. Its window procedure holds an object link for the whole call, so that a
// handler that frees the control ends the call instead of running on a dead object.
#include <memory>
#include <vector>

#include "controls/framework/canvas/Canvas.h"
#include "controls/framework/base/ControlSupport.h"
#include "controls/framework/lookandfeel/LookAndFeel.h"
#include "controls/framework/lookandfeel/LookAndFeelContainer.h"
#include "platform/forms/Memo.h"
#include "platform/forms/ScrollBar.h"

class TuiControlScrollBar;
class TuiSizeGrip;
class TuiDragAndDropObject;
class TuiDragImageList;

enum TuiBorderStyle : Byte { cbsNone, cbsSingle };
DECLARE_ENUM_NAMES(TuiBorderStyle, "cbsNone", "cbsSingle")
enum TuiDragAndDropState : Byte { ddsNone, ddsStarting, ddsInProcess };
enum TuiKey { kAll, kArrows, kChars, kTab };
using TuiKeys = Set<TuiKey>;
enum TuiMouseButtonIndex : Byte { uiLeftButton, uiRightButton, uiMiddleButton };

// Told when the control's font changes.
class IuiFontListener {
 public:
  virtual ~IuiFontListener() = default;
  virtual void Changed(TObject* Sender, TFont* AFont) = 0;
};

// The pending data of a built-in scroll bar: filled by SetScrollBarInfo, applied by RefreshScrollBars.
struct TuiControlScrollBarData {
  Integer Min = 0, Max = 100, Position = 0, PageSize = 0;
  Word SmallChange = 1, LargeChange = 1;
  bool Enabled = true, Visible = false, ShowAllowed = false, HideAllowed = true;
};

using TuiContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

// The private message that makes the control re-read the system's scroll-bar metrics.
inline constexpr UINT UIM_METRICSCHANGED = WM_APP + 101;

class TuiControl : public TCustomControl, public IuiChildComponentHost, public IuiLookAndFeelContainer {
  DECLARE_METACLASS(TuiControl, TCustomControl)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TuiControl(TComponent* AOwner);
  ~TuiControl() override;
  void BeforeDestruction();

  TuiCanvas* UiCanvas() const { return FCanvas.get(); }
  TuiLookAndFeel* LookAndFeel() const { return FLookAndFeel.get(); }
  TuiBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TuiBorderStyle Value);
  TuiKeys GetWantedKeys() const { return FKeys; }
  void SetWantedKeys(TuiKeys Value) { FKeys = Value; }
  bool FocusOnClick() const { return FFocusOnClick; }
  void SetFocusOnClick(bool Value) { FFocusOnClick = Value; }
  TScrollStyle GetScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  // Neither a TPopupMenu nor an IuiPopupMenu is taken as nil.
  void SetPopupMenu(TComponent* Value);
  TObject* MouseCaptureObject() const { return FMouseCaptureObject; }
  void SetMouseCaptureObject(TObject* AObject);
  TPoint MouseDownPos() const { return FMouseDownPos; }
  bool MouseButtonPressed() const { return FMouseButtonPressed; }
  // The last press asked for the focus and did not get it (the control left refused it): it went no
  // further, and is no press of anything the control shows.
  bool MouseDownRefused() const { return FMouseDownRefused; }
  TCursor DefaultCursor() const { return FDefaultCursor; }

  void AddFontListener(IuiFontListener* AListener);
  void RemoveFontListener(IuiFontListener* AListener);

  // The library's drag and drop.
  TuiDragAndDropState DragAndDropState() const { return FDragAndDropState; }
  void SetDragAndDropState(TuiDragAndDropState AState);
  TuiDragAndDropObject* GetDragAndDropObject();
  bool HasDragAndDropObject() const { return FDragAndDropObject != nullptr; }
  void FinishDragAndDrop(bool Accepted);

  bool IsMenuShortCut(TWMKey& Key);
  void InvalidateRect(const TRect& R, bool AEraseBackground);
  bool BeingLoaded() const;
  bool HorzScrollBarShown() const;
  bool VertScrollBarShown() const;
  TuiControlScrollBar* HScrollBar() const { return FHScrollBar; }
  TuiControlScrollBar* VScrollBar() const { return FVScrollBar; }
  TuiSizeGrip* SizeGrip() const { return FSizeGrip; }
  void ScrollContent(TuiDirection ADirection);
  void SetScrollBarInfo(TScrollBarKind AKind, Integer AMin, Integer AMax, Integer AStep, Integer APage,
                        Integer APos, bool AShowAllowed, bool AHideAllowed);

  // The virtual operations, in their slot order.
  virtual bool ShowContextMenuAt(TComponent* AMenu, Integer X, Integer Y);
  // At design time, unless this control or a parent is loading, writing or going.
  virtual void NotifyDesignerOfChange();
  virtual void ParentBackgroundChanged() {}
  virtual void AfterButtonDownMessage(TuiMouseButtonIndex AButton, Integer X, Integer Y);
  virtual bool DesignTimeAutoDragAllowed(Integer X, Integer Y, TShiftState Shift) { return true; }
  virtual void MouseDownFinished(TMouseButton AButton, TShiftState Shift, Integer X, Integer Y) {}
  virtual void RaiseOwnScrollParts();
  virtual void EndMouseOperations();
  virtual bool ClickMayFocus();
  virtual bool ClickMayFocusAt(Integer X, Integer Y) { return ClickMayFocus(); }
  virtual bool FocusOnChildClick(TControl* AChild) { return ClickMayFocus(); }
  virtual Integer GetBorderSize();
  virtual void GetBounds(TRect& R);
  virtual void GetClientBounds(TRect& R);
  virtual TCursor GetCurrentCursor(Integer X, Integer Y) { return FDefaultCursor; }
  virtual bool InDesignMode() const { return ComponentState().Contains(TComponentStateFlag::csDesigning); }
  virtual bool HoldsFocus() { return Focused(); }
  virtual Integer WheelScrollKind();
  virtual bool HasOwnBackground() { return false; }
  virtual void SetUpScrollBars() { SetScrollBarsParent(); }
  virtual bool IsOwnScrollPart(TControl* AControl) const;
  virtual TuiLookAndFeel* EffectiveLookAndFeel() { return FLookAndFeel.get(); }
  TuiLookAndFeel* GetLookAndFeel() override { return EffectiveLookAndFeel(); }
  virtual TuiLookAndFeelPainterClass GetPainter() { return FLookAndFeel->GetPainter(); }
  virtual void LookAndFeelChangeHandler(TuiLookAndFeel* Sender, TuiLookAndFeelValues AChangedValues) {}
  virtual bool ContentScrollAllowed(TuiDirection ADirection) { return false; }
  virtual void HorzScrollBarRect(TRect& R);
  virtual void GripSquareRect(TRect& R);
  virtual void VertScrollBarRect(TRect& R);
  virtual void PrepareScrollBarParams() {}
  virtual bool ScrollBarMayHide(TScrollBarKind AKind) { return false; }
  virtual bool HasScrollBars() { return true; }
  virtual bool ScrollBarsStayOnTop() { return !InDesignMode(); }
  virtual void Scroll(TScrollBarKind AScrollBarKind, TScrollCode AScrollCode, Integer& AScrollPos) {}
  virtual void PlaceOwnScrollParts();
  virtual void RefreshOwnScrollPartsState();
  virtual void RefreshScrollBars();
  virtual TClass DragObjectClass();
  virtual void PaintDragPicture(TuiCanvas* ACanvas, const TRect& R) {}
  virtual TClass DragPictureListClass();
  virtual void DragPictureSize(TSize& ASize) { ASize = TSize{0, 0}; }
  virtual bool DragCopies();
  virtual bool HasDragPictures() { return false; }
  virtual void PrepareDragPictures(TuiDragImageList* AImages);
  virtual bool CanTakeFocus();
  virtual bool InDragStartZone(Integer X, Integer Y);

  // The dynamic operations.
  virtual void DoColorChanged() {}
  virtual void VisibleChanged() {}
  void AddChildComponent(TuiControlChildComponent* AComponent) override { AComponent->AssignControl(this); }
  void RemoveChildComponent(TuiControlChildComponent* AComponent) override { AComponent->AssignControl(nullptr); }
  virtual bool AllowMouseDownWithoutFocus() { return false; }
  virtual bool MayFocus() { return true; }
  virtual void BoundsChanged() { RefreshScrollBars(); }
  virtual bool CanDrag(Integer X, Integer Y) { return FDragAndDropState == ddsNone; }
  virtual void CursorChanged() { FDefaultCursor = GetCursor(); }
  virtual void CancelMouseOperations();
  virtual void FocusChanged() { CallNotify(this, OnFocusChanged); }
  virtual void DoFontChanged();
  virtual bool GetDesignHitTest(Integer X, Integer Y, TShiftState Shift);
  virtual void MouseEnter(TControl* AControl) { CallNotify(AControl, OnMouseEnter); }
  virtual void MouseLeave(TControl* AControl) { CallNotify(AControl, OnMouseLeave); }
  virtual void TextChanged() {}
  virtual void DragAndDrop(const TPoint& P, bool& Accepted);
  virtual void EndDragAndDrop(bool Accepted);
  virtual bool StartDragAndDrop(const TPoint& P) { return false; }
  virtual void BeginDragAndDrop();
  virtual bool AcceptDragObject(TDragObject* ADragObject) { return true; }
  virtual TClass GetDragObjectClass();
  // The framework drag's images: the control's pictures, null without any.
  TuiDragImageList* GetDragImages();

  void WndProc(TMessage& Message) override;
  void DoStartDrag(TDragObject*& DragObject) override;
  void DoEndDrag(TObject* Target, int X, int Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  TNotifyEvent OnFocusChanged;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TuiContextPopupEvent OnContextPopup;
  // Set by a descendant that draws into a part of its window only.
  TRect ExplicitBounds{};

 protected:
  // Starts on: a look-and-feel control shows its parent behind it unless told otherwise.
  bool DefaultParentBackground() const override { return true; }
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWindowHandle() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  void Resize() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  virtual void DoContextPopup(const TPoint& MousePos, bool& Handled);
  bool CreatingWindow() const { return FCreatingWindow; }
  // The painter's border (ControlPainting.cpp).
  Integer PainterBorderThickness();
  void PaintPainterBorder(const TRect& R);

 private:
  friend class TuiControlScrollBar;
  // Scroll bars (ControlScrollBars.cpp).
  void CreateScrollBars();
  void DestroyScrollBars();
  void CheckScrollBarsCreation();
  void SetScrollBarsParent();
  void CalculateScrollBarsParams();
  void ScrollBarScroll(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
  void ScrollContentWithMouse();
  // Messages.
  void WMPaint(TMessage& M);
  void WMEraseBkgnd(TMessage& M);
  void WMNCCalcSize(TMessage& M);
  void WMSetCursor(TMessage& M);
  void WMContextMenu(TMessage& M);
  void WMCancelMode(TMessage& M);
  void WMGetDlgCode(TMessage& M);
  void CNKeyDown(TMessage& M);
  void CNSysKeyDown(TMessage& M);
  void CMColorChanged(TMessage& M);
  void CMCursorChanged(TMessage& M);
  void CMFontChanged(TMessage& M);
  void CMMouseEnter(TMessage& M);
  void CMMouseLeave(TMessage& M);
  void CMTextChanged(TMessage& M);
  void CMVisibleChanged(TMessage& M);
  void CMDesignHitTest(TMessage& M);
  void UIMMetricsChanged(TMessage& M);

  TuiBorderStyle FBorderStyle = cbsNone;
  bool FCalculatingScrollBarParams = false;
  std::unique_ptr<TuiCanvas> FCanvas;
  bool FCreatingWindow = false;
  TCursor FDefaultCursor = crDefault;
  TuiDragAndDropObject* FDragAndDropObject = nullptr;
  TCursor FCursorBeforeDragAndDrop = crDefault;
  TuiDragAndDropState FDragAndDropState = ddsNone;
  TuiDragImageList* FDragImages = nullptr;
  bool FFinishingDragAndDrop = false;
  bool FFocusOnClick = true;
  std::vector<IuiFontListener*> FFontListeners;
  TuiControlScrollBar* FHScrollBar = nullptr;
  bool FInitialHScrollBarVisible = false, FInitialVScrollBarVisible = false, FInitialSettingOfScrollBars = false;
  TuiKeys FKeys;
  std::unique_ptr<TuiLookAndFeel> FLookAndFeel;
  bool FMouseButtonPressed = false;
  bool FMouseDownRefused = false;
  TObject* FMouseCaptureObject = nullptr;
  TPoint FMouseDownPos{-1, -1};
  TScrollStyle FScrollBars = ssBoth;
  TuiSizeGrip* FSizeGrip = nullptr;
  bool FUpdatingScrollBars = false;
  TuiControlScrollBar* FVScrollBar = nullptr;
  bool FLastParentBackground = true;
};

// The settings controller's hidden window while a control with scroll bars exists (null otherwise).
HWND uiSettingsControllerWindow();
