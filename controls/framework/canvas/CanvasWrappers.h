#pragma once
// Thin wrappers over the platform's window and text calls for 8-bit strings: a count of -1 means the
// whole string, and a count past the end is cut to it so no call reads beyond the text.
#include "platform/forms/Controls.h"

// Invalidates R of the window, passing the erase flag through.
void uiInvalidateRect(HWND AWnd, const TRect& R, bool AEraseBackground);
// The bitmap's BITMAP record (all zero when the handle is not a bitmap).
BITMAP uiGetBitmapRecord(HBITMAP ABitmap);
bool uiGetTextExtentPoint32(HDC DC, const AnsiString& AText, Integer ACount, SIZE& ASize);
Integer uiDrawText(HDC DC, const AnsiString& AText, Integer ACount, TRect& R, UINT AFormat);
bool uiExtTextOut(HDC DC, Integer X, Integer Y, UINT AOptions, const TRect* R, const AnsiString& AText,
                  Integer ACount);
