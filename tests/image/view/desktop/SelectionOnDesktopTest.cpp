// Selecting with the mouse in a real window of a private X server, the pointer moved by xdotool: the
// rubber band is on the screen while the button is still down, the selection's outline marches
// after the release, and a drag held past the view's corner scrolls by steps, as the screen shows,
// and stops when let go.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "DesktopSession.h"
#include "ViewScreen.h"
#include "image/model/mask/TIEMask.h"
#include "platform/forms/ExtCtrls.h"
#include "support/XInput.h"

namespace {

// A form with a borderless view of 400 x 300 at (10, 10) in a larger client, so that the pointer can
// leave the view and stay over the window.
TIEImageView* SelectingView(Integer ImageW, Integer ImageH, void (*Paint)(TIEBitmap&) = nullptr) {
  TIEImageView* v = PlainView(560, 460, 400, 300);
  v->SetCenter(false);
  v->SetMouseInteract(TIEMouseInteract{miSelect});
  TIEBitmap* b = v->GetIEBitmap();
  b->Allocate(ImageW, ImageH, ie24RGB);
  b->Fill(RGB(128, 128, 128));
  if (Paint) Paint(*b);
  ShowViewForm(v);
  return v;
}

// Every pixel names its own column and row (up to 4095): red and green their low bytes, blue their
// high bits (the column's in the high half).
void PaintCoordinates(TIEBitmap& B) {
  for (Integer y = 0; y < B.GetHeight(); ++y) {
    auto* row = reinterpret_cast<TIERGBTriple*>(B.GetScanline(y));
    for (Integer x = 0; x < B.GetWidth(); ++x)
      row[x] = TIERGBTriple{static_cast<Byte>((x >> 8 << 4) | (y >> 8)), static_cast<Byte>(y), static_cast<Byte>(x)};
  }
}

// The image point at the view's client corner as the X server shows it, read from pixels spread
// over the view: the answer of at least three of five (a rubber band may cross the others).
std::optional<TPoint> ShownCorner(const std::string& Display, TIEImageView* V) {
  const TViewShot shot(Display, V);
  if (shot.Rgb.empty()) return std::nullopt;
  std::map<std::pair<Integer, Integer>, int> votes;
  for (TPoint p : {TPoint{20, 20}, TPoint{380, 20}, TPoint{20, 280}, TPoint{200, 150}, TPoint{380, 280}}) {
    const std::array<int, 3> c = shot.At(p.x, p.y);
    const Integer x = (c[2] >> 4) << 8 | c[0], y = (c[2] & 15) << 8 | c[1];
    ++votes[{x - p.x, y - p.y}];
  }
  for (const auto& [corner, n] : votes)
    if (n >= 3) return TPoint{corner.first, corner.second};
  return std::nullopt;
}

std::pair<Integer, Integer> Pt(TPoint P) { return {P.x, P.y}; }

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
    EXPECT_TRUE(PumpUntil([&] { return PointerIsAt(v, 100, 100); }));
    ASSERT_TRUE(XDoTool("mousedown 1"));
    for (int k = 1; k <= 8; ++k) {
      ASSERT_TRUE(PointerTo(v, 100 + 25 * k, 100 + 15 * k));
      EXPECT_TRUE(PumpUntil([&] { return PointerIsAt(v, 100 + 25 * k, 100 + 15 * k); }));
    }
    ASSERT_TRUE(PumpUntil([&] { return v->OwnOutline()->X2 == 300 && v->OwnOutline()->Y2 == 220; }));
    // The band of the last move drawn and on the X server.
    EXPECT_TRUE(PumpUntil(QueueIdle));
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
    ASSERT_TRUE(XDoTool("mouseup 1"));
    ASSERT_TRUE(PumpUntil([&] { return !v->SelectionMask()->IsEmpty(); }));
    EXPECT_TRUE(PumpUntil(QueueIdle));
    // Released: the mask's border marches with the selection timer; three looks at the top edge
    // some 230 ms apart are not all alike, and each shows the border.
    std::vector<std::vector<unsigned char>> looks;
    const TPoint o = v->ClientToScreen(TPoint{0, 0});
    for (int i = 0; i < 3; ++i) {
      PumpFor(230);  // a step of the marching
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
  const std::string& display = session.Server.Display();
  {
    TIEImageView* v = SelectingView(3000, 2000, PaintCoordinates);
    // Not moveable: a click inside the selection starts a new one, which deselects.
    v->SetSelectionOptions(TIESelectionOptions{iesoAnimated, iesoSizeable, iesoCanScroll});
    int changes = 0;
    v->OnSelectionChange = [&](TObject*) { ++changes; };
    const std::optional<TPoint> atRest = ShownCorner(display, v);
    ASSERT_TRUE(atRest);
    EXPECT_EQ(Pt(*atRest), Pt(TPoint{0, 0}));
    ASSERT_TRUE(PointerTo(v, 100, 100));
    EXPECT_TRUE(PumpUntil([&] { return PointerIsAt(v, 100, 100); }));
    ASSERT_TRUE(XDoTool("mousedown 1"));
    EXPECT_TRUE(PumpUntil(LeftButtonHeld));
    for (TPoint p : {TPoint{250, 200}, TPoint{390, 290}, TPoint{440, 340}}) {
      ASSERT_TRUE(PointerTo(v, p.x, p.y));
      EXPECT_TRUE(PumpUntil([&] { return PointerIsAt(v, p.x, p.y); }));
    }
    // Held past the corner, 440 - 399 = 41 pixels beyond the last visible column and row: the
    // screen, looked at now and then, shows the view a step of 41 further on in both directions
    // each time the drag is repeated, never leaping to the image's end.
    std::vector<std::pair<Integer, Integer>> seen;
    for (int i = 0; i < 6; ++i) {
      PumpFor(120);  // steps of the held drag between two looks
      const std::optional<TPoint> c = ShownCorner(display, v);
      ASSERT_TRUE(c) << "look " << i;
      seen.push_back(Pt(*c));
    }
    ASSERT_TRUE(XDoTool("mouseup 1"));
    ASSERT_TRUE(PumpUntil([&] { return changes == 1; }));
    for (std::size_t i = 0; i < seen.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_GT(seen[i].first, 0);
      EXPECT_EQ(seen[i].first % 41, 0);
      EXPECT_EQ(seen[i].second, seen[i].first);
      if (i > 0) {
        EXPECT_GE(seen[i].first, seen[i - 1].first);
      }
    }
    const std::set<std::pair<Integer, Integer>> places(seen.begin(), seen.end());
    EXPECT_GE(places.size(), 3u) << "the view went on in steps while the button was held";
    EXPECT_LT(seen.back().first, 1300);
    // Let go: the screen shows where the view stopped, and it stays there.
    EXPECT_TRUE(PumpUntil([&] {
      const std::optional<TPoint> c = ShownCorner(display, v);
      return c && Pt(*c) == std::pair<Integer, Integer>{v->GetViewX(), v->GetViewY()};
    }));
    const Integer vx = v->GetViewX(), vy = v->GetViewY();
    const std::optional<TPoint> released = ShownCorner(display, v);
    ASSERT_TRUE(released);
    EXPECT_EQ(Pt(*released), (std::pair<Integer, Integer>{vx, vy}));
    EXPECT_GE(vx, seen.back().first);
    // The selection runs from the press to where the button came up, not to the image's corner.
    EXPECT_EQ(v->OwnOutline()->X1, 100);
    // The end is clamped to one past the view's last column and row.
    EXPECT_EQ(v->OwnOutline()->X2, 401 + vx);
    EXPECT_EQ(v->OwnOutline()->Y2, 301 + vy);
    PumpFor(400);  // time for a move, which must not come
    const std::optional<TPoint> later = ShownCorner(display, v);
    ASSERT_TRUE(later);
    EXPECT_EQ(Pt(*later), Pt(*released));
    // A click inside deselects, with the view where the release left it.
    ASSERT_TRUE(PointerTo(v, 200, 150));
    ASSERT_TRUE(XDoTool("click 1"));
    ASSERT_TRUE(PumpUntil([&] { return changes == 2; }));
    EXPECT_FALSE(v->Selected());
    EXPECT_EQ(v->GetViewX(), vx);
    EXPECT_EQ(v->GetViewY(), vy);
  }
}
