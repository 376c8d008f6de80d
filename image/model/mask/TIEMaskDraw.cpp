// TIEMask drawing: inverted, as an animated border, and as a grey checker over the unselected area.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "image/model/pixels/IEBitCopy.h"
#include "image/model/core/IEBitUtils.h"
#include "image/model/core/IEUtils.h"
#include "image/model/mask/TIEMask.h"
#include "platform/forms/Bitmap.h"

namespace {
// The part of the destination rectangle inside an area, and the 14-bit steps of the whole mapping.
struct TVisibleArea {
  Integer Left = 0, Top = 0, Width = 0, Height = 0;  // canvas coordinates
  Integer OffX = 0, OffY = 0;                        // into the destination rectangle
  Integer StepX = 0, StepY = 0;
  bool Empty() const { return Width <= 0 || Height <= 0; }
};

TVisibleArea VisibleArea(const RECT& Area, Integer XDst, Integer YDst, Integer WDst, Integer HDst, Integer WSrc,
                         Integer HSrc) {
  TVisibleArea v;
  if (WDst <= 0 || HDst <= 0 || WSrc <= 0 || HSrc <= 0) return v;
  v.Left = std::max(XDst, static_cast<Integer>(Area.left));
  v.Top = std::max(YDst, static_cast<Integer>(Area.top));
  v.Width = std::min<Int64>(Int64(XDst) + WDst, Area.right) - v.Left;
  v.Height = std::min<Int64>(Int64(YDst) + HDst, Area.bottom) - v.Top;
  v.OffX = v.Left - XDst;
  v.OffY = v.Top - YDst;
  v.StepX = static_cast<Integer>(static_cast<double>(WSrc) / WDst * 16384);
  v.StepY = static_cast<Integer>(static_cast<double>(HSrc) / HDst * 16384);
  return v;
}

inline Integer SourceOf(Integer Origin, Integer Index, Integer Step) {
  return Origin + static_cast<Integer>((static_cast<Int64>(Index) * Step) >> 14);
}

inline void SetScaledBit(Byte* Row, Integer Bit) { Row[Bit >> 3] |= static_cast<Byte>(0x80 >> (Bit & 7)); }

// The 64 pixels of a 1-bit row from pixel X on, pixel X in the top bit; bytes past the row read as 0.
inline std::uint64_t RowWord(const Byte* Row, Integer RowLen, Integer X) {
  const Integer at = X >> 3, shift = X & 7;
  std::uint64_t w = 0;
  if (at + 9 <= RowLen) {
    std::memcpy(&w, Row + at, 8);
    w = __builtin_bswap64(w);
    if (shift) w = (w << shift) | (Row[at + 8] >> (8 - shift));
    return w;
  }
  for (Integer k = 0; k < 9 && at + k < RowLen; ++k) {
    const std::uint64_t b = Row[at + k];
    const Integer pos = 56 - 8 * k + shift;  // where the byte's lowest bit lands
    w |= pos >= 0 ? b << pos : b >> -pos;
  }
  return w;
}

// The first pixel from X up to End (excluded) that is set (Set) or unset (not Set); End when none.
inline Integer NextBit(const Byte* Row, Integer RowLen, Integer X, Integer End, bool Set) {
  while (X < End) {
    const std::uint64_t w = Set ? RowWord(Row, RowLen, X) : ~RowWord(Row, RowLen, X);
    if (w) return std::min(End, X + static_cast<Integer>(__builtin_clzll(w)));
    X += 64;
  }
  return End;
}
}  // namespace

bool TIEMask::ScaledPixel(Integer J, Integer I) const { return IEGetBit(ScaledRow(I), static_cast<Cardinal>(J + 1)) != 0; }

void TIEMask::ScaleBits(Integer VisW, Integer VisH, Integer OffX, Integer OffY, Integer XSrc, Integer YSrc,
                        Integer StepX, Integer StepY) {
  // Rows in whole 64-bit words, for the border's word-wide neighbourhood.
  const Integer rowLen = ((VisW + 2 + 63) / 64) * 8;
  const std::size_t size = std::size_t(rowLen) * std::size_t(VisH + 2);
  if (VisW != FScaledWidth || VisH != FScaledHeight || FScaledBits.size() != size) {
    FScaledBits.assign(size, 0);
    FScaledWidth = VisW;
    FScaledHeight = VisH;
    FScaledRowLen = rowLen;
  } else {
    std::fill(FScaledBits.begin(), FScaledBits.end(), Byte(0));
  }
  if (IsEmpty()) return;
  // Only the columns and rows that show a pixel of the box are visited.
  const Integer boxX1 = std::max(X1, 0), boxX2 = std::min(X2, FWidth - 1);
  const Integer boxY1 = std::max(Y1, 0), boxY2 = std::min(Y2, FHeight - 1);
  // The source column of each destination column, and back: the first destination column showing
  // a source column or one right of it (the map is monotonic).
  std::vector<Integer> columns(static_cast<std::size_t>(VisW));
  Integer j0 = VisW, j1 = -1;
  for (Integer j = 0; j < VisW; ++j) {
    const Integer sx = SourceOf(XSrc, j + OffX, StepX);
    columns[std::size_t(j)] = sx;
    if (sx >= boxX1 && sx <= boxX2) {
      j0 = std::min(j0, j);
      j1 = j;
    }
  }
  if (j1 < j0) return;
  const Integer sx0 = columns[std::size_t(j0)], sx1 = columns[std::size_t(j1)];
  std::vector<Integer> firstColumn(static_cast<std::size_t>(sx1 - sx0 + 2));
  for (Integer sx = sx0, j = j0; sx <= sx1 + 1; ++sx) {
    while (j <= j1 && columns[std::size_t(j)] < sx) ++j;
    firstColumn[std::size_t(sx - sx0)] = j;
  }
  auto columnOf = [&](Integer sx) { return firstColumn[std::size_t(sx - sx0)]; };
  // Each run of set source pixels becomes one run of destination bits.
  auto setRun = [&](Byte* dst, Integer a, Integer b) {  // destination columns a .. b - 1
    Integer bit = a + 1;
    const Integer end = b + 1;
    while (bit < end && (bit & 7)) SetScaledBit(dst, bit++);
    if (end - bit >= 8) {
      std::memset(dst + bit / 8, 0xFF, std::size_t((end - bit) / 8));
      bit += (end - bit) / 8 * 8;
    }
    while (bit < end) SetScaledBit(dst, bit++);
  };
  Integer previousSy = -1;
  const Byte* previousRow = nullptr;
  for (Integer i = 0; i < VisH; ++i) {
    const Integer sy = SourceOf(YSrc, i + OffY, StepY);
    if (sy < boxY1 || sy > boxY2) continue;
    Byte* dst = FScaledBits.data() + std::size_t(i + 1) * rowLen;
    if (sy == previousSy && previousRow) {
      std::memcpy(dst, previousRow, std::size_t(rowLen));
      previousRow = dst;
      continue;
    }
    previousSy = sy;
    previousRow = dst;
    const Byte* src = GetScanline(sy);
    if (FBitsPerPixel == 1 && StepX == 16384) {
      IECopyBits(dst, src, j0 + 1, sx0, j1 - j0 + 1, FRowLen);
      continue;
    }
    if (FBitsPerPixel == 1) {
      // Runs of set pixels found 64 pixels at a time: most of a row is empty.
      for (Integer x = NextBit(src, FRowLen, sx0, sx1 + 1, true); x <= sx1;) {
        const Integer e = NextBit(src, FRowLen, x + 1, sx1 + 1, false);
        setRun(dst, columnOf(x), columnOf(e));
        x = NextBit(src, FRowLen, e, sx1 + 1, true);
      }
      continue;
    }
    Integer x = sx0;
    while (x <= sx1) {
      if (!src[x]) {
        ++x;
        continue;
      }
      Integer e = x + 1;
      while (e <= sx1 && src[e]) ++e;
      setRun(dst, columnOf(x), columnOf(e));
      x = e;
    }
  }
}

void TIEMask::DrawInverted(TCanvas* Canvas, Integer XDst, Integer YDst, Integer WDst, Integer HDst, Integer XSrc,
                           Integer YSrc, Integer WSrc, Integer HSrc) {
  if (!Canvas || FBitsPerPixel != 1 || IsEmpty() || FBits.empty()) return;
  struct {
    BITMAPINFOHEADER Header;
    RGBQUAD Colors[2];
  } info{};
  info.Header.biSize = sizeof(BITMAPINFOHEADER);
  info.Header.biWidth = FWidth;
  info.Header.biHeight = FHeight;
  info.Header.biPlanes = 1;
  info.Header.biBitCount = 1;
  info.Header.biCompression = BI_RGB;
  info.Colors[1] = RGBQUAD{255, 255, 255, 0};
  // The rows are bottom-up: the platform counts source rows from the bottom.
  StretchDIBits(Canvas->Handle(), XDst, YDst, WDst, HDst, XSrc, FHeight - YSrc - HSrc, WSrc, HSrc, FBits.data(),
                reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCINVERT);
}

void TIEMask::DrawOutside(TBitmap* Bitmap, Integer XDst, Integer YDst, Integer WDst, Integer HDst, Integer XSrc,
                          Integer YSrc, Integer WSrc, Integer HSrc) {
  if (!Bitmap || Bitmap->PixelFormat() != pf24bit || IsEmpty() || Bitmap->Empty()) return;
  const RECT area{0, 0, Bitmap->Width(), Bitmap->Height()};
  const TVisibleArea v = VisibleArea(area, XDst, YDst, WDst, HDst, WSrc, HSrc);
  if (v.Empty()) return;
  ScaleBits(v.Width, v.Height, v.OffX, v.OffY, XSrc, YSrc, v.StepX, v.StepY);
  for (Integer i = 0; i < v.Height; ++i) {
    Byte* row = static_cast<Byte*>(Bitmap->ScanLine(v.Top + i)) + 3 * std::size_t(v.Left);
    const Byte* scaled = ScaledRow(i);
    for (Integer j = i & 1; j < v.Width; j += 2)
      if (!IEGetBit(scaled, static_cast<Cardinal>(j + 1))) std::memset(row + 3 * std::size_t(j), 97, 3);
  }
}

void IEDrawMaskBorder(TIEMask* Mask, TCanvas* Canvas, Integer XDst, Integer YDst, Integer WDst, Integer HDst,
                      Integer XSrc, Integer YSrc, Integer WSrc, Integer HSrc, Integer Phase, Integer Color1,
                      Integer Color2) {
  if (!Mask || !Canvas || Mask->IsEmpty()) return;
  HDC dc = Canvas->Handle();
  RECT area;
  if (GetClipBox(dc, &area) <= NULLREGION) return;
  const TVisibleArea v = VisibleArea(area, XDst, YDst, WDst, HDst, WSrc, HSrc);
  if (v.Empty()) return;
  const TIERGBTriple c1 = IEColorToRGB(Color1), c2 = IEColorToRGB(Color2);
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetMode(pmCopy);
  Mask->ScaleBits(v.Width, v.Height, v.OffX, v.OffY, XSrc, YSrc, v.StepX, v.StepY);

  // Beyond the visible area the selection counts as ended only where the pixel shown at that edge
  // lies on the box's matching side; elsewhere it goes on and no border is drawn there.
  const Integer firstX = SourceOf(XSrc, v.OffX, v.StepX), lastX = SourceOf(XSrc, v.OffX + v.Width - 1, v.StepX);
  const Integer firstY = SourceOf(YSrc, v.OffY, v.StepY), lastY = SourceOf(YSrc, v.OffY + v.Height - 1, v.StepY);
  const bool endsLeft = firstX <= Mask->X1;
  const bool endsRight = lastX >= Mask->X2 || (firstX <= 0 && lastX >= Mask->Width() - 1);
  const bool endsTop = firstY <= Mask->Y1;
  const bool endsBottom = lastY >= Mask->Y2 || (firstY <= 0 && lastY >= Mask->Height() - 1);
  const Integer w = v.Width, h = v.Height, rowLen = Mask->FScaledRowLen;
  Byte* bits = Mask->FScaledBits.data();
  auto setEdges = [&](Integer r, bool left, bool right, bool middle) {
    Byte* row = bits + std::size_t(r) * rowLen;
    if (middle)
      for (Integer j = 1; j <= w; ++j) SetScaledBit(row, j);
    if (left) SetScaledBit(row, 0);
    if (right) SetScaledBit(row, w + 1);
  };
  for (Integer r = 1; r <= h; ++r) setEdges(r, !endsLeft, !endsRight, false);
  setEdges(0, !(endsLeft || endsTop), !(endsRight || endsTop), !endsTop);
  setEdges(h + 1, !(endsLeft || endsBottom), !(endsRight || endsBottom), !endsBottom);

  // Straight row writes on a 24-bit platform bitmap without clipping or moved origins; SetPixel
  // otherwise (same pixels).
  TBitmap* direct = nullptr;
  if (auto* bitmapCanvas = dynamic_cast<TBitmapCanvas*>(Canvas)) {
    TBitmap* b = bitmapCanvas->Bitmap();
    POINT window{}, viewport{};
    GetWindowOrgEx(dc, &window);
    GetViewportOrgEx(dc, &viewport);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    const bool clipped = GetClipRgn(dc, clip) != 0;
    DeleteObject(clip);
    if (b && b->PixelFormat() == pf24bit && !clipped && window.x == 0 && window.y == 0 && viewport.x == 0 &&
        viewport.y == 0)
      direct = b;
  }
  const COLORREF rgb1 = RGB(c1.rgbtRed, c1.rgbtGreen, c1.rgbtBlue), rgb2 = RGB(c2.rgbtRed, c2.rgbtGreen, c2.rgbtBlue);
  auto paint = [&](Integer x, Integer y) {
    const bool second = ((x + y + Phase) & 7) < 4;
    if (direct) {
      Byte* p = static_cast<Byte*>(direct->ScanLine(y)) + 3 * std::size_t(x);
      const TIERGBTriple& c = second ? c2 : c1;
      p[0] = c.rgbtBlue;
      p[1] = c.rgbtGreen;
      p[2] = c.rgbtRed;
    } else {
      SetPixel(dc, x, y, second ? rgb2 : rgb1);
    }
  };

  // A pixel is a border pixel when it is set and the AND of its 3 x 3 neighbourhood is not: 64
  // pixels at a time, the leftmost in the word's top bit. Only rows that show the box can hold one.
  const Integer words = rowLen / 8;
  std::vector<std::uint64_t> vertical(static_cast<std::size_t>(words));
  auto load = [](const Byte* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);
  };
  for (Integer r = 1; r <= h; ++r) {
    const Integer sy = SourceOf(YSrc, r - 1 + v.OffY, v.StepY);
    if (sy < Mask->Y1 || sy > Mask->Y2) continue;
    const Byte* up = bits + std::size_t(r - 1) * rowLen;
    const Byte* cur = up + rowLen;
    const Byte* down = cur + rowLen;
    for (Integer k = 0; k < words; ++k) vertical[std::size_t(k)] = load(up + 8 * k) & load(cur + 8 * k) & load(down + 8 * k);
    for (Integer k = 0; k < words; ++k) {
      std::uint64_t border = load(cur + 8 * k);
      if (k == 0) border &= ~(std::uint64_t(1) << 63);  // the spare bit left of column 0
      if (!border) continue;
      const std::uint64_t vk = vertical[std::size_t(k)];
      const std::uint64_t left = (vk >> 1) | (k > 0 ? vertical[std::size_t(k - 1)] << 63 : 0);
      const std::uint64_t right = (vk << 1) | (k + 1 < words ? vertical[std::size_t(k + 1)] >> 63 : 0);
      border &= ~(vk & left & right);
      while (border) {
        const int bit = 63 - __builtin_clzll(border);  // highest set bit = leftmost pixel
        border &= ~(std::uint64_t(1) << bit);
        const Integer pos = k * 64 + (63 - bit);
        if (pos > w) break;  // the spare bit right of the last column and padding
        paint(v.Left + pos - 1, v.Top + r - 1);
      }
    }
  }
}
