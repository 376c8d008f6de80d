// Drawing with the mouse on the vector view in a real window of a private X server: while the
// button is held the inverting rubber band follows the pointer on the screen; the text being typed
// into a new text object is readable at every zoom and sits where the text is drawn after Enter.
// VLET_VECT_PNG=<dir> keeps the screenshots there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "DesktopSession.h"
#include "ViewScreen.h"
#include "image/view/TIEEdit.h"
#include "image/view/TIEImageVect.h"
#include "support/DesktopInput.h"
#include "support/XInput.h"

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
    EXPECT_TRUE(PumpUntil([&] { return PointerIsAt(v, 100, 100); }));
    ASSERT_TRUE(XDoTool("mousedown 1"));
    EXPECT_TRUE(PumpUntil(LeftButtonHeld));
    for (int k = 1; k <= 4; ++k) {
      ASSERT_TRUE(PointerTo(v, 100 + 50 * k, 100 + 30 * k));
      EXPECT_TRUE(PumpUntil([&] { return PointerIsAt(v, 100 + 50 * k, 100 + 30 * k); }));
    }
    ASSERT_TRUE(PumpUntil([&] { return v->CurrentPoint().x == 300 && v->CurrentPoint().y == 220; }));
    // The band of the last move drawn and on the X server.
    EXPECT_TRUE(PumpUntil(QueueIdle));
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
    ASSERT_TRUE(XDoTool("mouseup 1"));
    ASSERT_TRUE(PumpUntil([&] { return v->ObjectsCount() == 1; }));
  }
}

namespace {
// A drag by X's own pointer events, in client points of the view.
bool XDrag(TIEImageVect* V, TPoint From, TPoint To) {
  // Each step waits until the program has taken it in: a loaded machine delivers later than a fixed
  // turn of the loop, and the next tool must not be chosen before the release has been handled.
  auto reached = [](const TPoint& AAt) {
    POINT c;
    return GetCursorPos(&c) && c.x == AAt.x && c.y == AAt.y;
  };
  auto held = [] { return GetKeyState(VK_LBUTTON) < 0; };
  if (!PointerTo(V, From.x, From.y) || !PumpUntil([&] { return reached(V->ClientToScreen(From)); })) return false;
  if (!XDoTool("mousedown 1") || !PumpUntil(held)) return false;
  for (int k = 1; k <= 4; ++k) {
    const TPoint p{From.x + (To.x - From.x) * k / 4, From.y + (To.y - From.y) * k / 4};
    if (!PointerTo(V, p.x, p.y) || !PumpUntil([&] { return reached(V->ClientToScreen(p)); })) return false;
  }
  return XDoTool("mouseup 1") && PumpUntil([&] { return !held(); });
}

// Relative luminance of a colour as X shows it, and the contrast of two (1 to 21).
double Luminance(std::array<int, 3> C) {
  double l = 0;
  const double weight[3] = {0.2126, 0.7152, 0.0722};
  for (int i = 0; i < 3; ++i) {
    const double s = C[i] / 255.0;
    l += weight[i] * (s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4));
  }
  return l;
}
double Contrast(std::array<int, 3> A, std::array<int, 3> B) {
  const double a = Luminance(A), b = Luminance(B);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The box of the pixels of Rect that differ from its commonest colour, and that colour.
struct TInk {
  TRect Box{1 << 20, 1 << 20, -1, -1};
  std::array<int, 3> Back{}, Text{};
};
TInk InkIn(const TViewShot& Shot, TRect R) {
  std::map<std::array<int, 3>, int> counts;
  for (Integer y = R.top; y < R.bottom; ++y)
    for (Integer x = R.left; x < R.right; ++x) ++counts[Shot.At(x, y)];
  TInk ink;
  ink.Back = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  double farthest = 0;
  for (Integer y = R.top; y < R.bottom; ++y)
    for (Integer x = R.left; x < R.right; ++x) {
      const auto c = Shot.At(x, y);
      if (c == ink.Back) continue;
      ink.Box = TRect{std::min(ink.Box.left, x), std::min(ink.Box.top, y), std::max(ink.Box.right, x + 1),
                      std::max(ink.Box.bottom, y + 1)};
      const double d = std::abs(c[0] - ink.Back[0]) + std::abs(c[1] - ink.Back[1]) + std::abs(c[2] - ink.Back[2]);
      if (d > farthest) farthest = d, ink.Text = c;
    }
  return ink;
}

void KeepShot(const std::string& Display, TIEImageView* V, const std::string& Name) {
  const char* dir = std::getenv("VLET_VECT_PNG");
  if (dir == nullptr) return;
  const TPoint o = V->ClientToScreen(TPoint{0, 0});
  XScreenToFile(Display, std::string(dir) + "/" + Name + ".png", o.x, o.y, V->ClientWidth(), V->ClientHeight());
}
}  // namespace

// A box, a line and a text drawn by mouse on a mid-grey picture; the text object keeps its default
// colour, white. While "Ab" is typed the edit shows it readable (contrast of at least 4.5:1, the
// usual bar for text) and, when the zoom does not shrink it, on the very rows and columns it is
// drawn on after Enter; shrunk by the zoom, it keeps a readable size and starts where it will be drawn.
TEST(VectOnDesktop, TextBeingTypedIsReadableAndStaysWhereItIsDrawn) {
  RequireTools({"Xvfb", "import", "xdotool"});
  TDesktopSession session;
  for (const int zoom : {200, 44}) {
    SCOPED_TRACE(zoom);
    auto* v = PlainView<TIEImageVect>(460, 380, 400, 300);
    v->SetCenter(false);
    TIEBitmap* b = v->GetIEBitmap();
    b->Allocate(900, 700, ie24RGB);
    b->Fill(RGB(128, 128, 128));
    v->SetZoom(zoom);
    ShowViewForm(v);
    v->SetMouseInteractVt(vmPutBox);
    // Each drag's object is made before the next tool is chosen: a loaded machine may deliver the
    // release later than the drag's own turns of the loop.
    ASSERT_TRUE(XDrag(v, {30, 30}, {150, 110}));
    ASSERT_TRUE(PumpUntil([&] { return v->ObjectsCount() == 1; }));
    v->SetMouseInteractVt(vmPutLine);
    ASSERT_TRUE(XDrag(v, {200, 30}, {360, 120}));
    ASSERT_TRUE(PumpUntil([&] { return v->ObjectsCount() == 2; }));
    v->SetMouseInteractVt(vmPutText);
    ASSERT_TRUE(XDrag(v, {40, 180}, {300, 240}));
    ASSERT_TRUE(PumpUntil([&] { return v->IsEditingText(); }));
    ASSERT_EQ(v->ObjectsCount(), 3);
    ASSERT_TRUE(XDoTool("type Ab"));
    TIEEdit* e = v->TextEditor();
    ASSERT_TRUE(PumpUntil([&] { return e->GetText() == "Ab"; }));
    // The caret goes to the text's first column, on the box's outline, which is left out below.
    {
      const TKeyReleases releases;
      ASSERT_TRUE(XDoTool("key Home"));
      EXPECT_TRUE(PumpUntil([&] { return releases.Count() >= 1 && QueueIdle(); }));
    }
    const TIEVObjRecord& r = v->ObjRecord(2);
    // Inside the object's box, off its outline.
    const TRect box{v->XBmp2Scr(r.X1) + 2, v->YBmp2Scr(r.Y1) + 2, v->XBmp2Scr(r.X2) - 1, v->YBmp2Scr(r.Y2) - 1};
    const TRect edit = e->BoundsRect();
    const TViewShot typing(session.Server.Display(), v);
    KeepShot(session.Server.Display(), v, "vect-typing-" + std::to_string(zoom));
    ASSERT_FALSE(typing.Rgb.empty());
    const TInk typed = InkIn(typing, TRect{std::max(box.left, edit.left), std::max(box.top, edit.top),
                                           std::min(box.right, edit.right), std::min(box.bottom, edit.bottom)});
    ASSERT_LT(typed.Box.left, typed.Box.right) << "the typed text shows";
    EXPECT_GE(Contrast(typed.Text, typed.Back), 4.5);

    ASSERT_TRUE(XDoTool("key Return"));
    ASSERT_TRUE(PumpUntil([&] { return !v->IsEditingText(); }));
    ASSERT_EQ(r.Text.value_or(""), "Ab");
    // Without the selection's grips, which lie on the box's sides.
    v->UnselectAllObjs();
    v->Update();
    EXPECT_TRUE(PumpUntil(QueueIdle));
    const TViewShot drawn(session.Server.Display(), v);
    KeepShot(session.Server.Display(), v, "vect-drawn-" + std::to_string(zoom));
    const TInk ink = InkIn(drawn, box);
    ASSERT_LT(ink.Box.left, ink.Box.right) << "the text is drawn";
    if (zoom >= 100) {
      EXPECT_NEAR(typed.Box.left, ink.Box.left, 1);
      EXPECT_NEAR(typed.Box.top, ink.Box.top, 1);
      EXPECT_NEAR(typed.Box.right, ink.Box.right, 1);
      EXPECT_NEAR(typed.Box.bottom, ink.Box.bottom, 1);
    } else {
      EXPECT_NEAR(typed.Box.left, ink.Box.left, 2);
      EXPECT_NEAR(typed.Box.top, ink.Box.top, 3);
      // A capital of the desktop's smallest text is some 8 pixels high.
      EXPECT_GE(typed.Box.bottom - typed.Box.top, 8);
      EXPECT_LT(ink.Box.bottom - ink.Box.top, typed.Box.bottom - typed.Box.top);
    }
    delete GetParentForm(v);
    EXPECT_TRUE(PumpUntil(QueueIdle));
  }
}
