// Text that another program (xclip, on a private X server) holds on the clipboard pastes whole
// however large, in one piece or through the piecewise (INCR) transfer, with its letters in the
// program's code page as Python's cp1251 codec gives them; an owner that never answers costs one
// wait of a second.
#include <gtest/gtest.h>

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
#include "support/FailingClipboardOwner.h"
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

// An owner that never answers, or starts the piecewise transfer and sends no piece, costs one wait of
// a second.
void PasteFromAFailingOwner(const std::string& ADisplay, TFailingClipboardOwner::TKind AKind) {
  HWND w = CreateWindowEx(0, "PasteFailing", "Paste", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                          nullptr, nullptr);
  ASSERT_TRUE(w);
  const TFailingClipboardOwner owner(ADisplay, AKind);
  ASSERT_TRUE(owner.Holds());
  double took = 0;
  EXPECT_EQ(PastedText(w, took), "");
  if (AKind == TFailingClipboardOwner::TKind::StopsAfterAnnouncingPieces) {
    EXPECT_GE(owner.Answered(), 1);
  }
  EXPECT_GE(took, 0.9);
  // A second is asked for; the rest is room for a loaded machine.
  EXPECT_LT(took, 3.0);
  DestroyWindow(w);
}

TEST_F(X11Paste, AnOwnerThatNeverAnswersCostsOneSecond) {
  StartHost(PastePlainProc, "PasteFailing");
  PasteFromAFailingOwner(FServer.Display(), TFailingClipboardOwner::TKind::Silent);
}

TEST_F(X11Paste, AnOwnerThatStopsAfterAnnouncingPiecesCostsOneSecond) {
  StartHost(PastePlainProc, "PasteFailing");
  PasteFromAFailingOwner(FServer.Display(), TFailingClipboardOwner::TKind::StopsAfterAnnouncingPieces);
}

}  // namespace
