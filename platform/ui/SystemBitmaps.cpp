/*
 * Paints the predefined check box bitmap on request instead of loading a stored one. LoadBitmap
 * filters the request down to the one id it knows, and CheckBoxesBitmap draws the cells through a
 * temporary memory DC. Each successful call makes a new bitmap, which the caller must delete.
 */
#include <cstdint>

#include "platform/gdi/Gdi.h"
#include "platform/ui/WinUser.h"

namespace {
// DrawFrameControl draws its check boxes and radio buttons at most 13 pixels square.
constexpr int kCheckCell = 13;

HBITMAP CheckBoxesBitmap() {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 4 * kCheckCell, 3 * kCheckCell);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, 4 * kCheckCell, 3 * kCheckCell};
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &all, face);
  DeleteObject(face);
  static const UINT rows[3] = {DFCS_BUTTONCHECK, DFCS_BUTTONRADIO, DFCS_BUTTON3STATE};
  static const UINT columns[4] = {0, DFCS_CHECKED, DFCS_PUSHED, DFCS_PUSHED | DFCS_CHECKED};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column) {
      // Row 1, column 2 gives the cell 26, 13, 39, 26: a pushed, unchecked radio button.
      RECT cell{column * kCheckCell, row * kCheckCell, (column + 1) * kCheckCell, (row + 1) * kCheckCell};
      DrawFrameControl(dc, &cell, DFC_BUTTON, rows[row] | columns[column]);
    }
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}
}  // namespace

HBITMAP LoadBitmap(HINSTANCE instance, const char* name) {
  const auto id = reinterpret_cast<std::uintptr_t>(name);
  // Ids made with MAKEINTRESOURCE fit in 16 bits; a larger value is a real string pointer.
  if (instance != nullptr || id > 0xFFFF) return nullptr;
  if (id == static_cast<std::uintptr_t>(OBM_CHECKBOXES)) return CheckBoxesBitmap();
  return nullptr;
}
