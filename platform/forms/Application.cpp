#include <algorithm>
#include <exception>
#include <new>
#include <system_error>
#include <utility>

#include "platform/forms/Forms.h"
#include "platform/rtl/PropInfo.h"
#include "platform/ui/QuitRequest.h"

DEFINE_METACLASS(TApplication)

DEFINE_METACLASS(TApplicationEvents)

BEGIN_PUBLISHED_TABLE(TApplicationEvents)
  Prop("OnException", &Self::OnException),
  Prop("OnIdle", &Self::OnIdle),
  Prop("OnHint", &Self::OnHint),
  Prop("OnMessage", &Self::OnMessage),
  Prop("OnShortCut", &Self::OnShortCut),
END_PUBLISHED_TABLE

TApplication* Application = nullptr;

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  FUtilWindow = AllocateHWnd([this](TMessage& M) {
    if (M.Msg == WM_TIMER) HintTimer(M);
    if (M.Msg == WM_CLOSE) QuitRequested();
  });
  SetQuitRequestWindow(FUtilWindow);
}

TApplication::~TApplication() {
  CancelHint();
  DestroyForms();  // the forms go while Application still answers
  FComponentState.Include(TComponentStateFlag::csDestroying);
  if (QuitRequestWindow() == FUtilWindow) SetQuitRequestWindow(nullptr);
  if (FUtilWindow != nullptr) DeallocateHWnd(FUtilWindow);
}

void TApplication::Initialize() {}

void TApplication::DestroyForms() {
  CancelHint();
  for (Integer i = ComponentCount() - 1; i >= 0; --i)
    if (auto* form = dynamic_cast<TCustomForm*>(Components(i))) {
      try {
        form->BeforeDestruction();
      } catch (...) {
        HandleException(form);
      }
    }
  DestroyComponents();
  FHintWindow = nullptr;
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
}

void TApplication::AddApplicationEvents(TApplicationEvents* Events) { FAppEvents.push_back(Events); }
void TApplication::RemoveApplicationEvents(TApplicationEvents* Events) { std::erase(FAppEvents, Events); }

// ---- the message loop ----

void TApplication::Run() {
  FRunning = true;
  try {
    if (FMainForm != nullptr && ShowMainForm) FMainForm->SetVisible(true);
    while (!FTerminated) {
      try {
        HandleMessage();
      } catch (...) {
        HandleException(this);
      }
    }
  } catch (...) {
    FRunning = false;
    throw;
  }
  FRunning = false;
}

// Asked to end from outside (a signal): the main form closes as if its user closed it, so
// OnCloseQuery may refuse. Inside a modal loop the boxes and modal forms answer Cancel first, as
// their user would close them before the main window, so that no routine that asked a question
// goes on to save on an answer nobody gave; the main form closes once the last of them is gone.
void TApplication::QuitRequested() {
  if (FModalLevel > 0) {
    FQuitPending = true;
    return;
  }
  if (FMainForm != nullptr) FMainForm->Close();
  else Terminate();
}

void TApplication::ModalLoopEnded() {
  --FModalLevel;
  if (!FQuitPending) return;
  FQuitPending = false;
  // The request goes on to the loop below, which may be waiting: the modal form under this one, or
  // once none is left, whichever loop runs next closes the main form, outside the routine that
  // showed the box.
  if (FUtilWindow != nullptr) PostMessage(FUtilWindow, WM_CLOSE, 0, 0);
}

void TApplication::Terminate() {
  if (!FTerminated) PostQuitMessage(0);
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (ProcessMessage(msg)) {
  }
  TellPaintFailure();
}

void TApplication::HandleMessage() {
  MSG msg;
  if (!ProcessMessage(msg)) Idle(msg);
  TellPaintFailure();
}

bool TApplication::IsShortCutMsg(MSG& Msg) {
  if (Msg.message != WM_KEYDOWN && Msg.message != WM_SYSKEYDOWN) return false;
  TWMKey key{Msg.message, static_cast<Word>(Msg.wParam), Msg.lParam, 0};
  bool handled = false;
  if (OnShortCut) OnShortCut(key, handled);
  for (std::size_t i = 0; !handled && i < FAppEvents.size(); ++i)
    if (FAppEvents[i]->OnShortCut) FAppEvents[i]->OnShortCut(key, handled);
  return handled;
}

// The control a key message is about sees it first as CN_*: shortcuts and dialog keys end there.
bool TApplication::IsKeyMsg(MSG& Msg) {
  if (Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST) return false;
  HWND wnd = GetCapture() != nullptr ? GetCapture() : Msg.hwnd;
  TWinControl* control = nullptr;
  while (wnd != nullptr && (control = FindControl(wnd)) == nullptr) wnd = GetParent(wnd);
  if (control == nullptr) return false;
  return control->Perform(CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
}

bool TApplication::ProcessMessage(MSG& Msg) {
  if (!PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (Msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  bool handled = false;
  if (OnMessage) OnMessage(Msg, handled);
  for (std::size_t i = 0; !handled && i < FAppEvents.size(); ++i)
    if (FAppEvents[i]->OnMessage) FAppEvents[i]->OnMessage(Msg, handled);
  if (!handled && !IsShortCutMsg(Msg) && !IsKeyMsg(Msg)) {
    TranslateMessage(&Msg);
    DispatchMessage(&Msg);
  }
  return true;
}

void TApplication::Idle(const MSG&) {
  // The mouse left every control of ours: the last one hears of it.
  if (TControl* mc = MouseControl()) {
    POINT p;
    GetCursorPos(&p);
    if (FindDragTarget(p, true) != mc) SetMouseControl(nullptr);
  }
  bool done = true;
  try {
    if (OnIdle) OnIdle(this, done);
    for (std::size_t i = 0; i < FAppEvents.size(); ++i)
      if (FAppEvents[i]->OnIdle) FAppEvents[i]->OnIdle(this, done);
  } catch (...) {
    HandleException(this);
  }
  if (done && !FTerminated) WaitMessage();
}

// ---- exceptions ----

void TApplication::HandleException(TObject* Sender) {
  std::exception_ptr current = std::current_exception();
  if (!current) return;
  auto deliver = [&](Exception& e) {
    bool any = false;
    if (OnException) {
      OnException(Sender, e);
      any = true;
    }
    for (TApplicationEvents* ev : std::vector<TApplicationEvents*>(FAppEvents))
      if (ev->OnException) {
        ev->OnException(Sender, e);
        any = true;
      }
    if (!any) ShowException(e);
  };
  try {
    std::rethrow_exception(current);
  } catch (EAbort&) {
  } catch (Exception& e) {
    deliver(e);
  } catch (std::bad_alloc&) {
    // Memory that ran out keeps its family, so that a handler can tell it.
    EOutOfMemory wrapped("Out of memory");
    deliver(wrapped);
  } catch (std::system_error& e) {
    // So does a thread or a resource the system had no memory for.
    const std::error_condition why = e.code().default_error_condition();
    if (why == std::errc::resource_unavailable_try_again || why == std::errc::not_enough_memory) {
      EOutOfMemory wrapped(e.what());
      deliver(wrapped);
    } else {
      Exception wrapped(e.what());
      deliver(wrapped);
    }
  } catch (std::exception& e) {
    Exception wrapped(e.what());
    deliver(wrapped);
  } catch (...) {
    Exception wrapped("Unknown exception");
    deliver(wrapped);
  }
}

void TApplication::PaintFailed() {
  if (!FPaintFailure && !FTellingPaintFailure) FPaintFailure = std::current_exception();
}

void TApplication::TellPaintFailure() {
  if (!FPaintFailure || FTellingPaintFailure) return;
  const std::exception_ptr failure = std::exchange(FPaintFailure, nullptr);
  // The box's own loop paints too: what fails meanwhile is the same story.
  FTellingPaintFailure = true;
  try {
    std::rethrow_exception(failure);
  } catch (...) {
    try {
      HandleException(this);
    } catch (...) {
      FTellingPaintFailure = false;
      throw;
    }
  }
  FTellingPaintFailure = false;
}

void TApplication::ShowException(Exception& E) {
  AnsiString msg = E.Message();
  if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.') msg += '.';
  MessageBox(msg, FTitle, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const AnsiString& Text, const AnsiString& Caption, UINT Flags) {
  auto* box = new TMessageForm(this, Text, Caption, Flags);
  MessageBeep(Flags & MB_ICONMASK);
  TModalResult r;
  try {
    r = box->ShowModal();
  } catch (...) {
    delete box;
    throw;
  }
  delete box;
  return r;  // the modal results are the box answers
}

// ---- hints ----

void TApplication::SetHint(const AnsiString& Value) {
  if (FHint == Value) return;
  FHint = Value;
  if (OnHint) OnHint(this);
  for (TApplicationEvents* ev : FAppEvents)
    if (ev->OnHint) ev->OnHint(this);
}

namespace {
AnsiString ShortHint(const AnsiString& Hint) {
  const auto bar = Hint.find('|');
  return bar == AnsiString::npos ? Hint : Hint.substr(0, bar);
}
AnsiString LongHint(const AnsiString& Hint) {
  const auto bar = Hint.find('|');
  return bar == AnsiString::npos ? Hint : Hint.substr(bar + 1);
}
// A control without a hint of its own shows its parent's.
TControl* HintSource(TControl* Control) {
  while (Control != nullptr && Control->GetHint().empty()) Control = Control->Parent();
  return Control;
}
constexpr UINT_PTR kHintShowTimer = 1;
constexpr UINT_PTR kHintHideTimer = 2;
}  // namespace

void TApplication::HintMouseMessage(TControl* Control, TMessage&) {
  if (Control == FHintControl) return;
  CancelHint();
  FHintControl = Control;
  TControl* source = HintSource(Control);
  SetHint(source != nullptr ? LongHint(source->GetHint()) : AnsiString());
  if (ShowHint && source != nullptr && source->GetShowHint() && !ShortHint(source->GetHint()).empty())
    SetTimer(FUtilWindow, kHintShowTimer, static_cast<UINT>(HintPause), nullptr);
}

void TApplication::HintTimer(TMessage& M) {
  KillTimer(FUtilWindow, M.WParam);
  if (M.WParam == kHintShowTimer) DoShowHint();
  else CancelHint();
}

void TApplication::DoShowHint() {
  TControl* source = HintSource(FHintControl);
  if (source == nullptr || !source->Showing()) return;
  if (FHintWindow == nullptr) {
    FHintWindow = new THintWindow(this);
    FHintWindow->SetColor(HintColor);
  }
  POINT p;
  GetCursorPos(&p);
  TRect r = FHintWindow->CalcHintRect(Screen != nullptr ? Screen->Width() : 1280, ShortHint(source->GetHint()));
  const int cursorHeight = GetSystemMetrics(SM_CYCURSOR);
  r = Bounds(p.x, p.y + cursorHeight, r.right - r.left, r.bottom - r.top);
  FHintWindow->ActivateHint(r, ShortHint(source->GetHint()));
  FHintShown = true;
  if (HintHidePause > 0) SetTimer(FUtilWindow, kHintHideTimer, static_cast<UINT>(HintHidePause), nullptr);
}

void TApplication::CancelHint() {
  if (FUtilWindow != nullptr) {
    KillTimer(FUtilWindow, kHintShowTimer);
    KillTimer(FUtilWindow, kHintHideTimer);
  }
  if (FHintWindow != nullptr && FHintShown) FHintWindow->ReleaseHandle();
  FHintShown = false;
  FHintControl = nullptr;
}

void TApplication::ControlDestroyed(TControl* Control) {
  if (Control == FHintControl) CancelHint();
  if (Control == FHintWindow) {
    FHintWindow = nullptr;
    FHintShown = false;
  }
}

// ---- TApplicationEvents ----

TApplicationEvents::TApplicationEvents(TComponent* AOwner) : TComponent(AOwner) {
  if (Application != nullptr) Application->AddApplicationEvents(this);
}
TApplicationEvents::~TApplicationEvents() {
  if (Application != nullptr) Application->RemoveApplicationEvents(this);
}
