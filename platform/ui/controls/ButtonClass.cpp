// BUTTON: push and default buttons, check boxes (two and three states), radio buttons, group
// boxes and owner-drawn buttons.
#include "platform/ui/DisabledText.h"
#include "platform/ui/controls/ControlSupport.h"

namespace ui_controls {
namespace {

// Draws the button kinds and turns mouse, keyboard and BM_ messages into BN_ notifications for the
// parent. Presses from mouse and keyboard go through SetPushed, and a completed one ends in
// Clicked, which updates the check state of the automatic kinds before it reports. Painting reads
// the same few state fields and branches on the style's type bits, so a change of state needs a
// redraw to show.
constexpr int CheckSize = 13;

// FTracking marks a mouse press that holds the capture. FPushed is only the pressed look, which
// the space key and BM_SETSTATE can also set without any tracking.
class TButtonCtl : public TControl {
 public:
  using TControl::TControl;

  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_PAINT: Paint(wParam); return 0;
      // Claims the background as erased, since the painters for push, check and group styles fill
      // it themselves; this avoids a flicker.
      case WM_ERASEBKGND: return 1;
      case WM_GETDLGCODE: return DlgCode();
      case WM_SETTEXT: {
        LRESULT r = Default(msg, wParam, lParam);
        Redraw();
        return r;
      }
      case WM_ENABLE: Redraw(); return 0;
      case WM_SETFOCUS:
        FFocus = true;
        Redraw();
        if (Style() & BS_NOTIFY) Command(BN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        FFocus = false;
        // A button that loses the focus while pressed drops the click.
        if (FTracking) {
          // Cleared before the capture is released, so that the WM_CAPTURECHANGED that follows
          // finds no press to cancel.
          FTracking = false;
          if (GetCapture() == Wnd) ReleaseCapture();
        }
        // Covers a press by the space key, which has no tracking to end.
        if (FPushed) SetPushed(false);
        Redraw();
        if (Style() & BS_NOTIFY) Command(BN_KILLFOCUS);
        return 0;
      case WM_LBUTTONDBLCLK:
        if (Type() == BS_RADIOBUTTON || Type() == BS_AUTORADIOBUTTON || Type() == BS_OWNERDRAW ||
            (Style() & BS_NOTIFY))
          Command(BN_DOUBLECLICKED);
        // The second click of a fast pair is also an ordinary press; without this, quick clicking
        // would lose every other click.
        [[fallthrough]];
      case WM_LBUTTONDOWN:
        if (Type() == BS_GROUPBOX) return 0;
        // A press whose focus was refused is no press: a form's field validation holds the
        // button's action back.
        if (!FocusForPress(Wnd)) return 0;
        // With the capture, the release arrives here even when the mouse has left the button.
        SetCapture(Wnd);
        FTracking = true;
        SetPushed(true);
        return 0;
      case WM_MOUSEMOVE:
        // Dragging off the button lifts it and dragging back presses it again, which lets the user
        // abandon a click.
        if (FTracking) SetPushed(Inside(lParam));
        return 0;
      case WM_LBUTTONUP:
        if (FTracking) {
          FTracking = false;
          // Worked out before SetPushed clears FPushed. Clicked comes last, after the press is
          // fully undone, because the parent's handler can do anything, even destroy the button.
          bool fire = FPushed && Inside(lParam);
          SetPushed(false);
          ReleaseCapture();
          if (fire) Clicked();
        }
        return 0;
      case WM_CAPTURECHANGED:
        if (FTracking && reinterpret_cast<HWND>(lParam) != Wnd) {
          FTracking = false;
          SetPushed(false);
        }
        return 0;
      case WM_KEYDOWN:
        if (wParam == VK_SPACE && Type() != BS_GROUPBOX) SetPushed(true);
        return 0;
      case WM_KEYUP:
        // The click comes on release, and only if this button saw the press: a space bar pressed
        // elsewhere and let go here does nothing.
        if (wParam == VK_SPACE && FPushed) {
          SetPushed(false);
          Clicked();
          return 0;
        }
        return Default(msg, wParam, lParam);  // the Menu key asks for the context menu
      case WM_CHAR: return 0;
      case BM_GETCHECK: return FCheck;
      case BM_SETCHECK:
        if (FCheck != static_cast<int>(wParam)) {
          FCheck = static_cast<int>(wParam) & 3;
          Redraw();
        }
        // The checked radio button becomes the group's tab stop; CheckInGroup takes the bit from
        // the others.
        if (wParam == BST_CHECKED && Type() == BS_AUTORADIOBUTTON) SetWindowLongPtr(Wnd, GWL_STYLE, Style() | WS_TABSTOP);
        return 0;
      case BM_GETSTATE:
        return FCheck | (FPushed ? BST_PUSHED : 0) | (FFocus ? BST_FOCUS : 0);
      case BM_SETSTATE: SetPushed(wParam != 0); return 0;
      case BM_SETSTYLE:
        // Replaces the low word, which holds the button styles, and keeps the window styles above
        // it: 0x50010000 with a new style of 1 becomes 0x50010001.
        SetWindowLongPtr(Wnd, GWL_STYLE, (Style() & ~0xFFFFu) | LOWORD(static_cast<DWORD>(wParam)));
        if (LOWORD(static_cast<DWORD>(lParam))) Redraw();
        return 0;
      case BM_CLICK:
        if (IsWindowEnabled(Wnd)) Clicked();
        return 0;
    }
    return Default(msg, wParam, lParam);
  }

 private:
  DWORD Type() const { return Style() & BS_TYPEMASK; }
  bool Inside(LPARAM lParam) const {
    RECT r;
    GetClientRect(Wnd, &r);
    return PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  }
  // Returns early when nothing changes, so mouse moves cause no repainting. UpdateWindow paints at
  // once, so the new look shows before a click handler starts its work.
  void SetPushed(bool pushed) {
    if (pushed == FPushed) return;
    FPushed = pushed;
    Redraw();
    UpdateWindow(Wnd);
  }

  // Tells dialog navigation what kind of button this is, for instance which one can take over the
  // default role.
  LRESULT DlgCode() const {
    switch (Type()) {
      case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      case BS_PUSHBUTTON:
      case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
      case BS_GROUPBOX: return DLGC_STATIC;
      default: return DLGC_BUTTON;
    }
  }

  // The automatic kinds change state first, so a BN_CLICKED handler that asks for the check gets
  // the new value. The other kinds leave the state to the parent.
  void Clicked() {
    HWND self = Wnd;
    switch (Type()) {
      case BS_AUTOCHECKBOX: SendMessage(self, BM_SETCHECK, FCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0); break;
      // Steps through 0, 1, 2 and back: (2 + 1) % 3 = 0.
      case BS_AUTO3STATE: SendMessage(self, BM_SETCHECK, (FCheck + 1) % 3, 0); break;
      case BS_AUTORADIOBUTTON: CheckInGroup(); break;
      default: break;
    }
    Command(BN_CLICKED);
  }

  // An automatic radio button checks itself and clears the others of its group: the siblings
  // from the nearest WS_GROUP at or before it up to the next WS_GROUP.
  void CheckInGroup() {
    HWND parent = GetParent(Wnd);
    HWND first = Wnd;
    // Stops at the group's first button, or at the first sibling of all when no WS_GROUP is found.
    while (!(GetWindowLongPtr(first, GWL_STYLE) & WS_GROUP)) {
      HWND prev = GetWindow(first, GW_HWNDPREV);
      if (!prev) break;
      first = prev;
    }
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
      // The first window normally carries WS_GROUP itself, so it must not end the walk.
      if (h != first && (GetWindowLongPtr(h, GWL_STYLE) & WS_GROUP)) break;
      char cls[16];
      GetClassName(h, cls, sizeof cls);
      // Other controls inside the group are passed over without ending it.
      if (std::string(cls) != WC_BUTTON || (GetWindowLongPtr(h, GWL_STYLE) & BS_TYPEMASK) != BS_AUTORADIOBUTTON) continue;
      if (h != Wnd) {
        SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
        SetWindowLongPtr(h, GWL_STYLE, GetWindowLongPtr(h, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_TABSTOP));
      }
    }
    (void)parent;
    SendMessage(Wnd, BM_SETCHECK, BST_CHECKED, 0);
  }

  void Paint(WPARAM given) {
    const TPaintDC paint(Wnd, given);
    HDC dc = paint.DC();
    RECT r;
    GetClientRect(Wnd, &r);
    const TSelectObject font(dc, UseFont());
    bool enabled = IsWindowEnabled(Wnd);
    AnsiString text = Text();
    switch (Type()) {
      case BS_OWNERDRAW: {
        DRAWITEMSTRUCT di;
        di.CtlType = ODT_BUTTON;
        di.CtlID = static_cast<UINT>(Id());
        di.itemAction = ODA_DRAWENTIRE;
        di.itemState = (FPushed ? ODS_SELECTED : 0) | (FFocus ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        di.hwndItem = Wnd;
        di.hDC = dc;
        di.rcItem = r;
        // The parent does all the drawing of an owner-drawn button; this code paints neither
        // background nor text.
        if (HWND parent = Parent()) SendMessage(parent, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
        break;
      }
      case BS_GROUPBOX: PaintGroup(dc, r, text, enabled); break;
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE:
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON: PaintCheck(dc, r, text, enabled); break;
      default: PaintPush(dc, r, text, enabled); break;
    }
  }

  void PaintPush(HDC dc, RECT r, const AnsiString& text, bool enabled) {
    HBRUSH back = CtlColor(dc, WM_CTLCOLORBTN, COLOR_BTNFACE);
    FillRect(dc, &r, back);
    bool isDefault = Type() == BS_DEFPUSHBUTTON;
    // The black frame of a default button takes one pixel on each side, and the rest is drawn
    // inside it.
    if (isDefault) {
      FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      InflateRect(&r, -1, -1);
    }
    if (FPushed && isDefault) {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
      DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (FPushed ? UINT(DFCS_PUSHED) : 0u));
    }
    RECT t = r;
    // The text shifts with the pressed face by one pixel right and down.
    if (FPushed) OffsetRect(&t, 1, 1);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    if (enabled) DrawText(dc, text.c_str(), static_cast<int>(text.size()), &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    else DrawDisabledText(dc, text, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (FFocus) {
      RECT f = r;
      InflateRect(&f, -3, -3);
      DrawFocusRect(dc, &f);
    }
  }

  void PaintCheck(HDC dc, RECT r, const AnsiString& text, bool enabled) {
    HBRUSH back = CtlColor(dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
    FillRect(dc, &r, back);
    bool radio = Type() == BS_RADIOBUTTON || Type() == BS_AUTORADIOBUTTON;
    bool leftText = (Style() & BS_LEFTTEXT) != 0;
    // Centres the box: in a height of 17 it runs from (17 - 13) / 2 = 2 to 15.
    int top = (r.bottom - r.top - CheckSize) / 2;
    RECT box{leftText ? r.right - CheckSize : r.left, top, 0, top + CheckSize};
    box.right = box.left + CheckSize;
    UINT state = radio ? DFCS_BUTTONRADIO : (FCheck == BST_INDETERMINATE ? DFCS_BUTTON3STATE : DFCS_BUTTONCHECK);
    // Any non-zero state gets the mark, including the indeterminate one, whose look the
    // three-state flag alters.
    if (FCheck) state |= DFCS_CHECKED;
    if (FPushed) state |= DFCS_PUSHED;
    if (!enabled) state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &box, DFC_BUTTON, state);
    RECT t = r;
    if (leftText) t.right = box.left - 4; else t.left = box.right + 4;
    SetBkMode(dc, TRANSPARENT);  // in the text colour CtlColor chose
    // Measured on a copy, since DT_CALCRECT changes its rectangle; the size then centres the text
    // and fits the focus frame to it.
    RECT calc = t;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &calc, DT_SINGLELINE | DT_CALCRECT);
    int h = calc.bottom - calc.top;
    t.top = (r.bottom - r.top - h) / 2;
    t.bottom = t.top + h;
    const UINT format = DT_SINGLELINE | (leftText ? DT_RIGHT : DT_LEFT);
    if (enabled) DrawText(dc, text.c_str(), static_cast<int>(text.size()), &t, format);
    else DrawDisabledText(dc, text, t, format);
    if (FFocus && !text.empty()) {
      RECT f{t.left - 1, t.top - 1, t.left + (calc.right - calc.left) + 1, t.bottom + 1};
      if (leftText) f = RECT{t.right - (calc.right - calc.left) - 1, t.top - 1, t.right + 1, t.bottom + 1};
      DrawFocusRect(dc, &f);
    }
  }

  void PaintGroup(HDC dc, RECT r, const AnsiString& text, bool enabled) {
    HBRUSH back = CtlColor(dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
    int h = LineHeight();
    FillRect(dc, &r, back);
    RECT frame = r;
    // The top edge runs through the middle of the caption: a line height of 16 puts it at 8.
    frame.top += h / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (text.empty()) return;
    RECT t{r.left + 8, r.top, r.right - 8, r.top + h};
    RECT calc = t;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &calc, DT_SINGLELINE | DT_CALCRECT);
    // Clears the edge behind the caption with two pixels to spare, but not past the caption's
    // room: text from 8 to 48 clears 6 to 50.
    RECT gap{t.left - 2, t.top, std::min<LONG>(calc.right + 2, t.right), t.bottom};
    FillRect(dc, &gap, back);
    SetBkMode(dc, TRANSPARENT);  // in the text colour CtlColor chose
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &t, DT_SINGLELINE | DT_LEFT);
  }

  int FCheck = BST_UNCHECKED;
  bool FPushed = false;
  bool FFocus = false;
  bool FTracking = false;
};

}  // namespace

// CS_DBLCLKS is what makes the double-click messages arrive.
void RegisterButton() { RegisterControlClass(WC_BUTTON, ControlWndProc<TButtonCtl>, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW); }

}  // namespace ui_controls
