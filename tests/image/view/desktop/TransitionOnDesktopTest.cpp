// A transition played by its own timer in a real window of a private X server, its clock the test's:
// it runs to its end by that clock, fires its stop event, and the screen then shows the new picture;
// while it runs, the screen shows its frames.
#include <array>
#include <cmath>
#include <vector>

#include "DesktopSession.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/view/TIEImageView.h"

namespace {
void Fill(TIEBitmap* B, bool Before) {
  B->Allocate(300, 200, ie24RGB);
  for (Integer y = 0; y < 200; ++y) {
    auto* row = reinterpret_cast<TIERGBTriple*>(B->GetScanline(y));
    for (Integer x = 0; x < 300; ++x)
      row[x] = Before ? TIERGBTriple{20, Byte(y), 220} : TIERGBTriple{Byte(x), 60, 10};
  }
}
}  // namespace

TEST(TransitionOnDesktop, ACrossFadeRunsByItsTimerToTheNewPicture) {
  RequireTools({"Xvfb", "import"});
  TDesktopSession session;
  const TXvfb& server = session.Server;
  {
    TIEImageView* v = PlainView(340, 260, 300, 200);
    Fill(v->GetIEBitmap(), true);
    ShowViewForm(v);
    // The fade's clock is the test's: its timer steps it while the clock stands, and it ends once
    // the clock reaches its length, however fast the machine.
    DWORD now = 0;
    v->Transition()->SetTickClock([&] { return now; });
    int steps = 0, stops = 0;
    v->SetOnTransitionStep([&](TObject*, Integer) { ++steps; });
    v->SetOnTransitionStop([&](TObject* Sender) {
      EXPECT_EQ(Sender, v);
      ++stops;
    });
    v->PrepareTransition();
    Fill(v->GetIEBitmap(), false);
    ASSERT_TRUE(v->RunTransition(1, 300, 0, true));
    EXPECT_TRUE(PumpUntil([&] { return steps >= 2; }));
    EXPECT_EQ(stops, 0);
    now = 300;
    EXPECT_TRUE(PumpUntil([&] { return stops != 0; }));
    ASSERT_EQ(stops, 1);
    // The screen settles on the new picture.
    const TPoint origin = v->ClientToScreen(TPoint{0, 0});
    int diff = -1;
    EXPECT_TRUE(PumpUntil([&] {
      const std::vector<unsigned char> shot = XScreenRGB(server.Display(), origin.x, origin.y, 300, 200);
      if (shot.empty()) return false;
      diff = 0;
      for (Integer y = 0; y < 200; ++y)
        for (Integer x = 0; x < 300; ++x) {
          const unsigned char* s = &shot[(static_cast<std::size_t>(y) * 300 + x) * 3];
          diff += s[0] != 10 || s[1] != 60 || s[2] != Byte(x);
        }
      return diff == 0;
    }));
    EXPECT_EQ(diff, 0);
  }
}

// Every step is copied onto the view's window canvas, outside painting: with the fade's clock held at
// a quarter, a half and three quarters of its length, the step drawn there (again at each turn of
// its timer, while the clock stands) reaches the screen, a blend of the two pictures worked by hand;
// at the end the new picture does. The frames are the program's, whatever the screen catches of a
// fade that runs by the wall clock.
TEST(TransitionOnDesktop, TheFramesOfACrossFadeReachTheScreenWhileItRuns) {
  RequireTools({"Xvfb", "import"});
  TDesktopSession session;
  const TXvfb& server = session.Server;
  const std::array<int, 3> before{40, 200, 20}, after{220, 30, 160};  // red, green, blue
  auto paint = [](TIEBitmap* B, const std::array<int, 3>& C) {
    B->Allocate(240, 160, ie24RGB);
    B->Fill(RGB(C[0], C[1], C[2]));
  };
  {
    TIEImageView* v = PlainView(280, 220, 240, 160);
    paint(v->GetIEBitmap(), before);
    ShowViewForm(v);
    DWORD now = 0;
    v->Transition()->SetTickClock([&] { return now; });
    Integer drawn = -1;  // the progress of the last step, which the step draws (of 1024)
    int stops = 0;
    v->SetOnTransitionStep([&](TObject*, Integer Progress) { drawn = Progress; });
    v->SetOnTransitionStop([&](TObject*) { ++stops; });
    const TPoint origin = v->ClientToScreen(TPoint{0, 0});
    // Whether the screen shows the view in one colour within a level of C.
    std::array<int, 3> shown{};
    const auto screenShows = [&](const std::array<double, 3>& C) {
      const std::vector<unsigned char> shot = XScreenRGB(server.Display(), origin.x, origin.y, 240, 160);
      if (shot.empty()) return false;
      shown = {shot[0], shot[1], shot[2]};
      for (std::size_t i = 0; i < shot.size(); ++i)
        if (std::abs(shot[i] - C[i % 3]) > 1.0) return false;
      return true;
    };
    v->PrepareTransition();
    paint(v->GetIEBitmap(), after);
    ASSERT_TRUE(v->RunTransition(1, 1000, 0, true));
    for (const DWORD at : {250u, 500u, 750u}) {
      SCOPED_TRACE(at);
      now = at;
      // Linear timing: the progress is the share of the length, of 1024.
      const Integer progress = Integer(at * 1024 / 1000);
      std::array<double, 3> blend{};
      for (int k = 0; k < 3; ++k) blend[k] = before[k] + (after[k] - before[k]) * progress / 1024.0;
      EXPECT_TRUE(PumpUntil([&] { return drawn == progress && QueueIdle() && screenShows(blend); }))
          << "drawn " << drawn << " of 1024, the screen shows " << shown[0] << " " << shown[1] << " " << shown[2];
      EXPECT_EQ(stops, 0);
    }
    now = 1000;
    EXPECT_TRUE(PumpUntil([&] { return stops != 0 && QueueIdle() && screenShows({220, 30, 160}); }));
    EXPECT_EQ(stops, 1);
  }
}
