// A colour-keyed window on the SDL host shows opaque: the key colour is drawn as it is.
#include "SdlTestLoop.h"
#include "platform/gdi/Gdi.h"

namespace {

LRESULT KeyedProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (PaintsRed(w, m)) return 0;
  return DefWindowProc(w, m, wp, lp);
}

using SdlColorKeyTest = SdlOnXvfbTest;

TEST_F(SdlColorKeyTest, AColourKeyedWindowShowsOpaque) {
  StartHost(KeyedProc, "SdlColorKey");
  HWND w = CreateWindowEx(WS_EX_LAYERED, "SdlColorKey", "Keyed", WS_POPUP, 100, 120, 200, 150, nullptr, nullptr,
                          nullptr, nullptr);
  ASSERT_TRUE(w);
  ASSERT_TRUE(SetLayeredWindowAttributes(w, RGB(255, 0, 0), 255, LWA_COLORKEY));
  ShowWindow(w, SW_SHOW);
  std::vector<unsigned char> px;
  EXPECT_TRUE(PumpUntil([&] { return (px = XScreenRGB(FServer.Display(), 150, 170, 1, 1)) == std::vector<unsigned char>{255, 0, 0}; },
            20000));
  EXPECT_EQ(px, (std::vector<unsigned char>{255, 0, 0}));
  DestroyWindow(w);
}

}  // namespace
