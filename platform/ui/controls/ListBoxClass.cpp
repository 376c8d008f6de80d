// LISTBOX: a list with fixed or variable (owner-drawn) item heights, scrolled by its bars, chosen
// by mouse and keys: one item, several toggled (LBS_MULTIPLESEL) or ranges and single items
// (LBS_EXTENDEDSEL). LBS_NODATA items hold nothing and are only counted. The same procedure
// serves a combo box's drop-down list ("ComboLBox"), which then picks an item on mouse release and
// tells its combo box.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/ComboList.h"
#include "platform/ui/controls/ListBoxSelection.h"

namespace ui_controls {
namespace {

// Orders sorted inserts and decides matches in the searches, so both agree on what counts as
// equal. When one text is the beginning of the other, the shorter comes first: "Ab" against "abc"
// gives -1.
int CompareNoCase(const AnsiString& a, const AnsiString& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // The cast to Byte comes before tolower, which is undefined for the negative values a signed
    // char gives for characters above 127.
    int ca = std::tolower(static_cast<Byte>(a[i])), cb = std::tolower(static_cast<Byte>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Messages reach Proc, which checks indexes and hands over to the helpers below. A
// single-selection list keeps its choice in FCurSel, a multi-select one in FSelection, and both
// use FCaret for the keyboard position and FTop for the first item shown. A change to FItems must
// be made to FSelection as well, and the stored indexes moved or cut back to the new count.
class TListBoxCtl : public TControl {
 public:
  explicit TListBoxCtl(HWND wnd) : TControl(wnd) {
    char cls[16];
    GetClassName(wnd, cls, sizeof cls);
    // One procedure serves both window classes, so the class name decides the role once, before
    // WM_CREATE needs it.
    FComboList = std::string(cls) == WC_COMBOLBOX;
  }

  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_CREATE:
        // A popup's owner is always a top-level window, so the combo box comes as the create parameter.
        if (FComboList) FCombo = static_cast<HWND>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
        // The style the window was created with is remembered here, because the live style cannot
        // tell later whether a bar was asked for.
        FHasScrollBar = (reinterpret_cast<CREATESTRUCT*>(lParam)->style & WS_VSCROLL) != 0;
        FHasHScrollBar = (reinterpret_cast<CREATESTRUCT*>(lParam)->style & WS_HSCROLL) != 0;
        FItemHeight = LineHeight();
        // Measure sends to Owner(), so FCombo has to be set before this. The line height goes
        // along as the proposal and stays when the owner does not change it.
        if (Style() & LBS_OWNERDRAWFIXED) FItemHeight = Measure(0, 0, FItemHeight);
        UpdateScrollBar();
        return 0;
      case WM_PAINT: Paint(); return 0;
      // Paint fills the whole client area itself, so erasing first would only flicker.
      case WM_ERASEBKGND: return 1;
      case WM_SIZE:
        ClampTop();
        UpdateHScrollBar();
        return 0;
      case WM_SETFONT: {
        LRESULT r = Default(msg, wParam, lParam);
        // Owner-drawn lists keep the heights their owner measured or set; only lists that draw
        // their own text follow the font.
        if (!(Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) FItemHeight = LineHeight();
        UpdateScrollBar();
        return r;
      }
      case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        FFocus = msg == WM_SETFOCUS;
        Redraw();
        if (Style() & LBS_NOTIFY) Command(FFocus ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
      case WM_ENABLE: Redraw(); return 0;
      case WM_LBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // A combo box's drop-down list: a press outside it closes it; inside, the item under the pointer
        // is followed, and chosen on the release. It never takes the focus from its combo box.
        if (FComboList) {
          RECT c;
          GetClientRect(Wnd, &c);
          if (!PtInRect(&c, p)) {
            SendMessage(Owner(), CBLM_CANCEL, 0, 0);
            return 0;
          }
          FTracking = true;
          Select(ItemAt(p.y), false);
          return 0;
        }
        // Any other list box takes the focus on a press when it does not think it has it, as the
        // desktop's does: one told WM_SETFOCUS only to look focused (the list an editor drops down)
        // leaves the keyboard where it is. A press whose focus was refused chooses nothing.
        if (!FFocus && !FocusForPress(Wnd)) return 0;
        // With the capture, the drag goes on when the pointer leaves the window, which is what
        // lets WM_MOUSEMOVE scroll beyond the edges. It is taken before the item is looked up, so
        // a press below the last item can still be dragged onto one.
        SetCapture(Wnd);
        FTracking = true;
        int i = ItemAt(p.y);
        if (i < 0) return 0;
        if (Multi()) PressMulti(i, (wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0);
        else Select(i, true);
        return 0;
      }
      case WM_MOUSEMOVE: {
        // A drop-down list follows the pointer without a button held; any other list reacts only
        // during a drag.
        if (!FTracking && !FComboList) return 0;
        RECT c;
        GetClientRect(Wnd, &c);
        int y = GET_Y_LPARAM(lParam);
        if (FComboList && !FTracking && !PtInRect(&c, POINT{GET_X_LPARAM(lParam), y})) return 0;
        // Beyond an edge the next hidden item is taken, and choosing it scrolls it into view, so
        // each move scrolls on by an item. With FTop at 10, a pointer above the window gives item
        // 9; with FTop at 0 it gives -1 and the move is ignored.
        int i = y < 0 ? FTop - 1 : y >= c.bottom ? LastVisible() + 1 : ItemAt(y);
        if (i < 0 || i >= Count()) return 0;
        if (Style() & LBS_EXTENDEDSEL) RangeTo(i);  // dragging extends the range from the anchor
        else if (!Multi()) Select(i, !FComboList);
        return 0;
      }
      case WM_LBUTTONUP:
        if (FComboList) {
          RECT c;
          GetClientRect(Wnd, &c);
          FTracking = false;
          // Only a release inside the list chooses. The item itself is not sent: the press and the
          // moves have already made it the current one.
          if (PtInRect(&c, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) SendMessage(Owner(), CBLM_CHOOSE, 0, 0);
          return 0;
        }
        if (FTracking) {
          FTracking = false;
          ReleaseCapture();
        }
        return 0;
      // Another window can take the capture before the button comes up; without this the list
      // would go on following the pointer.
      case WM_CAPTURECHANGED: FTracking = false; return 0;
      case WM_LBUTTONDBLCLK:
        if (FComboList) return 0;
        if (Style() & LBS_NOTIFY) Command(LBN_DBLCLK);
        return 0;
      case WM_KEYDOWN: KeyDown(static_cast<int>(wParam)); return 0;
      case WM_CHAR: {
        if (Multi() && wParam == ' ') return 0;  // Space toggles (WM_KEYDOWN)
        // The search starts after the current item, so typing the same letter again steps through
        // the items that begin with it and wraps at the end.
        int i = FindPrefix(Multi() ? FCaret : FCurSel, AnsiString(1, static_cast<char>(wParam)));
        if (i < 0) return 0;
        if (Multi()) MoveCaret(i, false, false);
        else Select(i, true);
        return 0;
      }
      case WM_VSCROLL: VScroll(LOWORD(static_cast<DWORD>(wParam))); return 0;
      case WM_HSCROLL: HScroll(LOWORD(static_cast<DWORD>(wParam))); return 0;
      // A full wheel notch of 120 scrolls three items: from top item 10 it goes to 7 for a turn
      // away from the user and to 13 for one towards them. SetTop keeps the result in range.
      case WM_MOUSEWHEEL: SetTop(FTop - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3); return 0;
      case LB_ADDSTRING: {
        if (NoData()) return LB_ERR;
        int at = Count();
        if ((Style() & LBS_SORT) && HasStrings()) {
          AnsiString s = reinterpret_cast<const char*>(lParam);
          // The scan passes every item that is less or equal, so a duplicate lands after those
          // already there. It relies on the items being in order, which LB_INSERTSTRING does not
          // keep up, since it puts its item where it is told.
          at = 0;
          while (at < Count() && CompareNoCase(FItems[static_cast<size_t>(at)].Text, s) <= 0) ++at;
        }
        return Insert(at, lParam);
      }
      case LB_INSERTSTRING: {
        int at = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (NoData()) return LB_ERR;
        if (at == -1) at = Count();
        if (at < 0 || at > Count()) return LB_ERR;
        return Insert(at, lParam);
      }
      case LB_DELETESTRING: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count()) return LB_ERR;
        FItems.erase(FItems.begin() + i);
        FSelection.Erase(i);
        // The selection goes with its item, and one further down moves up with its own: with item
        // 5 selected, deleting 3 leaves 4 and deleting 5 leaves -1. The parent gets no
        // LBN_SELCHANGE for either.
        if (FCurSel == i) FCurSel = -1;
        else if (FCurSel > i) --FCurSel;
        if (FAnchor > i) --FAnchor;
        if (FCaret >= Count()) FCaret = std::max(0, Count() - 1);
        if (FAnchor >= Count()) FAnchor = -1;
        ClampTop();
        UpdateScrollBar();
        Redraw();
        return Count();
      }
      case LB_RESETCONTENT:
        FItems.clear();
        FSelection.Clear();
        FCurSel = FAnchor = -1;
        FCaret = FTop = 0;
        UpdateScrollBar();
        Redraw();
        return 0;
      case LB_GETCOUNT: return Count();
      case LB_SETCOUNT: {
        if (!NoData()) return LB_ERR;
        const int n = static_cast<int>(wParam);
        if (n < 0) return LB_ERR;
        FItems.resize(static_cast<size_t>(n));
        FSelection.Resize(n);
        if (FCurSel >= n) FCurSel = -1;
        if (FAnchor >= n) FAnchor = -1;
        // The inner max keeps the upper bound from falling to -1 for a count of 0, as std::clamp
        // needs its bounds in order.
        FCaret = std::clamp(FCaret, 0, std::max(0, n - 1));
        ClampTop();
        Redraw();
        return 0;
      }
      // A multi-select list answers its caret item (the one with the focus rectangle).
      case LB_GETCURSEL: return Multi() ? (Count() ? FCaret : LB_ERR) : FCurSel;
      case LB_SETCURSEL: {
        if (Multi()) return LB_ERR;
        int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
        // An index out of range clears the selection too, and -1, the regular way to clear it,
        // also answers LB_ERR. A caller therefore cannot tell the two apart by the result. No case
        // here notifies the parent.
        if (i < -1 || i >= Count()) {
          FCurSel = -1;
          Redraw();
          return LB_ERR;
        }
        FCurSel = i;
        if (i >= 0) {
          FCaret = i;
          EnsureVisible(i);
        }
        Redraw();
        return i < 0 ? LB_ERR : i;
      }
      case LB_GETSEL: {
        int i = static_cast<int>(wParam);
        return i < 0 || i >= Count() ? LB_ERR : (IsSelected(i) ? 1 : 0);
      }
      case LB_SETSEL: {
        const int i = static_cast<int>(lParam);
        if (!Multi() || i < -1 || i >= Count()) return LB_ERR;
        const bool on = wParam != 0;
        // Index -1 stands for all items; the anchor, the caret and the scroll position then stay
        // as they are.
        if (i == -1) FSelection.SetAll(on);
        else FSelection.Set(i, on);
        if (on && i >= 0) {
          FAnchor = FCaret = i;
          EnsureVisible(i);
        }
        Redraw();
        return 0;
      }
      case LB_SELITEMRANGE:
      case LB_SELITEMRANGEEX: {
        if (!Multi()) return LB_ERR;
        int first, last;
        bool on;
        if (msg == LB_SELITEMRANGE) {
          // This message packs both ends into 16-bit halves of lParam, so it reaches items up to
          // 65535. The EX form takes a full parameter for each.
          first = LOWORD(static_cast<DWORD>(lParam));
          last = HIWORD(static_cast<DWORD>(lParam));
          on = wParam != 0;
        } else {
          first = static_cast<int>(wParam);
          last = static_cast<int>(lParam);
          // The EX form has no on/off flag: the order of the ends carries it. First 3 and last 7
          // selects, first 7 and last 3 deselects.
          on = first <= last;
        }
        if (std::max(first, last) < 0 || std::min(first, last) >= Count()) return LB_OKAY;  // nothing to do
        FSelection.SetRange(first, last, on);
        Redraw();
        return LB_OKAY;
      }
      case LB_GETSELCOUNT: return Multi() ? FSelection.SelectedCount() : LB_ERR;
      case LB_GETSELITEMS: {
        if (!Multi() || !lParam) return LB_ERR;
        // wParam is the number of integers the caller's array has room for and limits how many
        // indexes are collected.
        const std::vector<int> sel = FSelection.Selected(static_cast<int>(wParam));
        std::copy(sel.begin(), sel.end(), reinterpret_cast<int*>(lParam));
        return static_cast<LRESULT>(sel.size());
      }
      case LB_SETANCHORINDEX: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count()) return LB_ERR;
        FAnchor = i;
        return 0;
      }
      case LB_GETANCHORINDEX: return FAnchor;
      case LB_GETHORIZONTALEXTENT: return FExtent;
      case LB_SETHORIZONTALEXTENT:
        FExtent = std::max(0, static_cast<int>(wParam));
        UpdateHScrollBar();
        Redraw();
        return 0;
      case LB_GETTEXT: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count()) return LB_ERR;
        const AnsiString& s = FItems[static_cast<size_t>(i)].Text;
        if (NoData()) return LB_ERR;
        if (!HasStrings()) {
          // An item without strings gives its data value instead of text, so the caller's buffer
          // must hold a UINT_PTR.
          std::memcpy(reinterpret_cast<void*>(lParam), &FItems[static_cast<size_t>(i)].Data, sizeof(UINT_PTR));
          return sizeof(UINT_PTR);
        }
        // The ending zero is copied but not counted in the answer. The buffer needs one byte more
        // than LB_GETTEXTLEN reports, as no size comes with the message.
        std::memcpy(reinterpret_cast<char*>(lParam), s.c_str(), s.size() + 1);
        return static_cast<LRESULT>(s.size());
      }
      case LB_GETTEXTLEN: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count()) return LB_ERR;
        return HasStrings() ? static_cast<LRESULT>(FItems[static_cast<size_t>(i)].Text.size()) : sizeof(UINT_PTR);
      }
      case LB_FINDSTRING:
      case LB_FINDSTRINGEXACT:
      case LB_SELECTSTRING: {
        if (NoData()) return LB_ERR;  // nothing to compare: the owner finds its items
        AnsiString s = reinterpret_cast<const char*>(lParam);
        int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
        int i = msg == LB_FINDSTRINGEXACT ? FindExact(start, s) : FindPrefix(start, s);
        if (msg == LB_SELECTSTRING && i >= 0) {
          // The multi-select way goes through MoveCaret and can notify the parent; the single one
          // goes through LB_SETCURSEL and does not.
          if (Multi()) MoveCaret(i, false, false);
          else SendMessage(Wnd, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        }
        return i;
      }
      case LB_GETTOPINDEX: return FTop;
      case LB_SETTOPINDEX: {
        int i = static_cast<int>(wParam);
        if (i < 0 || (i >= Count() && Count() > 0)) return LB_ERR;
        SetTop(i);
        return LB_OKAY;
      }
      case LB_GETITEMRECT: {
        int i = static_cast<int>(wParam);
        // Index 0 is accepted for an empty list and answers where a first item would be, with the
        // default height.
        if (i < 0 || (i >= Count() && !(i == 0 && Count() == 0))) return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(i);
        return 1;
      }
      case LB_GETITEMDATA: {
        int i = static_cast<int>(wParam);
        return i < 0 || i >= Count() ? LB_ERR : static_cast<LRESULT>(FItems[static_cast<size_t>(i)].Data);
      }
      case LB_SETITEMDATA: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count()) return LB_ERR;
        FItems[static_cast<size_t>(i)].Data = static_cast<UINT_PTR>(lParam);
        return 0;
      }
      case LB_SETCARETINDEX: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count()) return LB_ERR;
        FCaret = i;
        EnsureVisible(i);
        Redraw();
        return 0;
      }
      case LB_GETCARETINDEX: return FCaret;
      case LB_GETITEMHEIGHT: {
        int i = static_cast<int>(wParam);
        if (Variable()) return i >= 0 && i < Count() ? FItems[static_cast<size_t>(i)].Height : (Count() ? LB_ERR : FItemHeight);
        return FItemHeight;
      }
      case LB_SETITEMHEIGHT: {
        int h = LOWORD(static_cast<DWORD>(lParam));
        if (h <= 0 || h > 255) return LB_ERR;
        int i = static_cast<int>(wParam);
        if (Variable()) {
          if (i < 0 || i >= Count()) return LB_ERR;
          FItems[static_cast<size_t>(i)].Height = h;
        } else {
          // Without variable heights there is one height for the whole list, so the index in
          // wParam is ignored.
          FItemHeight = h;
        }
        ClampTop();
        UpdateScrollBar();
        Redraw();
        return 0;
      }
      case LB_ITEMFROMPOINT: {
        int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        RECT c;
        GetClientRect(Wnd, &c);
        bool outside = !PtInRect(&c, POINT{x, y});
        // The row is found from y alone, pulled into the client area first, so a point above or
        // below the window gives the nearest row shown.
        int i = ItemAt(std::clamp<int>(y, 0, std::max<int>(0, c.bottom - 1)));
        if (i < 0) {
          // Space below the last item counts as outside although it lies in the window. With 10
          // items of 20 pixels in a client area 300 high, y = 250 answers item 9 with the outside
          // flag 1.
          outside = true;
          i = std::max(0, Count() - 1);
        }
        return MAKELRESULT(i, outside ? 1 : 0);
      }
      // The combo box passes its keys on this way, as its list never has the focus.
      case CBLM_KEY: KeyDown(static_cast<int>(wParam)); return 0;
    }
    return Default(msg, wParam, lParam);
  }

 private:
  // Text is filled in lists that keep strings. Height is read only with LBS_OWNERDRAWVARIABLE;
  // otherwise FItemHeight counts for every item.
  struct TItem {
    AnsiString Text;
    UINT_PTR Data = 0;
    int Height = 0;
  };

  int Count() const { return static_cast<int>(FItems.size()); }
  bool OwnerDraw() const { return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
  bool Variable() const { return (Style() & LBS_OWNERDRAWVARIABLE) != 0; }
  bool NoData() const { return (Style() & LBS_NODATA) != 0; }
  // An owner-drawn list keeps strings only when LBS_HASSTRINGS asks for it. This decides whether
  // the lParam of an insert is read as a text pointer or stored as a plain value.
  bool HasStrings() const { return !NoData() && (!OwnerDraw() || (Style() & LBS_HASSTRINGS)); }
  // A drop-down list is always single-selection, whatever its style says.
  bool Multi() const { return !FComboList && (Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
  bool IsSelected(int i) const { return Multi() ? FSelection.Get(i) : i == FCurSel; }
  HWND Owner() const { return FCombo ? FCombo : GetParent(Wnd); }
  int HeightOf(int i) const { return Variable() ? FItems[static_cast<size_t>(i)].Height : FItemHeight; }

  // The parent (or, for a combo box's list, the combo box) answers WM_MEASUREITEM.
  int Measure(int index, UINT_PTR data, int height) {
    MEASUREITEMSTRUCT mi;
    mi.CtlType = ODT_LISTBOX;
    mi.CtlID = static_cast<UINT>(Id());
    mi.itemID = static_cast<UINT>(index);
    mi.itemHeight = static_cast<UINT>(height);
    mi.itemData = data;
    RECT c;
    GetClientRect(Wnd, &c);
    mi.itemWidth = static_cast<UINT>(c.right);
    if (HWND owner = Owner()) SendMessage(owner, WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
    // At least one pixel, so that an owner answering 0 cannot give items that take no room and can
    // never be hit.
    return std::max(1, static_cast<int>(mi.itemHeight));
  }

  LRESULT Insert(int at, LPARAM lParam) {
    TItem item;
    // With strings, Data stays 0 until LB_SETITEMDATA, so the WM_MEASUREITEM sent below carries 0
    // for such an item.
    if (HasStrings()) item.Text = lParam ? reinterpret_cast<const char*>(lParam) : "";
    else item.Data = static_cast<UINT_PTR>(lParam);
    FItems.insert(FItems.begin() + at, std::move(item));
    FSelection.Insert(at);
    if (FAnchor >= at) ++FAnchor;
    // The item is already in the list when its owner is asked for the height.
    if (Variable()) FItems[static_cast<size_t>(at)].Height = Measure(at, FItems[static_cast<size_t>(at)].Data, FItemHeight);
    if (FCurSel >= at) ++FCurSel;
    UpdateScrollBar();
    Redraw();
    return at;
  }

  // Looks through all items once, beginning after the given one and ending with it. With 5 items
  // and after = 3 the order is 4, 0, 1, 2, 3; a negative value starts at item 0. An empty list
  // never enters the loop, so the remainder by n is not taken with 0.
  int FindPrefix(int after, const AnsiString& s) const {
    int n = Count();
    for (int k = 1; k <= n; ++k) {
      int i = ((after < 0 ? -1 : after) + k) % n;
      const AnsiString& t = FItems[static_cast<size_t>(i)].Text;
      if (t.size() >= s.size() && CompareNoCase(t.substr(0, s.size()), s) == 0) return i;
    }
    return LB_ERR;
  }
  int FindExact(int after, const AnsiString& s) const {
    int n = Count();
    for (int k = 1; k <= n; ++k) {
      int i = ((after < 0 ? -1 : after) + k) % n;
      if (CompareNoCase(FItems[static_cast<size_t>(i)].Text, s) == 0) return i;
    }
    return LB_ERR;
  }

  int ClientHeight() const {
    RECT c;
    GetClientRect(Wnd, &c);
    return c.bottom;
  }
  // Items that fit whole from `top` down.
  int FitFrom(int top) const {
    int h = ClientHeight(), y = 0, n = 0;
    for (int i = top; i < Count() && y + HeightOf(i) <= h; ++i, ++n) y += HeightOf(i);
    // At least 1 even when not one item fits whole, so that a page scroll still moves.
    return std::max(1, n);
  }
  int LastVisible() const { return std::min(Count() - 1, FTop + FitFrom(FTop) - 1); }
  // Counts back from the last item while whole items fit, which gives the top that puts the end of
  // the list at the bottom of the window. With 12 items of 20 pixels in 100 pixels, items 11 to 7
  // fit and the answer is 7. An empty list gives 0.
  int MaxTop() const {
    int h = ClientHeight(), y = 0, i = Count() - 1;
    while (i >= 0 && y + HeightOf(i) <= h) y += HeightOf(i--);
    return std::max(0, i + 1);
  }

  // Positions are relative to FTop, so items scrolled off above get negative ones: with FTop 3 and
  // items of 20 pixels, item 5 is at 40 and item 1 at -40. The width covers the whole horizontal
  // extent, moved left by FLeft.
  RECT ItemRect(int i) const {
    RECT c;
    GetClientRect(Wnd, &c);
    int y = 0;
    if (i >= FTop)
      for (int k = FTop; k < i; ++k) y += HeightOf(k);
    else
      for (int k = i; k < FTop; ++k) y -= HeightOf(k);
    int h = Count() ? HeightOf(i) : FItemHeight;
    return RECT{-FLeft, y, std::max<int>(c.right, FExtent) - FLeft, y + h};
  }

  int ItemAt(int y) const {
    if (y < 0) return -1;
    int top = 0;
    for (int i = FTop; i < Count(); ++i) {
      top += HeightOf(i);
      if (y < top) return i;
    }
    return -1;
  }

  // Called after the item count, the heights or the window size change. The bar is updated even
  // when FTop stays, since its range or page may differ now. Unlike SetTop it does not redraw.
  void ClampTop() {
    FTop = std::clamp(FTop, 0, MaxTop());
    UpdateScrollBar();
  }
  void SetTop(int top) {
    top = std::clamp(top, 0, MaxTop());
    if (top == FTop) return;
    FTop = top;
    UpdateScrollBar();
    Redraw();
  }
  void EnsureVisible(int i) {
    if (i < FTop) SetTop(i);
    else if (i > LastVisible()) {
      // Finds the lowest top that still shows item i whole as the last one, so the list scrolls no
      // further than needed. For item 9, items of 20 pixels and a height of 100, top goes from 9
      // down to 5.
      int top = i, h = ClientHeight(), y = HeightOf(i);
      while (top > 0 && y + HeightOf(top - 1) <= h) y += HeightOf(--top);
      SetTop(top);
    }
  }

  void UpdateScrollBar() {
    if (!FHasScrollBar) return;  // the style bit goes while the bar is hidden
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((Style() & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    si.nMax = std::max(0, Count() - 1);
    si.nPage = static_cast<UINT>(FitFrom(FTop));
    // When everything fits, the page covers the whole range, which makes Windows hide the bar, or
    // disable it with LBS_DISABLENOSCROLL.
    if (Count() <= static_cast<int>(si.nPage) && MaxTop() == 0) si.nPage = static_cast<UINT>(si.nMax + 1);
    si.nPos = FTop;
    SetScrollInfo(Wnd, SB_VERT, &si, TRUE);
  }

  // The position a scroll code of a bar asks for, from `pos` by steps of `line` and `page` up to `last`.
  int ScrollTarget(int bar, WORD code, int pos, int line, int page, int last) const {
    switch (code) {
      case SB_LINEUP: return pos - line;
      case SB_LINEDOWN: return pos + line;
      case SB_PAGEUP: return pos - page;
      case SB_PAGEDOWN: return pos + page;
      case SB_TOP: return 0;
      case SB_BOTTOM: return last;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: {
        SCROLLINFO si;
        // The tracked position is asked for because the scroll message itself carries only 16 bits
        // of it.
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(Wnd, bar, &si);
        return si.nTrackPos;
      }
      default: return pos;
    }
  }
  void VScroll(WORD code) { SetTop(ScrollTarget(SB_VERT, code, FTop, 1, FitFrom(FTop), Count())); }

  // A user's choice: selects, scrolls into view and (with LBS_NOTIFY) tells the parent.
  void Select(int i, bool notify) {
    if (i < 0 || i >= Count() || (Style() & LBS_NOSEL)) return;
    FCaret = i;
    EnsureVisible(i);
    // Choosing the current item again still scrolls it into view but sends no LBN_SELCHANGE.
    if (i == FCurSel) return;
    FCurSel = i;
    Redraw();
    // The new selection is painted before the parent hears of it, so it shows even if the parent's
    // handler takes long.
    UpdateWindow(Wnd);
    if (notify && (Style() & LBS_NOTIFY)) Command(LBN_SELCHANGE);
  }

  void SelChanged() {
    Redraw();
    UpdateWindow(Wnd);
    if (Style() & LBS_NOTIFY) Command(LBN_SELCHANGE);
  }
  void SetCaret(int i) {
    FCaret = i;
    EnsureVisible(i);
    Redraw();
  }

  // A press in a multi-select list. LBS_MULTIPLESEL toggles the item. LBS_EXTENDEDSEL selects it
  // alone, Ctrl toggles it among the others, Shift selects the range from the anchor (keeping the
  // others with Ctrl); dragging then moves the range's end (RangeTo).
  void PressMulti(int i, bool shift, bool ctrl) {
    if (!(Style() & LBS_EXTENDEDSEL)) {
      FSelection.Set(i, !FSelection.Get(i));
      FAnchor = i;
      SetCaret(i);
      SelChanged();
      return;
    }
    // A press without Shift starts a new anchor; with Shift the old one stays, so after anchor 2 a
    // Shift press on 5 covers 2 to 5 and the next on 3 covers 2 to 3. If there is no anchor yet,
    // the caret serves.
    if (!shift || FAnchor < 0) FAnchor = shift ? FCaret : i;
    // The second argument is whether the range selects or deselects. It is false only for Ctrl
    // without Shift on a selected item, so a drag begun that way deselects what it passes.
    FSelection.BeginRange(ctrl, shift || !ctrl || !FSelection.Get(i));
    const bool changed = FSelection.RangeTo(FAnchor, i);
    // The caret moves before the notification, because LB_GETCURSEL answers it to a parent that
    // asks from its handler.
    SetCaret(i);
    if (changed) SelChanged();
  }
  void RangeTo(int i) {
    // Mouse moves within the same item end here, without a repaint for each.
    if (i == FCaret || FAnchor < 0) return;
    const bool changed = FSelection.RangeTo(FAnchor, i);
    SetCaret(i);
    if (changed) SelChanged();
  }
  // A key moving the caret of a multi-select list: an extended list selects the item alone, with
  // Shift the range from the anchor (keeping the others with Ctrl), with Ctrl alone nothing.
  void MoveCaret(int to, bool shift, bool ctrl) {
    bool changed = false;
    // An LBS_MULTIPLESEL list skips this: keys move only its caret and Space does the toggling.
    if (Style() & LBS_EXTENDEDSEL) {
      if (shift) {
        if (FAnchor < 0) FAnchor = FCaret;
        FSelection.BeginRange(ctrl, true);
        changed = FSelection.RangeTo(FAnchor, to);
      } else if (!ctrl) {
        FAnchor = to;
        FSelection.BeginRange(false, true);
        changed = FSelection.RangeTo(to, to);
      }
    }
    SetCaret(to);
    if (changed) SelChanged();
  }
  // Space: LBS_MULTIPLESEL and Ctrl+Space toggle the caret item; in an extended list Space selects
  // it alone and Shift+Space the range to it.
  void SpaceMulti(bool shift, bool ctrl) {
    if ((Style() & LBS_EXTENDEDSEL) && (shift || !ctrl)) {
      MoveCaret(FCaret, shift, ctrl);
      return;
    }
    // The caret is a valid index here because KeyDown returns early for an empty list.
    FSelection.Set(FCaret, !FSelection.Get(FCaret));
    FAnchor = FCaret;
    SelChanged();
  }

  void KeyDown(int vk) {
    // Besides having nothing to move to, an empty list would give the clamp below an upper bound
    // of -1.
    if (!Count()) return;
    const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    if (Multi() && vk == VK_SPACE) return SpaceMulti(shift, ctrl);
    int cur = Multi() || FCurSel < 0 ? FCaret : FCurSel;
    int page = FitFrom(FTop);
    int to = cur;
    switch (vk) {
      case VK_UP: to = cur - 1; break;
      // With nothing selected yet, Down chooses the caret item instead of the one after it. In a
      // fresh list the first press selects item 0, the second item 1.
      case VK_DOWN: to = FCurSel < 0 && !Multi() ? FCaret : cur + 1; break;
      case VK_HOME: to = 0; break;
      case VK_END: to = Count() - 1; break;
      // A page overlaps by one item: with 5 items fitting, Page Up goes from 10 to 6 and Page Down
      // from 10 to 14.
      case VK_PRIOR: to = cur - page + 1; break;
      case VK_NEXT: to = cur + page - 1; break;
      default: return;
    }
    to = std::clamp(to, 0, Count() - 1);
    if (Multi()) MoveCaret(to, shift, ctrl);
    else Select(to, !FComboList);
  }

  int ClientWidth() const {
    RECT c;
    GetClientRect(Wnd, &c);
    return c.right;
  }
  // The horizontal bar scrolls the items across the extent set by LB_SETHORIZONTALEXTENT.
  void UpdateHScrollBar() {
    if (!FHasHScrollBar) return;
    const int width = ClientWidth();
    // A smaller extent or a wider window can leave FLeft past the end, so it is cut back before
    // the bar shows it.
    FLeft = std::clamp(FLeft, 0, std::max(0, FExtent - width));
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((Style() & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    si.nMin = 0;
    si.nMax = std::max(0, FExtent - 1);
    // The largest position is nMax - nPage + 1, so extent 500 and width 200 allow 499 - 200 + 1 =
    // 300, the same limit as the clamp above. An extent that fits makes the page cover the range.
    si.nPage = static_cast<UINT>(FExtent <= width ? si.nMax + 1 : width);
    si.nPos = FLeft;
    SetScrollInfo(Wnd, SB_HORZ, &si, TRUE);
  }
  void SetLeft(int left) {
    left = std::clamp(left, 0, std::max(0, FExtent - ClientWidth()));
    if (left == FLeft || !FHasHScrollBar) return;
    FLeft = left;
    UpdateHScrollBar();
    Redraw();
  }
  int AverageCharWidth() const {
    const TWindowDC window(Wnd);
    const TSelectObject font(window.DC(), UseFont());
    TEXTMETRICA tm{};
    GetTextMetrics(window.DC(), &tm);
    // At least one pixel, so that a line scroll moves.
    return std::max<int>(1, tm.tmAveCharWidth);
  }
  void HScroll(WORD code) { SetLeft(ScrollTarget(SB_HORZ, code, FLeft, AverageCharWidth(), ClientWidth(), FExtent)); }

  void Paint() {
    const TPaintDC paint(Wnd);
    HDC dc = paint.DC();
    HBRUSH back = CtlColor(dc, WM_CTLCOLORLISTBOX, COLOR_WINDOW);
    // Read after CtlColor, since whoever answers that message may set the text colour on this DC.
    // It is kept because selected items change the DC's colour and later ones need it back.
    COLORREF textColor = GetTextColor(dc);
    RECT c;
    GetClientRect(Wnd, &c);
    FillRect(dc, &c, back);
    const TSelectObject font(dc, UseFont());
    SetBkMode(dc, TRANSPARENT);
    bool enabled = IsWindowEnabled(Wnd);
    for (int i = FTop; i < Count(); ++i) {
      RECT r = ItemRect(i);
      // An item cut off by the bottom edge is still drawn; the loop stops at the first one wholly
      // below.
      if (r.top >= c.bottom) break;
      bool sel = IsSelected(i);
      bool focus = FFocus && i == FCaret;
      if (OwnerDraw()) {
        DRAWITEMSTRUCT di;
        di.CtlType = ODT_LISTBOX;
        di.CtlID = static_cast<UINT>(Id());
        di.itemID = static_cast<UINT>(i);
        di.itemAction = ODA_DRAWENTIRE;
        // The owner draws the selection, focus and disabled look from these flags; the code after
        // the continue does none of it for such items.
        di.itemState = (sel ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        di.hwndItem = Wnd;
        di.hDC = dc;
        di.rcItem = r;
        di.itemData = FItems[static_cast<size_t>(i)].Data;
        if (HWND owner = Owner()) SendMessage(owner, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
        continue;
      }
      if (sel) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor);
      const AnsiString& s = FItems[static_cast<size_t>(i)].Text;
      // Tab stops are counted from the text's own left edge, so columns keep their places when the
      // list is scrolled sideways.
      if (Style() & LBS_USETABSTOPS)
        TabbedTextOutA(dc, r.left + 2, r.top, s.c_str(), static_cast<int>(s.size()), 0, nullptr, r.left + 2);
      else
        TextOut(dc, r.left + 2, r.top, s.c_str(), static_cast<int>(s.size()));
      if (focus) DrawFocusRect(dc, &r);
    }
    // With no item to carry the focus rectangle, it is drawn where the first would be, so the
    // focus can still be seen.
    if (FFocus && !Count() && !FComboList) {
      RECT r = ItemRect(0);
      DrawFocusRect(dc, &r);
    }
  }

  std::vector<TItem> FItems;
  // Runs parallel to FItems: inserting, deleting, clearing and LB_SETCOUNT each change both.
  TListSelection FSelection;  // multi-select lists
  HWND FCombo = nullptr;
  // -1 means none for FCurSel and FAnchor. FCaret and FTop are 0 even in an empty list, so FCaret
  // may index FItems only after a check of the count.
  int FCurSel = -1, FCaret = 0, FTop = 0, FAnchor = -1;
  int FLeft = 0, FExtent = 0;  // horizontal scrolling in pixels
  int FItemHeight = 13;
  bool FFocus = false, FTracking = false, FComboList = false, FHasScrollBar = false, FHasHScrollBar = false;
};

}  // namespace

// CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK, in place of the second press.
// CS_SAVEBITS suits the short-lived drop-down: the screen under it can be restored without a
// repaint of the windows there.
void RegisterListBox() {
  RegisterControlClass(WC_LISTBOX, ControlWndProc<TListBoxCtl>, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW);
  RegisterControlClass(WC_COMBOLBOX, ControlWndProc<TListBoxCtl>, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW);
}

}  // namespace ui_controls

