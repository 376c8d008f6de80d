// Regions and clipping: combination, hit tests, polygon rules, clip regions with origins.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GdiTestUtil.h"

namespace {

// Checks regions and clipping by building shapes through GDI calls and comparing return codes, hit
// tests and drawn pictures with values worked out by hand. Regions are half-open: left and top
// edges belong to them, right and bottom edges do not, and the expected numbers rest on that. Area
// counts hits for points from -size to size - 1, so its result is the true area just for regions
// inside that window. The clipping tests draw through a DC and then read the canvas, so origins
// and clips must be set before the fill they are meant to affect.
int Area(HRGN r, int size = 40) {
  int n = 0;
  for (int y = -size; y < size; ++y)
    for (int x = -size; x < size; ++x) n += PtInRegion(r, x, y);
  return n;
}

}  // namespace

// Each square has 16 pixels and they share 4, so OR gives 16 + 16 - 4 = 28, XOR gives 28 - 4 = 24
// and DIFF gives 16 - 4 = 12. The DIFF result is an L, which still reaches all four sides of the
// first square, so its box stays 0..4.
TEST(GdiRegions, CombineTable) {
  // Two 4 x 4 squares overlapping in a 2 x 2 corner.
  struct Case {
    int mode;
    int area;
    int complexity;
    RECT box;
  } cases[] = {
      {RGN_AND, 4, SIMPLEREGION, {2, 2, 4, 4}},
      {RGN_OR, 28, COMPLEXREGION, {0, 0, 6, 6}},
      {RGN_XOR, 24, COMPLEXREGION, {0, 0, 6, 6}},
      {RGN_DIFF, 12, COMPLEXREGION, {0, 0, 4, 4}},
      {RGN_COPY, 16, SIMPLEREGION, {0, 0, 4, 4}},
  };
  HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6);
  for (const Case& k : cases) {
    // CombineRgn overwrites an existing region and does not create one, so an empty rectangle
    // supplies the handle.
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(r, a, b, k.mode), k.complexity) << k.mode;
    EXPECT_EQ(Area(r), k.area) << k.mode;
    RECT box;
    EXPECT_EQ(GetRgnBox(r, &box), k.complexity);
    EXPECT_EQ(box.left, k.box.left);
    EXPECT_EQ(box.top, k.box.top);
    EXPECT_EQ(box.right, k.box.right);
    EXPECT_EQ(box.bottom, k.box.bottom);
    DeleteObject(r);
  }
  HRGN empty = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(empty, a, a, RGN_DIFF), NULLREGION);
  DeleteObject(empty);
  DeleteObject(a);
  DeleteObject(b);
}

TEST(GdiRegions, EqualRegionsCompareEqualHoweverTheyWereBuilt) {
  HRGN whole = CreateRectRgn(0, 0, 4, 4);
  HRGN left = CreateRectRgn(0, 0, 2, 4), right = CreateRectRgn(2, 0, 4, 4);
  HRGN joined = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(joined, left, right, RGN_OR);
  EXPECT_TRUE(EqualRgn(whole, joined));
  // The destination is also the source here, and the copy's return code serves to report the
  // complexity of the joined region.
  EXPECT_EQ(CombineRgn(joined, joined, nullptr, RGN_COPY), SIMPLEREGION) << "touching halves merge";
  EXPECT_FALSE(EqualRgn(whole, left));
  // This moves left in place from x 0..2 to 2..4, so the comparison with right holds just after
  // this call.
  EXPECT_EQ(OffsetRgn(left, 2, 0), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(left, right));
  // The first rectangle shares the single pixel (3, 3) with the region. The second starts at x =
  // 4, one past the last column.
  RECT in{3, 3, 9, 9}, out{4, 0, 9, 9};
  EXPECT_TRUE(RectInRegion(whole, &in));
  EXPECT_FALSE(RectInRegion(whole, &out)) << "the right edge is not part of the region";
  for (HRGN r : {whole, left, right, joined}) DeleteObject(r);
}

TEST(GdiRegions, PolygonRegionsHonourTheFillModeExactly) {
  // A square traced twice in the same direction: winding 2 inside, even-odd 0.
  POINT twice[8] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}};
  HRGN alt = CreatePolygonRgn(twice, 8, ALTERNATE), wind = CreatePolygonRgn(twice, 8, WINDING);
  EXPECT_EQ(Area(alt), 0);
  EXPECT_EQ(Area(wind), 100);
  // A thin sliver: its pixels are those whose points are inside, on the top-left rule.
  POINT sliver[3] = {{0, 0}, {30, 1}, {0, 2}};
  HRGN s = CreatePolygonRgn(sliver, 3, WINDING);
  for (int x = 0; x < 30; ++x) EXPECT_TRUE(PtInRegion(s, x, 1)) << x << " (row 1 is inside up to x < 30)";
  EXPECT_FALSE(PtInRegion(s, 30, 1)) << "the tip is on the right edges";
  EXPECT_FALSE(PtInRegion(s, 0, 0)) << "the top vertex alone has no width";
  EXPECT_FALSE(PtInRegion(s, 0, 2)) << "bottom vertex row excluded";
  // Large coordinates keep exact arithmetic.
  POINT big[3] = {{-100000, -100000}, {100000, -100000}, {-100000, 100000}};
  // The legs are 200000 long, so products of coordinate differences reach 40000000000, far past 32
  // bits. Wrapped or rounded arithmetic would misplace the hypotenuse x + y = 0, which the next
  // two points probe from either side.
  HRGN b = CreatePolygonRgn(big, 3, WINDING);
  EXPECT_TRUE(PtInRegion(b, -1, 0)) << "x + y < 0";
  EXPECT_FALSE(PtInRegion(b, 0, 0)) << "on the hypotenuse: a right edge";
  EXPECT_TRUE(PtInRegion(b, -100000, -100000));
  for (HRGN r : {alt, wind, s, b}) DeleteObject(r);
}

TEST(GdiRegions, EllipticAndRoundRegionsMatchTheirShapes) {
  HRGN e = CreateEllipticRgn(0, 0, 10, 6);
  RECT box;
  GetRgnBox(e, &box);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(box.bottom, 6);
  EXPECT_FALSE(PtInRegion(e, 0, 0));
  // The ellipse touches its left side at half height, y = 3, and a point on a left edge counts as
  // inside.
  EXPECT_TRUE(PtInRegion(e, 0, 3));
  // Corner ellipses 4 across have radius 2 and the first is centred on (2, 2). Pixel (0, 0) is
  // about 2.8 away and is cut off, while (1, 1) is about 1.4 away and stays.
  HRGN rr = CreateRoundRectRgn(0, 0, 10, 10, 4, 4);
  EXPECT_FALSE(PtInRegion(rr, 0, 0));
  EXPECT_TRUE(PtInRegion(rr, 1, 1));
  EXPECT_TRUE(PtInRegion(rr, 5, 0));
  DeleteObject(e);
  DeleteObject(rr);
}

// The rectangles of a region cover exactly the pixels it holds, each once, banded from the top and
// from the left within a band; the header counts them and bounds them by the region's box.
TEST(GdiRegions, RegionDataListsTheRectanglesOfTheRegion) {
  // All shapes listed here must stay within -20..19 on both axes, because the 40 x 40 coverage
  // grid below is indexed with + 20 and has no bounds check.
  POINT star[5] = {{0, -20}, {12, 16}, {-19, -6}, {19, -6}, {-12, 16}};
  HRGN regions[] = {CreatePolygonRgn(star, 5, WINDING), CreatePolygonRgn(star, 5, ALTERNATE),
                    CreateEllipticRgn(-15, -9, 16, 10), CreateRectRgn(0, 0, 0, 0)};
  for (HRGN r : regions) {
    // A null buffer asks for the size needed. Even the empty region needs room for the header.
    const DWORD size = GetRegionData(r, 0, nullptr);
    ASSERT_GE(size, sizeof(RGNDATAHEADER));
    // Using RECT as the element type gives the block suitable alignment, and the extra element
    // covers any remainder of the division.
    std::vector<RECT> block(size / sizeof(RECT) + 1);
    auto* data = reinterpret_cast<RGNDATA*>(block.data());
    EXPECT_EQ(GetRegionData(r, size - 1, data), 0u) << "too small";
    ASSERT_EQ(GetRegionData(r, size, data), size);
    EXPECT_EQ(data->rdh.iType, DWORD(RDH_RECTANGLES));
    EXPECT_EQ(size, sizeof(RGNDATAHEADER) + data->rdh.nCount * sizeof(RECT));
    EXPECT_EQ(data->rdh.nRgnSize, data->rdh.nCount * sizeof(RECT));
    // The header is 32 bytes and a RECT 16, so the rectangles begin at element 2.
    const RECT* rects = block.data() + sizeof(RGNDATAHEADER) / sizeof(RECT);
    int covered[40][40] = {};
    for (DWORD i = 0; i < data->rdh.nCount; ++i) {
      const RECT& q = rects[i];
      EXPECT_LT(q.left, q.right);
      EXPECT_LT(q.top, q.bottom);
      if (i > 0) {
        const RECT& p = rects[i - 1];
        // Within a band the gap must be real: p.right == q.left fails, since touching rectangles
        // should have been merged into one.
        EXPECT_TRUE(p.top < q.top || (p.top == q.top && p.bottom == q.bottom && p.right < q.left)) << i;
      }
      for (int y = q.top; y < q.bottom; ++y)
        for (int x = q.left; x < q.right; ++x) ++covered[y + 20][x + 20];
    }
    // The grid holds counts, not flags, so a pixel covered by two rectangles shows up as 2 and
    // fails, as does a missed one.
    for (int y = -20; y < 20; ++y)
      for (int x = -20; x < 20; ++x) EXPECT_EQ(covered[y + 20][x + 20], PtInRegion(r, x, y) ? 1 : 0) << x << "," << y;
    RECT box;
    GetRgnBox(r, &box);
    EXPECT_EQ(std::memcmp(&box, &data->rdh.rcBound, sizeof box), 0);
    DeleteObject(r);
  }
  EXPECT_EQ(GetRegionData(nullptr, 0, nullptr), 0u);
}

TEST(GdiClipping, ClipRegionsAreInDeviceUnitsAndClipRectsInLogicalUnits) {
  Canvas c(8, 4);
  SetWindowOrgEx(c.dc, -2, 0, nullptr);  // logical x = device x - 2
  HRGN clip = CreateRectRgn(0, 0, 4, 4);  // device
  // In logical units this clip spans x -2..2, because device x is logical x + 2.
  SelectClipRgn(c.dc, clip);
  RECT all{-2, 0, 6, 4};
  FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Picture(), Rows({"####....", "####....", "####....", "####...."}));
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, -2) << "the clip box is reported in logical units";
  EXPECT_EQ(box.right, 2);
  // Logical rectangles: ExcludeClipRect(0..1) is device 2..3.
  c.Fill(RGB(255, 255, 255));
  // The excluded block is device column 2 in rows 1 and 2. That leaves a hole inside the 4 x 4
  // clip, hence the complex result.
  EXPECT_EQ(ExcludeClipRect(c.dc, 0, 1, 1, 3), COMPLEXREGION);
  FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Picture(), Rows({"####....", "##.#....", "##.#....", "####...."}));
  EXPECT_FALSE(PtVisible(c.dc, 0, 1));
  EXPECT_TRUE(PtVisible(c.dc, 1, 1));
  // Logical x 2..5 is device 4..7, which starts exactly at the clip's excluded right edge.
  RECT hidden{2, 0, 5, 4};
  EXPECT_FALSE(RectVisible(c.dc, &hidden));
  // IntersectClipRect narrows further; a null region removes the clip.
  EXPECT_EQ(IntersectClipRect(c.dc, -2, 0, 0, 1), SIMPLEREGION);
  c.Fill(RGB(255, 255, 255));
  FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Logical -2..0 by 0..1 is device columns 0 and 1 of the top row.
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 2);
  HRGN got = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(c.dc, got), 1);
  SelectClipRgn(c.dc, nullptr);
  EXPECT_EQ(GetClipRgn(c.dc, got), 0);
  c.Fill(RGB(255, 255, 255));
  FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 32);
  // The selected region was copied: changing it later does not move the clip.
  SelectClipRgn(c.dc, clip);
  // The handle now covers device x 4..8. If the DC shared it, the fill would land on (5, 0) and
  // miss (0, 0).
  OffsetRgn(clip, 4, 0);
  c.Fill(RGB(255, 255, 255));
  FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.At(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(c.At(5, 0), RGB(255, 255, 255));
  DeleteObject(clip);
  DeleteObject(got);
}

TEST(GdiClipping, ViewportOriginsMoveDrawingAndSavedStatesRestoreEverything) {
  Canvas c(6, 3);
  SetViewportOrgEx(c.dc, 2, 1, nullptr);
  SetPixel(c.dc, 0, 0, RGB(255, 0, 0));
  EXPECT_EQ(c.At(2, 1), RGB(255, 0, 0));
  POINT p{0, 0};
  LPtoDP(c.dc, &p, 1);
  EXPECT_EQ(p.x, 2);
  EXPECT_EQ(p.y, 1);
  int level = SaveDC(c.dc);
  EXPECT_EQ(level, 1);
  // From here to the second SaveDC, origin, mix mode, pen and clip all change, so restoring the
  // first level has to undo each of them.
  OffsetWindowOrgEx(c.dc, 1, 0, nullptr);
  SetROP2(c.dc, R2_NOT);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
  SelectObject(c.dc, pen);
  IntersectClipRect(c.dc, 0, 0, 1, 1);
  EXPECT_EQ(SaveDC(c.dc), 2);
  SetBkColor(c.dc, RGB(1, 2, 3));
  // A negative argument counts back from the newest state, so this undoes just the background
  // colour. The next call names level 1 absolutely.
  EXPECT_TRUE(RestoreDC(c.dc, -1));
  EXPECT_EQ(GetBkColor(c.dc), RGB(255, 255, 255));
  EXPECT_TRUE(RestoreDC(c.dc, level));
  EXPECT_FALSE(RestoreDC(c.dc, 1)) << "that state was used up";
  EXPECT_EQ(GetROP2(c.dc), R2_COPYPEN);
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  POINT org;
  GetWindowOrgEx(c.dc, &org);
  EXPECT_EQ(org.x, 0);
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right - box.left, 6) << "the clip rectangle went with the state";
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(GetObjectType(pen), 0u) << "restored states let go of what they held";
}

TEST(GdiClipping, DeviceCapsOfTheDisplay) {
  HDC dc = GetScreenDC();
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
  EXPECT_GT(GetDeviceCaps(dc, HORZRES), 0);
  // Millimetres are pixels * 25.4 / 96, scaled by ten to stay in integers, and 480 is half the
  // divisor so the result rounds to nearest. For 1024 pixels, 260096 / 960 is 270.93 and the
  // formula gives 271.
  EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), (GetDeviceCaps(dc, HORZRES) * 254 + 480) / 960);
  SetPixel(dc, 3, 3, RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(1, 2, 3)) << "the screen DC draws into the screen surface";
  ReleaseScreenDC(dc);
}

TEST(GdiRegions, RegionPaintingUsesLogicalUnits) {
  Canvas c(6, 4);
  SetWindowOrgEx(c.dc, 1, 0, nullptr);
  HRGN r = CreateRectRgn(1, 0, 5, 4);  // logical: device 0..4
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  EXPECT_TRUE(FillRgn(c.dc, r, red));
  EXPECT_EQ(c.Picture(), Rows({"rrrr..", "rrrr..", "rrrr..", "rrrr.."}));
  EXPECT_TRUE(InvertRgn(c.dc, r));
  // Inverting red flips each channel, giving cyan on all 4 x 4 pixels.
  EXPECT_EQ(c.Count(RGB(0, 255, 255)), 16);
  c.Fill(RGB(255, 255, 255));
  EXPECT_TRUE(FrameRgn(c.dc, r, red, 1, 1));
  EXPECT_EQ(c.Picture(), Rows({"rrrr..", "r..r..", "r..r..", "rrrr.."}));
  c.Fill(RGB(255, 255, 255));
  // The region is 4 wide, so two columns from each side meet and leave no interior.
  EXPECT_TRUE(FrameRgn(c.dc, r, red, 2, 1));
  EXPECT_EQ(c.Picture(), Rows({"rrrr..", "rrrr..", "rrrr..", "rrrr.."})) << "two columns each side";
  c.Fill(RGB(255, 255, 255));
  SelectObject(c.dc, red);
  EXPECT_TRUE(PaintRgn(c.dc, r));
  EXPECT_EQ(c.Count(RGB(255, 0, 0)), 16);
  // The brush is taken out of the DC before it is deleted.
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
  DeleteObject(r);
}

TEST(GdiClipping, ExtSelectClipRgnCombinesWithTheCurrentClip) {
  struct Case {
    int mode;
    const char* row;
  } cases[] = {
      {RGN_AND, "..##....", },
      {RGN_OR, "######..", },
      {RGN_XOR, "##..##..", },
      {RGN_DIFF, "##......", },
      {RGN_COPY, "..####..", },
  };
  for (const Case& k : cases) {
    // A fresh canvas for each mode makes the current clip exactly the first rectangle, x 0..4,
    // untouched by the previous mode.
    Canvas c(8, 1);
    HRGN first = CreateRectRgn(0, 0, 4, 1), second = CreateRectRgn(2, 0, 6, 1);
    SelectClipRgn(c.dc, first);
    ExtSelectClipRgn(c.dc, second, k.mode);
    RECT all{0, 0, 8, 1};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.Picture(), Rows({k.row})) << k.mode;
    DeleteObject(first);
    DeleteObject(second);
  }
  // Without a clip region, a difference is taken from the whole surface.
  Canvas c(8, 1);
  HRGN mid = CreateRectRgn(2, 0, 6, 1);
  ExtSelectClipRgn(c.dc, mid, RGN_DIFF);
  RECT all{0, 0, 8, 1};
  FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Picture(), Rows({"##....##"}));
  DeleteObject(mid);
}

TEST(GdiClipping, SurfaceDCsDrawAtTheirOriginInsideTheirVisibleRegion) {
  Canvas surface(8, 4);
  HRGN vis = CreateRectRgn(2, 1, 5, 4);  // surface coordinates
  HDC dc = GdiCreateSurfaceDC(surface.bmp, POINT{2, 1}, vis);
  // The fill below is still limited to this region after its handle is gone, so the DC must not
  // depend on the caller's handle.
  DeleteObject(vis);
  RECT all{-5, -5, 20, 20};
  // The rectangle overshoots the visible region on all sides, so the picture shows that region and
  // nothing else.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(surface.Picture(), Rows({"........", "..###...", "..###...", "..###..."}));
  SetPixel(dc, 0, 0, RGB(255, 0, 0));
  EXPECT_EQ(surface.At(2, 1), RGB(255, 0, 0)) << "device (0, 0) is the origin in the surface";
  // A clip region is in the DC's device units.
  HRGN clip = CreateRectRgn(1, 0, 2, 1);
  SelectClipRgn(dc, clip);
  RECT box;
  GetClipBox(dc, &box);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.right, 2);
  DeleteObject(clip);
  // The surface outlives a deletion while the DC draws into it.
  HBITMAP own = CreateBitmap(2, 2, 1, 32, nullptr);
  HDC on = GdiCreateSurfaceDC(own, POINT{0, 0}, nullptr);
  // The DC still has the bitmap in use, so the pixel read below must work. The handle's type reads
  // 0 once the DC is deleted.
  DeleteObject(own);
  EXPECT_EQ(GetPixel(on, 1, 1), RGB(255, 255, 255));
  DeleteDC(on);
  EXPECT_EQ(GetObjectType(own), 0u);
  DeleteDC(dc);
}

TEST(GdiRegions, ShapesTooTallToHoldAreRefused) {
  // Each coordinate fits in 32 bits, but the height of 4000000000 exceeds the signed maximum of
  // 2147483647. Creation must fail with a null handle.
  POINT tall[3] = {{0, -2000000000}, {1, 2000000000}, {0, 2000000000}};
  EXPECT_EQ(CreatePolygonRgn(tall, 3, WINDING), nullptr);
  EXPECT_EQ(CreateEllipticRgn(0, -2000000000, 5, 2000000000), nullptr);
}
