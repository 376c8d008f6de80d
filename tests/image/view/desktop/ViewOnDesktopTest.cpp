// The view as a new user meets it: in a real window of a private X server, zoomed and scrolled; the
// screen shows exactly what the view painted into its back buffer.
#include <gtest/gtest.h>

#include <chrono>

#include "DesktopSession.h"
#include "ViewScreen.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/view/TIEImageView.h"

TEST(ViewOnDesktop, ZoomedAndScrolledViewOnScreenEqualsItsPixels) {
  RequireTools({"Xvfb", "import"});
  TDesktopSession session;
  const TXvfb& server = session.Server;
  {
    auto* form = new TForm(Application);
    form->SetBounds(60, 50, 520, 420);
    auto* v = new TIEImageView(form);
    v->SetBounds(10, 10, 480, 360);
    v->SetParent(form);
    v->SetBackground(clWhite);
    v->SetBackgroundStyle(iebsPhotoLike);
    TIEBitmap* b = v->GetIEBitmap();
    b->Allocate(700, 500, ie24RGB);
    for (Integer y = 0; y < 500; ++y) {
      auto* row = reinterpret_cast<TIERGBTriple*>(b->GetScanline(y));
      for (Integer x = 0; x < 700; ++x)
        row[x] = TIERGBTriple{static_cast<Byte>(x * 7), static_cast<Byte>(y * 3), static_cast<Byte>((x ^ y) & 0xF0)};
    }
    v->Update();
    form->Show();
    EXPECT_TRUE(PumpUntil([&] { return QueueIdle() && ViewScreenDifferences(server.Display(), v) == 0; }));
    v->SetZoom(250);
    v->SetViewXY(900, 600);
    int diff = -1;
    EXPECT_TRUE(PumpUntil([&] { return (diff = ViewScreenDifferences(server.Display(), v)) == 0; }, 20000));
    EXPECT_EQ(diff, 0);
    EXPECT_EQ(v->GetViewX(), 900);
    // Zoomed out below the client size: centred in the photo-like frame.
    v->SetZoom(37.5);
    EXPECT_GT(v->OffsetX(), 0);
    diff = -1;
    EXPECT_TRUE(PumpUntil([&] { return (diff = ViewScreenDifferences(server.Display(), v)) == 0; }, 20000));
    EXPECT_EQ(diff, 0);
  }
}
