/*
 * Passes strings, rectangles and bitmap handles on to the platform's window and GDI calls, with
 * the three text wrappers sharing one length helper.
 */
#include "controls/framework/canvas/CanvasWrappers.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/ui/WinUser.h"

namespace {
// Every negative count means the whole string: for 5 bytes, -1 and 9 both give 5, while 3 stays 3.
Integer TextCount(const AnsiString& AText, Integer ACount) {
  const auto length = static_cast<Integer>(AText.size());
  return ACount < 0 || ACount > length ? length : ACount;
}
}  // namespace

void uiInvalidateRect(HWND AWnd, const TRect& R, bool AEraseBackground) { InvalidateRect(AWnd, &R, AEraseBackground); }

BITMAP uiGetBitmapRecord(HBITMAP ABitmap) {
  BITMAP b{};
  // A result of another size means no complete BITMAP was written, so the record is zeroed again.
  if (GetObject(ABitmap, sizeof b, &b) != static_cast<int>(sizeof b)) b = BITMAP{};
  return b;
}

bool uiGetTextExtentPoint32(HDC DC, const AnsiString& AText, Integer ACount, SIZE& ASize) {
  return GetTextExtentPoint32(DC, AText.c_str(), TextCount(AText, ACount), &ASize) != FALSE;
}

Integer uiDrawText(HDC DC, const AnsiString& AText, Integer ACount, TRect& R, UINT AFormat) {
  return DrawText(DC, AText.c_str(), TextCount(AText, ACount), &R, AFormat);
}

bool uiExtTextOut(HDC DC, Integer X, Integer Y, UINT AOptions, const TRect* R, const AnsiString& AText,
                  Integer ACount) {
  return ExtTextOut(DC, X, Y, AOptions, R, AText.c_str(), static_cast<UINT>(TextCount(AText, ACount)), nullptr) !=
         FALSE;
}
