// Bitmaps and DIB transfers: formats, row order, padding, colour tables and scan-line numbering.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "GdiTestUtil.h"

namespace {

// BITMAPINFO with room for a 256-entry colour table.
struct Info {
  BITMAPINFOHEADER h{};
  RGBQUAD colors[256]{};
  BITMAPINFO* get() { return reinterpret_cast<BITMAPINFO*>(this); }
};

Info MakeInfo(int w, int h, int bpp) {
  Info i;
  i.h.biWidth = w;
  i.h.biHeight = h;
  i.h.biBitCount = WORD(bpp);
  return i;
}

}  // namespace

TEST(GdiBitmaps, NewBitmapsAreWhite) {
  HBITMAP dev = CreateBitmap(3, 3, 1, 32, nullptr);
  HBITMAP mono = CreateBitmap(3, 3, 1, 1, nullptr);
  Info info = MakeInfo(3, 3, 8);
  info.colors[0] = {0, 0, 0, 0};
  info.colors[1] = {255, 255, 255, 0};
  info.h.biClrUsed = 2;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  for (HBITMAP b : {dev, mono, dib}) {
    HGDIOBJ old = SelectObject(dc, b);
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 255, 255));
    SelectObject(dc, old);
  }
  EXPECT_EQ(static_cast<Byte*>(bits)[0], 1) << "an indexed DIB starts at its white entry";
  DeleteDC(dc);
  for (HBITMAP b : {dev, mono, dib}) DeleteObject(b);
}

// A new section's every byte, padding included, as worked by hand for rows of 5 pixels: the memory
// it takes is first filled with another pattern and freed, so bytes the section leaves unwritten show.
TEST(GdiBitmaps, NewSectionsWriteEveryByteWhiteWithZeroPadding) {
  struct Case {
    int bpp;
    std::vector<Byte> row;
  } cases[] = {
      {16, {0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0, 0}},
      {24, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}},
      {32, {0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0}},
  };
  for (const Case& k : cases) {
    const std::size_t size = k.row.size() * 3;
    Byte* junk = new Byte[size];
    volatile Byte* written = junk;
    for (std::size_t i = 0; i < size; ++i) written[i] = 0xA5;
    delete[] junk;
    Info info = MakeInfo(5, 3, k.bpp);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr) << k.bpp;
    for (int y = 0; y < 3; ++y) {
      const Byte* row = static_cast<const Byte*>(bits) + y * k.row.size();
      EXPECT_EQ(std::vector<Byte>(row, row + k.row.size()), k.row) << k.bpp << " bits, row " << y;
    }
    DeleteObject(dib);
  }
}

TEST(GdiBitmaps, BottomUpSectionsStoreTheBottomRowFirst) {
  // The documented DIB layout: positive height = bottom-up, negative = top-down.
  for (int sign : {1, -1}) {
    Info info = MakeInfo(2, 3 * sign, 32);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    SetPixel(dc, 0, 0, RGB(255, 0, 0));  // top-left on screen
    DWORD* px = static_cast<DWORD*>(bits);
    if (sign > 0) {
      EXPECT_EQ(px[2 * 2], 0x00FF0000u) << "top row is the last in memory";
      EXPECT_EQ(px[0], 0x00FFFFFFu);
    } else {
      EXPECT_EQ(px[0], 0x00FF0000u);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
  }
}

TEST(GdiBitmaps, EveryDepthPadsRowsTo32BitsAndMapsColours) {
  struct Case {
    int bpp;
    int stride;  // for width 5
  } cases[] = {{1, 4}, {4, 4}, {8, 8}, {16, 12}, {24, 16}, {32, 20}};
  for (const Case& k : cases) {
    Info info = MakeInfo(5, -2, k.bpp);
    if (k.bpp <= 8) {
      info.colors[0] = {0, 0, 0, 0};
      info.colors[1] = {0, 0, 255, 0};  // red
      info.colors[2] = {255, 255, 255, 0};
      info.h.biClrUsed = 3;
      if (k.bpp == 1) info.colors[1] = {255, 255, 255, 0}, info.h.biClrUsed = 2;
    }
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr) << k.bpp;
    DIBSECTION ds;
    GetObject(dib, sizeof ds, &ds);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, k.stride) << k.bpp;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    COLORREF want = k.bpp == 1 ? RGB(0, 0, 0) : RGB(255, 0, 0);
    SetPixel(dc, 4, 1, want);
    EXPECT_EQ(GetPixel(dc, 4, 1), want) << k.bpp;
    EXPECT_EQ(GetPixel(dc, 3, 1), RGB(255, 255, 255)) << k.bpp;
    // The pixel landed at its documented place in the second row.
    const Byte* row1 = static_cast<const Byte*>(bits) + k.stride;
    switch (k.bpp) {
      case 1: EXPECT_EQ(row1[0] & 0x08, 0) << "bit 3 of byte 0 is pixel 4"; break;
      case 4: EXPECT_EQ(row1[2] >> 4, 1) << "high nibble first"; break;
      case 8: EXPECT_EQ(row1[4], 1); break;
      case 16: EXPECT_EQ(row1[8] | row1[9] << 8, 0x7C00) << "5-5-5 red"; break;
      case 24: EXPECT_EQ(row1[12] | row1[13] << 8 | row1[14] << 16, 0xFF0000); break;
      case 32: EXPECT_EQ(row1[16] | row1[18] << 16, 0xFF0000); break;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
  }
}

TEST(GdiBitmaps, BitfieldSectionsUseTheirMasks) {
  Info info = MakeInfo(1, 1, 16);
  info.h.biCompression = BI_BITFIELDS;
  DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
  std::memcpy(info.colors, masks, sizeof masks);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  SetPixel(dc, 0, 0, RGB(0, 255, 0));
  EXPECT_EQ(*static_cast<WORD*>(bits), 0x07E0);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 255, 0)) << "6 green bits widen back to 255";
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(dib);
}

TEST(GdiBitmaps, GetDIBitsAndSetDIBitsNumberScanLinesFromTheBottom) {
  Canvas c(2, 3);
  c.Put(0, 0, RGB(255, 0, 0));  // top row
  c.Put(1, 2, RGB(0, 0, 255));  // bottom row
  Info info = MakeInfo(2, 3, 32);
  std::vector<DWORD> out(6, 0xDEADBEEF);
  ASSERT_EQ(GetDIBits(c.dc, c.bmp, 0, 3, out.data(), info.get(), DIB_RGB_COLORS), 3);
  EXPECT_EQ(out[1], 0x000000FFu) << "scan line 0 of a bottom-up DIB is the bottom row";
  EXPECT_EQ(out[4], 0x00FF0000u);
  // One scan line from line 2 = the top row.
  std::vector<DWORD> one(2);
  ASSERT_EQ(GetDIBits(c.dc, c.bmp, 2, 1, one.data(), info.get(), DIB_RGB_COLORS), 1);
  EXPECT_EQ(one[0], 0x00FF0000u);

  // Reading out at 8 bits gives a table and indexes into it.
  Info grey = MakeInfo(2, -3, 8);
  std::vector<Byte> idx(12);
  ASSERT_EQ(GetDIBits(c.dc, c.bmp, 0, 3, idx.data(), grey.get(), DIB_RGB_COLORS), 3);
  RGBQUAD q = grey.colors[idx[0]];
  EXPECT_EQ(q.rgbRed, 255);
  EXPECT_EQ(q.rgbGreen, 0);

  // Writing scan line 0 of a bottom-up DIB changes the bottom row.
  DWORD line[2] = {0x0000FF00, 0x0000FF00};
  ASSERT_EQ(SetDIBits(c.dc, c.bmp, 0, 1, line, info.get(), DIB_RGB_COLORS), 1);
  EXPECT_EQ(c.At(0, 2), RGB(0, 255, 0));
  EXPECT_EQ(c.At(0, 0), RGB(255, 0, 0));
}

TEST(GdiBitmaps, StretchDIBitsCountsSourceRowsFromTheBottomOfABottomUpImage) {
  // Source 1 x 4 bottom-up: memory rows (bottom first) red, green, blue, black.
  Info info = MakeInfo(1, 4, 32);
  DWORD src[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00000000};
  Canvas c(1, 2);
  // Source rectangle y = 1, height 2: the rows 1 and 2 from the bottom (green, blue); the upper
  // one (blue) lands on top.
  StretchDIBits(c.dc, 0, 0, 1, 2, 0, 1, 1, 2, src, info.get(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(c.Picture(), Rows({"b", "g"}));
  // Top-down: y counts from the top.
  info.h.biHeight = -4;
  StretchDIBits(c.dc, 0, 0, 1, 2, 0, 1, 1, 2, src, info.get(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(c.Picture(), Rows({"g", "b"}));
}

TEST(GdiBitmaps, SetDIBitsToDeviceDrawsTheBandItHolds) {
  Info info = MakeInfo(1, 4, 32);
  // The whole image bottom-up is red, green, blue, black; the buffer holds scan lines 1 and 2.
  DWORD band[2] = {0x0000FF00, 0x000000FF};
  Canvas c(1, 4);
  EXPECT_EQ(SetDIBitsToDevice(c.dc, 0, 0, 1, 4, 0, 0, 1, 2, band, info.get(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(c.Picture(), Rows({".", "b", "g", "."}));
}

TEST(GdiBitmaps, CreateBitmapReadsWordAlignedMonochromeRows) {
  WORD rows[2] = {0x00A0, 0x0050};  // 1010 and 0101 in the first byte of each 16-bit row
  HBITMAP mono = CreateBitmap(4, 2, 1, 1, rows);
  Canvas c(4, 2);
  HDC src = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(src, mono);
  SetTextColor(c.dc, RGB(255, 0, 0));
  SetBkColor(c.dc, RGB(0, 0, 255));
  // Monochrome to colour: 0 bits take the text colour, 1 bits the background colour.
  BitBlt(c.dc, 0, 0, 4, 2, src, 0, 0, SRCCOPY);
  EXPECT_EQ(c.Picture(), Rows({"brbr", "rbrb"}));
  SelectObject(src, old);
  DeleteDC(src);
  DeleteObject(mono);
}
