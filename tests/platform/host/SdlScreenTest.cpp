// On an X server of several screens every window of the program goes to the screen DISPLAY names
// (":N.1"), whatever its kind and place, is drawn there and takes keys and clicks there; the screen's
// size is that screen's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdlTestLoop.h"
#include "support/XInput.h"

namespace {

std::vector<WPARAM> gScreenChars;
std::vector<POINT> gScreenClicks;

LRESULT ScreenProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_CHAR) gScreenChars.push_back(wp);
  if (m == WM_LBUTTONDOWN) gScreenClicks.push_back(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
  if (PaintsRed(w, m)) return 0;
  return DefWindowProc(w, m, wp, lp);
}

// The titles of the windows the X server has on the screen `Display` names, as xwininfo lists them.
std::string WindowsOn(const std::string& Display) {
  return XToolOutput("xwininfo -display " + Display + " -root -tree | grep -o '\"[A-Za-z]*\"'");
}

bool RedAt(const std::string& Display, int X, int Y) {
  const std::vector<unsigned char> px = XScreenRGB(Display, X, Y, 1, 1);
  return px.size() == 3 && px[0] == 255 && px[1] == 0 && px[2] == 0;
}

struct TScreenCase {
  int Screen;
  int Width, Height;  // as Xvfb was told
};

TEST(SdlScreen, EveryWindowGoesToTheScreenDisplayNames) {
  RequireTools({"Xvfb", "xdotool", "xwininfo", "import"});
  // Screen 1 reaches past screen 0 on both sides: a window placed there is on screen 1 only.
  const std::vector<std::string> screens{"800x600x24", "1024x768x24"};
  WNDCLASSEX wc;
  wc.lpfnWndProc = ScreenProc;
  wc.lpszClassName = "SdlScreen";
  RegisterClassEx(&wc);
  for (const TScreenCase& c : {TScreenCase{1, 1024, 768}, TScreenCase{0, 800, 600}}) {
    SCOPED_TRACE("screen " + std::to_string(c.Screen));
    TXvfb server(screens);
    if (server.Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
    const std::string ours = server.Display() + "." + std::to_string(c.Screen);
    const std::string other = server.Display() + "." + std::to_string(1 - c.Screen);
    TDesktopHostScope scope(ours);
    auto host = CreateDesktopHost();
    ASSERT_TRUE(host);
    ASSERT_EQ(dynamic_cast<THeadlessHost*>(host.get()), nullptr) << "a display exists: SDL2 is chosen";
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.Width);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), c.Height);
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);

    // A form, a dialog it owns, a menu-like popup, and a window whose middle lies past screen 0's
    // corner.
    HWND form = CreateWindowEx(0, "SdlScreen", "Form", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150, nullptr, nullptr,
                               nullptr, nullptr);
    HWND dialog = CreateWindowEx(WS_EX_DLGMODALFRAME, "SdlScreen", "Dialog", WS_POPUP | WS_VISIBLE, 350, 100, 100,
                                 80, form, nullptr, nullptr, nullptr);
    HWND menu = CreateWindowEx(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "SdlScreen", "Menu",
                               WS_POPUP | WS_VISIBLE, 350, 250, 100, 80, form, nullptr, nullptr, nullptr);
    HWND corner = CreateWindowEx(WS_EX_TOOLWINDOW, "SdlScreen", "Corner", WS_POPUP | WS_VISIBLE, 760, 560, 120, 90,
                                 form, nullptr, nullptr, nullptr);
    ASSERT_TRUE(form && dialog && menu && corner);
    SetActiveWindow(form);
    std::string shown, strayed;
    EXPECT_TRUE(PumpUntil(
        [&] {
          shown = WindowsOn(ours);
          for (const char* t : {"\"Form\"", "\"Dialog\"", "\"Menu\"", "\"Corner\""})
            if (shown.find(t) == std::string::npos) return false;
          return true;
        },
        20000))
        << "windows on " << ours << ":\n" << shown;
    strayed = WindowsOn(other);
    for (const char* t : {"\"Form\"", "\"Dialog\"", "\"Menu\"", "\"Corner\""})
      EXPECT_EQ(strayed.find(t), std::string::npos) << t << " is on " << other << ":\n" << strayed;

    // Drawn on its screen, as X reads that screen back.
    EXPECT_TRUE(PumpUntil([&] { return RedAt(ours, 150, 200) && RedAt(ours, 780, 580); }, 20000))
        << "the form or the corner window is not drawn on " << ours;

    // A click and a key on that screen reach the form.
    gScreenChars.clear();
    gScreenClicks.clear();
    ASSERT_TRUE(XDoToolOn(ours, "mousemove --screen " + std::to_string(c.Screen) + " 140 130 click 1"));
    EXPECT_TRUE(PumpUntil([] { return !gScreenClicks.empty(); }, 20000)) << "no click came";
    if (!gScreenClicks.empty()) {
      EXPECT_EQ(gScreenClicks.front().x, 40);
      EXPECT_EQ(gScreenClicks.front().y, 30);
    }
    ASSERT_TRUE(XDoToolOn(ours, "key x"));
    EXPECT_TRUE(PumpUntil([] { return !gScreenChars.empty(); }, 20000)) << "no key came";
    EXPECT_EQ(gScreenChars, std::vector<WPARAM>{'x'});
    for (HWND w : {corner, menu, dialog, form}) DestroyWindow(w);
    host.reset();
  }
}

}  // namespace
