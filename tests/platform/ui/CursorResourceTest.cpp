#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/Resources.h"
#include "platform/ui/HostInput.h"
#include "platform/ui/WinUser.h"

namespace {

void Put16(std::vector<Byte>& b, unsigned v) {
  b.push_back(Byte(v));
  b.push_back(Byte(v >> 8));
}
void Put32(std::vector<Byte>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A 16 x 16 cursor file with its hot spot at (3, 5): the top row white, the left column black,
// everything else transparent.
std::vector<Byte> CursorFile() {
  const int w = 16, h = 16, row = 4;
  std::vector<Byte> img;
  Put32(img, 40);
  Put32(img, w);
  Put32(img, h * 2);
  Put16(img, 1);
  Put16(img, 1);
  for (int i = 0; i < 6; ++i) Put32(img, 0);
  Put32(img, 0x000000);
  Put32(img, 0xFFFFFF);
  std::vector<Byte> xorRows(row * h, 0), andRows(row * h, 0xFF);
  for (int y = 0; y < h; ++y) {
    const int stored = (h - 1 - y) * row;  // bottom-up
    if (y == 0) xorRows[stored] = xorRows[stored + 1] = 0xFF, andRows[stored] = andRows[stored + 1] = 0;
    else andRows[stored] &= 0x7F;
  }
  img.insert(img.end(), xorRows.begin(), xorRows.end());
  img.insert(img.end(), andRows.begin(), andRows.end());
  std::vector<Byte> f;
  Put16(f, 0);
  Put16(f, 2);
  Put16(f, 1);
  f.push_back(w);
  f.push_back(h);
  f.push_back(2);
  f.push_back(0);
  Put16(f, 3);
  Put16(f, 5);
  Put32(f, static_cast<std::uint32_t>(img.size()));
  Put32(f, 22);
  f.insert(f.end(), img.begin(), img.end());
  return f;
}

}  // namespace

// Named cursors come from the program's CURSOR resources; a file whose image runs past the
// resource's end gives no cursor.
TEST(CursorResources, LoadedFromCursorFiles) {
  static const std::vector<Byte> good = CursorFile();
  static const std::vector<Byte> cut(good.begin(), good.end() - 10);
  static const TResourceEntry entries[] = {{RT_CURSOR, "TEST_GOOD", good.data(), good.size()},
                                           {RT_CURSOR, "TEST_CUT", cut.data(), cut.size()}};
  RegisterResources(entries, 2);
  HCURSOR c = LoadCursor(nullptr, "test_good");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(LoadCursor(nullptr, "TEST_GOOD"), c);
  int w = 0, h = 0;
  POINT hot{};
  const Byte *andMask = nullptr, *xorMask = nullptr;
  ASSERT_TRUE(HostCursorImage(c, w, h, hot, andMask, xorMask));
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 16);
  EXPECT_EQ(hot.x, 3);
  EXPECT_EQ(hot.y, 5);
  // Top-down rows of two bytes: row 0 white and opaque, later rows black in column 0 only.
  EXPECT_EQ(xorMask[0], 0xFF);
  EXPECT_EQ(andMask[0], 0x00);
  EXPECT_EQ(xorMask[2], 0x00);
  EXPECT_EQ(andMask[2], 0x7F);
  EXPECT_EQ(andMask[3], 0xFF);
  EXPECT_EQ(LoadCursor(nullptr, "TEST_CUT"), nullptr);
  EXPECT_EQ(LoadCursor(nullptr, "TEST_MISSING"), nullptr);
  UnregisterResources(entries, 2);
}
