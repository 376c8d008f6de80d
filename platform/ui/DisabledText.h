#pragma once
// Text of a disabled button, check box or menu item in the classic look: embossed, a highlight copy
// one pixel down and right under the grey text. The DC's background mode should be transparent.
#include "platform/ui/WinUser.h"

void DrawDisabledText(HDC dc, const AnsiString& text, RECT r, UINT format);
