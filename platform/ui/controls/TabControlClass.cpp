// SysTabControl32: a row of tabs above a raised page frame. Choosing a tab by click or by the
// arrow keys asks the parent first (TCN_SELCHANGING) and tells it after (TCN_SELCHANGE).
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ui/controls/ControlSupport.h"

namespace ui_controls {
namespace {

// Keeps a list of tabs and the index of the chosen one, lays the tabs out in a single row and
// draws them above a page frame. TabRects is the one source of tab positions: painting, hit
// testing and TCM_GETITEMRECT all start from it, so a change of layout belongs there or in
// TabWidth and TabHeight. Clicks and arrow keys go through Choose, which consults the parent,
// while TCM_SETCURSEL and TCM_SETCURFOCUS set the index without any notification. Positions are
// measured anew on each use, not stored, so changes to items, font or images need only a repaint.
constexpr int Padding = 6;  // text to tab side
constexpr int Lift = 2;     // how far the chosen tab stands out
constexpr int ImageGap = 3;  // image to text

class TTabCtl : public TControl {
 public:
  using TControl::TControl;

  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_PAINT: Paint(); return 0;
      case WM_ERASEBKGND: return 1;
      case WM_GETDLGCODE: return DLGC_WANTARROWS;
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        FFocus = msg == WM_SETFOCUS;
        Redraw();
        return 0;
      case WM_LBUTTONDOWN: {
        int i = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (i >= 0) {
          // A press whose focus was refused shows no other page.
          if (!(Style() & TCS_FOCUSNEVER) && !FocusForPress(Wnd)) return 0;
          Choose(i);
        }
        return 0;
      }
      case WM_KEYDOWN:
        // The bounds are checked here because Choose takes its index as valid; at either end the
        // key does nothing rather than wrapping.
        if (wParam == VK_LEFT && FCur > 0) Choose(FCur - 1);
        if (wParam == VK_RIGHT && FCur + 1 < Count()) Choose(FCur + 1);
        return 0;
      case TCM_GETITEMCOUNT: return Count();
      case TCM_INSERTITEM: {
        int at = static_cast<int>(wParam);
        if (at < 0) return -1;
        // An index past the end appends: 5 with three tabs becomes 3, and the index really used is
        // returned.
        at = std::min(at, Count());
        TItem item;
        Apply(item, *reinterpret_cast<const TCITEM*>(lParam));
        FItems.insert(FItems.begin() + at, item);
        // Keeps the same tab chosen when one is put at or before it: with FCur 1, inserting at 1
        // makes it 2. The first tab of an empty control becomes the chosen one, without a
        // notification.
        if (FCur >= at) ++FCur;
        if (FCur < 0) FCur = 0;
        Redraw();
        return at;
      }
      case TCM_SETITEM: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count()) return FALSE;
        Apply(FItems[static_cast<size_t>(i)], *reinterpret_cast<const TCITEM*>(lParam));
        Redraw();
        return TRUE;
      }
      case TCM_GETITEM: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count()) return FALSE;
        auto* ti = reinterpret_cast<TCITEM*>(lParam);
        const TItem& item = FItems[static_cast<size_t>(i)];
        if ((ti->mask & TCIF_TEXT) && ti->pszText && ti->cchTextMax > 0) {
          // One byte is held back for the terminator, so longer text is cut: a cchTextMax of 8
          // takes at most 7 characters.
          size_t n = std::min(item.Text.size(), static_cast<size_t>(ti->cchTextMax) - 1);
          std::memcpy(ti->pszText, item.Text.data(), n);
          ti->pszText[n] = '\0';
        }
        if (ti->mask & TCIF_IMAGE) ti->iImage = item.Image;
        if (ti->mask & TCIF_PARAM) ti->lParam = item.Param;
        return TRUE;
      }
      case TCM_DELETEITEM: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count()) return FALSE;
        FItems.erase(FItems.begin() + i);
        // When the chosen tab goes, the one that slid into its place is chosen, or the new last
        // one. Deleting index 2 of three tabs gives min(2, 1) = 1, and deleting the only tab gives
        // -1. Removing an earlier tab just shifts the index down.
        if (FCur == i) FCur = Count() ? std::min(i, Count() - 1) : -1;
        else if (FCur > i) --FCur;
        Redraw();
        return TRUE;
      }
      case TCM_DELETEALLITEMS:
        FItems.clear();
        FCur = -1;
        Redraw();
        return TRUE;
      case TCM_GETITEMRECT: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count()) return FALSE;
        *reinterpret_cast<RECT*>(lParam) = TabRects()[static_cast<size_t>(i)];
        return TRUE;
      }
      case TCM_GETCURSEL: return FCur;
      case TCM_GETCURFOCUS: return FCur;
      case TCM_SETCURSEL:
      case TCM_SETCURFOCUS: {
        int i = static_cast<int>(wParam), old = FCur;
        if (i < 0 || i >= Count()) return -1;
        FCur = i;
        Redraw();
        return old;
      }
      case TCM_HITTEST: {
        auto* ht = reinterpret_cast<TCHITTESTINFO*>(lParam);
        int i = HitTest(ht->pt);
        ht->flags = i >= 0 ? TCHT_ONITEM : TCHT_NOWHERE;
        return i;
      }
      case TCM_ADJUSTRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        // The two directions undo each other exactly, 2 pixels being left for the frame on each
        // side. With a TabHeight of 20, top is 22, so a window rectangle of 0, 0, 200, 100 becomes
        // a display area of 2, 24, 198, 98.
        int top = TabHeight() + Lift;
        if (wParam) {  // display area -> window
          r->left -= 2;
          r->right += 2;
          r->bottom += 2;
          r->top -= top + 2;
        } else {       // window -> display area
          r->left += 2;
          r->right -= 2;
          r->bottom -= 2;
          r->top += top + 2;
        }
        return 0;
      }
      case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(FImages);
      case TCM_SETIMAGELIST: {
        // The class does not free an image list; the previous one is handed back to the caller.
        HIMAGELIST old = FImages;
        FImages = reinterpret_cast<HIMAGELIST>(lParam);
        Redraw();
        return reinterpret_cast<LRESULT>(old);
      }
      case TCM_SETITEMSIZE: {
        // Taken before the fields change. The height reported is the one in effect, even if it was
        // worked out from the font and images.
        LRESULT old = MAKELRESULT(FFixedWidth, TabHeight());
        FFixedWidth = LOWORD(static_cast<DWORD>(lParam));
        FHeight = HIWORD(static_cast<DWORD>(lParam));
        Redraw();
        return old;
      }
    }
    return Default(msg, wParam, lParam);
  }

 private:
  struct TItem {
    AnsiString Text;
    int Image = -1;
    LPARAM Param = 0;
  };

  int Count() const { return static_cast<int>(FItems.size()); }
  static void Apply(TItem& item, const TCITEM& ti) {
    // Only fields named in the mask are written, so TCM_SETITEM can change one and keep the
    // others, and a new item keeps its defaults of no image and a zero Param.
    if ((ti.mask & TCIF_TEXT) && ti.pszText) item.Text = ti.pszText;
    if (ti.mask & TCIF_IMAGE) item.Image = ti.iImage;
    if (ti.mask & TCIF_PARAM) item.Param = ti.lParam;
  }

  int TabHeight() const {
    if (FHeight > 0) return FHeight;
    // Without a set height the taller of text and image decides: a line height of 13 gives 19, a
    // 16-pixel image gives 20, so the tab is 20 high.
    return std::max<int>(LineHeight() + 6, FImages ? FImages->ImageSize().cy + 4 : 0);
  }
  // Whether tab i shows an image of the list.
  bool HasImage(int i) const {
    const int image = FItems[static_cast<size_t>(i)].Image;
    // The index is checked at each use, since the list can be replaced or removed after an item
    // was given its image.
    return FImages && image >= 0 && image < FImages->ImageCount();
  }
  int TabWidth(HDC dc, int i) const {
    if ((Style() & TCS_FIXEDWIDTH) && FFixedWidth > 0) return FFixedWidth;
    const AnsiString& s = FItems[static_cast<size_t>(i)].Text;
    SIZE sz{};
    GetTextExtentPoint32(dc, s.c_str(), static_cast<int>(s.size()), &sz);
    const int image = HasImage(i) ? FImages->ImageSize().cx + ImageGap : 0;
    // Without TCS_FIXEDWIDTH the set width acts as a minimum. Text 40 wide with a 16-pixel image
    // needs 40 + 19 + 12 = 71.
    return std::max<int>(FFixedWidth, sz.cx + image + 2 * Padding);
  }
  // Rectangles of the tabs in their unchosen state (the chosen one is drawn larger), each tab
  // measured once: a tab stands where the widths of those before it end.
  std::vector<RECT> TabRects(HDC dc) const {
    std::vector<RECT> rects;
    rects.reserve(FItems.size());
    // Starting at Lift leaves room for the first tab to grow left when chosen. Widths of 50 and 60
    // give tabs from 2 to 52 and from 52 to 112.
    int x = Lift;
    for (int i = 0; i < Count(); ++i) {
      const int w = TabWidth(dc, i);
      rects.push_back(RECT{x, Lift, x + w, Lift + TabHeight()});
      x += w;
    }
    return rects;
  }
  std::vector<RECT> TabRects() const {
    const TWindowDC window(Wnd);
    // The measuring DC needs the same font as Paint selects, or the hit areas would not match the
    // tabs drawn.
    const TSelectObject font(window.DC(), UseFont());
    return TabRects(window.DC());
  }
  int HitTest(POINT p) const {
    const std::vector<RECT> rects = TabRects();
    for (int i = 0; i < Count(); ++i) {
      RECT r = rects[static_cast<size_t>(i)];
      // Grows the chosen tab to the left, right and top as Paint does, so its raised parts answer
      // to the mouse too.
      if (i == FCur) InflateRect(&r, Lift, 0), r.top -= Lift;
      if (PtInRect(&r, p)) return i;
    }
    return -1;
  }

  void Choose(int i) {
    if (i == FCur) return;
    NMHDR hdr;
    hdr.code = TCN_SELCHANGING;
    // Asked before anything changes, so a nonzero answer needs no undoing.
    if (Notify(hdr)) return;  // the parent keeps the page
    FCur = i;
    Redraw();
    // Paints the new choice at once, so it shows before the parent's TCN_SELCHANGE handler runs,
    // however long that takes.
    UpdateWindow(Wnd);
    NMHDR done;
    done.code = TCN_SELCHANGE;
    Notify(done);
  }

  void Paint() {
    const TPaintDC paint(Wnd);
    HDC dc = paint.DC();
    RECT c;
    GetClientRect(Wnd, &c);
    HBRUSH face = CtlColor(dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
    FillRect(dc, &c, face);
    const TSelectObject font(dc, UseFont());
    int top = Lift + TabHeight();
    RECT page{c.left, top, c.right, c.bottom};
    DrawEdge(dc, &page, EDGE_RAISED, BF_RECT | BF_SOFT);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(Wnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    const std::vector<RECT> rects = TabRects(dc);
    for (int pass = 0; pass < 2; ++pass)  // the chosen tab last, over its neighbours
      for (int i = 0; i < Count(); ++i) {
        bool chosen = i == FCur;
        if (chosen != (pass == 1)) continue;
        RECT r = rects[static_cast<size_t>(i)];
        // Tabs past the right edge draw nothing; the chosen one reaches Lift further left.
        if (r.left - Lift >= c.right) continue;
        if (chosen) {
          InflateRect(&r, Lift, 0);
          r.top -= Lift;
          r.bottom += 1;  // covers the page frame's top line below it
        }
        FillRect(dc, &r, face);
        // BF_BOTTOM is left out so that the tab stands open toward the page.
        DrawEdge(dc, &r, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_SOFT);
        RECT t = r;
        if (!chosen) t.top += 1;
        const AnsiString& s = FItems[static_cast<size_t>(i)].Text;
        if (HasImage(i)) {
          // The image left of the caption, the pair centred in the tab.
          const SIZE image = FImages->ImageSize();
          SIZE text{};
          GetTextExtentPoint32(dc, s.c_str(), static_cast<int>(s.size()), &text);
          // In a tab 100 wide, a 16-pixel image and text of 40 start (100 - 16 - 3 - 40) / 2 = 20
          // from the left. If the pair does not fit, the result falls below Padding and Padding is
          // used, so the text is cut on the right instead of the image on the left.
          const int x = t.left + std::max<int>(Padding, (t.right - t.left - image.cx - ImageGap - text.cx) / 2);
          FImages->DrawImage(dc, FItems[static_cast<size_t>(i)].Image, x, t.top + (t.bottom - t.top - image.cy) / 2,
                             IsWindowEnabled(Wnd) != FALSE);
          t.left = x + image.cx + ImageGap;
          DrawText(dc, s.c_str(), static_cast<int>(s.size()), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        } else {
          DrawText(dc, s.c_str(), static_cast<int>(s.size()), &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        if (chosen && FFocus) {
          RECT f = r;
          InflateRect(&f, -3, -3);
          DrawFocusRect(dc, &f);
        }
      }
  }

  std::vector<TItem> FItems;
  // Is -1 while there are no tabs; inserting and deleting adjust it so that it follows its tab.
  int FCur = -1;
  // Zero means not set: the size then comes from the text, font and images.
  int FFixedWidth = 0, FHeight = 0;
  HIMAGELIST FImages = nullptr;
  bool FFocus = false;
};

}  // namespace

// The page frame spans the client area, so the redraw styles repaint all of it on a change of
// size.
void RegisterTabControl() { RegisterControlClass(WC_TABCONTROL, ControlWndProc<TTabCtl>, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW); }

}  // namespace ui_controls
