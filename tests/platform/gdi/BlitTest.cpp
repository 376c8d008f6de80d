// Transfers: ternary raster operations, mirroring, stretching, blending and gradients.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GdiTestUtil.h"
#include "platform/gdi/BitmapWork.h"

TEST(GdiBlit, EveryTernaryOperationActsAsItsTruthTable) {
  // Pattern 0xF0, source 0xCC, destination 0xAA in every colour byte: bit i of the result is the
  // operation's entry for (P, S, D) = bits i, so the result byte equals the operation index.
  Canvas src(1, 1, RGB(0xCC, 0xCC, 0xCC));
  HBRUSH pat = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
  Canvas dst(1, 1);
  SelectObject(dst.dc, pat);
  for (int code = 0; code < 256; ++code) {
    dst.Fill(RGB(0xAA, 0xAA, 0xAA));
    BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, DWORD(code) << 16);
    ASSERT_EQ(dst.At(0, 0), RGB(code, code, code)) << "operation " << code;
  }
  // The named operations carry their documented indexes.
  struct Named {
    DWORD rop;
    int index;
  } named[] = {{SRCCOPY, 0xCC}, {SRCPAINT, 0xEE}, {SRCAND, 0x88}, {SRCINVERT, 0x66}, {SRCERASE, 0x44},
               {NOTSRCCOPY, 0x33}, {DSTINVERT, 0x55}, {PATCOPY, 0xF0}, {PATINVERT, 0x5A}, {BLACKNESS, 0x00},
               {WHITENESS, 0xFF}, {0x00B8074A, 0xB8}};
  for (const Named& n : named) {
    dst.Fill(RGB(0xAA, 0xAA, 0xAA));
    BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, n.rop);
    EXPECT_EQ(dst.At(0, 0), RGB(n.index, n.index, n.index)) << std::hex << n.rop;
  }
  SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(pat);
}

TEST(GdiBlit, PatBltUsesTheBrushAndIgnoresTheSource) {
  Canvas c(4, 2);
  SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(PatBlt(c.dc, 1, 0, 2, 2, PATCOPY));
  EXPECT_EQ(c.Picture(), Rows({".##.", ".##."}));
  EXPECT_TRUE(PatBlt(c.dc, 0, 0, 4, 1, DSTINVERT));
  EXPECT_EQ(c.Picture(), Rows({"#..#", ".##."}));
  EXPECT_FALSE(PatBlt(c.dc, 0, 0, 4, 1, SRCCOPY)) << "operations that read a source are refused";
}

TEST(GdiBlit, NegativeExtentsMirrorFromTheOriginPixel) {
  // A negative extent runs from the origin pixel toward smaller coordinates, origin included.
  Canvas src(4, 1);
  src.Put(0, 0, RGB(255, 0, 0));
  src.Put(1, 0, RGB(0, 255, 0));
  src.Put(2, 0, RGB(0, 0, 255));
  src.Put(3, 0, RGB(0, 0, 0));
  Canvas dst(6, 1);
  StretchBlt(dst.dc, 4, 0, -4, 1, src.dc, 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(dst.Picture(), Rows({".#bgr."}));
  // Both extents negative: no mirror.
  dst.Fill(RGB(255, 255, 255));
  StretchBlt(dst.dc, 4, 0, -4, 1, src.dc, 3, 0, -4, 1, SRCCOPY);
  EXPECT_EQ(dst.Picture(), Rows({".rgb#."}));
  // Vertical mirror of a stretch: rows doubled and reversed.
  Canvas col(1, 2);
  col.Put(0, 0, RGB(255, 0, 0));
  col.Put(0, 1, RGB(0, 0, 255));
  Canvas tall(1, 4);
  StretchBlt(tall.dc, 0, 3, 1, -4, col.dc, 0, 0, 1, 2, SRCCOPY);
  EXPECT_EQ(tall.Picture(), Rows({"b", "b", "r", "r"}));
}

TEST(GdiBlit, HalftoneAveragesTheCoveredSourcePixels) {
  Canvas src(4, 2);
  // Two 2 x 2 blocks: black and white mixed 1:3, and red and blue half and half.
  src.Put(0, 0, RGB(0, 0, 0));
  src.Put(2, 0, RGB(255, 0, 0));
  src.Put(3, 0, RGB(255, 0, 0));
  src.Put(2, 1, RGB(0, 0, 255));
  src.Put(3, 1, RGB(0, 0, 255));
  Canvas dst(2, 1);
  SetStretchBltMode(dst.dc, HALFTONE);
  StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 2, SRCCOPY);
  EXPECT_EQ(dst.At(0, 0), RGB(191, 191, 191)) << "(0 + 3 x 255) / 4 rounded";
  EXPECT_EQ(dst.At(1, 0), RGB(128, 0, 128)) << "255 / 2 rounded half up";
  // Three source pixels into two: the middle one is shared half and half.
  Canvas row(3, 1);
  row.Put(0, 0, RGB(0, 0, 0));
  row.Put(2, 0, RGB(0, 0, 0));  // middle stays white
  StretchBlt(dst.dc, 0, 0, 2, 1, row.dc, 0, 0, 3, 1, SRCCOPY);
  EXPECT_EQ(dst.At(0, 0), RGB(85, 85, 85)) << "(2 x 0 + 1 x 255) / 3";
  EXPECT_EQ(dst.At(1, 0), RGB(85, 85, 85));
  // COLORONCOLOR picks one source pixel per destination pixel.
  SetStretchBltMode(dst.dc, COLORONCOLOR);
  StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 2, SRCCOPY);
  // The destination pixel centre (x + 1/2) x 2 lands on source pixel (1, 1), then (3, 1).
  EXPECT_EQ(dst.At(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(dst.At(1, 0), RGB(0, 0, 255));
}

TEST(GdiBlit, CopiesWithinOneSurfaceReadTheOriginalPixels) {
  Canvas c(5, 1);
  c.Put(0, 0, RGB(255, 0, 0));
  c.Put(1, 0, RGB(0, 255, 0));
  c.Put(2, 0, RGB(0, 0, 255));
  BitBlt(c.dc, 1, 0, 3, 1, c.dc, 0, 0, SRCCOPY);  // scroll right by one
  EXPECT_EQ(c.Picture(), Rows({"rrgb."}));
}

TEST(GdiBlit, ColourToMonochromeMatchesTheSourceBackground) {
  // Documented: pixels of the source DC's background colour become 1 (white), others 0.
  Canvas src(3, 1);
  src.Put(0, 0, RGB(255, 0, 0));
  src.Put(1, 0, RGB(0, 0, 255));
  SetBkColor(src.dc, RGB(255, 0, 0));
  HBITMAP mono = CreateBitmap(3, 1, 1, 1, nullptr);
  HDC mdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mdc, mono);
  BitBlt(mdc, 0, 0, 3, 1, src.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(mdc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(mdc, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(mdc, 2, 0), RGB(0, 0, 0));
  // A memory DC's own bitmap is monochrome, so compatible bitmaps of it are too.
  HDC fresh = CreateCompatibleDC(nullptr);
  HBITMAP compat = CreateCompatibleBitmap(fresh, 4, 4);
  BITMAP bm;
  GetObject(compat, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  DeleteObject(compat);
  DeleteDC(fresh);
  SelectObject(mdc, old);
  DeleteDC(mdc);
  DeleteObject(mono);
}

TEST(GdiBlit, AlphaBlendWithConstantAndPerPixelAlpha) {
  Canvas src(2, 1);
  Canvas dst(2, 1, RGB(0, 0, 200));
  src.Put(0, 0, RGB(100, 0, 0));
  // Per-pixel alpha needs premultiplied pixels: half-transparent red (alpha 128, red 128).
  src.bits[1] = 0x80800000;
  BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
  EXPECT_TRUE(AlphaBlend(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 1, 1, half));
  // (100 x 128 + 0 x 127 + 127) / 255 = 50; blue (0 x 128 + 200 x 127 + 127) / 255 = 100.
  EXPECT_EQ(dst.At(0, 0), RGB(50, 0, 100));
  BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  EXPECT_TRUE(AlphaBlend(dst.dc, 1, 0, 1, 1, src.dc, 1, 0, 1, 1, perPixel));
  // red 128 + 0; blue 200 x (255 - 128) / 255 = 99.6 -> 100.
  EXPECT_EQ(dst.At(1, 0), RGB(128, 0, 100));
  EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, 1, 1, src.dc, 1, 0, 2, 1, half)) << "source outside the surface";
  EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, -1, 1, src.dc, 0, 0, 1, 1, half)) << "no mirroring";
}

TEST(GdiBlit, TransparentBltSkipsTheKeyColour) {
  Canvas src(3, 1, RGB(0, 255, 0));
  src.Put(1, 0, RGB(255, 0, 0));
  Canvas dst(6, 1);
  TransparentBlt(dst.dc, 0, 0, 6, 1, src.dc, 0, 0, 3, 1, RGB(0, 255, 0));
  EXPECT_EQ(dst.Picture(), Rows({"..rr.."}));
}

TEST(GdiBlit, GradientsRunFromVertexToVertex) {
  Canvas c(4, 4);
  TRIVERTEX v[2];
  v[0] = {0, 0, 0, 0, 0, 0};
  v[1] = {4, 4, 0xFF00, 0, 0, 0};
  GRADIENT_RECT r{0, 1};
  EXPECT_TRUE(GradientFill(c.dc, v, 2, &r, 1, GRADIENT_FILL_RECT_H));
  // Red at x = 0xFF00 x x / 4 >> 8: 0, 63, 127, 191 (the right edge is excluded).
  for (int x = 0; x < 4; ++x) EXPECT_EQ(c.At(x, 3), RGB(255 * x / 4, 0, 0)) << x;
  EXPECT_TRUE(GradientFill(c.dc, v, 2, &r, 1, GRADIENT_FILL_RECT_V));
  for (int y = 0; y < 4; ++y) EXPECT_EQ(c.At(3, y), RGB(255 * y / 4, 0, 0)) << y;
  // A triangle takes its vertex colours at the vertices and fills by the top-left rule.
  TRIVERTEX t[3] = {{0, 0, 0, 0, 0xFF00, 0}, {4, 0, 0, 0, 0xFF00, 0}, {0, 4, 0, 0, 0xFF00, 0}};
  GRADIENT_TRIANGLE tri{0, 1, 2};
  c.Fill(RGB(255, 255, 255));
  EXPECT_TRUE(GradientFill(c.dc, t, 3, &tri, 1, GRADIENT_FILL_TRIANGLE));
  EXPECT_EQ(c.Picture(), Rows({"bbbb", "bbb.", "bb..", "b..."}));
  GRADIENT_RECT bad{0, 7};
  EXPECT_FALSE(GradientFill(c.dc, v, 2, &bad, 1, GRADIENT_FILL_RECT_H)) << "vertex index out of range";
}

TEST(GdiBlit, SameFormatCopiesKeepIndexesAndBytes) {
  // Two 8-bit sections sharing a table copy their index bytes; a 24-bit copy keeps its bytes.
  for (int bpp : {8, 24}) {
    struct {
      BITMAPINFOHEADER h{};
      RGBQUAD colors[256]{};
    } bi;
    bi.h.biWidth = 5;
    bi.h.biHeight = -1;
    bi.h.biBitCount = WORD(bpp);
    for (int i = 0; i < 256; ++i) bi.colors[i] = {Byte(i), Byte(i), Byte(i), 0};
    bi.colors[7] = bi.colors[6];  // two entries with one colour: only a byte copy keeps index 7
    void *sb = nullptr, *db = nullptr;
    HBITMAP s = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &sb, nullptr, 0);
    HBITMAP d = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &db, nullptr, 0);
    for (int i = 0; i < 5 * bpp / 8; ++i) static_cast<Byte*>(sb)[i] = Byte(3 + i);
    HDC sdc = CreateCompatibleDC(nullptr), ddc = CreateCompatibleDC(nullptr);
    HGDIOBJ so = SelectObject(sdc, s), dold = SelectObject(ddc, d);
    BitBlt(ddc, 1, 0, 3, 1, sdc, 2, 0, SRCCOPY);
    const int n = bpp / 8;
    for (int i = 0; i < 3 * n; ++i)
      EXPECT_EQ(static_cast<Byte*>(db)[n + i], static_cast<Byte*>(sb)[2 * n + i]) << bpp << " byte " << i;
    EXPECT_EQ(static_cast<Byte*>(db)[0], 255) << "pixel 0 stays white";
    SelectObject(sdc, so);
    SelectObject(ddc, dold);
    DeleteDC(sdc);
    DeleteDC(ddc);
    DeleteObject(s);
    DeleteObject(d);
  }
}

TEST(GdiBlit, BothDCsMapTheirOwnOriginsAndTheDestinationClips) {
  Canvas src(4, 1);
  src.Put(2, 0, RGB(255, 0, 0));
  SetWindowOrgEx(src.dc, -2, 0, nullptr);  // logical 0 = device 2
  Canvas dst(6, 1);
  SetViewportOrgEx(dst.dc, 1, 0, nullptr);  // logical 0 = device 1
  IntersectClipRect(dst.dc, 0, 0, 2, 1);    // device 1..2
  BitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.Picture(), Rows({".r...."})) << "source device 2..3 lands at device 1..2";
  EXPECT_EQ(dst.At(2, 0), RGB(255, 255, 255));
  // Source pixels beyond the source surface leave the destination alone.
  dst.Fill(RGB(0, 255, 0));
  SelectClipRgn(dst.dc, nullptr);
  BitBlt(dst.dc, 0, 0, 5, 1, src.dc, 0, 0, SRCCOPY);  // device 2..6 of a 4-pixel source
  EXPECT_EQ(dst.Picture(), Rows({"gr.ggg"}));
}

namespace {

// A one-row DIB section of 24 or 32 bits on its own memory DC, with its bytes at hand.
struct TrueColourRow {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;
  Byte* bytes = nullptr;
  TrueColourRow(int width, int bpp) {
    BITMAPINFO bi{};
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -1;
    bi.bmiHeader.biBitCount = WORD(bpp);
    void* p = nullptr;
    bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
    bytes = static_cast<Byte*>(p);
    old = SelectObject(dc, bmp);
  }
  ~TrueColourRow() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
};

}  // namespace

TEST(GdiBlit, CopiesBetween24And32BitsMoveTheColourBytes) {
  // Source pixel i holds the bytes (blue, green, red) = (10i+1, 10i+2, 10i+3), alpha 0x77 at
  // 32 bits; the destination starts at 0xEE in every byte. A 32-bit destination pixel gets the
  // three bytes and a zero fourth; a 24-bit one the three bytes, whatever the source alpha.
  struct Case {
    const char* name;
    int srcBpp, dstBpp;
    int x, w, xs, ws;           // StretchBlt's horizontal arguments
    std::vector<int> expected;  // source pixel per destination pixel, -1 untouched
  };
  const Case cases[] = {
      {"24 to 32", 24, 32, 1, 3, 2, 3, {-1, 2, 3, 4, -1}},
      {"32 to 24", 32, 24, 1, 3, 2, 3, {-1, 2, 3, 4, -1}},
      {"24 to 32 mirrored", 24, 32, 3, -3, 2, 3, {-1, 4, 3, 2, -1}},
      {"32 to 24 mirrored", 32, 24, 3, -3, 2, 3, {-1, 4, 3, 2, -1}},
      {"24 to 32 doubled", 24, 32, 0, 4, 1, 2, {1, 1, 2, 2, -1}},
      {"32 to 24 doubled", 32, 24, 0, 4, 1, 2, {1, 1, 2, 2, -1}},
  };
  for (const Case& c : cases) {
    TrueColourRow src(5, c.srcBpp), dst(5, c.dstBpp);
    const int sn = c.srcBpp / 8, dn = c.dstBpp / 8;
    for (int i = 0; i < 5; ++i) {
      for (int k = 0; k < 3; ++k) src.bytes[i * sn + k] = Byte(10 * i + k + 1);
      if (sn == 4) src.bytes[i * sn + 3] = 0x77;
    }
    std::memset(dst.bytes, 0xEE, size_t(5 * dn));
    StretchBlt(dst.dc, c.x, 0, c.w, 1, src.dc, c.xs, 0, c.ws, 1, SRCCOPY);
    for (int x = 0; x < 5; ++x) {
      const int from = c.expected[size_t(x)];
      for (int k = 0; k < dn; ++k) {
        const int want = from < 0 ? 0xEE : k == 3 ? 0 : 10 * from + k + 1;
        EXPECT_EQ(dst.bytes[x * dn + k], want) << c.name << ": pixel " << x << " byte " << k;
      }
    }
  }
}

// A solid fill of a 24-bit row goes as a block however wide: every pixel written, none by a step
// of its own (the cost a pixel-by-pixel span had, a screen's width a row); an XOR still steps.
TEST(GdiBlit, ASolidFillOfA24BitRowGoesAsABlockAtAnyWidth) {
  for (const int width : {64, 4096}) {
    SCOPED_TRACE(width);
    TrueColourRow row(width, 24);
    RECT r{0, 0, width, 1};
    for (const COLORREF colour : {RGB(0x30, 0x20, 0x10), RGB(0x40, 0x40, 0x40)}) {
      HBRUSH brush = CreateSolidBrush(colour);
      const TGdiBitmapWork before = GdiBitmapWork();
      FillRect(row.dc, &r, brush);
      const TGdiBitmapWork after = GdiBitmapWork();
      EXPECT_EQ(after.Pixels - before.Pixels, std::uint64_t(width));
      EXPECT_EQ(after.PixelsOneByOne - before.PixelsOneByOne, 0u);
      EXPECT_EQ(after.Fills - before.Fills, 1u);
      EXPECT_EQ(row.bytes[3 * width - 1], GetRValue(colour));  // blue, green, red
      DeleteObject(brush);
    }
    const TGdiBitmapWork before = GdiBitmapWork();
    PatBlt(row.dc, 0, 0, width, 1, DSTINVERT);
    EXPECT_EQ(GdiBitmapWork().PixelsOneByOne - before.PixelsOneByOne, std::uint64_t(width));
  }
}

TEST(GdiBlit, FillsOf24BitSurfacesWriteTheColourBytesOnly) {
  // A 3-pixel row: 9 colour bytes and 3 of padding, which no drawing touches.
  TrueColourRow row(3, 24);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(row.bytes[i], i < 9 ? 0xFF : 0) << "a new section is white, byte " << i;
  RECT r{0, 0, 3, 1};
  HBRUSH solid = CreateSolidBrush(RGB(0x30, 0x20, 0x10));
  FillRect(row.dc, &r, solid);
  const Byte filled[12] = {0x10, 0x20, 0x30, 0x10, 0x20, 0x30, 0x10, 0x20, 0x30, 0, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(row.bytes[i], filled[i]) << "solid fill, byte " << i;
  // XOR with the brush: 0x10 ^ 0x0F and so on, on pixel 1 only.
  HBRUSH xorBrush = CreateSolidBrush(RGB(0xF0, 0xFF, 0x0F));
  HGDIOBJ oldBrush = SelectObject(row.dc, xorBrush);
  PatBlt(row.dc, 1, 0, 1, 1, PATINVERT);
  const Byte xored[12] = {0x10, 0x20, 0x30, 0x1F, 0xDF, 0xC0, 0x10, 0x20, 0x30, 0, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(row.bytes[i], xored[i]) << "xor, byte " << i;
  // A transparent hatch of vertical lines draws black on one column in eight and leaves the rest.
  HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, RGB(0, 0, 0));
  SelectObject(row.dc, hatch);
  SetBkMode(row.dc, TRANSPARENT);
  FillRect(row.dc, &r, hatch);
  int black = 0, kept = 0;
  for (int x = 0; x < 3; ++x) {
    const bool isBlack = row.bytes[3 * x] == 0 && row.bytes[3 * x + 1] == 0 && row.bytes[3 * x + 2] == 0;
    const bool isKept = std::memcmp(row.bytes + 3 * x, xored + 3 * x, 3) == 0;
    black += isBlack;
    kept += isKept;
  }
  EXPECT_EQ(black, 1) << "one hatch column in the three pixels";
  EXPECT_EQ(kept, 2) << "the transparent background leaves the others";
  for (int i = 9; i < 12; ++i) EXPECT_EQ(row.bytes[i], 0) << "padding byte " << i;
  SelectObject(row.dc, oldBrush);
  DeleteObject(solid);
  DeleteObject(xorBrush);
  DeleteObject(hatch);
}
