// An event sent to a window that has gone, or a colormap freed twice, must not end the program;
// every other protocol error still reaches the handler that was there before.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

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

  // A colormap freed twice (SDL's own of a window, which the host frees after SDL destroyed the
  // window, and a release of SDL that freed it itself).
  const Colormap map = XCreateColormap(d, DefaultRootWindow(d), DefaultVisual(d, DefaultScreen(d)), AllocNone);
  XFreeColormap(d, map);
  XFreeColormap(d, map);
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
  FilterVanishedWindowErrors();
  FilterVanishedRequestorErrors(clipboard);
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
  FilterVanishedRequestorErrors(nullptr);
  XSetErrorHandler(before);
  XCloseDisplay(other);
  XCloseDisplay(clipboard);
}
// SDL puts back the handler it found before it closes its connections, and what is still unread on
// them (the answer to a wake-up sent in the last moments) is read while they close. The filter must
// be the handler SDL found, so that it is still in place then and afterwards: an event sent to a
// vanished window after the host has gone still does not end the program.
TEST(X11ErrorFilterAtClose, TheFilterOutlivesTheHostsConnections) {
  RequireTools({"Xvfb"});
  TXvfb server;
  if (server.Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
  // In a child of its own: Xlib's handler of last resort ends the process.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("DISPLAY", server.Display().c_str(), 1);
    std::unique_ptr<TUiHost> host = CreateDesktopHost();
    if (!host || dynamic_cast<THeadlessHost*>(host.get()) != nullptr) _exit(3);
    WNDCLASSEX wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "AtClose";
    RegisterClassEx(&wc);
    HWND w = CreateWindowEx(0, "AtClose", "w", WS_POPUP, 10, 10, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(w, SW_SHOW);
    PumpFor(200);  // the window lives a moment, as in a program; nothing is waited for
    DestroyWindow(w);
    host.reset();
    Display* d = XOpenDisplay(server.Display().c_str());
    if (d == nullptr) _exit(4);
    const Window gone = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(d, gone);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = gone;
    e.xclient.format = 32;
    XSendEvent(d, gone, False, NoEventMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the error reached Xlib's handler of last resort";
}
}  // namespace
