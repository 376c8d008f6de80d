// Images copied in the program reach other programs whole, however large: xclip, a new user's
// reader, on a private X server, reads the PNG and BMP of a 24-megapixel scan back through the
// server's piecewise (INCR) transfer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/DibFiles.h"
#include "platform/host/X11Clipboard.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/WinUser.h"
#include "support/FileBytes.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"
#include "support/XInput.h"
#include "SdlTestLoop.h"

namespace {

LRESULT PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

// A W x H 24-bit bottom-up DIB like a scan: gradients under noise, so that neither the PNG nor the
// BMP fits in one request. `Rgb` gets the same pixels top row first.
std::vector<Byte> ScanDib(int W, int H, std::vector<Byte>& Rgb) {
  const size_t stride = (size_t(W) * 3 + 3) / 4 * 4;
  std::vector<Byte> dib(40 + stride * size_t(H), 0);
  const int32_t header[] = {40, W, H};
  std::memcpy(dib.data(), header, sizeof header);
  dib[12] = 1, dib[14] = 24;
  Rgb.resize(size_t(W) * size_t(H) * 3);
  uint32_t noise = 2463534242u;
  for (int y = 0; y < H; ++y) {
    Byte* row = dib.data() + 40 + size_t(H - 1 - y) * stride;
    Byte* rgb = Rgb.data() + size_t(y) * size_t(W) * 3;
    for (int x = 0; x < W; ++x, row += 3, rgb += 3) {
      noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
      rgb[0] = Byte(x * 255 / W + (noise & 15));
      rgb[1] = Byte(y * 255 / H + (noise >> 4 & 15));
      rgb[2] = Byte((x + y) + (noise >> 8 & 63));
      row[0] = rgb[2], row[1] = rgb[1], row[2] = rgb[0];
    }
  }
  return dib;
}

// The pixels of a binary PPM (as pngtopnm writes it), top row first; empty when it is not one.
std::vector<Byte> PpmPixels(const std::string& File, int& W, int& H) {
  std::ifstream in(File, std::ios::binary);
  std::string magic;
  int max = 0;
  if (!(in >> magic >> W >> H >> max) || magic != "P6" || max != 255) return {};
  in.get();
  std::vector<Byte> px(size_t(W) * size_t(H) * 3);
  in.read(reinterpret_cast<char*>(px.data()), std::streamsize(px.size()));
  if (size_t(in.gcount()) != px.size()) return {};
  return px;
}

// The clipboard's thread takes the selection a moment after the offer: asks until `Type` reads
// back as `Text`, at most 20 s.
bool Reads(const std::string& Xclip, const char* Type, const std::string& Text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (XToolOutput(Xclip + Type + " 2>/dev/null || true") == Text) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

using X11Clipboard = SdlOnXvfbTest;

TEST_F(X11Clipboard, A24MegapixelCopyReachesXclipWhole) {
  RequireTools({"xclip", "pngtopnm"});
  StartHost(PlainProc, "ClipPlain");
  HWND w = CreateWindowEx(0, "ClipPlain", "Clip", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                          nullptr, nullptr);
  ASSERT_TRUE(w);
  const int width = 6000, height = 4000;
  std::vector<Byte> rgb;
  const std::vector<Byte> dib = ScanDib(width, height, rgb);
  ASSERT_TRUE(OpenClipboard(w));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dib.size());
  ASSERT_TRUE(block);
  std::memcpy(GlobalLock(block), dib.data(), dib.size());
  GlobalUnlock(block);
  SetClipboardData(CF_DIB, block);
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 5);
  std::memcpy(GlobalLock(text), "scan", 5);
  GlobalUnlock(text);
  SetClipboardData(CF_TEXT, text);
  CloseClipboard();

  TScratchDir dir;
  const std::string xclip = "xclip -display " + FServer.Display() + " -selection clipboard -o -t ";
  ASSERT_TRUE(Reads(xclip, "UTF8_STRING", "scan"));
  const std::string targets = XToolOutput(xclip + "TARGETS");
  for (const char* t : {"image/png", "image/bmp"}) EXPECT_NE(targets.find(t), std::string::npos) << targets;

  // A reader that quits in the middle leaves the clipboard serving the next one.
  ShStatus(xclip + "image/bmp | head -c 100000 > /dev/null");
  ASSERT_TRUE(Sh(xclip + "image/bmp > '" + dir / "copy.bmp" + "'"));
  const std::vector<Byte> bmp = ReadFile(dir / "copy.bmp");
  EXPECT_GT(bmp.size(), size_t(16) << 20) << "more than one request carries";
  EXPECT_TRUE(bmp == BmpFileOfDib(dib)) << bmp.size() << " bytes read";

  ASSERT_TRUE(Sh(xclip + "image/png > '" + dir / "copy.png" + "'"));
  ASSERT_TRUE(Sh("pngtopnm '" + dir / "copy.png" + "' > '" + dir / "copy.ppm" + "'"));
  int w2 = 0, h2 = 0;
  const std::vector<Byte> read = PpmPixels(dir / "copy.ppm", w2, h2);
  EXPECT_EQ(w2, width);
  EXPECT_EQ(h2, height);
  EXPECT_TRUE(read == rgb) << "the PNG read back holds other pixels";
  DestroyWindow(w);
}

// Each target is made once per offer, on the first request, whichever reader asks; a new offer
// starts afresh.
TEST_F(X11Clipboard, EachTargetIsMadeOnceOnTheFirstRequest) {
  RequireTools({"xclip"});
  if (FServer.Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
  setenv("DISPLAY", FServer.Display().c_str(), 1);
  auto clipboard = TX11Clipboard::Open();
  ASSERT_TRUE(clipboard);
  std::atomic<int> made{0};
  auto offer = [&](Byte fill) {
    clipboard->Offer({{"image/x-test", [&made, fill] {
                         ++made;
                         return std::vector<Byte>(size_t(40) << 20, fill);  // over the request limit
                       }},
                      {"UTF8_STRING", [fill] { return std::vector<Byte>{'o', 'k', Byte('0' + fill)}; }}});
  };
  TScratchDir dir;
  const std::string xclip = "xclip -display " + FServer.Display() + " -selection clipboard -o -t ";
  offer(7);
  ASSERT_TRUE(Reads(xclip, "UTF8_STRING", "ok7"));
  EXPECT_EQ(made, 0);
  for (const char* name : {"a", "b"}) ASSERT_TRUE(Sh(xclip + "image/x-test > '" + dir / name + "'"));
  EXPECT_EQ(made, 1);
  const std::vector<Byte> expected(size_t(40) << 20, 7);
  EXPECT_TRUE(ReadFile(dir / "a") == expected);
  EXPECT_TRUE(ReadFile(dir / "b") == expected);
  offer(9);
  ASSERT_TRUE(Reads(xclip, "UTF8_STRING", "ok9"));
  ASSERT_TRUE(Sh(xclip + "image/x-test > '" + dir / "c" + "'"));
  EXPECT_EQ(made, 2);
  EXPECT_TRUE(ReadFile(dir / "c") == std::vector<Byte>(size_t(40) << 20, 9));
  EXPECT_TRUE(clipboard->Owns());
}

}  // namespace
