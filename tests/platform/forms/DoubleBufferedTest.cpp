#include <vector>

#include "FormsTestSupport.h"
#include "platform/forms/BitBtn.h"
#include "platform/forms/ProgressBar.h"
#include "platform/gdi/BitmapWork.h"

namespace {
// Paints red, looks at what its window shows at that moment, then paints green over it.
class TTwoStepBox : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  COLORREF Midway = CLR_INVALID;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(clRed);
    Canvas()->FillRect(Rect(0, 0, GetWidth(), GetHeight()));
    HDC window = GetDC(Handle());
    Midway = GetPixel(window, 5, 5);
    ReleaseDC(Handle(), window);
    Canvas()->Brush()->SetColor(clLime);
    Canvas()->FillRect(Rect(0, 0, GetWidth(), GetHeight()));
  }
};

class DoubleBufferedTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    form = ShownBareForm(300, 200);
  }
  // The surface pixels of a control's bounds, row by row.
  std::vector<COLORREF> Pixels(TControl* c) {
    std::vector<COLORREF> out;
    const TRect r = c->BoundsRect();
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.push_back(Host().Pixel(form->Handle(), x, y));
    return out;
  }
  TForm* form = nullptr;
};
}  // namespace

// Painted straight onto the window, the half-drawn state shows; double-buffered, the window keeps
// the previous picture until the finished one is copied over it.
TEST_F(DoubleBufferedTest, HalfPaintedStateNeverReachesTheWindow) {
  auto* box = new TTwoStepBox(form);
  box->SetBounds(10, 10, 40, 30);
  box->SetParent(form);
  Application->ProcessMessages();
  EXPECT_EQ(box->Midway, RGB(255, 0, 0));
  EXPECT_EQ(Host().Pixel(form->Handle(), 15, 15), RGB(0, 255, 0));

  box->SetDoubleBuffered(true);
  box->Repaint();
  EXPECT_EQ(box->Midway, RGB(0, 255, 0));  // still the last finished picture
  EXPECT_EQ(Host().Pixel(form->Handle(), 15, 15), RGB(0, 255, 0));
}

// Windows of native classes paint into the buffer they are handed: double-buffered, the progress
// bar and an owner-drawn bitmap button look exactly as they do without it.
TEST_F(DoubleBufferedTest, NativeControlsPaintIntoTheBuffer) {
  auto* bar = new TProgressBar(form);
  bar->SetBounds(10, 10, 200, 20);
  bar->SetParent(form);
  bar->SetPosition(40);
  auto* button = new TBitBtn(form);
  button->SetBounds(10, 40, 75, 56);
  button->SetCaption("Open");
  button->SetParent(form);
  Application->ProcessMessages();
  for (TWinControl* c : {static_cast<TWinControl*>(bar), static_cast<TWinControl*>(button)}) {
    SCOPED_TRACE(c->ClassName());
    const std::vector<COLORREF> direct = Pixels(c);
    // Blank the surface under the control, so that only a real repaint brings the picture back.
    HDC dc = GetDC(c->Handle());
    const TRect r = c->GetClientRect();
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(c->Handle(), dc);
    ASSERT_NE(Pixels(c), direct);
    c->SetDoubleBuffered(true);
    c->Repaint();
    EXPECT_EQ(Pixels(c), direct);
  }
  bar->SetPosition(80);  // a later change paints through the buffer as well
  Application->ProcessMessages();
  EXPECT_EQ(Host().Pixel(form->Handle(), 10 + 150, 20), Host().Pixel(form->Handle(), 10 + 20, 20));
}

// A double-buffered bar as wide as a large screen: a step of 1 % makes no bitmap and paints about
// the stretch it moved (40 pixels and a block of 12 on a bar 4000 wide, in its 18 inner rows), not
// the bar's whole width; what it shows then is what a paint of the whole bar shows.
TEST_F(DoubleBufferedTest, AStepOfAWideBarPaintsOnlyTheStretchItMoved) {
  form->SetBounds(0, 0, 4100, 200);
  auto* bar = new TProgressBar(form);
  bar->SetBounds(10, 10, 4000, 20);
  bar->SetParent(form);
  bar->SetDoubleBuffered(true);
  bar->SetPosition(50);
  Application->ProcessMessages();
  const TGdiBitmapWork before = GdiBitmapWork();
  bar->SetPosition(51);
  Application->ProcessMessages();
  const TGdiBitmapWork after = GdiBitmapWork();
  EXPECT_EQ(after.Bitmaps, before.Bitmaps);
  // Every pass over the stretch (white, erase, paint, copy to the window) well under one of the bar.
  EXPECT_LT(after.Pixels - before.Pixels, 4000u * 20 / 4);
  const std::vector<COLORREF> stepped = Pixels(bar);
  bar->Repaint();
  EXPECT_EQ(Pixels(bar), stepped);
  bar->SetPosition(10);  // back: the blocks beyond go
  Application->ProcessMessages();
  const std::vector<COLORREF> back = Pixels(bar);
  bar->Repaint();
  EXPECT_EQ(Pixels(bar), back);
}

// A step of a bar fills the blocks of the stretch it moved, not every block before them: the same
// few regions on a bar 2000 wide as on one 8000 wide (the old walk filled, clipped away, all of the
// 70 or 290 blocks before).
TEST_F(DoubleBufferedTest, AStepOfABarFillsTheBlocksItMovedAtAnyWidth) {
  for (const int width : {2000, 8000}) {
    SCOPED_TRACE(width);
    form->SetBounds(0, 0, width + 100, 100);
    auto* bar = new TProgressBar(form);
    bar->SetBounds(10, 10, width, 20);
    bar->SetParent(form);
    bar->SetPosition(50);
    Application->ProcessMessages();
    const TGdiBitmapWork before = GdiBitmapWork();
    bar->SetPosition(51);
    Application->ProcessMessages();
    const std::uint64_t fills = GdiBitmapWork().Fills - before.Fills;
    EXPECT_GT(fills, 0u);
    EXPECT_LE(fills, 16u + std::uint64_t(width) / 100 / 14) << "a step of 1 % moves width / 100 pixels, blocks of 14";
    delete bar;
  }
}
