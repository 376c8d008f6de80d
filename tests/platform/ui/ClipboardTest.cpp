// The clipboard over movable global memory.
#include <cstring>

#include "UiTestSupport.h"

namespace {

class ClipboardTest : public UiTest {};

HGLOBAL Text(const char* s) {
  std::size_t n = std::strlen(s) + 1;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
  std::memcpy(GlobalLock(h), s, n);
  GlobalUnlock(h);
  return h;
}

TEST_F(ClipboardTest, GlobalMemoryLocksAndFrees) {
  HGLOBAL h = GlobalAlloc(GHND, 16);
  ASSERT_TRUE(h);
  EXPECT_EQ(GlobalSize(h), 16u);
  auto* p = static_cast<Byte*>(GlobalLock(h));
  ASSERT_TRUE(p);
  EXPECT_EQ(p[15], 0);
  EXPECT_EQ(GlobalFlags(h) & 0xFF, 1u);
  EXPECT_EQ(GlobalReAlloc(h, 32, 0), nullptr);  // locked blocks do not move
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GlobalReAlloc(h, 32, 0), h);
  EXPECT_EQ(GlobalSize(h), 32u);
  EXPECT_EQ(GlobalFree(h), nullptr);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalSize(h), 0u);
  EXPECT_EQ(GlobalFree(h), h);
}

TEST_F(ClipboardTest, TextRoundTripAndFormats) {
  HWND w = Make(WS_POPUP, 0, 0, 10, 10);
  UINT custom = RegisterClipboardFormat("Vlet Measurement");
  EXPECT_GE(custom, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("vlet measurement"), custom);
  char name[64];
  EXPECT_GT(GetClipboardFormatName(custom, name, sizeof name), 0);
  EXPECT_STREQ(name, "Vlet Measurement");

  EXPECT_FALSE(SetClipboardData(CF_TEXT, Text("x")));  // not open
  ASSERT_TRUE(OpenClipboard(w));
  EXPECT_FALSE(OpenClipboard(nullptr));  // already open
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), w);
  ASSERT_TRUE(SetClipboardData(CF_TEXT, Text("\xCF\xF0\xE8\xE2\xE5\xF2")));  // "Привет" in CP1251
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
    if (m == WM_RENDERFORMAT) {
      ++renders;
      SetClipboardData(static_cast<UINT>(wp), Text("late"));
      return true;
    }
    return false;
  });
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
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

}  // namespace
