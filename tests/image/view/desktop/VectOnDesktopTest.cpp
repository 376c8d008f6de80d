// Drawing a box with the mouse on the vector view in a real window of a private X server: while the
// button is held the inverting rubber band follows the pointer on the screen.
#include <gtest/gtest.h>

#include "DesktopSession.h"
#include "ViewScreen.h"
#include "image/view/TIEImageVect.h"

TEST(VectOnDesktop, AHeldBoxRubberBandFollowsThePointerOnTheScreen) {
  RequireTools({"Xvfb", "import", "xdotool"});
  TDesktopSession session;
  {
    auto* v = PlainView<TIEImageVect>(460, 380, 400, 300);
    v->SetCenter(false);
    TIEBitmap* b = v->GetIEBitmap();
    b->Allocate(400, 300, ie24RGB);
    b->Fill(RGB(255, 255, 255));
    v->SetMouseInteractVt(vmPutBox);
    ShowViewForm(v);
    ASSERT_TRUE(PointerTo(v, 100, 100));
    PumpFor(100);
    ASSERT_TRUE(Sh("xdotool mousedown 1"));
    PumpFor(50);
    for (int k = 1; k <= 4; ++k) {
      ASSERT_TRUE(PointerTo(v, 100 + 50 * k, 100 + 30 * k));
      PumpFor(30);
    }
    ASSERT_TRUE(PumpUntil([&] { return v->CurrentPoint().x == 300 && v->CurrentPoint().y == 220; }));
    PumpFor(300);
    // The band of the last move: white inverted to black on its edges (100 and 300, 100 and 220);
    // the bands of the moves before were inverted back.
    const TViewShot shot(session.Server.Display(), v);
    ASSERT_FALSE(shot.Rgb.empty());
    const std::array<int, 3> black{0, 0, 0}, white{255, 255, 255};
    int banded = 0, cleared = 0, pixels = 0;
    for (Integer y = 101; y < 220; ++y, ++pixels) {
      banded += (shot.At(300, y) == black) + (shot.At(100, y) == black);
      cleared += shot.At(250, y) == white && shot.At(200, y) == white;
    }
    for (Integer x = 101; x < 300; ++x) banded += (shot.At(x, 220) == black) + (shot.At(x, 100) == black);
    EXPECT_EQ(banded, 2 * pixels + 2 * 199);
    EXPECT_EQ(cleared, pixels);
    EXPECT_EQ(shot.At(200, 190), white);
    ASSERT_TRUE(Sh("xdotool mouseup 1"));
    ASSERT_TRUE(PumpUntil([&] { return v->ObjectsCount() == 1; }));
  }
}
