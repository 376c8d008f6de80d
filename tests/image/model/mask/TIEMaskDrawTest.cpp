// Mask drawing on platform bitmaps: inverted, border dashes and the outside checker.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "image/model/core/IEBitUtils.h"
#include "image/model/mask/TIEMask.h"
#include "platform/forms/Bitmap.h"

namespace {
constexpr TColor kColor1 = 0x000000FF;  // red
constexpr TColor kColor2 = 0x00FF0000;  // blue

std::unique_ptr<TBitmap> MakeCanvasBitmap(Integer w, Integer h, TPixelFormat format = pf24bit) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(format);
  b->SetSize(w, h);
  // A gradient, so every change shows.
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) b->Canvas()->SetPixel(x, y, RGB((x * 9) & 255, (y * 13) & 255, 128));
  return b;
}

// A ring (disc with a hole) and a separate square: holes, diagonals and straight edges.
std::unique_ptr<TIEMask> MakeShapeMask(Integer w, Integer h, Integer bits) {
  auto m = std::make_unique<TIEMask>();
  m->AllocateBits(w, h, bits);
  const double cx = w * 0.4, cy = h * 0.5, r1 = h * 0.4, r2 = h * 0.15;
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) {
      const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      const bool ring = d2 <= r1 * r1 && d2 > r2 * r2;
      const bool square = x >= w * 3 / 4 && x < w * 3 / 4 + 6 && y >= 2 && y < 8;
      if (ring || square) m->SetPixel(x, y, bits == 1 ? 1 : 200);
    }
  return m;
}

std::vector<COLORREF> Pixels(TBitmap& b) {
  std::vector<COLORREF> out;
  for (Integer y = 0; y < b.Height(); ++y)
    for (Integer x = 0; x < b.Width(); ++x) out.push_back(b.Canvas()->Pixels(x, y));
  return out;
}

// The scaled picture of the whole mask in the destination rectangle (nearest pixel, 14-bit steps),
// and the plain 3 x 3 rule over it: outside the rectangle counts as unset.
std::vector<bool> ReferenceBorder(TIEMask& m, Integer wDst, Integer hDst) {
  const Integer stepX = static_cast<Integer>(double(m.Width()) / wDst * 16384);
  const Integer stepY = static_cast<Integer>(double(m.Height()) / hDst * 16384);
  auto set = [&](Integer j, Integer i) {
    if (j < 0 || i < 0 || j >= wDst || i >= hDst) return false;
    return m.GetPixel(Integer((Int64(j) * stepX) >> 14), Integer((Int64(i) * stepY) >> 14)) != 0;
  };
  std::vector<bool> border(std::size_t(wDst) * hDst);
  for (Integer i = 0; i < hDst; ++i)
    for (Integer j = 0; j < wDst; ++j) {
      if (!set(j, i)) continue;
      bool edge = false;
      for (Integer di = -1; di <= 1; ++di)
        for (Integer dj = -1; dj <= 1; ++dj) edge |= !set(j + dj, i + di);
      border[std::size_t(i) * wDst + j] = edge;
    }
  return border;
}

// With VLET_RENDER_DIR set, the drawings are kept there as PPM files for a look by eye.
void Keep(TBitmap& b, const std::string& name) {
  const char* dir = std::getenv("VLET_RENDER_DIR");
  if (!dir) return;
  FILE* f = std::fopen((std::string(dir) + "/" + name + ".ppm").c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P6\n%d %d\n255\n", b.Width(), b.Height());
  for (Integer y = 0; y < b.Height(); ++y)
    for (Integer x = 0; x < b.Width(); ++x) {
      const COLORREF c = b.Canvas()->Pixels(x, y);
      const unsigned char p[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
      std::fwrite(p, 1, 3, f);
    }
  std::fclose(f);
}
}  // namespace

TEST(TIEMaskDraw, DrawInvertedTwiceRestoresTheCanvas) {
  auto mask = MakeShapeMask(40, 20, 1);
  for (Integer zoom : {1, 3}) {
    SCOPED_TRACE(zoom);
    auto b = MakeCanvasBitmap(130, 70);
    const std::vector<COLORREF> before = Pixels(*b);
    mask->DrawInverted(b->Canvas(), 5, 4, 40 * zoom, 20 * zoom, 0, 0, 40, 20);
    Keep(*b, "inverted" + std::to_string(zoom));
    // Once: exactly the pixels that show a set mask pixel are inverted.
    for (Integer y = 0; y < 70; ++y)
      for (Integer x = 0; x < 130; ++x) {
        const bool inside = x >= 5 && x < 5 + 40 * zoom && y >= 4 && y < 4 + 20 * zoom;
        const bool set = inside && mask->GetPixel((x - 5) / zoom, (y - 4) / zoom) != 0;
        const COLORREF was = before[std::size_t(y) * 130 + x];
        ASSERT_EQ(b->Canvas()->Pixels(x, y), set ? (was ^ 0xFFFFFF) : was) << x << "," << y;
      }
    mask->DrawInverted(b->Canvas(), 5, 4, 40 * zoom, 20 * zoom, 0, 0, 40, 20);
    EXPECT_EQ(Pixels(*b), before);
  }
  // A part of the mask: source rows count from the top.
  auto b = MakeCanvasBitmap(20, 10);
  const std::vector<COLORREF> before = Pixels(*b);
  mask->DrawInverted(b->Canvas(), 0, 0, 6, 6, 30, 2, 6, 6);
  for (Integer y = 0; y < 6; ++y)
    for (Integer x = 0; x < 6; ++x) EXPECT_NE(b->Canvas()->Pixels(x, y), before[std::size_t(y) * 20 + x]);
  EXPECT_EQ(b->Canvas()->Pixels(6, 0), before[6]);
}

TEST(TIEMaskDraw, BorderFollowsTheThreeByThreeRuleAtEveryZoom) {
  struct Zoom {
    const char* name;
    Integer wDst, hDst;
  } zooms[] = {{"1to1", 60, 30}, {"1to3", 20, 10}, {"3to1", 180, 90}};
  for (Integer bits : {1, 8})
    for (const Zoom& z : zooms) {
      SCOPED_TRACE(std::string(z.name) + " bits " + std::to_string(bits));
      auto mask = MakeShapeMask(60, 30, bits);
      const Integer left = 3, top = 2;
      auto b = MakeCanvasBitmap(z.wDst + 6, z.hDst + 4);
      const std::vector<COLORREF> before = Pixels(*b);
      IEDrawMaskBorder(mask.get(), b->Canvas(), left, top, z.wDst, z.hDst, 0, 0, 60, 30, 0, kColor1, kColor2);
      Keep(*b, std::string("border") + z.name + "_" + std::to_string(bits));
      const std::vector<bool> ref = ReferenceBorder(*mask, z.wDst, z.hDst);
      Integer drawn = 0;
      for (Integer y = 0; y < b->Height(); ++y)
        for (Integer x = 0; x < b->Width(); ++x) {
          const Integer j = x - left, i = y - top;
          const bool isBorder = j >= 0 && i >= 0 && j < z.wDst && i < z.hDst && ref[std::size_t(i) * z.wDst + j];
          const COLORREF got = b->Canvas()->Pixels(x, y);
          if (isBorder) {
            ++drawn;
            ASSERT_EQ(got, ((x + y) & 7) < 4 ? COLORREF(kColor2) : COLORREF(kColor1)) << x << "," << y;
          } else {
            ASSERT_EQ(got, before[std::size_t(y) * b->Width() + x]) << x << "," << y;
          }
        }
      EXPECT_GT(drawn, 20);
    }
}

TEST(TIEMaskDraw, BorderRowWritesMatchSetPixel) {
  auto mask = MakeShapeMask(60, 30, 1);
  auto direct = MakeCanvasBitmap(70, 40);
  auto viaSetPixel = MakeCanvasBitmap(70, 40);
  // A clip region that covers everything sends the drawing through SetPixel.
  HRGN all = CreateRectRgn(0, 0, 70, 40);
  SelectClipRgn(viaSetPixel->Canvas()->Handle(), all);
  DeleteObject(all);
  for (TBitmap* b : {direct.get(), viaSetPixel.get()})
    IEDrawMaskBorder(mask.get(), b->Canvas(), -7, 5, 120, 60, 0, 0, 60, 30, 5, kColor1, kColor2);
  EXPECT_EQ(Pixels(*direct), Pixels(*viaSetPixel));
  // A 32-bit back buffer takes the same pixels through SetPixel.
  auto wide = MakeCanvasBitmap(70, 40, pf32bit);
  IEDrawMaskBorder(mask.get(), wide->Canvas(), -7, 5, 120, 60, 0, 0, 60, 30, 5, kColor1, kColor2);
  EXPECT_EQ(Pixels(*direct), Pixels(*wide));
}

TEST(TIEMaskDraw, BorderDashesMoveWithPhase) {
  auto mask = MakeShapeMask(60, 30, 1);
  std::vector<std::vector<COLORREF>> frames;
  for (Integer phase = 0; phase < 9; ++phase) {
    auto b = MakeCanvasBitmap(60, 30);
    IEDrawMaskBorder(mask.get(), b->Canvas(), 0, 0, 60, 30, 0, 0, 60, 30, phase, kColor1, kColor2);
    if (phase < 2) Keep(*b, "phase" + std::to_string(phase));
    frames.push_back(Pixels(*b));
  }
  Integer moved = 0;
  for (Integer y = 0; y < 30; ++y)
    for (Integer x = 0; x < 59; ++x) {
      const std::size_t p = std::size_t(y) * 60 + x;
      if (frames[0][p] != COLORREF(kColor1) && frames[0][p] != COLORREF(kColor2)) continue;
      // One step of Phase moves the dash pattern by one pixel along the row; eight steps bring it back.
      if (frames[1][p] != frames[0][p]) ++moved;
      EXPECT_EQ(frames[8][p], frames[0][p]);
      EXPECT_EQ(frames[1][p], ((x + y + 1) & 7) < 4 ? COLORREF(kColor2) : COLORREF(kColor1));
    }
  EXPECT_GT(moved, 10);
}

TEST(TIEMaskDraw, NoBorderWhereTheSelectionGoesOnBeyondTheVisibleArea) {
  TIEMask mask;
  mask.AllocateBits(50, 50, 1);
  for (Integer y = 0; y < 50; ++y) mask.FillSpan(1, 0, y, 49);
  mask.SyncRect();
  // Zoomed 2:1 with the view scrolled into the middle: the canvas shows mask pixels 10..29.
  auto b = MakeCanvasBitmap(40, 40);
  const std::vector<COLORREF> before = Pixels(*b);
  IEDrawMaskBorder(&mask, b->Canvas(), -20, -20, 100, 100, 0, 0, 50, 50, 0, kColor1, kColor2);
  EXPECT_EQ(Pixels(*b), before);
  // Scrolled to the top-left corner: the border runs along the top and left edges only.
  IEDrawMaskBorder(&mask, b->Canvas(), 0, 0, 100, 100, 0, 0, 50, 50, 0, kColor1, kColor2);
  for (Integer i = 0; i < 40; ++i) {
    EXPECT_NE(b->Canvas()->Pixels(i, 0), before[std::size_t(i)]);
    EXPECT_NE(b->Canvas()->Pixels(0, i), before[std::size_t(i) * 40]);
    if (i == 0) continue;  // the left and top borders' ends
    EXPECT_EQ(b->Canvas()->Pixels(i, 39), before[39 * 40 + std::size_t(i)]);
    EXPECT_EQ(b->Canvas()->Pixels(39, i), before[std::size_t(i) * 40 + 39]);
  }
}

TEST(TIEMaskDraw, DrawOutsideGreysHalfOfTheUnselectedPixels) {
  for (Integer zoom : {1, 2}) {
    SCOPED_TRACE(zoom);
    // Two rectangles of even sides at even places: the checker meets as many even as odd pixels.
    auto mask = std::make_unique<TIEMask>();
    mask->AllocateBits(60, 30, 1);
    for (Integer y = 4; y < 20; ++y) mask->FillSpan(1, 6, y, 29);
    for (Integer y = 22; y < 26; ++y) mask->FillSpan(1, 40, y, 57);
    mask->SyncRect();
    auto b = MakeCanvasBitmap(60 * zoom, 30 * zoom);
    const std::vector<COLORREF> before = Pixels(*b);
    mask->DrawOutside(b.get(), 0, 0, 60 * zoom, 30 * zoom, 0, 0, 60, 30);
    Keep(*b, "outside" + std::to_string(zoom));
    Integer unset = 0, greyed = 0;
    for (Integer y = 0; y < 30 * zoom; ++y)
      for (Integer x = 0; x < 60 * zoom; ++x) {
        const COLORREF was = before[std::size_t(y) * 60 * zoom + x], got = b->Canvas()->Pixels(x, y);
        if (mask->GetPixel(x / zoom, y / zoom)) {
          ASSERT_EQ(got, was);
          continue;
        }
        ++unset;
        if (got == RGB(97, 97, 97)) {
          ++greyed;
          EXPECT_EQ((x + y) & 1, 0);
        } else {
          ASSERT_EQ(got, was);
        }
      }
    EXPECT_EQ(greyed * 2, unset);
  }
  // A destination that starts left of and above the bitmap is cut off there.
  auto mask = MakeShapeMask(60, 30, 1);
  auto b = MakeCanvasBitmap(30, 20);
  const COLORREF corner = b->Canvas()->Pixels(29, 18);
  ASSERT_EQ(mask->GetPixel(58, 28), 0);
  mask->DrawOutside(b.get(), -30, -10, 60, 30, 0, 0, 60, 30);
  EXPECT_EQ(b->Canvas()->Pixels(28, 18), RGB(97, 97, 97));
  EXPECT_EQ(b->Canvas()->Pixels(29, 18), corner);
  EXPECT_EQ(b->Canvas()->Pixels(29, 19), RGB(97, 97, 97));
}

TEST(TIEMaskDraw, EmptyMaskOrDestinationDrawsNothing) {
  TIEMask mask;
  mask.AllocateBits(10, 10, 1);
  auto b = MakeCanvasBitmap(10, 10);
  const std::vector<COLORREF> before = Pixels(*b);
  IEDrawMaskBorder(&mask, b->Canvas(), 0, 0, 10, 10, 0, 0, 10, 10, 0, kColor1, kColor2);
  mask.DrawInverted(b->Canvas(), 0, 0, 10, 10, 0, 0, 10, 10);
  mask.DrawOutside(b.get(), 0, 0, 10, 10, 0, 0, 10, 10);
  mask.SetPixel(2, 2, 1);
  IEDrawMaskBorder(&mask, b->Canvas(), 0, 0, 0, 10, 0, 0, 10, 10, 0, kColor1, kColor2);
  mask.DrawOutside(b.get(), 0, 0, 10, 0, 0, 0, 10, 10);
  EXPECT_EQ(Pixels(*b), before);
}

TEST(TIEMaskDraw, ScaledCopyFollowsTheVisibleSize) {
  auto mask = MakeShapeMask(60, 30, 1);
  auto b = MakeCanvasBitmap(100, 50);
  // 3:1, cut by the canvas: the copy covers only the visible 100 x 50 pixels.
  IEDrawMaskBorder(mask.get(), b->Canvas(), 0, 0, 180, 90, 0, 0, 60, 30, 0, kColor1, kColor2);
  ASSERT_EQ(mask->ScaledWidth(), 100);
  ASSERT_EQ(mask->ScaledHeight(), 50);
  // 14-bit steps, truncated: Trunc(60 / 180 x 16384) = 5461, so column 3 still shows mask column 0.
  const auto source = [](Integer d) { return Integer((d * 5461) >> 14); };
  EXPECT_EQ(source(3), 0);
  for (Integer i = 0; i < 50; ++i)
    for (Integer j = 0; j < 100; ++j)
      ASSERT_EQ(IEGetBit(mask->ScaledRow(i), Cardinal(j + 1)) != 0, mask->GetPixel(source(j), source(i)) != 0)
          << j << "," << i;
  // The same size again reuses the buffer; the picture is rebuilt (the mask changed in between).
  const Byte* buffer = mask->ScaledRow(0);
  mask->Empty();
  mask->SetPixel(1, 1, 1);
  IEDrawMaskBorder(mask.get(), b->Canvas(), 0, 0, 180, 90, 0, 0, 60, 30, 0, kColor1, kColor2);
  EXPECT_EQ(mask->ScaledRow(0), buffer);
  EXPECT_TRUE(IEGetBit(mask->ScaledRow(4), 5));  // column 4 shows mask column 1
  EXPECT_FALSE(IEGetBit(mask->ScaledRow(40), 30));
  mask->FreeBits();
  EXPECT_EQ(mask->ScaledWidth(), 0);
}

// Wide rows, where the runs of set pixels are found a word at a time: runs across word and byte
// edges, single pixels, full rows up to the last column, empty rows, and parts of the mask scaled
// with source and destination offsets.
TEST(TIEMaskDraw, ScaledCopyOfWideRowsMatchesEveryPixel) {
  const Integer w = 1003, h = 9;
  TIEMask mask;
  mask.AllocateBits(w, h, 1);
  unsigned seed = 12345;
  auto next = [&](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  for (Integer x = 0; x < w; ++x) mask.SetPixel(x, 0, 1);
  for (Integer x = 0; x < w; x += 2) mask.SetPixel(x, 1, 1);
  for (Integer y = 2; y < h; ++y) {
    if (y == 4) continue;
    for (Integer x = Integer(next(70)); x < w;) {
      const Integer run = y == 5 ? 1 : 1 + Integer(next(y == 6 ? 300 : 140));
      for (Integer k = 0; k < run && x + k < w; ++k) mask.SetPixel(x + k, y, 1);
      x += run + 1 + Integer(next(y == 7 ? 4 : 90));
    }
  }
  mask.SetPixel(w - 1, 8, 1);
  mask.SyncRect();
  struct Case {
    Integer xDst, wDst, xSrc, wSrc;
  } cases[] = {{0, 700, 0, w}, {0, 333, 97, 900}, {-41, 500, 5, 998}, {0, 997, 0, w}, {-3, 640, 64, 939}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.xDst) + " " + std::to_string(c.wDst) + " " + std::to_string(c.xSrc));
    auto b = MakeCanvasBitmap(c.wDst + c.xDst, h);
    IEDrawMaskBorder(&mask, b->Canvas(), c.xDst, 0, c.wDst, h, c.xSrc, 0, c.wSrc, h, 0, kColor1, kColor2);
    const Integer step = static_cast<Integer>(double(c.wSrc) / c.wDst * 16384);
    ASSERT_EQ(mask.ScaledWidth(), c.wDst + c.xDst);
    for (Integer i = 0; i < h; ++i)
      for (Integer j = 0; j < mask.ScaledWidth(); ++j) {
        const Integer sx = c.xSrc + Integer((Int64(j - c.xDst) * step) >> 14);
        ASSERT_EQ(IEGetBit(mask.ScaledRow(i), Cardinal(j + 1)) != 0, mask.GetPixel(sx, i) != 0) << j << "," << i;
      }
  }
}
