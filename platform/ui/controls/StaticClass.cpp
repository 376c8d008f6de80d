// STATIC: text labels, filled and framed rectangles, etched lines and owner-drawn statics.
#include "platform/ui/controls/ControlSupport.h"

namespace ui_controls {
namespace {

// Draws text, filled or framed rectangles and etched lines as the window's style bits ask, and
// keeps no fields of its own. Paint reads the style afresh each time, then draws the shape, has
// the parent draw it through WM_DRAWITEM, or leaves it to PaintText. A sunken edge goes over the
// result when the style has one. New text and a change of enabled state ask for a repaint, and
// clicks are reported to the parent only with SS_NOTIFY.
class TStaticCtl : public TControl {
 public:
  using TControl::TControl;

  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_PAINT: Paint(); return 0;
      case WM_ERASEBKGND: return 1;
      case WM_GETDLGCODE: return DLGC_STATIC;
      // HTTRANSPARENT makes the system look for a window of the same thread underneath, so a plain
      // label does not swallow clicks meant for what it covers.
      case WM_NCHITTEST: return (Style() & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
      case WM_SETTEXT: {
        LRESULT r = Default(msg, wParam, lParam);
        Redraw();
        return r;
      }
      case WM_ENABLE: Redraw(); return 0;
      case WM_LBUTTONDOWN:
        if (Style() & SS_NOTIFY) Command(STN_CLICKED);
        return 0;
      case WM_LBUTTONDBLCLK:
        if (Style() & SS_NOTIFY) Command(STN_DBLCLK);
        return 0;
    }
    return Default(msg, wParam, lParam);
  }

 private:
  void Paint() {
    const TPaintDC paint(Wnd);
    HDC dc = paint.DC();
    RECT r;
    GetClientRect(Wnd, &r);
    DWORD style = Style();
    // The type is a number in the low bits, not a set of flags, so modifiers such as SS_SUNKEN
    // must be masked off before it is compared.
    DWORD type = style & SS_TYPEMASK;
    switch (type) {
      case SS_BLACKRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_3DDKSHADOW)); break;
      case SS_GRAYRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); break;
      case SS_WHITERECT: FillRect(dc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); break;
      case SS_BLACKFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_3DDKSHADOW)); break;
      case SS_GRAYFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); break;
      case SS_WHITEFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); break;
      case SS_ETCHEDHORZ: DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP); break;
      case SS_ETCHEDVERT: DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT); break;
      case SS_ETCHEDFRAME: DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT); break;
      case SS_OWNERDRAW: {
        DRAWITEMSTRUCT di;
        di.CtlType = ODT_STATIC;
        di.CtlID = static_cast<UINT>(Id());
        di.itemAction = ODA_DRAWENTIRE;
        di.itemState = IsWindowEnabled(Wnd) ? 0 : ODS_DISABLED;
        di.hwndItem = Wnd;
        di.hDC = dc;
        di.rcItem = r;
        // SendMessage returns only after the parent has drawn, so di can live on the stack and the
        // paint DC is still open.
        if (HWND parent = Parent()) SendMessage(parent, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
        break;
      }
      default: PaintText(dc, r, style, type); break;
    }
    if (style & SS_SUNKEN) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
  }

  void PaintText(HDC dc, RECT r, DWORD style, DWORD type) {
    HBRUSH back = CtlColor(dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
    FillRect(dc, &r, back);
    const TSelectObject font(dc, UseFont());
    SetBkMode(dc, TRANSPARENT);
    UINT format = DT_EXPANDTABS;
    if (type == SS_CENTER) format |= DT_CENTER | DT_WORDBREAK;
    else if (type == SS_RIGHT) format |= DT_RIGHT | DT_WORDBREAK;
    else if (type == SS_LEFT) format |= DT_WORDBREAK;
    else format |= DT_SINGLELINE;
    // DT_VCENTER works only together with DT_SINGLELINE, so word wrapping is dropped here even for
    // SS_LEFT, SS_CENTER and SS_RIGHT.
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    // The three ellipsis styles share two bits and SS_WORDELLIPSIS has both set, so it serves as
    // the mask as well as a case.
    switch (style & SS_WORDELLIPSIS) {
      case SS_ENDELLIPSIS: format |= DT_END_ELLIPSIS; break;
      case SS_PATHELLIPSIS: format |= DT_PATH_ELLIPSIS; break;
      case SS_WORDELLIPSIS: format |= DT_WORD_ELLIPSIS; break;
    }
    AnsiString text = Text();
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  }
};

}  // namespace

void RegisterStatic() { RegisterControlClass(WC_STATIC, ControlWndProc<TStaticCtl>, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW); }

}  // namespace ui_controls
