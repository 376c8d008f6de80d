#pragma once
// The system's standard icons, drawn with pens and brushes rather than stored, so that they come
// out whole at any size. The message boxes draw them at 32 by 32.
#include "platform/gdi/Gdi.h"

constexpr int IDI_APPLICATION = 32512;
constexpr int IDI_HAND = 32513;
constexpr int IDI_QUESTION = 32514;
constexpr int IDI_EXCLAMATION = 32515;
constexpr int IDI_ASTERISK = 32516;
constexpr int IDI_ERROR = IDI_HAND;
constexpr int IDI_WARNING = IDI_EXCLAMATION;
constexpr int IDI_INFORMATION = IDI_ASTERISK;

// The number of the standard icon called Name ("IDI_HAND", "IDI_ERROR" ... or "#32513"); 0 when
// no standard icon has that name.
int SystemIconId(const char* Name);
// Draws standard icon Id into the Width x Height box at X, Y over what is there. FALSE, with
// nothing drawn, for an unknown icon or an empty box.
BOOL DrawSystemIcon(HDC DC, int X, int Y, int Width, int Height, int Id);
