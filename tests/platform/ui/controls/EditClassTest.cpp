// Edits: typing, selecting by keys and mouse, clipboard, undo, limits, password and multi-line
// scrolling, as a user drives them.
#include "ControlTestSupport.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/rtl/Numbers.h"

namespace {

class EditTest : public ControlTest {
 protected:
  HWND MakeEdit(const char* text, DWORD style = ES_AUTOHSCROLL, int cx = 200, int cy = 21) {
    HWND e = Child(WC_EDIT, text, WS_TABSTOP | style, 10, 10, cx, cy, 5, WS_EX_CLIENTEDGE);
    SetFocus(e);
    Host().ProcessMessages();
    Log().clear();
    return e;
  }
  static std::pair<int, int> SelOf(HWND e) {
    DWORD a = 0, b = 0;
    SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {static_cast<int>(a), static_cast<int>(b)};
  }
};

TEST_F(EditTest, TypingSelectingAndPasting) {
  HWND e = MakeEdit("");
  Type("hello world");
  EXPECT_EQ(TextOf(e), "hello world");
  EXPECT_EQ(CountCommand(5, EN_CHANGE), 11);
  PressWith(VK_SHIFT, VK_HOME);
  EXPECT_EQ(SelOf(e), std::make_pair(0, 11));
  Press(VK_HOME);
  PressWith(VK_CONTROL, VK_RIGHT);  // over "hello "
  Host().KeyDown(VK_SHIFT);
  for (int i = 0; i < 5; ++i) Host().PressKey(VK_RIGHT);
  Host().KeyUp(VK_SHIFT);
  Host().ProcessMessages();
  EXPECT_EQ(SelOf(e), std::make_pair(6, 11));
  PressWith(VK_CONTROL, 'C');  // Ctrl+C arrives as character 3
  Press(VK_HOME);
  PressWith(VK_CONTROL, 'V');
  EXPECT_EQ(TextOf(e), "worldhello world");
  EXPECT_EQ(SelOf(e), std::make_pair(5, 5));
  Press(VK_BACK);
  Press(VK_DELETE);
  EXPECT_EQ(TextOf(e), "worlello world");
  // Typed text replaces the selection; one undo takes the whole run of typing back.
  PressWith(VK_CONTROL, 'A');
  EXPECT_EQ(SelOf(e), std::make_pair(0, 14));
  Type("abc");
  EXPECT_EQ(TextOf(e), "abc");
  EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
  PressWith(VK_CONTROL, 'Z');
  EXPECT_EQ(TextOf(e), "worlello world");
  SendMessage(e, EM_UNDO, 0, 0);  // undo of the undo
  EXPECT_EQ(TextOf(e), "abc");
}

TEST_F(EditTest, MouseSelectsByDragAndWord) {
  HWND e = MakeEdit("alpha beta gamma");
  LRESULT p0 = SendMessage(e, EM_POSFROMCHAR, 6, 0), p1 = SendMessage(e, EM_POSFROMCHAR, 10, 0);
  int y = 5;
  POINT a = ScreenOf(e, LOWORD(static_cast<DWORD>(p0)) + 1, y), b = ScreenOf(e, LOWORD(static_cast<DWORD>(p1)) + 1, y);
  Host().MouseDown(a.x, a.y);
  Host().MoveMouse(b.x, b.y);
  Host().MouseUp(b.x, b.y);
  Host().ProcessMessages();
  EXPECT_EQ(SelOf(e), std::make_pair(6, 10));
  SendMessage(e, WM_CUT, 0, 0);
  EXPECT_EQ(TextOf(e), "alpha  gamma");
  // The selection is painted in the highlight colour.
  SendMessage(e, EM_SETSEL, 0, 5);
  int x = LOWORD(static_cast<DWORD>(SendMessage(e, EM_POSFROMCHAR, 2, 0)));
  EXPECT_EQ(PixelOf(e, x, 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(PixelOf(e, 195, 2), GetSysColor(COLOR_WINDOW));
}

TEST_F(EditTest, LimitReadOnlyNumberAndPassword) {
  HWND e = MakeEdit("");
  SendMessage(e, EM_LIMITTEXT, 4, 0);
  Type("123456");
  EXPECT_EQ(TextOf(e), "1234");
  EXPECT_GE(CountCommand(5, EN_MAXTEXT), 1);
  // A text set by the program is not cut to the limit.
  SetWindowText(e, "1234567");
  EXPECT_EQ(TextOf(e), "1234567");
  SetWindowText(e, "1234");
  SendMessage(e, EM_SETREADONLY, TRUE, 0);
  Type("x");
  Press(VK_BACK);
  EXPECT_EQ(TextOf(e), "1234");
  EXPECT_TRUE(GetWindowLongPtr(e, GWL_STYLE) & ES_READONLY);

  HWND n = MakeEdit("", ES_NUMBER);
  Type("4a2");
  EXPECT_EQ(TextOf(n), "42");

  HWND p = MakeEdit("", ES_PASSWORD);
  EXPECT_EQ(SendMessage(p, EM_GETPASSWORDCHAR, 0, 0), '*');
  Type("WWWW");
  EXPECT_EQ(TextOf(p), "WWWW");
  // Each character shows as an asterisk: narrower than a W.
  int wStar = LOWORD(static_cast<DWORD>(SendMessage(p, EM_POSFROMCHAR, 4, 0)));
  SendMessage(p, EM_SETPASSWORDCHAR, 0, 0);
  int wText = LOWORD(static_cast<DWORD>(SendMessage(p, EM_POSFROMCHAR, 4, 0)));
  EXPECT_LT(wStar, wText);
  SendMessage(p, EM_SETPASSWORDCHAR, '*', 0);
  SendMessage(p, EM_SETSEL, 0, -1);
  SendMessage(p, WM_COPY, 0, 0);  // a password never reaches the clipboard
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE h = GetClipboardData(CF_TEXT);
  std::string clip = h ? static_cast<const char*>(GlobalLock(static_cast<HGLOBAL>(h))) : "";
  if (h) GlobalUnlock(static_cast<HGLOBAL>(h));
  CloseClipboard();
  EXPECT_NE(clip, "WWWW");
}

// What is typed and what is pasted take the edit's letter case, Cyrillic letters of code page 1251
// too.
TEST_F(EditTest, UpperAndLowerCaseEditsConvertTypedAndPastedText) {
  struct TCase {
    DWORD Style;
    const char* Typed;  // then a paste of "Grain \xE7\xE5\xF0\xED\xEE" ("Grain зерно")
    const char* Expected;
  };
  const TCase cases[] = {
      {ES_UPPERCASE, "Ab1 \xB8\xE6", "AB1 \xA8\xC6GRAIN \xC7\xC5\xD0\xCD\xCE"},
      {ES_LOWERCASE, "Ab1 \xA8\xC6", "ab1 \xB8\xE6grain \xE7\xE5\xF0\xED\xEE"},
      {0, "Ab1 \xA8\xE6", "Ab1 \xA8\xE6Grain \xE7\xE5\xF0\xED\xEE"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    HWND e = MakeEdit("", ES_AUTOHSCROLL | c.Style);
    Type(c.Typed);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const char clip[] = "Grain \xE7\xE5\xF0\xED\xEE";
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sizeof clip);
    std::memcpy(GlobalLock(mem), clip, sizeof clip);
    GlobalUnlock(mem);
    SetClipboardData(CF_TEXT, mem);
    CloseClipboard();
    PressWith(VK_CONTROL, 'V');
    EXPECT_EQ(TextOf(e), c.Expected);
    DestroyWindow(e);
  }
}

TEST_F(EditTest, MarginsMoveTheTextAndSingleLineScrollsToTheCaret) {
  HWND e = MakeEdit("abc", ES_AUTOHSCROLL, 60);
  int x0 = LOWORD(static_cast<DWORD>(SendMessage(e, EM_POSFROMCHAR, 0, 0)));
  SendMessage(e, EM_SETMARGINS, EC_LEFTMARGIN, MAKELPARAM(10, 0));
  EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessage(e, EM_POSFROMCHAR, 0, 0))), x0 + 9);
  EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessage(e, EM_GETMARGINS, 0, 0))), 10);
  Press(VK_END);
  Type("defghijklmnopqrstuvwxyz");
  POINT caret;
  GetCaretPos(&caret);
  RECT c;
  GetClientRect(e, &c);
  EXPECT_LT(caret.x, c.right);  // scrolled so the caret stays in view
  EXPECT_LT(static_cast<SHORT>(LOWORD(static_cast<DWORD>(SendMessage(e, EM_POSFROMCHAR, 0, 0)))), 0);
  // A single-line edit keeps only the first line of what it is given.
  SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("12\r\n34"));
  EXPECT_EQ(TextOf(e).substr(26), "12");
}

TEST_F(EditTest, MultiLineLinesAndScrollBars) {
  HWND e = MakeEdit("", ES_MULTILINE | ES_AUTOHSCROLL | WS_VSCROLL | ES_WANTRETURN, 150, 80);
  std::string text;
  for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + (i < 19 ? "\r\n" : "");
  SetWindowText(e, text.c_str());
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 20);
  EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, text.find("line 7"), 0), 7);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 7, 0), static_cast<LRESULT>(text.find("line 7")));
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  // Clicking the down arrow of the bar scrolls a line; the page below the thumb a page.
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(e, OBJID_VSCROLL, &sbi));
  int bx = (sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2;
  Host().Click(bx, sbi.rcScrollBar.bottom - 4);
  Host().ProcessMessages();
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  EXPECT_EQ(GetScrollPos(e, SB_VERT), 1);
  Host().Click(bx, sbi.rcScrollBar.bottom - 20);
  Host().ProcessMessages();
  int top = static_cast<int>(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0));
  EXPECT_GT(top, 2);
  // The line at the top is the one drawn there: click on it puts the caret on that line.
  ClickAt(e, 3, 3);
  DWORD a = 0;
  SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), 0);
  EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, a, 0), top);
  // Ctrl+End goes to the end and scrolls it into view; Enter adds a line.
  PressWith(VK_CONTROL, VK_END);
  Press(VK_RETURN);
  Type("x");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 21);
  EXPECT_EQ(TextOf(e), text + "\r\nx");
  int first = static_cast<int>(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0));
  SendMessage(e, EM_SCROLL, SB_TOP, 0);
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  SendMessage(e, EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), first);
  EXPECT_EQ(GetScrollPos(e, SB_VERT), first);
}

// Tab stops in dialog units (a quarter of the average character width): one stop puts the text
// after a tab of every line in one column, none goes back to the default spacing.
TEST_F(EditTest, TabStopsLineUpTheColumns) {
  const std::string text = "a\tone\r\nmuch longer label\ttwo";
  HWND e = MakeEdit(text.c_str(), ES_MULTILINE | ES_AUTOHSCROLL | WS_HSCROLL, 300, 80);
  auto xOf = [&](const char* what) {
    return static_cast<int>(static_cast<SHORT>(LOWORD(static_cast<DWORD>(SendMessage(e, EM_POSFROMCHAR, text.find(what), 0)))));
  };
  const int x0 = xOf("a");
  TEXTMETRICA tm{};
  HDC dc = GetDC(e);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));  // the edit's without WM_SETFONT
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(e, dc);
  const int avg = std::max<int>(1, tm.tmAveCharWidth);
  // By default the stops fall every eight average characters, so the columns differ here.
  EXPECT_EQ(xOf("one"), x0 + 8 * avg);
  EXPECT_NE(xOf("two"), xOf("one"));

  const INT stop = 160;
  EXPECT_EQ(SendMessage(e, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop)), TRUE);
  EXPECT_EQ(xOf("one"), x0 + MulDiv(160, avg, 4));
  EXPECT_EQ(xOf("two"), xOf("one"));
  const INT stops[2] = {20, 120};
  EXPECT_EQ(SendMessage(e, EM_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops)), TRUE);
  EXPECT_EQ(xOf("one"), x0 + MulDiv(20, avg, 4));
  EXPECT_EQ(xOf("two"), x0 + MulDiv(120, avg, 4));
  EXPECT_EQ(SendMessage(e, EM_SETTABSTOPS, 1, 0), FALSE);
  EXPECT_EQ(SendMessage(e, EM_SETTABSTOPS, 0, 0), TRUE);
  EXPECT_EQ(xOf("one"), x0 + 8 * avg);
}

TEST_F(EditTest, MultiLineWrapsWordsAndMovesByLines) {
  HWND e = MakeEdit("", ES_MULTILINE, 80, 100);
  SetWindowText(e, "one two three four five six seven");
  int lines = static_cast<int>(SendMessage(e, EM_GETLINECOUNT, 0, 0));
  EXPECT_GT(lines, 1);
  for (int i = 1; i < lines; ++i) {  // every wrapped line starts a word
    int start = static_cast<int>(SendMessage(e, EM_LINEINDEX, i, 0));
    EXPECT_NE(TextOf(e)[static_cast<size_t>(start)], ' ');
    EXPECT_EQ(TextOf(e)[static_cast<size_t>(start - 1)], ' ');
  }
  SendMessage(e, EM_SETSEL, 0, 0);
  Press(VK_DOWN);
  DWORD a = 0;
  SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), 0);
  EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, a, 0), 1);
}

}  // namespace

namespace {

// The clipboard and undo keys reach a subclassing window as their messages, as the inner edit of
// the editors relies on: what it does not pass on does not happen.
std::vector<UINT> gSubclassed;
WNDPROC gEditProc = nullptr;
LRESULT SwallowingProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_CUT || msg == WM_COPY || msg == WM_PASTE || msg == WM_UNDO) {
    gSubclassed.push_back(msg);
    return 0;
  }
  return CallWindowProc(gEditProc, wnd, msg, w, l);
}

TEST_F(EditTest, ClipboardAndUndoKeysGoThroughTheirMessages) {
  HWND e = MakeEdit("grain");
  gSubclassed.clear();
  gEditProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SwallowingProc)));
  PressWith(VK_CONTROL, 'A');
  PressWith(VK_CONTROL, 'C');
  PressWith(VK_CONTROL, 'X');
  PressWith(VK_CONTROL, 'V');
  PressWith(VK_CONTROL, 'Z');
  PressWith(VK_SHIFT, VK_DELETE);
  PressWith(VK_CONTROL, VK_INSERT);
  PressWith(VK_SHIFT, VK_INSERT);
  EXPECT_EQ(gSubclassed, (std::vector<UINT>{WM_COPY, WM_CUT, WM_PASTE, WM_UNDO, WM_CUT, WM_COPY, WM_PASTE}));
  EXPECT_EQ(TextOf(e), "grain") << "the subclass swallowed them all";
  SetWindowLongPtr(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gEditProc));
}

}  // namespace
