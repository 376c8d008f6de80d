/*
 * Ties window handles to control objects. A message reaches ControlWndProc, which finds the
 * control in a map and sends it through MainWndProc and the message table; what no handler takes
 * ends in DefaultHandler, which calls the procedure of the underlying window class. Windows are
 * made when UpdateShowing finds that a control should show or when Handle is asked for, parent
 * first, and are destroyed children first, with the text kept for a later window. Graphic children
 * have no window, so their parent paints them, finds them under the mouse and passes mouse
 * messages on.
 */
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TWinControl)

BEGIN_MESSAGE_TABLE(TWinControl)
  MESSAGE_HANDLER(WM_PAINT, &TWinControl::WMPaint)
  MESSAGE_HANDLER(WM_NCCALCSIZE, &TWinControl::WMNCCalcSize)
  MESSAGE_HANDLER(WM_NCPAINT, &TWinControl::WMNCPaint)
  MESSAGE_HANDLER(WM_ERASEBKGND, &TWinControl::WMEraseBkgnd)
  MESSAGE_HANDLER(WM_SIZE, &TWinControl::WMSize)
  MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, &TWinControl::WMWindowPosChanged)
  MESSAGE_HANDLER(WM_SETCURSOR, &TWinControl::WMSetCursor)
  MESSAGE_HANDLER(WM_KEYDOWN, &TWinControl::WMKeyDown)
  MESSAGE_HANDLER(WM_SYSKEYDOWN, &TWinControl::WMKeyDown)
  MESSAGE_HANDLER(WM_KEYUP, &TWinControl::WMKeyUp)
  MESSAGE_HANDLER(WM_SYSKEYUP, &TWinControl::WMKeyUp)
  MESSAGE_HANDLER(WM_CHAR, &TWinControl::WMChar)
  MESSAGE_HANDLER(CN_KEYDOWN, &TWinControl::CNKeyDown)
  MESSAGE_HANDLER(CN_SYSKEYDOWN, &TWinControl::CNKeyDown)
  MESSAGE_HANDLER(CN_CHAR, &TWinControl::CNChar)
  MESSAGE_HANDLER(CN_SYSCHAR, &TWinControl::CNSysChar)
  MESSAGE_HANDLER(CM_CHILDKEY, &TWinControl::CMChildKey)
  MESSAGE_HANDLER(CM_DIALOGKEY, &TWinControl::CMDialogKey)
  MESSAGE_HANDLER(CM_DIALOGCHAR, &TWinControl::CMDialogChar)
  MESSAGE_HANDLER(CM_ENTER, &TWinControl::CMEnter)
  MESSAGE_HANDLER(CM_EXIT, &TWinControl::CMExit)
  MESSAGE_HANDLER(CM_FOCUSCHANGED, &TWinControl::CMFocusChanged)
  MESSAGE_HANDLER(CM_SHOWINGCHANGED, &TWinControl::CMShowingChanged)
  MESSAGE_HANDLER(CM_VISIBLECHANGED, &TWinControl::CMVisibleChanged)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, &TWinControl::CMEnabledChanged)
  MESSAGE_HANDLER(CM_COLORCHANGED, &TWinControl::CMColorChanged)
  MESSAGE_HANDLER(CM_FONTCHANGED, &TWinControl::CMFontChanged)
  MESSAGE_HANDLER(CM_SHOWHINTCHANGED, &TWinControl::CMShowHintChanged)
  MESSAGE_HANDLER(CM_CTL3DCHANGED, &TWinControl::CMCtl3DChanged)
  MESSAGE_HANDLER(CM_PARENTCTL3DCHANGED, &TWinControl::CMParentCtl3DChanged)
  MESSAGE_HANDLER(CM_RECREATEWND, &TWinControl::CMRecreateWnd)
  MESSAGE_HANDLER(WM_SYSCOLORCHANGE, &TWinControl::WMSysColorChange)
  MESSAGE_HANDLER(CM_SYSCOLORCHANGE, &TWinControl::CMSysColorChange)
  MESSAGE_HANDLER(WM_SETTINGCHANGE, &TWinControl::WMSettingChange)
  MESSAGE_HANDLER(CM_WININICHANGE, &TWinControl::CMWinIniChange)
  MESSAGE_HANDLER(WM_COMMAND, &TWinControl::WMReflect)
  MESSAGE_HANDLER(WM_NOTIFY, &TWinControl::WMReflect)
  MESSAGE_HANDLER(WM_HSCROLL, &TWinControl::WMReflect)
  MESSAGE_HANDLER(WM_VSCROLL, &TWinControl::WMReflect)
  MESSAGE_HANDLER(WM_DRAWITEM, &TWinControl::WMReflect)
  MESSAGE_HANDLER(WM_MEASUREITEM, &TWinControl::WMReflect)
  MESSAGE_HANDLER(WM_CTLCOLOREDIT, &TWinControl::WMReflect)
  MESSAGE_HANDLER(WM_CTLCOLORLISTBOX, &TWinControl::WMReflect)
  MESSAGE_HANDLER(WM_CTLCOLORBTN, &TWinControl::WMReflect)
  MESSAGE_HANDLER(WM_CTLCOLORSTATIC, &TWinControl::WMReflect)
  MESSAGE_HANDLER(WM_CTLCOLORSCROLLBAR, &TWinControl::WMReflect)
  MESSAGE_HANDLER(CN_CTLCOLOREDIT, &TWinControl::CNCtlColor)
  MESSAGE_HANDLER(CN_CTLCOLORLISTBOX, &TWinControl::CNCtlColor)
  MESSAGE_HANDLER(CN_CTLCOLORBTN, &TWinControl::CNCtlColor)
  MESSAGE_HANDLER(CN_CTLCOLORSTATIC, &TWinControl::CNCtlColor)
  MESSAGE_HANDLER(WM_CONTEXTMENU, &TWinControl::WMContextMenu)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TWinControl)
  Prop("TabOrder", &Self::GetTabOrder, &Self::SetTabOrder).Default(-1),
  Prop("ParentBackground", &Self::GetParentBackground, &Self::SetParentBackground)
      .Stored(&Self::IsParentBackgroundStored),
  Prop("TabStop", &Self::GetTabStop, &Self::SetTabStop).Default(false),
  Prop("OnEnter", &Self::OnEnter),
  Prop("OnExit", &Self::OnExit),
  Prop("OnKeyDown", &Self::OnKeyDown),
  Prop("OnKeyPress", &Self::OnKeyPress),
  Prop("OnKeyUp", &Self::OnKeyUp),
END_PUBLISHED_TABLE

namespace {
// The map is built on first use, so it is there however early a window is made.
std::unordered_map<HWND, TWinControl*>& WindowControls() {
  static std::unordered_map<HWND, TWinControl*> map;
  return map;
}
// The control whose window is being made. CreateWindowEx sends messages before it returns the
// handle, when the map cannot know the window yet.
TWinControl* gCreationControl = nullptr;

// The window procedure of every class this framework registers: the window's control handles it.
LRESULT ControlWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto& map = WindowControls();
  auto it = map.find(wnd);
  TWinControl* control = nullptr;
  if (it != map.end()) {
    control = it->second;
  } else if (gCreationControl != nullptr) {
    // The first message of a new window claims the waiting control. It is cleared at once, so that
    // a window made by a handler during the creation is not taken for the same control.
    control = gCreationControl;
    gCreationControl = nullptr;
    map[wnd] = control;
    control->AttachHandle(wnd);
  }
  if (control == nullptr) return DefWindowProc(wnd, msg, wParam, lParam);
  TMessage m{msg, wParam, lParam, 0};
  control->MainWndProc(m);
  // WM_NCDESTROY is the last message a window gets. The entry is erased by its key, not by the
  // iterator found above, because handlers may have made or destroyed windows meanwhile. After
  // other messages the control is not touched here again, as a handler may have freed it.
  if (msg == WM_NCDESTROY) {
    map.erase(wnd);
    control->DetachHandle();
  }
  return m.Result;
}
}  // namespace

TWinControl* FindControl(HWND Handle) {
  auto& map = WindowControls();
  auto it = map.find(Handle);
  return it != map.end() ? it->second : nullptr;
}

// Climbs from the window at the screen point to the nearest one that has a control, since a native
// control may hold inner windows that are not in the map. A child of that control at the point is
// preferred; AllowDisabled filters the children only, not the control itself.
TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled) {
  HWND wnd = WindowFromPoint(Pos);
  TWinControl* w = nullptr;
  while (wnd != nullptr && (w = FindControl(wnd)) == nullptr) wnd = GetParent(wnd);
  if (w == nullptr) return nullptr;
  if (TControl* c = w->ControlAtPos(w->ScreenToClient(Pos), AllowDisabled)) return c;
  return w;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), FBrush(std::make_unique<TBrush>()) {
  FBrush->SetColor(FColor);
}

TWinControl::~TWinControl() {
  // Set first: UpdateShowing then neither shows the control nor makes a window for it, and
  // RemoveControl does not realign the rest after each child goes.
  FComponentState.Include(TComponentStateFlag::csDestroying);
  if (FParent != nullptr) FParent->RemoveControl(this);
  DestroyHandle();
  // Children go with their parent.
  while (ControlCount() > 0) {
    TControl* c = Controls(ControlCount() - 1);
    // Taken out before the delete, which clears the child's FParent, so that its destructor does
    // not call back into this one.
    RemoveControl(c);
    delete c;
  }
}

void TWinControl::AttachHandle(HWND Wnd) { FHandle = Wnd; }
// Runs on WM_NCDESTROY, whoever destroyed the window. With FShowing cleared, the next
// UpdateShowing sees a change and can make and show a new window.
void TWinControl::DetachHandle() {
  FHandle = nullptr;
  FShowing = false;
}

void TWinControl::MainWndProc(TMessage& Message) {
  const bool paint = Message.Msg == WM_PAINT || Message.Msg == WM_ERASEBKGND || Message.Msg == WM_NCPAINT;
  try {
    WindowProc(Message);
  } catch (...) {
    // With no Application there is nobody to tell, so the exception goes on to the caller.
    if (Application == nullptr) throw;
    if (!paint) return Application->HandleException(this);
    // A box shown here would run its loop inside the paint, which paints this window again and
    // fails again: the window is taken as painted, and the failure told once the paint is over,
    // and not again until a paint of this window gets through.
    if (FHandle != nullptr) ValidateRect(FHandle, nullptr);
    if (!FPaintFailed) Application->PaintFailed();
    FPaintFailed = true;
    return;
  }
  // Cleared by a WM_PAINT that got through and by no other message: an erase that succeeds ahead
  // of a failing paint would otherwise have the same failure told at each round.
  if (Message.Msg == WM_PAINT) FPaintFailed = false;
}

void TWinControl::DefaultHandler(void* Message) {
  auto* m = static_cast<TMessage*>(Message);
  if (FHandle != nullptr) {
    // For a control built on a native class, FDefWndProc is that class's own procedure, so a
    // message no handler took still gets the native behaviour.
    m->Result = CallWindowProc(FDefWndProc != nullptr ? FDefWndProc : DefWindowProc, FHandle, m->Msg, m->WParam,
                               m->LParam);
    return;
  }
  TControl::DefaultHandler(Message);
}

// ---- window ----

HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle != nullptr) return;
  // A child window needs its parent's window, so this goes up to the topmost control without one
  // and makes the windows on the way back down.
  if (FParent != nullptr) FParent->HandleNeeded();
  CreateHandle();
}

void TWinControl::SetParentBackground(bool Value) {
  if (FParentBackground == Value) return;
  FParentBackground = Value;
  Invalidate();
}

void TWinControl::SetParentWindow(HWND Value) {
  // A foreign parent window counts only for a control without a parent control. The old window
  // goes first, since the parent is given when a window is made.
  if (FParent != nullptr || FParentWindow == Value) return;
  DestroyHandle();
  FParentWindow = Value;
  UpdateShowing();
}

void TWinControl::CreateParams(TCreateParams& Params) {
  Params = TCreateParams{};
  Params.Caption = FText;
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (ControlStyle.Contains(csAcceptsControls)) Params.Style |= WS_CLIPCHILDREN;
  if (!FEnabled) Params.Style |= WS_DISABLED;
  if (FTabStop) Params.Style |= WS_TABSTOP;
  Params.X = FLeft;
  Params.Y = FTop;
  Params.Width = FWidth;
  Params.Height = FHeight;
  // Handle makes the parent's window if it is not there yet. With neither a parent nor an
  // FParentWindow this stays null, which CreateWnd refuses for a style with WS_CHILD.
  Params.WndParent = FParent != nullptr ? FParent->Handle() : FParentWindow;
  Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  Params.WindowClass.lpfnWndProc = DefWindowProc;
  Params.WindowClass.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
  Params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  if (params.WndParent == nullptr && (params.Style & WS_CHILD) != 0)
    throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  // Kept before the class is registered, because the registered class gets ControlWndProc in its
  // place. Messages so come to the control first and reach this procedure through DefaultHandler.
  FDefWndProc = params.WindowClass.lpfnWndProc;
  WNDCLASSEX existing;
  // A class name is registered once, by the first control that needs it. Later controls of that
  // name share its cursor, background and class style, whatever their own CreateParams says about
  // them.
  if (!GetClassInfoEx(nullptr, params.WinClassName.c_str(), &existing)) {
    WNDCLASSEX wc = params.WindowClass;
    wc.lpfnWndProc = ControlWndProc;
    wc.lpszClassName = params.WinClassName.c_str();
    RegisterClassEx(&wc);
  }
  CreateWindowHandle(params);
  if (FHandle == nullptr) throw EOSError("Error creating window of " + ClassName());
  // Standard controls draw in the control's font, not their class default.
  Perform(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 1);
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
  // Child windows get an id of their own, by which owner-draw requests name them.
  static int lastId = 0;
  HMENU id = nullptr;
  if ((Params.Style & WS_CHILD) != 0) {
    // After 0x7FFFFFFF the count starts again at 1, so an id is neither zero nor negative. For a
    // child window the menu parameter of CreateWindowEx carries the id; other windows get null
    // there.
    lastId = lastId == 0x7FFFFFFF ? 1 : lastId + 1;
    id = reinterpret_cast<HMENU>(static_cast<std::intptr_t>(lastId));
  }
  gCreationControl = this;
  HWND wnd = CreateWindowEx(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(), Params.Style,
                            Params.X, Params.Y, Params.Width, Params.Height, Params.WndParent, id, nullptr,
                            Params.Param);
  gCreationControl = nullptr;
  // ControlWndProc has normally tied the two by now; this does it for a window that sent nothing
  // while being made.
  if (wnd != nullptr && FHandle == nullptr) {
    WindowControls()[wnd] = this;
    FHandle = wnd;
  }
}

void TWinControl::CreateHandle() {
  // Asked again although HandleNeeded has checked: making the parent's window runs UpdateShowing
  // on its children and may already have made this one.
  if (FHandle != nullptr) return;
  CreateWnd();
  // The window keeps the control's z-order among its windowed siblings.
  for (TWinControl* c : FWinControls)
    if (c->FHandle != nullptr) SetWindowPos(c->FHandle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (TWinControl* c : FWinControls) c->UpdateShowing();
  if (FAlignLevel == 0) Realign();
}

void TWinControl::DestroyWnd() {
  FText = GetText();  // the text outlives the window
  DestroyWindowHandle();
}

// Builds a control's class on a native one: the native procedure, style, cursor and background go
// into Params, while WinClassName stays the control's own. Called after the inherited
// CreateParams, which resets Params.
void TWinControl::CreateSubClass(TCreateParams& Params, const char* ControlClassName) {
  WNDCLASSEX wc;
  if (!GetClassInfoEx(nullptr, ControlClassName, &wc))
    throw EOSError(AnsiString("Window class ") + ControlClassName + " is not registered");
  Params.WindowClass.lpfnWndProc = wc.lpfnWndProc;
  Params.WindowClass.style = wc.style & ~(CS_OWNDC | CS_CLASSDC | CS_PARENTDC | CS_GLOBALCLASS);
  Params.WindowClass.cbClsExtra = wc.cbClsExtra;
  // The native procedure may keep its state in these extra bytes, so the new class must reserve as
  // many.
  Params.WindowClass.cbWndExtra = wc.cbWndExtra;
  Params.WindowClass.hCursor = wc.hCursor;
  Params.WindowClass.hbrBackground = wc.hbrBackground;
}
void TWinControl::DestroyWindowHandle() {
  ControlState.Include(csDestroyingHandle);
  if (FHandle != nullptr) DestroyWindow(FHandle);
  ControlState.Exclude(csDestroyingHandle);
  FHandle = nullptr;
}

void TWinControl::DestroyHandle() {
  if (FHandle == nullptr) return;
  // Children go first, while each can still read its text or position back from a live window.
  // Destroying the parent's window would take theirs along before DestroyWnd had run for them.
  for (TWinControl* c : FWinControls) c->DestroyHandle();
  DestroyWnd();
  FShowing = false;
}

void TWinControl::RecreateWnd() {
  // Nothing to remake: CreateParams reads the changed settings whenever a window is made.
  if (FHandle == nullptr) return;
  const bool wasFocused = Focused();
  // A remade window keeps the focus it held: its form goes on taking it as the focused control,
  // so the focus passing through the form meanwhile is neither an exit nor a new entry.
  ControlState.Include(csRecreating);
  try {
    DestroyHandle();
    // DestroyHandle has cleared FShowing, so this makes and shows the window again if the control
    // should show. A hidden control stays without one, and the focus is then not restored.
    UpdateShowing();
    if (wasFocused && FHandle != nullptr) ::SetFocus(FHandle);
  } catch (...) {
    ControlState.Exclude(csRecreating);
    throw;
  }
  ControlState.Exclude(csRecreating);
  // Without a window again the control has lost the focus after all.
  if (wasFocused && !Focused())
    if (auto* form = GetParentForm(this); form != nullptr && form->HandleAllocated() && GetFocus() == form->WindowHandle())
      form->SetFocusedControl(form);
}
void TWinControl::CMRecreateWnd(TMessage&) { RecreateWnd(); }

// ---- children ----

TControl* TWinControl::Controls(Integer Index) const {
  if (Index < 0 || Index >= ControlCount()) throw EListError("Control index out of bounds");
  // One index runs over both lists, graphic children first: with 2 graphic and 3 windowed ones,
  // index 3 is FWinControls[1].
  const auto n = static_cast<Integer>(FControls.size());
  return Index < n ? FControls[Index] : FWinControls[Index - n];
}

void TWinControl::InsertControl(TControl* AControl) {
  AControl->FParent = this;
  NoteChildAlign(AControl);
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    FWinControls.push_back(w);
    FTabList.push_back(w);
    // A new child takes the last place in the tab order; a TabOrder read later is sorted in by
    // Loaded.
    w->FTabOrder = static_cast<Integer>(FTabList.size()) - 1;
  } else {
    FControls.push_back(AControl);
  }
  if (!AControl->FComponentState.Contains(TComponentStateFlag::csReading)) {
    AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
    AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    AControl->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
  }
  // A windowed child gets its window here if this control is showing; a graphic one only needs its
  // area painted.
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) w->UpdateShowing();
  else AControl->Invalidate();
  AControl->RequestAlign();
}

namespace {
// A parent going frees its children from the last: each is found at once.
template <class T>
void EraseFromEnd(std::vector<T*>& List, T* Item) {
  const auto it = std::find(List.rbegin(), List.rend(), Item);
  // The base of a reverse iterator lies one element further on, so the step is needed to erase the
  // item itself: for b in a, b, c, the base of it is c and that of the next one is b.
  if (it != List.rend()) List.erase(std::next(it).base());
}
}  // namespace

void TWinControl::RemoveControl(TControl* AControl) {
  // A control that is not a child here is left alone, so a second removal does nothing.
  if (AControl->FParent != this) return;
  // The form hears of it while the child still has its parent and its window.
  if (auto* form = GetParentForm(this)) form->ControlRemoving(AControl);
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    w->DestroyHandle();
    EraseFromEnd(FWinControls, w);
    // Must come before FParent is cleared: TabListIndex looks the child up through its parent's
    // list.
    RemoveFromTabList(w);
  } else {
    AControl->Invalidate();
    EraseFromEnd(FControls, AControl);
  }
  AControl->FParent = nullptr;
  if (!FComponentState.Contains(TComponentStateFlag::csDestroying)) Realign();
}

bool TWinControl::ContainsControl(TControl* Control) const {
  while (Control != nullptr && Control != this) Control = Control->Parent();
  // A control contains itself; null, or a control outside this tree, gives false.
  return Control == this;
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls) {
  auto hit = [&](TControl* c) {
    const TRect r = c->BoundsRect();
    if (!c->GetVisible() || !(c->GetEnabled() || AllowDisabled)) return false;
    // Right and bottom are outside: a control at left 10 and 20 wide is hit from x 10 to 29.
    if (Pos.x < r.left || Pos.x >= r.right || Pos.y < r.top || Pos.y >= r.bottom) return false;
    // The control has the last word, asked in its own coordinates, so it can let a point through
    // to whatever lies beneath.
    return c->Perform(CM_HITTEST, 0, MAKELPARAM(Pos.x - r.left, Pos.y - r.top)) != 0;
  };
  // Windows lie above graphic children, so they are tried first; within each list the later child
  // wins.
  if (AllowWinControls)
    for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
      if (hit(*it)) return *it;
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if (hit(*it)) return *it;
  return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
  // The count is read anew at each step, because a handler may remove children, and Controls
  // throws on an index past the end.
  for (Integer i = 0; i < ControlCount(); ++i) {
    Controls(i)->WindowProc(Message);
    if (Message.Result != 0) return;
  }
}

bool TWinControl::PaletteChanged(bool Foreground) {
  bool realised = false;
  for (Integer i = ControlCount() - 1; i >= 0; --i) {
    // For the foreground, the first child that realises its palette ends the search; otherwise
    // each child is asked.
    if (Foreground && realised) break;
    // The call stands before the ||, so a child is asked even when an earlier one has already said
    // yes.
    realised = Controls(i)->PaletteChanged(Foreground) || realised;
  }
  return realised;
}

void TWinControl::WMSysColorChange(TMessage&) { Perform(CM_SYSCOLORCHANGE, 0, 0); }

// A windowed child that keeps this handler passes the message on to its own children, which
// carries it down the tree.
void TWinControl::CMSysColorChange(TMessage& M) { Broadcast(M); }

void TWinControl::WMSettingChange(TMessage& M) {
  Perform(CM_WININICHANGE, M.WParam, M.LParam);
  Inherited(TWinControl::StaticClass(), M);
}

void TWinControl::CMWinIniChange(TMessage& M) { Broadcast(M); }

void TWinControl::NotifyControls(UINT Msg) {
  TMessage m{Msg, 0, 0, 0};
  // Unlike in Broadcast, a result set by one child does not stop the rest from being told.
  for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->WindowProc(m);
}

void TWinControl::SetChildOrder(TComponent* Child, Integer Order) {
  if (auto* w = dynamic_cast<TWinControl*>(Child)) {
    auto it = std::find(FWinControls.begin(), FWinControls.end(), w);
    if (it == FWinControls.end()) return;
    FWinControls.erase(it);
    // Order counts within the child's own list, and the limit is taken after the child was
    // removed: of 3 windowed children, one sent to 9 lands at 2, the end.
    FWinControls.insert(FWinControls.begin() + std::clamp<Integer>(Order, 0, static_cast<Integer>(FWinControls.size())), w);
  } else if (auto* c = dynamic_cast<TControl*>(Child)) {
    auto it = std::find(FControls.begin(), FControls.end(), c);
    if (it == FControls.end()) return;
    FControls.erase(it);
    FControls.insert(FControls.begin() + std::clamp<Integer>(Order, 0, static_cast<Integer>(FControls.size())), c);
  }
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (Integer i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    // A child lying on this control but owned by another component than Root is passed over.
    if (c->Owner() == Root) Proc(c);
  }
}

void TWinControl::Loaded() {
  // While loading, SetTabOrder only stores its number, so the list is still in the order of
  // insertion: children read with 2, 0 and 1 are put in place here.
  FixupTabList();
  TControl::Loaded();
  Realign();
}

// ---- showing ----

void TWinControl::UpdateShowing() {
  bool show = FVisible && (FParent != nullptr ? FParent->Showing() : FParentWindow != nullptr || IsTopLevel());
  // Overrides the rest, so a control on its way out is hidden and gets no new window.
  if (FComponentState.Contains(TComponentStateFlag::csDestroying)) show = false;
  if (show && FHandle == nullptr) CreateHandle();
  if (FShowing == show) return;
  // Set before the message, since CMShowingChanged reads it to choose between showing and hiding.
  // If that throws, the old value returns and a later call tries again.
  FShowing = show;
  try {
    Perform(CM_SHOWINGCHANGED, 0, 0);
  } catch (...) {
    FShowing = !show;
    throw;
  }
  // After FShowing is set, because a child shows only under a parent that does. The calls made
  // from CreateHandle above came too early for that.
  for (TWinControl* c : FWinControls) c->UpdateShowing();
}

void TWinControl::CMShowingChanged(TMessage&) {
  if (FHandle == nullptr) return;
  // Only the visibility changes: size, place, z-order and the active window stay as they are.
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChanged(TMessage& M) {
  if (!FVisible && FParent != nullptr) {
    // Told before UpdateShowing hides the window, so the form can act while it still shows.
    if (auto* form = GetParentForm(this)) form->ControlRemoving(this);
  }
  UpdateShowing();
}

void TWinControl::CMEnabledChanged(TMessage& M) {
  if (!FEnabled) {
    // A form that is disabled itself does not report its own removal.
    if (auto* form = GetParentForm(this); form != nullptr && form != this) form->ControlRemoving(this);
  }
  if (FHandle != nullptr) EnableWindow(FHandle, FEnabled);
  Inherited(TWinControl::StaticClass(), M);
}

void TWinControl::CMColorChanged(TMessage& M) {
  // WMEraseBkgnd fills with this brush, so it has to follow the colour.
  FBrush->SetColor(FColor);
  NotifyControls(CM_PARENTCOLORCHANGED);
  Inherited(TWinControl::StaticClass(), M);
}
void TWinControl::CMFontChanged(TMessage& M) {
  if (FHandle != nullptr) Perform(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
  NotifyControls(CM_PARENTFONTCHANGED);
  Inherited(TWinControl::StaticClass(), M);
}
void TWinControl::CMShowHintChanged(TMessage&) { NotifyControls(CM_PARENTSHOWHINTCHANGED); }

// ---- bounds ----

void TWinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  ConstrainedResize(AWidth, AHeight);
  // Compared after the constraints: a request they bring back to the present bounds causes no
  // move, no alignment and no Resize.
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  const bool resized = AWidth != FWidth || AHeight != FHeight;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  if (FHandle != nullptr) {
    // SetWindowPos sends WM_WINDOWPOSCHANGED before it returns. The flag keeps WMWindowPosChanged
    // from reading the bounds back and doing the alignment and Resize a second time.
    FSettingBounds = true;
    SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    FSettingBounds = false;
  }
  UpdateAnchorRules();
  RequestAlign();
  if (resized) {
    Realign();
    Resize();
  }
}

// The other direction of SetBounds: the window was moved or sized from outside, and the fields
// follow it without setting it again.
void TWinControl::UpdateBounds() {
  RECT r;
  GetWindowRect(FHandle, &r);
  // GetWindowRect answers in screen coordinates. A child's fields count from its parent's client
  // area, while a top-level window keeps the screen's.
  if (HWND parent = GetParent(FHandle); parent != nullptr && (GetWindowLong(FHandle, GWL_STYLE) & WS_CHILD) != 0)
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  const bool resized = r.right - r.left != FWidth || r.bottom - r.top != FHeight;
  if (!resized && r.left == FLeft && r.top == FTop) return;
  FLeft = r.left;
  FTop = r.top;
  FWidth = r.right - r.left;
  FHeight = r.bottom - r.top;
  UpdateAnchorRules();
  RequestAlign();
  if (resized) {
    Realign();
    Resize();
  }
}

void TWinControl::WMWindowPosChanged(TMessage& M) {
  Inherited(TWinControl::StaticClass(), M);
  if (!FSettingBounds && FHandle != nullptr) UpdateBounds();
}
void TWinControl::WMSize(TMessage& M) { Inherited(TWinControl::StaticClass(), M); }

TRect TWinControl::GetClientRect() {
  if (FHandle == nullptr) return TControl::GetClientRect();
  RECT r;
  ::GetClientRect(FHandle, &r);
  return r;
}

TPoint TWinControl::ClientOrigin() {
  if (FHandle == nullptr && FParent != nullptr) return TControl::ClientOrigin();
  if (FHandle == nullptr) return TPoint{FLeft, FTop};
  POINT p{0, 0};
  ::ClientToScreen(FHandle, &p);
  return p;
}

// ---- painting ----

void TWinControl::Invalidate() {
  // An opaque control covers its client area itself, so no erase is asked for.
  if (FHandle != nullptr) InvalidateRect(FHandle, nullptr, !ControlStyle.Contains(csOpaque));
}
void TWinControl::Update() {
  if (FHandle != nullptr) UpdateWindow(FHandle);
}
void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::WMPaint(TMessage& M) {
  // A DC in WParam, as PaintTo sends it, means painting straight into that DC, without BeginPaint
  // and without the buffer.
  if (M.WParam != 0) {
    PaintHandler(M);
    return;
  }
  const bool native = FDefWndProc != nullptr && FDefWndProc != DefWindowProc;
  if (FDoubleBuffered) {
    PaintBuffered(M, native);
    return;
  }
  // A window of a native class (button, edit, list ...) paints itself; graphic controls on it
  // are drawn over that.
  if (native) {
    DefaultHandler(&M);
    // The handle is asked for again, since the window may have gone during the native paint.
    if (!FControls.empty() && FHandle != nullptr) {
      HDC dc = GetDC(FHandle);
      PaintControls(dc, nullptr);
      ReleaseDC(FHandle, dc);
    }
    return;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(FHandle, &ps);
  // PaintHandler takes its DC from WParam. It is set back to 0 on both ways out, and EndPaint runs
  // on both, as each BeginPaint requires.
  M.WParam = reinterpret_cast<WPARAM>(dc);
  try {
    PaintHandler(M);
  } catch (...) {
    M.WParam = 0;
    EndPaint(FHandle, &ps);
    throw;
  }
  M.WParam = 0;
  EndPaint(FHandle, &ps);
}

// The background and the client go into a memory bitmap, which then covers what needs painting.
// Only what needs painting is drawn, and the bitmap is kept between paints: a control as wide as a
// large screen that changes often and a little (a progress bar's steps) neither makes a bitmap per
// paint nor draws its whole width. A native class paints into the DC that WM_PAINT hands it.
void TWinControl::PaintBuffered(TMessage& M, bool Native) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(FHandle, &ps);
  RECT client;
  ::GetClientRect(FHandle, &client);
  RECT area = ps.rcPaint;
  if (IsRectEmpty(&area)) area = client;
  // At least 1 each way, so that a bitmap can be made even for a window without a client area.
  const int width = std::max<int>(area.right - area.left, 1), height = std::max<int>(area.bottom - area.top, 1);
  if (!FPaintBuffer || FPaintBufferWidth < width || FPaintBufferHeight < height) {
    FPaintBuffer.reset();
    // Sized for the whole client, not just this area: with a client of 800 by 20, a first paint of
    // 40 by 20 makes a bitmap of 800 by 20, which serves the later steps too.
    FPaintBufferWidth = std::max<int>(width, client.right);
    FPaintBufferHeight = std::max<int>(height, client.bottom);
    // The bitmap is made to suit the screen's DC; a fresh memory DC holds a monochrome bitmap and
    // would give another such.
    HDC screen = GetDC(nullptr);
    FPaintBuffer.reset(CreateCompatibleBitmap(screen, FPaintBufferWidth, FPaintBufferHeight));
    ReleaseDC(nullptr, screen);
  }
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, FPaintBuffer.get());
  // Painting starts from white, as on a new bitmap.
  PatBlt(memory, 0, 0, width, height, WHITENESS);
  // The area's corner lands on the bitmap's corner while drawing keeps client coordinates: with
  // area.left at 300, what is drawn at x 300 goes to column 0.
  SetViewportOrgEx(memory, -area.left, -area.top, nullptr);
  // The erase and the paint, which cover the whole client, reach only what needs painting.
  IntersectClipRect(memory, area.left, area.top, area.right, area.bottom);
  auto release = [&] {
    M.WParam = 0;
    EndPaint(FHandle, &ps);
    // The kept bitmap must leave the DC before the DC is deleted, so that the next paint can
    // select it again.
    SelectObject(memory, old);
    DeleteDC(memory);
  };
  try {
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), reinterpret_cast<LPARAM>(memory));
    M.WParam = reinterpret_cast<WPARAM>(memory);
    if (Native) {
      DefaultHandler(&M);
      PaintControls(memory, nullptr);
    } else {
      PaintHandler(M);
    }
    // Origin and clipping are undone first, so that 0, 0 as the source of the copy means the
    // bitmap's corner. If painting threw, nothing is copied.
    SetViewportOrgEx(memory, 0, 0, nullptr);
    SelectClipRgn(memory, nullptr);
    BitBlt(dc, area.left, area.top, width, height, memory, 0, 0, SRCCOPY);
  } catch (...) {
    release();
    throw;
  }
  release();
}

void TWinControl::PaintHandler(TMessage& M) {
  HDC dc = reinterpret_cast<HDC>(M.WParam);
  PaintWindow(dc);
  PaintControls(dc, nullptr);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
  // A First that is not among the graphic children gives the end of the list, so nothing is drawn.
  auto it = First != nullptr ? std::find(FControls.begin(), FControls.end(), First) : FControls.begin();
  for (; it != FControls.end(); ++it) {
    TControl* c = *it;
    if (!c->GetVisible()) continue;
    const TRect r = c->BoundsRect();
    if (!RectVisible(DC, &r)) continue;
    const int saved = SaveDC(DC);
    // A child draws from its own 0, 0 and cannot draw past its bounds: one at 30, 10 has its
    // origin moved there. RestoreDC undoes this, and also fonts or colours the child left
    // selected, before the next child's turn.
    OffsetViewportOrgEx(DC, r.left, r.top, nullptr);
    IntersectClipRect(DC, 0, 0, r.right - r.left, r.bottom - r.top);
    try {
      c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    } catch (...) {
      RestoreDC(DC, saved);
      throw;
    }
    RestoreDC(DC, saved);
  }
}

void TWinControl::WMEraseBkgnd(TMessage& M) {
  // Double-buffered, only the buffer is erased (it comes as both parameters), never the window.
  if (FDoubleBuffered && M.WParam != static_cast<WPARAM>(M.LParam)) {
    M.Result = 1;
    return;
  }
  if (!ControlStyle.Contains(csOpaque)) {
    const TRect r = GetClientRect();
    ::FillRect(reinterpret_cast<HDC>(M.WParam), &r, FBrush->Handle());
  }
  M.Result = 1;
}

void TWinControl::PaintTo(HDC DC, int X, int Y) {
  const int saved = SaveDC(DC);
  OffsetViewportOrgEx(DC, X, Y, nullptr);
  IntersectClipRect(DC, 0, 0, FWidth, FHeight);
  TMessage erase{WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0, 0};
  WindowProc(erase);
  TMessage paint{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
  WindowProc(paint);
  // Windowed children draw nothing through the messages above, so each is painted after them at
  // its own place, with its children in turn.
  for (TWinControl* c : FWinControls)
    if (c->GetVisible()) c->PaintTo(DC, c->FLeft, c->FTop);
  RestoreDC(DC, saved);
}

// ---- cursor ----

void TWinControl::WMSetCursor(TMessage& M) {
  // Only this window's own client area is decided here; frames, borders and child windows go the
  // inherited way.
  if (reinterpret_cast<HWND>(M.WParam) == FHandle && LOWORD(static_cast<DWORD>(M.LParam)) == HTCLIENT) {
    TCursor cursor = Screen != nullptr ? Screen->Cursor() : crDefault;
    if (cursor == crDefault) {
      POINT p;
      GetCursorPos(&p);
      ::ScreenToClient(FHandle, &p);
      TControl* c = ControlAtPos(p, false);
      // The screen's cursor, when set, has won already. Next comes that of the child under the
      // mouse, then this control's own; if all are crDefault, the inherited handling decides.
      cursor = c != nullptr && c->GetCursor() != crDefault ? c->GetCursor() : FCursor;
    }
    if (cursor != crDefault && Screen != nullptr) {
      ::SetCursor(Screen->Cursors(cursor));
      M.Result = 1;
      return;
    }
  }
  Inherited(TWinControl::StaticClass(), M);
}

// ---- dispatch ----

bool TWinControl::IsControlMouseMsg(TMessage& M) {
  TControl* control = GetCaptureControl();
  // A graphic child with the capture gets the mouse even outside its bounds, as a drag needs.
  if (control != nullptr && control->Parent() == this) {
    // captured by a graphic child
  } else if (control == nullptr || control == this || dynamic_cast<TWinControl*>(control) != nullptr) {
    // The wheel is not looked up by position, because its message carries screen coordinates, not
    // client ones.
    control = M.Msg == WM_MOUSEWHEEL ? nullptr : ControlAtPos(TPoint{XPos(M), YPos(M)}, false);
  } else {
    // The capture belongs to a graphic control on another parent, so none of the children here may
    // take the message.
    control = nullptr;
  }
  if (control == nullptr || dynamic_cast<TWinControl*>(control) != nullptr) return false;
  // The child receives its own coordinates: a click at 50, 30 reaches a child at 40, 20 as 10, 10.
  const LPARAM p = MAKELPARAM(XPos(M) - control->GetLeft(), YPos(M) - control->GetTop());
  M.Result = control->Perform(M.Msg, M.WParam, p);
  return true;
}

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS:
      // When the form refuses the focus, the message ends here and neither the handlers nor the
      // native procedure see it.
      if (auto* form = GetParentForm(this); form != nullptr && !form->SetFocusedControl(this)) return;
      break;
    case WM_KILLFOCUS:
      // A walk heading here has not told the window of the focus yet.
      if (auto* form = GetParentForm(this); form != nullptr && form->IsFocusing(this)) return;
      break;
    default:
      // True means a graphic child has had the message, so this control does not handle it as
      // well.
      if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL &&
          IsControlMouseMsg(Message))
        return;
      break;
  }
  TControl::WndProc(Message);
}
