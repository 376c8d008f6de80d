/*
 * Draws the string twice through one DC, the shifted highlight first so that the grey copy lies on
 * top, then restores the text colour.
 */
#include "platform/ui/DisabledText.h"

#include "platform/gdi/Gdi.h"

void DrawDisabledText(HDC dc, const AnsiString& text, RECT r, UINT format) {
  RECT shade = r;
  OffsetRect(&shade, 1, 1);
  const COLORREF old = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &shade, format);
  SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  SetTextColor(dc, old);
}
