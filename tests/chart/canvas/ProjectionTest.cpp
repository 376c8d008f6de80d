// The projection (orthogonal, rotated with perspective and tilt) and the convex hull of the 3-D clip,
// bit for bit against Python transcriptions, and the 3-D options' notifications.
#include <sstream>

#include "ChartTestSupport.h"
#include "image/model/PythonOracle.h"

namespace {

std::string Text(const std::vector<unsigned char>& B) { return std::string(B.begin(), B.end()); }

// Reads one view per line: nine view numbers, the chart rectangle and depth, then X Y Z triples,
// and writes one line of x y pairs for it. The names data and sys are not defined here, so
// RunPython has to supply them. In an orthogonal view Z shifts x by Z * ox and y by Z * oy. An
// angle of 135 sets ox to -1 and continues as 45; near 90, where the cosine drops below 0.01, oy
// becomes 1 instead of a division by almost nothing.
const char* kProjection = R"PY(
import math
out = []
for line in data.decode().split('\n'):
    if not line.strip():
        continue
    v = line.split()
    ortho, angle, zoom, elev, rot, tilt, persp, hoff, voff = map(int, v[:9])
    L, T, R, B, depth = map(int, v[9:14])
    pts = list(map(int, v[14:]))
    rad = 0.017453292519943295
    zf = round(zoom) * 0.01
    xc, yc, zc = (L + R) // 2 if L + R >= 0 else -((-(L + R)) // 2), (T + B) // 2, round(depth * 0.5)
    pcx, pcy = xc + hoff, yc + voff
    res = []
    if ortho:
        a = angle
        ox = 1.0
        if a > 90:
            ox, a = -1.0, 180 - a
        c = math.cos(a * rad)
        oy = 1.0 if c < 0.01 else math.sin(a * rad) / c
        for i in range(0, len(pts), 3):
            X, Y, Z = pts[i:i + 3]
            res.append((round(((X - xc) + Z * ox) * zf) + pcx, round(((Y - yc) - Z * oy) * zf) + pcy))
    else:
        s1, c1 = math.sin(-elev * rad), math.cos(-elev * rad)
        s2, c2 = math.sin(-rot * rad), math.cos(-rot * rad)
        s3, c3 = math.sin(tilt * rad), math.cos(tilt * rad)
        pf = persp * zf * (1.0 / 150) / max(1, R - L) if persp > 0 else 0
        for i in range(0, len(pts), 3):
            X, Y, Z = pts[i:i + 3]
            x, y, z = X - xc, Y - yc, Z - zc
            A = z * c2 - x * s2
            f = zf / ((c1 * A + y * s1) * pf + 1) if persp > 0 else zf
            Bv = x * c2 + z * s2
            C = y * c1 - s1 * A
            if tilt:
                res.append((round((c3 * Bv - s3 * C) * f) + pcx, round((c3 * C + s3 * Bv) * f) + pcy))
            else:
                res.append((round(Bv * f) + pcx, round(C * f) + pcy))
    out.append(' '.join('%d %d' % p for p in res))
open(sys.argv[2], 'w').write('\n'.join(out) + '\n')
)PY";

// The pivot is the point with the smallest y, and among equals the larger x. The rest are sorted
// by the single-precision cosine of their direction to it, with 0 for a duplicate of the pivot.
// The quicksort is spelled out because its swaps decide the order of points with equal keys, which
// a library sort could leave differently. The scan keeps a point if the cross product is negative;
// otherwise it drops the point and steps back to test the one before it again. Three points or
// fewer pass through unchanged.
const char* kHull = R"PY(
import struct, math
def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]
out = []
for line in data.decode().split('\n'):
    if not line.strip():
        continue
    v = list(map(int, line.split()))
    P = [(v[i], v[i + 1]) for i in range(0, len(v), 2)]
    if len(P) > 3:
        miny = maxx = 10000000
        piv = 0
        for t, (x, y) in enumerate(P):
            if y < miny or (y == miny and x > maxx):
                miny, maxx, piv = y, x, t
        pivot = P[piv]
        P[piv] = P[-1]
        P.pop()
        K = []
        for (x, y) in P:
            dx, dy = f32(pivot[0] - x), f32(pivot[1] - y)
            d = f32(math.sqrt(f32(f32(dx * dx) + f32(dy * dy))))
            K.append(0.0 if d == 0 else f32(dx / d))
        def qs(l, r):
            i, j = l, r
            x = K[(l + r) // 2]
            while True:
                while K[i] < x: i += 1
                while x < K[j]: j -= 1
                if i <= j:
                    K[i], K[j] = K[j], K[i]
                    P[i], P[j] = P[j], P[i]
                    i += 1; j -= 1
                if i > j: break
            if l < j: qs(l, j)
            if i < r: qs(i, r)
        qs(0, len(P) - 1)
        i = 1
        while i < len(P):
            if i > 0:
                A, C = P[i - 1], P[i]
                Bp = pivot if i == len(P) - 1 else P[i + 1]
                if (A[0] - C[0]) * (Bp[1] - C[1]) - (Bp[0] - C[0]) * (A[1] - C[1]) < 0:
                    i += 1
                else:
                    del P[i]
                    i -= 1
            else:
                i += 1
        P.append(pivot)
    out.append(' '.join('%d %d' % p for p in P))
open(sys.argv[2], 'w').write('\n'.join(out) + '\n')
)PY";

}  // namespace

// The script answers all views in one run with one line per view, so the second loop has to visit
// them in the same order as the first for getline to stay in step.
TEST_F(ChartCanvasTest, ProjectionMatchesTheTranscription) {
  struct View {
    bool Ortho;
    int Angle, Zoom, Elevation, Rotation, Tilt, Perspective, HOffset, VOffset;
  };
  // Angle 90 reaches the script's guard for a vanishing cosine and 135 its mirrored branch. The
  // rotated views run without perspective, with it, and with tilt, zoom and offsets combined.
  const View views[] = {{true, 45, 100, 0, 0, 0, 0, 0, 0},      {true, 135, 80, 0, 0, 0, 0, 7, -3},
                        {true, 90, 150, 0, 0, 0, 0, 0, 0},      {false, 0, 100, 345, 345, 0, 0, 0, 0},
                        {false, 0, 100, 345, 345, 0, 100, 0, 0}, {false, 0, 120, 20, 310, 15, 60, 5, 9},
                        {false, 0, 100, 0, 0, 0, 0, 0, 0}};
  std::string input;
  std::vector<TPoint3D> points;
  unsigned seed = 3;
  for (int i = 0; i < 40; ++i) {
    auto next = [&](int M) {
      seed = seed * 1103515245u + 12345u;
      return int((seed >> 16) % unsigned(M));
    };
    // Braces evaluate their parts from left to right, so X, Y and Z draw their numbers in a fixed
    // order. X runs from -50 to 349 and Y from -40 to 259, past the chart rectangle on each side.
    points.push_back({next(400) - 50, next(300) - 40, next(120)});
  }
  for (const View& v : views) {
    std::ostringstream line;
    // The order has to be that of v[:9] in the script, and the rectangle and depth at the end have
    // to equal the arguments of CalcProjectionCentre below.
    line << v.Ortho << ' ' << v.Angle << ' ' << v.Zoom << ' ' << v.Elevation << ' ' << v.Rotation << ' ' << v.Tilt
         << ' ' << v.Perspective << ' ' << v.HOffset << ' ' << v.VOffset << " 10 20 310 220 120";
    for (auto& p : points) line << ' ' << p.X << ' ' << p.Y << ' ' << p.Z;
    input += line.str() + '\n';
  }
  std::istringstream expected(Text(RunPython(kProjection, std::vector<unsigned char>(input.begin(), input.end()))));
  for (const View& v : views) {
    TView3DOptions options(nullptr);
    options.SetOrthogonal(v.Ortho);
    options.SetOrthoAngle(v.Angle);
    options.SetZoom(v.Zoom);
    options.SetElevation(v.Elevation);
    options.SetRotation(v.Rotation);
    options.SetTilt(v.Tilt);
    options.SetPerspective(v.Perspective);
    options.SetHorizOffset(v.HOffset);
    options.SetVertOffset(v.VOffset);
    TPlotCanvas3D c;
    TBitmap b;
    c.SetBufferedDisplay(false);
    c.BeginDraw(b.Canvas(), &options, clWhite, true, TRect{0, 0, 10, 10});
    // The centre is (160, 120). At 45 degrees and zoom 100 a point (170, 130, 5) lands at (160 +
    // 10 + 5, 120 + 10 - 5) = (175, 125).
    c.CalcProjectionCentre(120, TRect{10, 20, 310, 220});
    std::ostringstream got;
    for (size_t i = 0; i < points.size(); ++i) {
      TPoint p = c.ProjectPoint(points[i].X, points[i].Y, points[i].Z);
      got << (i ? " " : "") << p.x << ' ' << p.y;
    }
    std::string line;
    std::getline(expected, line);
    EXPECT_EQ(got.str(), line) << "view " << (&v - views);
  }
}

TEST_F(ChartCanvasTest, ProjectionEdgeCases) {
  TPlotCanvas3D c;
  TBitmap b;
  c.SetBufferedDisplay(false);
  TView3DOptions options(nullptr);
  c.BeginDraw(b.Canvas(), &options, clWhite, false, TRect{0, 0, 10, 10});
  EXPECT_EQ(c.ProjectPoint(10, 20, 99).x, 10);
  EXPECT_EQ(c.ProjectPoint(10, 20, 99).y, 20) << "2-D: Z is ignored";
  c.BeginDraw(b.Canvas(), &options, clWhite, true, TRect{0, 0, 10, 10});
  c.CalcProjectionCentre(0, TRect{0, 0, 0, 0});
  // With the centre at (0, 0), depth 5 moves the point 5 right and 5 up: 10 + 5 and 20 - 5.
  EXPECT_EQ(c.ProjectPoint(10, 20, 5).x, 15);
  EXPECT_EQ(c.ProjectPoint(10, 20, 5).y, 15);
  options.SetOrthoAngle(135);
  // BeginDraw is repeated after a change of angle, while the centre set above stays in use: 10 - 5
  // gives 5.
  c.BeginDraw(b.Canvas(), &options, clWhite, true, TRect{0, 0, 10, 10});
  EXPECT_EQ(c.ProjectPoint(10, 20, 5).x, 5);
  options.SetOrthoAngle(90);
  c.BeginDraw(b.Canvas(), &options, clWhite, true, TRect{0, 0, 10, 10});
  EXPECT_EQ(c.OrthoY, 1.0);
  // By the script's formula (40, 30, 7) goes to (47, 23). InverseProject overwrites x and y and
  // needs the same Z, since one screen point belongs to a different chart point at each depth.
  int x = c.ProjectPoint(40, 30, 7).x, y = c.ProjectPoint(40, 30, 7).y;
  c.InverseProject(x, y, 7);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 30);
  // Perspective on a 300-pixel-wide chart; deeper points move towards the centre.
  options.SetOrthogonal(false);
  c.BeginDraw(b.Canvas(), &options, clWhite, true, TRect{0, 0, 10, 10});
  c.CalcProjectionCentre(100, TRect{0, 0, 300, 200});
  EXPECT_DOUBLE_EQ(c.PerspectiveFactor, 100 * 1.0 * (1.0 / 150) / 300);
  // Flat drawing inside a 3-D cycle passes points unprojected, nested.
  c.DisableRotation();
  c.DisableRotation();
  c.EnableRotation();
  // Two calls to DisableRotation need two to EnableRotation: after the first the point still
  // passes through unprojected, and Is3D is back after the second.
  EXPECT_EQ(c.ProjectPoint(3, 4, 50).x, 3);
  c.EnableRotation();
  EXPECT_TRUE(c.Is3D);
  EXPECT_DOUBLE_EQ(options.CalcOrthoRatio(), 1.0);
  options.SetOrthogonal(true);
  options.SetOrthoAngle(135);
  EXPECT_NEAR(options.CalcOrthoRatio(), 1.0, 1e-12);
}

TEST_F(ChartCanvasTest, ViewOptionsNotifyZoomBeforeAndScrollingAfterTheChange) {
  TView3DOptions o(nullptr);
  std::vector<std::string> events;
  // Pairs the argument with the getter's value, which shows that the handler runs while the old
  // zoom of 100 is still stored.
  o.OnChangedZoom = [&](int Zoom) { events.push_back("zoom " + std::to_string(Zoom) + " " + std::to_string(o.GetZoom())); };
  // Prints the horizontal offset for both directions, so the vertical scroll to -2 is expected as
  // "v 10".
  o.OnScrolled = [&](bool H) { events.push_back(std::string("scrolled ") + (H ? "h " : "v ") + std::to_string(o.GetHorizOffset())); };
  o.SetZoom(150);
  o.SetZoom(150);
  o.SetHorizOffset(10);
  o.SetVertOffset(-2);
  EXPECT_EQ(events, (std::vector<std::string>{"zoom 100 100", "scrolled h 10", "scrolled v 10"}));
  TView3DOptions copy(nullptr);
  copy.Assign(&o);
  EXPECT_EQ(copy.GetZoom(), 150);
  EXPECT_EQ(copy.GetVertOffset(), -2);
}

TEST_F(ChartCanvasTest, ConvexHullMatchesTheTranscription) {
  // The second (4, 0) in the last set equals the pivot, which covers the zero distance. The three
  // points in a line are too few for the sort and scan.
  std::vector<TPointArray> sets = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}},
                                   {{1, 1}, {2, 2}, {3, 3}},
                                   {{0, 0}, {4, 0}, {4, 0}, {2, 3}, {0, 0}, {1, 1}}};
  unsigned seed = 9;
  for (int s = 0; s < 30; ++s) {
    TPointArray p;
    for (int i = 0; i < 4 + s % 9; ++i) {
      seed = seed * 1103515245u + 12345u;
      int x = int((seed >> 16) % 200u);
      seed = seed * 1103515245u + 12345u;
      p.push_back({x, int((seed >> 16) % 150u)});
    }
    sets.push_back(p);
  }
  std::string input;
  for (auto& p : sets) {
    for (size_t i = 0; i < p.size(); ++i) input += (i ? " " : "") + std::to_string(p[i].x) + ' ' + std::to_string(p[i].y);
    input += '\n';
  }
  std::istringstream expected(Text(RunPython(kHull, std::vector<unsigned char>(input.begin(), input.end()))));
  for (auto& p : sets) {
    TPointArray hull = p;
    EXPECT_TRUE(ConvexHull(hull));
    std::string got, line;
    for (size_t i = 0; i < hull.size(); ++i) got += (i ? " " : "") + std::to_string(hull[i].x) + ' ' + std::to_string(hull[i].y);
    std::getline(expected, line);
    EXPECT_EQ(got, line);
  }
  // The square keeps its corners only.
  TPointArray square = sets[0];
  ConvexHull(square);
  // In the script the pivot is (10, 0) and the sorted rest (10, 10), (0, 10), (5, 5), (0, 0). The
  // cross product at (5, 5) is 50, so that point goes.
  EXPECT_EQ(square.size(), 4u);
  TPointArray two{{0, 0}, {1, 1}};
  EXPECT_FALSE(ConvexHull(two));
}
