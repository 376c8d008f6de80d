// EDIT: single-line and multi-line text editing with caret, selection by mouse and keys,
// clipboard, one level of undo, password characters, letter case, margins, (multi-line) tab stops and
// scroll bars.
// Lines of a multi-line edit end with "\r\n"; without ES_AUTOHSCROLL and WS_HSCROLL they also
// wrap at word boundaries to the width of the control. A change lays out only the lines it touched.
#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ClipboardOpen.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/EditContextMenu.h"
#include "platform/ui/controls/EditLines.h"
#include "platform/ui/controls/EditTextLines.h"

namespace ui_controls {
namespace {

// A DC of the control with its font selected, for measuring text.
class TMeasureDC {
 public:
  TMeasureDC(HWND wnd, HFONT font) : FWindow(wnd), FFont(FWindow.DC(), font) {}
  HDC DC() const { return FWindow.DC(); }

 private:
  // Declared before FFont because members are built in this order and destroyed in reverse: the DC
  // exists before the font is selected into it and is still there when FFont goes.
  TWindowDC FWindow;
  TSelectObject FFont;
};

// Only blanks, tabs and line-end characters separate words, so punctuation counts as part of a
// word: "a,b" is stepped over and selected as one.
bool IsWordChar(char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; }

// Positions throughout are byte offsets into FText, and FLayout holds the lines as ranges of those
// offsets. So after FText changes, the layout must be renewed through Changed before anything that
// asks for a line, a point or the caret. Messages to the parent come last in a change, since a
// handler may destroy the window and this object.
class TEditCtl : public TControl {
 public:
  using TControl::TControl;

  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        FText = cs->lpszName ? cs->lpszName : "";
        // Set before Relayout, which builds the mask from this character; with it still zero no
        // mask would be made.
        if (Style() & ES_PASSWORD) FPassword = '*';
        if (!Multi()) FText = FirstLine(FText);
        // Both values bound what typing, pasting and EM_REPLACESEL may add. The multi-line one
        // stays just under the largest int, so the int arithmetic in ReplaceSel and Takeable can
        // use it directly.
        FLimit = Multi() ? 0x7FFFFFFE : 30000;
        Relayout();
        return 0;
      }
      case WM_PAINT: Paint(); return 0;
      // Paint fills the whole client area itself, so reporting the background as erased avoids a
      // separate erase and its flicker.
      case WM_ERASEBKGND: return 1;
      case WM_SIZE:
      case WM_STYLECHANGED:
        // A new width or style can change the wrapping and so the number of lines; the layout
        // therefore comes before ClampScroll, whose limit depends on that number.
        Relayout();
        ClampScroll();
        UpdateCaret();
        Redraw();
        return 0;
      case WM_SETFONT:
        Font = reinterpret_cast<HFONT>(wParam);
        Relayout();
        if (FFocus) {
          // The caret is as high as a line of the font, so a new font needs a new caret.
          // CreateCaret replaces the old one and leaves the new one hidden until ShowCaret.
          CreateCaret(Wnd, nullptr, 1, LineHeight());
          ShowCaret(Wnd);
        }
        UpdateCaret();
        if (LOWORD(static_cast<DWORD>(lParam))) Redraw();
        return 0;
      case WM_GETDLGCODE:
        // In a dialog these flags bring the arrows and characters here. DLGC_WANTALLKEYS adds
        // Enter and Tab for a multi-line edit, where they are text; a single-line edit leaves them
        // to the dialog for its default button and for moving the focus.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | (Multi() ? DLGC_WANTALLKEYS : 0);
      case WM_SETTEXT: {
        const char* s = reinterpret_cast<const char*>(lParam);
        FText = s ? s : "";
        if (!Multi()) FText = FirstLine(FText);
        // The limit holds for what the user types or pastes: a text set by the program stays whole.
        FAnchor = FCaret = 0;
        FTopLine = FXOffset = 0;
        FCanUndo = FModified = false;
        FTyping = false;
        try {
          Changed();
        } catch (...) {
          // A text that could not be laid out is not kept half shown: the edit is left empty, which
          // its owner can tell from the text's length.
          FText.clear();
          // A second failure is swallowed here, so that the rethrow below passes on the first one,
          // the exception the caller needs to see.
          try {
            Relayout();
          } catch (...) {
          }
          throw;
        }
        return TRUE;
      }
      case WM_GETTEXT: {
        // The size in wParam includes the terminator: with 5 and a text of ten characters, four
        // are copied and 4 is returned. A size of zero leaves no room even for the terminator, so
        // nothing is written.
        if (wParam == 0) return 0;
        auto n = std::min(FText.size(), static_cast<size_t>(wParam) - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), FText.data(), n);
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
      }
      case WM_GETTEXTLENGTH: return static_cast<LRESULT>(FText.size());
      case WM_SETFOCUS:
        // Set before UpdateCaret, which does nothing while the edit has no focus. The parent is
        // told last, when no member is needed any more.
        FFocus = true;
        CreateCaret(Wnd, nullptr, 1, LineHeight());
        UpdateCaret();
        ShowCaret(Wnd);
        Redraw();
        Command(EN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        FFocus = false;
        FTracking = false;
        DestroyCaret();
        Redraw();
        Command(EN_KILLFOCUS);
        return 0;
      case WM_ENABLE: Redraw(); return 0;
      case WM_LBUTTONDOWN: {
        // A click whose focus the old owner refuses (it takes it back) leaves this edit alone.
        if (!FocusForPress(Wnd)) return 0;
        // With the mouse captured, moves keep arriving while the pointer is outside the window, so
        // a drag can go past the edge and scroll the text through SetCaret.
        SetCapture(Wnd);
        FTracking = true;
        bool extend = (wParam & MK_SHIFT) != 0;
        SetCaret(CharFromPos(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), extend);
        return 0;
      }
      case WM_MOUSEMOVE:
        if (FTracking) SetCaret(CharFromPos(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), true);
        return 0;
      case WM_LBUTTONUP:
        if (FTracking) {
          FTracking = false;
          ReleaseCapture();
        }
        return 0;
      // When another window takes the capture, the button's release may never arrive here; ending
      // the drag now keeps later mouse moves from extending the selection.
      case WM_CAPTURECHANGED: FTracking = false; return 0;
      case WM_LBUTTONDBLCLK: SelectWordAt(CharFromPos(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return 0;
      case WM_KEYDOWN: KeyDown(static_cast<int>(wParam)); return 0;
      case WM_CHAR: Char(static_cast<Byte>(wParam)); return 0;
      case WM_VSCROLL: VScroll(LOWORD(static_cast<DWORD>(wParam))); return 0;
      case WM_HSCROLL: HScroll(LOWORD(static_cast<DWORD>(wParam))); return 0;
      case WM_MOUSEWHEEL:
        // A single-line edit has nothing to scroll: the wheel goes up to the parent.
        if (!Multi()) break;
        // A positive delta means away from the user and so up: 120 gives -3 lines, -240 gives 6.
        // The division comes first, so only whole notches count.
        ScrollLines(-GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3);
        return 0;
      case WM_CONTEXTMENU: ContextMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
      case WM_CUT: Cut(); return 0;
      case WM_COPY: Copy(); return 0;
      case WM_PASTE: Paste(); return 0;
      case WM_CLEAR:
        if (!ReadOnly()) ReplaceSel("", true);
        return 0;
      case WM_UNDO:
      case EM_UNDO: return Undo();
      case EM_GETSEL: {
        auto [a, b] = Sel();
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(a);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(b);
        // The result has 16 bits for each end, so positions above 65535 are reported as 65535
        // there; the two pointers receive them in full.
        return MAKELRESULT(std::min(a, 0xFFFF), std::min(b, 0xFFFF));
      }
      case EM_SETSEL: {
        int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
        int end = static_cast<int>(lParam);
        int len = static_cast<int>(FText.size());
        if (start == -1) {
          FAnchor = FCaret;  // drops the selection
        } else {
          // A negative end means the end of the text, so (0, -1) selects everything. The end may
          // also lie before the start: the caret then sits at the front of the selection, and Sel
          // puts the two in order.
          if (end < 0 || end > len) end = len;
          FAnchor = std::clamp(start, 0, len);
          FCaret = end;
        }
        FTyping = false;
        ScrollCaret();
        AfterMove();
        return 0;
      }
      case EM_GETRECT:
        if (lParam) *reinterpret_cast<RECT*>(lParam) = FormatRect();
        return 0;
      case EM_SCROLL: {
        int before = FTopLine;
        VScroll(LOWORD(static_cast<DWORD>(wParam)));
        return MAKELRESULT(FTopLine - before, TRUE);
      }
      case EM_LINESCROLL:
        if (!Multi()) return FALSE;
        ScrollLines(static_cast<int>(lParam));
        // The horizontal amount comes in characters and is turned into pixels by the average
        // width: 3 characters at 7 pixels scroll by 21.
        if (wParam) ScrollX(static_cast<int>(static_cast<std::intptr_t>(wParam)) * AveCharWidth());
        return TRUE;
      case EM_SCROLLCARET: ScrollCaret(); Redraw(); UpdateCaret(); return TRUE;
      case EM_GETMODIFY: return FModified;
      case EM_SETMODIFY: FModified = wParam != 0; return 0;
      case EM_GETLINECOUNT: return static_cast<LRESULT>(FLayout.Count());
      case EM_LINEINDEX: {
        int line = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (line == -1) line = LineFromChar(FCaret);
        return line >= 0 && line < LineCount() ? FLayout[line].Start : -1;
      }
      case EM_LINELENGTH: {
        int ch = static_cast<int>(static_cast<std::intptr_t>(wParam));
        // The message takes a character position, not a line number, and returns the length of the
        // line that holds it; a negative position stands for the caret's line.
        if (ch < 0) ch = FCaret;
        if (ch > static_cast<int>(FText.size())) return 0;
        return FLayout[LineFromChar(ch)].Length;
      }
      case EM_GETLINE: {
        int line = static_cast<int>(wParam);
        if (line < 0 || line >= LineCount()) return 0;
        auto* buffer = reinterpret_cast<char*>(lParam);
        WORD size;
        // The caller puts the buffer's size in its first two bytes. It is read out before the text
        // overwrites it, and by memcpy because the buffer need not be aligned for a WORD. No
        // terminator is written: the returned count is the only sign of where the line ends.
        std::memcpy(&size, buffer, sizeof size);
        const TEditLine& l = FLayout[line];
        int n = std::min<int>(l.Length, size);
        std::memcpy(buffer, FText.data() + l.Start, static_cast<size_t>(n));
        return n;
      }
      case EM_REPLACESEL: {
        const char* s = reinterpret_cast<const char*>(lParam);
        FTyping = false;
        ReplaceSel(s ? s : "", wParam != 0);
        return 0;
      }
      case EM_LIMITTEXT: {
        int limit = static_cast<int>(wParam);
        FLimit = limit <= 0 ? 0x7FFFFFFE : limit;
        return 0;
      }
      case EM_GETLIMITTEXT: return FLimit;
      case EM_CANUNDO: return FCanUndo;
      case EM_EMPTYUNDOBUFFER: FCanUndo = false; FTyping = false; return 0;
      case EM_LINEFROMCHAR: {
        int ch = static_cast<int>(static_cast<std::intptr_t>(wParam));
        // A negative position asks for the line where the selection begins, which is not always
        // the caret's line.
        if (ch < 0) ch = Sel().first;
        return LineFromChar(std::min(ch, static_cast<int>(FText.size())));
      }
      case EM_SETPASSWORDCHAR:
        if (Multi()) return 0;
        // Zero turns the masking off, since Shown then returns the text itself. The layout that
        // follows rebuilds the mask with the new character.
        FPassword = static_cast<char>(wParam);
        Relayout();
        UpdateCaret();
        Redraw();
        return 0;
      case EM_GETPASSWORDCHAR: return static_cast<Byte>(FPassword);
      case EM_GETFIRSTVISIBLELINE: return Multi() ? FTopLine : 0;
      case EM_SETREADONLY: {
        DWORD style = Style();
        // The read-only state is kept only in the window style, which ReadOnly reads afresh at
        // each use, so there is no copy to keep in step.
        SetWindowLongPtr(Wnd, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
        Redraw();
        return TRUE;
      }
      case EM_SETMARGINS: {
        int avg = wParam == EC_USEFONTINFO ? std::max(1, AveCharWidth() / 2) : 0;
        WORD left = LOWORD(static_cast<DWORD>(lParam)), right = HIWORD(static_cast<DWORD>(lParam));
        // EC_USEFONTINFO is 0xFFFF and so contains the bits of both margin flags. It has to be
        // tested on its own first, or the two flag tests would take the margins from lParam.
        if (wParam == EC_USEFONTINFO) {
          FLeftMargin = FRightMargin = avg;
        } else {
          if (wParam & EC_LEFTMARGIN) FLeftMargin = left;
          if (wParam & EC_RIGHTMARGIN) FRightMargin = right;
        }
        Relayout();
        ScrollCaret();
        UpdateCaret();
        Redraw();
        return 0;
      }
      case EM_GETMARGINS: return MAKELRESULT(FLeftMargin, FRightMargin);
      case EM_SETTABSTOPS: {
        // In dialog units, a quarter of the font's average character width; none: the default
        // spacing, one: a spacing, more: the stops themselves.
        const int count = static_cast<int>(wParam);
        const auto* stops = reinterpret_cast<const INT*>(lParam);
        if (count < 0 || (count > 0 && stops == nullptr)) return FALSE;
        const int avg = AveCharWidth();
        FTabStops.clear();
        // The stops are turned into pixels once, here: a stop at 32 units with an average width of
        // 6 becomes 48 pixels, the room of eight average characters.
        for (int i = 0; i < count; ++i) FTabStops.push_back(MulDiv(stops[i], avg, 4));
        Relayout();
        Redraw();
        return TRUE;
      }
      case EM_POSFROMCHAR: {
        int ch = static_cast<int>(wParam);
        // The position just after the last character is accepted, since the caret can stand there.
        if (ch < 0 || ch > static_cast<int>(FText.size())) return -1;
        POINT p = PosFromChar(ch);
        return MAKELRESULT(p.x, p.y);
      }
      case EM_CHARFROMPOS: {
        int ch = CharFromPos(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return MAKELRESULT(ch, LineFromChar(ch));
      }
      case EM_GETTEXTLINECOUNT: return FLayout.TextLineCount(FText);
      case EM_GETTEXTLINE: {
        auto* range = reinterpret_cast<TEditCharRange*>(lParam);
        return range && FLayout.TextLine(FText, static_cast<int>(wParam), range->Start, range->End);
      }
      case EM_GETTEXTRANGE: {
        const auto* range = reinterpret_cast<const TEditCharRange*>(wParam);
        // A bad range gives -1, which the caller can tell from the 0 of an empty but valid range.
        // The buffer must hold one byte more than the range, for the terminator.
        if (!range || !lParam || !InText(*range)) return -1;
        const auto n = static_cast<size_t>(range->End - range->Start);
        std::memcpy(reinterpret_cast<char*>(lParam), FText.data() + range->Start, n);
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
      }
      case EM_SETTEXTRANGE: {
        const auto* range = reinterpret_cast<const TEditCharRange*>(wParam);
        if (!Multi() || !range || !InText(*range)) return FALSE;
        SetTextRange(*range, lParam ? reinterpret_cast<const char*>(lParam) : "");
        return TRUE;
      }
    }
    return Default(msg, wParam, lParam);
  }

 private:
  bool Multi() const { return (Style() & ES_MULTILINE) != 0; }
  bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
  bool Wraps() const { return Multi() && !(Style() & (ES_AUTOHSCROLL | WS_HSCROLL)); }
  int LineCount() const { return FLayout.Count(); }
  // The anchor stays where a selection began and the caret moves, so either may be the smaller:
  // anchor 9 and caret 4 give {4, 9}. Code that edits or copies the selection uses this ordered
  // pair.
  std::pair<int, int> Sel() const { return {std::min(FAnchor, FCaret), std::max(FAnchor, FCaret)}; }

  static AnsiString FirstLine(const AnsiString& s) {
    auto cut = s.find_first_of("\r\n");
    return cut == AnsiString::npos ? s : s.substr(0, cut);
  }

  RECT FormatRect() const {
    RECT r;
    GetClientRect(Wnd, &r);
    r.left += FLeftMargin;
    // Margins wider than the control give an empty rectangle rather than a negative width.
    r.right = std::max(r.left, r.right - FRightMargin);
    if (!Multi()) r.top += 1;
    return r;
  }
  int VisibleLines() const {
    RECT r = FormatRect();
    // Only lines that fit whole are counted: a height of 100 with lines of 16 gives 6. The result
    // is at least 1, so a page movement in a very low control still moves.
    return std::max(1, static_cast<int>(r.bottom - r.top) / std::max(1, FLineHeight));
  }
  int AveCharWidth() const {
    TMeasureDC m(Wnd, UseFont());
    TEXTMETRICA tm{};
    GetTextMetrics(m.DC(), &tm);
    return std::max<int>(1, tm.tmAveCharWidth);
  }

  // What the line shows: password characters stand in for a password edit's text.
  const char* Shown(int start) const { return FPassword && !Multi() ? FMask.data() + start : FText.data() + start; }

  int TabCount() const { return static_cast<int>(FTabStops.size()); }
  const INT* TabData() const { return FTabStops.empty() ? nullptr : FTabStops.data(); }

  int Width(HDC dc, int start, int n) const {
    if (n <= 0) return 0;
    // Tabs are measured from the start of the run passed in, so start has to be the start of a
    // line for the stops to fall where DrawRun puts them. No stops set means a count of 0 and a
    // null pointer, which asks for the default spacing.
    if (Multi()) return LOWORD(GetTabbedTextExtentA(dc, FText.data() + start, n, TabCount(), TabData()));
    SIZE s{};
    GetTextExtentPoint32(dc, Shown(start), n, &s);
    return s.cx;
  }

  // The widths of the n prefixes from start (ends[i]: the first i + 1 characters), in one pass.
  void Ends(HDC dc, int start, int n, std::vector<int>& ends) const {
    // An empty line leaves ends empty as well, never with widths of the line measured before it.
    // AlignOffset then takes the line as unmeasured, and Width gives 0 for it.
    ends.resize(static_cast<std::size_t>(std::max(0, n)));
    if (n <= 0) return;
    if (Multi()) GetTabbedTextExtentExPointA(dc, FText.data() + start, n, TabCount(), TabData(), ends.data());
    else GetTextExtentExPointA(dc, Shown(start), n, 0, nullptr, ends.data(), nullptr);
  }

  TEditLines::TFormat LayoutFormat(HDC dc) const {
    RECT fr = FormatRect();
    // The two functions keep the DC handle and this object, so the format may be used only while
    // the caller's TMeasureDC lives. The width is at least 1, so that wrapping has some room even
    // in a control with no client area.
    return TEditLines::TFormat{Wraps(), std::max(1, static_cast<int>(fr.right - fr.left)),
                               [this, dc](int start, int n) { return Width(dc, start, n); },
                               [this, dc](int start, int n, std::vector<int>& ends) { Ends(dc, start, n, ends); }};
  }

  // The font's line height, and the whole text laid out.
  void Relayout() {
    TMeasureDC m(Wnd, UseFont());
    TEXTMETRICA tm{};
    GetTextMetrics(m.DC(), &tm);
    // Set before UpdateScrollBars, which works out the visible lines from it.
    FLineHeight = std::max<int>(1, tm.tmHeight);
    // The mask has one character for each one of the text, so the same offsets serve both in
    // Shown. It must be renewed before a password edit is measured, or its offsets would run past
    // the end of an old, shorter mask.
    if (FPassword && !Multi()) FMask.assign(FText.size(), FPassword);
    if (Multi()) FLayout.LayOut(FText, LayoutFormat(m.DC()));
    else FLayout.SetSingle(static_cast<int>(FText.size()));
    UpdateScrollBars();
  }

  // The characters from `from` to `oldEnd` became those to `newEnd`: only their lines are laid out.
  void RelayoutRange(int from, int oldEnd, int newEnd) {
    // A single-line edit has one line and perhaps a mask of the whole text, so there is no smaller
    // part to renew.
    if (!Multi()) return Relayout();
    TMeasureDC m(Wnd, UseFont());
    FLayout.Replaced(FText, from, oldEnd, newEnd, LayoutFormat(m.DC()));
    UpdateScrollBars();
  }

  int LineFromChar(int ch) const { return FLayout.LineFromChar(ch); }

  int AlignOffset(HDC dc, const TEditLine& l) const { return AlignOffset(dc, l, {}); }
  // Ends: the line's prefix widths when already measured, or none.
  int AlignOffset(HDC dc, const TEditLine& l, const std::vector<int>& ends) const {
    DWORD align = Style() & (ES_CENTER | ES_RIGHT);
    // Alignment applies only where the text cannot be scrolled sideways: a single-line edit at
    // offset zero, or a wrapping multi-line one. Elsewhere it would be added to the scroll offset
    // and shift the text twice.
    if (!align || (!Multi() && FXOffset) || (Multi() && !Wraps())) return 0;
    RECT fr = FormatRect();
    const int width = !ends.empty() ? ends.back() : Width(dc, l.Start, l.Length);
    int free = static_cast<int>(fr.right - fr.left) - width;
    // With a rectangle of 200 and a line of 120 there are 80 pixels free: centred text starts at
    // 40, right-aligned text at 80. A line that is too long starts at the left edge, so its
    // beginning stays in view.
    if (free <= 0) return 0;
    return align == ES_CENTER ? free / 2 : free;
  }

  POINT PosFromChar(int ch) const {
    TMeasureDC m(Wnd, UseFont());
    int line = LineFromChar(ch);
    const TEditLine& l = FLayout[line];
    RECT fr = FormatRect();
    // The position is cut to the line's length, so one that falls inside the line's end characters
    // is placed at the end of the visible text. The point may lie outside the rectangle when the
    // line is scrolled out of view.
    int x = fr.left + AlignOffset(m.DC(), l) + Width(m.DC(), l.Start, std::min(ch - l.Start, l.Length)) - FXOffset;
    int y = fr.top + (line - FTopLine) * FLineHeight;
    return POINT{x, y};
  }

  int CharFromPos(int x, int y) const {
    RECT fr = FormatRect();
    // Integer division rounds towards zero, so points above the rectangle need their own formula.
    // With lines of 16, one to sixteen pixels above give the line before the top one, and
    // seventeen give the one before that. This is how a drag above the edit scrolls up.
    int line = Multi() ? FTopLine + (y >= fr.top ? (y - fr.top) / FLineHeight : -1 - (fr.top - y - 1) / FLineHeight) : 0;
    line = std::clamp(line, 0, LineCount() - 1);
    const TEditLine& l = FLayout[line];
    TMeasureDC m(Wnd, UseFont());
    int target = x - fr.left - AlignOffset(m.DC(), l) + FXOffset;
    // The line measured once: a click, a drag and a double click in a long line cost its length.
    std::vector<int> ends;
    Ends(m.DC(), l.Start, l.Length, ends);
    int prev = 0;
    for (int n = 1; n <= l.Length; ++n) {
      int w = ends[static_cast<std::size_t>(n - 1)];
      // The point belongs to the nearer edge of a character. For one that spans 10 to 18 the
      // middle is (10 + 18 + 1) / 2 = 14: a target of 13 puts the caret before it, 14 goes on to
      // the next character.
      if (target < (prev + w + 1) / 2) return l.Start + n - 1;
      prev = w;
    }
    return l.Start + l.Length;
  }

  void ClampScroll() {
    // The last page stays full: ten lines with four visible allow a top line of 6 at most. When
    // all the lines fit, the top line is 0.
    FTopLine = std::clamp(FTopLine, 0, std::max(0, LineCount() - VisibleLines()));
    if (FXOffset < 0) FXOffset = 0;
    UpdateScrollBars();
  }

  void ScrollCaret() {
    int line = LineFromChar(FCaret);
    if (Multi()) {
      if (line < FTopLine) FTopLine = line;
      if (line >= FTopLine + VisibleLines()) FTopLine = line - VisibleLines() + 1;
    }
    if (!Wraps()) {
      TMeasureDC m(Wnd, UseFont());
      const TEditLine& l = FLayout[line];
      int x = Width(m.DC(), l.Start, FCaret - l.Start);
      RECT fr = FormatRect();
      int w = std::max(1, static_cast<int>(fr.right - fr.left));
      // The view jumps a quarter of its width past the caret, so that typing at an edge does not
      // scroll at each character. With a width of 100, an offset of 0 and the caret at 150, the
      // offset becomes 150 - 100 + 1 + 25 = 76.
      if (x < FXOffset) FXOffset = std::max(0, x - w / 4);
      else if (x > FXOffset + w - 1) FXOffset = x - w + 1 + w / 4;
      if (!Multi()) {
        // Keep no empty room behind the end of the text.
        int total = Width(m.DC(), 0, static_cast<int>(FText.size()));
        // In the example above with a text 150 wide, the offset is cut from 76 to 51, and the
        // caret at the end stands on pixel 99, the last one in view.
        FXOffset = std::max(0, std::min(FXOffset, total - w + 1));
      }
    } else {
      FXOffset = 0;
    }
    UpdateScrollBars();
  }

  void UpdateScrollBars() {
    if (!Multi()) return;
    DWORD style = Style();
    if (style & WS_VSCROLL) {
      SCROLLINFO si;
      // SIF_DISABLENOSCROLL greys out a bar that is not needed instead of hiding it. Hiding it
      // would widen the client area, and the text would be wrapped anew.
      si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
      // The range ends at the last line's index, not at the count. With ten lines and a page of
      // four, the bar's furthest position is 9 - 4 + 1 = 6, the same limit as in ClampScroll.
      si.nMax = std::max(0, LineCount() - 1);
      si.nPage = static_cast<UINT>(VisibleLines());
      si.nPos = FTopLine;
      SetScrollInfo(Wnd, SB_VERT, &si, TRUE);
    }
    if (style & WS_HSCROLL) {
      RECT fr = FormatRect();
      SCROLLINFO si;
      si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
      si.nMax = FLayout.MaxWidth() + 1;
      si.nPage = static_cast<UINT>(std::max<LONG>(1, fr.right - fr.left));
      si.nPos = FXOffset;
      SetScrollInfo(Wnd, SB_HORZ, &si, TRUE);
    }
  }

  void UpdateCaret() {
    // The system has one caret, shared by all windows, so an edit without the focus must not move
    // it.
    if (!FFocus || LineCount() == 0) return;
    POINT p = PosFromChar(FCaret);
    SetCaretPos(p.x, p.y);
  }

  void AfterMove() {
    Redraw();
    UpdateCaret();
  }

  void SetCaret(int pos, bool extend) {
    FCaret = std::clamp(pos, 0, static_cast<int>(FText.size()));
    // When the move does not extend, the anchor follows the caret and the selection is empty. Any
    // move made here also ends the run of typing, so the next character typed begins a new undo
    // step.
    if (!extend) FAnchor = FCaret;
    FTyping = false;
    ScrollCaret();
    AfterMove();
  }

  // The text changed: lay it out again (from `from`, where the characters to `oldEnd` became those to
  // `newEnd`, or whole) and tell the parent. False when the parent's handler destroyed this window
  // (see Command).
  bool Changed() {
    Relayout();
    return AfterChange();
  }
  bool Changed(int from, int oldEnd, int newEnd) {
    RelayoutRange(from, oldEnd, newEnd);
    return AfterChange();
  }
  bool AfterChange() {
    // The top line is first brought within the new number of lines, and ScrollCaret then moves it
    // on to the caret if needed. The parent is told only when text, layout and caret agree,
    // because its handler may ask this edit for any of them.
    ClampScroll();
    ScrollCaret();
    AfterMove();
    // If the handler of EN_UPDATE destroyed the window, the second notification is not sent and
    // false travels back to the caller.
    return Command(EN_UPDATE) && Command(EN_CHANGE);
  }

  // False when the parent's handler destroyed this window (see Command).
  bool ReplaceSel(AnsiString s, bool undoable) {
    if (!Multi()) s = FirstLine(s);
    auto [a, b] = Sel();
    // The selected characters are about to go, so they count as room: a limit of 10, a text of 8
    // and 3 selected leave 5. The room is negative when the program has set a text over the limit,
    // hence the max below.
    int room = FLimit - (static_cast<int>(FText.size()) - (b - a));
    if (static_cast<int>(s.size()) > room) {
      s.resize(static_cast<size_t>(std::max(0, room)));
      if (!Command(EN_MAXTEXT)) return false;
      if (s.empty() && a == b) return true;
    }
    if (s.empty() && a == b) return true;
    // During a run of typing the copy made before its first character is kept, so typing "abc" and
    // undoing takes back all three. Other edits clear FTyping first to get a copy of their own.
    if (!FTyping) {
      FUndoText = FText;
      FUndoAnchor = FAnchor;
      FUndoCaret = FCaret;
      FCanUndo = undoable;
    }
    FText.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), s);
    // The caret goes behind the new text with nothing selected, and its position then also serves
    // as the end of the changed range passed to Changed.
    FAnchor = FCaret = a + static_cast<int>(s.size());
    FModified = true;
    return Changed(a, b, FCaret);
  }

  bool InText(const TEditCharRange& r) const { return r.Start >= 0 && r.Start <= r.End && r.End <= static_cast<int>(FText.size()); }

  // The program replaces some characters as it sets the whole text (WM_SETTEXT).
  void SetTextRange(const TEditCharRange& r, std::string_view s) {
    const auto start = static_cast<size_t>(r.Start), n = static_cast<size_t>(r.End - r.Start);
    // Setting the same characters again leaves caret, scroll position and undo alone, and the
    // parent hears of no change.
    if (FText.compare(start, n, s) == 0) return;
    FText.replace(start, n, s);
    FAnchor = FCaret = 0;
    FTopLine = FXOffset = 0;
    FCanUndo = FModified = false;
    FTyping = false;
    Changed(r.Start, r.End, r.Start + static_cast<int>(s.size()));
  }

  LRESULT Undo() {
    if (!FCanUndo || ReadOnly()) return FALSE;
    std::swap(FText, FUndoText);  // undoing again redoes
    int anchor = FAnchor, caret = FCaret;
    FAnchor = std::min(FUndoAnchor, static_cast<int>(FText.size()));
    FCaret = std::min(FUndoCaret, static_cast<int>(FText.size()));
    FUndoAnchor = anchor;
    FUndoCaret = caret;
    FTyping = false;
    FModified = true;
    // What differs between the two texts is laid out again.
    const auto& was = FUndoText;
    const size_t shorter = std::min(was.size(), FText.size());
    // Counts the characters the two texts share at the front and then at the back. For "abcd" and
    // "abXd" head is 2 and tail is 1, so only the character at 2 is laid out.
    const auto head = static_cast<size_t>(std::mismatch(was.begin(), was.begin() + static_cast<std::ptrdiff_t>(shorter), FText.begin()).first - was.begin());
    // The search from the back is limited to what the front left over. Between "aa" and "aaa" the
    // head already takes both characters, so the tail is 0 and the change reads as one character
    // added at 2; otherwise the ranges could overlap.
    const auto tail = static_cast<size_t>(std::mismatch(was.rbegin(), was.rbegin() + static_cast<std::ptrdiff_t>(shorter - head), FText.rbegin()).first - was.rbegin());
    Changed(static_cast<int>(head), static_cast<int>(was.size() - tail), static_cast<int>(FText.size() - tail));
    return TRUE;
  }

  // From the keyboard the point is (-1, -1): the menu opens at the middle of the control.
  void ContextMenu(POINT p) {
    if (!FocusForPress(Wnd)) return;
    if (p.x == -1 && p.y == -1) {
      RECT c;
      GetClientRect(Wnd, &c);
      // The middle is worked out in client coordinates and converted, since the point that comes
      // with a mouse click is already in screen coordinates.
      p = POINT{c.right / 2, c.bottom / 2};
      ClientToScreen(Wnd, &p);
    }
    auto [a, b] = Sel();
    TEditMenuState state;
    state.CanUndo = FCanUndo;
    state.HasSelection = a != b;
    state.ReadOnly = ReadOnly();
    state.Password = FPassword && !Multi();
    state.HasText = !FText.empty();
    state.AllSelected = a == 0 && b == static_cast<int>(FText.size());
    ShowEditContextMenu(Wnd, p, state);
  }

  void Copy() {
    auto [a, b] = Sel();
    if (a == b || (FPassword && !Multi())) return;
    TClipboardOpen open(Wnd);
    if (!open.Opened()) return;
    EmptyClipboard();
    // A block that cannot be made is memory that ran out: told as such, the clipboard closed and, in
    // a cut, the text kept.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(b - a) + 1);
    auto* p = mem != nullptr ? static_cast<char*>(GlobalLock(mem)) : nullptr;
    if (p == nullptr) {
      if (mem != nullptr) GlobalFree(mem);
      throw std::bad_alloc();
    }
    std::memcpy(p, FText.data() + a, static_cast<size_t>(b - a));
    p[b - a] = '\0';
    GlobalUnlock(mem);
    // Once the clipboard has accepted the block it belongs to the system, so it is not freed here.
    SetClipboardData(CF_TEXT, mem);
    open.Close();
  }

  void Cut() {
    if (ReadOnly() || (FPassword && !Multi())) return;
    Copy();
    FTyping = false;
    ReplaceSel("", true);
  }

  // A paste that brings no text changes nothing; text that did not arrive is told to the user.
  void Paste() {
    if (ReadOnly()) return;
    if (!OpenClipboard(Wnd)) return;
    AnsiString s;
    bool brought = false;
    if (auto mem = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))) {
      if (const char* p = static_cast<const char*>(GlobalLock(mem))) {
        // The length is bounded by the size of the block, since another program may have left its
        // text without a terminator.
        const std::string_view text(p, strnlen(p, GlobalSize(mem)));
        // Judged on the text as it came, before it is cut: a block that begins with a line break
        // leaves nothing for a single-line edit, yet it did bring text and is not reported as
        // unreadable.
        brought = !text.empty();
        s = Takeable(text);
      }
      GlobalUnlock(mem);
    }
    // Closed before the text is changed, so that the parent's handlers run with the clipboard
    // free. By then s holds its own copy of the text.
    CloseClipboard();
    if (!brought) {
      ReportUnreadableClipboardText(Wnd);
      return;
    }
    FTyping = false;
    ReplaceSel(InCase(s), true);
  }

  // What the edit can take of a pasted text, cut before it is worked on: its first line in a
  // single-line edit, and at most one character over the limit (ReplaceSel tells the parent of
  // the cut, EN_MAXTEXT).
  std::string_view Takeable(std::string_view s) const {
    if (!Multi()) s = s.substr(0, std::min(s.find_first_of("\r\n"), s.size()));
    auto [a, b] = Sel();
    const int room = std::max(0, FLimit - (static_cast<int>(FText.size()) - (b - a)));
    // With room for 5 and 100 characters pasted, 6 go on. ReplaceSel finds them one too many,
    // tells the parent and keeps 5, while the case conversion is spared the rest.
    return s.substr(0, std::min(s.size(), static_cast<size_t>(room) + 1));
  }

  // An upper- or lower-case edit converts what is typed or pasted into it.
  AnsiString InCase(const AnsiString& s) const {
    if (Style() & ES_UPPERCASE) return AnsiUpperCase(s);
    if (Style() & ES_LOWERCASE) return AnsiLowerCase(s);
    return s;
  }

  int PrevPos(int p) const {
    if (p <= 0) return 0;
    // The pair "\r\n" is one step, so the caret never stops inside it by this move: in "a\r\nb" it
    // goes from 3 to 1, and NextPos goes from 1 to 3. Backspace and Delete use the same steps and
    // so remove a line break whole.
    if (p >= 2 && FText[static_cast<size_t>(p - 1)] == '\n' && FText[static_cast<size_t>(p - 2)] == '\r') return p - 2;
    return p - 1;
  }
  int NextPos(int p) const {
    int len = static_cast<int>(FText.size());
    if (p >= len) return len;
    if (FText[static_cast<size_t>(p)] == '\r' && p + 1 < len && FText[static_cast<size_t>(p + 1)] == '\n') return p + 2;
    return p + 1;
  }
  // First passes the separators before the position, then the word before them, and so stops at a
  // word's start: in "foo bar" it goes from 7 to 4 and from 4 to 0.
  int WordLeft(int p) const {
    while (p > 0 && !IsWordChar(FText[static_cast<size_t>(p - 1)])) --p;
    while (p > 0 && IsWordChar(FText[static_cast<size_t>(p - 1)])) --p;
    return p;
  }
  // Passes the rest of the word and then the separators, so it stops at the start of the next word
  // or at the end of the text: in "foo bar" it goes from 0 to 4.
  int WordRight(int p) const {
    int len = static_cast<int>(FText.size());
    while (p < len && IsWordChar(FText[static_cast<size_t>(p)])) ++p;
    while (p < len && !IsWordChar(FText[static_cast<size_t>(p)])) ++p;
    return p;
  }
  // Grows both ways from the position, so a double click just behind a word still selects it.
  // Between two separators nothing grows, and the selection is empty.
  void SelectWordAt(int p) {
    int len = static_cast<int>(FText.size());
    int a = p, b = p;
    while (a > 0 && IsWordChar(FText[static_cast<size_t>(a - 1)])) --a;
    while (b < len && IsWordChar(FText[static_cast<size_t>(b)])) ++b;
    FAnchor = a;
    SetCaret(b, true);
  }

  int VerticalMove(int lines) const {
    // The column is kept in pixels, not characters: the caret goes to the position nearest its
    // present x on the other line. Both conversions use the same FTopLine, so the line comes out
    // right even when it is out of view.
    POINT p = PosFromChar(FCaret);
    int line = std::clamp(LineFromChar(FCaret) + lines, 0, LineCount() - 1);
    RECT fr = FormatRect();
    return CharFromPos(p.x, fr.top + (line - FTopLine) * FLineHeight);
  }

  void KeyDown(int vk) {
    bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    auto [a, b] = Sel();
    int line = LineFromChar(FCaret);
    const TEditLine& l = FLayout[line];
    switch (vk) {
      case VK_LEFT:
        // With a selection and no Shift, the arrow only drops the selection and goes to its near
        // end: for 3 to 7, Left goes to 3 and Right to 7.
        SetCaret(ctrl ? WordLeft(FCaret) : (a != b && !shift ? a : PrevPos(FCaret)), shift);
        break;
      case VK_RIGHT:
        SetCaret(ctrl ? WordRight(FCaret) : (a != b && !shift ? b : NextPos(FCaret)), shift);
        break;
      case VK_HOME: SetCaret(ctrl ? 0 : l.Start, shift); break;
      case VK_END: SetCaret(ctrl ? static_cast<int>(FText.size()) : l.Start + l.Length, shift); break;
      case VK_UP: SetCaret(Multi() ? VerticalMove(-1) : PrevPos(FCaret), shift); break;
      case VK_DOWN: SetCaret(Multi() ? VerticalMove(1) : NextPos(FCaret), shift); break;
      case VK_PRIOR:
        if (Multi()) {
          int n = VisibleLines();
          FTopLine = std::max(0, FTopLine - n);
          SetCaret(VerticalMove(-n), shift);
        }
        break;
      case VK_NEXT:
        if (Multi()) {
          int n = VisibleLines();
          FTopLine = std::clamp(FTopLine + n, 0, std::max(0, LineCount() - n));
          SetCaret(VerticalMove(n), shift);
        }
        break;
      case VK_DELETE:
        if (ReadOnly()) break;
        if (shift) {
          SendMessage(Wnd, WM_CUT, 0, 0);
        } else {
          // With nothing selected, the next character is selected and then removed like any
          // selection. At the end of the text NextPos stays put, the selection remains empty, and
          // ReplaceSel changes nothing.
          if (a == b) FAnchor = NextPos(FCaret);
          FTyping = false;
          ReplaceSel("", true);
        }
        break;
      case VK_INSERT:
        if (ctrl) SendMessage(Wnd, WM_COPY, 0, 0);
        else if (shift) SendMessage(Wnd, WM_PASTE, 0, 0);
        break;
    }
  }

  void Char(Byte ch) {
    switch (ch) {
      case 0x01:  // Ctrl+A selects the whole text
        FAnchor = 0;
        FCaret = static_cast<int>(FText.size());
        FTyping = false;
        ScrollCaret();
        AfterMove();
        return;
      // The clipboard keys go through their messages, so that a subclassing window sees them.
      case 0x03: SendMessage(Wnd, WM_COPY, 0, 0); return;
      case 0x16: SendMessage(Wnd, WM_PASTE, 0, 0); return;
      case 0x18: SendMessage(Wnd, WM_CUT, 0, 0); return;
      case 0x1A: SendMessage(Wnd, WM_UNDO, 0, 0); return;
      case 0x1B: return;
    }
    if (ReadOnly()) {
      // Beeps only for keys that would have changed the text; other control characters are ignored
      // silently.
      if (ch >= 0x20 || ch == 0x08) MessageBeep(MB_OK);
      return;
    }
    if (ch == 0x08) {
      auto [a, b] = Sel();
      if (a == b) {
        if (FCaret == 0) return;
        FAnchor = PrevPos(FCaret);
      }
      FTyping = false;
      ReplaceSel("", true);
      return;
    }
    AnsiString s;
    if (ch == '\r') {
      if (!Multi()) return;
      s = "\r\n";
    } else if (ch == '\t') {
      if (!Multi()) return;
      s = "\t";
    } else if (ch >= 0x20) {
      // The digits-only style is checked on typed characters; pasted text does not pass through
      // here.
      if ((Style() & ES_NUMBER) && (ch < '0' || ch > '9')) {
        MessageBeep(MB_OK);
        return;
      }
      // An OEM-converting edit keeps only what the OEM code page can hold.
      const char c = (Style() & ES_OEMCONVERT) ? AnsiOemRoundTrip(static_cast<char>(ch)) : static_cast<char>(ch);
      s = InCase(AnsiString(1, c));
    } else {
      return;
    }
    auto [a, b] = Sel();
    if (a != b) FTyping = false;  // replacing a selection starts a new undo step
    // False means the window and this object are gone, so FTyping must not be set then.
    if (!ReplaceSel(s, true)) return;
    // Set after the replacement, so the first character of a run has taken its undo copy and the
    // following ones skip theirs.
    FTyping = true;  // the characters typed next belong to the same undo step
  }

  void VScroll(WORD code) {
    if (!Multi()) return;
    int n = VisibleLines();
    switch (code) {
      case SB_LINEUP: ScrollLines(-1); break;
      case SB_LINEDOWN: ScrollLines(1); break;
      case SB_PAGEUP: ScrollLines(-n); break;
      case SB_PAGEDOWN: ScrollLines(n); break;
      // The whole line count is more than can be scrolled; ScrollLines cuts it to the first or
      // last possible top line.
      case SB_TOP: ScrollLines(-LineCount()); break;
      case SB_BOTTOM: ScrollLines(LineCount()); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: {
        SCROLLINFO si;
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(Wnd, SB_VERT, &si);
        ScrollLines(si.nTrackPos - FTopLine);
        break;
      }
    }
  }

  void HScroll(WORD code) {
    RECT fr = FormatRect();
    int page = std::max<int>(1, fr.right - fr.left);
    int step = AveCharWidth();
    switch (code) {
      case SB_LINELEFT: ScrollX(-step); break;
      case SB_LINERIGHT: ScrollX(step); break;
      case SB_PAGELEFT: ScrollX(-page); break;
      case SB_PAGERIGHT: ScrollX(page); break;
      case SB_LEFT: ScrollX(-FXOffset); break;
      case SB_RIGHT: ScrollX(FLayout.MaxWidth()); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: {
        SCROLLINFO si;
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(Wnd, SB_HORZ, &si);
        ScrollX(si.nTrackPos - FXOffset);
        break;
      }
    }
  }

  void ScrollLines(int delta) {
    int top = std::clamp(FTopLine + delta, 0, std::max(0, LineCount() - VisibleLines()));
    // A scroll that hits the end already reached neither redraws nor tells the parent. The caret
    // keeps its place in the text and may be left outside the view.
    if (top == FTopLine) return;
    FTopLine = top;
    UpdateScrollBars();
    AfterMove();
    Command(EN_VSCROLL);
  }

  void ScrollX(int delta) {
    if (Wraps()) return;
    RECT fr = FormatRect();
    // The extra pixel is for the caret behind the widest line: at the largest offset it stands on
    // the last pixel of the rectangle.
    int maxOffset = std::max(0, FLayout.MaxWidth() + 1 - static_cast<int>(fr.right - fr.left));
    int x = std::clamp(FXOffset + delta, 0, maxOffset);
    if (x == FXOffset) return;
    FXOffset = x;
    UpdateScrollBars();
    AfterMove();
    Command(EN_HSCROLL);
  }

  void Paint() {
    const TPaintDC paint(Wnd);
    HDC dc = paint.DC();
    bool plain = ReadOnly() || !IsWindowEnabled(Wnd);
    HBRUSH back = CtlColor(dc, plain ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, plain ? COLOR_BTNFACE : COLOR_WINDOW);
    // Set after the parent was asked for its colours, so a disabled edit is grey whatever the
    // parent chose. The colour is then read back, because each run of text sets its own.
    if (!IsWindowEnabled(Wnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    COLORREF textColor = GetTextColor(dc);
    RECT client;
    GetClientRect(Wnd, &client);
    FillRect(dc, &client, back);
    const TSelectObject font(dc, UseFont());
    RECT fr = FormatRect();
    // Saves the DC so that the clipping to the margins, the background mode and the text colours
    // are undone together at the end.
    SaveDC(dc);
    IntersectClipRect(dc, fr.left, client.top, fr.right, client.bottom);
    SetBkMode(dc, TRANSPARENT);
    auto [a, b] = Sel();
    bool showSel = a != b && (FFocus || (Style() & ES_NOHIDESEL));
    // One line more than fit whole, for the one cut off by the bottom edge.
    int last = std::min(LineCount(), FTopLine + VisibleLines() + 1);
    std::vector<int> ends;
    for (int i = std::max(0, FTopLine); i < last; ++i) {
      const TEditLine& l = FLayout[i];
      // The line measured once; only its characters within the format rectangle are drawn (one more
      // on each side for a glyph reaching past its advance).
      Ends(dc, l.Start, l.Length, ends);
      TLineRun run{l.Start, fr.left + AlignOffset(dc, l, ends) - FXOffset, fr.top + (i - FTopLine) * FLineHeight, ends};
      // Counts the characters that end at or left of the visible edge. With ends {10, 20, 30} and
      // the edge 15 pixels into the line, the result is 1, and drawing starts one earlier, at 0.
      const auto from = static_cast<int>(std::upper_bound(ends.begin(), ends.end(), fr.left - run.X0) - ends.begin());
      const auto to = static_cast<int>(std::lower_bound(ends.begin(), ends.end(), fr.right - run.X0) - ends.begin()) + 1;
      run.First = std::max(0, from - 1);
      run.Last = std::min(l.Length, to + 1);
      // The selection is cut to this line in offsets from its start: 5 to 12 on a line that starts
      // at 8 gives 0 to 4. With nothing to show both ends are the line's length, so the first
      // DrawRun paints the whole line and the last one nothing.
      int s0 = showSel ? std::clamp(a - l.Start, 0, l.Length) : l.Length;
      int s1 = showSel ? std::clamp(b - l.Start, 0, l.Length) : l.Length;
      DrawRun(dc, run, 0, s0, textColor);
      if (s1 > s0) {
        RECT hl{run.X0 + run.At(s0), run.Y, run.X0 + run.At(s1), run.Y + FLineHeight};
        FillRect(dc, &hl, GetSysColorBrush(COLOR_HIGHLIGHT));
        DrawRun(dc, run, s0, s1, GetSysColor(COLOR_HIGHLIGHTTEXT));
      }
      DrawRun(dc, run, s1, l.Length, textColor);
    }
    RestoreDC(dc, -1);
  }

  // A line being painted: where it starts and is drawn, its prefix widths, the characters shown.
  struct TLineRun {
    int Start = 0, X0 = 0, Y = 0;
    // Refers to the vector that Paint fills anew for each line, so a run is valid only until the
    // next line is measured.
    const std::vector<int>& Ends;
    int First = 0, Last = 0;
    // The distance from the line's start to the edge behind its first k characters. The widths
    // begin with that of one character, so 0 is answered apart.
    int At(int k) const { return k <= 0 ? 0 : Ends[static_cast<std::size_t>(k - 1)]; }
  };

  void DrawRun(HDC dc, const TLineRun& run, int from, int to, COLORREF color) {
    // Cuts the part to the characters in view, so a very long line costs only what is seen of it;
    // a part wholly outside draws nothing.
    from = std::max(from, run.First);
    to = std::min(to, run.Last);
    if (to <= from) return;
    SetTextColor(dc, color);
    int x = run.X0 + run.At(from);
    if (Multi()) {
      // Tab stops count from the line's start, which may lie left of the first character drawn.
      TabbedTextOutA(dc, x, run.Y, FText.data() + run.Start + from, to - from, TabCount(), TabData(), run.X0);
    } else {
      TextOut(dc, x, run.Y, Shown(run.Start + from), to - from);
    }
  }

  AnsiString FText, FMask, FUndoText;
  TEditLines FLayout;
  int FAnchor = 0, FCaret = 0;
  int FUndoAnchor = 0, FUndoCaret = 0;
  // FTyping is true while typed characters still belong to the undo copy already taken; moving the
  // caret or another kind of edit clears it.
  bool FCanUndo = false, FModified = false, FTyping = false;
  bool FFocus = false, FTracking = false;
  char FPassword = 0;
  int FLimit = 30000;
  int FLeftMargin = 1, FRightMargin = 1;
  std::vector<INT> FTabStops;  // pixels; empty: every eight average characters
  int FLineHeight = 1;
  // The first is the index of the line at the top of the view, the second a distance in pixels,
  // which stays 0 while the text wraps.
  int FTopLine = 0, FXOffset = 0;
};

}  // namespace

// Without CS_DBLCLKS the second press of a double click would arrive as an ordinary one, and words
// could not be selected that way.
void RegisterEdit() { RegisterControlClass(WC_EDIT, ControlWndProc<TEditCtl>, CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM); }

}  // namespace ui_controls
