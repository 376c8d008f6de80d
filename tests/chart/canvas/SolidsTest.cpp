// Every plane, polygon and solid of the chart canvas drawn in a small rotated view: the planes and
// polygons against the platform's own polygon of the projected corners, the 2-D shapes against the
// platform's pie, round rectangle and ellipse, and the solids by where their pixels land and which
// colours they use. VLET_CHART_PNG=<dir> keeps a montage of the pictures.
#include <cmath>
#include <functional>

#include "ChartTestSupport.h"
#include "Montage.h"
#include "chart/canvas/PlotGradient.h"
#include "chart/canvas/PlotPens.h"
#include "chart/canvas/PlotShadow.h"
#include "chart/canvas/View3DOptions.h"

using namespace gdi;

namespace {

constexpr int kSolidsW = 130, kSolidsH = 130, kSolidsDepth = 30;
const COLORREF kFill = RGB(200, 160, 240);

void White(TBitmap& B) { PatBlt(B.Canvas()->Handle(), 0, 0, B.Width(), B.Height(), WHITENESS); }

// A canvas drawing unbuffered on a white bitmap, in a rotated view with perspective or flat.
struct ViewCanvas {
  TBitmap bitmap;
  TView3DOptions options{nullptr};
  TPlotCanvas3D canvas;
  explicit ViewCanvas(bool Is3D, int Elevation = 340, int Rotation = 330) {
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(kSolidsW, kSolidsH);
    White(bitmap);
    options.SetElevation(Elevation);
    options.SetRotation(Rotation);
    options.SetOrthogonal(false);
    options.SetPerspective(15);
    canvas.SetBufferedDisplay(false);
    canvas.BeginDraw(bitmap.Canvas(), &options, clWhite, Is3D, TRect{0, 0, kSolidsW, kSolidsH});
    canvas.CalcProjectionCentre(kSolidsDepth, TRect{0, 0, kSolidsW, kSolidsH});
    canvas.ResetState();
    canvas.Brush->SetColor(TColor(kFill));
  }
  TPoint P(int X, int Y, int Z) { return canvas.ProjectPoint(X, Y, Z); }
};

// The platform drawing the same figure with a black pen and the fill colour (or no pen).
struct PlatformPicture {
  TBitmap bitmap;
  HDC dc;
  HGDIOBJ oldPen, oldBrush;
  explicit PlatformPicture(bool Pen = true, COLORREF Fill = kFill) {
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(kSolidsW, kSolidsH);
    White(bitmap);
    dc = bitmap.Canvas()->Handle();
    oldPen = SelectObject(dc, Pen ? CreatePen(PS_SOLID, 1, 0) : GetStockObject(NULL_PEN));
    oldBrush = SelectObject(dc, CreateSolidBrush(Fill));
  }
  ~PlatformPicture() {
    DeleteObject(SelectObject(dc, oldPen));
    DeleteObject(SelectObject(dc, oldBrush));
  }
};

COLORREF Px(TBitmap& B, int X, int Y) { return ColorToRGB(B.Canvas()->Pixels(X, Y)); }

int Count(TBitmap& B, COLORREF C) {
  int n = 0;
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) n += Px(B, x, y) == C;
  return n;
}

}  // namespace

TEST_F(ChartCanvasTest, PlanesPolygonsAndFlatShapesAreThePlatformsOwn) {
  const TPoint a{20, 30}, b{90, 40}, c{70, 80}, d{25, 70};
  using Draw = std::function<void(ViewCanvas&)>;
  using Oracle = std::function<void(ViewCanvas&, HDC)>;
  auto polygon = [](HDC Dc, std::initializer_list<TPoint> P) {
    const std::vector<POINT> v(P.begin(), P.end());
    Polygon(Dc, v.data(), int(v.size()));
  };
  const struct {
    const char* Name;
    bool Is3D;
    Draw Chart;
    Oracle Platform;
    bool NoPen = false;
  } cases[] = {
      {"Plane3D", true, [&](ViewCanvas& V) { V.canvas.Plane3D(a, b, 0, kSolidsDepth); },
       [&](ViewCanvas& V, HDC Dc) {
         polygon(Dc, {V.P(a.x, a.y, 0), V.P(b.x, b.y, 0), V.P(b.x, b.y, kSolidsDepth), V.P(a.x, a.y, kSolidsDepth)});
       }},
      {"PlaneWithZ", true, [&](ViewCanvas& V) { V.canvas.PlaneWithZ(a, b, c, d, 10); },
       [&](ViewCanvas& V, HDC Dc) {
         polygon(Dc, {V.P(a.x, a.y, 10), V.P(b.x, b.y, 10), V.P(c.x, c.y, 10), V.P(d.x, d.y, 10)});
       }},
      {"Quad3D", true, [&](ViewCanvas& V) { V.canvas.Quad3D(a, b, c, d, 0, kSolidsDepth); },
       [&](ViewCanvas& V, HDC Dc) {
         polygon(Dc, {V.P(a.x, a.y, 0), V.P(b.x, b.y, 0), V.P(c.x, c.y, kSolidsDepth), V.P(d.x, d.y, kSolidsDepth)});
       }},
      {"Polygon3D", true,
       [&](ViewCanvas& V) {
         V.canvas.Polygon3D({{20, 30, 0}, {90, 40, 15}, {70, 80, 30}});
       },
       [&](ViewCanvas& V, HDC Dc) {
         polygon(Dc, {V.P(20, 30, 0), V.P(90, 40, 15), V.P(70, 80, 30)});
       }},
      {"TriangleWithZ", true, [&](ViewCanvas& V) { V.canvas.TriangleWithZ(a, b, c, 20); },
       [&](ViewCanvas& V, HDC Dc) {
         polygon(Dc, {V.P(a.x, a.y, 20), V.P(b.x, b.y, 20), V.P(c.x, c.y, 20)});
       }},
      {"PolylineWithZ", true,
       [&](ViewCanvas& V) {
         V.canvas.PolylineWithZ({a, b, c, d}, 20);
       },
       [&](ViewCanvas& V, HDC Dc) {
         const POINT p[4] = {V.P(a.x, a.y, 20), V.P(b.x, b.y, 20), V.P(c.x, c.y, 20), V.P(d.x, d.y, 20)};
         Polyline(Dc, p, 4);
       }},
      {"HorizPlane", true, [&](ViewCanvas& V) { V.canvas.HorizPlane(20, 60, 90, 0, kSolidsDepth); },
       [&](ViewCanvas& V, HDC Dc) {
         polygon(Dc, {V.P(20, 60, 0), V.P(90, 60, 0), V.P(90, 60, kSolidsDepth), V.P(20, 60, kSolidsDepth)});
       }},
      {"VertPlane", true, [&](ViewCanvas& V) { V.canvas.VertPlane(60, 20, 80, 0, kSolidsDepth); },
       [&](ViewCanvas& V, HDC Dc) {
         polygon(Dc, {V.P(60, 20, 0), V.P(60, 20, kSolidsDepth), V.P(60, 80, kSolidsDepth), V.P(60, 80, 0)});
       }},
      {"Pie", false, [](ViewCanvas& V) { V.canvas.Pie(10, 10, 100, 80, 100, 45, 55, 10); },
       [](ViewCanvas&, HDC Dc) { Pie(Dc, 10, 10, 100, 80, 100, 45, 55, 10); }},
      {"RoundRect", false, [](ViewCanvas& V) { V.canvas.RoundRect(10, 10, 100, 80, 30, 20); },
       [](ViewCanvas&, HDC Dc) { RoundRect(Dc, 10, 10, 100, 80, 30, 20); }},
      {"RoundRectRect", false,
       [](ViewCanvas& V) {
         V.canvas.RoundRectRect(TRect{10, 10, 100, 80}, 12, 12);
       },
       [](ViewCanvas&, HDC Dc) { RoundRect(Dc, 10, 10, 100, 80, 12, 12); }},
      {"EllipseWithZ flat", false, [](ViewCanvas& V) { V.canvas.EllipseWithZ(10, 10, 100, 80, 0); },
       [](ViewCanvas&, HDC Dc) { Ellipse(Dc, 10, 10, 101, 81); }},
      {"flat Pyramid", false, [](ViewCanvas& V) { V.canvas.Pyramid(true, 20, 10, 90, 80, 0, kSolidsDepth, false); },
       [&](ViewCanvas&, HDC Dc) {
         polygon(Dc, {{20, 80}, {90, 80}, {55, 10}});
       }},
      {"flat TruncatedPyramid", false,
       [](ViewCanvas& V) {
         V.canvas.TruncatedPyramid(TRect{20, 10, 90, 80}, 0, 0, 15, 0);
       },
       [&](ViewCanvas&, HDC Dc) {
         polygon(Dc, {{20, 80}, {90, 80}, {70, 10}, {40, 10}});
       }},
      // Without outlines: the side triangles of a flat cone fill the triangle of its outline.
      {"flat Cone", false, [](ViewCanvas& V) { V.canvas.Cone(true, 20, 10, 90, 80, 0, kSolidsDepth, false, 0); },
       [&](ViewCanvas&, HDC Dc) {
         polygon(Dc, {{20, 80}, {90, 80}, {55, 10}});
       },
       true},
      {"flat Cylinder", false, [](ViewCanvas& V) { V.canvas.Cylinder(true, 20, 10, 90, 80, 0, kSolidsDepth, false); },
       [&](ViewCanvas&, HDC Dc) {
         polygon(Dc, {{20, 80}, {90, 80}, {90, 10}, {20, 10}});
       },
       true},
  };
  Montage montage(5);
  for (auto& k : cases) {
    SCOPED_TRACE(k.Name);
    ViewCanvas v(k.Is3D);
    if (k.NoPen) v.canvas.Pen->SetStyle(psClear);
    k.Chart(v);
    PlatformPicture p(!k.NoPen);
    k.Platform(v, p.dc);
    montage.Add(v.bitmap);
    EXPECT_GT(Count(v.bitmap, k.NoPen ? kFill : RGB(0, 0, 0)), 60) << "something was drawn";
    EXPECT_EQ(Misplaced(v.bitmap, p.bitmap), 0);
  }
  montage.Save("canvas-planes");
}

// The shadow of an ellipse and of a polygon is the shape moved by the shadow's offsets in its colour;
// a gradient on a projected quadrilateral fills that quadrilateral from its start to its end colour.
TEST_F(ChartCanvasTest, ShadowShapesAndTheProjectedGradientFillTheirOwnOutline) {
  Montage montage(3);
  TPlotShadow shadow(nullptr);
  shadow.SetColor(TColor(RGB(90, 90, 90)));
  shadow.SetHorizSize(6);
  shadow.SetVertSize(4);
  shadow.SetSmooth(false);
  {
    ViewCanvas v(false);
    shadow.DrawEllipse(&v.canvas, TRect{10, 10, 90, 70}, 0);
    PlatformPicture p(false, RGB(90, 90, 90));
    Ellipse(p.dc, 16, 14, 97, 75);
    montage.Add(v.bitmap);
    EXPECT_GT(Count(v.bitmap, RGB(90, 90, 90)), 3000);
    EXPECT_EQ(Misplaced(v.bitmap, p.bitmap), 0);
  }
  {
    ViewCanvas v(false);
    shadow.DrawPolygon(&v.canvas, {{10, 10}, {90, 30}, {40, 80}});
    PlatformPicture p(false, RGB(90, 90, 90));
    const POINT moved[3] = {{16, 14}, {96, 34}, {46, 84}};
    Polygon(p.dc, moved, 3);
    montage.Add(v.bitmap);
    EXPECT_GT(Count(v.bitmap, RGB(90, 90, 90)), 1500);
    EXPECT_EQ(Misplaced(v.bitmap, p.bitmap), 0);
  }
  // A smooth shadow on a canvas without its own bitmap falls back to a gradient inside the ellipse.
  {
    ViewCanvas v(false);
    shadow.SetSmooth(true);
    shadow.DrawEllipse(&v.canvas, TRect{10, 10, 90, 70}, 0);
    montage.Add(v.bitmap);
    EXPECT_EQ(Ink(v.bitmap), (TRect{16, 14, 96, 74}));
    EXPECT_NE(Px(v.bitmap, 56, 16), Px(v.bitmap, 56, 72)) << "shaded, not flat";
    shadow.SetSmooth(false);
  }
  {
    ViewCanvas v(true);
    TPlotGradient g;
    g.SetStartColor(clBlue);
    g.SetEndColor(clYellow);
    g.SetDirection(gdTopBottom);
    const TPoint q[4] = {{20, 20}, {90, 20}, {90, 80}, {20, 80}};
    g.DrawPolygon3D(&v.canvas, q[0], q[1], q[2], q[3], 15);
    PlatformPicture p(false, RGB(0, 0, 0));
    const POINT projected[4] = {v.P(20, 20, 15), v.P(90, 20, 15), v.P(90, 80, 15), v.P(20, 80, 15)};
    Polygon(p.dc, projected, 4);
    montage.Add(v.bitmap);
    // The same pixels are inked (the gradient has no outline)...
    int outside = 0;
    for (int y = 0; y < kSolidsH; ++y)
      for (int x = 0; x < kSolidsW; ++x)
        outside += (Px(v.bitmap, x, y) != RGB(255, 255, 255)) != (Px(p.bitmap, x, y) != RGB(255, 255, 255));
    EXPECT_LT(outside, 2 * (kSolidsW + kSolidsH)) << "at most the outline differs";
    // ... from the end colour at the top to the start colour at the bottom.
    const TPoint upper = v.P(55, 23, 15), lower = v.P(55, 77, 15);
    const COLORREF top = Px(v.bitmap, upper.x, upper.y), bottom = Px(v.bitmap, lower.x, lower.y);
    EXPECT_GT(GetRValue(top), 200);
    EXPECT_LT(GetBValue(top), 60);
    EXPECT_GT(GetBValue(bottom), 200);
    EXPECT_LT(GetRValue(bottom), 60);
  }
  montage.Save("canvas-shadows");
}

namespace {
struct Point3 {
  int X, Y, Z;
};

// The darkening amount n that turns the fill colour into C (each channel less n, never below 0), or
// -1 when C is no darker shade of it.
int ShadeOf(COLORREF C) {
  for (int n = 0; n <= 255; ++n)
    if (C == RGB(std::max(0, 200 - n), std::max(0, 160 - n), std::max(0, 240 - n))) return n;
  return -1;
}
}  // namespace

// Solids in a rotated view: the pixels stay inside the projection of the solid's box and reach the
// projection of its axis and widest points; every pixel is the outline or a darker shade of the
// fill, with the darkened sides (and the undarkened front where the solid has one) among them.
TEST_F(ChartCanvasTest, SolidsStayInTheirBoxAndShadeTheirSides) {
  using Draw = std::function<void(TPlotCanvas3D&)>;
  const int L = 30, T = 40, R = 80, B = 110, z0 = 0, z1 = kSolidsDepth, xc = 55, yc = 75, zc = 15;
  const std::vector<Point3> box = {{L, T, z0}, {R, T, z0}, {L, B, z0}, {R, B, z0},
                                   {L, T, z1}, {R, T, z1}, {L, B, z1}, {R, B, z1}};
  const struct {
    const char* Name;
    Draw Solid;
    std::vector<Point3> Reached;          // points whose projection the pixels must reach
    bool PlainFront;                      // a face drawn in the fill colour itself
    bool Shaded = true;                   // sides darkened
    int Elevation = 340, Rotation = 330;  // pies are seen from the front, their depth below them
  } cases[] = {
      {"Box", [&](TPlotCanvas3D& C) { C.Box(L, R, T, B, z0, z1, true); }, box, true},
      {"Cylinder",
       [&](TPlotCanvas3D& C) { C.Cylinder(true, L, T, R, B, z0, z1, true); },
       {{L, T, zc}, {R, T, zc}, {xc, T, z0}, {xc, T, z1}, {L, B, zc}, {R, B, zc}, {xc, B, z0}},
       false},
      {"horizontal Cylinder",
       [&](TPlotCanvas3D& C) { C.Cylinder(false, L, T, R, B, z0, z1, true); },
       {{L, T, zc}, {L, B, zc}, {R, T, zc}, {R, B, zc}, {R, yc, z0}, {L, yc, z0}},
       false},
      {"Cone",
       [&](TPlotCanvas3D& C) { C.Cone(true, L, T, R, B, z0, z1, true, 0); },
       {{xc, T, zc}, {L, B, zc}, {R, B, zc}, {xc, B, z0}},
       false},
      {"truncated Cone",
       [&](TPlotCanvas3D& C) { C.Cone(true, L, T, R, B, z0, z1, true, 50); },
       {{xc, T, zc}, {L, B, zc}, {R, B, zc}, {xc, B, z0}},
       false},
      {"Pyramid",
       [&](TPlotCanvas3D& C) { C.Pyramid(true, L, T, R, B, z0, z1, true); },
       {{xc, T, zc}, {L, B, z0}, {R, B, z0}, {L, B, z1}, {R, B, z1}},
       true},
      {"inverted Pyramid",
       [&](TPlotCanvas3D& C) { C.Pyramid(true, L, B, R, T, z0, z1, true); },
       {{xc, B, zc}, {L, T, z0}, {R, T, z0}, {L, T, z1}, {R, T, z1}},
       true},
      {"horizontal Pyramid",
       [&](TPlotCanvas3D& C) { C.Pyramid(false, L, T, R, B, z0, z1, true); },
       {{R, yc, zc}, {L, T, z0}, {L, B, z0}, {L, T, z1}, {L, B, z1}},
       true},
      {"TruncatedPyramid",
       [&](TPlotCanvas3D& C) {
         C.TruncatedPyramid(TRect{L, T, R, B}, z0, z1, 10, 5);
       },
       {{L, B, z0}, {R, B, z0}, {L, B, z1}, {R, B, z1}, {xc - 10, T, zc - 5}, {xc + 10, T, zc + 5}},
       true,
       false},
      {"Pie3D with sides",
       [&](TPlotCanvas3D& C) { C.Pie3D(xc, yc, 25, 35, z0, z1, 0.3, 4.5, true, true, 0, nullptr); },
       {{xc, yc - 35, z0}, {xc - 25, yc, z0}, {xc - 25, yc, z1}},
       true,
       true,
       30,
       0},
      {"Pie3D donut",
       [&](TPlotCanvas3D& C) { C.Pie3D(xc, yc, 25, 35, z0, z1, 0, 2 * M_PI, true, false, 50, nullptr); },
       {{xc, yc - 35, z0}, {xc - 25, yc, z0}, {xc + 25, yc, z0}, {xc, yc + 35, z1}},
       true,
       true,
       30,
       0},
  };
  Montage montage(6);
  for (auto& k : cases) {
    SCOPED_TRACE(k.Name);
    ViewCanvas v(true, k.Elevation, k.Rotation);
    k.Solid(v.canvas);
    montage.Add(v.bitmap);
    auto bounds = [&](const std::vector<Point3>& Points) {
      TRect r{kSolidsW, kSolidsH, -1, -1};
      for (auto& p : Points) {
        const TPoint s = v.P(p.X, p.Y, p.Z);
        r = TRect{std::min<LONG>(r.left, s.x), std::min<LONG>(r.top, s.y), std::max<LONG>(r.right, s.x + 1),
                  std::max<LONG>(r.bottom, s.y + 1)};
      }
      return r;
    };
    const TRect ink = Ink(v.bitmap), outer = bounds(box), inner = bounds(k.Reached);
    EXPECT_GE(ink.left, outer.left - 1);
    EXPECT_GE(ink.top, outer.top - 1);
    EXPECT_LE(ink.right, outer.right + 1);
    EXPECT_LE(ink.bottom, outer.bottom + 1);
    EXPECT_LE(ink.left, inner.left + 1);
    EXPECT_LE(ink.top, inner.top + 1);
    EXPECT_GE(ink.right, inner.right - 1);
    EXPECT_GE(ink.bottom, inner.bottom - 1);
    int plain = 0, darker = 0, foreign = 0;
    for (int y = 0; y < kSolidsH; ++y)
      for (int x = 0; x < kSolidsW; ++x) {
        const COLORREF c = Px(v.bitmap, x, y);
        if (c == RGB(255, 255, 255) || c == RGB(0, 0, 0)) continue;
        const int n = ShadeOf(c);
        plain += n == 0, darker += n > 0, foreign += n < 0;
      }
    EXPECT_EQ(foreign, 0);
    EXPECT_EQ(darker > 50, k.Shaded) << "shaded sides";
    if (k.PlainFront) {
      EXPECT_GT(plain, 50) << "the front in the fill colour";
    }
  }
  montage.Save("canvas-solids");
}

// The facets of a round side are one surface: across the middle of a cylinder or cone the pen shows
// only at the two ends of each row, where the side turns away, and nowhere between them.
TEST_F(ChartCanvasTest, RoundSidesShowThePenOnlyAtTheirOutline) {
  using Draw = std::function<void(TPlotCanvas3D&)>;
  const int L = 30, T = 30, R = 90, B = 110, z0 = 0, z1 = kSolidsDepth;
  const struct {
    const char* Name;
    Draw Solid;
  } cases[] = {
      {"Cylinder", [&](TPlotCanvas3D& C) { C.Cylinder(true, L, T, R, B, z0, z1, true); }},
      {"flat-shaded Cylinder", [&](TPlotCanvas3D& C) { C.Cylinder(true, L, T, R, B, z0, z1, false); }},
      {"Cone", [&](TPlotCanvas3D& C) { C.Cone(true, L, T, R, B, z0, z1, true, 0); }},
      {"truncated Cone", [&](TPlotCanvas3D& C) { C.Cone(true, L, T, R, B, z0, z1, true, 50); }},
  };
  Montage montage(4);
  for (auto& k : cases) {
    SCOPED_TRACE(k.Name);
    ViewCanvas v(true);
    k.Solid(v.canvas);
    montage.Add(v.bitmap);
    int rows = 0, inner = 0;
    // Rows well clear of the cap and the base.
    for (int y = v.P(L, T + 25, 0).y; y < v.P(L, B - 25, 0).y; ++y, ++rows) {
      int first = -1, last = -1;
      for (int x = 0; x < kSolidsW; ++x)
        if (Px(v.bitmap, x, y) != RGB(255, 255, 255)) {
          if (first < 0) first = x;
          last = x;
        }
      ASSERT_GE(first, 0) << "row " << y;
      EXPECT_EQ(Px(v.bitmap, first, y), RGB(0, 0, 0)) << "outlined on the left, row " << y;
      EXPECT_EQ(Px(v.bitmap, last, y), RGB(0, 0, 0)) << "outlined on the right, row " << y;
      for (int x = first + 2; x <= last - 2; ++x) inner += Px(v.bitmap, x, y) == RGB(0, 0, 0);
    }
    EXPECT_GT(rows, 20);
    EXPECT_EQ(inner, 0) << "pen pixels inside the side";
  }
  montage.Save("canvas-round-sides");
}

// Seen from the right a solid lying along X shows its right end and hides its left one, and from the
// left the reverse: the shade at the middle of each end tells which end was drawn on top.
TEST_F(ChartCanvasTest, LyingSolidsShowTheEndThatFacesTheViewer) {
  const int L = 40, T = 40, R = 90, B = 100, z0 = 0, z1 = kSolidsDepth, yc = 70, zc = 15;
  using Draw = std::function<void(TPlotCanvas3D&)>;
  const struct {
    const char* Name;
    Draw Solid;
    int EndShade;  // how much the visible end is darkened
  } cases[] = {
      {"Box", [&](TPlotCanvas3D& C) { C.Box(L, R, T, B, z0, z1, true); }, DarkSideAmount},
      {"horizontal Cylinder", [&](TPlotCanvas3D& C) { C.Cylinder(false, L, T, R, B, z0, z1, true); }, DarkTopAmount},
      {"horizontal Pyramid", [&](TPlotCanvas3D& C) { C.Pyramid(false, L, T, R, B, z0, z1, true); }, DarkSideAmount},
  };
  Montage montage(6);
  for (auto& k : cases)
    for (int rotation : {330, 30}) {
      SCOPED_TRACE(std::string(k.Name) + " rotated " + std::to_string(rotation));
      ViewCanvas v(true, 340, rotation);
      k.Solid(v.canvas);
      montage.Add(v.bitmap);
      const TPoint right = v.P(R - 2, yc, zc), left = v.P(L + 2, yc, zc);
      const bool fromRight = rotation == 330;
      const int rightShade = ShadeOf(Px(v.bitmap, right.x, right.y)), leftShade = ShadeOf(Px(v.bitmap, left.x, left.y));
      // A pyramid's right end is its apex: only its base, on the left, is an end to see.
      if (std::string(k.Name) != "horizontal Pyramid") {
        if (fromRight) {
          EXPECT_EQ(rightShade, k.EndShade);
        } else {
          EXPECT_NE(rightShade, k.EndShade);
        }
      }
      if (fromRight) {
        EXPECT_NE(leftShade, k.EndShade);
      } else {
        EXPECT_EQ(leftShade, k.EndShade);
      }
    }
  montage.Save("canvas-ends");
}

// A box shows the faces that turn towards the viewer: from above its top, from below its bottom, and
// from behind its back face in place of the front one.
TEST_F(ChartCanvasTest, ABoxShowsTheFacesThatTurnTowardsTheViewer) {
  const int L = 40, T = 40, R = 90, B = 90, xc = 65, yc = 65, zc = 15;
  const struct {
    const char* Name;
    int Elevation, Rotation;
    Point3 Probe;
    int Shade;
  } cases[] = {
      {"front from above", 340, 330, {xc, yc, 0}, 0},
      {"top from above", 340, 330, {xc, T, zc}, DarkTopAmount},
      {"bottom from below", 30, 330, {xc, B, zc}, DarkTopAmount},
      {"back from behind", 340, 160, {xc, yc, kSolidsDepth}, 0},
  };
  Montage montage(4);
  for (auto& k : cases) {
    SCOPED_TRACE(k.Name);
    ViewCanvas v(true, k.Elevation, k.Rotation);
    v.canvas.Box(L, R, T, B, 0, kSolidsDepth, true);
    montage.Add(v.bitmap);
    const TPoint p = v.P(k.Probe.X, k.Probe.Y, k.Probe.Z);
    const TPoint inward = v.P(xc, yc, zc);  // a pixel inside the face, not on its outline
    const TPoint at{p.x + (inward.x > p.x) - (inward.x < p.x), p.y + (inward.y > p.y) - (inward.y < p.y)};
    EXPECT_EQ(ShadeOf(Px(v.bitmap, at.x, at.y)), k.Shade);
  }
  montage.Save("canvas-box-faces");
}

// The wide-text measures agree with the 8-bit ones for the same characters and grow by a visible
// text shadow as those do.
TEST_F(ChartCanvasTest, WideTextMeasuresIncludeTheShadow) {
  BitmapCanvas c(100, 40);
  TPlotFont font;
  font.SetSize(12);
  c.canvas.ApplyFont(&font);
  const int w = c.canvas.TextWidth("Grain 42"), h = c.canvas.TextHeight("Grain 42");
  ASSERT_GT(w, 20);
  EXPECT_EQ(c.canvas.TextWidthW(u"Grain 42"), w);
  EXPECT_EQ(c.canvas.TextHeightW(u"Grain 42"), h);
  font.Shadow()->SetHorizSize(-3);
  font.Shadow()->SetVertSize(2);
  EXPECT_EQ(c.canvas.TextWidthW(u"Grain 42"), w + 3);
  EXPECT_EQ(c.canvas.TextHeightW(u"Grain 42"), h + 2);
  // Cyrillic letters have widths of their own, not one per byte of the 8-bit form.
  EXPECT_GT(c.canvas.TextWidthW(u"\u0427\u0430\u0441\u0442\u043E\u0442\u0430"), 3 + 20);
}
