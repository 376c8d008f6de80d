// Windows that come and go (menus, message boxes, dialogs) leave nothing behind on the X server:
// xrestop, the server's own count of each client's resources, finds the program's as they were.
#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>
#include <sstream>
#include <string>

#include "SdlTestLoop.h"
#include "support/XInput.h"

namespace {

LRESULT ResourcesProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

// The resources this program's connection holds on the X server, by kind, one "kind : count" a
// line, as xrestop reports them (its "unknowns" are the kinds it does not name, colormaps among
// them); empty when it lists no client of this process.
std::string ServerResources() {
  const std::string report = XToolOutput("xrestop -b -m 1");
  std::smatch m;
  if (!std::regex_search(report, m, std::regex("PID: *" + std::to_string(getpid()) + " *\\)"))) return "";
  std::string counts;
  std::istringstream lines(report.substr(static_cast<std::size_t>(m.position(0))));
  std::string line;
  std::getline(lines, line);
  // The counts end with the bytes they take, which the server rounds.
  while (std::getline(lines, line) && line.find("bytes") == std::string::npos) counts += line + "\n";
  return counts;
}

using SdlWindowResources = SdlOnXvfbTest;

TEST_F(SdlWindowResources, AWindowThatGoesLeavesNothingOnTheServer) {
  RequireTools({"xrestop"});
  StartHost(ResourcesProc, "SdlResources");
  // The program's own window names its process to xrestop.
  HWND main = CreateWindowEx(0, "SdlResources", "main", WS_POPUP, 100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(main, SW_SHOW);
  EXPECT_TRUE(PumpUntil(QueueIdle));
  const std::string before = ServerResources();
  ASSERT_NE(before, "") << "xrestop lists no client of this process";
  for (int i = 0; i < 5; ++i) {
    // A menu: a popup that takes no activation; a box: an ordinary top-level window.
    const DWORD ex = i % 2 == 0 ? WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW : 0;
    HWND shown = CreateWindowEx(ex, "SdlResources", "shown", WS_POPUP, 150, 150, 120, 80, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(shown, SW_SHOW);
    EXPECT_TRUE(PumpUntil(QueueIdle));
    DestroyWindow(shown);
    EXPECT_TRUE(PumpUntil(QueueIdle));
  }
  // The X server frees what a window held once it has the requests that free it.
  EXPECT_TRUE(PumpUntil([&] { return ServerResources() == before; }));
  EXPECT_EQ(ServerResources(), before);
  DestroyWindow(main);
}

}  // namespace
