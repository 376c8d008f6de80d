/*
 * Declares a bar control, the line window it can show during a drag, and the class that publishes
 * it. FMouseAction says whether a press is sizing the neighbour or clicking the hot zone, while
 * FMouseFlags separately says whether the button is held and the pointer is over the zone. The
 * proposed size, its upper limit and the size kept for later have fields of their own. Through
 * reference arguments, event handlers can refuse a resize, an opening or a closing, and can alter
 * the size in the first two.
 */
#pragma once
// TuiSplitter: a thin bar beside one aligned sibling, its Control, that resizes that control when
// dragged, either live or by moving a checkerboard line window and applying the size once at the
// release. It may carry a hot zone (HotZoneStyles.h): a small button in the middle of the bar that
// collapses the control and opens it again. Every paint is composed in a buffer bitmap first.
#include <memory>

#include "controls/framework/control/Control.h"
#include "controls/framework/popups/PopupWindow.h"

// Only pointers to the style appear in this header, so the forward declaration is enough; code
// that calls into a style or deletes one needs the full definition.
class TuiHotZoneStyle;

// The name list below follows the order of these enumerators, so a value added or moved here needs
// the same change there.
enum TuiSplitterAlign : Byte { salBottom, salLeft, salRight, salTop };
DECLARE_ENUM_NAMES(TuiSplitterAlign, "salBottom", "salLeft", "salRight", "salTop")

using TCanResizeEvent = std::function<void(TObject* Sender, Integer& NewSize, bool& Accept)>;
using TBeforeOpenHotZoneEvent = std::function<void(TObject* Sender, Integer& NewSize, bool& AllowOpen)>;
using TBeforeCloseHotZoneEvent = std::function<void(TObject* Sender, bool& AllowClose)>;

// The line window of a sizing without live resizing: its client area is filled with its brush.
class TuxSplitterDragImage : public TuiCustomDragImage {
  DECLARE_METACLASS(TuxSplitterDragImage, TuiCustomDragImage)
 public:
  TuxSplitterDragImage();

 protected:
  void Paint() override;
};

class TuiCustomSplitter : public TuiControl {
  DECLARE_METACLASS(TuiCustomSplitter, TuiControl)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TuiCustomSplitter(TComponent* AOwner);
  ~TuiCustomSplitter() override;

  TuiSplitterAlign GetAlignSplitter() const { return FAlignSplitter; }
  void SetAlignSplitter(TuiSplitterAlign Value);
  bool GetAllowHotZoneDrag() const { return FAllowHotZoneDrag; }
  void SetAllowHotZoneDrag(bool Value);
  bool GetAutoPosition() const { return FAutoPosition; }
  // The inline setters only store the value: they neither repaint nor resize, so a change shows no
  // effect until later code reads the field.
  void SetAutoPosition(bool Value) { FAutoPosition = Value; }
  bool GetAutoSnap() const { return FAutoSnap; }
  void SetAutoSnap(bool Value) { FAutoSnap = Value; }
  TControl* GetControl() const { return FControl; }
  void SetControl(TControl* Value);
  Integer GetDragThreshold() const { return FDragThreshold; }
  void SetDragThreshold(Integer Value) { FDragThreshold = Value; }
  TuiHotZoneStyle* GetHotZone() const { return FHotZone; }
  // The given style becomes the splitter's own; a different previous one is freed.
  void SetHotZone(TuiHotZoneStyle* Value);
  AnsiString GetHotZoneClassName() const;
  void SetHotZoneClassName(const AnsiString& Value);
  TClass HotZoneStyleClass() const { return FHotZoneStyleClass; }
  void SetHotZoneStyleClass(TClass AClass);
  bool GetInvertDirection() const { return FInvertDirection; }
  void SetInvertDirection(bool Value);
  Integer GetMinSize() const { return FMinSize; }
  void SetMinSize(Integer Value) { FMinSize = Value; }
  bool GetNativeBackground() const { return FNativeBackground; }
  void SetNativeBackground(bool Value);
  Integer GetPositionAfterOpen() const { return FPositionAfterOpen; }
  void SetPositionAfterOpen(Integer Value) { FPositionAfterOpen = Value; }
  bool GetResizeUpdate() const { return FResizeUpdate; }
  void SetResizeUpdate(bool Value) { FResizeUpdate = Value; }
  bool GetResizeIgnoreSnap() const { return FResizeIgnoreSnap; }
  void SetResizeIgnoreSnap(bool Value) { FResizeIgnoreSnap = Value; }

  // salBottom and salTop give a bar lying flat, moved along Y to change a height; the other two
  // values give an upright bar, moved along X to change a width.
  bool IsHorizontal() const { return FAlignSplitter == salBottom || FAlignSplitter == salTop; }
  // Open (0) or closed (1).
  Byte OpenState() const { return FState; }
  // Stays false during a hot-zone press, where FMouseAction is 2, so this does not tell whether
  // the mouse button is down.
  bool Sizing() const { return FMouseAction == 1; }
  Integer MaxSize() const { return FMaxSize; }
  Integer NewSize() const { return FNewSize; }
  Integer SavedSize() const { return FSavedSize; }
  // The splitter keeps ownership. The result is null while there is no line window, and a pointer
  // kept by the caller dangles once the window is destroyed.
  TuxSplitterDragImage* LineImage() const { return FLineImage.get(); }
  TWinControl* HookedControl() const { return FHookedControl; }
  bool IsPointInHotZone(Integer X, Integer Y);
  bool HotZoneHighlighted() const { return (FMouseFlags & 2) != 0; }
  // Needs both bits: flags of 3 count as pressed, but 1 (button held, pointer moved off the zone)
  // and 2 (pointer over it, no button) do not.
  bool HotZonePressed() const { return (FMouseFlags & 1) != 0 && (FMouseFlags & 2) != 0; }
  void OpenSplitter();
  void CloseSplitter();
  TControl* FindAdjacentControl();
  Integer GetMinimumSize();

  // The virtual operations, in their slot order.
  virtual bool DoEventCanResize(Integer& NewSize);
  // NewSize goes in and out, so after the call use the value left in the variable, not the one
  // that was passed.
  virtual bool CanResizeTo(Integer& NewSize);
  // The base version only asks for a repaint; an override that drops the Invalidate leaves the old
  // style on screen until something else repaints the bar.
  virtual void HotZoneStyleChanged() { Invalidate(); }
  virtual void DrawHotZone();
  virtual void StopSizing();
  virtual Integer GetSplitterMinSize();
  virtual Integer GetSplitterMaxSize();
  virtual void CreateHotZone();
  virtual void DestroyHotZone();
  virtual void DoEventBeforeOpen(Integer& NewSize, bool& AllowOpen);
  virtual void DoEventAfterOpen() { CallNotify(this, OnAfterOpen); }
  virtual void DoEventBeforeClose(bool& AllowClose);
  virtual void DoEventAfterClose() { CallNotify(this, OnAfterClose); }
  virtual void DoEventMoved() { CallNotify(this, OnMoved); }
  virtual Integer GetHotZoneArrowDirection();
  virtual bool UpdateHotZoneState(Integer X, Integer Y);

  TNotifyEvent HotZoneEvents;
  TNotifyEvent OnAfterClose;
  TNotifyEvent OnAfterOpen;
  TBeforeCloseHotZoneEvent OnBeforeClose;
  TBeforeOpenHotZoneEvent OnBeforeOpen;
  TCanResizeEvent OnCanResize;
  TNotifyEvent OnMoved;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  void LookAndFeelChangeHandler(TuiLookAndFeel* Sender, TuiLookAndFeelValues AChangedValues) override;
  // Refusing focus leaves it with the control that had it when the user starts a drag.
  bool ClickMayFocus() override { return false; }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  void CMMouseLeave(TMessage& M);
  void WMCancelMode(TMessage& M);
  // The empty body ends the handling here: nothing is passed on to the base class.
  void WMSetCursor(TMessage& M) {}
  bool HasSkinPainter() const;
  // The skin painter's bar (SplitterPainting.cpp).
  Integer SkinSplitterExtent();
  void PaintSkinSplitterBar(const TRect& R);
  Integer ControlSize() const;
  void StartSizing(Integer X, Integer Y);
  void EndMouseAction(Integer X, Integer Y);
  void CalculateMaxSize();
  // Both results come back through the reference arguments, ANewSize for the control and ASplit
  // for the bar's movement.
  void CalculateSplitSize(Integer X, Integer Y, bool AClip, Integer& ANewSize, Integer& ASplit);
  Integer GetControlMaxConstraint();
  void ApplySize();
  void SaveControlSize();
  void CheckSnap(Integer N);
  void UpdateSizeConstraints();
  TPoint LinePosition();
  void MoveLineImage();
  void FocusKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void ReleaseHookedControl();

  TWinControl* FHookedControl = nullptr;
  TuiSplitterAlign FAlignSplitter = salLeft;
  bool FAllowHotZoneDrag = true, FAutoPosition = true, FAutoSnap = false;
  // Not owned. The control can be destroyed before the splitter, which is what the Notification
  // override lets a component learn about.
  TControl* FControl = nullptr;
  std::unique_ptr<TuxSplitterDragImage> FLineImage;
  Integer FDragThreshold = 3;
  // Declared before FBufferCanvas on purpose of lifetime: members are destroyed in reverse order,
  // so the canvas goes before the bitmap.
  std::unique_ptr<TBitmap> FBufferBitmap;
  std::unique_ptr<TuiCanvas> FBufferCanvas;
  // Owned despite being a raw pointer, so unlike the line image and the buffers it is not freed by
  // its own destructor.
  TuiHotZoneStyle* FHotZone = nullptr;
  TPoint FHotZoneClickPoint{-1, -1};
  TClass FHotZoneStyleClass = nullptr;
  bool FInvertDirection = false;
  // The largest size of the control during a drag; never below 0.
  Integer FMaxSize = 0;
  Integer FMinSize = 30;
  Byte FMouseFlags = 0;  // bit 0 pressed, bit 1 over the hot zone
  bool FNativeBackground = true;
  Integer FNewSize = 30;
  // Starts at -1, which is no valid size, whereas the other size fields start at 0 or 30.
  Integer FOldSize = -1;
  Integer FPositionAfterOpen = 30;
  TKeyEvent FSavedKeyDown;
  bool FResizeIgnoreSnap = false, FResizeUpdate = false, FSavedParentShowHint = true, FSavedShowHint = false;
  Integer FSplit = 0;
  TPoint FMouseDownPoint{0, 0};
  TPoint FLastMousePoint{0, 0};
  Byte FMouseAction = 0;  // 0 none, 1 sizing, 2 hot-zone press
  Byte FState = 0;        // 0 open, 1 closed
  Integer FSavedSize = 30;
};

class TuiSplitter : public TuiCustomSplitter {
  DECLARE_METACLASS(TuiSplitter, TuiCustomSplitter)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiSplitter(TComponent* AOwner) : TuiCustomSplitter(AOwner) {}
  // Without a hot zone there is nothing to write to the form, so the property is skipped.
  bool IsHotZoneStored() const { return GetHotZone() != nullptr; }
};

void InitSplitterUnit();
void DoneSplitterUnit();
