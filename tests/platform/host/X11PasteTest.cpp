// Text that another program (xclip, on a private X server) holds on the clipboard pastes whole
// however large, in one piece or through the piecewise (INCR) transfer, whichever text target it
// offers, with its letters in the program's code page as Python's cp1251 codec gives them; an owner
// that never answers costs one wait of a second, and only to a paste or a check: a copy asks it
// nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Clipboard.h"
#include "platform/ui/WinUser.h"
#include "support/ClipboardOwnerOnX.h"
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

// The SDL host on its private X server, and a shown window of a class of the test's own to paste in.
class X11Paste : public SdlOnXvfbTest {
 protected:
  HWND StartWindow(const char* AClassName) {
    StartHost(PastePlainProc, AClassName);
    return CreateWindowEx(0, AClassName, "Paste", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                          nullptr);
  }
};

TEST_F(X11Paste, LargeTextFromAnotherProgramPastesWhole) {
  RequireTools({"xclip", "python3"});
  HWND w = StartWindow("PastePlain");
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
    ASSERT_TRUE(XclipHolds(FServer.Display(), "UTF8_STRING", utf8));
    const std::vector<Byte> expected = ReadFile(cp1251);
    double took = 0;
    const std::string pasted = PastedText(w, took);
    EXPECT_EQ(pasted.size(), expected.size());
    EXPECT_TRUE(pasted == std::string(expected.begin(), expected.end()));
    std::printf("%d MB pasted in %.2f s\n", megabytes, took);
  }
  DestroyWindow(w);
}

// An owner may offer its text as any of the text targets (xclip offers one): UTF-8, or Latin-1
// as STRING, or text/plain in either; without text (an image only, or no owner at all) a paste
// gets none.
TEST_F(X11Paste, TextOfferedAsAnyTextTargetPastesAndNoTextPastesNothing) {
  RequireTools({"xclip", "python3"});
  HWND w = StartWindow("PasteTargets");
  ASSERT_TRUE(w);
  TScratchDir dir;
  struct TCase {
    const char* Type;     // the one target xclip offers; empty: nobody holds the clipboard
    const char* Python;   // the text, and how the owner codes it
  };
  const char* cyrillic = "t = 'Проба №5: «зерно» ok'; b = t.encode('utf-8')";
  const char* latin1 = "t = 'café ±5 °C «bien»'; b = t.encode('latin-1')";
  const TCase cases[] = {
      {"", nullptr},
      {"UTF8_STRING", cyrillic},
      {"text/plain;charset=utf-8", cyrillic},
      {"text/plain", cyrillic},
      {"text/plain", latin1},
      {"STRING", latin1},
      {"image/png", nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Type) + (c.Python == latin1 ? ", Latin-1" : ""));
    const std::string held = dir / "held", expected = dir / "expected";
    // The program's code page as Python's codec writes it ('?' for a letter it lacks).
    ASSERT_TRUE(Sh(std::string("python3 -c \"import sys\n") + (c.Python ? c.Python : "t = ''; b = b'\\x89PNG'") +
                   "\nopen(sys.argv[1], 'wb').write(b)\nopen(sys.argv[2], 'wb').write(t.encode('cp1251', 'replace'))\" '" +
                   held + "' '" + expected + "'"));
    if (*c.Type) {
      ASSERT_TRUE(XclipHolds(FServer.Display(), c.Type, held));
    }
    double took = 0;
    const std::vector<Byte> bytes = ReadFile(expected);
    EXPECT_EQ(PastedText(w, took), std::string(bytes.begin(), bytes.end()));
  }
  DestroyWindow(w);
}

// A copy replaces the clipboard: the program that held it is asked nothing, however it answers. A
// check of a format asks it only what it offers (TARGETS), and a paste asks no more of an owner that
// did not say.
TEST_F(X11Paste, ACopyAsksTheOtherProgramNothingAndACheckOnlyItsTargets) {
  RequireTools({"xclip"});
  HWND w = StartWindow("PasteAsked");
  ASSERT_TRUE(w);
  const TClipboardOwnerOnX owner(FServer.Display(), TClipboardOwnerOnX::TKind::Silent);
  ASSERT_TRUE(owner.Holds());
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  double took = 0;
  EXPECT_EQ(PastedText(w, took), "");
  ASSERT_TRUE(OpenClipboard(w));
  EmptyClipboard();
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(GlobalLock(mem), "abc", 4);
  GlobalUnlock(mem);
  SetClipboardData(CF_TEXT, mem);
  CloseClipboard();
  // The owner hears of the copy after every request made before it.
  EXPECT_TRUE(PumpUntil([&] { return owner.Lost(); }));
  EXPECT_EQ(owner.Asked(), (std::vector<std::string>{"TARGETS", "TARGETS"}));
  EXPECT_EQ(XToolOutput("xclip -display " + FServer.Display() + " -selection clipboard -o"), "abc");
  DestroyWindow(w);
}

// Text the program copied is read back through its own connection's answer, without a wait.
TEST_F(X11Paste, TheProgramsOwnTextReadsBackAtOnce) {
  HWND w = StartWindow("PasteOwn");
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
void PasteFromAFailingOwner(HWND w, const std::string& ADisplay, TClipboardOwnerOnX::TKind AKind) {
  ASSERT_TRUE(w);
  const TClipboardOwnerOnX owner(ADisplay, AKind);
  ASSERT_TRUE(owner.Holds());
  double took = 0;
  EXPECT_EQ(PastedText(w, took), "");
  if (AKind == TClipboardOwnerOnX::TKind::StopsAfterAnnouncingPieces) {
    EXPECT_GE(owner.Answered(), 1);
  }
  EXPECT_GE(took, 0.9);
  // A second is asked for; the rest is room for a loaded machine.
  EXPECT_LT(took, 3.0);
  DestroyWindow(w);
}

TEST_F(X11Paste, AnOwnerThatNeverAnswersCostsOneSecond) {
  PasteFromAFailingOwner(StartWindow("PasteFailing"), FServer.Display(), TClipboardOwnerOnX::TKind::Silent);
}

TEST_F(X11Paste, AnOwnerThatStopsAfterAnnouncingPiecesCostsOneSecond) {
  PasteFromAFailingOwner(StartWindow("PasteFailing"), FServer.Display(),
                         TClipboardOwnerOnX::TKind::StopsAfterAnnouncingPieces);
}

}  // namespace
