// Selecting with the mouse in a real window of a private X server, the pointer moved by xdotool: the
// rubber band is on the screen while the button is still down, the selection's outline marches
// after the release, and a drag held past the view's corner scrolls by steps and stops when let go.
#include <gtest/gtest.h>

#include "DesktopSession.h"
#include "ViewScreen.h"
#include "image/model/mask/TIEMask.h"
#include "platform/forms/ExtCtrls.h"

namespace {

// A form with a borderless view of 400 x 300 at (10, 10) in a larger client, so that the pointer can
// leave the view and stay over the window.
TIEImageView* SelectingView(Integer ImageW, Integer ImageH) {
  TIEImageView* v = PlainView(560, 460, 400, 300);
  v->SetCenter(false);
  v->SetMouseInteract(TIEMouseInteract{miSelect});
  TIEBitmap* b = v->GetIEBitmap();
  b->Allocate(ImageW, ImageH, ie24RGB);
  b->Fill(RGB(128, 128, 128));
  ShowViewForm(v);
  return v;
}

bool Grey(const std::array<int, 3>& C) { return C == std::array<int, 3>{128, 128, 128}; }
bool BlackOrWhite(const std::array<int, 3>& C) {
  return C == std::array<int, 3>{0, 0, 0} || C == std::array<int, 3>{255, 255, 255};
}

}  // namespace

TEST(SelectionOnDesktop, AHeldRubberBandIsOnTheScreenAndTheReleasedOutlineMarches) {
  RequireTools({"Xvfb", "import", "xdotool"});
  TDesktopSession session;
  const std::string& display = session.Server.Display();
  {
    TIEImageView* v = SelectingView(400, 300);
    ASSERT_TRUE(PointerTo(v, 100, 100));
    PumpFor(100);
    ASSERT_TRUE(Sh("xdotool mousedown 1"));
    for (int k = 1; k <= 8; ++k) {
      ASSERT_TRUE(PointerTo(v, 100 + 25 * k, 100 + 15 * k));
      PumpFor(30);
    }
    ASSERT_TRUE(PumpUntil([&] { return v->OwnOutline()->X2 == 300 && v->OwnOutline()->Y2 == 220; }));
    PumpFor(400);
    // Held: the band from (100, 100) to (299, 219) in dashes of black and white; the rest grey.
    {
      const TViewShot shot(display, v);
      ASSERT_FALSE(shot.Rgb.empty());
      int onEdges = 0, edgePixels = 0;
      for (Integer x = 100; x < 299; ++x) {
        onEdges += BlackOrWhite(shot.At(x, 100)) + BlackOrWhite(shot.At(x, 219));
        edgePixels += 2;
      }
      for (Integer y = 101; y < 219; ++y) {
        onEdges += BlackOrWhite(shot.At(100, y)) + BlackOrWhite(shot.At(299, y));
        edgePixels += 2;
      }
      // The corner (100, 219) ends both the bottom and the left edge, and a line leaves its last
      // point out.
      EXPECT_TRUE(Grey(shot.At(100, 219)));
      EXPECT_EQ(onEdges, edgePixels - 1);
      EXPECT_TRUE(Grey(shot.At(200, 160)));
      EXPECT_TRUE(Grey(shot.At(50, 50)));
      EXPECT_TRUE(Grey(shot.At(350, 260)));
    }
    ASSERT_TRUE(Sh("xdotool mouseup 1"));
    ASSERT_TRUE(PumpUntil([&] { return !v->SelectionMask()->IsEmpty(); }));
    PumpFor(300);
    // Released: the mask's border marches with the selection timer; three looks at the top edge
    // some 230 ms apart are not all alike, and each shows the border.
    std::vector<std::vector<unsigned char>> looks;
    const TPoint o = v->ClientToScreen(TPoint{0, 0});
    for (int i = 0; i < 3; ++i) {
      PumpFor(230);
      looks.push_back(XScreenRGB(display, o.x + 90, o.y + 98, 220, 5));
      ASSERT_FALSE(looks.back().empty());
      int bw = 0;
      for (std::size_t p = 0; p < looks.back().size(); p += 3)
        bw += BlackOrWhite({looks.back()[p], looks.back()[p + 1], looks.back()[p + 2]});
      EXPECT_GE(bw, 150) << "look " << i;
    }
    EXPECT_FALSE(looks[0] == looks[1] && looks[1] == looks[2]);
  }
}

TEST(SelectionOnDesktop, ADragHeldPastTheCornerScrollsByStepsAndStopsWhenLetGo) {
  RequireTools({"Xvfb", "import", "xdotool"});
  TDesktopSession session;
  {
    TIEImageView* v = SelectingView(3000, 2000);
    // Not moveable: a click inside the selection starts a new one, which deselects.
    v->SetSelectionOptions(TIESelectionOptions{iesoAnimated, iesoSizeable, iesoCanScroll});
    int changes = 0;
    v->OnSelectionChange = [&](TObject*) { ++changes; };
    ASSERT_TRUE(PointerTo(v, 100, 100));
    PumpFor(100);
    ASSERT_TRUE(Sh("xdotool mousedown 1"));
    PumpFor(50);
    for (TPoint p : {TPoint{250, 200}, TPoint{390, 290}, TPoint{440, 340}}) {
      ASSERT_TRUE(PointerTo(v, p.x, p.y));
      PumpFor(30);
    }
    // Held 40 pixels past the corner for a moment.
    PumpFor(600);
    ASSERT_TRUE(Sh("xdotool mouseup 1"));
    ASSERT_TRUE(PumpUntil([&] { return changes == 1; }));
    const Integer vx = v->GetViewX(), vy = v->GetViewY();
    EXPECT_GT(vx, 0);
    EXPECT_GT(vy, 0);
    // Steps of about the pointer's distance past the edge: far from the image's end (2600, 1700).
    EXPECT_LT(vx, 1300);
    EXPECT_LT(vy, 850);
    EXPECT_FALSE(v->AutoScrollTimer()->GetEnabled());
    // The selection runs from the press to where the button came up, not to the image's corner.
    EXPECT_EQ(v->OwnOutline()->X1, 100);
    // The end is clamped to one past the view's last column and row.
    EXPECT_EQ(v->OwnOutline()->X2, 401 + vx);
    EXPECT_EQ(v->OwnOutline()->Y2, 301 + vy);
    PumpFor(400);
    EXPECT_EQ(v->GetViewX(), vx);
    EXPECT_EQ(v->GetViewY(), vy);
    // A click inside deselects, with the view where the release left it.
    ASSERT_TRUE(PointerTo(v, 200, 150));
    ASSERT_TRUE(Sh("xdotool click 1"));
    ASSERT_TRUE(PumpUntil([&] { return changes == 2; }));
    EXPECT_FALSE(v->Selected());
    EXPECT_EQ(v->GetViewX(), vx);
    EXPECT_EQ(v->GetViewY(), vy);
  }
}
