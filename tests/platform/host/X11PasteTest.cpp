// Text that another program (xclip, on a private X server) holds on the clipboard pastes whole
// however large, in one piece or through the piecewise (INCR) transfer, with its letters in the
// program's code page as Python's cp1251 codec gives them; an owner that never answers costs one
// wait of a second.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/Clipboard.h"
#include "platform/ui/WinUser.h"
#include "support/FileBytes.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"
#include "support/XInput.h"
#include "SdlTestLoop.h"

namespace {

LRESULT PastePlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

// The clipboard's text as the program sees it; Took is how long the reading lasted.
std::string PastedText(HWND W, double& Took) {
  const auto start = std::chrono::steady_clock::now();
  std::string text;
  if (OpenClipboard(W)) {
    if (auto h = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))) {
      const char* p = static_cast<const char*>(GlobalLock(h));
      text.assign(p, strnlen(p, GlobalSize(h)));
      GlobalUnlock(h);
    }
    CloseClipboard();
  }
  Took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return text;
}

using X11Paste = SdlOnXvfbTest;

TEST_F(X11Paste, LargeTextFromAnotherProgramPastesWhole) {
  RequireTools({"xclip", "python3"});
  StartHost(PastePlainProc, "PastePlain");
  HWND w = CreateWindowEx(0, "PastePlain", "Paste", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                          nullptr, nullptr);
  ASSERT_TRUE(w);
  TScratchDir dir;
  const std::string xclip = "xclip -display " + FServer.Display() + " -selection clipboard ";
  for (const int megabytes : {1, 2, 16}) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    const std::string utf8 = dir / "utf8.txt", cp1251 = dir / "cp1251.txt";
    // Cyrillic and Latin lines of differing lengths, so that a lost or repeated piece shows.
    ASSERT_TRUE(Sh("python3 -c \"import sys\n"
                   "lines = ['зерно %d проба %s\\n' % (i, 'x' * (i % 37)) for i in range(" + std::to_string(megabytes * 50000) + ")]\n"
                   "text = ''.join(lines).encode('utf-8')[:" + std::to_string(megabytes << 20) + "].decode('utf-8', 'ignore')\n"
                   "open(sys.argv[1], 'wb').write(text.encode('utf-8'))\n"
                   "open(sys.argv[2], 'wb').write(text.encode('cp1251'))\" '" + utf8 + "' '" + cp1251 + "'"));
    ASSERT_TRUE(Sh(xclip + "-i '" + utf8 + "' > /dev/null 2>&1"));
    // xclip takes the selection a moment after it starts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (XToolOutput(xclip + "-o -t TARGETS 2>/dev/null || true").find("UTF8_STRING") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::vector<Byte> expected = ReadFile(cp1251);
    double took = 0;
    const std::string pasted = PastedText(w, took);
    EXPECT_EQ(pasted.size(), expected.size());
    EXPECT_TRUE(pasted == std::string(expected.begin(), expected.end()));
    std::printf("%d MB pasted in %.2f s\n", megabytes, took);
  }
  DestroyWindow(w);
}

// Text the program copied is read back through its own connection's answer, without a wait.
TEST_F(X11Paste, TheProgramsOwnTextReadsBackAtOnce) {
  StartHost(PastePlainProc, "PasteOwn");
  HWND w = CreateWindowEx(0, "PasteOwn", "Paste", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                          nullptr, nullptr);
  ASSERT_TRUE(w);
  ASSERT_TRUE(OpenClipboard(w));
  EmptyClipboard();
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 6);
  std::memcpy(GlobalLock(mem), "\xC4\xE0 ok", 6);  // "Да ok"
  GlobalUnlock(mem);
  SetClipboardData(CF_TEXT, mem);
  CloseClipboard();
  // SDL's connection sends its claim of the selection.
  SDL_PumpEvents();
  double took = 0;
  EXPECT_EQ(PastedText(w, took), "\xC4\xE0 ok");
  EXPECT_LT(took, 0.9);  // less than the second an owner that does not answer is given
  DestroyWindow(w);
}

TEST_F(X11Paste, AnOwnerThatNeverAnswersCostsOneSecond) {
  StartHost(PastePlainProc, "PasteSilent");
  HWND w = CreateWindowEx(0, "PasteSilent", "Paste", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                          nullptr, nullptr);
  ASSERT_TRUE(w);
  // A client that takes the selection and then reads none of its requests.
  std::unique_ptr<Display, int (*)(Display*)> silent(XOpenDisplay(FServer.Display().c_str()), XCloseDisplay);
  ASSERT_TRUE(silent);
  const Window owner = XCreateSimpleWindow(silent.get(), DefaultRootWindow(silent.get()), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(silent.get(), XInternAtom(silent.get(), "CLIPBOARD", False), owner, CurrentTime);
  XSync(silent.get(), False);
  double took = 0;
  PastedText(w, took);
  EXPECT_GE(took, 0.9);
  // A second is asked for; the rest is room for a loaded machine.
  EXPECT_LT(took, 3.0);
  DestroyWindow(w);
}

// An owner that starts the piecewise transfer and sends no piece costs one wait of a second too.
TEST_F(X11Paste, AnOwnerThatStopsAfterAnnouncingPiecesCostsOneSecond) {
  StartHost(PastePlainProc, "PasteStalled");
  HWND w = CreateWindowEx(0, "PasteStalled", "Paste", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                          nullptr, nullptr);
  ASSERT_TRUE(w);
  std::unique_ptr<Display, int (*)(Display*)> owner(XOpenDisplay(FServer.Display().c_str()), XCloseDisplay);
  ASSERT_TRUE(owner);
  Display* d = owner.get();
  const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False), window, CurrentTime);
  const Atom incr = XInternAtom(d, "INCR", False);
  XSync(d, False);
  // Answers each request with the start of a transfer of 4 MB, and then nothing.
  std::atomic<bool> done{false};
  std::atomic<int> answered{0};
  std::thread serve([&] {
    while (!done) {
      while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != SelectionRequest) continue;
        const XSelectionRequestEvent& r = e.xselectionrequest;
        const long size = 4 << 20;
        XChangeProperty(d, r.requestor, r.property, incr, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = r.requestor;
        reply.selection = r.selection;
        reply.target = r.target;
        reply.property = r.property;
        reply.time = r.time;
        XSendEvent(d, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(d);
        ++answered;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  double took = 0;
  PastedText(w, took);
  done = true;
  serve.join();
  EXPECT_GE(answered, 1);
  EXPECT_GE(took, 0.9);
  // A second is asked for; the rest is room for a loaded machine.
  EXPECT_LT(took, 3.0);
  DestroyWindow(w);
}

}  // namespace
