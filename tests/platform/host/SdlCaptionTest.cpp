// The window's own caption on a real desktop (no window manager): a double click on it maximizes
// the window to the screen, and a second one gives it back its place and size, as on the desktop.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "SdlTestLoop.h"
#include "support/XInput.h"

namespace {

// The X window's place and size as xdotool reads them: "x y width height".
std::string XGeometry(const std::string& Title) {
  const std::string out = XDoToolOutput("search --name '^" + Title + "$' getwindowgeometry --shell | tr '\\n' ' '");
  std::istringstream in(out);
  std::string field, x, y, w, h;
  while (in >> field) {
    const auto eq = field.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = field.substr(0, eq), value = field.substr(eq + 1);
    if (key == "X") x = value;
    if (key == "Y") y = value;
    if (key == "WIDTH") w = value;
    if (key == "HEIGHT") h = value;
  }
  return x + " " + y + " " + w + " " + h;
}

using SdlCaption = SdlOnXvfbTest;

TEST_F(SdlCaption, DoubleClickOnTheCaptionMaximizesAndRestores) {
  RequireTools({"xdotool"});
  StartHost(DefWindowProc, "SdlCaption");
  HWND w = CreateWindowEx(0, "SdlCaption", "captioned", WS_OVERLAPPEDWINDOW, 100, 120, 300, 200, nullptr, nullptr,
                          nullptr, nullptr);
  ShowWindow(w, SW_SHOW);
  ASSERT_TRUE(PumpUntil([] { return XGeometry("captioned") == "100 120 300 200"; })) << XGeometry("captioned");
  // The middle of the caption, well away from its buttons.
  RECT r;
  GetWindowRect(w, &r);
  const int x = (r.left + r.right) / 2 - 40, y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  ASSERT_TRUE(XDoTool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click --repeat 2 --delay 80 1"));
  EXPECT_TRUE(PumpUntil([&] { return IsZoomed(w) != FALSE; }));
  // The whole screen, the frame just beyond its edges, as the desktop maximizes.
  GetWindowRect(w, &r);
  EXPECT_TRUE(r.left <= 0 && r.top <= 0 && r.right >= 1280 && r.bottom >= 1024);
  const std::string zoomed = std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                             std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top);
  EXPECT_TRUE(PumpUntil([&] { return XGeometry("captioned") == zoomed; })) << XGeometry("captioned");

  const int y2 = r.top + GetSystemMetrics(SM_CYCAPTION) / 2;
  ASSERT_TRUE(XDoTool("mousemove 400 " + std::to_string(y2) + " click --repeat 2 --delay 80 1"));
  EXPECT_TRUE(PumpUntil([&] { return IsZoomed(w) == FALSE; }));
  EXPECT_TRUE(PumpUntil([] { return XGeometry("captioned") == "100 120 300 200"; })) << XGeometry("captioned");
  DestroyWindow(w);
}

}  // namespace
