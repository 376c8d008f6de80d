#pragma once
// Forms, the application object and the screen. A form is a top-level windowed control built
// from its text description: forms are made through CreateForm (or TApplication::CreateForm),
// which constructs the form, reads the description embedded under the form's class name (when
// there is one), runs Loaded and then OnCreate.
#include <exception>
#include <functional>
#include <map>
#include <vector>

#include "platform/forms/ControlTypes.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Menus.h"
#include "platform/forms/Metafile.h"
#include "platform/rtl/Startup.h"
#include "platform/ui/Monitors.h"

class TApplication;
class TScreen;
class THintWindow;
class TApplicationEvents;

// The program's application and screen objects (made by the forms unit's start-up step).
extern TApplication* Application;
extern TScreen* Screen;

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
DECLARE_ENUM_NAMES(TBorderIcon, "biSystemMenu", "biMinimize", "biMaximize", "biHelp")
using TBorderIcons = Set<TBorderIcon>;
enum TPosition {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter,
  poOwnerFormCenter
};
DECLARE_ENUM_NAMES(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                   "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter")
// The monitor a form centred on the screen opens on: the whole desktop, the primary monitor, the
// main form's or the active form's.
enum TDefaultMonitor { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };
DECLARE_ENUM_NAMES(TDefaultMonitor, "dmDesktop", "dmPrimary", "dmMainForm", "dmActiveForm")
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
DECLARE_ENUM_NAMES(TWindowState, "wsNormal", "wsMinimized", "wsMaximized")
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
DECLARE_ENUM_NAMES(TFormStyle, "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop")
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TShortCutEvent = std::function<void(TWMKey& Msg, bool& Handled)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TMessageEvent = std::function<void(MSG& Msg, bool& Handled)>;
using TExceptionEvent = std::function<void(TObject* Sender, Exception& E)>;

// Which window owns a form's window: none, the active form (pmAuto) or PopupParent (pmExplicit).
enum class TPopupMode : Byte { pmNone, pmAuto, pmExplicit };
DECLARE_ENUM_NAMES(TPopupMode, "pmNone", "pmAuto", "pmExplicit")

// One monitor of the desktop (a value: its place as the host lists it when asked).
class TMonitor {
 public:
  TMonitor(HMONITOR AHandle, Integer ANum);
  HMONITOR Handle() const { return FHandle; }
  Integer MonitorNum() const { return FNum; }
  TRect BoundsRect() const { return FBounds; }
  // The part left to windows (without panels and docks).
  TRect WorkareaRect() const { return FWork; }
  Integer Left() const { return FBounds.left; }
  Integer Top() const { return FBounds.top; }
  Integer Width() const { return FBounds.right - FBounds.left; }
  Integer Height() const { return FBounds.bottom - FBounds.top; }
  bool Primary() const { return FNum == 0; }

 private:
  HMONITOR FHandle;
  Integer FNum;
  TRect FBounds, FWork;
};

class TCustomForm : public TWinControl {
  DECLARE_METACLASS(TCustomForm, TWinControl)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  // Reads the form's description (when one is embedded under the class name), then OnCreate,
  // then shows the form when the description made it visible. CreateForm calls it.
  void InitializeNewForm();
  // Runs OnDestroy (once) while the whole form still exists. The application, Release and the
  // program entry call it before freeing a form; a form freed otherwise hears OnDestroy from
  // its destructor, when a derived form's own members are already gone.
  void BeforeDestruction();

  TCanvas* Canvas() const { return FCanvas.get(); }
  TIcon* Icon() const { return FIcon.get(); }
  bool IsTopLevel() const override { return true; }

  void Close();
  bool CloseQuery();
  void Release();
  TModalResult ShowModal();
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  bool Modal() const { return FModal; }
  bool Active() const { return FActive; }
  void SetFocus() override;
  bool CanFocus() override { return GetVisible() && GetEnabled(); }

  TWinControl* GetActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);
  void FocusControl(TWinControl* Control);
  // The window of Control got the focus: moves the active control and sends CM_EXIT/CM_ENTER. False
  // when a handler moved the focus on meanwhile (or took Control away): the window that got the
  // focus then leaves its own focus handling out.
  bool SetFocusedControl(TWinControl* Control);
  // Control is the target of a focus walk under way: the focus coming back to it meanwhile (a box
  // of an exit handler closing) begins no walk of its own, and its window hears of neither.
  bool IsFocusing(const TWinControl* Control) const;
  // A child is going away or can no longer hold the focus.
  void ControlRemoving(TControl* Control);
  virtual bool IsShortCut(TWMKey& Message);

  TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TBorderIcons GetBorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons Value);
  // Where the form opens when it first shows (FormPosition.cpp): where it was put (poDesigned), the
  // window layer's default place (poDefault, poDefaultPosOnly), the middle of a monitor
  // (poScreenCenter, by DefaultMonitor) or of the desktop, or over the main form or its owner; a
  // form centred on another is kept on that one's monitor.
  TPosition GetPosition() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  TDefaultMonitor GetDefaultMonitor() const { return FDefaultMonitor; }
  void SetDefaultMonitor(TDefaultMonitor Value) { FDefaultMonitor = Value; }
  // The monitor that holds the most of the form (the nearest when none does).
  TMonitor Monitor();
  TWindowState GetWindowState() const { return FWindowState; }
  void SetWindowState(TWindowState Value);
  TFormStyle GetFormStyle() const { return FFormStyle; }
  // FormPopupParent.cpp. Setting a parent switches the mode to pmExplicit; either change remakes
  // an existing window.
  TPopupMode GetPopupMode() const { return FPopupMode; }
  void SetPopupMode(TPopupMode Value);
  TCustomForm* GetPopupParent() const { return FPopupParent; }
  void SetPopupParent(TCustomForm* Value);
  void SetFormStyle(TFormStyle Value);
  Integer GetClientWidth() { return ClientWidth(); }
  Integer GetClientHeight() { return ClientHeight(); }
  void SetFormClientWidth(Integer Value);
  void SetFormClientHeight(Integer Value);
  TRect GetClientRect() override;
  // The main menu shown in the form's menu bar (a component reference; null for none).
  TMainMenu* GetMenu() const { return FMenu; }
  void SetMenu(TMainMenu* Value);
  bool KeyPreview = false;
  // Constant opacity of the whole window (a layered window): AlphaBlendValue of 255 when on.
  bool GetAlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool Value);
  Byte GetAlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(Byte Value);
  // Pixels of TransparentColorValue are left out of the window (a colour-keyed layered window).
  bool GetTransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(bool Value);
  TColor GetTransparentColorValue() const { return FTransparentColorValue; }
  void SetTransparentColorValue(TColor Value);

  TNotifyEvent OnActivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnCreate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnHide;
  TNotifyEvent OnPaint;
  TNotifyEvent OnShow;
  TShortCutEvent OnShortCut;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Loaded() override;
  void ReadState(TReader* Reader) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Stores the controls, then the components that have no parent (menus, image lists ...).
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void PaintWindow(HDC DC) override;
  virtual void Paint();
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  virtual void Activate();
  virtual void Deactivate();
  void SetWindowFocus();
  void CloseModal();
  void ApplyPosition();

  // The icon of the form's caption and task button (kept; the window layer shows none).
  std::unique_ptr<TIcon> FIcon;
  // Properties a description carries for the designer only.
  Integer FPixelsPerInch = 96;
  Integer FTextHeight = 13;
  bool FScaled = true;
  bool FOldCreateOrder = false;

 private:
  void WMPaint(TMessage& M);
  void WMClose(TMessage& M);
  void WMActivate(TMessage& M);
  void WMSetFocus(TMessage& M);
  void WMSize(TMessage& M);
  void WMGetMinMaxInfo(TMessage& M);
  void CMDialogKey(TMessage& M);
  void CMShowingChanged(TMessage& M);
  void CMRelease(TMessage& M);
  void CMTextChanged(TMessage& M);
  void CMVisibleChanged(TMessage& M);
  void WMSysCommand(TMessage& M);
  void WMQueryNewPalette(TMessage& M);
  void WMPaletteChanged(TMessage& M);
  bool Layered() const { return FAlphaBlend || FTransparentColor; }
  void UpdateLayered();
  void ApplyLayeredAttributes();

  std::unique_ptr<TControlCanvas> FCanvas;
  TMainMenu* FMenu = nullptr;
  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  unsigned FFocusChanges = 0;  // focus walks this form began: a handler's own walk ends the one it interrupts
  // The walks under way, innermost last: the control each heads for and the one it comes from
  // (null once taken off the form).
  struct TFocusWalk {
    TWinControl* Target;
    TWinControl* Origin;
  };
  std::vector<TFocusWalk> FFocusWalks;
  TModalResult FModalResult = mrNone;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TPosition FPosition = poDesigned;
  TDefaultMonitor FDefaultMonitor = dmActiveForm;
  TWindowState FWindowState = wsNormal;
  TFormStyle FFormStyle = fsNormal;
  TPopupMode FPopupMode = TPopupMode::pmNone;
  TCustomForm* FPopupParent = nullptr;
  // The owner window the popup mode gives the form's window (null for none).
  HWND PopupOwnerWindow();
  Integer FClientWidth = 0, FClientHeight = 0;  // read before the window exists
  bool FActive = false;
  bool FModal = false;
  bool FClosing = false;  // Close runs (its handlers may process messages)
  bool FCreating = false;
  bool FShowAfterCreate = false;
  bool FPositioned = false;
  bool FDestroyAnnounced = false;
  bool FAlphaBlend = false;
  Byte FAlphaBlendValue = 255;
  bool FTransparentColor = false;
  TColor FTransparentColorValue = clBlack;
};

class TForm : public TCustomForm {
  DECLARE_METACLASS(TForm, TCustomForm)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
  Integer ClientHeightForStreaming() const;
  Integer ClientWidthForStreaming() const;
};

// Makes a form of class F owned by Owner: constructs it, then reads its description and runs
// OnCreate (InitializeNewForm).
template <class F>
F* CreateForm(TComponent* Owner) {
  F* form = new F(Owner);
  try {
    form->InitializeNewForm();
  } catch (...) {
    delete form;
    throw;
  }
  return form;
}

// A button of a message box: its caption and the modal result it gives.
struct TMessageButtonDef {
  AnsiString Caption;
  TModalResult Result = mrNone;
};

// The message boxes (MessageBox, MessageDlg, the default exception display): an icon left of the
// word-wrapped text, the buttons centred in a row below, the box sized to its text. Enter presses
// the default button, Escape the cancel button.
class TMessageForm : public TForm {
  DECLARE_METACLASS(TMessageForm, TForm)
 public:
  // The box of MessageBox: buttons, icon and default button from the MB_* flags.
  TMessageForm(TComponent* AOwner, const AnsiString& Text, const AnsiString& Title, UINT Flags);
  // Icon is an MB_ICON* kind or 0; Default and Cancel index Buttons (-1 for none).
  TMessageForm(TComponent* AOwner, const AnsiString& Text, const AnsiString& Title, UINT Icon,
               const std::vector<TMessageButtonDef>& Buttons, int Default, int Cancel);
  const AnsiString& Message() const { return FMessage; }
  UINT IconKind() const { return FIconKind; }
  // Places the box centred on the top-level window of Owner (on the primary monitor without one),
  // within the work area of that window's monitor.
  void CentreOn(HWND Owner);
  // A caller that moves the box (Left, Top, SetBounds) has placed it: it opens there.
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

 protected:
  // A box not placed otherwise opens centred on the window it opens over, as a window manager puts
  // it; without one (a bare X server) nothing else would.
  void DoShow() override;

 private:
  void Build(const std::vector<TMessageButtonDef>& Buttons, int Default, int Cancel);
  AnsiString FMessage;
  UINT FIconKind = 0;
  bool FBuilt = false;
  bool FPlaced = false;
};

class THintWindow : public TCustomControl {
  DECLARE_METACLASS(THintWindow, TCustomControl)
 public:
  explicit THintWindow(TComponent* AOwner);
  bool IsTopLevel() const override { return true; }
  virtual TRect CalcHintRect(int MaxWidth, const AnsiString& AHint);
  virtual void ActivateHint(TRect Rect, const AnsiString& AHint);
  void ReleaseHandle();

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
};

class TApplication : public TComponent {
  DECLARE_METACLASS(TApplication, TComponent)
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  void Initialize();
  // Frees the forms (and everything else the application owns), OnDestroy first for each form.
  void DestroyForms();
  // Constructs a form of class F owned by the application, sets Reference, reads the form and runs
  // OnCreate; the first form made becomes the main form.
  template <class F>
  void CreateForm(F*& Reference) {
    F* form = new F(this);
    Reference = form;
    try {
      form->InitializeNewForm();
    } catch (...) {
      Reference = nullptr;
      delete form;
      throw;
    }
    if (FMainForm == nullptr) FMainForm = form;
  }
  // Shows the main form and runs the message loop until Terminate.
  void Run();
  // Handles every waiting message; never runs the idle step.
  void ProcessMessages();
  // One message, or the idle step (OnIdle, then a wait unless Done is cleared) when none waits.
  void HandleMessage();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // Called inside a catch block: shows or hands on the exception in flight (EAbort stays silent).
  void HandleException(TObject* Sender);
  // Called inside a catch block of a paint: the exception in flight is handled as HandleException
  // does once the loop has the next message, outside any paint; while one waits, others are dropped.
  void PaintFailed();
  void ShowException(Exception& E);
  int MessageBox(const AnsiString& Text, const AnsiString& Caption, UINT Flags = MB_OK);

  TCustomForm* MainForm() const { return FMainForm; }
  AnsiString Title() const { return FTitle; }
  void SetTitle(const AnsiString& Value) { FTitle = Value; }
  AnsiString Hint() const { return FHint; }
  void SetHint(const AnsiString& Value);
  bool ShowHint = true;
  Integer HintPause = 500;
  Integer HintHidePause = 2500;
  TColor HintColor = clInfoBk;
  bool ShowMainForm = true;
  // Whether a locale change the system announces (WM_WININICHANGE "intl") is taken up.
  bool UpdateFormatSettings = true;

  // For the controls: mouse moves for hints, and controls that go away.
  void HintMouseMessage(TControl* Control, TMessage& Message);
  void CancelHint();
  void ControlDestroyed(TControl* Control);
  THintWindow* HintWindow() const { return FHintWindow; }
  void AddApplicationEvents(TApplicationEvents* Events);
  void RemoveApplicationEvents(TApplicationEvents* Events);

  TIdleEvent OnIdle;
  TMessageEvent OnMessage;
  TNotifyEvent OnHint;
  TShortCutEvent OnShortCut;
  TExceptionEvent OnException;

  // A request to end the program waits for the modal loops, which close for it: one that closes
  // now closes for it, not for its user.
  bool QuitPending() const { return FQuitPending; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TCustomForm;
  friend class TOwnModalLoop;
  bool ProcessMessage(MSG& Msg);
  void Idle(const MSG& Msg);
  bool IsKeyMsg(MSG& Msg);
  bool IsShortCutMsg(MSG& Msg);
  void DoShowHint();
  void HintTimer(TMessage& M);
  void QuitRequested();
  // ShowModal's loops: a quit request waits until the last of them has ended.
  void ModalLoopBegun() { ++FModalLevel; }
  void ModalLoopEnded();
  void DropQuitRequest() { FQuitPending = false; }
  // Handles what PaintFailed kept.
  void TellPaintFailure();

  AnsiString FTitle;
  AnsiString FHint;
  TCustomForm* FMainForm = nullptr;
  bool FTerminated = false;
  bool FRunning = false;
  int FModalLevel = 0;
  bool FQuitPending = false;
  THintWindow* FHintWindow = nullptr;
  TControl* FHintControl = nullptr;
  bool FHintShown = false;
  HWND FUtilWindow = nullptr;
  std::vector<TApplicationEvents*> FAppEvents;
  std::exception_ptr FPaintFailure;
  bool FTellingPaintFailure = false;
};

// A loop of its own that waits for its user (a popup menu, a menu bar's drop-down, an editor's
// drop-down) counts as a modal loop while the scope lives: a quit request waits for it as for a
// dialog, and goes on to the loop below once it has ended. The loop closes as its user's Esc would
// when QuitAsked is true.
class TOwnModalLoop {
 public:
  TOwnModalLoop() {
    if (Application != nullptr) Application->ModalLoopBegun();
  }
  ~TOwnModalLoop() {
    if (Application != nullptr) Application->ModalLoopEnded();
  }
  TOwnModalLoop(const TOwnModalLoop&) = delete;
  TOwnModalLoop& operator=(const TOwnModalLoop&) = delete;
  bool QuitAsked() const { return Application != nullptr && Application->QuitPending(); }
  // The loop refused to close: the program goes on, as when a main form refuses.
  void Refused() {
    if (Application != nullptr) Application->DropQuitRequest();
  }
};

// Application events as a component a form can hold; they run beside the application's own.
class TApplicationEvents : public TComponent {
  DECLARE_METACLASS(TApplicationEvents, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TApplicationEvents(TComponent* AOwner);
  ~TApplicationEvents() override;
  TExceptionEvent OnException;
  TIdleEvent OnIdle;
  TNotifyEvent OnHint;
  TMessageEvent OnMessage;
  TShortCutEvent OnShortCut;
};

class TScreen : public TComponent {
  DECLARE_METACLASS(TScreen, TComponent)
 public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;

  TCursor Cursor() const { return FCursor; }
  // crHourGlass and the like show at once over every window; crDefault gives the controls theirs back.
  void SetCursor(TCursor Value);
  HCURSOR Cursors(TCursor Index) const;
  void SetCursors(TCursor Index, HCURSOR Handle);

  Integer FormCount() const { return static_cast<Integer>(FForms.size()); }
  TCustomForm* Forms(Integer Index) const { return FForms.at(static_cast<std::size_t>(Index)); }
  TCustomForm* ActiveForm() const { return FActiveForm; }
  TWinControl* ActiveControl() const { return FActiveControl; }
  Integer PixelsPerInch() const { return 96; }
  Integer Width() const;
  Integer Height() const;
  TRect WorkAreaRect() const;
  Integer WorkAreaWidth() const { return WorkAreaRect().right - WorkAreaRect().left; }
  Integer WorkAreaHeight() const { return WorkAreaRect().bottom - WorkAreaRect().top; }
  // The desktop's monitors (ScreenMonitors.cpp), the primary first; the one a window, rectangle or
  // point is on, the nearest when it is on none.
  Integer MonitorCount() const;
  TMonitor Monitors(Integer Index) const;
  TMonitor PrimaryMonitor() const { return Monitors(0); }
  TMonitor MonitorFromWindow(HWND Wnd) const;
  TMonitor MonitorFromRect(const TRect& Rect) const;
  TMonitor MonitorFromPoint(const TPoint& Point) const;
  // The rectangle around every monitor.
  TRect DesktopRect() const;

  TNotifyEvent OnActiveControlChange;
  TNotifyEvent OnActiveFormChange;

  // For forms and controls.
  void AddForm(TCustomForm* Form);
  void RemoveForm(TCustomForm* Form);
  void SetActiveForm(TCustomForm* Form);
  void SetActiveControl(TWinControl* Control);
  void ControlDestroyed(TControl* Control);

 private:
  std::vector<TCustomForm*> FForms;
  TCustomForm* FActiveForm = nullptr;
  TWinControl* FActiveControl = nullptr;
  TCursor FCursor = crDefault;
  std::map<TCursor, HCURSOR> FCursors;
};

// A hidden window whose timer and private (WM_USER and above) messages go to Method.
HWND AllocateHWnd(TWndMethod Method);
void DeallocateHWnd(HWND Wnd);

// The forms unit's start-up step: makes Application and Screen, registers the form classes and
// the lookup of forms by name; its finalization frees them (and with them every form).
TUnitStep FormsUnit();
void InitFormsUnit();
void DoneFormsUnit();

// The program entry: initializes the units in order, runs Body (Application->Initialize(), the
// title, CreateForm in order, Run()), frees the forms, then finalizes the units in reverse.
// Returns 0, or 1 when an exception escaped (after showing it). While it runs, SIGTERM, SIGHUP and
// SIGINT close the main form as its user would (TerminationSignals.h), the open boxes first.
int ProgramMain(TStartupList& Units, const std::function<void()>& Body);
