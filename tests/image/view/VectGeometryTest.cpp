/*
 * Checks the geometry behind vector objects: simplifying polylines, distances from a point to an
 * object, angles, and the length and area of polygon selections. The simplification and polyline
 * distances are compared with a Python script, which gets its tasks as text and answers one line
 * for each in the same order. The other tests use small shapes whose results can be worked out by
 * hand, calling the geometry functions directly or going through an object store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <fstream>
#include <random>
#include <sstream>

#include "image/view/IEVObjectGeometry.h"
#include "image/view/TIEVObjectStore.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

class TCountingStore : public TIEVObjectStore {};

// Puts a blank before every number, the first included, so text compared with this must start with
// a blank too.
std::string PointsText(const std::vector<TPoint>& P) {
  std::ostringstream s;
  for (const auto& p : P) s << ' ' << p.x << ' ' << p.y;
  return s.str();
}

// A closed kernel-like contour: a wobbly ellipse traced pixel by pixel, as outlines come from a mask.
std::vector<TPoint> Contour(Integer N, Integer Seed) {
  // A fixed seed repeats the same contour on each run. The reference is sent the finished points,
  // so it needs no matching random generator.
  std::mt19937 rnd(Seed);
  std::uniform_real_distribution<double> wobble(-3, 3);
  std::vector<TPoint> p;
  for (Integer i = 0; i < N; ++i) {
    const double a = 2 * std::numbers::pi * i / N;
    p.push_back(TPoint{static_cast<LONG>(200 + 120 * std::cos(a) + wobble(rnd)),
                       static_cast<LONG>(150 + 70 * std::sin(a) + wobble(rnd))});
  }
  return p;
}

// The temporary output stream closes at the end of its statement, so the task file is complete
// before the script reads it. The scratch directory has to live until the output has been
// collected.
std::string RunReference(const std::string& Tasks) {
  RequireTools({"python3"});
  TScratchDir dir;
  std::ofstream(dir / "tasks") << Tasks;
  const std::string script = SourcePath("tests/image/view/vect_reference.py");
  return ShOutput("python3 " + script + " < " + dir / "tasks");
}
}  // namespace

TEST(VectGeometry, SimplificationAndPolylineDistanceAgreeWithTheReference) {
  std::ostringstream tasks;
  std::vector<std::vector<TPoint>> cases;
  std::vector<double> tolerances;
  for (Integer seed = 1; seed <= 6; ++seed) {
    for (double t : {0.1, 0.7, 2.5}) {
      cases.push_back(Contour(60 + seed * 37, seed));
      tolerances.push_back(t);
      tasks << "simplify " << t << PointsText(cases.back()) << '\n';
    }
  }
  // Distances to a polyline mapped into a rectangle twice its point box.
  TIEVObjRecord rec;
  rec.Kind = iekPOLYLINE;
  rec.PolyPoints = Contour(90, 11);
  // The box is set by hand at 240 x 140 and the rectangle below is 480 x 280. The wobble can carry
  // points up to 3 pixels outside this box.
  rec.PolyBox = TRect{80, 80, 320, 220};
  rec.X1 = 10, rec.Y1 = 20, rec.X2 = 490, rec.Y2 = 300;
  std::vector<TPoint> probes{{0, 0}, {250, 160}, {500, 300}, {20, 170}, {333, 44}};
  double sx, sy;
  PolylineScale(rec, sx, sy);
  for (const auto& p : probes) {
    char buf[64];
    // Seventeen significant digits bring a double back unchanged from text, so the script works
    // with exactly the same scale.
    std::snprintf(buf, sizeof buf, "%.17g %.17g", sx, sy);
    tasks << "polydist " << p.x << ' ' << p.y << ' ' << rec.X1 << ' ' << rec.Y1 << ' ' << buf << ' '
          << rec.PolyBox.left << ' ' << rec.PolyBox.top << PointsText(rec.PolyPoints) << '\n';
  }
  std::istringstream out(RunReference(tasks.str()));
  std::string line;
  for (size_t i = 0; i < cases.size(); ++i) {
    // Answers are matched to tasks only by their order, so a missing line ends the test here.
    ASSERT_TRUE(std::getline(out, line));
    EXPECT_EQ(PointsText(SimplifyPoints(cases[i], tolerances[i])), " " + line) << "case " << i;
  }
  for (const auto& p : probes) {
    ASSERT_TRUE(std::getline(out, line));
    EXPECT_NEAR(DistanceToObject(rec, p.x, p.y), std::stod(line), 1e-9) << p.x << ", " << p.y;
  }
}

TEST(VectGeometry, SimplifyPolylineReachesTheLimitAndKeepsTheEnds) {
  TCountingStore s;
  s.SetObjKind(IEV_TEMPLATE, iekPOLYLINE);
  const hobj h = s.AddNewObject();
  const auto contour = Contour(400, 3);
  s.SetObjPolylinePoints(h, contour);
  s.SimplifyPolyline(h, 100);
  // This reference is kept across the second simplification below, where it shows the shortened
  // list.
  const TIEVObjRecord& r = s.ObjRecord(h);
  EXPECT_LE(r.PolyCount(), 100);
  EXPECT_GT(r.PolyCount(), 10);
  EXPECT_EQ(r.PolyPoints.front().x, contour.front().x);
  EXPECT_EQ(r.PolyPoints.back().y, contour.back().y);
  // A limit below two points stops at the two ends instead of running for ever.
  s.SimplifyPolyline(h, 1);
  EXPECT_EQ(r.PolyCount(), 2);
}

TEST(VectGeometry, OnePassRemovesRepeatsAndPointsOnTheLine) {
  TCountingStore s;
  s.SetObjKind(IEV_TEMPLATE, iekPOLYLINE);
  const hobj h = s.AddNewObject();
  s.SetObjPolylinePoints(h, {{0, 0}, {5, 0}, {10, 0}, {10, 0}, {10, 5}, {10, 10}, {3, 3}});
  s.SimplifyPolyline(h, 100);
  // Seven points are already under the limit of 100, yet a pass still runs: (5, 0) and (10, 5) lie
  // on straight runs and the second (10, 0) is a repeat, which leaves four.
  EXPECT_EQ(PointsText(s.ObjRecord(h).PolyPoints), " 0 0 10 0 10 10 3 3");
  // Other kinds only repaint.
  s.SetObjKind(IEV_TEMPLATE, iekBOX);
  const hobj box = s.AddNewObject();
  const Integer before = s.RepaintRequests();
  s.SimplifyPolyline(box, 100);
  EXPECT_EQ(s.RepaintRequests(), before + 1);
}

TEST(VectGeometry, DistancesByKind) {
  TIEVObjRecord box;
  box.Kind = iekBOX;
  box.X1 = 0, box.Y1 = 0, box.X2 = 20, box.Y2 = 10;
  // An unfilled box is measured to its outline: from (10, 5) the top and bottom sides are both 5
  // away. Once filled, its inside counts as distance 0.
  EXPECT_DOUBLE_EQ(DistanceToObject(box, 10, 5), 5);
  box.BrushStyle = bsSolid;
  EXPECT_DOUBLE_EQ(DistanceToObject(box, 10, 5), 0);
  EXPECT_DOUBLE_EQ(DistanceToObject(box, 25, 5), 5);

  TIEVObjRecord line;
  line.Kind = iekLINE;
  line.X1 = 0, line.Y1 = 0, line.X2 = 100, line.Y2 = 0;
  line.PenWidth = 5;
  // A pen 5 wide covers 2.5 on either side of the line, so 2 away gives 0, 3 gives 0.5 and 4 gives
  // 1.5.
  EXPECT_DOUBLE_EQ(DistanceToObject(line, 50, 2), 0);
  EXPECT_DOUBLE_EQ(DistanceToObject(line, 50, 3), 0.5);
  EXPECT_DOUBLE_EQ(DistanceToObject(line, 50, -4), 1.5);

  TIEVObjRecord none;
  // A record without a kind gives -1, which cannot be mistaken for a real distance.
  EXPECT_EQ(DistanceToObject(none, 0, 0), -1);
  TIEVObjRecord text;
  text.Kind = iekTEXT;
  text.X1 = 0, text.Y1 = 0, text.X2 = 10, text.Y2 = 10;
  EXPECT_EQ(DistanceToObject(text, 10, 10), 0);  // edges included
  // The nearest point is the corner (10, 10), 3 across and 4 down, hence 5.
  EXPECT_EQ(DistanceToObject(text, 13, 14), 5);

  // A 100 x 100 ellipse: a point on it is near, the centre is 50 away unless it is filled.
  TIEVObjRecord ellipse;
  ellipse.Kind = iekELLIPSE;
  ellipse.X2 = 100, ellipse.Y2 = 100;
  EXPECT_LT(DistanceToObject(ellipse, 100, 50), 1);
  EXPECT_NEAR(DistanceToObject(ellipse, 50, 50), 50, 2);  // a chord of the sampled ellipse
  ellipse.BrushStyle = bsSolid;
  EXPECT_EQ(DistanceToObject(ellipse, 50, 50), 0);
}

TEST(VectGeometry, EqualDistancesFindTheUpperObjectAndTheLimitApplies) {
  TCountingStore s;
  s.SetObjKind(IEV_TEMPLATE, iekBOX);
  // Both objects take these coordinates from the template, so they lie exactly on each other and
  // tie at any point.
  s.Template().X1 = 0, s.Template().Y1 = 0, s.Template().X2 = 10, s.Template().Y2 = 10;
  s.AddNewObject();
  const hobj upper = s.AddNewObject();
  double d;
  EXPECT_EQ(s.FindObjectAt(40, 5, false, d), upper);
  EXPECT_DOUBLE_EQ(d, 30);
  // This style leaves out the selectable bit, so the search restricted by its third argument
  // passes over the upper box and finds handle 0.
  s.SetObjStyle(upper, ievsVisible);
  EXPECT_EQ(s.FindObjectAt(40, 5, true, d), 0);
  s.MaxSelectionDistance = 20;
  // The point is 30 from the boxes, over the limit of 20; at x = 25 it is only 15 away and the
  // upper box is found again.
  EXPECT_EQ(s.FindObjectAt(40, 5, false, d), IEV_NONE);
  EXPECT_EQ(s.FindObjectAt(25, 5, false, d), upper);
}

TEST(VectGeometry, Angles) {
  // Angles run counterclockwise as seen on screen, where y grows downwards: from the arm pointing
  // right to the one pointing down is 270 degrees, and swapping the arms gives 90.
  EXPECT_DOUBLE_EQ(AngleAtVertex({10, 0}, {0, 0}, {0, 10}), 3 * std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(AngleAtVertex({0, 10}, {0, 0}, {10, 0}), std::numbers::pi / 2);
  // In these three calls the points share one line, and the result tells where the second lies: 1
  // between the others, 0 beyond the third, -1 behind the first.
  EXPECT_EQ(TurnDirection({0, 0}, {5, 0}, {10, 0}), 1);
  EXPECT_EQ(TurnDirection({0, 0}, {10, 0}, {5, 0}), 0);
  EXPECT_EQ(TurnDirection({0, 0}, {-5, 0}, {10, 0}), -1);
  EXPECT_DOUBLE_EQ(LineDirection(0, 0, 0, -5), std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(LineDirection(0, 0, 0, 5), 3 * std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(LineDirection(0, 0, -5, 0), std::numbers::pi);
  EXPECT_DOUBLE_EQ(LineDirection(3, 3, 3, 3), 0);
  EXPECT_NEAR(LineDirection(0, 0, 10, -1), std::atan(0.1), 1e-12);
  std::array<TPoint, 3> pts{TPoint{0, 0}, TPoint{IEV_UNPLACED, 0}, TPoint{5, 5}};
  // Counting stops at the first unplaced point, so the third one does not count although it has
  // coordinates.
  EXPECT_EQ(CountAnglePoints(pts), 1);
  pts = {TPoint{10, 20}, TPoint{30, 30}, TPoint{40, 5}};
  TRect r;
  AngleBox(pts, r);
  // The box reaches 10 each way from the vertex (30, 30) and leaves both arm ends outside.
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.right, 40);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.bottom, 40);
}

TEST(VectGeometry, SelectionLengthAndArea) {
  // Two squares: 10 x 10 and 4 x 4, separated.
  const std::vector<TPoint> p{{0, 0},  {10, 0}, {10, 10}, {0, 10}, {IEV_POLY_SEPARATOR, IEV_POLY_SEPARATOR},
                              {20, 0}, {24, 0}, {24, 4},  {20, 4}};
  TIEVPolygonSelection sel;
  // The selection only points into p, so p must outlive it.
  sel.Points = p.data();
  sel.Count = static_cast<Integer>(p.size());
  // The separator splits the list into closed polygons, and no segment is counted across it.
  EXPECT_DOUBLE_EQ(SelectionLength(sel, 1, 1), 40 + 16);
  EXPECT_DOUBLE_EQ(SelectionArea(sel, 1, 1), 100 + 16);
  EXPECT_DOUBLE_EQ(SelectionArea(sel, 0.5, 0.5), (100 + 16) * 0.25);
  // While drawing: the last sub-polygon stays open and the live segment runs to the mouse.
  sel.Drawing = true;
  sel.Mouse = TPoint{20, 10};
  // The first square stays closed at 40, the open one has three sides of 4, and from its last
  // point (20, 4) to the mouse is 6.
  EXPECT_DOUBLE_EQ(SelectionLength(sel, 1, 1), 40 + 12 + 6);
  // Without a polygon the mask's set pixels give the area.
  TIEVPolygonSelection mask;
  mask.MaskPixels = 30;
  // 30 pixels of 2 x 0.5 units each cover 30 square units.
  EXPECT_DOUBLE_EQ(SelectionArea(mask, 2, 0.5), 30);
}
