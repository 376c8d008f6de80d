// A transition played by its own timer in a real window of a private X server: it runs to its end
// by the clock, fires its stop event, and the screen then shows the new picture; while it runs, the
// screen shows its frames.
#include <algorithm>
#include <array>
#include <chrono>
#include <set>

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
    int steps = 0, stops = 0;
    v->SetOnTransitionStep([&](TObject*, Integer) { ++steps; });
    v->SetOnTransitionStop([&](TObject* Sender) {
      EXPECT_EQ(Sender, v);
      ++stops;
    });
    v->PrepareTransition();
    Fill(v->GetIEBitmap(), false);
    ASSERT_TRUE(v->RunTransition(1, 300, 0, true));
    EXPECT_TRUE(PumpUntil([&] { return stops != 0; }, 20000));
    ASSERT_EQ(stops, 1);
    EXPECT_GT(steps, 1);
    // The screen settles on the new picture.
    const TPoint origin = v->ClientToScreen(TPoint{0, 0});
    int diff = -1;
    EXPECT_TRUE(PumpUntil(
        [&] {
          const std::vector<unsigned char> shot = XScreenRGB(server.Display(), origin.x, origin.y, 300, 200);
          if (shot.empty()) return false;
          diff = 0;
          for (Integer y = 0; y < 200; ++y)
            for (Integer x = 0; x < 300; ++x) {
              const unsigned char* s = &shot[(static_cast<std::size_t>(y) * 300 + x) * 3];
              diff += s[0] != 10 || s[1] != 60 || s[2] != Byte(x);
            }
          return diff == 0;
        },
        20000));
    EXPECT_EQ(diff, 0);
  }
}

// Every step is copied onto the view's window canvas, outside painting: the screen grabbed while a
// cross fade runs goes through pictures between the old and the new one.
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
    int stops = 0;
    v->SetOnTransitionStop([&](TObject*) { ++stops; });
    const TPoint origin = v->ClientToScreen(TPoint{0, 0});
    // A look at the screen takes an outside program, slower the busier the machine: the fade lasts
    // for a dozen looks (4 to 30 s).
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_FALSE(XScreenRGB(server.Display(), origin.x, origin.y, 240, 160).empty());
    const auto look = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
    const Integer length = static_cast<Integer>(std::clamp<long long>(12 * look.count(), 4000, 30000));
    v->PrepareTransition();
    paint(v->GetIEBitmap(), after);
    ASSERT_TRUE(v->RunTransition(1, length, 0, true));
    std::set<std::array<int, 3>> between;
    int outside = 0, grabs = 0;
    // Five times the fade's own length: a transition that never stops fails here, not by hanging
    // the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(5 * length);
    while (stops == 0 && std::chrono::steady_clock::now() < deadline) {
      PumpFor(40);  // the fade goes on between two looks
      if (stops != 0) break;
      const std::vector<unsigned char> shot = XScreenRGB(server.Display(), origin.x, origin.y, 240, 160);
      ASSERT_FALSE(shot.empty());
      ++grabs;
      // Both pictures are plain, so every frame is: one colour, each channel between the two.
      const std::array<int, 3> c{shot[0], shot[1], shot[2]};
      bool inRange = true;
      for (std::size_t i = 0; i < shot.size(); i += 3)
        inRange = inRange && shot[i] == c[0] && shot[i + 1] == c[1] && shot[i + 2] == c[2];
      for (int k = 0; k < 3; ++k)
        inRange = inRange && c[k] >= std::min(before[k], after[k]) && c[k] <= std::max(before[k], after[k]);
      if (!inRange) ++outside;
      else if (c != before && c != after) between.insert(c);
    }
    ASSERT_EQ(stops, 1) << "the transition of " << length << " ms did not stop within " << 5 * length << " ms";
    EXPECT_EQ(outside, 0);
    EXPECT_GE(between.size(), 3u) << "distinct frames between the pictures in " << grabs << " grabs";
  }
}
