#include <vector>

#include "FormsTestSupport.h"
#include "platform/forms/BitBtn.h"
#include "platform/forms/ProgressBar.h"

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
