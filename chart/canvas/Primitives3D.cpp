// Solids and planes of 3-D charts from projected points, with sign tests instead of depth sorting and
// side faces darkened for shading. In a 2-D cycle the points pass unprojected and the same calls
// draw flat shapes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/canvas/Canvas3D.h"
#include "chart/canvas/PlotGradient.h"

namespace {
// Signed double area of the triangle, measured at B; 64-bit products keep large coordinates from
// overflowing. With Y growing downwards, a positive result means A, B, C run anticlockwise on
// screen: (0,0), (10,0), (12,-5) gives (-10)(-5) - 2 * 0 = 50. Points in line give 0.
Int64 Cross(TPoint A, TPoint B, TPoint C) {  // t(A, B, C)
  return (Int64(A.x) - B.x) * (Int64(C.y) - B.y) - (Int64(C.x) - B.x) * (Int64(A.y) - B.y);
}
}  // namespace

// The turn of the projected Corners, measured at corner 2 from corners 1 and 3; corner 0 is not
// read. The square (0,0), (10,0), (10,10), (0,10) gives (-10)(-10) - 0 = 100 and so 1, clockwise
// on screen. A face seen edge-on gives 0. Corners must be filled first.
int TPlotCanvas3D::FaceValue() const {
  const Int64 v = (Int64(Corners[3].x) - Corners[2].x) * (Int64(Corners[1].y) - Corners[2].y) -
                  (Int64(Corners[1].x) - Corners[2].x) * (Int64(Corners[3].y) - Corners[2].y);
  return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// Callers take this before any darkening, since DarkenBrush changes the brush that it reads.
TColor TPlotCanvas3D::BaseColor() { return Brush->GetStyle() == bsSolid ? Brush->GetColor() : CurrentBackColor(); }

// ---- planes and polygons ----

void TPlotCanvas3D::RectangleWithZ(const TRect& R, int Z) {
  // The plane methods pass their points through the shared Corners array, which PolygonFour draws.
  // The four must follow the outline in order; swapping two neighbours would draw a bow tie.
  Corner(0, R.left, R.top, Z), Corner(1, R.right, R.top, Z), Corner(2, R.right, R.bottom, Z),
      Corner(3, R.left, R.bottom, Z);
  PolygonFour();
}

void TPlotCanvas3D::HorizPlane(int Left, int Y, int Right, int Z0, int Z1) {
  Corner(0, Left, Y, Z0), Corner(1, Right, Y, Z0), Corner(2, Right, Y, Z1), Corner(3, Left, Y, Z1);
  PolygonFour();
}

void TPlotCanvas3D::VertPlane(int X, int Top, int Bottom, int Z0, int Z1) {
  Corner(0, X, Top, Z0), Corner(1, X, Top, Z1), Corner(2, X, Bottom, Z1), Corner(3, X, Bottom, Z0);
  PolygonFour();
}

void TPlotCanvas3D::Plane3D(TPoint A, TPoint B, int Z0, int Z1) {
  Corner(0, A.x, A.y, Z0), Corner(1, B.x, B.y, Z0), Corner(2, B.x, B.y, Z1), Corner(3, A.x, A.y, Z1);
  PolygonFour();
}

void TPlotCanvas3D::PlaneWithZ(TPoint P1, TPoint P2, TPoint P3, TPoint P4, int Z) {
  Corner(0, P1.x, P1.y, Z), Corner(1, P2.x, P2.y, Z), Corner(2, P3.x, P3.y, Z), Corner(3, P4.x, P4.y, Z);
  PolygonFour();
}

void TPlotCanvas3D::Quad3D(TPoint P1, TPoint P2, TPoint P3, TPoint P4, int Z0, int Z1) {
  const TPoint p[4] = {P1, P2, P3, P4};
  for (int i = 0; i < 4; ++i) {
    // The plain point goes in first, so the corner has a defined value before the projection. The
    // first two points lie at Z0 and the last two at Z1.
    Corners[i] = p[i];
    ProjectPointReal(p[i].x, p[i].y, i < 2 ? Z0 : Z1, Corners[i]);
  }
  PolygonFour();
}

void TPlotCanvas3D::Polygon3D(const std::vector<TPoint3D>& Points) {
  TPointArray p(Points.size());
  for (size_t i = 0; i < Points.size(); ++i) p[i] = ProjectPoint(Points[i].X, Points[i].Y, Points[i].Z);
  Polygon(p);
}

void TPlotCanvas3D::TriangleWithZ(TPoint P1, TPoint P2, TPoint P3, int Z) {
  Polygon({ProjectPoint(P1.x, P1.y, Z), ProjectPoint(P2.x, P2.y, Z), ProjectPoint(P3.x, P3.y, Z)});
}

void TPlotCanvas3D::Triangle3D(const TPoint3D (&P)[3], const TColor (&Colors)[3]) {
  // Colors[0] fills the whole triangle. A clear brush is left alone, because setting a colour
  // could turn an outline into a filled face.
  if (Brush->GetStyle() != bsClear) Brush->SetColor(Colors[0]);
  Polygon({ProjectPoint(P[0].X, P[0].Y, P[0].Z), ProjectPoint(P[1].X, P[1].Y, P[1].Z),
           ProjectPoint(P[2].X, P[2].Y, P[2].Z)});
}

// ---- box ----

void TPlotCanvas3D::Box(int L, int R, int T, int B, int Z0, int Z1, bool DarkSides) {
  const TColor base = BaseColor();
  const bool clear = Brush->GetStyle() == bsClear;
  // Each shade is worked out from base, not from the current brush, so the amounts do not add up
  // from face to face.
  auto darken = [&](int Amount) {
    if (DarkSides) DarkenBrush(base, Amount);
  };
  Corner(0, L, T, Z0), Corner(1, R, T, Z0), Corner(2, R, B, Z0), Corner(3, L, B, Z0);
  // The front face is replaced by the one at Z1 when it is turned away. A clear brush keeps the
  // front and lets all four sides through below, and their edges complete the wire frame at Z1.
  if (!(clear || FaceValue() > 0))
    Corner(0, L, T, Z1), Corner(1, R, T, Z1), Corner(2, R, B, Z1), Corner(3, L, B, Z1);
  PolygonFour();
  Corner(0, R, T, Z0), Corner(1, R, T, Z1), Corner(2, R, B, Z1), Corner(3, R, B, Z0);
  // The right side shows when its Z1 edge falls to the right of its Z0 edge on screen, which makes
  // these corners run clockwise.
  if (clear || FaceValue() > 0) {
    darken(DarkSideAmount);
    PolygonFour();
  }
  Corner(0, L, T, Z0), Corner(1, L, T, Z1), Corner(2, L, B, Z1), Corner(3, L, B, Z0);
  // The same corner order as on the right side, so the left one shows for the opposite turn, here
  // measured at corner 0. With corner 0 at (0,0), corner 3 at (0,10) and corner 1 at (-5,-3) the
  // result is 0 - (-5)(10) = 50, visible; corner 1 at (5,-3) gives -50, hidden.
  const Int64 left = (Int64(Corners[3].x) - Corners[0].x) * (Int64(Corners[1].y) - Corners[0].y) -
                     (Int64(Corners[1].x) - Corners[0].x) * (Int64(Corners[3].y) - Corners[0].y);
  if (clear || left > 0) {
    darken(DarkSideAmount);
    PolygonFour();
  }
  Corner(0, L, T, Z0), Corner(1, R, T, Z0), Corner(2, R, T, Z1), Corner(3, L, T, Z1);
  if (clear || Cross(Corners[0], Corners[1], Corners[2]) > 0) {
    darken(DarkTopAmount);
    PolygonFour();
  }
  Corner(0, L, B, Z0), Corner(1, L, B, Z1), Corner(2, R, B, Z1), Corner(3, R, B, Z0);
  // Seen from below these corners run anticlockwise, hence the negative test: (0,0), (2,5),
  // (12,5), (10,0) gives -50.
  if (clear || FaceValue() < 0) {
    darken(DarkTopAmount);
    PolygonFour();
  }
}

// ---- cones, cylinders, pyramids ----

void TPlotCanvas3D::Cylinder(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
                             bool DarkSides) {
  // A cylinder is a cone whose far end keeps 100 percent of the base radius.
  Cone(Vertical, Left, Top, Right, Bottom, Z0, Z1, DarkSides, 100);
}

// Builds the base ring and the far ring, draws the facets between them that face the viewer, then
// the outline, and last the one end cap that shows. ConePercent scales the far ring: 0 makes a
// point, 40 turns a radius of 50 into 20.
void TPlotCanvas3D::Cone(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1, bool DarkSides,
                         int ConePercent) {
  const TColor base = BaseColor();
  const int sides = std::max(3, CylinderSides);
  const int zr = (Z1 - Z0) / 2, zc = (Z0 + Z1) / 2;
  const int r = Vertical ? (Right - Left) / 2 : (Bottom - Top) / 2;
  const int c = Vertical ? (Left + Right) / 2 : (Top + Bottom) / 2;
  const int farR = rnd(r * ConePercent / 100.0), farZR = rnd(zr * ConePercent / 100.0);
  const double step = 2 * M_PI / sides;
  auto ring = [&](int Radius, int ZRadius, int Axis) {
    TPointArray p(size_t(sides + 1));
    // One point more than there are sides: the last repeats the first, so facet k always lies
    // between points k - 1 and k. With 16 sides point 0 is at the left, point 4 at the Z0 front
    // and point 8 at the right, so facets 1 to 8 cross the front from left to right.
    for (int k = 0; k <= sides; ++k) {
      const double a = (k - 4) * step;
      const int across = c + rnd(std::sin(a) * Radius), z = zc - rnd(std::cos(a) * ZRadius);
      p[size_t(k)] = Vertical ? ProjectPoint(across, Axis, z) : ProjectPoint(Axis, across, z);
    }
    return p;
  };
  const TPointArray baseRing = ring(r, zr, Vertical ? Bottom : Left);
  const TPointArray farRing = ring(farR, farZR, Vertical ? Top : Right);
  // Facet k is darkened by k times this: with 16 sides 8 for the first facet, 64 for the eighth
  // and 128 for the last. The shading thus deepens round the shape.
  const int shade = 256 / (2 * sides);
  // A shape that points the other way (apex below its base, or left of it) shows its rings from the
  // other side: every facing test turns round with it.
  const bool flipped = Vertical ? Top > Bottom : Left > Right;
  // The facets stand for one curved side: each is edged in its own colour (a solid fill) or not at
  // all, and the pen then draws only the side's outline, its base edge and where it turns away,
  // instead of a stripe along every facet.
  auto facing = [&](TPoint A, TPoint B, TPoint C) { return flipped ? Cross(A, B, C) < 0 : Cross(A, B, C) > 0; };
  std::vector<bool> shown(size_t(sides) + 1, false);
  std::vector<int> order;
  for (int k = 1; k <= sides; ++k) {
    const TPoint b0 = baseRing[size_t(k - 1)], b1 = baseRing[size_t(k)], f0 = farRing[size_t(k - 1)],
                 f1 = farRing[size_t(k)];
    // Only triangles turned to the viewer: a cone's apex flattens one of each facet to a line.
    shown[size_t(k)] = facing(b0, f1, f0) || facing(b0, b1, f1);
    if (shown[size_t(k)]) order.push_back(k);
  }
  // The facets seen most nearly edge-on, at the side's outline, go last: each is then one unbroken
  // line in its colour along the outline, not notches where a wider neighbour drew over it.
  auto across = [&](int K) {
    const TPoint a = baseRing[size_t(K - 1)], b = baseRing[size_t(K)];
    return (Int64(b.x) - a.x) * (Int64(b.x) - a.x) + (Int64(b.y) - a.y) * (Int64(b.y) - a.y);
  };
  // Squared widths are enough for an ordering. The stable sort keeps facets of equal width in ring
  // order.
  std::stable_sort(order.begin(), order.end(), [&](int A, int B) { return across(A) > across(B); });
  const TPenStyle penStyle = Pen->GetStyle();
  const TColor penColor = Pen->GetColor();
  const int penWidth = Pen->GetWidth();
  const bool solid = Brush->GetStyle() == bsSolid;
  // The facet loop borrows the pen, so its style, colour and width were saved above and are put
  // back before the outline is drawn.
  Pen->SetStyle(solid ? psSolid : psClear);
  Pen->SetWidth(1);
  for (int k : order) {
    const TPoint b0 = baseRing[size_t(k - 1)], b1 = baseRing[size_t(k)], f0 = farRing[size_t(k - 1)],
                 f1 = farRing[size_t(k)];
    // Must come before the pen colour is read from the brush, or each facet would be edged in its
    // neighbour's shade.
    if (DarkSides) DarkenBrush(base, shade * k);
    if (solid) Pen->SetColor(Brush->GetColor());
    if (facing(b0, f1, f0)) Polygon({b0, f1, f0});
    if (facing(b0, b1, f1)) Polygon({b0, b1, f1});
  }
  Pen->SetStyle(penStyle);
  Pen->SetColor(penColor);
  Pen->SetWidth(penWidth);
  // Drawn after all the facets, so none covers the outline. With 16 sides and facets 1 to 8 shown,
  // the side lines fall at points 8 and 16, where a shown facet meets a hidden one.
  if (penStyle != psClear)
    for (int k = 1; k <= sides; ++k) {
      const TPoint b0 = baseRing[size_t(k - 1)], b1 = baseRing[size_t(k)], f1 = farRing[size_t(k)];
      if (shown[size_t(k)]) Line(b0.x, b0.y, b1.x, b1.y);
      // Ring point k lies between facet k and the next one (facet 1 after the last).
      if (shown[size_t(k)] != shown[size_t(k == sides ? 1 : k + 1)]) Line(b1.x, b1.y, f1.x, f1.y);
    }
  if (DarkSides) DarkenBrush(base, DarkTopAmount);
  // The end that faces the viewer: an upright shape's upper ring (its far one, or its base when it
  // points down); a lying one's by its rings' turn, which shows the side towards the far end.
  const bool baseAway = !IsBackFace(baseRing[0], baseRing[1], baseRing[2]) != flipped;
  const bool farCap = Vertical ? !flipped : baseAway;
  // The repeated closing point of the ring is dropped, as the polygon closes itself.
  Polygon(farCap ? TPointArray(farRing.begin(), farRing.end() - 1)
                 : TPointArray(baseRing.begin(), baseRing.end() - 1));
}

void TPlotCanvas3D::Pyramid(bool Vertical, int L, int T, int R, int B, int Z0, int Z1, bool DarkSides) {
  const TColor base = BaseColor();
  // Starts from base each time, so a later face is not darkened on top of an earlier one.
  auto darken = [&](int Amount) {
    if (DarkSides) DarkenBrush(base, Amount);
  };
  const int zm = (Z0 + Z1) / 2;
  // Without a pen each face is edged in its own colour: a side seen almost edge-on is then an
  // unbroken line along the outline, not notches where the fill finds no whole pixel.
  const bool edged = Pen->GetStyle() == psClear && Brush->GetStyle() == bsSolid;
  const int penWidth = Pen->GetWidth();
  if (edged) Pen->SetStyle(psSolid), Pen->SetWidth(1);
  auto tri = [&](TPoint A, TPoint B2, TPoint C) {
    // Read again for each face, because darken changes the brush between them.
    if (edged) Pen->SetColor(Brush->GetColor());
    Polygon({A, B2, C});
  };
  auto plane = [&](auto&& Draw) {
    if (edged) Pen->SetColor(Brush->GetColor());
    Draw();
  };
  if (Vertical) {
    const TPoint a = ProjectPoint((L + R) / 2, T, zm);
    // Tells whether the apex is above the base. Turning the solid over reverses the turn of its
    // faces, so the tests below compare with u instead of a fixed value.
    const bool u = T < B;
    const TPoint lb0 = ProjectPoint(L, B, Z0), rb0 = ProjectPoint(R, B, Z0), lb1 = ProjectPoint(L, B, Z1),
                 rb1 = ProjectPoint(R, B, Z1);
    // With no height the sides collapse, and just the base is left to draw.
    if (T != B) {
      // This face is drawn untested in the base colour, so it must come before the brush is
      // darkened.
      tri(lb0, rb0, a);
      darken(DarkSideAmount);
      if (IsBackFace(lb0, a, lb1) != u) tri(lb0, a, lb1);
      if (IsBackFace(rb0, a, rb1) != !u) tri(rb0, a, rb1);
      if (u && IsBackFace(a, lb1, rb1)) tri(a, lb1, rb1);
    }
    // The base comes after the sides, so where it faces the viewer it covers them.
    if (IsBackFace(lb0, rb0, lb1) != !u) {
      darken(DarkTopAmount);
      plane([&] { HorizPlane(L, B, R, Z0, Z1); });
    }
  } else {
    const TPoint a = ProjectPoint(R, (T + B) / 2, zm);
    const bool u = L < R;
    const TPoint lt0 = ProjectPoint(L, T, Z0), lb0 = ProjectPoint(L, B, Z0), lt1 = ProjectPoint(L, T, Z1),
                 lb1 = ProjectPoint(L, B, Z1);
    if (L != R) {
      tri(lt0, lb0, a);
      // Lying down, the slanted faces take the top shade and the base, now an upright plane, takes
      // the side shade: the reverse of the standing case.
      darken(DarkTopAmount);
      if (IsBackFace(lt0, a, lt1) != u) tri(lt0, a, lt1);
      if (IsBackFace(lb0, a, lb1) != !u) tri(lb0, a, lb1);
      if (u && IsBackFace(a, lt1, lb1)) tri(a, lt1, lb1);
    }
    // The base test of the upright pyramid turned by 90 degrees: Top..Bottom takes Left..Right's place.
    if (IsBackFace(lt0, lb0, lt1) != !u) {
      darken(DarkSideAmount);
      plane([&] { VertPlane(L, T, B, Z0, Z1); });
    }
  }
  // Puts back the clear style and the width that were changed to edge the faces.
  if (edged) Pen->SetStyle(psClear), Pen->SetWidth(penWidth);
}

// TruncX and TruncZ are half sizes of the top face, measured from the centre: with R from 0 to 100
// and TruncX = 20 the top runs from 30 to 70. A TruncX of 0 leaves out the top face.
void TPlotCanvas3D::TruncatedPyramid(const TRect& R, int StartZ, int EndZ, int TruncX, int TruncZ) {
  const int xc = (R.left + R.right) / 2, zc = (StartZ + EndZ) / 2;
  const bool inverted = R.top > R.bottom;
  auto bottomFace = [&] { HorizPlane(R.left, R.bottom, R.right, StartZ, EndZ); };
  auto topFace = [&] {
    if (TruncX != 0) HorizPlane(xc - TruncX, R.top, xc + TruncX, zc - TruncZ, zc + TruncZ);
  };
  // The horizontal face drawn here is covered by the sides, and the other one goes last, over
  // them. Which comes first depends on whether the solid stands upright or upside down.
  if (R.top < R.bottom) bottomFace();
  else topFace();
  // Reads the first three Corners, so it must run after they are filled. An upside-down solid
  // reverses the turn of its sides, hence the comparison with inverted.
  auto facing = [&] { return IsBackFace(Corners[0], Corners[1], Corners[2]) == inverted; };
  auto quad = [&](TPoint P1, TPoint P2, TPoint P3, TPoint P4, int Za, int Zb) {
    const TPoint p[4] = {P1, P2, P3, P4};
    for (int i = 0; i < 4; ++i) {
      Corners[i] = p[i];
      ProjectPointReal(p[i].x, p[i].y, i < 2 ? Za : Zb, Corners[i]);
    }
    if (facing()) PolygonFour();
  };
  // Front, then (unless the solid is flat) back, left and right.
  quad({R.left, R.bottom}, {R.right, R.bottom}, {xc + TruncX, R.top}, {xc - TruncX, R.top}, StartZ, zc - TruncZ);
  if (!(TruncX == 0 && StartZ == EndZ)) {
    quad({R.right, R.bottom}, {R.left, R.bottom}, {xc - TruncX, R.top}, {xc + TruncX, R.top}, EndZ, zc + TruncZ);
    // Every side lists its corners the same way round as seen from outside, bottom edge first, so
    // one facing test serves all four.
    Corner(0, R.left, R.bottom, EndZ), Corner(1, R.left, R.bottom, StartZ),
        Corner(2, xc - TruncX, R.top, zc - TruncZ), Corner(3, xc - TruncX, R.top, zc + TruncZ);
    if (facing()) PolygonFour();
    Corner(0, R.right, R.bottom, StartZ), Corner(1, R.right, R.bottom, EndZ),
        Corner(2, xc + TruncX, R.top, zc + TruncZ), Corner(3, xc + TruncX, R.top, zc - TruncZ);
    if (facing()) PolygonFour();
  }
  if (R.top < R.bottom) topFace();
  else bottomFace();
}

// ---- pies ----

void TPlotCanvas3D::Pie3D(int XC, int YC, int XR, int YR, int Z0, int Z1, double StartAngle, double EndAngle,
                          bool DarkSides, bool DrawSides, int DonutPercent, TCustomPlotGradient* Gradient) {
  const TColor base = BaseColor();
  // About one segment for each two degrees, at most 94. A quarter gives 45, so 47 points and 46
  // steps; a full circle reaches the limit, with 96 points. The two extra points leave at least
  // one step, so a zero sweep does not divide by zero.
  const int segments = std::min(94, rnd(std::fabs(EndAngle - StartAngle) * 180 / M_PI / 2));
  const int n = segments + 2;
  const double step = (EndAngle - StartAngle) / (n - 1);
  auto arc = [&](double Xr, double Yr, int Z) {
    TPointArray p(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      // Y is subtracted because it grows downwards, so growing angles run anticlockwise on screen.
      const double a = StartAngle + i * step, x = Xr * std::cos(a) + XC, y = YC - Yr * std::sin(a);
      p[size_t(i)] = TPoint{rnd(x), rnd(y)};
      // Projects the unrounded position, which keeps the rounding error from being carried through
      // the projection.
      ProjectPointReal(x, y, Z, p[size_t(i)]);
    }
    return p;
  };
  const TPointArray front = arc(XR, YR, Z0), back = arc(XR, YR, Z1);
  const double ixr = XR * DonutPercent * 0.01, iyr = YR * DonutPercent * 0.01;
  TPointArray innerFront, innerBack;
  auto darken = [&] {
    if (DarkSides) DarkenBrush(base, 32);
  };
  // Builds a strip from the front points From to To and the back points in reverse: 2 to 5 gives
  // front 2, 3, 4, 5, then back 5, 4, 3, 2. The test before the decrement lets the unsigned index
  // stop properly at 0.
  auto wall = [&](const TPointArray& F, const TPointArray& Bk, size_t From, size_t To) {
    TPointArray p(F.begin() + long(From), F.begin() + long(To) + 1);
    for (size_t i = To + 1; i-- > From;) p.push_back(Bk[i]);
    if (Gradient) PolygonGradient(p, Gradient);
    else Polygon(p);
  };
  // The wall of the hole is drawn whole and first; the top face and outer wall then cover what
  // should not show.
  if (DonutPercent > 0) {
    innerFront = arc(ixr, iyr, Z0);
    innerBack = arc(ixr, iyr, Z1);
    darken();
    wall(innerFront, innerBack, 0, size_t(n - 1));
  }
  if (DrawSides) {
    darken();
    const TPoint centreFront = ProjectPoint(XC, YC, Z0), centreBack = ProjectPoint(XC, YC, Z1);
    auto side = [&](size_t I) {
      if (DonutPercent > 0) Polygon({innerFront[I], front[I], back[I], innerBack[I]});
      else Polygon({centreFront, front[I], back[I], centreBack});
    };
    // Each cut face is judged by its own rim point: the end of the sweep shows left of the
    // projection centre, the start right of it.
    if (front.back().x < ProjectionCentreX) side(size_t(n - 1));
    if (front.front().x > ProjectionCentreX) side(0);
  }
  // The walls drawn so far may have darkened the brush, and the top face needs the plain colour.
  Brush->SetColor(base);
  TPointArray top(front);
  // Out along the outer rim and back along the inner one makes the ring a single outline; a pie
  // without a hole closes through its centre.
  if (DonutPercent > 0) top.insert(top.end(), innerFront.rbegin(), innerFront.rend());
  else top.push_back(ProjectPoint(XC, YC, Z0));
  if (Gradient) PolygonGradient(top, Gradient);
  else Polygon(top);
  // The outer wall where the front arc's X grows: the first such run, up to the next step that
  // shrinks (points rounded to the same X do not end it), and a final run the first did not reach.
  auto x = [&](int I) { return front[size_t(I)].x; };
  int i = 0;
  while (i < n - 1 && x(i + 1) <= x(i)) ++i;
  // An arc in the upper half, such as 0 to 180 degrees, has X shrinking throughout, so no outer
  // wall is drawn.
  if (i >= n - 1) return;
  int j = i;
  while (j < n - 1 && x(j + 1) >= x(j)) ++j;
  darken();
  wall(front, back, size_t(i), size_t(j));
  // A long sweep can have two such runs. From 270 degrees over 350, X grows up to 360, shrinks up
  // to 540 and grows again to the end at 620, so the last part needs a wall of its own.
  if (j < n - 1) {
    // Walks back from the end while X does not grow, then forward again over points with equal X,
    // so the strip starts where X really begins to rise.
    int k = n - 1;
    while (k > j && x(k - 1) <= x(k)) --k;
    while (k < n - 1 && x(k + 1) == x(k)) ++k;
    if (k < n - 1) wall(front, back, size_t(k), size_t(n - 1));
  }
}

// ---- arrows ----

void TPlotCanvas3D::Arrow(bool Filled, TPoint From, TPoint To, int HeadWidth, int HeadHeight, int Z,
                          double BodyPercent) {
  // Works in a frame turned to the arrow: along and across take a point into it, and point turns
  // it back and projects it. The head can then be laid out as if the arrow were level. Screen Y is
  // negated in dy, which is why s enters the formulas with opposite signs.
  const double dx = To.x - From.x, dy = From.y - To.y, d = PointDistance(dx, dy);
  // Equal ends give no direction and would divide by zero below.
  if (d == 0) return;
  // The head is never longer than the arrow, so its base does not fall behind the start.
  const int h = std::min(rnd(d), HeadHeight);
  const double s = dy / d, c = dx / d;
  auto along = [&](TPoint P) { return P.x * c - P.y * s; };
  auto across = [&](TPoint P) { return P.x * s + P.y * c; };
  auto point = [&](double Along, double Across) {
    return ProjectPoint(rnd(Across * s + Along * c), rnd(Across * c - Along * s), Z);
  };
  // For an arrow from (0,0) to (100,0) with a head 20 long and 10 wide, headBase is 80, mid is 0
  // and half is 5, so the barbs are at (80,-5) and (80,5).
  const double headBase = along(To) - h, mid = across(To), half = HeadWidth / 2.0;
  if (!Filled) {
    LineWithZ(From.x, From.y, To.x, To.y, Z);
    const TPoint tip = ProjectPoint(To.x, To.y, Z), a = point(headBase, mid - half), b = point(headBase, mid + half);
    MoveToPoint(a);
    LineToPoint(tip);
    MoveToPoint(b);
    LineToPoint(tip);
    return;
  }
  // Half the body's width as a percentage of the head's: a head of 10 with 50 percent gives 2.5,
  // so a body 5 wide.
  const double body = HeadWidth * BodyPercent * 0.005;
  // Goes round the outline from the tail along one side of the body, over the barb to the tip, and
  // back along the other. The tip is projected from To itself, so turning there and back cannot
  // shift it by rounding.
  Polygon({point(along(From), mid + body), point(along(From), mid - body), point(headBase, mid - body),
           point(headBase, mid - half), ProjectPoint(To.x, To.y, Z), point(headBase, mid + half),
           point(headBase, mid + body)});
}

// ---- pictures on planes ----

void TPlotCanvas3D::StretchDraw3D(const TRect& R, TGraphic* Graphic, int Plane, int Position) {
  // Draws each source pixel as its own projected quad, so the picture follows the plane in 3-D;
  // the cost grows with the number of pixels.
  if (!Graphic) return;
  TBitmap converted;
  TBitmap* bitmap = dynamic_cast<TBitmap*>(Graphic);
  // Pixels can be read from a bitmap only, so another kind of graphic is first drawn into a
  // temporary 24-bit one.
  if (!bitmap) {
    converted.SetPixelFormat(pf24bit);
    converted.SetSize(Graphic->Width(), Graphic->Height());
    converted.Canvas()->Draw(0, 0, Graphic);
    bitmap = &converted;
  }
  // An outline round every small quad would cover the picture.
  Pen->SetStyle(psClear);
  // Must come before the cell sizes are worked out, since they divide by the width and height.
  if (bitmap->Empty()) return;
  const double ch = double(R.bottom - R.top) / bitmap->Height(), cw = double(R.right - R.left) / bitmap->Width();
  HDC dc = Handle();
  // With the stock DC brush selected, the colour can be changed for each pixel without making a
  // new brush. When the function is not available, the canvas brush is recoloured instead.
  HGDIOBJ old = BoundSetDCBrushColor ? SelectObject(dc, GetStockObject(DC_BRUSH)) : nullptr;
  for (int y = 0; y < bitmap->Height(); ++y) {
    // The end of one row is computed just as the start of the next, so the quads meet without
    // gaps. Three rows over a height of 10 fall at 0, 3, 7 and 10.
    const int y0 = rnd(R.top + y * ch), y1 = rnd(R.top + (y + 1) * ch);
    for (int x = 0; x < bitmap->Width(); ++x) {
      const int x0 = rnd(R.left + x * cw), x1 = rnd(R.left + (x + 1) * cw);
      const TColor colour = bitmap->Canvas()->Pixels(x, y);
      if (BoundSetDCBrushColor) BoundSetDCBrushColor(Handle(), ColorToRGB(colour));
      else Brush->SetColor(colour);
      // Position is the fixed coordinate: X for plane 0, Y for plane 1, Z for the rest. On plane 0
      // the columns of the picture run along Z, and on plane 1 its rows do, so R's sides then hold
      // Z values.
      switch (Plane) {
        case 0: Corner(0, Position, y0, x0), Corner(1, Position, y0, x1), Corner(2, Position, y1, x1),
                Corner(3, Position, y1, x0); break;
        case 1: Corner(0, x0, Position, y0), Corner(1, x1, Position, y0), Corner(2, x1, Position, y1),
                Corner(3, x0, Position, y1); break;
        default: Corner(0, x0, y0, Position), Corner(1, x1, y0, Position), Corner(2, x1, y1, Position),
                 Corner(3, x0, y1, Position); break;
      }
      PolygonFour();
    }
  }
  // The earlier brush goes back into the device context, so later drawing does not pick up the
  // last pixel's colour.
  if (old) SelectObject(Handle(), old);
}
