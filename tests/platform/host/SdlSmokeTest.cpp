// A real SDL2 window under a private Xvfb server: it is shown, clicked through SDL's event queue,
// and its pixels are read back from the X server by ImageMagick's import; what it copies reaches
// xclip.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/DibFiles.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/WinUser.h"
#include "support/Tools.h"
#include "support/XInput.h"
#include "support/Xvfb.h"
#include "SdlTestLoop.h"

namespace {

// The colour of one screen pixel as the X server has it.
bool ScreenPixel(const std::string& display, int x, int y, int& r, int& g, int& b) {
  const std::vector<unsigned char> px = XScreenRGB(display, x, y, 1, 1);
  if (px.size() != 3) return false;
  r = px[0], g = px[1], b = px[2];
  return true;
}

int gClicks = 0;
std::vector<WPARAM> gSdlSmokeChars;
LRESULT SmokeProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_CHAR) gSdlSmokeChars.push_back(wp);
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT r;
    GetClientRect(w, &r);
    HBRUSH brush = CreateSolidBrush(gClicks ? RGB(0, 0, 255) : RGB(255, 0, 0));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    EndPaint(w, &ps);
    return 0;
  }
  if (m == WM_LBUTTONDOWN && GET_X_LPARAM(lp) == 40 && GET_Y_LPARAM(lp) == 30) {
    ++gClicks;
    InvalidateRect(w, nullptr, TRUE);
    return 0;
  }
  return DefWindowProc(w, m, wp, lp);
}

TEST(SdlSmoke, RealWindowClickedAndReadBack) {
  RequireTools({"Xvfb", "import"});
  TXvfb server;
  if (server.Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
  setenv("DISPLAY", server.Display().c_str(), 1);
  auto host = CreateDesktopHost();
  ASSERT_TRUE(host);
  ASSERT_EQ(dynamic_cast<THeadlessHost*>(host.get()), nullptr) << "a display exists: SDL2 is chosen";
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);

  WNDCLASSEX wc;
  wc.lpfnWndProc = SmokeProc;
  wc.lpszClassName = "SdlSmoke";
  RegisterClassEx(&wc);
  HWND w = CreateWindowEx(0, "SdlSmoke", "Smoke", WS_POPUP | WS_VISIBLE, 100, 120, 200, 150, nullptr, nullptr,
                          nullptr, nullptr);
  ASSERT_TRUE(w);
  int r = 0, g = 0, b = 0;
  // The X server shows the window a little later: poll, with a generous limit.
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(server.Display(), 150, 170, r, g, b) && r == 255 && g == 0 && b == 0; },
            20000));
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);

  // A click at (40, 30) of the window, through SDL's own event queue.
  Uint32 id = FirstSdlWindowId();
  ASSERT_NE(id, 0u);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = id;
  e.motion.x = 40;
  e.motion.y = 30;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = id;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = 40;
  e.button.y = 30;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  SDL_PushEvent(&e);
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(server.Display(), 150, 170, r, g, b) && r == 0 && g == 0 && b == 255; },
            20000));
  EXPECT_EQ(gClicks, 1);
  {
    // The host copies its own pixels: no 3-D driver (software OpenGL) is loaded for that.
    std::ifstream maps("/proc/self/maps");
    std::string line, loaded;
    while (loaded.empty() && std::getline(maps, line))
      if (line.find("libGL") != std::string::npos || line.find("_dri.so") != std::string::npos ||
          line.find("libLLVM") != std::string::npos)
        loaded = line;
    EXPECT_EQ(loaded, "");
  }
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 255);

  // Typed text arrives in CP1251; keys without text are translated here.
  e = SDL_Event{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = id;
  std::strcpy(e.text.text, "\xD0\x94\xD0\xB0");  // "Да"
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = id;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_RETURN;
  SDL_PushEvent(&e);
  EXPECT_TRUE(PumpUntil([&] { return gSdlSmokeChars.size() >= 3; }, 20000));
  EXPECT_EQ(gSdlSmokeChars, (std::vector<WPARAM>{0xC4, 0xE0, 13}));

  // Text set on the clipboard reaches the desktop clipboard as UTF-8.
  ASSERT_TRUE(OpenClipboard(w));
  EmptyClipboard();
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 5);
  std::memcpy(GlobalLock(mem), "\xC4\xE0 ok", 5);  // "Да ok" without the terminator: the block is the text
  GlobalUnlock(mem);
  SetClipboardData(CF_TEXT, mem);
  CloseClipboard();
  char* utf8 = SDL_GetClipboardText();
  ASSERT_TRUE(utf8);
  EXPECT_STREQ(utf8, "\xD0\x94\xD0\xB0 ok");
  SDL_free(utf8);

  // A bitmap and a metafile on the clipboard reach other programs as images: a new user's xclip
  // lists the targets and reads bytes equal to ours.
  if (!MissingTools({"xclip"}).empty()) SkipOrFailUnderCI("xclip is missing");
  // A 3 x 2 24-bit DIB, bottom-up: red green blue / white black grey.
  std::vector<Byte> dib(40 + 2 * 12, 0);
  const Byte header[] = {40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0};
  std::memcpy(dib.data(), header, sizeof header);
  const Byte rows[2][9] = {{255, 255, 255, 0, 0, 0, 128, 128, 128}, {0, 0, 255, 0, 255, 0, 255, 0, 0}};
  std::memcpy(dib.data() + 40, rows[0], 9);
  std::memcpy(dib.data() + 52, rows[1], 9);
  std::vector<Byte> emf = {1, 0, 0, 0, 'E', 'M', 'F', '!', 9, 8, 7};
  ASSERT_TRUE(OpenClipboard(w));
  EmptyClipboard();
  for (auto [format, bytes] : {std::pair{CF_DIB, &dib}, std::pair{CF_ENHMETAFILE, &emf}}) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes->size());
    std::memcpy(GlobalLock(block), bytes->data(), bytes->size());
    GlobalUnlock(block);
    SetClipboardData(format, block);
  }
  CloseClipboard();
  const std::string xclip = "xclip -display " + server.Display() + " -selection clipboard -o -t ";
  const std::string targets = XToolOutput(xclip + "TARGETS");
  for (const char* t : {"TARGETS", "image/png", "image/bmp", "image/emf", "image/x-emf"})
    EXPECT_NE(targets.find(t), std::string::npos) << t << " in\n" << targets;
  auto bytesOf = [&](const char* type) {
    const std::string out = XToolOutput(xclip + type + " | od -An -v -tu1");
    std::vector<Byte> v;
    std::istringstream in(out);
    for (int x; in >> x;) v.push_back(Byte(x));
    return v;
  };
  EXPECT_EQ(bytesOf("image/emf"), emf);
  EXPECT_EQ(bytesOf("image/x-emf"), emf);
  EXPECT_EQ(bytesOf("image/bmp"), BmpFileOfDib(dib));
  EXPECT_EQ(bytesOf("image/png"), PngOfDib(dib));
  // The PNG holds the pixels, top row first, as an independent reader sees them.
  if (MissingTools({"convert"}).empty()) {
    const std::string txt = XToolOutput(xclip + "image/png | convert png:- -depth 8 txt:-");
    EXPECT_NE(txt.find("0,0: (255,0,0)"), std::string::npos) << txt;
    EXPECT_NE(txt.find("2,0: (0,0,255)"), std::string::npos) << txt;
    EXPECT_NE(txt.find("2,1: (128,128,128)"), std::string::npos) << txt;
  }
  DestroyWindow(w);
  host.reset();
}

TEST(DesktopImages, DibsWhoseSizesDoNotHoldTogetherGiveNoFile) {
  std::vector<Byte> dib(40 + 4, 0);
  const Byte header[] = {40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0};
  std::memcpy(dib.data(), header, sizeof header);
  EXPECT_EQ(BmpFileOfDib(dib).size(), 14 + dib.size());
  EXPECT_EQ(PngOfDib(dib).size() > 8, true);
  auto broken = dib;
  broken[8] = 200;  // 200 rows claimed, 1 there
  EXPECT_TRUE(BmpFileOfDib(broken).empty());
  EXPECT_TRUE(PngOfDib(broken).empty());
  broken = dib;
  broken[32] = 0, broken[33] = 1;  // 256 colours used by a 24-bit image's palette
  broken[14] = 8;
  EXPECT_TRUE(PngOfDib(broken).empty()) << "the palette runs past the data";
  EXPECT_TRUE(PngOfDib(std::vector<Byte>(12, 0)).empty());
}

}  // namespace
