/*
 * Runs a system list box as the inner part of a TuiContainer. Keyboard and mouse events are shared
 * between the list box and Container, with mouse positions shifted by the list box's own Left and
 * Top. The window keeps its system scroll bars; SyncScrollBars copies their place, state and range
 * onto two TuiScrollBar objects on the same parent, and HScrolled and VScrolled turn the use of
 * those back into list box scrolling. FScrollBarLock, FCalculatingScrollBars and FRedrawLocked
 * keep the sync from re-entering itself or running while redraw is off. Container may be null and
 * is tested before use.
 */
#include "controls/framework/containers/InnerListBox.h"

#include "controls/framework/containers/ContainerUnit.h"
#include "controls/framework/painters/CustomPainter.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/controls/StandardControls.h"

DEFINE_METACLASS(TuiCustomInnerListBox)

BEGIN_MESSAGE_TABLE(TuiCustomInnerListBox)
  MESSAGE_HANDLER(WM_GETDLGCODE, &TuiCustomInnerListBox::WMGetDlgCode)
  MESSAGE_HANDLER(WM_SETFOCUS, &TuiCustomInnerListBox::WMSetFocus)
  MESSAGE_HANDLER(WM_KILLFOCUS, &TuiCustomInnerListBox::WMKillFocus)
  MESSAGE_HANDLER(WM_SETREDRAW, &TuiCustomInnerListBox::WMSetRedraw)
  MESSAGE_HANDLER(WM_NCCALCSIZE, &TuiCustomInnerListBox::WMNCCalcSize)
  MESSAGE_HANDLER(WM_NCPAINT, &TuiCustomInnerListBox::WMNCPaint)
  MESSAGE_HANDLER(WM_PRINT, &TuiCustomInnerListBox::WMPrint)
  MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, &TuiCustomInnerListBox::WMWindowPosChanged)
  MESSAGE_HANDLER(WM_LBUTTONDOWN, &TuiCustomInnerListBox::WMLButtonDown)
  MESSAGE_HANDLER(CN_DRAWITEM, &TuiCustomInnerListBox::CNDrawItem)
  MESSAGE_HANDLER(CM_MOUSEENTER, &TuiCustomInnerListBox::CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, &TuiCustomInnerListBox::CMMouseLeave)
END_MESSAGE_TABLE

namespace {

constexpr LPARAM PRF_NONCLIENT = 0x0002;

bool IsGoing(TComponent* C) { return C->ComponentState().Contains(TComponentStateFlag::csDestroying); }

// Keeps a flag on for a scope.
struct TFlagOn {
  // The destructor writes false, not the earlier value, so an inner scope on the same flag would
  // also end the outer one.
  bool& Flag;
  explicit TFlagOn(bool& AFlag) : Flag(AFlag) { Flag = true; }
  ~TFlagOn() { Flag = false; }
};

}  // namespace

TuiCustomInnerListBox::TuiCustomInnerListBox(TComponent* AOwner) : TListBox(AOwner) {
  FUiCanvas = std::make_unique<TuiCanvas>(Canvas());
  FLookAndFeel = std::make_unique<TuiLookAndFeel>(this);
  FLookAndFeel->OnChanged = [this](TuiLookAndFeel* Sender, TuiLookAndFeelValues AChanged) {
    HandleLookAndFeelChange(Sender, AChanged);
  };
  // The bars are made after FLookAndFeel because MakeScrollBar hands them that object to follow.
  FHScrollBar = MakeScrollBar(sbHorizontal);
  FVScrollBar = MakeScrollBar(sbVertical);
  SetBorderStyle(bsNone);
  ControlStyle.Exclude(csOpaque);
  ControlStyle.Include(csDoubleClicks);
  SetParentColor(false);
  SetParentFont(true);
}

TuiCustomInnerListBox::~TuiCustomInnerListBox() {
  // Bars put on another parent are not in the list box's children: free those without one here.
  for (TuiScrollBar* bar : {FHScrollBar, FVScrollBar})
    if (bar && bar->Parent() == nullptr) delete bar;
  FLookAndFeel.reset();
  FUiCanvas.reset();
}

TuiScrollBar* TuiCustomInnerListBox::MakeScrollBar(TScrollBarKind AKind) {
  auto* bar = new TuiScrollBar(this);
  // Makes Notification run when the bar is freed by someone else, such as the parent it was put
  // on, so that the field pointing to it is cleared.
  bar->FreeNotification(this);
  bar->SetKind(AKind);
  bar->SetSmallChange(1);
  bar->SetVisible(false);
  bar->GetLookAndFeel()->SetFollowedLookAndFeel(FLookAndFeel.get());
  if (AKind == sbHorizontal)
    bar->OnScroll = [this](TObject* S, TScrollCode C, int& P) { HScrolled(S, C, P); };
  else
    bar->OnScroll = [this](TObject* S, TScrollCode C, int& P) { VScrolled(S, C, P); };
  return bar;
}

// After a bar is freed its field is null, which is why the other methods test both bars before
// using them.
void TuiCustomInnerListBox::Notification(TComponent* AComponent, TOperation Operation) {
  TListBox::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FHScrollBar) FHScrollBar = nullptr;
  if (AComponent == FVScrollBar) FVScrollBar = nullptr;
}

DWORD TuiCustomInnerListBox::TickCount() { return GetTickCount(); }

// The list box class's own procedure, the one in place before the framework took the window over.
LRESULT TuiCustomInnerListBox::CallListBoxClassProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // The message goes straight to the system procedure and skips WndProc, so no SyncScrollBars
  // follows it. HScrolled and VScrolled therefore update the position themselves.
  WNDCLASSEX wc{};
  if (!HandleAllocated() || !GetClassInfoEx(nullptr, "LISTBOX", &wc)) return 0;
  return CallWindowProc(wc.lpfnWndProc, WindowHandle(), Msg, WParam, LParam);
}

void TuiCustomInnerListBox::HScrolled(TObject*, TScrollCode ScrollCode, int& ScrollPos) {
  if (!FHScrollBar || !FHScrollBar->HandleAllocated()) return;
  // The enum value is sent as the SB_ code unchanged, so TScrollCode has to keep the numbering of
  // those codes.
  CallListBoxClassProc(WM_HSCROLL, MAKEWPARAM(static_cast<int>(ScrollCode), ScrollPos),
                       reinterpret_cast<LPARAM>(FHScrollBar->WindowHandle()));
  // The system bar holds the position the list box really took, which can differ from the one
  // asked for; the library bar is set from it.
  FHScrollBar->SetPosition(GetScrollPos(WindowHandle(), SB_HORZ));
}

// ScrollPos is both input and output: what is left in it is the position the list box reached, so
// the bar and the list stay in step.
void TuiCustomInnerListBox::VScrolled(TObject*, TScrollCode ScrollCode, int& ScrollPos) {
  switch (ScrollCode) {
    case scLineUp:
    case scLineDown:
      SetTopIndex(ScrollPos);
      break;
    case scPosition:
    case scTrack:
      SetTopIndex(ScrollPos);
      // The list box limits its top index. With 100 items and 10 in view, a drag to 95 stops at
      // 90, and 90 is what goes back to the bar.
      ScrollPos = TopIndex();
      break;
    default:
      // Page and end codes carry no target position, so the list box works out the step and its
      // new top index is read back.
      CallListBoxClassProc(WM_VSCROLL, MAKEWPARAM(static_cast<int>(ScrollCode), ScrollPos), 0);
      ScrollPos = TopIndex();
      break;
  }
}

void TuiCustomInnerListBox::HandleLookAndFeelChange(TuiLookAndFeel*, TuiLookAndFeelValues) {
  if (HandleAllocated()) Invalidate();
}

// Reads the system bars with GetScrollBarInfo and lays the library bars over them. Call it after
// the list box has handled a change, since it copies the state found at that moment. A bar that is
// missing, hidden or off screen has its copy hidden too.
void TuiCustomInnerListBox::SyncScrollBars() {
  if (IsGoing(this) || FScrollBarLock > 0 || !uiScrollBarMirroringOn() || FRedrawLocked) return;
  // Resizing in this loop can raise WM_NCCALCSIZE; WMNCCalcSize sees the flag and does not start
  // another sync.
  TFlagOn calculating(FCalculatingScrollBars);
  for (TuiScrollBar* bar : {FHScrollBar, FVScrollBar}) {
    if (bar == nullptr) continue;
    const bool horizontal = bar->GetKind() == sbHorizontal;
    bool visible = false;
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    if (Parent() != nullptr && HandleAllocated() &&
        GetScrollBarInfo(WindowHandle(), horizontal ? OBJID_HSCROLL : OBJID_VSCROLL, &info) &&
        (info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) == 0) {
      visible = true;
      bar->SetEnabled((info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0 && Parent()->GetEnabled());
      // The rectangle comes in screen coordinates, while the library bar is a child of the list
      // box's parent and needs that parent's client coordinates.
      const TPoint tl = Parent()->ScreenToClient(TPoint{info.rcScrollBar.left, info.rcScrollBar.top});
      const Integer w = info.rcScrollBar.right - info.rcScrollBar.left, h = info.rcScrollBar.bottom - info.rcScrollBar.top;
      // A bar starting left of or above the parent's client area, or larger than the list box
      // itself, is not a usable position and the copy is hidden.
      if (tl.x < 0 || tl.y < 0 || w > GetWidth() || h > GetHeight()) visible = false;
      else bar->SetBounds(tl.x, tl.y, w, h);
    }
    if (visible) {
      // Changing the parent can send messages that lead back here; the raised lock makes such a
      // nested call return at the first test.
      ++FScrollBarLock;
      bar->SetParent(Parent());
      --FScrollBarLock;
      bar->SetCtl3D(false);
      bar->BringToFront();
    } else {
      bar->SetBounds(0, 0, 0, 0);
    }
    // Shown only after the bounds are set, so the bar does not appear at its old place first.
    bar->SetVisible(visible);
    if (visible) {
      SCROLLINFO si{};
      si.cbSize = sizeof(si);
      si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      GetScrollInfo(WindowHandle(), horizontal ? SB_HORZ : SB_VERT, &si);
      // The page is held to the maximum: a page of 10 with a maximum of 5 is passed as 5.
      bar->SetScrollParams(si.nMin, si.nMax, si.nPos, std::min<Integer>(si.nPage, si.nMax), true);
    }
  }
}

TRect TuiCustomInnerListBox::SizeGripRect() {
  if (!FHScrollBar || !FVScrollBar || !FHScrollBar->GetVisible() || !FVScrollBar->GetVisible() || !Parent() ||
      !HandleAllocated())
    return TRect{};
  // The corner takes its columns from the vertical bar and its rows from the horizontal one. With
  // the vertical bar at left 180, width 17, and the horizontal one at top 90, height 17, it is
  // {180, 90, 197, 107} in the parent's coordinates.
  const TRect g{FVScrollBar->GetLeft(), FHScrollBar->GetTop(), FVScrollBar->GetLeft() + FVScrollBar->GetWidth(),
                FHScrollBar->GetTop() + FHScrollBar->GetHeight()};
  // Into the window's own coordinates (the non-client area included).
  RECT window{};
  GetWindowRect(WindowHandle(), &window);
  const TPoint origin = Parent()->ClientToScreen(TPoint{g.left, g.top});
  return TRect{origin.x - window.left, origin.y - window.top, origin.x - window.left + (g.right - g.left),
               origin.y - window.top + (g.bottom - g.top)};
}

// DC must have its origin at the window's corner, not the client area's, because SizeGripRect
// counts from there. An empty rectangle means that the two bars are not both showing, and nothing
// is painted.
void TuiCustomInnerListBox::PaintSizeGrip(HDC DC) {
  if (!uiScrollBarMirroringOn()) return;
  const TRect r = SizeGripRect();
  if (r.right <= r.left) return;
  const TColor color = Container ? Container->Style()->ResolveLookAndFeel()->GetPainter()->SizeGripCornerColor()
                                 : clBtnFace;
  TGdiObject<HBRUSH> brush(CreateSolidBrush(ColorToRGB(color)));
  FillRect(DC, &r, brush.get());
}

// Adds Key to the text typed so far and selects the first item found for it. Key is set to 0 once
// used, except for backspace, Enter and Escape, which stay readable for the caller.
void TuiCustomInnerListBox::DoIncrementalSearch(char& Key) {
  if (!AutoComplete) return;
  const DWORD now = TickCount();
  // The subtraction is unsigned, so it survives the wrap of the tick counter: from 0xFFFFFFF0 to
  // 0x10 gives 0x20, that is 32 ms. After a long enough pause the next key starts a new search.
  if (now - FLastKeyTime >= AutoCompleteDelay) FSearchText.clear();
  FLastKeyTime = now;
  // Text is single-byte here: one character per byte.
  if (Key == '\b') {
    if (!FSearchText.empty()) FSearchText.pop_back();
  } else {
    FSearchText += Key;
  }
  // Only backspace can leave the text empty here; the selection then returns to the first item.
  if (FSearchText.empty()) {
    SetItemIndex(0);
    Click();
  } else if (HandleAllocated()) {
    // A virtual list keeps no strings in the window, so its owner is asked instead. LB_FINDSTRING
    // with -1 searches from the first item and gives a negative result when nothing matches, which
    // leaves the selection alone.
    const Integer found = IsVirtual() ? DoFindData(FSearchText)
                                      : static_cast<Integer>(SendMessage(WindowHandle(), LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                                         reinterpret_cast<LPARAM>(FSearchText.c_str())));
    if (found >= 0) {
      if (GetMultiSelect()) {
        // Index -1 clears the whole selection first, so that only the found item stays selected.
        SendMessage(WindowHandle(), LB_SETSEL, FALSE, -1);
        SendMessage(WindowHandle(), LB_SELITEMRANGE, TRUE, MAKELPARAM(found, found));
      }
      SetItemIndex(found);
      Click();
    }
  }
  if (!FSearchText.empty() && Key != '\b' && Key != '\r' && Key != '\x1b') Key = 0;
}

// ---- window procedure and handlers ----

void TuiCustomInnerListBox::WndProc(TMessage& Message) {
  if (Container && Container->FilterInnerKey(Message)) return;
  TListBox::WndProc(Message);
  switch (Message.Msg) {
    case WM_SETREDRAW:
      // Switching redraw off gives nothing to copy; switching it on falls through, because the
      // list may have changed meanwhile.
      if (Message.WParam == 0) break;
      [[fallthrough]];
    case WM_WINDOWPOSCHANGED: case WM_HSCROLL: case WM_VSCROLL: case LB_ADDSTRING: case LB_INSERTSTRING:
    case LB_DELETESTRING: case LB_RESETCONTENT: case LB_SETCURSEL: case LB_SETHORIZONTALEXTENT:
    case LB_SETTOPINDEX: case LB_SETCARETINDEX: case WM_MOUSEWHEEL: case CM_WININICHANGE:
      // The inherited procedure has already run, so the system bars show the result of the
      // message.
      SyncScrollBars();
      break;
    default:
      break;
  }
}

void TuiCustomInnerListBox::DefaultHandler(void* Message) {
  auto& m = *static_cast<TMessage*>(Message);
  if (Container && Container->FilterInnerMessage(m)) return;
  TListBox::DefaultHandler(Message);
}

void TuiCustomInnerListBox::DestroyWindowHandle() {
  // A new window starts with redraw on. A flag left over from the old one would keep
  // SyncScrollBars from ever working on it.
  FRedrawLocked = false;
  TListBox::DestroyWindowHandle();
}

void TuiCustomInnerListBox::Click() {
  TListBox::Click();
  // A click or a search hit can scroll the list, so the bar is moved to the new top index.
  if (FVScrollBar) FVScrollBar->SetPosition(TopIndex());
  if (Container) Container->Click();
}

void TuiCustomInnerListBox::DblClick() {
  TListBox::DblClick();
  if (Container) Container->DblClick();
}

bool TuiCustomInnerListBox::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (Container && Container->DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  return TListBox::DoMouseWheel(Shift, WheelDelta, MousePos);
}

void TuiCustomInnerListBox::DragDrop(TObject* Source, int X, int Y) {
  // The container sees the point in its own coordinates: X 5 in a list box at Left 2 becomes 7.
  if (Container) Container->DragDrop(Source, X + GetLeft(), Y + GetTop());
}

void TuiCustomInnerListBox::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  if (Container) Container->DragOver(Source, X + GetLeft(), Y + GetTop(), State, Accept);
}

void TuiCustomInnerListBox::KeyDown(Word& Key, TShiftState Shift) {
  // The container comes first and can set Key to 0 to keep it from the list box. The mouse methods
  // work the other way round: the list box acts first.
  if (Container) Container->KeyDown(Key, Shift);
  if (Key != 0) TListBox::KeyDown(Key, Shift);
}

// The order decides who sees which key. Tab reaches nobody, Enter reaches the container but
// neither OnKeyPress nor the search, and a key set to 0 on the way goes no further.
void TuiCustomInnerListBox::KeyPress(char& Key) {
  if (Key == '\t') Key = 0;
  if (Key != 0 && Container) Container->KeyPress(Key);
  if (Key == '\r') Key = 0;
  if (Key != 0 && OnKeyPress) OnKeyPress(this, Key);
  if (Key != 0) DoIncrementalSearch(Key);
}

void TuiCustomInnerListBox::KeyUp(Word& Key, TShiftState Shift) {
  if (Key == VK_TAB) Key = 0;
  if (Container) Container->KeyUp(Key, Shift);
  if (Key != 0) TListBox::KeyUp(Key, Shift);
}

void TuiCustomInnerListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TListBox::MouseDown(Button, Shift, X, Y);
  if (!Container) return;
  Container->SetInnerMouseDown(true);
  // Clears the mark on leaving, also by exception. It keeps its own copy of the pointer, so the
  // same container is reset even if the Container field changes during the call.
  struct TDone {
    TuiContainer* C;
    ~TDone() { C->SetInnerMouseDown(false); }
  } done{Container};
  Container->MouseDown(Button, Shift, X + GetLeft(), Y + GetTop());
}

void TuiCustomInnerListBox::MouseMove(TShiftState Shift, int X, int Y) {
  TListBox::MouseMove(Shift, X, Y);
  if (Container) Container->MouseMove(Shift, X + GetLeft(), Y + GetTop());
}

void TuiCustomInnerListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TListBox::MouseUp(Button, Shift, X, Y);
  if (Container) Container->MouseUp(Button, Shift, X + GetLeft(), Y + GetTop());
}

void TuiCustomInnerListBox::MouseLeave(TControl*) {
  if (Container) Container->QuickRecalcContainer(true);
}

void TuiCustomInnerListBox::CMMouseEnter(TMessage& M) {
  Inherited(TuiCustomInnerListBox::StaticClass(), M);
  MouseEnter(M.LParam ? reinterpret_cast<TControl*>(M.LParam) : this);
}

void TuiCustomInnerListBox::CMMouseLeave(TMessage& M) {
  Inherited(TuiCustomInnerListBox::StaticClass(), M);
  MouseLeave(M.LParam ? reinterpret_cast<TControl*>(M.LParam) : this);
}

void TuiCustomInnerListBox::WMGetDlgCode(TMessage& M) {
  Inherited(TuiCustomInnerListBox::StaticClass(), M);
  if (!Container) return;
  M.Result |= DLGC_WANTCHARS;
  // GetKeyState is negative while Ctrl is down, so plain Tab is asked for and Ctrl+Tab is left to
  // the dialog.
  if (GetKeyState(VK_CONTROL) >= 0) M.Result |= DLGC_WANTTAB;
}

void TuiCustomInnerListBox::WMSetFocus(TMessage& M) {
  Inherited(TuiCustomInnerListBox::StaticClass(), M);
  // WParam is the window that lost the focus. When it is the container's own window, the focus
  // only moved inward and no change is reported.
  if (Container && !IsGoing(this) && !Container->IsBeingDestroyed() &&
      !(Container->HandleAllocated() && reinterpret_cast<HWND>(M.WParam) == Container->WindowHandle()))
    Container->FocusChanged();
}

void TuiCustomInnerListBox::WMKillFocus(TMessage& M) {
  Inherited(TuiCustomInnerListBox::StaticClass(), M);
  if (Container && !Container->IsBeingDestroyed()) Container->FocusChanged();
}

void TuiCustomInnerListBox::WMSetRedraw(TMessage& M) {
  Inherited(TuiCustomInnerListBox::StaticClass(), M);
  // Must be set before the sync, which returns at once while the flag is on.
  FRedrawLocked = M.WParam == 0;
  if (!FRedrawLocked && !IsGoing(this)) SyncScrollBars();
}

void TuiCustomInnerListBox::WMNCCalcSize(TMessage& M) {
  Inherited(TuiCustomInnerListBox::StaticClass(), M);
  if (!FCalculatingScrollBars) SyncScrollBars();
}

void TuiCustomInnerListBox::WMNCPaint(TMessage& M) {
  Inherited(TuiCustomInnerListBox::StaticClass(), M);
  if (!HandleAllocated()) return;
  HDC dc = GetWindowDC(WindowHandle());
  PaintSizeGrip(dc);
  ReleaseDC(WindowHandle(), dc);
}

void TuiCustomInnerListBox::WMPrint(TMessage& M) {
  if (uiScrollBarMirroringOn() && (M.LParam & PRF_NONCLIENT) != 0) {
    // The system's non-client part would print the system bars, so it is taken out of the request
    // before the inherited handler runs, and only the corner is painted here.
    M.LParam &= ~PRF_NONCLIENT;
    PaintSizeGrip(reinterpret_cast<HDC>(M.WParam));
  }
  Inherited(TuiCustomInnerListBox::StaticClass(), M);
}

void TuiCustomInnerListBox::WMWindowPosChanged(TMessage& M) {
  Inherited(TuiCustomInnerListBox::StaticClass(), M);
  if (IsGoing(this)) return;
  const TRect grip = SizeGripRect();
  if (grip.right > grip.left) {
    TGdiObject<HRGN> region(CreateRectRgn(grip.left, grip.top, grip.right, grip.bottom));
    // Leads to WMNCPaint, which paints the corner again after the window was moved or resized.
    SendMessage(WindowHandle(), WM_NCPAINT, reinterpret_cast<WPARAM>(region.get()), 0);
  }
}

void TuiCustomInnerListBox::WMLButtonDown(TMessage& M) {
  if (!Container || GetDragMode() != dmAutomatic || ComponentState().Contains(TComponentStateFlag::csDesigning))
    return Inherited(TuiCustomInnerListBox::StaticClass(), M);
  // With the mode on manual during the press, the framework does not begin its own automatic drag;
  // PressForAutoDrag takes over. The guard below puts the mode back on leaving.
  SetDragMode(dmManual);
  struct TRestore {
    TuiCustomInnerListBox* Self;
    ~TRestore() { Self->SetDragMode(dmAutomatic); }
  } restore{this};
  PressForAutoDrag(M, Container);
}

void TuiCustomInnerListBox::CNDrawItem(TMessage& M) {
  DrawOwnerItem(Canvas(), this, *reinterpret_cast<const DRAWITEMSTRUCT*>(M.LParam),
                [this](Integer Index, const TRect& Rect, TOwnerDrawState State) { DrawItem(Index, Rect, State); },
                DrawsFocusRect());
  // Tells the sender that the item has been drawn.
  M.Result = 1;
}
