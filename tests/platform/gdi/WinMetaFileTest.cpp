// Windows metafiles: each record played as the drawing call it stands for, the frame mapped onto
// the target through the file's window and viewport, and damaged files refused whole.
#include <gtest/gtest.h>

#include <cstring>

#include "TextTestUtil.h"
#include "WmfBuilder.h"
#include "platform/gdi/Text.h"
#include "platform/gdi/WinMetaFile.h"

namespace {

constexpr int kWinMetaFileW = 120, kWinMetaFileH = 80;

bool SameBits(const Canvas& A, const Canvas& B) { return std::memcmp(A.bits, B.bits, size_t(A.w) * A.h * 4) == 0; }

// A 4 x 2 24-bit DIB: red, green, blue, black over white, yellow, cyan, magenta (bottom row first).
std::vector<std::uint8_t> SmallDib() {
  std::vector<std::uint8_t> d;
  WmfBuilder::Put32(d, 40);
  WmfBuilder::Put32(d, 4);
  WmfBuilder::Put32(d, 2);
  WmfBuilder::Put16(d, 1);
  WmfBuilder::Put16(d, 24);
  for (int i = 0; i < 6; ++i) WmfBuilder::Put32(d, 0);
  for (std::uint32_t c : {0xFFFFFFu, 0xFFFF00u, 0x00FFFFu, 0xFF00FFu, 0xFF0000u, 0x00FF00u, 0x0000FFu, 0x000000u}) {
    d.push_back(std::uint8_t(c)), d.push_back(std::uint8_t(c >> 8)), d.push_back(std::uint8_t(c >> 16));
  }
  return d;
}

TEST(WinMetaFileTest, RecordsDrawAsTheirCallsDo) {
  WmfBuilder b;
  b.Rec(0x020B, {0, 0}).Rec(0x020C, {kWinMetaFileH, kWinMetaFileW});  // window origin and extent (y, x)
  b.RecColor(0x02FA, RGB(255, 0, 0), {PS_SOLID, 1, 0}, {}).Rec(0x012D, {0});
  b.RecColor(0x02FC, RGB(0, 200, 0), {BS_SOLID}, {0}).Rec(0x012D, {1});
  b.Rec(0x041B, {20, 30, 5, 5});                // rectangle: bottom, right, top, left
  b.Rec(0x0418, {25, 60, 5, 35});               // ellipse
  b.Rec(0x061C, {8, 8, 25, 95, 5, 65});         // round rectangle
  b.Rec(0x0999, {1, 2, 3});                     // a record this player does not know
  b.Rec(0x0324, {3, 5, 30, 20, 50, 35, 35});    // polygon
  b.Rec(0x0538, {2, 4, 3, 40, 30, 55, 30, 55, 45, 40, 45, 60, 35, 75, 35, 60, 50});  // polypolygon
  b.Rec(0x0325, {4, 80, 30, 90, 45, 100, 30, 110, 45});  // polyline
  b.Rec(0x0214, {55, 5}).Rec(0x0213, {75, 40});  // move to, line to (y, x)
  b.Rec(0x0817, {60, 70, 50, 90, 75, 90, 50, 60});  // arc: end, start (y, x), box
  b.Rec(0x081A, {75, 95, 60, 115, 78, 118, 55, 95});  // pie
  b.Rec(0x0830, {62, 45, 70, 60, 79, 60, 62, 45});   // chord
  b.RecColor(0x041F, RGB(0, 0, 255), {}, {2, 2});    // set pixel (colour, y, x)
  b.Rec(0x001E, {});                                 // save
  b.Rec(0x0416, {60, 50, 40, 0});                    // intersect clip: bottom, right, top, left
  b.Rec(0x041B, {80, 120, 0, 0});
  b.Rec(0x0127, {0xFFFF});                           // restore -1
  b.Font(-12, "Arial").Rec(0x012D, {2});
  b.RecColor(0x0209, RGB(0, 0, 128), {}, {});
  b.Text(62, 28, "Ab");
  {
    std::vector<std::uint8_t> p;
    WmfBuilder::Put32(p, SRCCOPY);
    for (int w : {2, 4, 0, 0, 6, 12, 70, 100}) WmfBuilder::Put16(p, w);
    const auto dib = SmallDib();
    p.insert(p.end(), dib.begin(), dib.end());
    b.RecBytes(0x0B41, p);                           // stretched DIB
  }
  b.Rec(0x01F0, {0});                                // the pen goes; a new pen takes its slot
  b.RecColor(0x02FA, RGB(0, 0, 255), {PS_SOLID, 3, 0}, {}).Rec(0x012D, {0});
  b.Rec(0x0213, {5, 115});
  const auto file = b.Build();

  Canvas played(kWinMetaFileW, kWinMetaFileH), drawn(kWinMetaFileW, kWinMetaFileH);
  RECT r{0, 0, kWinMetaFileW, kWinMetaFileH};
  ASSERT_TRUE(PlayWinMetaFileBits(played.dc, file.data(), file.size(), &r));

  HDC dc = drawn.dc;
  const int level = SaveDC(dc);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
  SelectObject(dc, red);
  SelectObject(dc, green);
  Rectangle(dc, 5, 5, 30, 20);
  Ellipse(dc, 35, 5, 60, 25);
  RoundRect(dc, 65, 5, 95, 25, 8, 8);
  POINT tri[3] = {{5, 30}, {20, 50}, {35, 35}};
  Polygon(dc, tri, 3);
  POINT two[7] = {{40, 30}, {55, 30}, {55, 45}, {40, 45}, {60, 35}, {75, 35}, {60, 50}};
  INT counts[2] = {4, 3};
  PolyPolygon(dc, two, counts, 2);
  POINT zig[4] = {{80, 30}, {90, 45}, {100, 30}, {110, 45}};
  Polyline(dc, zig, 4);
  MoveToEx(dc, 5, 55, nullptr);
  LineTo(dc, 40, 75);
  Arc(dc, 60, 50, 90, 75, 90, 50, 70, 60);
  Pie(dc, 95, 55, 118, 78, 115, 60, 95, 75);
  Chord(dc, 45, 62, 60, 79, 60, 70, 45, 62);
  SetPixelV(dc, 2, 2, RGB(0, 0, 255));
  SaveDC(dc);
  IntersectClipRect(dc, 0, 40, 50, 60);
  Rectangle(dc, 0, 0, 120, 80);
  RestoreDC(dc, -1);
  LOGFONTA lf;
  lf.lfHeight = -12;
  lf.lfWeight = 400;
  std::strcpy(lf.lfFaceName, "Arial");
  HFONT font = CreateFontIndirectA(&lf);
  SelectObject(dc, font);
  SetTextColor(dc, RGB(0, 0, 128));
  TextOutA(dc, 62, 28, "Ab", 2);
  const auto dib = SmallDib();
  std::vector<std::uint8_t> info(sizeof(BITMAPINFO) + 256 * 4, 0);
  std::memcpy(info.data(), dib.data(), 40);
  StretchDIBits(dc, 100, 70, 12, 6, 0, 0, 4, 2, dib.data() + 40, reinterpret_cast<BITMAPINFO*>(info.data()),
                DIB_RGB_COLORS, SRCCOPY);
  HPEN blue = CreatePen(PS_SOLID, 3, RGB(0, 0, 255));
  SelectObject(dc, blue);
  LineTo(dc, 115, 5);
  RestoreDC(dc, level);
  for (HGDIOBJ o : {HGDIOBJ(red), HGDIOBJ(green), HGDIOBJ(font), HGDIOBJ(blue)}) DeleteObject(o);

  EXPECT_TRUE(SameBits(played, drawn)) << played.Picture() << "\n" << drawn.Picture();
  // The shapes did land: not a white page on both sides.
  EXPECT_EQ(played.At(10, 10), RGB(0, 200, 0));
  EXPECT_EQ(played.At(2, 2), RGB(0, 0, 255));
  EXPECT_EQ(played.At(101, 71), RGB(255, 0, 0));
}

TEST(WinMetaFileTest, TheFrameMapsOntoTheTargetThroughWindowAndViewport) {
  // Placeable: a box of 1000 x 500 units at 1000 units per inch.
  WmfBuilder p;
  p.Rec(0x012D, {0}).RecColor(0x02FC, RGB(0, 0, 0), {BS_SOLID}, {0}).Rec(0x012D, {0});
  p.RecColor(0x02FA, 0, {PS_NULL, 0, 0}, {}).Rec(0x012D, {1});
  p.Rec(0x041B, {500, 600, 300, 300});
  const auto placeable = p.Build(true, {100, 200, 1100, 700}, 1000);
  WMFPICTURE pic;
  ASSERT_TRUE(GetWinMetaFilePicture(placeable.data(), placeable.size(), &pic));
  EXPECT_EQ(pic.inch, 1000);
  EXPECT_EQ(pic.frame.left, 100);
  EXPECT_EQ(pic.frame.bottom, 700);
  Canvas c(200, 100);
  RECT r{0, 0, 200, 100};
  ASSERT_TRUE(PlayWinMetaFileBits(c.dc, placeable.data(), placeable.size(), &r));
  // (300, 300) - (600, 500) at a fifth: (40, 20) - (100, 60); without a pen the fill leaves out
  // the right and bottom edges and one more pixel.
  EXPECT_EQ(InkBox(c).left, 40);
  EXPECT_EQ(InkBox(c).top, 20);
  EXPECT_EQ(InkBox(c).right, 99);
  EXPECT_EQ(InkBox(c).bottom, 59);

  // A window whose y runs upward, then a viewport moved by 20 frame units and halved.
  WmfBuilder f;
  f.Rec(0x020B, {100, 0}).Rec(0x020C, {-100, 200});
  f.RecColor(0x02FC, RGB(0, 0, 0), {BS_SOLID}, {0}).Rec(0x012D, {0});
  f.RecColor(0x02FA, 0, {PS_NULL, 0, 0}, {}).Rec(0x012D, {1});
  f.Rec(0x041B, {70, 50, 90, 10});  // y 90 .. 70 upward: rows 10 .. 30
  f.Rec(0x020D, {0, 20}).Rec(0x020E, {-50, 100});
  f.Rec(0x041B, {0, 200, 20, 180});  // x 180 .. 200 halved and moved: 110 .. 120
  const auto flipped = f.Build();
  Canvas d(200, 100);
  ASSERT_TRUE(PlayWinMetaFileBits(d.dc, flipped.data(), flipped.size(), &r));
  EXPECT_EQ(d.At(10, 10), RGB(0, 0, 0));
  EXPECT_EQ(d.At(48, 28), RGB(0, 0, 0));
  EXPECT_EQ(d.At(10, 9), RGB(255, 255, 255));
  EXPECT_EQ(d.At(10, 29), RGB(255, 255, 255));
  EXPECT_EQ(d.At(49, 20), RGB(255, 255, 255));
  EXPECT_EQ(d.At(110, 40), RGB(0, 0, 0));  // y 20 .. 0 halved: 40 .. 50
  EXPECT_EQ(d.At(118, 48), RGB(0, 0, 0));
  EXPECT_EQ(d.At(109, 45), RGB(255, 255, 255));
  EXPECT_EQ(d.At(119, 45), RGB(255, 255, 255));
}

TEST(WinMetaFileTest, NewObjectsTakeTheLowestFreeSlot) {
  WmfBuilder b;
  b.objects = 3;
  b.Rec(0x020B, {0, 0}).Rec(0x020C, {10, 10});
  b.RecColor(0x02FC, RGB(255, 0, 0), {BS_SOLID}, {0});   // slot 0
  b.RecColor(0x02FC, RGB(0, 255, 0), {BS_SOLID}, {0});   // slot 1
  b.Rec(0x06FF, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});    // a region: slot 2, not drawn with
  b.Rec(0x01F0, {0});
  b.RecColor(0x02FC, RGB(0, 0, 255), {BS_SOLID}, {0});   // slot 0 again
  b.RecColor(0x02FC, RGB(0, 0, 0), {BS_SOLID}, {0});     // no slot left: dropped
  b.Rec(0x012D, {0}).RecColor(0x02FA, 0, {PS_NULL, 0, 0}, {}).Rec(0x012D, {2});
  b.Rec(0x041B, {10, 10, 0, 0});
  const auto file = b.Build();
  Canvas c(10, 10);
  RECT r{0, 0, 10, 10};
  ASSERT_TRUE(PlayWinMetaFileBits(c.dc, file.data(), file.size(), &r));
  EXPECT_EQ(c.At(5, 5), RGB(0, 0, 255));
}

TEST(WinMetaFileTest, DamagedFilesAreRefusedWhole) {
  WmfBuilder b;
  b.Rec(0x020B, {0, 0}).Rec(0x020C, {10, 10}).Rec(0x041B, {8, 8, 2, 2});
  const auto good = b.Build();
  auto pastEnd = good;
  pastEnd[18 + 2 * 5] = 200;  // the window extent record claims 200 words
  auto tooShort = good;
  tooShort[18 + 2 * 5] = 2;  // a record shorter than its own header
  auto badType = good;
  badType[0] = 7;
  WmfBuilder noExt;
  noExt.Rec(0x041B, {8, 8, 2, 2});
  WmfBuilder zeroExt;
  zeroExt.Rec(0x020C, {0, 10}).Rec(0x041B, {8, 8, 2, 2});
  const std::vector<std::uint8_t> cases[] = {
      pastEnd, tooShort, badType, b.Build(false, {}, 0, false), noExt.Build(), zeroExt.Build(),
      std::vector<std::uint8_t>(good.begin(), good.begin() + 17), std::vector<std::uint8_t>(good.begin(), good.end() - 2),
      WmfBuilder(b).Build(true, {0, 0, 10, 10}, 0),  // placeable with 0 units per inch
      WmfBuilder(b).Build(true, {0, 0, 0, 10}, 96),  // an empty box
  };
  Canvas c(10, 10);
  RECT r{0, 0, 10, 10};
  ASSERT_TRUE(GetWinMetaFilePicture(good.data(), good.size(), nullptr));
  int i = 0;
  for (const auto& f : cases) {
    SCOPED_TRACE(i++);
    EXPECT_FALSE(GetWinMetaFilePicture(f.data(), f.size(), nullptr));
    EXPECT_FALSE(PlayWinMetaFileBits(c.dc, f.data(), f.size(), &r));
    EXPECT_EQ(InkBox(c).right, InkBox(c).left);  // nothing drawn
  }
}

TEST(WinMetaFileTest, RecordsShortOfTheirParametersDrawNothingWrong) {
  // Each drawing record cut to fewer words than it needs, and DIB blits whose bitmap claims more
  // rows than the record holds: played without reading past the record.
  WmfBuilder b;
  b.Rec(0x020B, {0, 0}).Rec(0x020C, {10, 10});
  for (int fn : {0x0324, 0x0325, 0x0538, 0x0521, 0x0A32, 0x02FB, 0x00F7})
    b.Rec(fn, {60});
  std::vector<std::uint8_t> p;
  WmfBuilder::Put32(p, SRCCOPY);
  for (int w : {2, 4, 0, 0, 6, 12, 0, 0}) WmfBuilder::Put16(p, w);
  auto dib = SmallDib();
  dib[8] = 90;  // 90 rows
  p.insert(p.end(), dib.begin(), dib.end());
  b.RecBytes(0x0B41, p);
  // A source rectangle of 4607 rows on a bitmap of 2: nothing of it lies in the bitmap.
  p.clear();
  WmfBuilder::Put32(p, SRCCOPY);
  for (int w : {0, 4607, 2, 0, 0, 6, 6, 2, 2}) WmfBuilder::Put16(p, w);
  dib[8] = 2;
  p.insert(p.end(), dib.begin(), dib.end());
  b.RecBytes(0x0F43, p);
  const auto file = b.Build();
  Canvas c(10, 10);
  RECT r{0, 0, 10, 10};
  EXPECT_TRUE(PlayWinMetaFileBits(c.dc, file.data(), file.size(), &r));
  EXPECT_EQ(InkBox(c).right, InkBox(c).left);
}

}  // namespace
