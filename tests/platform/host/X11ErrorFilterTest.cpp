// An event sent to a window that has gone must not end the program; every other protocol error
// still reaches the handler that was there before.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

#include "platform/host/X11ErrorFilter.h"
#include "SdlTestLoop.h"

namespace {
constexpr int kMapWindow = 8;  // the request code of XMapWindow (the protocol header clashes with BOOL)
constexpr int kChangeWindowAttributes = 2;
constexpr int kChangeProperty = 18;
std::vector<int> gSeen;  // request codes that reached the earlier handler
int Record(Display*, XErrorEvent* E) {
  gSeen.push_back(E->request_code);
  return 0;
}

using X11ErrorFilter = SdlOnXvfbTest;

TEST_F(X11ErrorFilter, DropsEventsToVanishedWindowsAndPassesTheRestOn) {
  Display* d = XOpenDisplay(FServer.Display().c_str());
  ASSERT_TRUE(d);
  const XErrorHandler before = XSetErrorHandler(Record);
  FilterVanishedWindowErrors();
  FilterVanishedWindowErrors();  // installed twice, it still passes on to the same handler
  gSeen.clear();

  // A window that existed once: made, destroyed, then sent to.
  const Window gone = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(d, gone);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = gone;
  e.xclient.message_type = XInternAtom(d, "_TEST_WAKEUP", False);
  e.xclient.format = 32;
  XSendEvent(d, gone, False, NoEventMask, &e);
  XSync(d, False);
  EXPECT_TRUE(gSeen.empty());

  XMapWindow(d, gone);
  XSync(d, False);
  EXPECT_EQ(gSeen, std::vector<int>{kMapWindow});

  XSetErrorHandler(before);
  XCloseDisplay(d);
}

// On the clipboard's connection a piece written to a requestor that closed mid-transfer is
// dropped too; on any other connection that error still reaches the earlier handler.
TEST_F(X11ErrorFilter, DropsPiecesToVanishedRequestorsOnTheClipboardConnectionOnly) {
  Display* clipboard = XOpenDisplay(FServer.Display().c_str());
  Display* other = XOpenDisplay(FServer.Display().c_str());
  ASSERT_TRUE(clipboard && other);
  const XErrorHandler before = XSetErrorHandler(Record);
  FilterVanishedWindowErrors(clipboard);
  gSeen.clear();
  const Byte piece[] = {1, 2, 3};
  for (Display* d : {clipboard, other}) {
    const Window gone = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(d, gone);
    XSelectInput(d, gone, PropertyChangeMask);
    XChangeProperty(d, gone, XA_PRIMARY, XA_STRING, 8, PropModeReplace, piece, 3);
    XSync(d, False);
  }
  EXPECT_EQ(gSeen, (std::vector<int>{kChangeWindowAttributes, kChangeProperty}));
  FilterVanishedWindowErrors(nullptr);
  XSetErrorHandler(before);
  XCloseDisplay(other);
  XCloseDisplay(clipboard);
}
}  // namespace
