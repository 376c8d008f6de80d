// The view's selection: outline building, the mask, Deselect/EndSelect, the outline drawing and its timer.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ImageViewFixture.h"
#include "image/model/mask/TIEMask.h"
#include "platform/forms/ExtCtrls.h"

namespace {
// A pair (Sep, Sep) in the flat point list marks where one sub-polygon ends and the next begins.
constexpr Integer Sep = TIEMask::PolygonSeparator;

// A view showing a W x H grey image at zoom 100 from the client's top-left corner, selection
// coordinates in bitmap pixels.
class SelectionTest : public ImageViewTest {
 protected:
  TIEImageView* V = nullptr;
  // Centring and scroll bars are turned off so that at zoom 100 bitmap pixel (x, y) falls on
  // client pixel (x, y); At can then be given bitmap coordinates. The messages are processed last,
  // so the first paint is over before a test draws or reads the screen.
  void Make(Integer W = 200, Integer H = 100, Integer ClientW = 260, Integer ClientH = 160) {
    V = MakeView(ClientW, ClientH);
    V->SetCenter(false);
    V->SetScrollBars(ssNone);
    V->SetBackground(clBlack);
    V->GetIEBitmap()->Allocate(W, H, ie24RGB);
    V->GetIEBitmap()->Fill(0x808080);
    V->SetSelectionBase(iesbBitmap);
    V->Update();
    Host().ProcessMessages();
  }
  // Copies only the first Count entries: the Points array grows in blocks, so its size is larger
  // than the number of points in use.
  std::vector<TPoint> Points() const {
    const TIESelOutline* r = V->OwnOutline();
    return std::vector<TPoint>(r->Points.begin(), r->Points.begin() + r->Count);
  }
  // Asks the mask about each pixel in turn, so the result is the true area and not that of a
  // bounding box.
  Integer MaskCount() const {
    Integer n = 0;
    TIEMask* m = V->SelectionMask();
    for (Integer y = 0; y < m->Height(); ++y)
      for (Integer x = 0; x < m->Width(); ++x) n += m->IsPointInside(x, y) ? 1 : 0;
    return n;
  }
  // Takes client coordinates and gives a COLORREF, whose low byte is red: clRed reads as 0x0000FF
  // and clBlue as 0xFF0000.
  COLORREF At(Integer X, Integer Y) {
    const POINT p = ScreenOf(V, X, Y);
    return Host().ScreenPixel(p.x, p.y);
  }
};

// The sizes are compared first so that the index cannot run past A. Order counts: the same polygon
// begun at another corner is not equal.
bool Eq(const std::vector<TPoint>& A, std::initializer_list<TPoint> B) {
  if (A.size() != B.size()) return false;
  std::size_t i = 0;
  for (const TPoint& b : B) {
    if (A[i].x != b.x || A[i].y != b.y) return false;
    ++i;
  }
  return true;
}
}  // namespace

TEST_F(SelectionTest, SelectRectBuildsTheOutlineAndFillsTheMask) {
  Make();
  V->SelectRect(10, 10, 10, 50, 0);  // no width: nothing
  EXPECT_FALSE(V->Selected());
  EXPECT_EQ(V->GetPolySelCount(), 0);

  V->SelectRect(10, 20, 110, 70, 0);
  EXPECT_TRUE(V->Selected());
  EXPECT_TRUE(Eq(Points(), {{10, 20}, {110, 20}, {110, 70}, {10, 70}}));
  const TIESelOutline* r = V->OwnOutline();
  EXPECT_EQ(r->X1, 10);
  EXPECT_EQ(r->Y1, 20);
  EXPECT_EQ(r->X2, 110);
  EXPECT_EQ(r->Y2, 70);
  // The right and bottom edges are exclusive: 110 - 10 = 100 columns by 70 - 20 = 50 rows. So
  // (109, 69) is the last pixel inside, although the outline itself has the corner (110, 70).
  EXPECT_EQ(MaskCount(), 100 * 50);
  EXPECT_TRUE(V->SelectionMask()->IsPointInside(10, 20));
  EXPECT_TRUE(V->SelectionMask()->IsPointInside(109, 69));
  EXPECT_FALSE(V->SelectionMask()->IsPointInside(110, 70));

  // Op 1 adds a sub-polygon after a separator; the mask keeps both.
  V->SelectRect(150, 80, 160, 90, 1);
  EXPECT_TRUE(Eq(Points(), {{10, 20}, {110, 20}, {110, 70}, {10, 70}, {Sep, Sep}, {150, 80}, {160, 80}, {160, 90},
                            {150, 90}}));
  // The two rectangles do not overlap, so their areas simply add up.
  EXPECT_EQ(MaskCount(), 100 * 50 + 100);

  // Op 0 replaces.
  V->SelectRect(150, 80, 160, 90, 0);
  EXPECT_EQ(MaskCount(), 100);
  EXPECT_EQ(V->GetPolySelCount(), 4);
}

TEST_F(SelectionTest, SelectRectClampsToTheImage) {
  Make();
  struct Case {
    Integer X1, Y1, X2, Y2;
    std::initializer_list<TPoint> Want;
  };
  // In the second case 300 is cut to 200 and 100, the image's width and height and not the last
  // pixel's index, since those edges are exclusive.
  const Case cases[] = {
      {-20, -20, 50, 50, {{0, 0}, {50, 0}, {50, 50}, {0, 50}}},
      {150, 80, 300, 300, {{150, 80}, {200, 80}, {200, 100}, {150, 100}}},
      {60, 40, 20, 10, {{20, 10}, {60, 10}, {60, 40}, {20, 40}}},  // ordered
  };
  for (const Case& c : cases) {
    V->SelectRect(c.X1, c.Y1, c.X2, c.Y2, 0);
    EXPECT_TRUE(Eq(Points(), c.Want)) << c.X1 << "," << c.Y1;
  }
}

TEST_F(SelectionTest, SquareAndAspectRatioShapeTheRectangle) {
  Make();
  // The square takes its side from the width: 60 - 10 = 50, so Y2 = 10 + 50 = 60 and the 30 passed
  // in is ignored. With the ratio 0.5 the height is 50 * 0.5 = 25, which gives Y2 = 35.
  V->BuildRectSelection(10, 10, 60, 30, 0, true, false);
  EXPECT_EQ(V->OwnOutline()->Y2, 60);
  V->SetSelectionAspectRatio(0.5);
  V->BuildRectSelection(10, 10, 60, 30, 0, false, false);
  EXPECT_EQ(V->OwnOutline()->Y2, 35);
}

TEST_F(SelectionTest, OutlinePointsGrowInBlocksOf64AndSubPolygonsComeOffFromTheEnd) {
  Make();
  TIESelOutline* r = V->OwnOutline();
  for (Integer i = 0; i < 64; ++i) V->AddSelOutlinePoint(r, i, i + 1);
  EXPECT_EQ(r->Points.size(), 64u);
  // The 65th point no longer fits the first block. The loop below checks that the 64 earlier
  // points survive the growth.
  V->AddSelOutlinePoint(r, 99, 98);
  EXPECT_EQ(r->Points.size(), 128u);
  for (Integer i = 0; i < 64; ++i) ASSERT_EQ(r->Points[std::size_t(i)].x, i);
  EXPECT_EQ(r->Points[64].y, 98);

  V->ClearSelOutline(r);
  for (TPoint p : {TPoint{1, 1}, TPoint{5, 1}, TPoint{5, 5}}) V->AddSelOutlinePoint(r, p.x, p.y);
  V->AddSelSeparator(r);
  V->AddSelSeparator(r);  // never twice in a row
  for (TPoint p : {TPoint{7, 7}, TPoint{9, 7}, TPoint{9, 9}}) V->AddSelOutlinePoint(r, p.x, p.y);
  // 3 points, 1 separator and 3 points; the second separator was not stored.
  EXPECT_EQ(r->Count, 7);
  // The separator in front of the removed polygon goes too, otherwise the list would end in one.
  V->RemoveLastSelPolygon(r);
  EXPECT_TRUE(Eq(Points(), {{1, 1}, {5, 1}, {5, 5}}));
  V->RemoveLastSelPolygon(r);
  EXPECT_EQ(r->Count, 0);

  // Trimming drops the last point and the separators that then end the list.
  for (TPoint p : {TPoint{1, 1}, TPoint{5, 1}, TPoint{5, 5}}) V->AddSelOutlinePoint(r, p.x, p.y);
  V->AddSelSeparator(r);
  V->AddSelOutlinePoint(r, 8, 8);
  V->TrimSelOutline(r);
  EXPECT_TRUE(Eq(Points(), {{1, 1}, {5, 1}, {5, 5}}));
}

// Both directions of travel count as a rectangle. One corner moved by a pixel, a height of zero or
// a count other than four points does not.
TEST_F(SelectionTest, RectangleRecognition) {
  const TPoint rect[] = {{0, 0}, {5, 0}, {5, 5}, {0, 5}};
  const TPoint rectV[] = {{0, 0}, {0, 5}, {5, 5}, {5, 0}};
  const TPoint skew[] = {{0, 0}, {5, 0}, {6, 5}, {0, 5}};
  const TPoint flat[] = {{0, 0}, {5, 0}, {5, 0}, {0, 0}};
  EXPECT_TRUE(TIEImageView::IsRectanglePolygon(rect, 4));
  EXPECT_TRUE(TIEImageView::IsRectanglePolygon(rectV, 4));
  EXPECT_FALSE(TIEImageView::IsRectanglePolygon(skew, 4));
  EXPECT_FALSE(TIEImageView::IsRectanglePolygon(flat, 4));
  EXPECT_FALSE(TIEImageView::IsRectanglePolygon(rect, 3));
}

TEST_F(SelectionTest, DeselectAndEndSelectBringMaskOutlineAndFlagInLine) {
  Make();
  int updates = 0;
  V->OnPaint = [&](TObject*) { ++updates; };
  // Pixels written without a selection still go.
  V->SelectionMask()->SetPixel(3, 3, 1);
  V->Deselect();
  EXPECT_TRUE(V->SelectionMask()->IsEmpty());
  EXPECT_FALSE(V->Selected());
  EXPECT_GT(updates, 0);

  // EndSelect takes the flag from the mask: with an empty mask nothing is selected, with a single
  // pixel set there is a selection.
  V->EndSelect();
  EXPECT_FALSE(V->Selected());
  V->SelectionMask()->SetPixel(40, 30, 1);
  V->EndSelect();
  EXPECT_TRUE(V->Selected());
  EXPECT_TRUE(V->OwnOutline()->Visible);
  EXPECT_TRUE(V->SelectionMask()->IsPointInside(40, 30));
  // For a one-pixel mask the box is inclusive: its bottom is row 30 itself, not 31.
  EXPECT_EQ(V->SelX1(), 40);
  EXPECT_EQ(V->SelY2(), 30);

  V->SelectRect(10, 10, 50, 50, 0);
  V->Deselect();
  EXPECT_FALSE(V->Selected());
  EXPECT_FALSE(V->OwnOutline()->Visible);
  EXPECT_EQ(V->GetPolySelCount(), 0);
  EXPECT_TRUE(V->SelectionMask()->IsEmpty());
}

TEST_F(SelectionTest, MovingARectangleRebuildsItsMaskFromTheOutline) {
  Make();
  V->SelectRect(10, 10, 30, 30, 0);
  V->MoveSelection(5, 7);
  EXPECT_TRUE(Eq(Points(), {{15, 17}, {35, 17}, {35, 37}, {15, 37}}));
  EXPECT_TRUE(V->SelectionMask()->IsPointInside(15, 17));
  // (12, 12) lay inside the old rectangle but not in the new one, so this shows that the old mask
  // pixels were cleared.
  EXPECT_FALSE(V->SelectionMask()->IsPointInside(12, 12));
  EXPECT_EQ(MaskCount(), 400);
  // Without cutting borders the box stays inside the image.
  V->MoveSelection(500, 0);
  // The box spans columns 15 to 35 before the move; 500 more would put it outside, so it stops
  // with its right edge at the image width.
  EXPECT_EQ(V->OwnOutline()->X2, 200);
}

TEST_F(SelectionTest, DashesOfFourPixelsStartAtThePhase) {
  Make();
  V->SetSelColor1(clRed);
  V->SetSelColor2(clBlue);
  // A triangle (not a rectangle, no mask yet): its first edge runs along row 10 from column 10.
  for (TPoint p : {TPoint{10, 10}, TPoint{60, 10}, TPoint{35, 50}}) V->AddSelPoint(p.x, p.y);
  // Draws the outline at the given phase and reads columns 10 to 21 of row 10 back as letters, one
  // per pixel.
  auto row = [&](Integer Phase) {
    V->OwnOutline()->Phase = Phase;
    V->DrawSelOutlines(V, false);
    std::string s;
    for (Integer x = 10; x < 22; ++x) s += At(x, 10) == 0x0000FFu ? 'r' : At(x, 10) == 0xFF0000u ? 'b' : '?';
    return s;
  };
  EXPECT_EQ(row(0), "rrrrbbbbrrrr");
  // The pattern repeats every 8 pixels and the phase is where in it the line starts: at 2, two
  // pixels of the first red dash are left.
  EXPECT_EQ(row(2), "rrbbbbrrrrbb");
  // Phase 8 does not wrap round to 0. Both 8 and 9 draw like offset 7: the last blue pixel, then a
  // full red dash.
  EXPECT_EQ(row(8), "brrrrbbbbrrr");
  EXPECT_EQ(row(9), "brrrrbbbbrrr");
}

TEST_F(SelectionTest, GripSquaresSitAroundTheCornersAndSideMiddles) {
  Make();
  V->SelectRect(40, 40, 100, 80, 0);
  V->DrawSelOutlines(V, false);
  // Pen black, brush white; the square (px - 5, py - 5) - (px + 5, py + 5) covers 10 x 10 pixels.
  for (TPoint p : {TPoint{40, 40}, TPoint{100, 40}, TPoint{100, 80}, TPoint{40, 80}, TPoint{70, 40}, TPoint{40, 60}}) {
    // For the corner (40, 40) the frame runs from 35 to 44: pixels 35 and 44 are black, 37 is
    // white filling, and column 45 is image again.
    EXPECT_EQ(At(p.x - 5, p.y - 5), 0u) << p.x << "," << p.y;
    EXPECT_EQ(At(p.x + 4, p.y + 4), 0u) << p.x << "," << p.y;
    EXPECT_EQ(At(p.x - 3, p.y - 3), 0xFFFFFFu) << p.x << "," << p.y;
    EXPECT_EQ(At(p.x + 5, p.y - 5), 0x808080u) << p.x << "," << p.y;  // just right of it
  }
  // Without sizeable grips nothing is drawn there.
  V->SetSelectionOptions(TIESelectionOptions{iesoAnimated});
  // The repaint wipes the grips of the first drawing off the screen; left there, they would hide
  // the effect of the option.
  V->Update();
  Host().ProcessMessages();
  V->DrawSelOutlines(V, false);
  EXPECT_EQ(At(35, 35), 0x808080u);
}

TEST_F(SelectionTest, MaskBorderDrawsTheDashesAlongTheDiagonals) {
  Make();
  V->SetSelColor1(clRed);
  V->SetSelColor2(clBlue);
  V->SetSelectionOptions(TIESelectionOptions{iesoAnimated});
  for (Integer y = 20; y < 40; ++y)
    for (Integer x = 20; x < 60; ++x) V->SelectionMask()->SetPixel(x, y, 1);
  V->SelectionMask()->SyncRect();
  V->EndSelect();
  // Border pixel (X, Y): Color2 where ((X + Y + phase) and 7) < 4.
  const Integer phase = V->MaskBorderPhase();
  for (Integer x = 20; x < 40; ++x) {
    const COLORREF want = ((x + 20 + phase) & 7) < 4 ? 0xFF0000u : 0x0000FFu;
    EXPECT_EQ(At(x, 20), want) << x;
  }
  EXPECT_EQ(At(30, 30), 0x808080u);  // inside: untouched
  // A tick of the timer moves the dashes by one.
  V->DrawSelOutlines(V->SelectionTimer(), true);
  EXPECT_EQ(V->MaskBorderPhase(), phase + 1);
  EXPECT_EQ(V->OwnOutline()->Phase, 1);
  for (Integer x = 20; x < 40; ++x) {
    const COLORREF want = ((x + 20 + phase + 1) & 7) < 4 ? 0xFF0000u : 0x0000FFu;
    EXPECT_EQ(At(x, 20), want) << x;
  }
  // A drawing by the view itself does not advance them.
  V->DrawSelOutlines(V, true);
  EXPECT_EQ(V->MaskBorderPhase(), phase + 1);
  EXPECT_TRUE(V->SelectionTimer()->GetEnabled());

  // The variable holds the path of the file to write, not a directory. When it is unset this part
  // is skipped.
  if (const char* dir = std::getenv("IE_SELECTION_SHOT")) {
    // A picture of the window for looking at (PPM).
    FILE* f = std::fopen(dir, "wb");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "P6 %d %d 255\n", V->ClientWidth(), V->ClientHeight());
    for (Integer y = 0; y < V->ClientHeight(); ++y)
      for (Integer x = 0; x < V->ClientWidth(); ++x) {
        const COLORREF c = At(x, y);
        // PPM wants red, green, blue, which is the COLORREF's byte order from the lowest up.
        const unsigned char px[3] = {Byte(c), Byte(c >> 8), Byte(c >> 16)};
        std::fwrite(px, 1, 3, f);
      }
    std::fclose(f);
  }
}

TEST_F(SelectionTest, TimerIntervalFollowsTheBorderDrawingTime) {
  Make();
  DWORD now = 1000, step = 0;
  // A fake clock: each reading moves the time on by step, so two readings around a drawing differ
  // by exactly that many milliseconds.
  V->SetTickClock([&] {
    const DWORD r = now;
    now += step;
    return r;
  });
  V->SelectionMask()->SetPixel(5, 5, 1);
  struct Case {
    DWORD Ms;
    Cardinal Interval;
  };
  // The interval is five times the drawing time but at least 210: 43 gives 215, while 41 would
  // give 205 and is raised to 210.
  for (const Case c : {Case{60, 300}, Case{10, 210}, Case{100, 500}, Case{41, 210}, Case{43, 215}}) {
    step = c.Ms;
    V->EndSelect();
    EXPECT_EQ(V->SelectionTimer()->GetInterval(), c.Interval) << c.Ms;
  }
}

TEST_F(SelectionTest, NoDrawingWhileTheUpdateLockIsHeld) {
  Make();
  // With both colours red, a drawn edge pixel is red at whatever phase the dashes stand.
  V->SetSelColor1(clRed);
  V->SetSelColor2(clRed);
  for (TPoint p : {TPoint{10, 10}, TPoint{60, 10}, TPoint{35, 50}}) V->AddSelPoint(p.x, p.y);
  V->Deselect();
  Host().ProcessMessages();
  V->LockUpdate();
  for (TPoint p : {TPoint{10, 10}, TPoint{60, 10}, TPoint{35, 50}}) V->AddSelOutlinePoint(V->OwnOutline(), p.x, p.y);
  V->ShowSelOutline(true);
  // (12, 10) lies on the triangle's first edge, so it would be red had the locked call drawn.
  EXPECT_EQ(At(12, 10), 0x808080u);
  V->UnlockUpdateEx();
  V->DrawSelOutlines(V, false);
  EXPECT_EQ(At(12, 10), 0x0000FFu);
}
