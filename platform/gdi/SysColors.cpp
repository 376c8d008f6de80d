// The fixed classic system-colour table, the same on every machine, and one brush per colour.
#include <array>
#include <mutex>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"

namespace {

constexpr int kColors = COLOR_MENUBAR + 1;

constexpr std::array<COLORREF, kColors> kTable = {
    RGB(212, 208, 200),  // scroll bar
    RGB(58, 110, 165),   // desktop
    RGB(10, 36, 106),    // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(212, 208, 200),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(212, 208, 200),  // active border
    RGB(212, 208, 200),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(10, 36, 106),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(212, 208, 200),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(212, 208, 200),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(64, 64, 64),     // 3D dark shadow
    RGB(212, 208, 200),  // 3D light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
    RGB(181, 181, 181),  // (unused slot)
    RGB(0, 0, 128),      // hot-tracked item
    RGB(166, 202, 240),  // active caption gradient
    RGB(192, 192, 192),  // inactive caption gradient
    RGB(10, 36, 106),    // menu highlight
    RGB(212, 208, 200),  // menu bar
};

}  // namespace

DWORD GetSysColor(int index) {
  if (index < 0 || index >= kColors) return 0;
  return kTable[size_t(index)];
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= kColors) return nullptr;
  static std::once_flag once;
  static std::array<HBRUSH, kColors> brushes{};
  std::call_once(once, [] {
    for (int i = 0; i < kColors; ++i) {
      brushes[size_t(i)] = CreateSolidBrush(kTable[size_t(i)]);
      gdi::Lookup(brushes[size_t(i)])->stock = true;  // shared: DeleteObject leaves it alone
    }
  });
  return brushes[size_t(index)];
}
