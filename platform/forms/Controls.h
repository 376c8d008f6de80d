#pragma once
// The control hierarchy. TControl: a rectangle inside a parent with the mouse, colour, font,
// hint and alignment behaviour shared by all; it receives messages through WindowProc, which
// dispatches them by number to the message handlers of its class chain. TWinControl owns a window
// of the window layer and holds child controls, the tab order and the focus logic.
// TCustomControl adds a canvas and Paint; TGraphicControl is drawn on its parent's window.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/forms/Canvas.h"
#include "platform/forms/Messages.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/rtl/Component.h"
#include "platform/ui/HostInput.h"

class TWinControl;
class TCustomForm;
class TDragObject;
class TBasicAction;
class TControlActionLink;

enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
DECLARE_ENUM_NAMES(TShiftStateFlag, "ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble")
using TShiftState = Set<TShiftStateFlag>;
// The mouse buttons are the window layer's.
constexpr TMouseButton mbLeft = TMouseButton::Left;
constexpr TMouseButton mbRight = TMouseButton::Right;
constexpr TMouseButton mbMiddle = TMouseButton::Middle;
DECLARE_ENUM_NAMES(TMouseButton, "mbLeft", "mbRight", "mbMiddle")
// From the MK_* flags of a mouse message.
TShiftState KeysToShiftState(WPARAM Keys);
// From the keyboard state and the key data of a key message.
TShiftState KeyDataToShiftState(LPARAM KeyData);

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
DECLARE_ENUM_NAMES(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient")
enum TDragMode { dmManual, dmAutomatic };
DECLARE_ENUM_NAMES(TDragMode, "dmManual", "dmAutomatic")
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
// Docking does not exist on this platform; a control keeps the kind its description gives.
enum TDragKind { dkDrag, dkDock };
DECLARE_ENUM_NAMES(TDragKind, "dkDrag", "dkDock")
// What ChangeScale scales: while loading only what the description set, afterwards everything.
enum TScalingFlag { sfLeft, sfTop, sfWidth, sfHeight, sfFont };
using TScalingFlags = Set<TScalingFlag>;
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;

enum TAnchorKind { akLeft, akTop, akRight, akBottom };
DECLARE_ENUM_NAMES(TAnchorKind, "akLeft", "akTop", "akRight", "akBottom")
using TAnchors = Set<TAnchorKind>;

using TCursor = Integer;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSize = -22,
                  crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10,
                  crHourGlass = -11, crDrag = -12, crNoDrop = -13, crHSplit = -14, crVSplit = -15,
                  crMultiDrag = -16, crSQLWait = -17, crNo = -18, crAppStart = -19, crHelp = -20,
                  crHandPoint = -21, crSizeAll = -22;
const TIdentMap& CursorIdents();

enum TControlStyleFlag {
  csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption, csOpaque,
  csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable, csNoStdEvents,
  csDisplayDragImage, csReflector, csActionClient, csMenuEvents
};
using TControlStyle = Set<TControlStyleFlag>;
enum TControlStateFlag {
  csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing, csCreating,
  csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking, csRecreating
};
using TControlState = Set<TControlStateFlag>;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TWndMethod = std::function<void(TMessage& Message)>;

// Minimum and maximum size of a control; 0 means no limit.
class TSizeConstraints : public TPersistent {
  DECLARE_METACLASS(TSizeConstraints, TPersistent)
  DECLARE_PUBLISHED_TABLE
 public:
  void Assign(TPersistent* Source) override;
  Integer GetMaxHeight() const { return FMaxHeight; }
  Integer GetMaxWidth() const { return FMaxWidth; }
  Integer GetMinHeight() const { return FMinHeight; }
  Integer GetMinWidth() const { return FMinWidth; }
  void SetMaxHeight(Integer Value);
  void SetMaxWidth(Integer Value);
  void SetMinHeight(Integer Value);
  void SetMinWidth(Integer Value);
  TNotifyEvent OnChange;

 private:
  void Changed();
  Integer FMaxHeight = 0, FMaxWidth = 0, FMinHeight = 0, FMinWidth = 0;
};

// Room kept free around a control that aligns with margins (the chart library has a TMargins of
// its own).
class TControlMargins : public TPersistent {
  DECLARE_METACLASS(TControlMargins, TPersistent)
  DECLARE_PUBLISHED_TABLE
 public:
  void Assign(TPersistent* Source) override;
  Integer GetLeft() const { return FLeft; }
  Integer GetTop() const { return FTop; }
  Integer GetRight() const { return FRight; }
  Integer GetBottom() const { return FBottom; }
  void SetLeft(Integer Value) { Set(FLeft, Value); }
  void SetTop(Integer Value) { Set(FTop, Value); }
  void SetRight(Integer Value) { Set(FRight, Value); }
  void SetBottom(Integer Value) { Set(FBottom, Value); }
  void SetMargins(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom);
  TNotifyEvent OnChange;

 private:
  void Set(Integer& Field, Integer Value);
  Integer FLeft = 3, FTop = 3, FRight = 3, FBottom = 3;
};

class TControl : public TComponent {
  DECLARE_METACLASS(TControl, TComponent)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // Sends a message straight to WindowProc; returns its result.
  LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
  // Replaceable: by default WndProc.
  TWndMethod WindowProc;
  virtual void WndProc(TMessage& Message);
  void DefaultHandler(void* Message) override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }

  Integer GetLeft() const { return FLeft; }
  Integer GetTop() const { return FTop; }
  Integer GetWidth() const { return FWidth; }
  Integer GetHeight() const { return FHeight; }
  void SetLeft(Integer Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(Integer Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(Integer Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(Integer Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.left, R.top, R.right - R.left, R.bottom - R.top); }
  virtual TRect GetClientRect();
  Integer ClientWidth() { return GetClientRect().right; }
  Integer ClientHeight() { return GetClientRect().bottom; }
  virtual void SetClientSize(Integer AWidth, Integer AHeight);
  void SetClientWidth(Integer Value) { SetClientSize(Value, ClientHeight()); }
  void SetClientHeight(Integer Value) { SetClientSize(ClientWidth(), Value); }
  virtual TPoint ClientOrigin();
  TPoint ClientToScreen(const TPoint& P);
  TPoint ScreenToClient(const TPoint& P);

  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  virtual bool Showing() const;
  bool GetEnabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);

  TAlign GetAlign() const { return FAlign; }
  void SetAlign(TAlign Value);
  TAnchors GetAnchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);
  TSizeConstraints* Constraints() const { return FConstraints.get(); }
  // When set, alignment keeps the margins free between the control and its neighbours.
  bool GetAlignWithMargins() const { return FAlignWithMargins; }
  void SetAlignWithMargins(bool Value);
  TControlMargins* Margins() const { return FMargins.get(); }

  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  bool GetParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  bool GetParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  TCursor GetCursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  AnsiString GetHint() const { return FHint; }
  void SetHint(AnsiString Value) { FHint = std::move(Value); }
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool GetParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);
  // The popup menu slot: any component the menu layer gives; it is told when that goes away.
  TComponent* GetPopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TComponent* Value);

  // A window's text is the window's own (a standard control may change it); FText keeps it
  // while there is no window.
  AnsiString GetText() const;
  void SetText(const AnsiString& Value);
  AnsiString Caption() const { return GetText(); }
  void SetCaption(const AnsiString& Value) { SetText(Value); }

  // The action the control offers: the control shows its caption and enabled state, a click
  // without an OnClick of the control's own runs it. Null drops the link.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* Value);

  TControlStyle ControlStyle;
  TControlState ControlState;

  virtual void Invalidate();
  virtual void Update();
  virtual void Repaint();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();
  // Above (TopMost) or below its siblings: graphic controls among the graphic ones, windowed controls
  // among the windowed ones.
  void SetZOrder(bool TopMost);

  virtual void Click();
  virtual void DblClick();

  // The framework's drag and drop (DragDrop.cpp): a press on a dmAutomatic control starts it once
  // the mouse moved past the threshold; targets hear DragOver and DragDrop, the source EndDrag.
  TDragMode GetDragMode() const { return FDragMode; }
  void SetDragMode(TDragMode Value) { FDragMode = Value; }
  TDragKind GetDragKind() const { return FDragKind; }
  void SetDragKind(TDragKind Value) { FDragKind = Value; }
  // Scales position and size by M / D, and a font of the control's own; a form read at another
  // pixels-per-inch calls it for its controls.
  virtual void ChangeScale(Integer M, Integer D);
  TScalingFlags ScalingFlags() const;
  // Threshold -1: the mouse object's.
  void BeginDrag(bool Immediate, Integer Threshold = -1);
  void EndDrag(bool Drop);
  bool Dragging() const;
  virtual void DoStartDrag(TDragObject*& DragObject);
  virtual void DoEndDrag(TObject* Target, int X, int Y);
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DragDrop(TObject* Source, int X, int Y);
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TStartDragEvent OnStartDrag;
  TEndDragEvent OnEndDrag;

  // A button, check box or radio button clicked by the user (the mouse released on it, Space, an
  // arrow key that checks a radio button) may be freed by its own OnClick: the code after asks
  // whether it is still there. A click a program makes (Click, SetChecked) comes back to that
  // program with the control, and no handler may free the control's form or parent. A control
  // double-clicked by the user may be freed by its OnDblClick; the mouse events free their control
  // only where its class says so.
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TMouseWheelEvent OnMouseWheel;
  TNotifyEvent OnResize;

 protected:
  friend class TWinControl;
  void Inherited(TClass From, TMessage& Message) { InheritedDispatch(From, &Message); }
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void SetParentComponent(TComponent* Value) override;
  // Takes the action's values once more, each only where the control still has its default.
  void Loaded() override;
  // The action changed (or was just assigned): the control takes its caption and enabled state;
  // with CheckDefaults only where the control still shows its default (an empty caption or its
  // name, enabled).
  virtual void ActionChange(TObject* Sender, bool CheckDefaults);
  // The link class made for a new action (a TControlActionLink class).
  virtual TClass GetActionLinkClass();
  TControlActionLink* ActionLink() const { return FActionLink.get(); }
  // What the action gives is not written with the control.
  bool IsCaptionStored();
  bool IsEnabledStored();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  // One call per whole notch that OnMouseWheel left unhandled (partial deltas add up across calls).
  virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) { return false; }
  virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) { return false; }
  virtual void Resize();
  virtual void ConstrainedResize(Integer& AWidth, Integer& AHeight);
  virtual void RequestAlign();
  // The system palette changed; Foreground: the control's form is about to take it. True when the
  // control realised a palette of its own (no control here has one).
  virtual bool PaletteChanged(bool Foreground);
  void UpdateAnchorRules();
  void InvalidateControl(bool IsVisible, bool IsOpaque);
  bool IsColorStored() const { return !FParentColor; }
  bool IsFontStored() const { return !FParentFont; }
  bool IsShowHintStored() const { return !FParentShowHint; }

  Integer FWheelAccumulator = 0;
  TWinControl* FParent = nullptr;
  Integer FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  TAlign FAlign = alNone;
  TAnchors FAnchors{akLeft, akTop};
  std::unique_ptr<TSizeConstraints> FConstraints;
  std::unique_ptr<TControlMargins> FMargins;
  bool FAlignWithMargins = false;
  TColor FColor = clWindow;
  bool FParentColor = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  TCursor FCursor = crDefault;
  TDragMode FDragMode = dmManual;
  TDragKind FDragKind = dkDrag;
  AnsiString FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TComponent* FPopupMenu = nullptr;
  AnsiString FText;
  // Set while the parent positions the control, so the move does not become the anchor origin.
  bool FAnchorMove = false;
  // The bounds and parent client size the anchors keep their distances from.
  TRect FAnchorOrigin{};
  TPoint FOriginalParentSize{};
  bool FAnchorValid = false;

 private:
  void WMLButtonDown(TMessage& M);
  void WMRButtonDown(TMessage& M);
  void WMMButtonDown(TMessage& M);
  void WMLButtonDblClk(TMessage& M);
  void WMRButtonDblClk(TMessage& M);
  void WMMButtonDblClk(TMessage& M);
  void WMLButtonUp(TMessage& M);
  void WMRButtonUp(TMessage& M);
  void WMMButtonUp(TMessage& M);
  void WMMouseMove(TMessage& M);
  void WMMouseWheel(TMessage& M);
  void WMCancelMode(TMessage& M);
  void CMVisibleChanged(TMessage& M);
  void CMEnabledChanged(TMessage& M);
  void CMFontChanged(TMessage& M);
  void CMColorChanged(TMessage& M);
  void CMParentFontChanged(TMessage& M);
  void CMParentColorChanged(TMessage& M);
  void CMParentShowHintChanged(TMessage& M);
  void CMHitTest(TMessage& M);
  void CMMouseEnter(TMessage& M);
  void CMMouseLeave(TMessage& M);
  void WMSetText(TMessage& M);
  void WMGetText(TMessage& M);
  void WMGetTextLength(TMessage& M);
  void DoMouseDown(TMessage& M, TMouseButton Button, TShiftState Shift);
  void DoMouseUp(TMessage& M, TMouseButton Button);
  void FontChanged(TObject* Sender);
  void DoActionChange(TObject* Sender);
  bool FSettingParentFont = false;
  std::unique_ptr<TControlActionLink> FActionLink;
};

struct TCreateParams {
  AnsiString Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = nullptr;
  void* Param = nullptr;
  WNDCLASSEX WindowClass;
  AnsiString WinClassName;
};

class TWinControl : public TControl {
  DECLARE_METACLASS(TWinControl, TControl)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  void WndProc(TMessage& Message) override;
  void DefaultHandler(void* Message) override;

  // Painted into a bitmap first and copied to the window in one go, so that a repaint never shows
  // half-drawn states.
  bool GetDoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
  // Runs WindowProc for a message of the window layer; an exception that escapes goes to the
  // application's exception handling, that of a paint once the paint is over (PaintFailed).
  void MainWndProc(TMessage& Message);
  // For the window procedure: the window made for this control, and its end.
  void AttachHandle(HWND Wnd);
  void DetachHandle();
  // Top-level windows (forms) are shown without a parent.
  virtual bool IsTopLevel() const { return false; }

  HWND Handle();
  HWND WindowHandle() const { return FHandle; }
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  // The window a parentless control is created inside (for windows of other code).
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND Value);
  void RecreateWnd();

  // Children: all of them, and windowed ones first in the tab order list.
  Integer ControlCount() const { return static_cast<Integer>(FControls.size() + FWinControls.size()); }
  TControl* Controls(Integer Index) const;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(TControl* Control) const;
  TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls = false);
  // Sends the message to every child; stops at the first that answers (non-zero Result).
  void Broadcast(TMessage& Message);
  void NotifyControls(UINT Msg);

  // The children first, then the control itself, with aligning held meanwhile.
  void ChangeScale(Integer M, Integer D) override;

  void DisableAlign();
  void EnableAlign();
  void Realign();
  bool AlignDisabled() const { return FAlignLevel != 0; }

  Integer GetTabOrder() const;
  void SetTabOrder(Integer Value);
  bool GetTabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  // The controls under this one in tab order: each child in its parent's tab order followed by its
  // own, less those a child stands in for (StandsInForParent), and with a control that stands in
  // for one above it (TabStandIn) at that one's place instead of its own (TabOrder.cpp).
  std::vector<TWinControl*> GetTabOrderList();
  void GetTabOrderList(std::vector<TWinControl*>& AList);
  // The next (or previous) control in tab order after CurControl, round past the end, CurControl
  // itself last; looks at the controls it passes only.
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent);
  // The controls every tab order walk has looked at so far; tests count it where its growth matters.
  static std::uint64_t TabWork();
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  void SelectFirst();

  virtual bool CanFocus();
  virtual bool Focused();
  virtual void SetFocus();
  bool Showing() const override { return FShowing; }
  void UpdateShowing();

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  TRect GetClientRect() override;
  TPoint ClientOrigin() override;
  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  void PaintTo(HDC DC, int X, int Y);

  TBrush* Brush() const { return FBrush.get(); }
  // The 3-D look flag; a control with ParentCtl3D follows its parent's (WinControlCtl3D.cpp).
  bool GetCtl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value);
  bool GetParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool Value);
  // A margin inside the window's frame, outside its client area, in the control's colour
  // (WinControlBorder.cpp); forms and tab sheets publish it.
  Integer GetBorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(Integer Value);
  // Whether the control shows its parent's background behind it. Only natively (theme) drawn
  // controls read it; the classic look paints the control's own colour either way.
  bool GetParentBackground() const { return FParentBackground; }
  void SetParentBackground(bool Value);

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;

 protected:
  friend class TControl;
  friend class TCustomForm;
  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& Params);
  // Builds on a registered window class (a standard control): its procedure becomes the default
  // handler, its class style and cursor the new class's.
  void CreateSubClass(TCreateParams& Params, const char* ControlClassName);
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  void CreateHandle();
  void DestroyHandle();
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  virtual void AdjustClientRect(TRect& Rect) {}
  void AlignControl(TControl* AControl);
  // Asks the children, topmost first; in the foreground the first that realises a palette ends it.
  bool PaletteChanged(bool Foreground) override;
  virtual void PaintWindow(HDC DC) {}
  void PaintHandler(TMessage& Message);
  void PaintBuffered(TMessage& Message, bool Native);
  void PaintControls(HDC DC, TControl* First);
  virtual bool DoKeyDown(TMessage& Message);
  virtual bool DoKeyUp(TMessage& Message);
  virtual bool DoKeyPress(TMessage& Message);
  virtual void KeyDown(Word& Key, TShiftState Shift);
  virtual void KeyUp(Word& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  virtual void DoEnter();
  virtual void DoExit();
  void Loaded() override;
  void SetChildOrder(TComponent* Child, Integer Order) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  TClass GetActionLinkClass() override;
  // The window bounds after the window layer moved or sized the window.
  void UpdateBounds();
  void FixupTabList();
  // True while this control stands in for its parent in the tab order: the parent leaves it (an
  // in-place editor, shown, for its host).
  virtual bool StandsInForParent() { return false; }
  // A control under this one that takes this one's place in the tab order, leaving its own; null
  // for none (a container's inner control while it has the focus).
  virtual TWinControl* TabStandIn() { return nullptr; }

  HWND FHandle = nullptr;
  HWND FParentWindow = nullptr;
  WNDPROC FDefWndProc = nullptr;
  bool FShowing = false;
  bool FDoubleBuffered = false;
  bool FPaintFailed = false;  // its last paint failed, and that was told (MainWndProc)
  // Double-buffered painting's bitmap, kept between paints.
  TGdiObject<HBITMAP> FPaintBuffer;
  int FPaintBufferWidth = 0, FPaintBufferHeight = 0;
  bool FTabStop = false;
  Integer FTabOrder = -1;
  std::unique_ptr<TBrush> FBrush;
  std::vector<TControl*> FControls;      // graphic children, bottom to top
  std::vector<TWinControl*> FWinControls;  // windowed children, bottom to top
  std::vector<TWinControl*> FTabList;
  Integer FAlignLevel = 0;
  // A child has had an alignment or anchors of its own: until then aligning places nothing, and a
  // parent of thousands of plain children does not look at them all on each one added or removed.
  bool FChildrenAlign = false;
  void NoteChildAlign(const TControl* AControl);
  // The tab order walk (TabOrder.cpp).
  Integer TabListIndex() const;
  void RemoveFromTabList(TWinControl* AControl);
  TWinControl* TabTreeNext(TWinControl* AControl) const;
  TWinControl* TabTreePrevious(TWinControl* AControl) const;
  TWinControl* TabTreeLast() const;
  static bool LeftOutOfTabOrder(TWinControl* AControl);
  static TWinControl* TabStandInOf(TWinControl* AControl);
  TWinControl* TabPlaceAbove(TWinControl* AControl) const;
  TWinControl* AtTabPlace(TWinControl* Place) const;
  TWinControl* TabPlaceOf(TWinControl* AControl) const;

 public:
  // The children every parent's aligning has looked at so far; tests count it where its growth matters.
  static std::uint64_t AlignWork();

 protected:
  bool FSettingBounds = false;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  bool FParentBackground = false;
  // The class's own starting value, which is not written with the control.
  virtual bool DefaultParentBackground() const { return false; }
  bool IsParentBackgroundStored() const { return FParentBackground != DefaultParentBackground(); }

 private:
  void WMPaint(TMessage& M);
  void WMEraseBkgnd(TMessage& M);
  void WMSize(TMessage& M);
  void WMWindowPosChanged(TMessage& M);
  void WMSetCursor(TMessage& M);
  void WMKeyDown(TMessage& M);
  void WMKeyUp(TMessage& M);
  void WMChar(TMessage& M);
  void CNKeyDown(TMessage& M);
  void CNChar(TMessage& M);
  void CNSysChar(TMessage& M);
  void CMChildKey(TMessage& M);
  void CMDialogKey(TMessage& M);
  void CMDialogChar(TMessage& M);
  void CMEnter(TMessage& M);
  void CMExit(TMessage& M);
  void CMFocusChanged(TMessage& M);
  void CMShowingChanged(TMessage& M);
  void CMVisibleChanged(TMessage& M);
  void CMEnabledChanged(TMessage& M);
  void CMColorChanged(TMessage& M);
  void CMFontChanged(TMessage& M);
  void CMShowHintChanged(TMessage& M);
  void CMCtl3DChanged(TMessage& M);
  void CMParentCtl3DChanged(TMessage& M);
  void CMRecreateWnd(TMessage& M);
  void WMSysColorChange(TMessage& M);
  void CMSysColorChange(TMessage& M);
  void WMSettingChange(TMessage& M);
  void CMWinIniChange(TMessage& M);
  // Notifications of a child window go back to its control as CN_* (WinControlReflect.cpp).
  void WMReflect(TMessage& M);
  void CNCtlColor(TMessage& M);
  // Shows the popup menu of the control under the mouse, else of this one (ContextMenu.cpp).
  void WMContextMenu(TMessage& M);
  void WMNCCalcSize(TMessage& M);
  void WMNCPaint(TMessage& M);
  Integer FBorderWidth = 0;
  bool IsMenuKey(TMessage& M);

 protected:
  // A mouse message over a graphic child control is passed to that child: true when it was.
  bool IsControlMouseMsg(TMessage& M);
};

// A canvas over a control: the control's window DC, or for a graphic control the parent's DC
// moved to the control's origin and clipped to it.
class TControlCanvas : public TCanvas {
  DECLARE_METACLASS(TControlCanvas, TCanvas)
 public:
  TControlCanvas() = default;
  ~TControlCanvas() override;
  TControl* Control() const { return FControl; }
  void SetControl(TControl* Value);
  void FreeHandle();
  // Draws through `Paint` on a DC the canvas borrows for the call (a WM_PAINT DC): locked, and
  // handed back even when painting raises.
  void PaintOn(HDC DC, const std::function<void()>& Paint);

 protected:
  void CreateHandle() override;

 private:
  TControl* FControl = nullptr;
  HDC FDeviceContext = nullptr;
  HWND FWindowHandle = nullptr;
};

class TCustomControl : public TWinControl {
  DECLARE_METACLASS(TCustomControl, TWinControl)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }
  TNotifyEvent OnPaint;

 protected:
  virtual void Paint();
  void PaintWindow(HDC DC) override;
  void DestroyWnd() override;

 private:
  void WMPaint(TMessage& M);
  std::unique_ptr<TControlCanvas> FCanvas;
};

class TGraphicControl : public TControl {
  DECLARE_METACLASS(TGraphicControl, TControl)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  virtual void Paint() {}
  TControlCanvas* ControlCanvas() const { return FCanvas.get(); }

 private:
  void WMPaint(TMessage& M);
  std::unique_ptr<TControlCanvas> FCanvas;
};

// The control of a window made by this framework, or null.
TWinControl* FindControl(HWND Handle);
// The control under a screen point (the windowed one, then a graphic child at the point).
TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled);
// The form a control sits on, or null.
TCustomForm* GetParentForm(TControl* Control);
// The control that has the mouse captured (a graphic control captures through its parent).
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
// The control the mouse was last over (CM_MOUSEENTER was sent to it).
TControl* MouseControl();
void SetMouseControl(TControl* Control);

// Shortcuts: a key code with scShift/scCtrl/scAlt.
using TShortCut = Word;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;
TShortCut ShortCut(Word Key, TShiftState Shift);
TShortCut ShortCutFromMessage(const TWMKey& Message);
