// The GDI canvas's gradient fill: at most 256 bands painted with PatBlt in solid colours, through the
// DC brush when the system offers SetDCBrushColor.
#include <cmath>

#include "chart/canvas/Canvas3D.h"
#include "chart/canvas/PlotGradient.h"

// Position of a step on a power curve: (Step + 1) / (Steps + 1), raised to Balance * 0.015 + 0.5.
// Balance 0 gives exponent 0.5, a fast start; 100 gives 2, a slow one. With Steps 3 and Balance
// 100, step 0 yields 0.0625 and step 3 yields 1, so the last colour is met exactly but the first
// is not.
double BalanceCurve(int Step, int Balance, int Steps) {
  return std::pow(double(Step + 1) / double(Steps + 1), Balance * 0.015 + 0.5);
}

// Mixes each channel on its own. N must not be 0, because the even case divides by it; falling
// channels work too: from 200 to 100 with N 3, step 1 gives 200 - 33 = 167.
COLORREF GradientStepColor(COLORREF First, COLORREF Last, int I, int N, int Balance) {
  auto channel = [&](int f, int l) {
    const int d = l - f;
    if (Balance == 50) return f + I * d / N;
    return f + rnd(d * BalanceCurve(I, Balance, N));
  };
  return RGB(channel(GetRValue(First), GetRValue(Last)), channel(GetGValue(First), GetGValue(Last)),
             channel(GetBValue(First), GetBValue(Last)));
}

namespace {

// Solid bands in changing colours on one DC; puts the DC's brush back when done.
class BandPainter {
 public:
  explicit BandPainter(HDC DC) : dc(DC) {
    // The stock brush is selected once; later colour changes act on it without another
    // SelectObject.
    if (BoundSetDCBrushColor) old = SelectObject(dc, GetStockObject(DC_BRUSH));
  }
  ~BandPainter() {
    // The old brush goes back first, because GDI will not delete a brush that is still selected.
    if (old) SelectObject(dc, old);
    if (made) DeleteObject(made);
  }
  void Colour(COLORREF C) {
    if (BoundSetDCBrushColor) {
      BoundSetDCBrushColor(dc, C);
      return;
    }
    // The test of made matters: last starts as 0, which is black, so a first black band would
    // otherwise get no brush.
    if (made && C == last) return;
    HBRUSH b = CreateSolidBrush(C);
    HGDIOBJ prev = SelectObject(dc, b);
    // Only the first selection returns the DC's own brush; later ones return the previous band's.
    if (!old) old = prev;
    if (made) DeleteObject(made);
    made = b;
    last = C;
  }
  void Band(int X, int Y, int W, int H) {
    if (W > 0 && H > 0) PatBlt(dc, X, Y, W, H, PATCOPY);
  }

 private:
  HDC dc;
  HGDIOBJ old = nullptr;
  HBRUSH made = nullptr;
  COLORREF last = 0;
};

}  // namespace

void TPlotCanvas3D::GradientFill(const TRect& Rect, TColor StartColor, TColor EndColor,
                                 TGradientDirection Direction, int Balance) {
  const TRect r = NormalizeRect(Rect);
  if (Direction == gdRadial) {
    TCustomPlotGradient g;
    g.SetDirection(gdRadial);
    g.SetStartColor(StartColor);
    g.SetEndColor(EndColor);
    g.DrawRadial(this, r);
    return;
  }
  // The loops below start with first at the bottom or right edge, the outer frame or the corner.
  // So gdTopBottom puts StartColor at the bottom, and the swapped gdFromCenter puts it in the
  // middle.
  if (Direction != gdTopBottom && Direction != gdLeftRight && Direction != gdDiagonalUp &&
      Direction != gdDiagonalDown)
    std::swap(StartColor, EndColor);
  const COLORREF first = ColorToRGB(StartColor), last = ColorToRGB(EndColor);
  const int L = r.left, T = r.top, R = r.right;
  int B = r.bottom;
  const int W = R - L, H = B - T;
  auto step = [&](int I, int N) { return GradientStepColor(first, last, I, N, Balance); };

  if (Direction == gdDiagonalUp || Direction == gdDiagonalDown) {
    TPen saved;
    saved.Assign(Pen);
    Pen->SetWidth(1);
    Pen->SetStyle(psSolid);
    Pen->SetMode(pmCopy);
    const bool up = Direction == gdDiagonalUp;
    if (!up) --B;
    const int S = (B - T) + W;
    const int N = std::max(1, std::min(S - 1, 255));
    int x1 = L, y1 = up ? B : T, x0 = L, y0 = y1;
    const int far = up ? T : B, dir = up ? -1 : 1;
    // Both ends start in one corner and walk the rectangle's edges in opposite senses, one along
    // the horizontal side first, the other along the vertical, until they meet in the opposite
    // corner.
    for (int k = 0; k < S; ++k) {
      Pen->SetColor(TColor(step(k * N / S, N)));
      MoveTo(x0, y0);
      LineTo(x1, y1);
      if (x1 < R) ++x1;
      else if (y1 != far) y1 += dir;
      if (y0 != far) y0 += dir;
      else if (x0 < R) ++x0;
    }
    Pen->Assign(&saved);
    return;
  }

  HDC dc = Handle();
  BandPainter paint(dc);
  switch (Direction) {
    case gdTopBottom:
    case gdBottomTop:
    case gdLeftRight:
    case gdRightLeft: {
      const bool vertical = Direction == gdTopBottom || Direction == gdBottomTop;
      const int size = vertical ? H : W;
      const int M = std::min(size, 256), N = M - 1;
      if (N <= 0) return;
      for (int c = 0; c < M; ++c) {
        // Each band ends where the next begins, so rounding leaves no gaps: a size of 600 in 256
        // bands gives edges 0, 2, 4, 7. Int64 keeps the product from overflowing.
        const int d0 = int(Int64(size) * c / M), d1 = int(Int64(size) * (c + 1) / M);
        paint.Colour(step(c, N));
        if (vertical) paint.Band(L, B - d1, W, d1 - d0);
        else paint.Band(R - d1, T, d1 - d0, H);
      }
      break;
    }
    case gdFromCenter: {
      // The insets stop at H / 2 and W / 2, so their sum ends at N and the innermost frame gets
      // the last colour.
      const int N = std::max(int(unsigned(W) / 2 + unsigned(H) / 2), 1);
      int b = 0, c = 0;
      bool more = true;
      while (more) {
        paint.Colour(step(b + c, N));
        paint.Band(L + c, T + b, 1, H - 2 * b);
        paint.Band(R - c - 1, T + b, 1, H - 2 * b);
        paint.Band(L + c, T + b, W - 2 * c, 1);
        paint.Band(L + c, B - b - 1, W - 2 * c, 1);
        more = false;
        if (b < H / 2) ++b, more = true;
        if (c < W / 2) ++c, more = true;
      }
      break;
    }
    case gdFromTopLeft:
    case gdFromBottomLeft: {
      const int N = std::max(W + H, 1);
      const bool top = Direction == gdFromTopLeft;
      int i = 0, j = 0, row = top ? T : B;
      while (i < W || j < H) {
        paint.Colour(step(i + j, N));
        // The column from the current row to the corner row; the rows are painted by their strips.
        if (i < W) {
          if (top) paint.Band(L + i, T, 1, row - T);
          else paint.Band(L + i, row, 1, B - row);
        }
        if (j < H) {
          ++j;
          // The strip includes the current column, so the corner pixel that the column band left
          // out is filled; i may advance only after this.
          paint.Band(L, top ? row : row - 1, std::min(i + 1, W), 1);
          row = top ? std::min(row + 1, B) : std::max(row - 1, T);
        }
        if (i < W) ++i;
      }
      break;
    }
    default:
      break;
  }
}
