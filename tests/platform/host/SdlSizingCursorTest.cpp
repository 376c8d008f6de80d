// The pointer over a window's sizing corners shows a diagonal double arrow whose heads point into
// the corner and out of it, read back from the X server.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <string>

#include "platform/ui/WinUser.h"
#include "SdlTestLoop.h"
#include "support/XInput.h"

namespace {

LRESULT SizingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

// Black pixels of the X server's cursor in the four quadrants around its hot spot, leaving a band
// of 3 pixels each way out (the shaft crosses there).
struct TQuadrants {
  int NW = 0, NE = 0, SW = 0, SE = 0;
};

TQuadrants CursorQuadrants(Display* d) {
  TQuadrants q;
  XFixesCursorImage* img = XFixesGetCursorImage(d);
  if (!img) return q;
  for (int y = 0; y < img->height; ++y)
    for (int x = 0; x < img->width; ++x) {
      const unsigned long p = img->pixels[y * img->width + x];
      const bool black = (p >> 24) > 0x80 && (p & 0xFF) < 0x40 && ((p >> 8) & 0xFF) < 0x40 && ((p >> 16) & 0xFF) < 0x40;
      if (!black) continue;
      const int dx = x - img->xhot, dy = y - img->yhot;
      if (dx < -3 && dy < -3) ++q.NW;
      if (dx > 3 && dy < -3) ++q.NE;
      if (dx < -3 && dy > 3) ++q.SW;
      if (dx > 3 && dy > 3) ++q.SE;
    }
  XFree(img);
  return q;
}

using SdlSizingCursor = SdlOnXvfbTest;

TEST_F(SdlSizingCursor, DiagonalCornersShowDoubleArrowsAlongTheirDiagonal) {
  RequireTools({"xdotool"});
  StartHost(SizingProc, "SdlSizing");
  HWND w = CreateWindowEx(0, "SdlSizing", "sizing", WS_OVERLAPPEDWINDOW, 100, 100, 200, 150, nullptr, nullptr,
                          nullptr, nullptr);
  ShowWindow(w, SW_SHOW);
  EXPECT_TRUE(PumpUntil(QueueIdle));
  Display* d = XOpenDisplay(FServer.Display().c_str());
  ASSERT_TRUE(d);
  int event = 0, error = 0;
  ASSERT_TRUE(XFixesQueryExtension(d, &event, &error));
  RECT r;
  GetWindowRect(w, &r);
  const struct {
    const char* Corner;
    int X, Y;
    bool Nwse;
  } kCorners[] = {{"bottom-right", r.right - 2, r.bottom - 2, true}, {"top-left", r.left + 1, r.top + 1, true},
                  {"top-right", r.right - 2, r.top + 1, false}, {"bottom-left", r.left + 1, r.bottom - 2, false}};
  for (const auto& c : kCorners) {
    SCOPED_TRACE(c.Corner);
    ASSERT_TRUE(XDoTool("mousemove " + std::to_string(c.X) + " " + std::to_string(c.Y)));
    // The X server shows the shape a moment after the program has taken in the move.
    TQuadrants q;
    int along = 0, across = 0;
    EXPECT_TRUE(PumpUntil([&] {
      q = CursorQuadrants(d);
      along = c.Nwse ? std::min(q.NW, q.SE) : std::min(q.NE, q.SW);
      across = c.Nwse ? q.NE + q.SW : q.NW + q.SE;
      return along > 10 && across == 0;
    }));
    EXPECT_GT(along, 10);  // a head at each end of the diagonal
    EXPECT_EQ(across, 0);
  }
  XCloseDisplay(d);
  DestroyWindow(w);
}

}  // namespace
