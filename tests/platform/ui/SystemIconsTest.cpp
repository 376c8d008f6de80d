// The system's standard icons drawn into a box of any size.
#include "UiTestSupport.h"
#include "platform/ui/SystemIcons.h"

namespace {

// Paints each standard icon into an off-centre box on a green memory bitmap and counts the pixels
// that stopped being green inside and outside the box, so missing ink and spilled ink both show
// up. The ground is refilled before each draw, which keeps one icon's pixels out of the next
// count. Refused draws must leave the bitmap wholly green, and the last checks map icon names to
// ids, with 0 for no match.
class SystemIconsTest : public UiTest {};

TEST_F(SystemIconsTest, EachIconStaysInsideItsBoxAndUnknownOnesDrawNothing) {
  constexpr COLORREF kGround = RGB(0, 255, 0);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 80, 60);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBRUSH green = CreateSolidBrush(kGround);
  const RECT all{0, 0, 80, 60};
  const RECT box{10, 7, 10 + 45, 7 + 37};
  auto inked = [&](bool Inside) {
    int n = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 80; ++x) {
        const POINT p{x, y};
        if ((PtInRect(&box, p) != FALSE) == Inside) n += GetPixel(dc, x, y) != kGround;
      }
    return n;
  };
  for (int id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
    SCOPED_TRACE(id);
    FillRect(dc, &all, green);
    EXPECT_TRUE(DrawSystemIcon(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, id));
    // The box holds 45 * 37 = 1665 pixels, so at least 417 of them must have changed colour.
    EXPECT_GT(inked(true), 45 * 37 / 4);
    EXPECT_EQ(inked(false), 0);
  }
  // The first two rows vary the id, 32511 being one below IDI_APPLICATION; the last two give a
  // valid id an empty or negative size.
  for (auto [id, w, h] : {std::tuple{0, 32, 32}, {32511, 32, 32}, {IDI_HAND, 0, 32}, {IDI_HAND, 32, -1}}) {
    FillRect(dc, &all, green);
    EXPECT_FALSE(DrawSystemIcon(dc, 10, 7, w, h, id));
    EXPECT_EQ(inked(true) + inked(false), 0);
  }
  EXPECT_EQ(SystemIconId("IDI_WARNING"), IDI_EXCLAMATION);
  EXPECT_EQ(SystemIconId("#32516"), IDI_ASTERISK);
  EXPECT_EQ(SystemIconId("IDI_SHIELD"), 0);
  EXPECT_EQ(SystemIconId(nullptr), 0);
  // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(green);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
