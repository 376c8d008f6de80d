/*
 * Checks what CopyImageToClipboard puts on the clipboard: a DIB, and on request a raw block that
 * also carries the alpha channel. Each format is read back through ClipboardBytes, decoded and
 * compared with the source image. The remaining tests cover a clipboard held by another window, a
 * component without an image, and who owns a memory block the clipboard refuses.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ProcTestView.h"
#include "image/model/bitmap/IEBitmapRaw.h"
#include "image/model/dib/IEDIBExchange.h"
#include "image/proc/ImageProcUnit.h"
#include "image/proc/TIEImageProc.h"
#include "platform/ui/Clipboard.h"
#include "support/ImagePixels.h"

namespace {
// The contents of one clipboard format; empty when it is not there.
std::vector<Byte> ClipboardBytes(UINT Format) {
  // An empty result also means that the clipboard could not be opened, so callers must have closed
  // it first.
  std::vector<Byte> out;
  if (!OpenClipboard(nullptr)) return out;
  if (auto mem = static_cast<HGLOBAL>(GetClipboardData(Format))) {
    const auto* p = static_cast<const Byte*>(GlobalLock(mem));
    // Copied while the block is locked and the clipboard open, because the handle belongs to the
    // clipboard and not to the caller.
    out.assign(p, p + GlobalSize(mem));
    GlobalUnlock(mem);
  }
  CloseClipboard();
  return out;
}
}  // namespace

using ProcClipboardTest = ProcViewTest;

TEST_F(ProcClipboardTest, TheImageGoesOnTheClipboardAsADIBAndAsTheRawBlock) {
  TProcTestView* view = MakeView();
  TIEBitmap& image = *view->Layers[0];
  Paint24(image, 5, 3, [](Integer x, Integer y) { return Rgb(Byte(x * 50), Byte(y * 80), 7); });
  // A single alpha value that differs from its surroundings; it is looked for in the raw block
  // only.
  image.GetAlphaChannel()->SetPixel8(1, 1, 99);
  view->SetDpi(150, 150);
  TIEImageProc proc(nullptr);
  proc.UndoLimit = 3;
  proc.SetAttachedIEImage(view);
  int finishes = 0;
  proc.OnFinishWork = [&](TObject*) { ++finishes; };
  const int updates = view->Updates;
  ASSERT_TRUE(proc.CopyImageToClipboard(true));
  EXPECT_EQ(finishes, 0);  // no finish report, no snapshot, no view update
  EXPECT_EQ(proc.UndoCount(), 0);
  EXPECT_EQ(view->Updates, updates);

  const std::vector<Byte> dib = ClipboardBytes(CF_DIB);
  // A 40-byte header, three rows and 4 more bytes: 5 pixels take 15 bytes, padded to 16, so the
  // total is 40 + 48 + 4 = 92.
  ASSERT_EQ(dib.size(), 40u + 16 * 3 + 4);
  TIEBitmap fromDib;
  ASSERT_EQ(IEDIBToIEBitmap(dib.data(), dib.size(), fromDib), 24);
  EXPECT_TRUE(SameRGB(ImageRGB(image), ImageRGB(fromDib), 5));
  LONG ppm;
  // Offset 24 of a BITMAPINFOHEADER is the horizontal resolution in pixels per metre. 150 x
  // 39.3700787 is 5905.5, cut to 5905.
  std::memcpy(&ppm, dib.data() + 24, 4);
  EXPECT_EQ(ppm, 5905);  // Trunc(150 x 39.3700787)

  const std::vector<Byte> raw = ClipboardBytes(IERAWCLIPFORMAT());
  ASSERT_EQ(Int64(raw.size()), CalcRAWSize(image));
  EXPECT_EQ(std::memcmp(raw.data(), "TIEBITMAPRAW", 12), 0);
  TIEBitmap fromRaw;
  ASSERT_TRUE(LoadRAWFromBuffer(fromRaw, raw.data(), Int64(raw.size())));
  EXPECT_TRUE(SameRGB(ImageRGB(image), ImageRGB(fromRaw), 5));
  EXPECT_EQ(fromRaw.GetAlpha(1, 1), 99);

  // Without the raw format only the DIB is there.
  ASSERT_TRUE(proc.CopyImageToClipboard(false));
  EXPECT_FALSE(ClipboardBytes(CF_DIB).empty());
  // The raw block of the first copy must be gone too, so a new copy replaces the whole contents.
  EXPECT_TRUE(ClipboardBytes(IERAWCLIPFORMAT()).empty());
}

TEST_F(ProcClipboardTest, NothingHappensWhenTheClipboardIsBusyOrThereIsNoImage) {
  TIEImageProc proc(nullptr);
  TIEBitmap image(4, 4, ie8g);
  proc.AttachBitmap(&image);
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Emptied first, so that finding no DIB later shows that nothing was placed.
  EmptyClipboard();
  // The clipboard is open elsewhere: nothing is placed.
  auto* form = new TForm(Application);
  const HWND other = form->Handle();
  CloseClipboard();
  ASSERT_TRUE(OpenClipboard(other));
  EXPECT_FALSE(proc.CopyImageToClipboard(true));
  // Closed before the check, since ClipboardBytes would return an empty vector for a clipboard it
  // cannot open.
  CloseClipboard();
  EXPECT_TRUE(ClipboardBytes(CF_DIB).empty());
  proc.AttachBitmap(nullptr);
  EXPECT_FALSE(proc.CopyImageToClipboard(true));
  EXPECT_TRUE(ClipboardBytes(CF_DIB).empty());
}

TEST_F(ProcClipboardTest, ABlockTheClipboardRefusesIsFreed) {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 64);
  ASSERT_EQ(GlobalSize(mem), 64u);
  // The function takes over the block even when it fails, so the caller must not free or use mem
  // afterwards.
  EXPECT_FALSE(IEPlaceClipboardBlock(CF_DIB, mem));  // the clipboard is not open
  EXPECT_EQ(GlobalSize(mem), 0u);                    // no longer a block
  EXPECT_FALSE(IEPlaceClipboardBlock(CF_DIB, nullptr));
}
