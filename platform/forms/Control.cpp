/*
 * Gives controls their state, their place in a parent and their mouse events, with or without a
 * window of their own. A message enters through Perform and WindowProc; WndProc settles dragging,
 * capture and hover, and Dispatch takes it to a handler, which calls a virtual method and through
 * it the event. Many setters store a value and then send a CM_ message, so that derived classes
 * can react by handling it. Changes of bounds, alignment and visibility ask the parent to align
 * again. The capture and hover controls are global and are cleared in the destructor, and handlers
 * that go on after user code watch the control with a guard.
 */
#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/forms/ControlGuard.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DragDrop.h"
#include "platform/forms/Forms.h"
#include "platform/forms/actions/ControlActionLink.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TSizeConstraints)

BEGIN_PUBLISHED_TABLE(TSizeConstraints)
  Prop("MaxHeight", &Self::GetMaxHeight, &Self::SetMaxHeight).Default(0),
  Prop("MaxWidth", &Self::GetMaxWidth, &Self::SetMaxWidth).Default(0),
  Prop("MinHeight", &Self::GetMinHeight, &Self::SetMinHeight).Default(0),
  Prop("MinWidth", &Self::GetMinWidth, &Self::SetMinWidth).Default(0),
END_PUBLISHED_TABLE

DEFINE_METACLASS(TControlMargins)

BEGIN_PUBLISHED_TABLE(TControlMargins)
  Prop("Left", &Self::GetLeft, &Self::SetLeft).Default(3),
  Prop("Top", &Self::GetTop, &Self::SetTop).Default(3),
  Prop("Right", &Self::GetRight, &Self::SetRight).Default(3),
  Prop("Bottom", &Self::GetBottom, &Self::SetBottom).Default(3),
END_PUBLISHED_TABLE

DEFINE_METACLASS(TControl)

BEGIN_MESSAGE_TABLE(TControl)
  MESSAGE_HANDLER(WM_LBUTTONDOWN, &TControl::WMLButtonDown)
  MESSAGE_HANDLER(WM_RBUTTONDOWN, &TControl::WMRButtonDown)
  MESSAGE_HANDLER(WM_MBUTTONDOWN, &TControl::WMMButtonDown)
  MESSAGE_HANDLER(WM_LBUTTONDBLCLK, &TControl::WMLButtonDblClk)
  MESSAGE_HANDLER(WM_RBUTTONDBLCLK, &TControl::WMRButtonDblClk)
  MESSAGE_HANDLER(WM_MBUTTONDBLCLK, &TControl::WMMButtonDblClk)
  MESSAGE_HANDLER(WM_LBUTTONUP, &TControl::WMLButtonUp)
  MESSAGE_HANDLER(WM_RBUTTONUP, &TControl::WMRButtonUp)
  MESSAGE_HANDLER(WM_MBUTTONUP, &TControl::WMMButtonUp)
  MESSAGE_HANDLER(WM_MOUSEMOVE, &TControl::WMMouseMove)
  MESSAGE_HANDLER(WM_MOUSEWHEEL, &TControl::WMMouseWheel)
  MESSAGE_HANDLER(WM_CANCELMODE, &TControl::WMCancelMode)
  MESSAGE_HANDLER(CM_VISIBLECHANGED, &TControl::CMVisibleChanged)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, &TControl::CMEnabledChanged)
  MESSAGE_HANDLER(CM_FONTCHANGED, &TControl::CMFontChanged)
  MESSAGE_HANDLER(CM_COLORCHANGED, &TControl::CMColorChanged)
  MESSAGE_HANDLER(CM_PARENTFONTCHANGED, &TControl::CMParentFontChanged)
  MESSAGE_HANDLER(CM_PARENTCOLORCHANGED, &TControl::CMParentColorChanged)
  MESSAGE_HANDLER(CM_PARENTSHOWHINTCHANGED, &TControl::CMParentShowHintChanged)
  MESSAGE_HANDLER(CM_HITTEST, &TControl::CMHitTest)
  MESSAGE_HANDLER(CM_MOUSEENTER, &TControl::CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, &TControl::CMMouseLeave)
  MESSAGE_HANDLER(WM_SETTEXT, &TControl::WMSetText)
  MESSAGE_HANDLER(WM_GETTEXT, &TControl::WMGetText)
  MESSAGE_HANDLER(WM_GETTEXTLENGTH, &TControl::WMGetTextLength)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TControl)
  Prop("Left", &Self::GetLeft, &Self::SetLeft).NoDefault(),
  Prop("Top", &Self::GetTop, &Self::SetTop).NoDefault(),
  Prop("Width", &Self::GetWidth, &Self::SetWidth).NoDefault(),
  Prop("Height", &Self::GetHeight, &Self::SetHeight).NoDefault(),
  Prop("Action", &Self::Action, &Self::SetAction),
  Prop("Align", &Self::GetAlign, &Self::SetAlign).Default(alNone),
  Prop("AlignWithMargins", &Self::GetAlignWithMargins, &Self::SetAlignWithMargins).Default(false),
  Prop("Anchors", &Self::GetAnchors, &Self::SetAnchors).Default(TAnchors{akLeft, akTop}),
  Prop("Color", &Self::GetColor, &Self::SetColor).WithIdents(ColorIdents()).Stored(&Self::IsColorStored),
  Prop("Constraints", &Self::FConstraints),
  Prop("Cursor", &Self::GetCursor, &Self::SetCursor).Default(crDefault).WithIdents(CursorIdents()),
  Prop("Enabled", &Self::GetEnabled, &Self::SetEnabled).Default(true).Stored(&Self::IsEnabledStored),
  Prop("Font", &Self::FFont).Stored(&Self::IsFontStored),
  Prop("Hint", &Self::GetHint, &Self::SetHint),
  Prop("Margins", &Self::FMargins),
  Prop("ParentColor", &Self::GetParentColor, &Self::SetParentColor).Default(true),
  Prop("ParentFont", &Self::GetParentFont, &Self::SetParentFont).Default(true),
  Prop("ParentShowHint", &Self::GetParentShowHint, &Self::SetParentShowHint).Default(true),
  Prop("PopupMenu", &Self::GetPopupMenu, &Self::SetPopupMenu),
  Prop("ShowHint", &Self::GetShowHint, &Self::SetShowHint).Stored(&Self::IsShowHintStored),
  Prop("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0),
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Default(true),
  Prop("OnClick", &Self::OnClick),
  Prop("OnDblClick", &Self::OnDblClick),
  Prop("OnMouseDown", &Self::OnMouseDown),
  Prop("OnMouseMove", &Self::OnMouseMove),
  Prop("OnMouseUp", &Self::OnMouseUp),
  Prop("OnMouseWheel", &Self::OnMouseWheel),
  Prop("OnResize", &Self::OnResize),
END_PUBLISHED_TABLE

namespace {
// The windowless control the mouse is captured for. The system's capture is then held by its
// parent's window; for a windowed control this stays null. Not owned.
TControl* gCaptureControl = nullptr;
// The control the mouse last moved over, or null. Not owned; the destructor clears it.
TControl* gMouseControl = nullptr;

const TIdentMapEntry kCursors[] = {
    {crDefault, "crDefault"}, {crNone, "crNone"}, {crArrow, "crArrow"}, {crCross, "crCross"},
    {crIBeam, "crIBeam"}, {crSizeNESW, "crSizeNESW"}, {crSizeNS, "crSizeNS"}, {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"}, {crUpArrow, "crUpArrow"}, {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"}, {crHSplit, "crHSplit"}, {crVSplit, "crVSplit"}, {crMultiDrag, "crMultiDrag"},
    {crSQLWait, "crSQLWait"}, {crNo, "crNo"}, {crAppStart, "crAppStart"}, {crHelp, "crHelp"},
    {crHandPoint, "crHandPoint"}, {crSizeAll, "crSizeAll"}};
const TIdentMap kCursorMap{kCursors, std::size(kCursors)};
}  // namespace

const TIdentMap& CursorIdents() { return kCursorMap; }

TShiftState KeysToShiftState(WPARAM Keys) {
  TShiftState s;
  if (Keys & MK_SHIFT) s.Include(ssShift);
  if (Keys & MK_CONTROL) s.Include(ssCtrl);
  if (Keys & MK_LBUTTON) s.Include(ssLeft);
  if (Keys & MK_RBUTTON) s.Include(ssRight);
  if (Keys & MK_MBUTTON) s.Include(ssMiddle);
  // Mouse messages carry bits for Shift, Ctrl and the buttons but none for Alt, so the keyboard is
  // asked. A negative state means the key is down.
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

TShiftState KeyDataToShiftState(LPARAM KeyData) {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  // Bit 29 of the key data is set when Alt was down as the key was pressed.
  if ((KeyData & 0x20000000) != 0 || GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

// The key sits in the low byte and the modifiers are flags above it: Ctrl+S is 0x53 | scCtrl.
TShortCut ShortCut(Word Key, TShiftState Shift) {
  TShortCut r = Key & 0xFF;
  if (Shift.Contains(ssShift)) r |= scShift;
  if (Shift.Contains(ssCtrl)) r |= scCtrl;
  if (Shift.Contains(ssAlt)) r |= scAlt;
  return r;
}
TShortCut ShortCutFromMessage(const TWMKey& Message) {
  return ShortCut(Message.CharCode, KeyDataToShiftState(Message.KeyData));
}

// The system's capture decides. With none, a remembered windowless control is out of date and is
// forgotten; if the capturing window is that control's parent, the control is the answer;
// otherwise it is the control that belongs to the window.
TControl* GetCaptureControl() {
  HWND cap = GetCapture();
  if (cap == nullptr) {
    gCaptureControl = nullptr;
    return nullptr;
  }
  if (gCaptureControl != nullptr && gCaptureControl->Parent() != nullptr &&
      gCaptureControl->Parent()->WindowHandle() == cap)
    return gCaptureControl;
  return FindControl(cap);
}

void SetCaptureControl(TControl* Control) {
  // The old capture ends first in each case, so passing null just releases the mouse.
  ReleaseCapture();
  gCaptureControl = nullptr;
  if (Control == nullptr) return;
  if (auto* w = dynamic_cast<TWinControl*>(Control)) {
    SetCapture(w->Handle());
    return;
  }
  // A windowless control borrows its parent's window for the capture and can't have it without a
  // parent.
  if (Control->Parent() == nullptr) return;
  gCaptureControl = Control;
  SetCapture(Control->Parent()->Handle());
}

TControl* MouseControl() { return gMouseControl; }
void SetMouseControl(TControl* Control) {
  if (gMouseControl == Control) return;
  TControl* old = gMouseControl;
  // Stored before either control is told, so that a handler asking for MouseControl already sees
  // the new one.
  gMouseControl = Control;
  if (old != nullptr) old->Perform(CM_MOUSELEAVE, 0, 0);
  if (Control != nullptr) Control->Perform(CM_MOUSEENTER, 0, 0);
}

// Climbs to the topmost parent, so for a form placed inside another form the outer one is found.
// The result is null when the top is no form, or for a null control.
TCustomForm* GetParentForm(TControl* Control) {
  while (Control != nullptr && Control->Parent() != nullptr) Control = Control->Parent();
  return dynamic_cast<TCustomForm*>(Control);
}

// ---- TSizeConstraints ----

void TSizeConstraints::Assign(TPersistent* Source) {
  if (auto* c = dynamic_cast<TSizeConstraints*>(Source)) {
    // The fields are copied directly instead of through the setters, which would adjust each limit
    // against a partner not copied yet. The owner hears of it once.
    FMaxHeight = c->FMaxHeight;
    FMaxWidth = c->FMaxWidth;
    FMinHeight = c->FMinHeight;
    FMinWidth = c->FMinWidth;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}
void TSizeConstraints::Changed() {
  if (OnChange) OnChange(this);
}
// A maximum below the minimum lifts it to the minimum, and the other way round.
void TSizeConstraints::SetMaxHeight(Integer Value) {
  // Zero means no limit, and negative values count as zero. The limit set last wins: with a
  // minimum of 50, a maximum of 30 brings the minimum down to 30.
  Value = std::max<Integer>(Value, 0);
  if (Value == FMaxHeight) return;
  FMaxHeight = Value;
  if (Value > 0 && Value < FMinHeight) FMinHeight = Value;
  Changed();
}
void TSizeConstraints::SetMaxWidth(Integer Value) {
  Value = std::max<Integer>(Value, 0);
  if (Value == FMaxWidth) return;
  FMaxWidth = Value;
  if (Value > 0 && Value < FMinWidth) FMinWidth = Value;
  Changed();
}
void TSizeConstraints::SetMinHeight(Integer Value) {
  Value = std::max<Integer>(Value, 0);
  if (Value == FMinHeight) return;
  FMinHeight = Value;
  // A maximum of 0 is no limit and stays so; a maximum of 60 rises to 80 when the minimum is set
  // to 80.
  if (FMaxHeight > 0 && Value > FMaxHeight) FMaxHeight = Value;
  Changed();
}
void TSizeConstraints::SetMinWidth(Integer Value) {
  Value = std::max<Integer>(Value, 0);
  if (Value == FMinWidth) return;
  FMinWidth = Value;
  if (FMaxWidth > 0 && Value > FMaxWidth) FMaxWidth = Value;
  Changed();
}

// ---- TControlMargins ----

void TControlMargins::Assign(TPersistent* Source) {
  if (auto* m = dynamic_cast<TControlMargins*>(Source)) {
    SetMargins(m->FLeft, m->FTop, m->FRight, m->FBottom);
    return;
  }
  TPersistent::Assign(Source);
}
void TControlMargins::SetMargins(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom) {
  // The four sides change together with a single notification, and with none when nothing differs.
  if (ALeft == FLeft && ATop == FTop && ARight == FRight && ABottom == FBottom) return;
  FLeft = ALeft, FTop = ATop, FRight = ARight, FBottom = ABottom;
  if (OnChange) OnChange(this);
}
void TControlMargins::Set(Integer& Field, Integer Value) {
  if (Field == Value) return;
  Field = Value;
  if (OnChange) OnChange(this);
}

// ---- TControl ----

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FConstraints(std::make_unique<TSizeConstraints>()), FFont(std::make_unique<TFont>()) {
  // Messages go through this replaceable function, so a handler put in its place sees them before
  // WndProc does.
  WindowProc = [this](TMessage& M) { WndProc(M); };
  ControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FFont->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
  // Setting the present bounds again runs them through ConstrainedResize, so that a new limit
  // takes effect at once.
  FConstraints->OnChange = [this](TObject*) { SetBounds(FLeft, FTop, FWidth, FHeight); };
  FMargins = std::make_unique<TControlMargins>();
  // Margins count only while AlignWithMargins is set; otherwise a change needs no new layout.
  FMargins->OnChange = [this](TObject*) {
    if (FAlignWithMargins) RequestAlign();
  };
}

void TControl::SetAlignWithMargins(bool Value) {
  if (FAlignWithMargins == Value) return;
  FAlignWithMargins = Value;
  RequestAlign();
}

TControl::~TControl() {
  // Guards are told first, so that a handler still running further up the stack finds out that its
  // control is gone.
  TControlGuard::ControlDestroyed(this);
  DragControlDestroyed(this);
  if (gCaptureControl == this) SetCaptureControl(nullptr);
  // Cleared directly and not through SetMouseControl, which would send CM_MOUSELEAVE to the
  // control being destroyed.
  if (gMouseControl == this) gMouseControl = nullptr;
  if (Application != nullptr) Application->ControlDestroyed(this);
  if (Screen != nullptr) Screen->ControlDestroyed(this);
  SetParent(nullptr);
}

// Calls the window procedure directly, without the message queue: when it returns, the handlers
// have run. It works the same for controls without a window.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  WindowProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& Message) {
  // The drag code sees each message first, and what it takes goes no further.
  if (DragMessage(this, Message)) return;
  // With automatic dragging the left press is used up here: it sets no capture and reaches neither
  // MouseDown nor the click handling. At design time the press is handled as usual.
  if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && FDragMode == dmAutomatic &&
      !ComponentState().Contains(TComponentStateFlag::csDesigning) && !Dragging()) {
    // An automatic drag starts once the mouse moved past the threshold.
    BeginDrag(false);
    return;
  }
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) {
    // Without csDoubleClicks the second press of a double click counts as a plain press, so two
    // quick clicks give two clicks.
    if (!ControlStyle.Contains(csDoubleClicks)) {
      switch (Message.Msg) {
        case WM_LBUTTONDBLCLK: Message.Msg = WM_LBUTTONDOWN; break;
        case WM_RBUTTONDBLCLK: Message.Msg = WM_RBUTTONDOWN; break;
        case WM_MBUTTONDBLCLK: Message.Msg = WM_MBUTTONDOWN; break;
      }
    }
    if (Message.Msg == WM_MOUSEMOVE) {
      SetMouseControl(this);
      if (Application != nullptr) Application->HintMouseMessage(this, Message);
    } else if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) {
      // Captured before the dispatch, so that the release comes back to this control even when the
      // mouse has left it.
      if (ControlStyle.Contains(csCaptureMouse)) SetCaptureControl(this);
      ControlState.Include(csLButtonDown);
    } else if (Message.Msg == WM_LBUTTONUP) {
      ControlState.Exclude(csLButtonDown);
    }
  }
  Dispatch(&Message);
}

void TControl::DefaultHandler(void* Message) {
  // Nothing to fall back to without a window.
  static_cast<TMessage*>(Message)->Result = 0;
}

void TControl::WMSetText(TMessage& M) {
  const char* text = reinterpret_cast<const char*>(M.LParam);
  // A null text counts as an empty one.
  FText = text != nullptr ? text : "";
  // An edit's window tells its change on the way, and OnChange may free this control.
  const TControlGuard guard(this);
  Inherited(TControl::StaticClass(), M);
  M.Result = 1;
  if (guard.Alive()) Perform(CM_TEXTCHANGED, 0, 0);
}
AnsiString TControl::GetText() const {
  auto* w = dynamic_cast<const TWinControl*>(this);
  // While there is a window it holds the current text, such as what the user typed into an edit;
  // FText answers only without one.
  if (w == nullptr || !w->HandleAllocated()) return FText;
  auto* self = const_cast<TControl*>(this);
  const auto length = static_cast<std::size_t>(self->Perform(WM_GETTEXTLENGTH, 0, 0));
  // One byte more than the length, for the terminator WM_GETTEXT writes. A text of 5 gets a buffer
  // of 6 and is cut back to 5 below.
  AnsiString text(length + 1, '\0');
  const auto copied = static_cast<std::size_t>(
      self->Perform(WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data())));
  text.resize(std::min(copied, length));
  return text;
}

void TControl::WMGetText(TMessage& M) {
  if (auto* w = dynamic_cast<TWinControl*>(this); w != nullptr && w->HandleAllocated()) {
    Inherited(TControl::StaticClass(), M);
    return;
  }
  const auto size = static_cast<std::size_t>(M.WParam);
  char* buffer = reinterpret_cast<char*>(M.LParam);
  // The size includes the terminator, so a buffer of 0 has no room even for that.
  if (size == 0 || buffer == nullptr) return;
  // A longer text is cut: "Hello" into a buffer of 4 gives "Hel" with its terminator, and the
  // result is 3.
  const std::size_t n = std::min(size - 1, FText.size());
  std::memcpy(buffer, FText.data(), n);
  buffer[n] = 0;
  M.Result = static_cast<LRESULT>(n);
}
void TControl::WMGetTextLength(TMessage& M) {
  if (auto* w = dynamic_cast<TWinControl*>(this); w != nullptr && w->HandleAllocated()) {
    Inherited(TControl::StaticClass(), M);
    return;
  }
  M.Result = static_cast<LRESULT>(FText.size());
}

void TControl::SetText(const AnsiString& Value) {
  // Setting the text it already has sends no CM_TEXTCHANGED.
  if (GetText() == Value) return;
  if (auto* w = dynamic_cast<TWinControl*>(this); w != nullptr && w->HandleAllocated()) {
    ::SetWindowText(w->WindowHandle(), Value.c_str());  // WM_SETTEXT takes the text
    return;
  }
  // Only the way without a window stores and announces the text here. With a window, WMSetText
  // does both, and doing it here as well would announce the change twice.
  FText = Value;
  Perform(CM_TEXTCHANGED, 0, 0);
}

// ---- parent ----

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  // The old parent lets go before the new one takes the control, so that it is never in the lists
  // of both.
  if (FParent != nullptr) FParent->RemoveControl(this);
  if (AParent != nullptr) {
    AParent->InsertControl(this);
    // The anchor distances belong to the old parent and are measured again in the new one.
    UpdateAnchorRules();
  }
}

void TControl::SetParentComponent(TComponent* Value) {
  // A value that is no windowed control, null included, leaves the parent as it is.
  if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}
TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // The menu and the action are not owned by the control, so the pointers are dropped when either
  // goes away.
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
  if (Operation == opRemove && AComponent != nullptr && AComponent == Action()) SetAction(nullptr);
}

void TControl::SetPopupMenu(TComponent* Value) {
  FPopupMenu = Value;
  // The menu may have another owner; this asks it to report its destruction to Notification.
  if (Value != nullptr) Value->FreeNotification(this);
}

// Catches up on what waits during loading: SetParentColor and SetParentFont don't fetch the
// parent's values while reading, and UpdateAnchorRules records nothing before the inherited call
// has ended the loading state.
void TControl::Loaded() {
  TComponent::Loaded();
  if (FParent != nullptr) {
    if (FParentColor) Perform(CM_PARENTCOLORCHANGED, 0, 0);
    if (FParentFont) Perform(CM_PARENTFONTCHANGED, 0, 0);
    if (FParentShowHint) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
  }
  UpdateAnchorRules();
  RequestAlign();
  if (TBasicAction* action = Action()) ActionChange(action, true);
}

// ---- bounds ----

void TControl::ConstrainedResize(Integer& AWidth, Integer& AHeight) {
  // A limit of 0 is skipped. The minimum is applied after the maximum: a width of 500 with limits
  // of 100 and 300 becomes 300, and one of 40 becomes 100.
  const TSizeConstraints& c = *FConstraints;
  if (c.GetMaxWidth() > 0 && AWidth > c.GetMaxWidth()) AWidth = c.GetMaxWidth();
  if (c.GetMinWidth() > 0 && AWidth < c.GetMinWidth()) AWidth = c.GetMinWidth();
  if (c.GetMaxHeight() > 0 && AHeight > c.GetMaxHeight()) AHeight = c.GetMaxHeight();
  if (c.GetMinHeight() > 0 && AHeight < c.GetMinHeight()) AHeight = c.GetMinHeight();
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // Limits come first, so that the test below compares the final size: asking for more than the
  // maximum when already at it changes nothing.
  ConstrainedResize(AWidth, AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  const bool resized = AWidth != FWidth || AHeight != FHeight;
  // The old area is marked for painting while the fields still describe it; Invalidate below marks
  // the new one.
  InvalidateControl(FVisible, false);
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  Invalidate();
  UpdateAnchorRules();
  RequestAlign();
  // Comes last, when the new bounds are in place, and not for a mere move.
  if (resized) Resize();
}

TRect TControl::GetClientRect() { return Rect(0, 0, FWidth, FHeight); }

void TControl::SetClientSize(Integer AWidth, Integer AHeight) {
  const TRect c = GetClientRect();
  // The difference between the outer and the client size is the frame, which is kept. With a width
  // of 200 and a client width of 190, asking for 300 sets 310.
  SetBounds(FLeft, FTop, FWidth - c.right + AWidth, FHeight - c.bottom + AHeight);
}

// Adds up the offsets on the way through the parents. Without a parent there is no place on the
// screen to count from, hence the exception.
TPoint TControl::ClientOrigin() {
  if (FParent == nullptr) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  TPoint p = FParent->ClientOrigin();
  p.x += FLeft;
  p.y += FTop;
  return p;
}
TPoint TControl::ClientToScreen(const TPoint& P) {
  const TPoint o = ClientOrigin();
  return TPoint{P.x + o.x, P.y + o.y};
}
TPoint TControl::ScreenToClient(const TPoint& P) {
  const TPoint o = ClientOrigin();
  return TPoint{P.x - o.x, P.y - o.y};
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

bool TControl::PaletteChanged(bool) { return false; }

void TControl::RequestAlign() {
  if (FParent != nullptr) FParent->AlignControl(this);
}

void TControl::SetAlign(TAlign Value) {
  if (FAlign == Value) return;
  const TAlign old = FAlign;
  FAlign = Value;
  // Leaving an alignment, or going from one to another, starts again from left and top. Coming
  // from alNone the present anchors stay unless the switch below sets those of the new side, so an
  // alignment not listed there keeps them.
  FAnchors = Value == alNone || old != alNone ? TAnchors{akLeft, akTop} : FAnchors;
  switch (Value) {
    case alTop: FAnchors = {akLeft, akTop, akRight}; break;
    case alBottom: FAnchors = {akLeft, akRight, akBottom}; break;
    case alLeft: FAnchors = {akLeft, akTop, akBottom}; break;
    case alRight: FAnchors = {akRight, akTop, akBottom}; break;
    case alClient: FAnchors = {akLeft, akTop, akRight, akBottom}; break;
    default: break;
  }
  if (FParent != nullptr) FParent->NoteChildAlign(this);
  RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  if (FAnchors == Value) return;
  FAnchors = Value;
  if (FParent != nullptr) FParent->NoteChildAlign(this);
  // Newly anchored edges count from where the control stands now and not from an earlier
  // measurement.
  UpdateAnchorRules();
}

// Remembers where the control stands inside its parent: anchored edges keep these distances when
// the parent is resized.
void TControl::UpdateAnchorRules() {
  // An aligned control is placed by its alignment and needs no record, and while FAnchorMove is
  // set the existing one stays.
  if (FAnchorMove || FParent == nullptr || FAlign != alNone) return;
  // Loaded calls this again when the loading is over.
  if (FComponentState.Contains(TComponentStateFlag::csLoading)) return;
  const TRect pc = FParent->GetClientRect();
  // The parent's size and the control's bounds give the distances: in a parent 400 wide, a control
  // at 300 with a width of 80 has its right edge 20 from the parent's.
  FOriginalParentSize = TPoint{pc.right - pc.left, pc.bottom - pc.top};
  FAnchorOrigin = BoundsRect();
  FAnchorValid = true;
}

// ---- visibility, enabling, colour, font, hint, cursor ----

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  // Passes true instead of FVisible and runs before the change, so that the place of a control
  // being hidden is painted over.
  InvalidateControl(true, false);
  FVisible = Value;
  Perform(CM_VISIBLECHANGED, Value, 0);
  // The aligned siblings may take over the room of a hidden control, or must make room for one now
  // shown.
  RequestAlign();
}
// Being visible is not enough: the parents up the chain must be showing too.
bool TControl::Showing() const { return FVisible && FParent != nullptr && FParent->Showing(); }

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value) {
  if (FColor != Value) {
    FColor = Value;
    FParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
  } else {
    // Giving a colour, even the present one, is a choice of its own and ends the tie to the
    // parent's.
    FParentColor = false;
  }
}
void TControl::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  // While reading, the parent's colour may not be known yet; Loaded sends the message later.
  if (Value && FParent != nullptr && !FComponentState.Contains(TComponentStateFlag::csReading))
    Perform(CM_PARENTCOLORCHANGED, 0, 0);
}
void TControl::FontChanged(TObject*) {
  // A change to the font by code or user ends the tie to the parent's font; the flag marks the
  // change that copies the parent's.
  if (!FSettingParentFont) FParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}
void TControl::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  if (Value && FParent != nullptr && !FComponentState.Contains(TComponentStateFlag::csReading))
    Perform(CM_PARENTFONTCHANGED, 0, 0);
}
void TControl::SetShowHint(bool Value) {
  // Done before the comparison, so that setting the present value also counts as the control's own
  // choice.
  FParentShowHint = false;
  if (FShowHint == Value) return;
  FShowHint = Value;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}
void TControl::SetParentShowHint(bool Value) {
  if (FParentShowHint == Value) return;
  FParentShowHint = Value;
  if (Value && FParent != nullptr) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}
void TControl::SetCursor(TCursor Value) {
  if (FCursor == Value) return;
  FCursor = Value;
  Perform(CM_CURSORCHANGED, 0, 0);
}

// The area is marked in both directions. Only an opaque control being shown goes without erasing
// the background, as it covers its area itself.
void TControl::CMVisibleChanged(TMessage&) { InvalidateControl(true, FVisible && ControlStyle.Contains(csOpaque)); }
void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }
void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMColorChanged(TMessage&) { Invalidate(); }
void TControl::CMParentFontChanged(TMessage&) {
  if (!FParentFont || FParent == nullptr) return;
  // Assign reaches FontChanged through the font's OnChange; without the flag, taking the parent's
  // font would switch ParentFont off.
  FSettingParentFont = true;
  FFont->Assign(FParent->Font());
  FSettingParentFont = false;
}
void TControl::CMParentColorChanged(TMessage&) {
  if (!FParentColor || FParent == nullptr) return;
  SetColor(FParent->GetColor());
  // SetColor has just cleared the flag, so it is set again; otherwise the control would follow its
  // parent only once.
  FParentColor = true;
}
void TControl::CMParentShowHintChanged(TMessage&) {
  if (!FParentShowHint || FParent == nullptr) return;
  SetShowHint(FParent->GetShowHint());
  // Set again for the same reason: SetShowHint clears it.
  FParentShowHint = true;
}
void TControl::CMHitTest(TMessage& M) { M.Result = HTCLIENT; }
void TControl::CMMouseEnter(TMessage& M) {
  // The parent gets the child in LParam. A parent with this same handler passes the message
  // further up with itself in LParam.
  if (FParent != nullptr) FParent->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(this));
}
void TControl::CMMouseLeave(TMessage& M) {
  if (FParent != nullptr) FParent->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(this));
}

// ---- painting ----

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  if (!IsVisible || FParent == nullptr || !FParent->HandleAllocated()) return;
  // The bounds are in the parent's client coordinates, and the parent's window is where a
  // windowless control is painted. The background is erased unless the control is opaque.
  const TRect r = BoundsRect();
  InvalidateRect(FParent->WindowHandle(), &r, !IsOpaque);
}
void TControl::Invalidate() { InvalidateControl(FVisible, ControlStyle.Contains(csOpaque)); }
void TControl::Update() {
  if (FParent != nullptr) FParent->Update();
}
void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::BringToFront() { SetZOrder(true); }
void TControl::SendToBack() { SetZOrder(false); }

void TControl::SetZOrder(bool TopMost) {
  if (FParent == nullptr) return;
  // The end of the list is the front: in A, B, C, bringing A to the front gives B, C, A, and
  // sending C to the back gives C, A, B. Answers false when the item is not in the list.
  const auto move = [TopMost](auto& list, auto* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    if (TopMost) list.push_back(item);
    else list.insert(list.begin(), item);
    return true;
  };
  // A windowed child also moves among its parent's windows, which paint over one another in that order.
  if (auto* w = dynamic_cast<TWinControl*>(this); w != nullptr && move(FParent->FWinControls, w)) {
    if (w->HandleAllocated()) {
      SetWindowPos(w->WindowHandle(), TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      // What was covered and is now uncovered paints again: the window itself, or the siblings.
      if (TopMost) w->Invalidate();
      else
        for (TWinControl* sibling : FParent->FWinControls) sibling->Invalidate();
    }
    return;
  }
  if (!move(FParent->FControls, this)) return;
  // In front, the control only has to paint itself over the others; at the back, whatever it
  // covered has to show again, so the whole parent is painted.
  if (TopMost) Invalidate();
  else FParent->Invalidate();
}

// ---- mouse ----

void TControl::Click() {
  // The control's own OnClick stands in for its action's.
  if (OnClick) OnClick(this);
  else if (FActionLink != nullptr && !ComponentState().Contains(TComponentStateFlag::csDesigning))
    FActionLink->Execute(this);
}
void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}
bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  // A wheel turn the event has handled adds nothing to the accumulator.
  if (handled) return true;
  // Fine wheels send less than a full notch of 120 at a time. Three turns of 50 add up to 150,
  // which makes one step up and leaves 30 for the next message. Turning the other way works alike
  // with negative sums.
  FWheelAccumulator += WheelDelta;
  while (FWheelAccumulator >= WHEEL_DELTA) {
    FWheelAccumulator -= WHEEL_DELTA;
    handled = DoMouseWheelUp(Shift, MousePos);
  }
  while (FWheelAccumulator <= -WHEEL_DELTA) {
    FWheelAccumulator += WHEEL_DELTA;
    handled = DoMouseWheelDown(Shift, MousePos);
  }
  return handled;
}

void TControl::DoMouseDown(TMessage& M, TMouseButton Button, TShiftState Shift) {
  // The keys and buttons come from the message; Shift adds what it doesn't tell, such as ssDouble.
  if (!ControlStyle.Contains(csNoStdEvents)) MouseDown(Button, KeysToShiftState(M.WParam) + Shift, XPos(M), YPos(M));
}
void TControl::DoMouseUp(TMessage& M, TMouseButton Button) {
  if (!ControlStyle.Contains(csNoStdEvents)) MouseUp(Button, KeysToShiftState(M.WParam), XPos(M), YPos(M));
}

// A press elsewhere ends whatever mode the focused control is in (a dropped list, a drag).
static void SendCancelMode(TControl* Sender) {
  TCustomForm* form = GetParentForm(Sender);
  if (form == nullptr) return;
  // The pressed control goes along in LParam, so that the active one can tell where the press was.
  // A press on the active control itself cancels nothing.
  if (TWinControl* active = form->GetActiveControl(); active != nullptr && active != Sender)
    active->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Sender));
}

void TControl::WMLButtonDown(TMessage& M) {
  SendCancelMode(this);
  // The window's handling focuses it: an exit handler on the way may free this control.
  const TControlGuard guard(this);
  Inherited(TControl::StaticClass(), M);
  if (!guard.Alive()) return;
  // Remembers that the press began here: WMLButtonUp makes a click only of a release that follows
  // it.
  if (ControlStyle.Contains(csClickEvents)) ControlState.Include(csClicked);
  DoMouseDown(M, mbLeft, {});
}
void TControl::WMRButtonDown(TMessage& M) {
  SendCancelMode(this);
  Inherited(TControl::StaticClass(), M);
  DoMouseDown(M, mbRight, {});
}
void TControl::WMMButtonDown(TMessage& M) {
  Inherited(TControl::StaticClass(), M);
  DoMouseDown(M, mbMiddle, {});
}
void TControl::WMLButtonDblClk(TMessage& M) {
  SendCancelMode(this);
  const TControlGuard guard(this);
  Inherited(TControl::StaticClass(), M);
  if (!guard.Alive()) return;
  // csClicked is not set for a double click, so the release after it raises no further Click.
  if (ControlStyle.Contains(csClickEvents)) DblClick();
  if (!guard.Alive()) return;  // freed by its OnDblClick
  DoMouseDown(M, mbLeft, {ssDouble});
}
void TControl::WMRButtonDblClk(TMessage& M) {
  Inherited(TControl::StaticClass(), M);
  DoMouseDown(M, mbRight, {ssDouble});
}
void TControl::WMMButtonDblClk(TMessage& M) {
  Inherited(TControl::StaticClass(), M);
  DoMouseDown(M, mbMiddle, {ssDouble});
}
void TControl::WMLButtonUp(TMessage& M) {
  // The window's handling of the release clicks a button, and OnClick may free this control.
  const TControlGuard guard(this);
  Inherited(TControl::StaticClass(), M);
  if (!guard.Alive()) return;
  // The mouse is released before Click, so that a dialog opened in OnClick doesn't run with the
  // capture still held.
  if (ControlStyle.Contains(csCaptureMouse) && GetCaptureControl() == this) SetCaptureControl(nullptr);
  if (ControlState.Contains(csClicked)) {
    // Cleared before Click, so that messages handled while OnClick runs can't make a second click
    // of the same press.
    ControlState.Exclude(csClicked);
    const TRect r = GetClientRect();
    const int x = XPos(M), y = YPos(M);
    // Through the capture, releases outside the control arrive here too and are no click. The
    // right and bottom edges don't count: a width of 100 takes x from 0 to 99.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) Click();
    if (!guard.Alive()) return;
  }
  DoMouseUp(M, mbLeft);
}
void TControl::WMRButtonUp(TMessage& M) {
  Inherited(TControl::StaticClass(), M);
  DoMouseUp(M, mbRight);
}
void TControl::WMMButtonUp(TMessage& M) {
  Inherited(TControl::StaticClass(), M);
  DoMouseUp(M, mbMiddle);
}
void TControl::WMMouseMove(TMessage& M) {
  Inherited(TControl::StaticClass(), M);
  if (!ControlStyle.Contains(csNoStdEvents)) MouseMove(KeysToShiftState(M.WParam), XPos(M), YPos(M));
}
void TControl::WMMouseWheel(TMessage& M) {
  const TPoint pos{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
  // The low word of WParam holds the keys and buttons, the high word the distance turned.
  const TShiftState shift = KeysToShiftState(GET_KEYSTATE_WPARAM(M.WParam));
  if (DoMouseWheel(shift, GET_WHEEL_DELTA_WPARAM(M.WParam), pos)) {
    M.Result = 1;
    return;
  }
  // A window's own procedure scrolls (list boxes, memos) or hands the wheel up to the parent window.
  const auto* self = dynamic_cast<const TWinControl*>(this);
  // Without a window of its own the control passes the message on unchanged, and the parent's
  // answer becomes its own.
  if (FParent != nullptr && (self == nullptr || !self->HandleAllocated())) M.Result = FParent->Perform(WM_MOUSEWHEEL, M.WParam, M.LParam);
  else Inherited(TControl::StaticClass(), M);
}
void TControl::WMCancelMode(TMessage& M) {
  if (GetCaptureControl() == this) SetCaptureControl(nullptr);
  // The press is forgotten along with the capture, so that a later release makes no click.
  ControlState -= {csClicked, csLButtonDown};
  Inherited(TControl::StaticClass(), M);
}
