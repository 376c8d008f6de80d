// The icons of the message boxes: the system's standard icons at 32 by 32.
#include "platform/forms/Dialogs.h"
#include "platform/ui/SystemIcons.h"

void DrawMessageIcon(HDC DC, int X, int Y, UINT Icon) {
  switch (Icon & MB_ICONMASK) {
    case MB_ICONHAND: DrawSystemIcon(DC, X, Y, 32, 32, IDI_HAND); break;
    case MB_ICONEXCLAMATION: DrawSystemIcon(DC, X, Y, 32, 32, IDI_EXCLAMATION); break;
    case MB_ICONASTERISK: DrawSystemIcon(DC, X, Y, 32, 32, IDI_ASTERISK); break;
    case MB_ICONQUESTION: DrawSystemIcon(DC, X, Y, 32, 32, IDI_QUESTION); break;
    default: break;
  }
}
