// Projection of (X, Y, Z) onto the screen: oblique orthogonal, rotated with optional perspective and
// tilt, or flat (2-D) where the point passes unchanged.
#include <cmath>

#include "chart/canvas/Canvas3D.h"

namespace {
constexpr double kRad = 0.017453292519943295;
// Keeps K2 and K3 at 0.00001 or more, negative values included, because InverseProject divides by
// them.
double AtLeast(double V) { return V < 0.00001 ? 0.00001 : V; }
}  // namespace

// Must run before CalcProjectionCentre, whose perspective factor uses the zoom set here. With null
// Options the former orthogonal flag and zoom stay, and the rotated path takes zero angles.
void TPlotCanvas3D::SetupProjection(TView3DOptions* Options) {
  if (Options) {
    IsOrthogonal = Options->GetOrthogonal();
    if (IsOrthogonal) {
      int a = Options->GetOrthoAngle();
      // Past 90 degrees the depth direction is mirrored to the left: 120 becomes 60 with OrthoX =
      // -1.
      if (a > 90) {
        OrthoX = -1.0;
        a = 180 - a;
      } else {
        OrthoX = 1.0;
      }
      const double c = std::cos(a * kRad);
      // The rise per unit of depth is the tangent: 45 gives 1, 60 about 1.73. Close to 90 the
      // cosine nears 0, so a fixed ratio of 1 replaces the division.
      OrthoY = c < 0.01 ? 1.0 : std::sin(a * kRad) / c;
    }
    ZoomFactor = rnd(Options->ZoomValue()) * 0.01;
    ZoomText = Options->GetZoomText();
  }
  if (IsOrthogonal) return;
  const double elevation = Options ? Options->ElevationValue() : 0;
  const double rotation = Options ? Options->RotationValue() : 0;
  const int tilt = Options ? Options->GetTilt() : 0;
  HasPerspective = false;
  PerspectiveFactor = 0;
  const long double e = -(long double)elevation * kRad, r = -(long double)rotation * kRad,
                    t = (long double)tilt * kRad;
  s1 = sinl(e), c1 = cosl(e);
  s2 = sinl(r), c2 = cosl(r);
  s3 = sinl(t), c3 = cosl(t);
  K1 = double(c2 * s3);
  K2 = AtLeast(double(c2 * c3));
  K3 = AtLeast(double(s1 * s2 * s3 + c1 * c3));
  K4 = double(c3 * s1 * s2 - c1 * s3);
  K5 = double(c1 * s2 * s3 - c3 * s1);
  K6 = double(c1 * c3 * s2 + s1 * s3);
  HasTilt = tilt != 0;
}

void TPlotCanvas3D::CalcProjectionCentre(int MaxDepth, const TRect& R) {
  XCenter = (R.left + R.right) / 2;
  YCenter = (R.top + R.bottom) / 2;
  ZCenter = rnd(MaxDepth * 0.5);
  ProjectionCentreX = XCenter;
  ProjectionCentreY = YCenter;
  if (View3DOptions) {
    ProjectionCentreX += View3DOptions->GetHorizOffset();
    ProjectionCentreY += View3DOptions->GetVertOffset();
    HasPerspective = View3DOptions->GetPerspective() > 0;
    if (HasPerspective) {
      // An empty rectangle counts as one pixel wide, which avoids dividing by zero. Perspective
      // 100, zoom 1 and width 500 give about 0.00133.
      const int w = std::max(1, int(R.right - R.left));
      PerspectiveFactor = View3DOptions->GetPerspective() * ZoomFactor * (1.0 / 150) / w;
    }
  }
}

TPoint TPlotCanvas3D::ProjectPoint(int X, int Y, int Z) {
  // Depth moves a point sideways and up, since screen Y grows downwards: at 45 degrees and zoom 1,
  // Z = 10 means 10 pixels right and 10 up.
  if (IsOrthogonal)
    return TPoint{rnd(((X - XCenter) + Z * OrthoX) * ZoomFactor) + ProjectionCentreX,
                  rnd(((Y - YCenter) - Z * OrthoY) * ZoomFactor) + ProjectionCentreY};
  if (!Is3D) return TPoint{X, Y};
  const long double x = X - XCenter, y = Y - YCenter, z = Z - ZCenter;
  const long double a = z * c2 - x * s2;
  const long double f = HasPerspective ? ZoomFactor / ((c1 * a + y * s1) * PerspectiveFactor + 1) : ZoomFactor;
  const long double b = x * c2 + z * s2, c = y * c1 - s1 * a;
  if (HasTilt)
    return TPoint{rnd(double((c3 * b - s3 * c) * f)) + ProjectionCentreX,
                  rnd(double((c3 * c + s3 * b) * f)) + ProjectionCentreY};
  return TPoint{rnd(double(b * f)) + ProjectionCentreX, rnd(double(c * f)) + ProjectionCentreY};
}

// Takes fractional X and Y so that the curve points of EllipseWithZ are rounded once, after
// projection. The tilt terms need no test: without tilt s3 is 0 and c3 is 1.
void TPlotCanvas3D::ProjectPointReal(double X, double Y, int Z, TPoint& Result) {
  if (IsOrthogonal) {
    Result = TPoint{rnd(((X - XCenter) + Z * OrthoX) * ZoomFactor) + ProjectionCentreX,
                    rnd(((Y - YCenter) - Z * OrthoY) * ZoomFactor) + ProjectionCentreY};
    return;
  }
  if (!Is3D) return;
  const long double x = X - XCenter, y = Y - YCenter, z = Z - ZCenter;
  const long double a = z * c2 - x * s2;
  const long double f = HasPerspective ? ZoomFactor / ((c1 * a + y * s1) * PerspectiveFactor + 1) : ZoomFactor;
  const long double b = x * c2 + z * s2, c = y * c1 - s1 * a;
  Result = TPoint{rnd(double((c3 * b - s3 * c) * f)) + ProjectionCentreX,
                  rnd(double((c3 * c + s3 * b) * f)) + ProjectionCentreY};
}

void TPlotCanvas3D::InverseProject(int& X, int& Y, int Z) {
  if (ZoomFactor == 0) return;
  const double v = 1 / ZoomFactor;
  if (IsOrthogonal) {
    // Undoes the shift of ProjectPoint for a known Z: with both centres at 200, zoom 1, 45 degrees
    // and Z = 10, X = 150 projects to 160, and 160 comes back as 150.
    X = rnd((X - ProjectionCentreX) * v - Z * OrthoX) + XCenter;
    Y = rnd((Y - ProjectionCentreY) * v + Z * OrthoY) + YCenter;
  } else if (Is3D) {
    // X is overwritten first, so the line for Y must read the saved screen value.
    const int xs = X, ys = Y;
    const double z = Z - ZCenter;
    X = rnd(((xs - ProjectionCentreX) * v - z * K5 - (ys - YCenter) * K1) / K3) + XCenter;
    Y = rnd(((ys - ProjectionCentreY) * v - z * K6 - (xs - XCenter) * K4) / K2) + YCenter;
  }
}

// There is one saved flag: pair each call with LeaveFlat and do not nest, or the second call saves
// false and 3-D stays off.
void TPlotCanvas3D::EnterFlat() {
  WasIs3D = Is3D;
  Is3D = false;
}

void TPlotCanvas3D::LeaveFlat() { Is3D = WasIs3D; }

void TPlotCanvas3D::EllipseWithZ(int Left, int Top, int Right, int Bottom, int Z) {
  if (IsOrthogonal) {
    TPoint a = ProjectPoint(Left, Top, Z), b = ProjectPoint(Right, Bottom, Z);
    Ellipse(a.x, a.y, b.x, b.y);
    return;
  }
  if (!Is3D) {
    Ellipse(Left, Top, Right + 1, Bottom + 1);
    return;
  }
  const int xc = (Left + Right) / 2, yc = (Top + Bottom) / 2, xr = (Right - Left) / 2, yr = (Bottom - Top) / 2;
  TPointArray p(64);
  p[0] = ProjectPoint(xc, Bottom, Z);
  for (int i = 1; i < 64; ++i) {
    const double t = i * 2 * M_PI / 63;
    ProjectPointReal(xc + std::sin(t) * xr, yc + std::cos(t) * yr, Z, p[size_t(i)]);
  }
  if (Brush->GetStyle() != bsClear) {
    const TPenStyle old = Pen->GetStyle();
    // The fill is a fan of triangles round the centre, and a visible pen would draw their spokes.
    // The outline follows once with the restored style.
    Pen->SetStyle(psClear);
    const TPoint centre = ProjectPoint(xc, yc, Z);
    for (size_t i = 0; i < 63; ++i) Polygon({centre, p[i], p[i + 1]});
    Pen->SetStyle(old);
  }
  if (Pen->GetStyle() != psClear) Polyline(p);
}
