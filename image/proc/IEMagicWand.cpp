/*
 * Selects pixels whose colour is close to that of a start pixel, and writes them into a mask or
 * returns their outline. TMembership makes the colour test, and Flood uses it to grow a connected
 * region, run by run, into the bit set of TRegion. The flood and polygon entry points both work
 * from that region, while the colour one applies the test to the whole image. Each entry point
 * first checks the start pixel with Inside, because the bit set does not check coordinates.
 */
#include "image/proc/IEMagicWand.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "image/model/mask/TIEMask.h"

namespace {

// Compares with the start pixel, not with the neighbour already accepted, so a slow gradient
// cannot carry the selection ever further. With Tolerance 10 and a start red of 100, reds from 90
// to 110 pass; green and blue must pass as well.
class TMembership {
 public:
  TMembership(TIEBitmap& Bitmap, Integer X, Integer Y, Integer Tolerance)
      : FBitmap(Bitmap), FSeed(Bitmap.GetPixelRGB(X, Y)), FTolerance(Tolerance) {}
  bool operator()(Integer X, Integer Y) {
    const TIERGBTriple c = FBitmap.GetPixelRGB(X, Y);
    return std::abs(c.rgbtRed - FSeed.rgbtRed) <= FTolerance && std::abs(c.rgbtGreen - FSeed.rgbtGreen) <= FTolerance &&
           std::abs(c.rgbtBlue - FSeed.rgbtBlue) <= FTolerance;
  }

 private:
  TIEBitmap& FBitmap;
  TIERGBTriple FSeed;
  Integer FTolerance;
};

// The visited pixels of a scanline seed fill (one bit each) and their bounding box.
struct TRegion {
  Integer Width = 0, Height = 0;
  std::vector<std::uint64_t> Bits;
  // Right below Left marks an empty box; the first Visit replaces it with that one pixel.
  Integer Left = 0, Top = 0, Right = -1, Bottom = -1;
  bool Has(Integer X, Integer Y) const {
    // Pixels are numbered row by row, 64 to a word: at Width 100 the pixel (5, 2) is number 205,
    // bit 13 of word 3.
    const std::size_t i = std::size_t(Y) * Width + X;
    return (Bits[i >> 6] >> (i & 63)) & 1;
  }
  void Visit(Integer X, Integer Y) {
    const std::size_t i = std::size_t(Y) * Width + X;
    Bits[i >> 6] |= std::uint64_t{1} << (i & 63);
    if (Right < Left) {
      Left = Right = X;
      Top = Bottom = Y;
    }
    Left = std::min(Left, X);
    Right = std::max(Right, X);
    Top = std::min(Top, Y);
    Bottom = std::max(Bottom, Y);
  }
};

// Works with an explicit stack in place of recursion. Each entry names a row still to be searched,
// the columns of the run that led there and the direction of travel. Runs are marked as they are
// found, so no pixel starts a second one and the loop ends.
TRegion Flood(TIEBitmap& Bitmap, Integer X, Integer Y, Integer Tolerance) {
  TRegion region;
  region.Width = Bitmap.GetWidth();
  region.Height = Bitmap.GetHeight();
  region.Bits.assign((std::size_t(region.Width) * region.Height + 63) / 64, 0);
  TMembership member(Bitmap, X, Y, Tolerance);
  struct TSpan {
    Integer Row, Left, Right, Dir;
  };
  std::vector<TSpan> stack;
  stack.reserve(std::size_t(2 * region.Width));
  auto open = [&](Integer x, Integer y) { return !region.Has(x, y) && member(x, y); };
  // Visits the run through (x, y) and returns its ends.
  auto run = [&](Integer x, Integer y, Integer& l, Integer& r) {
    l = x;
    r = x;
    region.Visit(x, y);
    while (l > 0 && open(l - 1, y)) region.Visit(--l, y);
    while (r < region.Width - 1 && open(r + 1, y)) region.Visit(++r, y);
  };
  Integer l, r;
  // The start pixel is marked without a colour test, so the region holds at least one pixel even
  // with a negative Tolerance.
  run(X, Y, l, r);
  stack.push_back({Y - 1, l, r, -1});
  stack.push_back({Y + 1, l, r, +1});
  while (!stack.empty()) {
    const TSpan s = stack.back();
    stack.pop_back();
    if (s.Row < 0 || s.Row >= region.Height) continue;
    for (Integer x = s.Left; x <= s.Right; ++x) {
      if (!open(x, s.Row)) continue;
      run(x, s.Row, l, r);
      stack.push_back({s.Row + s.Dir, l, r, s.Dir});
      // Where the run reaches past its parent, the row it came from may continue there.
      if (l < s.Left) stack.push_back({s.Row - s.Dir, l, s.Left - 1, -s.Dir});
      // A parent over columns 4..6 and a run over 2..9 send 2..3 and 7..9 back to the parent's
      // row; its columns 4..6 are already done.
      if (r > s.Right) stack.push_back({s.Row - s.Dir, s.Right + 1, r, -s.Dir});
      x = r;
    }
  }
  return region;
}

bool Inside(TIEBitmap& Bitmap, Integer X, Integer Y) {
  return X >= 0 && Y >= 0 && X < Bitmap.GetWidth() && Y < Bitmap.GetHeight();
}

}  // namespace

void IEMagicWandFlood(TIEBitmap& Bitmap, Integer X, Integer Y, Integer Tolerance, bool Maximum, TIEMask& Mask,
                      Integer MaskValue) {
  if (!Inside(Bitmap, X, Y)) return;
  const TRegion region = Flood(Bitmap, X, Y, Tolerance);
  for (Integer y = region.Top; y <= region.Bottom; ++y)
    for (Integer x = region.Left; x <= region.Right; ++x) {
      if (!region.Has(x, y)) continue;
      if (!Maximum) {
        Mask.SetPixel(x, y, MaskValue);
        continue;
      }
      for (Integer ny = std::max(y - 1, 0); ny <= std::min(y + 1, region.Height - 1); ++ny)
        for (Integer nx = std::max(x - 1, 0); nx <= std::min(x + 1, region.Width - 1); ++nx)
          Mask.SetPixel(nx, ny, MaskValue);
    }
}

void IEMagicWandColor(TIEBitmap& Bitmap, Integer X, Integer Y, Integer Tolerance, TIEMask& Mask, Integer MaskValue) {
  if (!Inside(Bitmap, X, Y)) return;
  TMembership member(Bitmap, X, Y, Tolerance);
  for (Integer y = 0; y < Bitmap.GetHeight(); ++y)
    for (Integer x = 0; x < Bitmap.GetWidth(); ++x)
      if (member(x, y)) Mask.SetPixel(x, y, MaskValue);
}

// Draws the region on a grid four times finer, walks along its outline cell by cell and turns each
// change of direction into a point. A single pixel at (0, 0) gives (0,0), (1,0), (1,0), (1,1),
// (1,1), (0,1), (0,1), (0,0): points can repeat, and here the last falls on the first.
std::vector<TPoint> IEMagicWandPolygon(TIEBitmap& Bitmap, Integer X, Integer Y, Integer Tolerance, bool Maximum) {
  std::vector<TPoint> points;
  if (!Inside(Bitmap, X, Y)) return points;
  const TRegion region = Flood(Bitmap, X, Y, Tolerance);
  const Integer w = region.Right - region.Left + 1, h = region.Bottom - region.Top + 1;
  // The region inside its box, grown by one pixel with Maximum.
  std::vector<Byte> grid(std::size_t(w) * h, 0);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) {
      if (!region.Has(region.Left + x, region.Top + y)) continue;
      if (!Maximum) {
        grid[std::size_t(y) * w + x] = 1;
        continue;
      }
      // Growth stops at the region's own box, whereas IEMagicWandFlood grows up to the image
      // borders.
      for (Integer ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1); ++ny)
        for (Integer nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx) grid[std::size_t(ny) * w + nx] = 1;
    }
  // Each pixel is 4 x 4 cells, two cells of margin around: the cells just outside the runs of region
  // cells are the outline (3), traced from the one nearest the top-left corner.
  const Integer gw = 4 * w + 4, gh = 4 * h + 4;
  std::vector<Byte> cells(std::size_t(gw) * gh, 0);
  auto cell = [&](Integer x, Integer y) -> Byte& { return cells[std::size_t(y) * gw + x]; };
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x)
      if (grid[std::size_t(y) * w + x])
        for (Integer j = 0; j < 4; ++j)
          for (Integer i = 0; i < 4; ++i) cell(4 * x + 2 + i, 4 * y + 2 + j) = 1;
  for (Integer y = 0; y < gh; ++y)
    for (Integer x = 1; x < gw - 1; ++x) {
      if (cell(x, y) == 1 && cell(x - 1, y) != 1) cell(x - 1, y) = 3;
      if (cell(x, y) == 1 && cell(x + 1, y) != 1) cell(x + 1, y) = 3;
    }
  for (Integer x = 0; x < gw; ++x)
    for (Integer y = 1; y < gh - 1; ++y) {
      if (cell(x, y) == 1 && cell(x, y - 1) != 1) cell(x, y - 1) = 3;
      if (cell(x, y) == 1 && cell(x, y + 1) != 1) cell(x, y + 1) = 3;
    }
  Integer minX = gw, minY = gh;
  for (Integer y = 0; y < gh; ++y)
    for (Integer x = 0; x < gw; ++x)
      if (cell(x, y) == 3) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
      }
  Integer sx = -1, sy = -1;
  Int64 nearest = -1;
  for (Integer y = 0; y < gh; ++y)
    for (Integer x = 0; x < gw; ++x)
      if (cell(x, y) == 3) {
        const Int64 d = Int64(x - minX) * (x - minX) + Int64(y - minY) * (y - minY);
        if (nearest < 0 || d < nearest) {
          nearest = d;
          sx = x;
          sy = y;
        }
      }
  if (sx < 0) return points;
  cell(sx, sy) = 2;
  struct TDir {
    Integer DX, DY, Code;
  };
  // Straight steps stand before diagonal ones, so a diagonal is taken only if it repeats the last
  // step or no straight step is left. Codes run counter-clockwise from 0 for right, with y growing
  // downwards, and index moveX and moveY.
  static constexpr std::array<TDir, 8> dirs{
      {{1, 0, 0}, {0, -1, 2}, {-1, 0, 4}, {0, 1, 6}, {1, -1, 1}, {-1, -1, 3}, {-1, 1, 5}, {1, 1, 7}}};
  auto holds3 = [&](Integer x, Integer y) { return x >= 0 && y >= 0 && x < gw && y < gh && cell(x, y) == 3; };
  std::vector<Integer> codes;
  // An index into dirs, not a Code: 4 is the step up and to the right.
  std::size_t prev = 4;
  Integer cx = sx, cy = sy;
  for (;;) {
    std::size_t take = dirs.size();
    if (holds3(cx + dirs[prev].DX, cy + dirs[prev].DY)) {
      take = prev;
    } else {
      for (std::size_t d = 0; d < dirs.size(); ++d)
        if (holds3(cx + dirs[d].DX, cy + dirs[d].DY)) {
          take = d;
          break;
        }
    }
    if (take == dirs.size()) break;
    cx += dirs[take].DX;
    cy += dirs[take].DY;
    // Walked cells become 2 and no longer match, which is what ends the walk.
    cell(cx, cy) = 2;
    codes.push_back(dirs[take].Code);
    prev = take;
  }
  for (const TDir& d : dirs)
    if (cx + d.DX == sx && cy + d.DY == sy) {
      codes.push_back(d.Code);
      break;
    }
  static constexpr Integer moveX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
  static constexpr Integer moveY[8] = {0, -1, -1, -1, 0, 1, 1, 1};
  // Subtracting 1 makes the division by 4 land on pixel corners: for a region one pixel wide at
  // column 0, outline cells 1 and 6 become 0 and 5, and so corners 0 and 1.
  Integer px = sx + 4 * region.Left - 1, py = sy + 4 * region.Top - 1;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (i == 0 || codes[i] != codes[i - 1]) points.push_back(TPoint{px / 4, py / 4});
    px += moveX[codes[i]];
    py += moveY[codes[i]];
  }
  return points;
}
