// COMBOBOX: drop-down (with an edit field) and drop-down list styles. The list is a popup
// "ComboLBox" window owned by the combo box. While it is open the combo box holds the mouse
// capture and hands the mouse to the list: a capture on the popup would send key messages to the
// form that owns the popup, which takes the arrows for moving the focus.
#include <algorithm>

#include "platform/ui/controls/ComboList.h"
#include "platform/ui/controls/ControlSupport.h"

namespace ui_controls {
namespace {

// Joins a field, an optional edit child and a popup list into one control that answers the CB_
// messages. The list window holds the items and the current choice, and most item messages are
// simply translated and passed to it. Keys and clicks lead to DropDown, CloseUp or ChooseByKey,
// which move the choice, refresh the field and notify the parent. A notification handler may
// destroy the control, so Command's result decides whether members may still be used. FSaved and
// FNotified remember what to restore and what the parent already knows.
constexpr int EditId = 1001;

// FEdit tells the two styles apart throughout: it is set for the drop-down style and null for the
// drop-down list, where this window paints the choice and takes the keys itself.
class TComboBoxCtl : public TControl {
 public:
  using TControl::TControl;

  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // While the list is open this window holds the capture, so the list's mouse messages arrive
    // here first.
    if (FDropped && (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_LBUTTONDBLCLK))
      return ToList(msg, wParam, lParam);
    switch (msg) {
      case WM_NCCREATE:
        // The scroll bar style belongs to the list, not to the field.
        SetWindowLongPtr(Wnd, GWL_STYLE, Style() & ~(WS_VSCROLL | WS_HSCROLL));
        return Default(msg, wParam, lParam);
      case WM_CREATE: Create(*reinterpret_cast<CREATESTRUCT*>(lParam)); return 0;
      case WM_DESTROY:
        if (FList) DestroyWindow(FList);
        // Cleared so that Cur answers -1 from here on instead of asking a destroyed window.
        FList = nullptr;
        return 0;
      case WM_WINDOWPOSCHANGING: {
        // The window keeps the field's height; the height asked for is that of the open list.
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        // FFieldHeight is still 0 until Create has run, which lets the first size through
        // unchanged. After that, a request for 150 with a field of 24 sets the list height to 126
        // and cy back to 24.
        if (FFieldHeight && !(wp->flags & SWP_NOSIZE) && wp->cy != FFieldHeight) {
          if (wp->cy > FFieldHeight) FDropHeight = wp->cy - FFieldHeight;
          wp->cy = FFieldHeight;
        }
        return DefWindowProc(Wnd, msg, wParam, lParam);
      }
      case WM_SIZE: Layout(); return 0;
      case WM_PAINT: Paint(); return 0;
      case WM_ERASEBKGND: return 1;
      case WM_SETFONT:
        Font = reinterpret_cast<HFONT>(wParam);
        if (FEdit) SendMessage(FEdit, WM_SETFONT, wParam, lParam);
        SendMessage(FList, WM_SETFONT, wParam, lParam);
        FFieldHeight = FieldHeight();
        SetWindowPos(Wnd, nullptr, 0, 0, WindowWidth(), FFieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Redraw();
        return 0;
      // Keeps a dialog from using the arrow keys to move the focus, since they move the choice
      // here.
      case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_SETFOCUS:
        // With an edit field the focus is passed straight on and the text selected, ready to be
        // typed over.
        if (FEdit) {
          SetFocus(FEdit);
          SendMessage(FEdit, EM_SETSEL, 0, -1);
        } else {
          FFocus = true;
          Redraw();
        }
        Command(CBN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS: {
        HWND to = reinterpret_cast<HWND>(wParam);
        if (to == FEdit) return 0;
        FFocus = false;
        if (FDropped) CloseUp(false);
        Redraw();
        Command(CBN_KILLFOCUS);
        return 0;
      }
      case WM_ENABLE: Redraw(); if (FEdit) EnableWindow(FEdit, wParam != 0); return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        // The field takes the focus where there is one, through this window's own focus, which the
        // form hears of and passes on to the field; a press whose focus was refused opens no list.
        if (const HWND field = FEdit ? FEdit : Wnd; GetFocus() != field) {
          SetFocus(Wnd);
          if (GetFocus() != field) return 0;
        }
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT b = ButtonRect();
        // A press beside the button belongs to the text, so in the drop-down style only the button
        // opens the list.
        if (FEdit && !PtInRect(&b, p)) return 0;
        if (FDropped) CloseUp(false);
        else DropDown();
        return 0;
      }
      case WM_KEYDOWN:
        Key(static_cast<int>(wParam));
        return 0;
      case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
          FDropped ? CloseUp(true) : DropDown();
          return 0;
        }
        return Default(msg, wParam, lParam);
      case WM_CHAR:
        // Without an edit field, a typed character jumps to an item that starts with it. The
        // search begins after the current item, so typing the same letter again walks through the
        // matches.
        if (!FEdit && wParam >= 0x20) {
          char s[2] = {static_cast<char>(wParam), 0};
          int i = static_cast<int>(SendMessage(FList, LB_FINDSTRING, static_cast<WPARAM>(Cur()), reinterpret_cast<LPARAM>(s)));
          // False means the control is gone, so the checks of FDropped below must not be reached.
          if (i >= 0 && !ChooseByKey(i)) return 0;
        }
        if (wParam == VK_RETURN && FDropped) CloseUp(true);
        if (wParam == VK_ESCAPE && FDropped) CloseUp(false);
        return 0;
      case WM_COMMAND:
        if (reinterpret_cast<HWND>(lParam) == FEdit && FEdit) {
          WORD code = HIWORD(static_cast<DWORD>(wParam));
          // FSettingEdit marks changes made by this control, which the parent should not take for
          // typing.
          if (code == EN_CHANGE && !FSettingEdit) Command(CBN_EDITCHANGE);
          if (code == EN_UPDATE && !FSettingEdit) Command(CBN_EDITUPDATE);
        }
        return 0;
      case WM_CAPTURECHANGED:
        // Another window has taken the capture, so the list closes as cancelled. CloseUp clears
        // FDropped before it releases the capture itself, so its own release does not come back
        // through here.
        if (FDropped && reinterpret_cast<HWND>(lParam) != Wnd) CloseUp(false);
        return 0;
      case WM_MEASUREITEM:
      case WM_DRAWITEM: return ForwardItem(msg, lParam);
      case CBLM_CHOOSE: CloseUp(true); return 0;
      case CBLM_CANCEL: CloseUp(false); return 0;
      case WM_SETTEXT:
        if (FEdit) {
          FSettingEdit = true;
          SetWindowText(FEdit, reinterpret_cast<const char*>(lParam));
          FSettingEdit = false;
          return TRUE;
        } else {
          // Without an edit field the text must match an item exactly; -1 searches from the start.
          // With no match the choice is cleared and CB_ERR is returned.
          LRESULT i = SendMessage(FList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
          SetCur(static_cast<int>(i));
          return i >= 0 ? TRUE : CB_ERR;
        }
      case WM_GETTEXT:
      case WM_GETTEXTLENGTH: {
        if (FEdit) return SendMessage(FEdit, msg, wParam, lParam);
        AnsiString s = ItemText(Cur());
        if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(s.size());
        if (wParam == 0) return 0;
        // wParam counts the terminator: for "Medium" and a size of 4, three characters are copied
        // and 3 is returned.
        size_t n = std::min(s.size(), static_cast<size_t>(wParam) - 1);
        std::copy_n(s.data(), n, reinterpret_cast<char*>(lParam));
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
      }
      case CB_ADDSTRING: return ListCall(LB_ADDSTRING, wParam, lParam);
      case CB_INSERTSTRING: return ListCall(LB_INSERTSTRING, wParam, lParam);
      case CB_DELETESTRING: return ListCall(LB_DELETESTRING, wParam, lParam);
      case CB_RESETCONTENT: {
        LRESULT r = ListCall(LB_RESETCONTENT, 0, 0);
        // Also empties the field, since ShowChoice writes the text of the missing item as an empty
        // string.
        SetCur(-1);
        return r;
      }
      case CB_GETCOUNT: return ListCall(LB_GETCOUNT, 0, 0);
      case CB_GETCURSEL: return Cur();
      // Sends no CBN_SELCHANGE, as SetCur does not notify. Clearing with -1 works but still
      // answers CB_ERR, as does an index out of range.
      case CB_SETCURSEL: {
        int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
        SetCur(i);
        return i >= 0 && i < Count() ? i : CB_ERR;
      }
      case CB_GETLBTEXT: return ListCall(LB_GETTEXT, wParam, lParam);
      case CB_GETLBTEXTLEN: return ListCall(LB_GETTEXTLEN, wParam, lParam);
      case CB_FINDSTRING: return ListCall(LB_FINDSTRING, wParam, lParam);
      case CB_FINDSTRINGEXACT: return ListCall(LB_FINDSTRINGEXACT, wParam, lParam);
      case CB_SELECTSTRING: {
        LRESULT i = ListCall(LB_FINDSTRING, wParam, lParam);
        if (i >= 0) SetCur(static_cast<int>(i));
        return i;
      }
      case CB_GETITEMDATA: return ListCall(LB_GETITEMDATA, wParam, lParam);
      case CB_SETITEMDATA: return ListCall(LB_SETITEMDATA, wParam, lParam);
      case CB_GETITEMHEIGHT:
        // Index -1 means the field, whose height is reported without 6 pixels of border.
        // CB_SETITEMHEIGHT adds them back, so setting 20 stores 26 and reads as 20.
        return static_cast<int>(static_cast<std::intptr_t>(wParam)) == -1 ? FFieldHeight - 6 : ListCall(LB_GETITEMHEIGHT, wParam, 0);
      case CB_SETITEMHEIGHT:
        if (static_cast<int>(static_cast<std::intptr_t>(wParam)) == -1) {
          FFieldHeight = LOWORD(static_cast<DWORD>(lParam)) + 6;
          SetWindowPos(Wnd, nullptr, 0, 0, WindowWidth(), FFieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
          return 0;
        }
        return ListCall(LB_SETITEMHEIGHT, wParam, lParam);
      case CB_SHOWDROPDOWN:
        if (wParam && !FDropped) DropDown();
        else if (!wParam && FDropped) CloseUp(false);
        return TRUE;
      case CB_GETDROPPEDSTATE: return FDropped;
      case CB_GETDROPPEDCONTROLRECT: {
        RECT r;
        GetWindowRect(Wnd, &r);
        r.bottom += FDropHeight;
        *reinterpret_cast<RECT*>(lParam) = r;
        return TRUE;
      }
      case CB_SETDROPPEDWIDTH: FDropWidth = static_cast<int>(wParam); return FDropWidth;
      case CB_LIMITTEXT: return FEdit ? SendMessage(FEdit, EM_LIMITTEXT, wParam, 0), TRUE : CB_ERR;
      case CB_GETEDITSEL: return FEdit ? SendMessage(FEdit, EM_GETSEL, wParam, lParam) : CB_ERR;
      case CB_SETEDITSEL:
        if (!FEdit) return CB_ERR;
        // Both halves are signed 16-bit values; widening them as SHORT keeps an end of -1 meaning
        // the end of the text.
        SendMessage(FEdit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)))),
                    static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam))));
        return TRUE;
    }
    return Default(msg, wParam, lParam);
  }

  // Keys typed into the edit field of a drop-down combo reach the combo box through here.
  static LRESULT EditProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND combo = GetParent(wnd);
    // Slot 0 of the combo box's window data holds its control object; when it is null, the default
    // procedure takes the message.
    auto* self = reinterpret_cast<TComboBoxCtl*>(GetWindowLongPtr(combo, 0));
    if (self) {
      // Key returns false for keys it has no use for, and those go on to the edit field as
      // ordinary input.
      if (msg == WM_KEYDOWN && self->Key(static_cast<int>(wParam))) return 0;
      if (msg == WM_SYSKEYDOWN && (wParam == VK_DOWN || wParam == VK_UP)) {
        self->FDropped ? self->CloseUp(true) : self->DropDown();
        return 0;
      }
      // Enter and Escape have closed the list and must not reach the field as characters too.
      if (msg == WM_CHAR && self->FDropped && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        self->CloseUp(wParam == VK_RETURN);
        return 0;
      }
      // Focus going to the combo box itself stays inside the control. Otherwise the field handles
      // its loss first, then the list closes as cancelled and the parent hears that the whole
      // control lost the focus.
      if (msg == WM_KILLFOCUS && reinterpret_cast<HWND>(wParam) != combo) {
        LRESULT r = CallWindowProc(self->FEditProc, wnd, msg, wParam, lParam);
        if (self->FDropped) self->CloseUp(false);
        self->Command(CBN_KILLFOCUS);
        return r;
      }
      return CallWindowProc(self->FEditProc, wnd, msg, wParam, lParam);
    }
    return DefWindowProc(wnd, msg, wParam, lParam);
  }

 private:
  DWORD Kind() const { return Style() & 3; }
  int Count() const { return static_cast<int>(SendMessage(FList, LB_GETCOUNT, 0, 0)); }
  int Cur() const { return FList ? static_cast<int>(SendMessage(FList, LB_GETCURSEL, 0, 0)) : -1; }
  LRESULT ListCall(UINT msg, WPARAM wParam, LPARAM lParam) const { return SendMessage(FList, msg, wParam, lParam); }
  AnsiString ItemText(int i) const {
    LRESULT n = i >= 0 ? SendMessage(FList, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) : -1;
    if (n < 0) return "";
    // One more character than the text, for the terminator LB_GETTEXT writes; the resize then
    // drops it.
    AnsiString s(static_cast<size_t>(n) + 1, '\0');
    SendMessage(FList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(n));
    return s;
  }
  int WindowWidth() const {
    RECT r;
    GetWindowRect(Wnd, &r);
    return r.right - r.left;
  }
  int FieldHeight() const { return LineHeight() + 8; }

  void Create(const CREATESTRUCT& cs) {
    FFieldHeight = FieldHeight();
    // What the requested height leaves beyond the field becomes the list's, but at least one field
    // height: a request of 24 with a field of 24 still gives the list 24.
    FDropHeight = std::max(cs.cy - FFieldHeight, FFieldHeight);
    DWORD ls = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    if (cs.style & CBS_OWNERDRAWFIXED) ls |= LBS_OWNERDRAWFIXED;
    if (cs.style & CBS_OWNERDRAWVARIABLE) ls |= LBS_OWNERDRAWVARIABLE;
    if (cs.style & CBS_SORT) ls |= LBS_SORT;
    if (cs.style & CBS_HASSTRINGS) ls |= LBS_HASSTRINGS;
    // The combo box is the list's owner, which keeps the list above the form, and also its
    // creation parameter. WS_EX_NOACTIVATE lets the list open without taking the activation from
    // the form.
    FList = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, WC_COMBOLBOX, "", ls, 0, 0, cs.cx, FDropHeight, Wnd,
                           nullptr, nullptr, Wnd);
    if ((cs.style & 3) == CBS_DROPDOWN) {
      // The size of 10 by 10 is provisional; Layout fits the field in at the end of Create.
      FEdit = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 10, 10, Wnd,
                             reinterpret_cast<HMENU>(static_cast<std::intptr_t>(EditId)), nullptr, nullptr);
      // The previous procedure is kept because EditProc hands on to it whatever it does not use
      // itself.
      FEditProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(FEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditProc)));
      SendMessage(FEdit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(1, 1));
    }
    // Keep the field's height; the rest was the list's.
    SetWindowPos(Wnd, nullptr, 0, 0, cs.cx, FFieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();
  }

  RECT ButtonRect() const {
    RECT c;
    GetClientRect(Wnd, &c);
    int w = GetSystemMetrics(SM_CXVSCROLL);
    // Two pixels are left for the sunken edge. In a client area of 120 by 24 with a scroll bar
    // width of 16, the button is 102,2 to 118,22 and the field 2,2 to 102,22.
    return RECT{std::max<LONG>(2, c.right - 2 - w), 2, c.right - 2, c.bottom - 2};
  }
  RECT FieldRect() const {
    RECT c;
    GetClientRect(Wnd, &c);
    RECT b = ButtonRect();
    return RECT{2, 2, b.left, c.bottom - 2};
  }
  void Layout() {
    if (!FEdit) return;
    RECT f = FieldRect();
    // One more pixel inside the field on each side; the widths are held at zero or more for a very
    // small control.
    MoveWindow(FEdit, f.left + 1, f.top + 1, std::max<LONG>(0, f.right - f.left - 2), std::max<LONG>(0, f.bottom - f.top - 2), TRUE);
  }

  // Sets the choice and the field without telling the parent; an index outside the list clears the
  // choice.
  void SetCur(int i) {
    if (i < -1 || i >= Count()) i = -1;
    SendMessage(FList, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    ShowChoice();
  }
  void ShowChoice() {
    if (FEdit) {
      // Held across the whole update, so the edit field's change messages are not passed on as
      // typing.
      FSettingEdit = true;
      SetWindowText(FEdit, ItemText(Cur()).c_str());
      if (GetFocus() == FEdit) SendMessage(FEdit, EM_SETSEL, 0, -1);
      FSettingEdit = false;
    }
    Redraw();
  }

  // False when the parent's handler destroyed this window (see Command).
  bool ChooseByKey(int i) {
    // Choosing the current item again is no change, so the parent is not told.
    if (i == Cur() || i < 0) return true;
    SetCur(i);
    return SelChange();
  }

  bool SelChange() {
    // Recorded before the parent is called, since the control may no longer exist afterwards.
    // CloseUp compares against it to avoid telling the same choice twice.
    FNotified = Cur();
    return Command(CBN_SELCHANGE);
  }

  // Up, Down, Home, End and the page keys move the choice; F4 opens and closes the list.
  bool Key(int vk) {
    if (vk == VK_F1 + 3) {  // F4
      FDropped ? CloseUp(true) : DropDown();
      return true;
    }
    int n = Count();
    // With no items, Up and Down still count as used, so they do not reach the edit field.
    if (!n) return vk == VK_UP || vk == VK_DOWN;
    int cur = Cur(), to;
    switch (vk) {
      case VK_UP: to = cur - 1; break;
      case VK_DOWN: to = cur + 1; break;
      case VK_PRIOR: to = cur - 8; break;
      case VK_NEXT: to = cur + 8; break;
      case VK_HOME:
        // In an edit field, Home and End move the caret, so they are left to it.
        if (FEdit) return false;
        to = 0;
        break;
      case VK_END:
        if (FEdit) return false;
        to = n - 1;
        break;
      default: return false;
    }
    // The clamp covers both ends and the empty choice: from -1, Down gives 0 and Up gives -2,
    // which becomes 0. Page Down from 5 in a list of 10 asks for 13 and gets 9.
    ChooseByKey(std::clamp(to, 0, n - 1));
    return true;
  }

  void DropDown() {
    if (FDropped || !Count()) {
      // An empty list does not open, but the parent is still notified.
      if (!Count()) Command(CBN_DROPDOWN);
      return;
    }
    if (!Command(CBN_DROPDOWN)) return;  // its handler destroyed this window
    // Read after the handler, which may have refilled the list or changed the choice. CloseUp
    // returns to FSaved on cancel.
    FSaved = FNotified = Cur();
    RECT r;
    GetWindowRect(Wnd, &r);
    int itemH = static_cast<int>(SendMessage(FList, LB_GETITEMHEIGHT, 0, 0));
    int h = std::min(FDropHeight, itemH * Count() + 2);
    // Cuts the height to whole rows plus two border pixels: with a limit of 100 and rows of 16,
    // (98 / 16) * 16 + 2 = 98. Rows of varying height are left out, as the first one says nothing
    // about the rest.
    if (!(Style() & CBS_NOINTEGRALHEIGHT) && itemH > 0 && !(Style() & CBS_OWNERDRAWVARIABLE)) h = std::max(itemH, (h - 2) / itemH * itemH) + 2;
    // FDropWidth is a minimum; the list is at least as wide as the combo box.
    int w = std::max<int>(FDropWidth, r.right - r.left);
    int screenH = GetSystemMetrics(SM_CYSCREEN);
    // Opens upwards when there is no room below: on a screen 1080 high, a field ending at 1000
    // with a list of 98 would reach 1098.
    int y = r.bottom + h <= screenH ? r.bottom : r.top - h;
    SetWindowPos(FList, HWND_TOPMOST, r.left, y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Selecting the same item again makes the list scroll it into view at its new size.
    if (Cur() >= 0) SendMessage(FList, LB_SETCURSEL, static_cast<WPARAM>(Cur()), 0);
    FDropped = true;
    SetCapture(Wnd);
    Redraw();
  }

  // accept keeps the list's choice; otherwise FSaved comes back. Opened at 2, a mouse pick of 5
  // sends CBN_SELCHANGE now. If the arrows had moved to 5, the parent already knew, so accepting
  // sends none, while cancelling returns to 2 and sends one for that.
  void CloseUp(bool accept) {
    if (!FDropped) return;
    // Cleared first, because releasing the capture and hiding the list can bring messages back
    // here, and those must find the list closed.
    FDropped = false;
    if (GetCapture() == Wnd) ReleaseCapture();
    ShowWindow(FList, SW_HIDE);
    int cur = Cur();
    if (!accept && cur != FSaved) {
      SendMessage(FList, LB_SETCURSEL, static_cast<WPARAM>(FSaved), 0);
      cur = FSaved;
    }
    ShowChoice();
    // Once for what the mouse picked, or for the choice put back; a handler may free the control.
    if (cur != FNotified && !SelChange()) return;
    // CBN_CLOSEUP follows only if the control survived the handler before it.
    if (Command(accept ? CBN_SELENDOK : CBN_SELENDCANCEL)) Command(CBN_CLOSEUP);
  }

  // A mouse message of the open list, moved into the list's client coordinates.
  LRESULT ToList(UINT msg, WPARAM wParam, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // A point outside the list is passed on too, with coordinates beyond its client area, so the
    // list can follow a drag past its edges.
    MapWindowPoints(Wnd, FList, &p, 1);
    return SendMessage(FList, msg, wParam, MAKELPARAM(p.x, p.y));
  }

  // Owner-draw requests of the list go to the combo box's parent as the combo box's own.
  LRESULT ForwardItem(UINT msg, LPARAM lParam) {
    HWND parent = Parent();
    if (!parent) return FALSE;
    if (msg == WM_MEASUREITEM) {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // The list filled in its own type and id; the parent knows only the combo box, so both are
      // replaced before forwarding.
      mi->CtlType = ODT_COMBOBOX;
      mi->CtlID = static_cast<UINT>(Id());
    } else {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      di->CtlType = ODT_COMBOBOX;
      di->CtlID = static_cast<UINT>(Id());
    }
    return SendMessage(parent, msg, static_cast<WPARAM>(Id()), lParam);
  }

  void Paint() {
    const TPaintDC paint(Wnd);
    HDC dc = paint.DC();
    RECT c;
    GetClientRect(Wnd, &c);
    bool enabled = IsWindowEnabled(Wnd);
    HBRUSH back = CtlColor(dc, FEdit ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX, enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    // Saved now, because the text colour set for the parent's choice is replaced by the highlight
    // colour when the field has the focus.
    COLORREF textColor = GetTextColor(dc);
    FillRect(dc, &c, back);
    RECT edge = c;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    RECT b = ButtonRect();
    DrawFrameControl(dc, &b, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (FDropped ? UINT(DFCS_PUSHED | DFCS_FLAT) : 0u) | (enabled ? 0u : UINT(DFCS_INACTIVE)));
    // An edit child draws its own text; only the drop-down list style has its choice painted here.
    if (!FEdit) {
      RECT f = FieldRect();
      InflateRect(&f, -1, -1);
      int cur = Cur();
      // While the list is open it shows the highlight, so the field drops its own.
      bool focus = FFocus && !FDropped;
      if (Style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        DRAWITEMSTRUCT di;
        di.CtlType = ODT_COMBOBOX;
        di.CtlID = static_cast<UINT>(Id());
        di.itemID = static_cast<UINT>(cur);
        di.itemAction = ODA_DRAWENTIRE;
        // ODS_COMBOBOXEDIT tells the parent that this is the field and not a row of the list. With
        // no choice, itemID is -1 cast to unsigned and itemData is 0.
        di.itemState = ODS_COMBOBOXEDIT | (focus ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        di.hwndItem = Wnd;
        di.hDC = dc;
        di.rcItem = f;
        di.itemData = cur >= 0 ? static_cast<UINT_PTR>(SendMessage(FList, LB_GETITEMDATA, static_cast<WPARAM>(cur), 0)) : 0;
        if (HWND parent = Parent()) SendMessage(parent, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
      } else {
        const TSelectObject font(dc, UseFont());
        SetBkMode(dc, TRANSPARENT);
        if (focus) FillRect(dc, &f, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, focus ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor);
        AnsiString s = ItemText(cur);
        RECT t = f;
        t.left += 2;
        // DT_NOPREFIX shows an ampersand in an item as it is, instead of underlining the next
        // letter.
        DrawText(dc, s.c_str(), static_cast<int>(s.size()), &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (focus) DrawFocusRect(dc, &f);
      }
    }
  }

  HWND FList = nullptr;
  HWND FEdit = nullptr;
  WNDPROC FEditProc = nullptr;
  // FFieldHeight stays 0 until Create, which WM_WINDOWPOSCHANGING relies on. FDropHeight is the
  // most the open list may take, not its actual height.
  int FFieldHeight = 0, FDropHeight = 100, FDropWidth = 0;
  // FSaved is the choice when the list opened; FNotified is the last one the parent was told of,
  // or the one at opening.
  int FSaved = -1, FNotified = -1;
  bool FDropped = false, FFocus = false, FSettingEdit = false;
};

}  // namespace

// CS_DBLCLKS turns the second of two quick presses into WM_LBUTTONDBLCLK, which Proc treats like a
// single press.
void RegisterComboBox() { RegisterControlClass(WC_COMBOBOX, ControlWndProc<TComboBoxCtl>, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW); }

}  // namespace ui_controls
