/*
 * Compares the canvas wrapper functions with the plain GDI calls they stand for. Text is measured
 * and drawn by both routes on twin bitmaps, and the extents and the number of inked pixels must
 * agree. The remaining tests read bitmap records and check that an invalidated rectangle reaches a
 * real window, which needs the framework fixture.
 */
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "controls/framework/canvas/CanvasWrappers.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/ui/WinUser.h"

namespace {

struct TTextSurface {
  TBitmap Bitmap;
  explicit TTextSurface(int W = 120, int H = 20) {
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(W, H);
    Bitmap.Canvas()->Font()->SetName(kGdiTestFaceName);
    Bitmap.Canvas()->Font()->SetHeight(-10);
    Bitmap.Canvas()->Font()->SetColor(clBlack);
    Bitmap.Canvas()->Brush()->SetColor(clWhite);
    Bitmap.Canvas()->FillRect(TRect{0, 0, W, H});
    // The style turns clear only after the background fill, which needs the solid white brush.
    Bitmap.Canvas()->Brush()->SetStyle(bsClear);
  }
  HDC DC() { return Bitmap.Canvas()->Handle(); }
  // Counts anything that is not white, so it measures how much was drawn but not where.
  int Ink() {
    int n = 0;
    for (int y = 0; y < Bitmap.Height(); ++y)
      for (int x = 0; x < Bitmap.Width(); ++x) n += Bitmap.Canvas()->Pixels(x, y) != clWhite;
    return n;
  }
};

// A count of -1 and a count past the end both mean the whole text; a shorter count takes its prefix.
TEST(UiCanvasWrappers, CountsTakeThePrefixAndMinusOneOrTooManyTheWholeText) {
  const AnsiString text = "Wheat 12";
  struct TCase {
    Integer Count;
    AnsiString Expected;
  };
  // The text has 8 characters: 3 takes "Whe", 0 draws nothing, and 100 is cut back to the 8 that
  // exist.
  const TCase cases[] = {{-1, text}, {3, "Whe"}, {0, ""}, {100, text}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Count);
    TTextSurface a, b;
    SIZE got{}, want{};
    ASSERT_TRUE(uiGetTextExtentPoint32(a.DC(), text, c.Count, got));
    ASSERT_TRUE(GetTextExtentPoint32(b.DC(), c.Expected.c_str(), static_cast<int>(c.Expected.size()), &want));
    EXPECT_EQ(got.cx, want.cx);
    EXPECT_EQ(got.cy, want.cy);

    TRect ra{2, 2, 118, 18}, rb = ra;
    uiDrawText(a.DC(), text, c.Count, ra, DT_SINGLELINE | DT_NOPREFIX);
    DrawText(b.DC(), c.Expected.c_str(), static_cast<int>(c.Expected.size()), &rb, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(a.Ink(), b.Ink());
    if (!c.Expected.empty()) {
      EXPECT_GT(a.Ink(), 0);
    }

    // Fresh surfaces, because Ink counts the whole bitmap and would include the text drawn above.
    TTextSurface e, f;
    const TRect clip{0, 0, 120, 20};
    EXPECT_TRUE(uiExtTextOut(e.DC(), 1, 1, ETO_CLIPPED, &clip, text, c.Count));
    ExtTextOut(f.DC(), 1, 1, ETO_CLIPPED, &clip, c.Expected.c_str(), static_cast<UINT>(c.Expected.size()), nullptr);
    EXPECT_EQ(e.Ink(), f.Ink());
    EXPECT_EQ(e.Ink() > 0, !c.Expected.empty());
  }
}

TEST(UiCanvasWrappers, BitmapRecordOfABitmapAndOfAnotherObject) {
  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(7, 5);
  const BITMAP b = uiGetBitmapRecord(bmp.Handle());
  EXPECT_EQ(b.bmWidth, 7);
  EXPECT_EQ(b.bmHeight, 5);
  EXPECT_EQ(b.bmBitsPixel, 24);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  // A brush handle is no bitmap, so the record comes back with zero width and depth instead of
  // leftover values.
  const BITMAP none = uiGetBitmapRecord(reinterpret_cast<HBITMAP>(brush));
  EXPECT_EQ(none.bmWidth, 0);
  EXPECT_EQ(none.bmBitsPixel, 0);
  DeleteObject(brush);
}

using UiCanvasWrappersWindow = FrameworkTest;

TEST_F(UiCanvasWrappersWindow, InvalidatedRectBecomesTheUpdateRegion) {
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 100, 80);
  form->Show();
  Application->ProcessMessages();
  // Showing the form may leave an update region; emptying it first ensures that the rectangle
  // found later comes from uiInvalidateRect alone.
  ValidateRect(form->Handle(), nullptr);
  RECT r{};
  EXPECT_FALSE(GetUpdateRect(form->Handle(), &r, FALSE));
  uiInvalidateRect(form->Handle(), TRect{4, 5, 20, 30}, false);
  ASSERT_TRUE(GetUpdateRect(form->Handle(), &r, FALSE));
  EXPECT_EQ(r.left, 4);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.right, 20);
  EXPECT_EQ(r.bottom, 30);
}

}  // namespace
