/*
 * Drives speed buttons with mouse input and property changes, then checks their states, their
 * clicks and the pixels they paint. Every test starts from a shown borderless form with a row of
 * three buttons, whose handlers append their index to one shared list, so the list gives both
 * which buttons clicked and in what order. After mouse input or a change of look, the waiting
 * messages are run before states or pixels are read.
 */
#include <vector>

#include "FormsTestSupport.h"
#include "PixelScan.h"
#include "platform/forms/StdCtrls.h"

namespace {
class SpeedButtonTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    form = new TForm(Application);
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 100, 300, 200);
    // The buttons start at x 10, 40 and 70 and are 25 wide. The pixel checks rely on this: column
    // 10 is the first button's left edge, column 40 the second's.
    for (int i = 0; i < 3; ++i) {
      auto* b = new TSpeedButton(form);
      b->SetBounds(10 + 30 * i, 10, 25, 25);
      b->SetParent(form);
      b->OnClick = [this, i](TObject*) { clicks.push_back(i); };
      buttons.push_back(b);
    }
    form->Show();
    Application->ProcessMessages();
  }
  void ClickOn(TControl* c) {
    // The middle of a 25 by 25 button.
    const POINT p = ScreenOf(c, 12, 12);
    Host().MoveMouse(p.x, p.y);
    Host().Click(p.x, p.y);
    Application->ProcessMessages();
  }
  std::vector<bool> Downs() const {
    std::vector<bool> d;
    for (TSpeedButton* b : buttons) d.push_back(b->GetDown());
    return d;
  }
  TForm* form = nullptr;
  std::vector<TSpeedButton*> buttons;
  std::vector<int> clicks;
};
}  // namespace

TEST_F(SpeedButtonTest, PressFollowsTheMouseAndClicksOnlyInside) {
  TSpeedButton* b = buttons[0];
  b->SetDown(true);  // not grouped: never stays down
  EXPECT_FALSE(b->GetDown());
  // The outside point is (70, 70) on the form, below the row, which ends at y 35, so no other
  // button gets the mouse.
  const POINT in = ScreenOf(b, 12, 12), out = ScreenOf(b, 60, 60);
  Host().MoveMouse(in.x, in.y);
  Host().MouseDown(in.x, in.y);
  Application->ProcessMessages();
  EXPECT_EQ(b->State(), bsDown);
  Host().MoveMouse(out.x, out.y);  // the capture keeps the moves coming
  Application->ProcessMessages();
  EXPECT_EQ(b->State(), bsUp);
  Host().MoveMouse(in.x, in.y);
  Application->ProcessMessages();
  EXPECT_EQ(b->State(), bsDown);
  Host().MoveMouse(out.x, out.y);
  Host().MouseUp(out.x, out.y);
  Application->ProcessMessages();
  EXPECT_TRUE(clicks.empty());  // released outside
  EXPECT_EQ(b->State(), bsUp);
  ClickOn(b);
  EXPECT_EQ(clicks, std::vector<int>{0});
  EXPECT_EQ(b->State(), bsUp);
  EXPECT_FALSE(b->GetDown());
}

TEST_F(SpeedButtonTest, GroupKeepsOneButtonDown) {
  for (TSpeedButton* b : buttons) b->SetGroupIndex(1);
  ClickOn(buttons[0]);
  EXPECT_EQ(Downs(), (std::vector<bool>{true, false, false}));
  ClickOn(buttons[2]);
  EXPECT_EQ(Downs(), (std::vector<bool>{false, false, true}));
  // A button held by its group reports bsExclusive, not the bsDown of a press in progress.
  EXPECT_EQ(buttons[2]->State(), bsExclusive);
  ClickOn(buttons[2]);  // the one that is down stays down
  EXPECT_EQ(Downs(), (std::vector<bool>{false, false, true}));
  // The second click on buttons[2] changed no Down but still ran OnClick, hence 2 twice.
  EXPECT_EQ(clicks, (std::vector<int>{0, 2, 2}));
  buttons[1]->SetDown(true);  // by code, the same
  EXPECT_EQ(Downs(), (std::vector<bool>{false, true, false}));

  // AllowAllUp set on one button goes to its whole group; then the down one clicks up.
  buttons[0]->SetAllowAllUp(true);
  EXPECT_TRUE(buttons[1]->GetAllowAllUp());
  EXPECT_TRUE(buttons[2]->GetAllowAllUp());
  ClickOn(buttons[1]);
  EXPECT_EQ(Downs(), (std::vector<bool>{false, false, false}));

  // Another group index is another group.
  buttons[2]->SetGroupIndex(2);
  // In one group the second SetDown would lift the first button; here both stay down.
  buttons[0]->SetDown(true);
  buttons[2]->SetDown(true);
  EXPECT_EQ(Downs(), (std::vector<bool>{true, false, true}));
}

TEST_F(SpeedButtonTest, DownFaceIsCheckeredAndFlatShowsAnEdgeOnlyUnderTheMouse) {
  HWND wnd = form->Handle();
  TSpeedButton* b = buttons[0];
  b->SetGroupIndex(1);
  const COLORREF face = ColorToRGB(clBtnFace), light = ColorToRGB(clBtnHighlight);
  // Up: a plain face inside the raised edge.
  EXPECT_EQ(Host().Pixel(wnd, 20, 20), face);
  EXPECT_EQ(Host().Pixel(wnd, 21, 20), face);
  EXPECT_EQ(Host().Pixel(wnd, 10, 20), light);
  b->SetDown(true);
  Application->ProcessMessages();
  const COLORREF a = Host().Pixel(wnd, 20, 20), c = Host().Pixel(wnd, 21, 20);
  EXPECT_NE(a, c);
  // Neighbouring pixels must alternate, but either colour may come first.
  EXPECT_TRUE((a == face && c == light) || (a == light && c == face));
  EXPECT_NE(Host().Pixel(wnd, 10, 20), light);  // sunken

  TSpeedButton* flat = buttons[1];
  flat->SetFlat(true);
  Application->ProcessMessages();
  EXPECT_EQ(Host().Pixel(wnd, 40, 20), face);  // no edge while the mouse is away
  const POINT p = ScreenOf(flat, 12, 12);
  Host().MoveMouse(p.x, p.y);
  Application->ProcessMessages();
  EXPECT_EQ(Host().Pixel(wnd, 40, 20), light);  // raised under the mouse
  // This is (240, 130) on the form, still inside it but off every button.
  const POINT away = ScreenOf(flat, 200, 120);
  Host().MoveMouse(away.x, away.y);
  Application->ProcessMessages();
  EXPECT_EQ(Host().Pixel(wnd, 40, 20), face);
}

TEST_F(SpeedButtonTest, GlyphCentredAndShiftedWhenDown) {
  TSpeedButton* b = buttons[0];
  b->SetGroupIndex(1);
  TBitmap* glyph = b->Glyph();
  glyph->SetPixelFormat(pf24bit);
  glyph->SetSize(16, 16);
  glyph->Canvas()->Brush()->SetColor(clOlive);
  glyph->Canvas()->FillRect(Rect(0, 0, 16, 16));
  glyph->Canvas()->Brush()->SetColor(clRed);
  // A red square of 8 by 8 in an olive margin of 4, so 64 red pixels when drawn unscaled.
  glyph->Canvas()->FillRect(Rect(4, 4, 12, 12));
  Application->ProcessMessages();
  const RECT area{10, 10, 35, 35};
  const TPixelBox up = FindPixels(Host(), form->Handle(), area, IsColor(RGB(255, 0, 0)));
  ASSERT_EQ(up.Count, 64);
  // Twice the centre of a button at 10, 25 wide, is 45. A run of 8 pixels has an odd Left + Right,
  // so within the tolerance only 19 + 26 = 45 passes.
  EXPECT_NEAR(up.CenterX2(), 2 * 10 + 25, 1);
  EXPECT_NEAR(up.CenterY2(), 2 * 10 + 25, 1);
  // The olive margin must not reach the screen: the button's face shows there instead.
  EXPECT_TRUE(FindPixels(Host(), form->Handle(), area, IsColor(RGB(128, 128, 0))).Empty());
  b->SetDown(true);
  Application->ProcessMessages();
  const TPixelBox down = FindPixels(Host(), form->Handle(), area, IsColor(RGB(255, 0, 0)));
  EXPECT_EQ(down.Left, up.Left + 1);
  EXPECT_EQ(down.Top, up.Top + 1);
}
