// The caret: one per thread, drawn by inverting its rectangle in the owner's client area and
// blinking while shown.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/ui/DCScope.h"
#include "platform/ui/UiState.h"

using namespace ui_detail;

namespace {

// Inverting twice restores the pixels, so drawing and erasing are the same call and Shown tells
// which state is on the screen. Position and size must not change while Shown is true.
void Invert(TCaret& c) {
  TWnd* w = FromHandle(c.Wnd);
  if (!w) return;
  {
    const TWindowDC window(c.Wnd);
    HDC dc = window.DC();
    if (c.Bitmap) {
      const TMemoryDC mem(CreateCompatibleDC(dc));
      const TSelectObject hold(mem.get(), c.Bitmap);
      BitBlt(dc, c.Pos.x, c.Pos.y, c.Width, c.Height, mem.get(), 0, 0, SRCINVERT);
    } else {
      PatBlt(dc, c.Pos.x, c.Pos.y, c.Width, c.Height, DSTINVERT);
    }
  }
  c.Shown = !c.Shown;
}

void Erase(TCaret& c) {
  if (c.Shown) Invert(c);
}

}  // namespace

namespace ui_detail {

void CaretIdle(Int64 now) {
  TCaret& c = State().Caret;
  if (!c.Wnd || c.HideLevel > 0 || now < c.NextBlink) return;
  // Counted from now, not from the missed time, so a late call blinks once: due at 1000, called at
  // 1700 with an interval of 500, next at 2200.
  c.NextBlink = now + State().CaretBlink;
  Invert(c);
}

// -1 means that no blink is pending, with no caret or a hidden one.
Int64 CaretNextDue() {
  const TCaret& c = State().Caret;
  return c.Wnd && c.HideLevel == 0 ? c.NextBlink : -1;
}

void CaretWindowGoingAway(HWND wnd) {
  // Nothing is erased, as the window's pixels go with it.
  if (State().Caret.Wnd == wnd) State().Caret = TCaret{};
}

}  // namespace ui_detail

BOOL CreateCaret(HWND wnd, HBITMAP bitmap, int width, int height) {
  if (!FromHandle(wnd)) return FALSE;
  DestroyCaret();
  TCaret& c = State().Caret;
  c.Wnd = wnd;
  c.Bitmap = bitmap == reinterpret_cast<HBITMAP>(1) ? nullptr : bitmap;  // 1: the grey caret, drawn solid here
  if (c.Bitmap) {
    BITMAP bm;
    GetObject(c.Bitmap, sizeof bm, &bm);
    width = bm.bmWidth;
    height = bm.bmHeight;
  }
  c.Width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  c.Height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
  c.HideLevel = 1;  // a new caret starts hidden
  return TRUE;
}

BOOL DestroyCaret() {
  TCaret& c = State().Caret;
  if (!c.Wnd) return FALSE;
  Erase(c);
  c = TCaret{};
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  TCaret& c = State().Caret;
  if (!c.Wnd) return FALSE;
  if (c.Pos.x == x && c.Pos.y == y) return TRUE;
  // Saved because Erase clears Shown. A caret that is not hidden is drawn at the new place at
  // once, even from its dark phase, and its blink starts anew.
  bool wasShown = c.Shown;
  Erase(c);
  c.Pos = POINT{x, y};
  if (wasShown || c.HideLevel == 0) {
    Invert(c);
    c.NextBlink = NowMs() + State().CaretBlink;
  }
  return TRUE;
}

BOOL GetCaretPos(POINT* pt) {
  TCaret& c = State().Caret;
  if (!pt || !c.Wnd) return FALSE;
  *pt = c.Pos;
  return TRUE;
}

BOOL ShowCaret(HWND wnd) {
  TCaret& c = State().Caret;
  if (!c.Wnd || (wnd && wnd != c.Wnd) || c.HideLevel == 0) return FALSE;
  // Hides nest: a new caret is at 1, HideCaret makes it 2, and it then takes two ShowCaret calls
  // to draw it.
  if (--c.HideLevel == 0) {
    Invert(c);
    c.NextBlink = NowMs() + State().CaretBlink;
  }
  return TRUE;
}

BOOL HideCaret(HWND wnd) {
  TCaret& c = State().Caret;
  if (!c.Wnd || (wnd && wnd != c.Wnd)) return FALSE;
  if (c.HideLevel++ == 0) Erase(c);
  return TRUE;
}
