// The clipboard over movable global memory.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "UiTestSupport.h"

namespace {

// Puts data on the clipboard in movable global memory blocks and reads it back through the handles
// the clipboard returns. A write follows the order open, empty, set, close; setting while closed
// fails, and reading while closed gives null. Beyond plain round trips the tests cover forms made
// from what was stored, such as Unicode text from 8-bit text and a bitmap from a DIB, and data the
// owner supplies only when it is asked for.
class ClipboardTest : public UiTest {};

// The size counts the terminating zero, which marks the end of CF_TEXT data. The block is unlocked
// before it is returned; once SetClipboardData accepts it, it belongs to the clipboard and the
// test must not free it.
HGLOBAL Text(const char* s) {
  std::size_t n = std::strlen(s) + 1;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
  std::memcpy(GlobalLock(h), s, n);
  GlobalUnlock(h);
  return h;
}

TEST_F(ClipboardTest, GlobalMemoryLocksAndFrees) {
  // GHND is movable and zero-filled, which is why the last byte can be expected to be 0.
  HGLOBAL h = GlobalAlloc(GHND, 16);
  ASSERT_TRUE(h);
  EXPECT_EQ(GlobalSize(h), 16u);
  auto* p = static_cast<Byte*>(GlobalLock(h));
  ASSERT_TRUE(p);
  EXPECT_EQ(p[15], 0);
  // The low byte of the flags is the lock count, 1 after the single lock above.
  EXPECT_EQ(GlobalFlags(h) & 0xFF, 1u);
  EXPECT_EQ(GlobalReAlloc(h, 32, 0), nullptr);  // locked blocks do not move
  // FALSE is the good answer here: it means the lock count has dropped to zero.
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GlobalReAlloc(h, 32, 0), h);
  EXPECT_EQ(GlobalSize(h), 32u);
  // GlobalFree returns null on success and the handle itself on failure, so the second call below,
  // on the freed block, gives h back.
  EXPECT_EQ(GlobalFree(h), nullptr);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalSize(h), 0u);
  EXPECT_EQ(GlobalFree(h), h);
}

TEST_F(ClipboardTest, TextRoundTripAndFormats) {
  HWND w = Make(WS_POPUP, 0, 0, 10, 10);
  UINT custom = RegisterClipboardFormat("Vlet Measurement");
  EXPECT_GE(custom, 0xC000u);
  // Names are matched without regard to case, and the first spelling registered is the one read
  // back.
  EXPECT_EQ(RegisterClipboardFormat("vlet measurement"), custom);
  char name[64];
  EXPECT_GT(GetClipboardFormatName(custom, name, sizeof name), 0);
  EXPECT_STREQ(name, "Vlet Measurement");

  EXPECT_FALSE(SetClipboardData(CF_TEXT, Text("x")));  // not open
  ASSERT_TRUE(OpenClipboard(w));
  EXPECT_FALSE(OpenClipboard(nullptr));  // already open
  // Emptying is what makes the window that opened the clipboard its owner.
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), w);
  ASSERT_TRUE(SetClipboardData(CF_TEXT, Text("\xCF\xF0\xE8\xE2\xE5\xF2")));  // "Привет" in CP1251
  // Exactly three bytes with no terminator, so the size check after reading shows that private
  // data keeps its length.
  HGLOBAL blob = GlobalAlloc(GMEM_MOVEABLE, 3);
  std::memcpy(GlobalLock(blob), "abc", 3);
  GlobalUnlock(blob);
  ASSERT_TRUE(SetClipboardData(custom, blob));
  ASSERT_TRUE(CloseClipboard());

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(custom));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Enumeration starts from 0, takes the previous format each time and ends with 0. Unicode text
  // is reported as available above, yet it is not listed here, since only the 8-bit text was
  // stored.
  EXPECT_EQ(EnumClipboardFormats(0), CF_TEXT);
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), custom);
  EXPECT_EQ(EnumClipboardFormats(custom), 0u);
  auto text = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
  ASSERT_TRUE(text);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(text)), "\xCF\xF0\xE8\xE2\xE5\xF2");
  GlobalUnlock(text);
  auto wide = static_cast<HGLOBAL>(GetClipboardData(CF_UNICODETEXT));
  ASSERT_TRUE(wide);
  const auto* u = static_cast<const char16_t*>(GlobalLock(wide));
  EXPECT_EQ(std::u16string(u), u"\u041F\u0440\u0438\u0432\u0435\u0442");
  GlobalUnlock(wide);
  auto got = static_cast<HGLOBAL>(GetClipboardData(custom));
  ASSERT_EQ(GlobalSize(got), 3u);
  EXPECT_EQ(std::memcmp(GlobalLock(got), "abc", 3), 0);
  GlobalUnlock(got);
  CloseClipboard();
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // closed
}

TEST_F(ClipboardTest, DelayedRenderingAskTheOwner) {
  int renders = 0;
  HWND owner = Make(WS_POPUP, 0, 0, 10, 10, nullptr, [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT&) {
    // The format asked for arrives in wp. The reader already has the clipboard open at this point,
    // so the handler sets the data without opening it.
    if (m == WM_RENDERFORMAT) {
      ++renders;
      SetClipboardData(static_cast<UINT>(wp), Text("late"));
      return true;
    }
    return false;
  });
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  // A null handle promises the format; the owner is asked for the data at the first read.
  SetClipboardData(CF_TEXT, nullptr);
  CloseClipboard();
  ASSERT_TRUE(OpenClipboard(nullptr));
  auto h = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
  ASSERT_TRUE(h);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(h)), "late");
  GlobalUnlock(h);
  GetClipboardData(CF_TEXT);
  EXPECT_EQ(renders, 1);  // rendered once, kept afterwards
  // Another owner emptying the clipboard tells the old one.
  Log().clear();
  EmptyClipboard();
  EXPECT_EQ(EntriesOf(owner, WM_DESTROYCLIPBOARD).size(), 1u);
  CloseClipboard();
}

// A device-independent bitmap on the clipboard is there as a device bitmap too, made on request with
// the same pixels and freed with the clipboard's contents, as the desktop does.
TEST_F(ClipboardTest, ADibIsOfferedAsABitmapToo) {
  // 2 x 2, 24 bits, bottom row first: blue, white; then red, green. Rows padded to 8 bytes.
  const Byte pixels[] = {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
  // Builds a DIB block whose header can claim any height, whatever the block really holds. Size
  // must be at least that of the header, because Size - sizeof h is unsigned and would wrap.
  auto dib = [&](int32_t Height, std::size_t Size) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h, h.biWidth = 2, h.biHeight = Height, h.biPlanes = 1, h.biBitCount = 24;
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, Size);
    auto* p = static_cast<Byte*>(GlobalLock(mem));
    std::memcpy(p, &h, sizeof h);
    std::memcpy(p + sizeof h, pixels, std::min(sizeof pixels, Size - sizeof h));
    GlobalUnlock(mem);
    return mem;
  };
  HWND w = Make(WS_POPUP, 0, 0, 10, 10);
  ASSERT_TRUE(OpenClipboard(w));
  EmptyClipboard();
  SetClipboardData(CF_DIB, dib(2, sizeof(BITMAPINFOHEADER) + sizeof pixels));
  CloseClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));

  ASSERT_TRUE(OpenClipboard(w));
  auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(GetClipboardData(CF_BITMAP), bitmap) << "made once";
  BITMAP info{};
  ASSERT_EQ(GetObject(bitmap, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.bmWidth, 2);
  EXPECT_EQ(info.bmHeight, 2);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // The DIB stores its bottom row first and each pixel as blue, green, red. The top left pixel is
  // therefore the bytes 0, 0, 255 at the start of the second stored row: red.
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
  // The bitmap has to leave the device context before the context is deleted and before the
  // clipboard frees the bitmap below.
  SelectObject(dc, old);
  DeleteDC(dc);

  // A header that promises more rows than the block holds gives no bitmap.
  SetClipboardData(CF_DIB, dib(1000, sizeof(BITMAPINFOHEADER) + sizeof pixels));
  EXPECT_EQ(GetObjectType(bitmap), 0u) << "freed with the DIB it was made from";
  // 1000 rows of 8 bytes would need 8000 bytes, and the block has 16 after its header.
  EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
  EmptyClipboard();
  CloseClipboard();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
}

}  // namespace
