// A transition played by its own timer in a real window of a private X server: it runs to its end
// by the clock, fires its stop event, and the screen then shows the new picture.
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
    auto* form = new TForm(Application);
    form->SetBounds(60, 50, 340, 260);
    auto* v = new TIEImageView(form);
    v->SetBorderStyle(bsNone);
    v->SetScrollBars(ssNone);
    v->SetBounds(10, 10, 300, 200);
    v->SetParent(form);
    Fill(v->GetIEBitmap(), true);
    v->Update();
    form->Show();
    for (int i = 0; i < 15; ++i) PumpOnce();
    int steps = 0, stops = 0;
    v->SetOnTransitionStep([&](TObject*, Integer) { ++steps; });
    v->SetOnTransitionStop([&](TObject* Sender) {
      EXPECT_EQ(Sender, v);
      ++stops;
    });
    v->PrepareTransition();
    Fill(v->GetIEBitmap(), false);
    ASSERT_TRUE(v->RunTransition(1, 300, 0, true));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (stops == 0 && std::chrono::steady_clock::now() < limit) PumpOnce();
    ASSERT_EQ(stops, 1);
    EXPECT_GT(steps, 1);
    // The screen settles on the new picture.
    const TPoint origin = v->ClientToScreen(TPoint{0, 0});
    int diff = -1;
    for (int i = 0; i < 100 && diff != 0; ++i) {
      PumpOnce();
      const std::vector<unsigned char> shot = XScreenRGB(server.Display(), origin.x, origin.y, 300, 200);
      if (shot.empty()) continue;
      diff = 0;
      for (Integer y = 0; y < 200; ++y)
        for (Integer x = 0; x < 300; ++x) {
          const unsigned char* s = &shot[(static_cast<std::size_t>(y) * 300 + x) * 3];
          diff += s[0] != 10 || s[1] != 60 || s[2] != Byte(x);
        }
    }
    EXPECT_EQ(diff, 0);
  }
}
