#pragma once
// What the library's controls share: small window and input routines, the hidden utility and
// timer windows, TuiTimer (no window of its own), mouse tracking that reports the mouse leaving
// even when no message says so, components living as children of a control, and the unit's
// start-up (the library's cursors).
#include <memory>

#include "controls/framework/base/RegisteredClasses.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Messages.h"

// An object that owns one hidden window; its procedure passes everything to the default one.
class TuiMessageWindow : public TObject {
  DECLARE_METACLASS(TuiMessageWindow, TObject)
 public:
  TuiMessageWindow();
  ~TuiMessageWindow() override;
  HWND Handle() const { return FHandle; }

 protected:
  virtual void WndProc(TMessage& Message);

 private:
  HWND FHandle;
};

// Runs a system timer on the shared timer window while enabled and with an OnTimer.
class TuiTimer : public TComponent {
  DECLARE_METACLASS(TuiTimer, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiTimer(TComponent* AOwner);
  ~TuiTimer() override;
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  Cardinal GetInterval() const { return FInterval; }
  // 0 is ignored.
  void SetInterval(Cardinal Value);
  const TNotifyEvent& GetOnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent Value);
  bool TimerOn() const { return FTimerOn; }
  UINT_PTR EventId() const { return FEventId; }
  virtual void DoTimer();

 private:
  bool CanStartTimer() const;
  void StartSystemTimer();
  void StopSystemTimer();
  void RestartTimer();
  void RecordTimerRunning(bool Value);

  bool FEnabled = true;
  UINT_PTR FEventId;
  Cardinal FInterval = 1000;
  TNotifyEvent FOnTimer;
  bool FTimerOn = false;
};
HWND uiTimerWindow();

// Told when the mouse has left what it tracks.
class IuiMouseTrackingCaller {
 public:
  virtual ~IuiMouseTrackingCaller() = default;
  virtual void MouseLeave() = 0;
};
// A caller that decides itself whether a client point is inside.
class IuiMouseTrackingCaller2 : public IuiMouseTrackingCaller {
 public:
  virtual bool PtInCaller(const TPoint& P) = 0;
};

// ABounds in AControl's client coordinates (screen coordinates without a control).
void StartMouseTracking(TWinControl* AControl, const TRect& ABounds, IuiMouseTrackingCaller* ACaller);
void StopMouseTracking(IuiMouseTrackingCaller* ACaller);
bool MouseTrackingActive(IuiMouseTrackingCaller* ACaller);
Integer MouseTrackingTimerCount();

class IuiPopupMenu {
 public:
  virtual ~IuiPopupMenu() = default;
  virtual bool IsShortCutMessage(TWMKey& Message) = 0;
  virtual void ShowPopupAt(Integer X, Integer Y) = 0;
};

class IuiMouseCaptureObject {
 public:
  virtual ~IuiMouseCaptureObject() = default;
  virtual void DoCancelMode() = 0;
};

class TuiControlChildComponent;
// What a control offers its child components (the base control implements it).
class IuiChildComponentHost {
 public:
  virtual ~IuiChildComponentHost() = default;
  virtual void AddChildComponent(TuiControlChildComponent* AComponent) = 0;
  virtual void RemoveChildComponent(TuiControlChildComponent* AComponent) = 0;
};

class TuiControlChildComponent : public TuiComponent {
  DECLARE_METACLASS(TuiControlChildComponent, TuiComponent)
 public:
  explicit TuiControlChildComponent(TComponent* AOwner);
  TuiControlChildComponent(TControl* AControl, bool AAssignOwner);
  ~TuiControlChildComponent() override;
  TControl* Control() const { return FControl; }
  // The host calls it when it takes or lets go of the component. A control freed first is
  // forgotten, so the component never calls back into it.
  void AssignControl(TControl* AControl);
  virtual bool BeingDestroyed() const { return ComponentState().Contains(TComponentStateFlag::csDestroying); }
  TComponent* GetParentComponent() const override { return FControl; }
  bool HasParent() const override { return FControl != nullptr; }
  void SetParentComponent(TComponent* AParent) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual void InitChild() {}

 private:
  TControl* FControl = nullptr;
};

bool HandleCanBeMade(TControl* AControl);
TuiMessageWindow* GetMessageWindow();
Integer GetDoubleClickMs();
// The work area (this platform has one monitor: SPI_GETWORKAREA).
TRect GetWorkAreaAtPoint(const TPoint& P);
TRect GetWorkAreaOfMonitor(HANDLE AMonitor);
// Tests replace the work area (null restores the system's).
void SetWorkAreaProvider(std::function<TRect(const TPoint&)> AProvider);
void GetCursorPosSafe(TPoint& P);
bool HasChildWindowStyle(HWND AWnd);
bool IsSameOrChildWindow(HWND AParent, HWND AWnd);
inline bool IsPrintableCode(Integer C) { return C >= 32; }
TPoint MapPointBetweenWindows(HWND AFrom, HWND ATo, const TPoint& P);
TRect MapRectBetweenWindows(HWND AFrom, HWND ATo, const TRect& R);
AnsiString StripHotkeyPrefixes(const AnsiString& S);
WPARAM ShiftStateToMouseKeys(TShiftState Shift);
inline Word TranslateVirtualKey(Word Key) { return Key; }
bool IsPopupMenuShortCut(TComponent* AMenu, TWMKey& Message);

// The screen's cursor numbers of the library's cursors.
inline constexpr TCursor crUiDragCopy = 2100, crUiFullScroll = 2101, crUiHorScroll = 2102, crUiVerScroll = 2103,
                         crUiUpScroll = 2104, crUiRightScroll = 2105, crUiDownScroll = 2106, crUiLeftScroll = 2107,
                         crUiRemove = 2108, crUiVertSize = 2109, crUiHorzSize = 2110, crUiMultiDrag = 2111,
                         crUiNoDropCursor = 2112, crUiDragCursor = 2113, crUiHandPoint2 = -2099, crUiColorPicker = 2114;

void InitControlSupportUnit();
void DoneControlSupportUnit();
