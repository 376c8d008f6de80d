/*
 * Gives controls timers, mouse-leave detection, cursors and window helpers around one shared state
 * record. TuiTimer objects share one hidden window: a started timer is listed under its event id,
 * and WM_TIMER is routed back through that list to DoTimer. Mouse tracking builds on this, polling
 * the cursor until it is outside, then telling the caller and freeing the timer. Both hidden
 * windows are made on first use, but not once shut-down has begun. InitControlSupportUnit needs
 * the screen object to exist first.
 */
#include "controls/framework/base/ControlSupport.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/forms/Forms.h"
#include "platform/forms/Menus.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Resources.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WinUser.h"

DEFINE_METACLASS(TuiMessageWindow)
DEFINE_METACLASS(TuiTimer)
DEFINE_METACLASS(TuiControlChildComponent)

BEGIN_PUBLISHED_TABLE(TuiTimer)
  Prop("Enabled", &Self::GetEnabled, &Self::SetEnabled).Default(true),
  Prop("Interval", &Self::GetInterval, &Self::SetInterval).Default(Cardinal(1000)),
  Prop("OnTimer", &Self::FOnTimer, &Self::SetOnTimer),
END_PUBLISHED_TABLE

namespace {

class TMouseTrackingTimer;

// Serves every TuiTimer.
class TuiTimerWindow : public TuiMessageWindow {
 protected:
  void WndProc(TMessage& Message) override;
};

struct TSupportUnit {
  bool Finalizing = false;
  std::unique_ptr<TuiMessageWindow> MessageWindow;
  std::unique_ptr<TuiTimerWindow> TimerWindow;
  std::map<UINT_PTR, TuiTimer*> RunningTimers;
  std::vector<TMouseTrackingTimer*> TrackingTimers;
  std::function<TRect(const TPoint&)> WorkArea;
};

TSupportUnit& SupportUnit() {
  static TSupportUnit u;
  return u;
}

void TuiTimerWindow::WndProc(TMessage& Message) {
  if (Message.Msg != WM_TIMER) {
    TuiMessageWindow::WndProc(Message);
    return;
  }
  auto& running = SupportUnit().RunningTimers;
  // KillTimer does not remove WM_TIMER messages already posted, so one can arrive for a timer that
  // has stopped or been freed. The id is the timer's address, so it is looked up and not cast back
  // to a pointer. Nothing touches the entry after DoTimer, as the handler may free its timer.
  auto it = running.find(static_cast<UINT_PTR>(Message.WParam));
  if (it != running.end()) it->second->DoTimer();  // an id no longer listed is dropped
}

// Polls the cursor for one caller. It has no owner component, so it lives until StopMouseTracking
// or the unit's shut-down deletes it.
class TMouseTrackingTimer : public TuiTimer {
 public:
  TMouseTrackingTimer(TWinControl* AControl, const TRect& ABounds, IuiMouseTrackingCaller* ACaller)
      : TuiTimer(nullptr), Caller(ACaller), Control(AControl), Bounds(ABounds) {
    SetInterval(10);
    if (Control != nullptr) Watch = CreateObjectLink(Control);
    SetOnTimer([this](TObject*) { Tick(); });
  }
  ~TMouseTrackingTimer() override { FreeObjectLink(Watch); }
  IuiMouseTrackingCaller* Caller;
  TWinControl* Control;
  // Screen coordinates, fixed when tracking starts; they do not follow a control that moves later.
  TRect Bounds;
  TuiObjectLink* Watch = nullptr;

 private:
  TWinControl* LiveControl() const {
    // Control is a plain pointer that would dangle once the control is freed, so it is handed out
    // only while the link has a target.
    if (Watch == nullptr) return nullptr;
    return Watch->Target != nullptr ? Control : nullptr;
  }
  void Tick() {
    TPoint p;
    GetCursorPosSafe(p);
    TWinControl* control = LiveControl();
    // A caller that tests points itself needs a live control with a handle to convert the cursor;
    // without one the mouse counts as outside and tracking ends. Other callers are tested against
    // the stored bounds, where PtInRect leaves out the right and bottom edges: with bounds 100 to
    // 120, x = 119 is inside and 120 is not.
    bool inside;
    if (auto* caller2 = dynamic_cast<IuiMouseTrackingCaller2*>(Caller)) {
      inside = control != nullptr && control->HandleAllocated() && caller2->PtInCaller(control->ScreenToClient(p));
    } else {
      inside = PtInRect(&Bounds, p);
    }
    if (inside) return;
    // Copied to a local because MouseLeave may itself call StopMouseTracking, which frees this
    // object; the second stop then finds no timer and does nothing.
    IuiMouseTrackingCaller* caller = Caller;
    if (control != nullptr && control->HandleAllocated()) {
      RECT client;
      ::GetClientRect(control->Handle(), &client);
      // The control gets CM_MOUSELEAVE only when the cursor is outside its whole client area;
      // leaving just the tracked part is told to the caller alone.
      if (!PtInRect(&client, control->ScreenToClient(p)))
        control->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(control));
    }
    caller->MouseLeave();
    StopMouseTracking(caller);  // frees this timer
  }
};

TMouseTrackingTimer* FindMouseTrackingTimer(IuiMouseTrackingCaller* ACaller) {
  for (auto* t : SupportUnit().TrackingTimers)
    if (t->Caller == ACaller) return t;
  return nullptr;
}

}  // namespace

// ---- message windows ----

TuiMessageWindow::TuiMessageWindow() : FHandle(AllocateHWnd([this](TMessage& M) { WndProc(M); })) {}
TuiMessageWindow::~TuiMessageWindow() { DeallocateHWnd(FHandle); }

void TuiMessageWindow::WndProc(TMessage& Message) {
  Message.Result = DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

TuiMessageWindow* GetMessageWindow() {
  auto& u = SupportUnit();
  if (!u.MessageWindow && !u.Finalizing) u.MessageWindow = std::make_unique<TuiMessageWindow>();
  return u.MessageWindow.get();
}

HWND uiTimerWindow() {
  auto& u = SupportUnit();
  if (!u.TimerWindow && !u.Finalizing) u.TimerWindow = std::make_unique<TuiTimerWindow>();
  return u.TimerWindow ? u.TimerWindow->Handle() : nullptr;
}

// ---- TuiTimer ----

TuiTimer::TuiTimer(TComponent* AOwner) : TComponent(AOwner), FEventId(reinterpret_cast<UINT_PTR>(this)) {}

TuiTimer::~TuiTimer() { StopSystemTimer(); }

void TuiTimer::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  RestartTimer();
}

void TuiTimer::SetInterval(Cardinal Value) {
  // An equal value returns early, so setting the same interval again does not restart the running
  // period.
  if (FInterval == Value || Value == 0) return;
  FInterval = Value;
  RestartTimer();
}

void TuiTimer::SetOnTimer(TNotifyEvent Value) {
  // Restarting here lets the handler decide: a first handler starts an enabled timer, and an empty
  // one leaves it stopped.
  FOnTimer = std::move(Value);
  RestartTimer();
}

void TuiTimer::DoTimer() {
  if (FOnTimer) FOnTimer(this);
}

bool TuiTimer::CanStartTimer() const { return FEnabled && !FTimerOn && static_cast<bool>(FOnTimer); }

void TuiTimer::StartSystemTimer() {
  if (!CanStartTimer()) return;
  HWND window = uiTimerWindow();
  RecordTimerRunning(window != nullptr && SetTimer(window, FEventId, FInterval, nullptr) != 0);
}

void TuiTimer::StopSystemTimer() {
  if (!FTimerOn) return;
  // Reads the window directly, as uiTimerWindow could create one just to kill a timer on it.
  if (HWND window = SupportUnit().TimerWindow ? SupportUnit().TimerWindow->Handle() : nullptr) KillTimer(window, FEventId);
  RecordTimerRunning(false);
}

void TuiTimer::RestartTimer() {
  StopSystemTimer();
  StartSystemTimer();
}

void TuiTimer::RecordTimerRunning(bool Value) {
  if (FTimerOn == Value) return;
  if (Value) SupportUnit().RunningTimers[FEventId] = this;
  else SupportUnit().RunningTimers.erase(FEventId);
  FTimerOn = Value;
}

// ---- mouse tracking ----

void StartMouseTracking(TWinControl* AControl, const TRect& ABounds, IuiMouseTrackingCaller* ACaller) {
  auto& u = SupportUnit();
  // One timer per caller: a second start for the same caller is ignored and the first bounds stay.
  if (u.Finalizing || ACaller == nullptr || FindMouseTrackingTimer(ACaller) != nullptr) return;
  TRect bounds = ABounds;
  if (AControl != nullptr) {
    // Tick compares the bounds with screen positions: for a client origin at screen (100, 50),
    // bounds 0, 0, 20, 10 become 100, 50, 120, 60.
    const TPoint tl = AControl->ClientToScreen(TPoint{bounds.left, bounds.top});
    const TPoint br = AControl->ClientToScreen(TPoint{bounds.right, bounds.bottom});
    bounds = TRect{tl.x, tl.y, br.x, br.y};
  }
  u.TrackingTimers.push_back(new TMouseTrackingTimer(AControl, bounds, ACaller));
}

void StopMouseTracking(IuiMouseTrackingCaller* ACaller) {
  TMouseTrackingTimer* t = FindMouseTrackingTimer(ACaller);
  if (t == nullptr) return;
  std::erase(SupportUnit().TrackingTimers, t);
  delete t;
}

bool MouseTrackingActive(IuiMouseTrackingCaller* ACaller) {
  return !SupportUnit().Finalizing && FindMouseTrackingTimer(ACaller) != nullptr;
}

Integer MouseTrackingTimerCount() { return static_cast<Integer>(SupportUnit().TrackingTimers.size()); }

// ---- TuiControlChildComponent ----

TuiControlChildComponent::TuiControlChildComponent(TComponent* AOwner) : TuiComponent(AOwner) { InitChild(); }

TuiControlChildComponent::TuiControlChildComponent(TControl* AControl, bool AAssignOwner)
    : TuiControlChildComponent(AAssignOwner && AControl != nullptr ? AControl->Owner() : nullptr) {
  AssignControl(AControl);
}

TuiControlChildComponent::~TuiControlChildComponent() {
  // Notification clears FControl when the control is freed, and casting null gives null, so a
  // freed host is not called.
  if (auto* host = dynamic_cast<IuiChildComponentHost*>(FControl)) host->RemoveChildComponent(this);
}

void TuiControlChildComponent::AssignControl(TControl* AControl) {
  if (FControl == AControl) return;
  if (FControl != nullptr) FControl->RemoveFreeNotification(this);
  FControl = AControl;
  if (FControl != nullptr) FControl->FreeNotification(this);
}

void TuiControlChildComponent::Notification(TComponent* AComponent, TOperation Operation) {
  TuiComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FControl) FControl = nullptr;
}

void TuiControlChildComponent::SetParentComponent(TComponent* AParent) {
  TuiComponent::SetParentComponent(AParent);
  // FControl is not set here; it changes when the host calls AssignControl on taking the
  // component.
  if (auto* host = dynamic_cast<IuiChildComponentHost*>(AParent)) host->AddChildComponent(this);
}

// ---- routines ----

bool HandleCanBeMade(TControl* AControl) {
  // Climbs from the control itself through its parents; one window with a handle or a ParentWindow
  // is enough. A null control gives false.
  for (TControl* c = AControl; c != nullptr; c = c->Parent()) {
    auto* win = dynamic_cast<TWinControl*>(c);
    if (win != nullptr && (win->HandleAllocated() || win->ParentWindow() != nullptr)) return true;
  }
  return false;
}

Integer GetDoubleClickMs() { return static_cast<Integer>(GetDoubleClickTime()); }

TRect GetWorkAreaOfMonitor(HANDLE) {
  // No monitor queries here: the system's work area.
  RECT r{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

TRect GetWorkAreaAtPoint(const TPoint& P) {
  if (SupportUnit().WorkArea) return SupportUnit().WorkArea(P);
  return GetWorkAreaOfMonitor(nullptr);
}

void SetWorkAreaProvider(std::function<TRect(const TPoint&)> AProvider) { SupportUnit().WorkArea = std::move(AProvider); }

void GetCursorPosSafe(TPoint& P) {
  if (!GetCursorPos(&P)) P = TPoint{-1, -1};
}

bool HasChildWindowStyle(HWND AWnd) { return (GetWindowLong(AWnd, GWL_STYLE) & WS_CHILD) != 0; }

bool IsSameOrChildWindow(HWND AParent, HWND AWnd) {
  return AParent != nullptr && (AParent == AWnd || IsChild(AParent, AWnd));
}

TPoint MapPointBetweenWindows(HWND AFrom, HWND ATo, const TPoint& P) {
  POINT p = P;
  // For MapWindowPoints a null window means the screen, so client and screen positions can be
  // converted too.
  MapWindowPoints(AFrom, ATo, &p, 1);
  return p;
}

TRect MapRectBetweenWindows(HWND AFrom, HWND ATo, const TRect& R) {
  const TPoint tl = MapPointBetweenWindows(AFrom, ATo, TPoint{R.left, R.top});
  const TPoint br = MapPointBetweenWindows(AFrom, ATo, TPoint{R.right, R.bottom});
  return TRect{tl.x, tl.y, br.x, br.y};
}

AnsiString StripHotkeyPrefixes(const AnsiString& S) {
  AnsiString r;
  // A prefix is dropped and the character after it is copied unexamined, so a doubled prefix
  // yields one literal: "&File" gives "File" and "A&&B" gives "A&B". A lone prefix at the end
  // becomes an underscore: "Save&" gives "Save_".
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] != '&') {
      r += S[i];
    } else if (i + 1 < S.size()) {
      r += S[++i];
    } else {
      r += '_';
    }
  }
  return r;
}

WPARAM ShiftStateToMouseKeys(TShiftState Shift) {
  // States without a mouse-key flag here, such as Alt, are dropped. Shift with the left button
  // gives 4 | 1 = 5.
  WPARAM keys = 0;
  if (Shift.Contains(ssShift)) keys |= MK_SHIFT;
  if (Shift.Contains(ssCtrl)) keys |= MK_CONTROL;
  if (Shift.Contains(ssLeft)) keys |= MK_LBUTTON;
  if (Shift.Contains(ssRight)) keys |= MK_RBUTTON;
  if (Shift.Contains(ssMiddle)) keys |= MK_MBUTTON;
  return keys;
}

bool IsPopupMenuShortCut(TComponent* AMenu, TWMKey& Message) {
  if (AMenu == nullptr) return false;
  if (auto* menu = dynamic_cast<IuiPopupMenu*>(AMenu)) return menu->IsShortCutMessage(Message);
  if (auto* popup = dynamic_cast<TPopupMenu*>(AMenu)) return popup->IsShortCut(Message);
  return false;
}

// ---- start-up ----

namespace {
const struct {
  TCursor Id;
  const char* Name;
} kCursors[] = {{crUiDragCopy, "UI_DRAGCOPYCURSOR"},     {crUiFullScroll, "UI_FULLSCROLLCURSOR"},
                {crUiHorScroll, "UI_HORSCROLLCURSOR"},   {crUiVerScroll, "UI_VERSCROLLCURSOR"},
                {crUiUpScroll, "UI_UPSCROLLCURSOR"},     {crUiRightScroll, "UI_RIGHTSCROLLCURSOR"},
                {crUiDownScroll, "UI_DOWNSCROLLCURSOR"}, {crUiLeftScroll, "UI_LEFTSCROLLCURSOR"},
                {crUiRemove, "UI_REMOVECURSOR"},         {crUiVertSize, "UI_VERTSIZECURSOR"},
                {crUiHorzSize, "UI_HORZSIZECURSOR"},     {crUiMultiDrag, "UI_MULTIDRAGCURSOR"},
                {crUiNoDropCursor, "UI_NODROPCURSOR"},   {crUiDragCursor, "UI_DRAGCURSOR"}};
}  // namespace

void InitControlSupportUnit() {
  SupportUnit().Finalizing = false;
  if (Screen == nullptr) throw Exception("The screen must exist before the control library's cursors load");
  auto load = [](TCursor id, const char* name) {
    HCURSOR c = LoadCursor(nullptr, name);
    if (c == nullptr) throw EResNotFound("Resource %s not found", {AnsiString(name)});
    Screen->SetCursors(id, c);
  };
  for (const auto& c : kCursors) load(c.Id, c.Name);
  Screen->SetCursors(crUiHandPoint2, LoadCursor(nullptr, MAKEINTRESOURCE(IDC_HAND)));
  load(crUiColorPicker, "UI_COLORPICKERCURSOR");
}

void DoneControlSupportUnit() {
  auto& u = SupportUnit();
  // The order matters: the flag first, so that nothing below makes a window again; then the
  // trackers, whose destructors still call KillTimer on the timer window; then the windows. Other
  // timers that outlive this find no window and only clear their own record.
  u.Finalizing = true;
  const bool leftover = !u.TrackingTimers.empty();
  for (auto* t : u.TrackingTimers) delete t;
  u.TrackingTimers.clear();
  u.TimerWindow.reset();
  u.RunningTimers.clear();
  u.MessageWindow.reset();
  // Raised last, so that everything is freed even when a caller did not stop its tracking.
  if (leftover) throw Exception("MouseTrackingTimerList.Count <> 0");
}
