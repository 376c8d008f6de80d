#include <algorithm>
#include <cstddef>

#include "platform/forms/ControlGuard.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Menus.h"
#include "platform/rtl/ComponentRes.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/Resources.h"

DEFINE_METACLASS(TCustomForm)

BEGIN_MESSAGE_TABLE(TCustomForm)
  MESSAGE_HANDLER(WM_PAINT, &TCustomForm::WMPaint)
  MESSAGE_HANDLER(WM_CLOSE, &TCustomForm::WMClose)
  MESSAGE_HANDLER(WM_ACTIVATE, &TCustomForm::WMActivate)
  MESSAGE_HANDLER(WM_SETFOCUS, &TCustomForm::WMSetFocus)
  MESSAGE_HANDLER(WM_SIZE, &TCustomForm::WMSize)
  MESSAGE_HANDLER(WM_GETMINMAXINFO, &TCustomForm::WMGetMinMaxInfo)
  MESSAGE_HANDLER(CM_DIALOGKEY, &TCustomForm::CMDialogKey)
  MESSAGE_HANDLER(CM_SHOWINGCHANGED, &TCustomForm::CMShowingChanged)
  MESSAGE_HANDLER(CM_RELEASE, &TCustomForm::CMRelease)
  MESSAGE_HANDLER(CM_TEXTCHANGED, &TCustomForm::CMTextChanged)
  MESSAGE_HANDLER(CM_VISIBLECHANGED, &TCustomForm::CMVisibleChanged)
  MESSAGE_HANDLER(WM_SYSCOMMAND, &TCustomForm::WMSysCommand)
  MESSAGE_HANDLER(WM_QUERYNEWPALETTE, &TCustomForm::WMQueryNewPalette)
  MESSAGE_HANDLER(WM_PALETTECHANGED, &TCustomForm::WMPaletteChanged)
END_MESSAGE_TABLE

DEFINE_METACLASS(TForm)

BEGIN_PUBLISHED_TABLE(TForm)
  Prop("ActiveControl", &Self::GetActiveControl, &Self::SetActiveControl),
  Prop("BorderIcons", &Self::GetBorderIcons, &Self::SetBorderIcons)
      .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize}),
  Prop("BorderStyle", &Self::GetBorderStyle, &Self::SetBorderStyle).Default(bsSizeable),
  Prop("BorderWidth", &Self::GetBorderWidth, &Self::SetBorderWidth).Default(0),
  Prop("Caption", &Self::Caption, &Self::SetCaption),
  Prop("ClientHeight", &Self::ClientHeightForStreaming, &Self::SetFormClientHeight).NoDefault(),
  Prop("ClientWidth", &Self::ClientWidthForStreaming, &Self::SetFormClientWidth).NoDefault(),
  Prop("Color", &Self::GetColor, &Self::SetColor).Default(clBtnFace).WithIdents(ColorIdents()),
  Prop("FormStyle", &Self::GetFormStyle, &Self::SetFormStyle).Default(fsNormal),
  Prop("Icon", &Self::FIcon),
  Prop("KeyPreview", &Self::KeyPreview).Default(false),
  Prop("Menu", &Self::GetMenu, &Self::SetMenu),
  Prop("OldCreateOrder", &Self::FOldCreateOrder).Default(false),
  Prop("ParentFont", &Self::GetParentFont, &Self::SetParentFont).Default(false),
  Prop("PixelsPerInch", &Self::FPixelsPerInch).NoDefault(),
  Prop("Position", &Self::GetPosition, &Self::SetPosition).Default(poDesigned),
  Prop("DefaultMonitor", &Self::GetDefaultMonitor, &Self::SetDefaultMonitor).Default(dmActiveForm),
  Prop("Scaled", &Self::FScaled).Default(true),
  Prop("TextHeight", &Self::FTextHeight).NoDefault(),
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Default(false),
  Prop("WindowState", &Self::GetWindowState, &Self::SetWindowState).Default(wsNormal),
  Prop("OnActivate", &Self::OnActivate),
  Prop("OnClose", &Self::OnClose),
  Prop("OnCloseQuery", &Self::OnCloseQuery),
  Prop("OnCreate", &Self::OnCreate),
  Prop("OnDeactivate", &Self::OnDeactivate),
  Prop("OnDestroy", &Self::OnDestroy),
  Prop("OnHide", &Self::OnHide),
  Prop("OnPaint", &Self::OnPaint),
  Prop("OnShortCut", &Self::OnShortCut),
  Prop("OnShow", &Self::OnShow),
END_PUBLISHED_TABLE

TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner), FIcon(std::make_unique<TIcon>()), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
  ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FVisible = false;
  FParentColor = false;
  FParentFont = false;
  SetColor(clBtnFace);
  FLeft = 0;
  FTop = 0;
  FWidth = 320;
  FHeight = 240;
  if (Screen != nullptr) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  FComponentState.Include(TComponentStateFlag::csDestroying);
  if (!FCreating && !FDestroyAnnounced) {
    FDestroyAnnounced = true;
    try {
      DoDestroy();
    } catch (...) {
      if (Application != nullptr) Application->HandleException(this);
    }
  }
  if (Application != nullptr && Application->FMainForm == this) Application->FMainForm = nullptr;
  if (Screen != nullptr) Screen->RemoveForm(this);
  FCanvas->FreeHandle();
  DestroyHandle();
}

void TCustomForm::BeforeDestruction() {
  if (FDestroyAnnounced || FCreating) return;
  FDestroyAnnounced = true;
  FComponentState.Include(TComponentStateFlag::csDestroying);
  DoDestroy();
}

void TCustomForm::InitializeNewForm() {
  FCreating = true;
  try {
    if (FindResource(RT_RCDATA, ClassName())) ReadComponentRes(ClassName(), this);
  } catch (...) {
    FCreating = false;
    throw;
  }
  FCreating = false;
  DoCreate();
  if (FShowAfterCreate) {
    FShowAfterCreate = false;
    FVisible = false;
    SetVisible(true);
  }
}

void TCustomForm::Loaded() {
  TWinControl::Loaded();
  if (FClientWidth > 0 || FClientHeight > 0) {
    const TRect c = GetClientRect();
    SetClientSize(FClientWidth > 0 ? FClientWidth : c.right, FClientHeight > 0 ? FClientHeight : c.bottom);
    FClientWidth = FClientHeight = 0;
  }
  if (FActiveControl != nullptr && GetParentForm(FActiveControl) != this) FActiveControl = nullptr;
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}
void TCustomForm::DoDestroy() {
  if (OnDestroy) OnDestroy(this);
}
void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}
void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}
void TCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}
void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}
void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}
void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

// ---- window ----

void TCustomForm::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // A form placed inside another window (a panel, a popup) stays a child window there.
  const bool embedded = Parent() != nullptr || ParentWindow() != nullptr;
  Params.Style &= embedded ? ~(WS_TABSTOP | WS_DISABLED) : ~(WS_CHILD | WS_TABSTOP | WS_DISABLED);
  Params.Style |= WS_CLIPCHILDREN;
  if (!embedded) Params.WndParent = PopupOwnerWindow();
  switch (FBorderStyle) {
    case bsNone:
      if (!embedded) Params.Style |= WS_POPUP;
      break;
    case bsSingle: case bsToolWindow: Params.Style |= WS_CAPTION | WS_BORDER; break;
    case bsSizeable: case bsSizeToolWin: Params.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
      Params.Style |= WS_POPUP | WS_CAPTION;
      Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
  }
  if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) Params.ExStyle |= WS_EX_TOOLWINDOW;
  if (FBorderStyle != bsNone) {
    if (FBorderIcons.Contains(biSystemMenu)) Params.Style |= WS_SYSMENU;
    if (FBorderStyle != bsDialog && FBorderStyle != bsToolWindow && FBorderStyle != bsSizeToolWin) {
      if (FBorderIcons.Contains(biMinimize)) Params.Style |= WS_MINIMIZEBOX;
      if (FBorderIcons.Contains(biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
    }
  }
  if (FFormStyle == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
  if (Layered()) Params.ExStyle |= WS_EX_LAYERED;
  if (FPosition == poDefault || FPosition == poDefaultPosOnly) Params.X = Params.Y = CW_USEDEFAULT;
  Params.WindowClass.style = CS_DBLCLKS;
}

void TCustomForm::CreateWnd() {
  TWinControl::CreateWnd();
  // The window layer may have chosen a default place.
  RECT r;
  GetWindowRect(FHandle, &r);
  FLeft = r.left;
  FTop = r.top;
  FWidth = r.right - r.left;
  FHeight = r.bottom - r.top;
  if (FMenu != nullptr) FMenu->SetWindowHandle(FHandle);
  if (Layered()) ApplyLayeredAttributes();
}

void TCustomForm::SetAlphaBlend(bool Value) {
  if (FAlphaBlend == Value) return;
  FAlphaBlend = Value;
  UpdateLayered();
}

void TCustomForm::SetAlphaBlendValue(Byte Value) {
  if (FAlphaBlendValue == Value) return;
  FAlphaBlendValue = Value;
  if (FAlphaBlend && HandleAllocated()) ApplyLayeredAttributes();
}

void TCustomForm::SetTransparentColor(bool Value) {
  if (FTransparentColor == Value) return;
  FTransparentColor = Value;
  UpdateLayered();
}

void TCustomForm::SetTransparentColorValue(TColor Value) {
  if (FTransparentColorValue == Value) return;
  FTransparentColorValue = Value;
  if (FTransparentColor && HandleAllocated()) ApplyLayeredAttributes();
}

// The window is layered while either opacity or a colour key is on.
void TCustomForm::UpdateLayered() {
  if (!HandleAllocated()) return;
  LONG ex = GetWindowLong(FHandle, GWL_EXSTYLE);
  SetWindowLong(FHandle, GWL_EXSTYLE, Layered() ? (ex | WS_EX_LAYERED) : (ex & ~static_cast<LONG>(WS_EX_LAYERED)));
  if (Layered()) ApplyLayeredAttributes();
}

void TCustomForm::ApplyLayeredAttributes() {
  DWORD flags = 0;
  if (FAlphaBlend) flags |= LWA_ALPHA;
  if (FTransparentColor) flags |= LWA_COLORKEY;
  SetLayeredWindowAttributes(FHandle, ColorToRGB(FTransparentColorValue), FAlphaBlendValue, flags);
}

void TCustomForm::DestroyWnd() {
  FCanvas->FreeHandle();
  if (FMenu != nullptr) FMenu->SetWindowHandle(nullptr);
  TWinControl::DestroyWnd();
}

// ---- menu bar ----

void TCustomForm::SetMenu(TMainMenu* Value) {
  if (FMenu == Value) return;
  if (FMenu != nullptr) {
    FMenu->SetWindowHandle(nullptr);
    FMenu->RemoveFreeNotification(this);
  }
  FMenu = Value;
  if (FMenu == nullptr) return;
  FMenu->FreeNotification(this);
  if (FHandle != nullptr) FMenu->SetWindowHandle(FHandle);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMenu) FMenu = nullptr;
  if (Operation == opRemove && AComponent == FPopupParent) FPopupParent = nullptr;
}

// A press on the menu bar, Alt or F10, or Alt with a letter runs the menu loop.
void TCustomForm::WMSysCommand(TMessage& M) {
  const WPARAM command = M.WParam & 0xFFF0;
  if ((command == SC_MOUSEMENU || command == SC_KEYMENU) && FMenu != nullptr && FHandle != nullptr &&
      FMenu->WindowHandle() == FHandle && IsWindowEnabled(FHandle)) {
    if (command == SC_MOUSEMENU)
      FMenu->TrackMouse(POINT{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)});
    else
      FMenu->TrackKey(static_cast<char>(M.LParam));
    M.Result = 0;
    return;
  }
  Inherited(TCustomForm::StaticClass(), M);
}

void TCustomForm::WMQueryNewPalette(TMessage& M) { M.Result = PaletteChanged(true) ? 1 : 0; }

void TCustomForm::WMPaletteChanged(TMessage& M) {
  // The form's own realising changed the palette: its controls already have theirs.
  if (reinterpret_cast<HWND>(M.WParam) != FHandle) PaletteChanged(false);
  M.Result = 0;
}

TRect TCustomForm::GetClientRect() {
  if (FHandle == nullptr && !FComponentState.Contains(TComponentStateFlag::csDestroying)) HandleNeeded();
  return TWinControl::GetClientRect();
}

void TCustomForm::SetFormClientWidth(Integer Value) {
  if (FComponentState.Contains(TComponentStateFlag::csReading)) {
    FClientWidth = Value;
    return;
  }
  SetClientSize(Value, ClientHeight());
}
void TCustomForm::SetFormClientHeight(Integer Value) {
  if (FComponentState.Contains(TComponentStateFlag::csReading)) {
    FClientHeight = Value;
    return;
  }
  SetClientSize(ClientWidth(), Value);
}
Integer TForm::ClientWidthForStreaming() const { return const_cast<TForm*>(this)->ClientWidth(); }
Integer TForm::ClientHeightForStreaming() const { return const_cast<TForm*>(this)->ClientHeight(); }

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  RecreateWnd();
}
void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  if (FBorderIcons == Value) return;
  FBorderIcons = Value;
  RecreateWnd();
}
// An MDI frame without children is an ordinary form here.
void TCustomForm::SetFormStyle(TFormStyle Value) {
  if (FFormStyle == Value) return;
  FFormStyle = Value;
  if (FHandle != nullptr)
    SetWindowPos(FHandle, Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
void TCustomForm::SetWindowState(TWindowState Value) {
  if (FWindowState == Value) return;
  FWindowState = Value;
  if (FHandle != nullptr && FShowing)
    ShowWindow(FHandle, Value == wsMaximized ? SW_SHOWMAXIMIZED : Value == wsMinimized ? SW_SHOWMINIMIZED : SW_RESTORE);
}

void TCustomForm::WMSize(TMessage& M) {
  Inherited(TCustomForm::StaticClass(), M);
  // A hidden window is never zoomed: placing it before it shows says nothing of the state it is
  // to show in.
  if (!FShowing) return;
  if (M.WParam == SIZE_MAXIMIZED) FWindowState = wsMaximized;
  else if (M.WParam == SIZE_MINIMIZED) FWindowState = wsMinimized;
  else if (M.WParam == SIZE_RESTORED) FWindowState = wsNormal;
}

// The frame's sizing loop asks for the tracking limits: the form's constraints are where the
// operator's drag stops.
void TCustomForm::WMGetMinMaxInfo(TMessage& M) {
  Inherited(TCustomForm::StaticClass(), M);
  auto& info = *reinterpret_cast<MINMAXINFO*>(M.LParam);
  const TSizeConstraints& c = *Constraints();
  if (c.GetMinWidth() > 0) info.ptMinTrackSize.x = c.GetMinWidth();
  if (c.GetMinHeight() > 0) info.ptMinTrackSize.y = c.GetMinHeight();
  if (c.GetMaxWidth() > 0) info.ptMaxTrackSize.x = c.GetMaxWidth();
  if (c.GetMaxHeight() > 0) info.ptMaxTrackSize.y = c.GetMaxHeight();
}

void TCustomForm::CMTextChanged(TMessage&) {}

// ---- showing ----

void TCustomForm::CMShowingChanged(TMessage&) {
  if (FCreating) return;
  if (FShowing) {
    ApplyPosition();
    DoShow();
    if (FActiveControl == nullptr) {
      TWinControl* first = FindNextControl(nullptr, true, true, false);
      if (first != nullptr) FActiveControl = first;
    }
    ShowWindow(FHandle, FWindowState == wsMaximized   ? SW_SHOWMAXIMIZED
                        : FWindowState == wsMinimized ? SW_SHOWMINIMIZED
                                                      : SW_SHOWNORMAL);
    // A top-level window that showing did not activate (one of child style, never activated)
    // takes no keyboard focus either.
    if (Parent() != nullptr || GetActiveWindow() == FHandle) SetWindowFocus();
  } else {
    DoHide();
    if (FHandle != nullptr) ShowWindow(FHandle, SW_HIDE);
    if (Screen != nullptr && Screen->ActiveForm() == this) Screen->SetActiveForm(nullptr);
  }
}

// A description that makes the form visible shows it once OnCreate has run.
void TCustomForm::CMVisibleChanged(TMessage& M) {
  if (FCreating) {
    FShowAfterCreate = FVisible;
    return;
  }
  Inherited(TCustomForm::StaticClass(), M);
}

// ---- focus ----

void TCustomForm::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  SetWindowFocus();
}

void TCustomForm::SetWindowFocus() {
  if (FHandle == nullptr || !FShowing) return;
  if (FActiveControl != nullptr && FActiveControl->CanFocus()) ::SetFocus(FActiveControl->Handle());
  else ::SetFocus(FHandle);
}

// The control and its parents up to the form are visible and enabled; the form itself may still be
// hidden, as in OnCreate: it focuses the control when it shows.
static bool CanFocusWithin(TWinControl* Control, TCustomForm* Form) {
  for (TControl* c = Control; c != nullptr && c != Form; c = c->Parent())
    if (!c->GetVisible() || !c->GetEnabled()) return false;
  return true;
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (FActiveControl == Control) return;
  if (!FComponentState.Contains(TComponentStateFlag::csLoading) && Control != nullptr &&
      (Control == this || GetParentForm(Control) != this || !CanFocusWithin(Control, this)))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FActiveControl = Control;
  if (!FComponentState.Contains(TComponentStateFlag::csLoading) && FShowing && FActive) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* Control) {
  const bool wasActive = FActive;
  // An exit handler on the way (Tab to Control, say) may free it.
  const TControlGuard guard(Control);
  SetActiveControl(Control);
  if (Control != nullptr && !guard.Alive()) return;
  if (!wasActive || (Control != nullptr && !Control->Focused())) SetWindowFocus();
}

bool TCustomForm::IsFocusing(const TWinControl* Control) const {
  return std::ranges::any_of(FFocusWalks, [&](const TFocusWalk& W) { return W.Target == Control; });
}

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
  // The focus rests on the form only while the focused control's window is remade.
  if (Control == this && FFocusedControl != nullptr && FFocusedControl->ControlState.Contains(csRecreating))
    return true;
  // The focus came back to a control a walk is heading for (the form, once a box of an exit handler
  // closed, gives it to its active control): that walk goes on, or ends where its handler put the
  // focus. A second walk would enter the control before the handler's own refusal leaves it again.
  if (IsFocusing(Control)) return false;
  if (Control != this) FActiveControl = Control;
  if (Screen != nullptr) {
    Screen->SetActiveForm(this);
    Screen->SetActiveControl(Control);
  }
  const unsigned focusChange = ++FFocusChanges;
  const HWND focus = GetFocus();
  // An exit or entry handler that moved the focus (an edit taking it back for a rejected value, a
  // window of another form or none taking it) ends the walk there: the control it was heading for
  // sees neither an entry nor an exit, and its window skips its own focus handling (no caret, no
  // focused look where the keys do not go). So does one that took the control out of this form or
  // freed it; Control is not touched then.
  auto send = [&](TWinControl* C, UINT Msg) {
    C->Perform(Msg, 0, 0);
    return FFocusChanges == focusChange && GetFocus() == focus && (Control == this || FActiveControl == Control);
  };
  if (FFocusedControl == nullptr) FFocusedControl = this;
  FFocusWalks.push_back(TFocusWalk{Control, FFocusedControl});
  struct TWalkEnd {
    std::vector<TFocusWalk>& Walks;
    ~TWalkEnd() { Walks.pop_back(); }
  } walkEnd{FFocusWalks};
  while (!FFocusedControl->ContainsControl(Control)) {
    TWinControl* leaving = FFocusedControl;
    FFocusedControl = leaving->Parent();
    if (!send(leaving, CM_EXIT)) return false;
    if (FFocusedControl == nullptr) return false;  // Control is not on this form
  }
  while (FFocusedControl != Control) {
    TWinControl* entering = Control;
    while (entering->Parent() != FFocusedControl) entering = entering->Parent();
    FFocusedControl = entering;
    if (!send(entering, CM_ENTER)) return false;
  }
  // A walk of another form on the way (a control there told it has the focus) left the screen's
  // marks on its own.
  if (Screen != nullptr) {
    Screen->SetActiveForm(this);
    Screen->SetActiveControl(Control);
  }
  Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
  return true;
}

void TCustomForm::ControlRemoving(TControl* Control) {
  auto* w = dynamic_cast<TWinControl*>(Control);
  if (w == nullptr) return;
  if (FFocusedControl != nullptr && w->ContainsControl(FFocusedControl)) FFocusedControl = nullptr;
  // A walk to a control going away gives the focus back to the control it came from: the user's
  // move did not happen, and the keys stay on a control of the form.
  TWinControl* back = nullptr;
  for (TFocusWalk& walk : FFocusWalks) {
    if (walk.Origin != nullptr && w->ContainsControl(walk.Origin)) walk.Origin = nullptr;
    if (walk.Target != nullptr && w->ContainsControl(walk.Target)) {
      walk.Target = nullptr;
      if (walk.Origin != this) back = walk.Origin;
    }
  }
  if (FActiveControl != nullptr && w->ContainsControl(FActiveControl)) {
    const bool hadFocus = FActiveControl->Focused();
    FActiveControl = nullptr;
    if (hadFocus && FHandle != nullptr && !FComponentState.Contains(TComponentStateFlag::csDestroying)) {
      if (back != nullptr && back->CanFocus()) ::SetFocus(back->Handle());
      else ::SetFocus(FHandle);
    }
  }
  if (Screen != nullptr) Screen->ControlDestroyed(Control);
}

void TCustomForm::WMSetFocus(TMessage& M) {
  Inherited(TCustomForm::StaticClass(), M);
  // The form itself got the focus: give it on to the active control.
  if (FActiveControl != nullptr && !FActiveControl->ControlState.Contains(csRecreating) &&
      FActiveControl->CanFocus() && FActiveControl->HandleAllocated() && GetFocus() == FHandle)
    ::SetFocus(FActiveControl->WindowHandle());
}

void TCustomForm::WMActivate(TMessage& M) {
  // The default handler focuses the form's own window, so the control focused in it would exit
  // and enter again each time the window comes back (an editor holding a rejected value would
  // report it once more); a shown form gives the focus straight back to its active control.
  const bool activating = LOWORD(static_cast<DWORD>(M.WParam)) != WA_INACTIVE;
  if (!activating || !FShowing) Inherited(TCustomForm::StaticClass(), M);
  if (activating) {
    FActive = true;
    if (Screen != nullptr) Screen->SetActiveForm(this);
    SetWindowFocus();
    Activate();
  } else {
    FActive = false;
    Deactivate();
  }
}

// Tab and the arrows move the focus; other dialog keys go to the children.
void TCustomForm::CMDialogKey(TMessage& M) {
  if (GetKeyState(VK_MENU) >= 0) {
    switch (M.WParam) {
      case VK_TAB:
        if (GetKeyState(VK_CONTROL) >= 0) {
          SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
          M.Result = 1;
          return;
        }
        break;
      case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
        if (FActiveControl != nullptr && FActiveControl->Parent() != nullptr) {
          FActiveControl->Parent()->SelectNext(FActiveControl, M.WParam == VK_RIGHT || M.WParam == VK_DOWN, false);
          M.Result = 1;
          return;
        }
        break;
    }
  }
  Inherited(TCustomForm::StaticClass(), M);
}

bool TCustomForm::IsShortCut(TWMKey& Message) {
  bool handled = false;
  if (OnShortCut) OnShortCut(Message, handled);
  if (!handled) handled = DispatchMenuShortCut(this, Message);
  return handled;
}

// ---- painting ----

void TCustomForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TWinControl::GetChildren(Proc, Root);
  if (Root != this) return;
  for (Integer i = 0; i < ComponentCount(); ++i)
    if (TComponent* c = Components(i); !c->HasParent()) Proc(c);
}

void TCustomForm::PaintWindow(HDC DC) {
  FCanvas->PaintOn(DC, [this] { Paint(); });
}
void TCustomForm::WMPaint(TMessage& M) { Inherited(TCustomForm::StaticClass(), M); }

// ---- closing ----

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  // A close asked for while one runs (a second signal, the close box clicked while the close
  // handlers process messages) is that close: the handlers run once.
  if (FClosing) return;
  FClosing = true;
  TCloseAction action = caNone;
  const bool isMain = Application != nullptr && Application->MainForm() == this;
  try {
    if (CloseQuery()) {
      action = isMain ? caFree : caHide;
      DoClose(action);
    }
  } catch (...) {
    FClosing = false;
    throw;
  }
  FClosing = false;
  if (action == caNone) return;
  if (isMain) {
    Application->Terminate();
    if (action != caFree) Hide();
    return;
  }
  switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    default: break;
  }
}

void TCustomForm::WMClose(TMessage&) { Close(); }

void TCustomForm::Release() {
  if (FHandle != nullptr) {
    PostMessage(FHandle, CM_RELEASE, 0, 0);
    return;
  }
  BeforeDestruction();
  delete this;
}
void TCustomForm::CMRelease(TMessage&) {
  BeforeDestruction();
  delete this;
}

void TCustomForm::CloseModal() {
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    DoClose(action);
  }
  if (action == caNone) FModalResult = mrNone;
}

TModalResult TCustomForm::ShowModal() {
  if (GetVisible() || !GetEnabled() || FModal || FFormStyle == fsMDIChild)
    throw EInvalidOperation("Cannot make a visible window modal");
  if (GetCapture() != nullptr) SendMessage(GetCapture(), WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  HWND previousActive = GetActiveWindow();
  // An unowned form is owned, while it is up, by the window that was active: it stays above that
  // window, and a click there brings it forward.
  const HWND own = Handle();
  HWND lent = GetWindow(own, GW_OWNER) == nullptr ? previousActive : nullptr;
  for (HWND o = lent; o != nullptr; o = GetWindow(o, GW_OWNER))
    if (o == own) lent = nullptr;  // never a circle of owners
  // The list of the forms it disables is had before anything changes: memory that runs out for it
  // leaves every window as it was.
  std::vector<TCustomForm*> disabled;
  if (Screen != nullptr) disabled.reserve(std::size_t(std::max<Integer>(Screen->FormCount(), 0)));
  if (lent != nullptr) SetWindowLongPtr(own, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(lent));
  FModal = true;
  FModalResult = mrNone;
  auto restore = [&] {
    if (lent != nullptr && HandleAllocated() && GetWindow(WindowHandle(), GW_OWNER) == lent)
      SetWindowLongPtr(WindowHandle(), GWLP_HWNDPARENT, 0);
    FModal = false;
    if (Screen != nullptr)
      for (TCustomForm* f : disabled)
        for (Integer i = 0; i < Screen->FormCount(); ++i)
          if (Screen->Forms(i) == f && f->HandleAllocated()) EnableWindow(f->WindowHandle(), TRUE);
    if (previousActive != nullptr && IsWindow(previousActive)) SetActiveWindow(previousActive);
  };
  Application->ModalLoopBegun();
  try {
    // Other forms take no input while this one is up. Each is listed before it is disabled, so that
    // a disabling that fails (it repaints, which may need memory) is undone with the others.
    if (Screen != nullptr)
      for (Integer i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* f = Screen->Forms(i);
        if (f != this && f->HandleAllocated() && IsWindowEnabled(f->WindowHandle())) {
          disabled.push_back(f);
          EnableWindow(f->WindowHandle(), FALSE);
        }
      }
    Show();
    Perform(CM_ACTIVATE, 0, 0);
    do {
      Application->HandleMessage();
      if (Application->Terminated()) {
        FModalResult = mrCancel;
      } else if (Application->QuitPending() && FModalResult == mrNone) {
        // The program is asked to end: this form closes as its user would close it. One that
        // refuses keeps the program going, as a main form that refuses does.
        FModalResult = mrCancel;
        CloseModal();
        if (FModalResult == mrNone) Application->DropQuitRequest();
      } else if (FModalResult != mrNone) {
        CloseModal();
      }
    } while (FModalResult == mrNone);
    Perform(CM_DEACTIVATE, 0, 0);
    Hide();
  } catch (...) {
    Hide();
    restore();
    Application->ModalLoopEnded();
    throw;
  }
  restore();
  Application->ModalLoopEnded();
  return FModalResult;
}
