// The effects that draw the whole to-image through a clip region that grows with the percentage.
#include <cmath>
#include <numbers>

#include "image/model/core/IEUtils.h"
#include "image/view/transitions/IEEffectProcs.h"
#include "image/view/transitions/IERegionBuilders.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr Extended Pi = std::numbers::pi_v<Extended>;

// Stores the result in A and deletes B, so the caller passes both regions in and owns just the one
// returned.
HRGN Combined(HRGN A, HRGN B, int Mode) {
  CombineRgn(A, A, B, Mode);
  DeleteObject(B);
  return A;
}

// Strips of period q, each Percent * q div 100 wide, from the near (left or top) edge.
void NearStrips(TRegionJoin& Join, bool Across, Integer W, Integer H, Integer q, Integer Percent) {
  // q must be at least 1, or k * q would stay 0 and the loop would not end; callers pass it
  // through period.
  const Integer w = Percent * q / 100;
  for (Integer k = 0; k * q < (Across ? H : W); ++k)
    if (Across) Join.AddRect(0, k * q, W, k * q + w);
    else Join.AddRect(k * q, 0, k * q + w, H);
}

// The same from the far (right or bottom) edge.
void FarStrips(TRegionJoin& Join, bool Across, Integer W, Integer H, Integer q, Integer Percent) {
  const Integer w = Percent * q / 100;
  // Counts back from the far edge, so any cut-off strip lies at the near one. H = 110, q = 25 and
  // 40 percent give strips 100 to 110, 75 to 85 and so on down to 0 to 10.
  for (Integer k = 0; (Across ? H : W) - k * q >= 0; ++k)
    if (Across) Join.AddRect(0, H - w - k * q, W, H - k * q);
    else Join.AddRect(W - w - k * q, 0, W - k * q, H);
}

// Bands of period q centred on q div 2 + k * q, Percent * q div 200 to each side.
void CentredBands(TRegionJoin& Join, bool Across, Integer W, Integer H, Integer q, Integer Percent) {
  // Half the band's width. With q = 40, 50 percent gives e = 10 and bands 10 to 30 and 50 to 70;
  // at 100 percent e = 20 and neighbouring bands meet.
  const Integer e = Percent * q / 200;
  for (Integer k = 0; q / 2 + k * q - e < (Across ? H : W); ++k) {
    const Integer c = q / 2 + k * q;
    if (Across) Join.AddRect(0, c - e, W, c + e);
    else Join.AddRect(c - e, 0, c + e, H);
  }
}

HRGN PolygonRegion(const TPoint* Points, int Count) {
  HRGN r = CreatePolygonRgn(Points, Count, WINDING);
  return r != nullptr ? r : CreateRectRgn(0, 0, 0, 0);
}

// The region of effect N, or nil when the effect draws nothing at this percentage.
HRGN EffectRegion(Integer N, Integer W, Integer H, Integer cx, Integer cy, Integer u, Integer Percent) {
  // The blinds, rectangles and grid shreds divide by the unit, 0 on frames under 45 pixels.
  const Integer unit = u > 0 ? u : 1;
  // cx and cy can be 0 early in a run and a small frame can give W / unit = 0; a period of 1 keeps
  // the strip loops finite.
  auto period = [](Integer q) { return q < 1 ? 1 : q; };
  switch (N) {
    // The left side lies two widths outside the frame, so only the rounded right side shows,
    // moving in as cx grows. At cx = W it stands at 2 * W, with its curve beyond the frame.
    case 77: return CreateRoundRectRgn(-2 * W, -5, 2 * cx, H + 5, 2 * W, 2 * W);
    case 78: return CreateRoundRectRgn(W - 2 * cx, -5, 3 * W, H + 5, 2 * W, 2 * W);
    case 79: return CreateRoundRectRgn(-5, -2 * H, W + 5, 2 * cy, 2 * H, 2 * H);
    case 80: return CreateRoundRectRgn(-5, H - 2 * cy, W + 5, 3 * H, 2 * H, 2 * H);
    // Two sides stay outside the frame, so a single rounded corner sweeps across it diagonally.
    case 111: return CreateRoundRectRgn(-2 * W, -2 * H, 2 * cx, 2 * cy, 2 * W, 2 * H);
    case 112: return CreateRoundRectRgn(W - 2 * cx, -2 * H, 3 * W, 2 * cy, 2 * W, 2 * H);
    case 113: return CreateRoundRectRgn(-2 * W, H - 2 * cy, 2 * cx, 3 * H, 2 * W, 2 * H);
    // Rounded with 2H x 2H where the other corners use 2W x 2H.
    case 114: return CreateRoundRectRgn(W - 2 * cx, H - 2 * cy, 3 * W, 3 * H, 2 * H, 2 * H);
    case 115:
      // The corner ellipse is 90 percent of the rectangle's size: cx = 100 gives a width of 200
      // and a corner width of 180.
      return CreateRoundRectRgn(W / 2 - cx, H / 2 - cy, W / 2 + cx, H / 2 + cy, cx * 9 / 5, cy * 9 / 5);
    case 116:
      // XOR cuts a shrinking rounded hole out of the frame, so the image closes in from the edges.
      // With W = 200 the hole spans -50 to 250 at cx = 50 and 50 to 150 at cx = 150. What XOR adds
      // outside the frame has no image to show.
      return Combined(CreateRectRgn(0, 0, W, H),
                      CreateRoundRectRgn(cx - W / 2, cy - H / 2, 3 * W / 2 - cx, 3 * H / 2 - cy, (W - cx) * 9 / 5,
                                         (H - cy) * 9 / 5),
                      RGN_XOR);
    // Doubling cx gives BarsRegion its two passes: up to half of W one set of bars grows, after
    // that the gaps between them fill. The unused axis gets extent 0 and kind 0.
    case 81: return BarsRegion(2 * cx, 0, W, H, u, 2, 0);
    case 82: return BarsRegion(2 * cx, 0, W, H, u, 1, 0);
    case 83: return BarsRegion(0, 2 * cy, W, H, u, 0, 2);
    case 84: return BarsRegion(0, 2 * cy, W, H, u, 0, 1);
    case 85: return BarsRegion(2 * cx, 0, W, H, u, 4, 0);
    case 86: return BarsRegion(2 * cx, 0, W, H, u, 5, 0);
    case 87: return BarsRegion(0, 2 * cy, W, H, u, 0, 4);
    case 88: return BarsRegion(0, 2 * cy, W, H, u, 0, 5);
    // Kind 3 grows both sets of bars at once, so a single cx is enough to cover the side.
    case 89: return BarsRegion(cx, 0, W, H, 0, 3, 0);
    case 90: return BarsRegion(0, cy, W, H, 0, 0, 3);
    case 117: return BarsRegion(2 * cx, 2 * cy, W, H, u, 2, 2);
    case 118: return BarsRegion(2 * cx, 2 * cy, W, H, u, 1, 2);
    case 119: return BarsRegion(2 * cx, 2 * cy, W, H, u, 2, 1);
    case 120: return BarsRegion(2 * cx, 2 * cy, W, H, u, 1, 1);
    case 121: return BarsRegion(2 * cx, 2 * cy, W, H, u, 4, 4);
    case 122: return BarsRegion(2 * cx, 2 * cy, W, H, u, 5, 4);
    case 123: return BarsRegion(2 * cx, 2 * cy, W, H, u, 4, 5);
    case 124: return BarsRegion(2 * cx, 2 * cy, W, H, u, 5, 5);
    // The kind 3 axis covers the frame by itself once its extent is full, so the other axis needs
    // no second pass and gets the plain extent too.
    case 125: return BarsRegion(cx, cy, W, H, u, 3, 2);
    case 126: return BarsRegion(cx, cy, W, H, u, 3, 1);
    case 127: return BarsRegion(cx, cy, W, H, u, 2, 3);
    case 128: return BarsRegion(cx, cy, W, H, 0, 3, 3);
    case 129: return BarsRegion(cx, cy, W, H, u, 1, 3);
    // The intersection of the two, not their union.
    case 130:
      return Combined(BarsRegion(2 * cx, 2 * cy, W, H, u, 1, 1), BarsRegion(2 * cx, 2 * cy, W, H, u, 2, 2), RGN_AND);
    case 91: return ShredRegion(cx, 0, W, H, 2, 0);
    case 92: return ShredRegion(cx, 0, W, H, 1, 0);
    case 93: return ShredRegion(0, cy, W, H, 0, 2);
    case 94: return ShredRegion(0, cy, W, H, 0, 1);
    case 95: return ShredRegion(cx, cy, W, H, 2, 2);
    case 96: return ShredRegion(cx, cy, W, H, 1, 2);
    case 97: return ShredRegion(cx, cy, W, H, 2, 1);
    case 98: return ShredRegion(cx, cy, W, H, 1, 1);
    case 99: return ShredRegion(cx, cy, W, H, 2, 3);
    case 100: return ShredRegion(cx, cy, W, H, 1, 3);
    case 101: return ShredRegion(cx, cy, W, H, 3, 2);
    case 102: return ShredRegion(cx, cy, W, H, 3, 1);
    case 103: return ShredRegion(cx, cy, W, H, 4, 4);
    case 104: return ShredRegion(cx, cy, W, H, 3, 3);
    case 105: return ShredRegion(0, cy, W, H, 0, 4);
    case 106: return ShredRegion(cx, 0, W, H, 4, 0);
    case 107: return ShredRegion(0, cy, W, H, 0, 3);
    case 108: return ShredRegion(cx, 0, W, H, 3, 0);
    case 109:
    case 110: {
      const Integer s = unit > 1 ? unit / 2 : unit;
      const Integer Wg = W / s, Hg = H / s;
      // In 109 each square reaches cx / unit to either side of its grid point. W = 400 and unit =
      // 20 give s = 10 and points 40 apart; at cx = 400 the squares are 40 wide and just meet.
      const Integer ax = N == 109 ? cx / unit : cx / s, ay = N == 109 ? cy / unit : cy / s;
      TRegionJoin join;
      // Runs from s down to 0 inclusive, so grid points lie on both edges of the frame as well as
      // inside it.
      for (Integer c = s; c >= 0; --c)
        for (Integer d = s; d >= 0; --d) {
          const Integer x = d * Wg, y = c * Hg;
          if (N == 109) join.AddRect(x - ax, y - ay, x + ax, y + ay);
          else join.Add(TriangleRegion(x - ax, y - ay, x + ax, y - ay, x - ax, y + ay));
        }
      return join.Take();
    }
    case 142: return SpeckleRegion(cx, cy, W, H, 2, 0);
    case 143: return SpeckleRegion(cx, cy, W, H, 1, 0);
    case 144: return SpeckleRegion(cx, cy, W, H, 0, 2);
    case 145: return SpeckleRegion(cx, cy, W, H, 0, 1);
    // The legs are twice cx and cy because the slanted side must reach the opposite corner: at cx
    // = W and cy = H it passes through (W, H).
    case 131: return TriangleRegion(0, 0, 2 * cx, 0, 0, 2 * cy);
    case 132: return TriangleRegion(W, 0, W - 2 * cx, 0, W, 2 * cy);
    case 133: return TriangleRegion(0, H, 2 * cx, H, 0, H - 2 * cy);
    case 134: return TriangleRegion(W, H, W - 2 * cx, H, W, H - 2 * cy);
    case 135: {
      // Two wedges hinged at the top left and bottom right corners; at cy = H both slanted sides
      // lie on the same diagonal and the halves fill the frame.
      TRegionJoin join;
      join.Add(TriangleRegion(W, 0, 0, 0, W, cy));
      join.Add(TriangleRegion(W, H, 0, H, 0, H - cy));
      return join.Take();
    }
    case 136: {
      TRegionJoin join;
      join.Add(TriangleRegion(0, H, 0, 0, cx, H));
      join.Add(TriangleRegion(W, H, W, 0, W - cx, 0));
      return join.Take();
    }
    case 139: {
      const Integer mx = W / 2, my = H / 2;
      // Four triangles share the centre, and each base grows along its own side from a different
      // corner, so at full extents they meet as four quarters.
      TRegionJoin join;
      join.Add(TriangleRegion(mx, my, 0, H, 0, H - cy));
      join.Add(TriangleRegion(0, 0, cx, 0, mx, my));
      join.Add(TriangleRegion(W - cx, H, mx, my, W, H));
      join.Add(TriangleRegion(mx, my, W, 0, W, cy));
      return join.Take();
    }
    case 137:
    case 138: {
      // Nil tells DrawRegionEffect to skip the draw altogether instead of drawing through an empty
      // clip.
      if (Percent <= 0) return nullptr;
      const Integer hw = W / 2, hh = H / 2;
      // Half the diagonal, rounded up, so the fan reaches the corners: a 400 x 300 frame gives
      // 250.
      const Integer radius = IECeil(std::sqrt(static_cast<Extended>(hw * hw + hh * hh)));
      const Extended turn = Percent * Pi / 50;
      // Starts at twelve o'clock, since y grows downwards, and turns clockwise for 137 and the
      // other way for 138. Percent is also the point count, so points lie 3.6 degrees apart.
      return SectorRegion(hw, hh, radius, -Pi / 2, N == 137 ? -Pi / 2 + turn : -Pi / 2 - turn, Percent);
    }
    case 140: {
      const Integer mx = W / 2, my = H / 2, a = cx / 2, b = cy / 2;
      TPoint p[4] = {{mx - a, my - b}, {mx + a, my - b}, {mx + a, my + b}, {mx - a, my + b}};
      // 100 percent is one full turn, so the rectangle is upright again when cx and cy reach the
      // full size and it fits the frame.
      RotatePoints(p, 3, mx, my, Percent * Pi / 50);
      return PolygonRegion(p, 4);
    }
    case 141: {
      const Integer mx = W / 2, my = H / 2, a = cx / 2, b = cy / 2;
      // Tips and inner corners alternate round the star. The inner corners form the same rectangle
      // as in 140, so that part alone fills the frame at the end.
      TPoint p[8] = {{mx - 2 * cx, my}, {mx - a, my - b}, {mx, my - 2 * cy}, {mx + a, my - b},
                     {mx + 2 * cx, my}, {mx + a, my + b}, {mx, my + 2 * cy}, {mx - a, my + b}};
      RotatePoints(p, 7, mx, my, Percent * Pi / 50);
      return PolygonRegion(p, 8);
    }
    case 154: case 155: case 156: case 157: case 158: case 159:
    case 160: case 161: case 162: case 163: {
      TRegionJoin join;
      if (N == 154) NearStrips(join, true, W, H, period(H / unit), Percent);
      if (N == 155) NearStrips(join, false, W, H, period(W / unit), Percent);
      if (N == 160 || N == 161) CentredBands(join, true, W, H, period(H / unit), Percent);
      if (N == 162 || N == 163) CentredBands(join, false, W, H, period(W / unit), Percent);
      // The period is cx itself, so spacing and width grow together: at cx = 200 and 50 percent,
      // strips 100 wide start at 0, 200, 400 and so on. Effects 160 to 163 add these to the
      // centred bands in the same join.
      if (N == 156 || N == 160) NearStrips(join, false, W, H, period(cx), Percent);
      if (N == 157 || N == 161) FarStrips(join, false, W, H, period(cx), Percent);
      if (N == 158 || N == 162) NearStrips(join, true, W, H, period(cy), Percent);
      if (N == 159 || N == 163) FarStrips(join, true, W, H, period(cy), Percent);
      return join.Take();
    }
    // A number without a case ends up with an empty clip in DrawRegionEffect.
    default: return nullptr;
  }
}

}  // namespace

void DrawRegionEffect(Integer N, TCanvas* Canvas, TBitmap* ToBitmap, const TRect& R, Integer Scale,
                      Integer Percent) {
  Integer W, H, cx, cy, u;
  EffectExtents(R, Scale, Percent, W, H, cx, cy, u);
  HRGN region = EffectRegion(N, W, H, cx, cy, u, Percent);
  if (region == nullptr) {
    // Only the sweeps at 0 percent get here: they draw nothing at all.
    if (N == 137 || N == 138) return;
    // A shape the platform refused clips everything away.
    region = CreateRectRgn(0, 0, 0, 0);
  }
  const HDC dc = Canvas->Handle();
  SelectClipRgn(dc, region);
  // SelectClipRgn works on a copy, so the region can go at once.
  DeleteObject(region);
  Canvas->Draw(0, 0, ToBitmap);
  // Removes the clip again, or later drawing on this canvas would stay cut to the shape.
  SelectClipRgn(dc, nullptr);
}
