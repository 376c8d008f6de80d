/*
 * Shows hint text in a topmost popup that doesn't take the focus. CalcHintRect measures the text,
 * ActivateHint shifts a rectangle onto the screen and shows the window there, Paint draws it, and
 * ReleaseHandle destroys the window.
 */
#include "platform/forms/Forms.h"

DEFINE_METACLASS(THintWindow)

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  FVisible = false;
  SetColor(clInfoBk);
  Font()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style = WS_POPUP | WS_BORDER;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  Params.WndParent = nullptr;
}

TRect THintWindow::CalcHintRect(int MaxWidth, const AnsiString& AHint) {
  TRect r = Rect(0, 0, MaxWidth, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  // DT_CALCRECT only measures, wrapping at MaxWidth and updating r. The wrap and prefix flags must
  // match those in Paint, or the text won't fit the window.
  DrawTextA(dc, AHint.c_str(), static_cast<int>(AHint.size()), &r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteDC(dc);
  // The border and two pixels each side: descenders stay clear of the frame.
  r.right += 6;
  r.bottom += 6;
  return r;
}

void THintWindow::ActivateHint(TRect Rect, const AnsiString& AHint) {
  SetCaption(AHint);
  // Kept on the screen.
  const int sw = Screen != nullptr ? Screen->Width() : 1280, sh = Screen != nullptr ? Screen->Height() : 1024;
  const int w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  if (Rect.right > sw) Rect.left = sw - w;
  if (Rect.bottom > sh) Rect.top = sh - h;
  // Runs after the right and bottom limits so an oversized hint keeps its top left corner visible:
  // 1300 wide on a 1280 screen gives -20, then 0.
  if (Rect.left < 0) Rect.left = 0;
  if (Rect.top < 0) Rect.top = 0;
  SetBounds(Rect.left, Rect.top, w, h);
  HandleNeeded();
  SetWindowPos(WindowHandle(), HWND_TOPMOST, Rect.left, Rect.top, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  FVisible = true;
  Invalidate();
}

void THintWindow::ReleaseHandle() {
  FVisible = false;
  DestroyHandle();
}

void THintWindow::Paint() {
  TRect r = GetClientRect();
  // Also turns the brush solid again after an earlier Paint left it at bsClear, so this must
  // precede the fill.
  Canvas()->Brush()->SetColor(GetColor());
  Canvas()->FillRect(r);
  r.left += 2;
  r.top += 2;
  Canvas()->Font()->Assign(Font());
  Canvas()->Brush()->SetStyle(bsClear);
  HDC dc = Canvas()->Handle();
  DrawTextA(dc, Caption().c_str(), static_cast<int>(Caption().size()), &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}
