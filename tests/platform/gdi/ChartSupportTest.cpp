// Calls the chart canvas relies on: widened paths as clip areas, the map mode, and the DC brush
// inside enhanced metafiles.
#include <gtest/gtest.h>

#include <vector>

#include "GdiTestUtil.h"
#include "platform/gdi/MetaRecorder.h"

namespace {

using namespace gdi;

DWORD U32(const std::vector<BYTE>& b, size_t at) {
  return DWORD(b[at]) | DWORD(b[at + 1]) << 8 | DWORD(b[at + 2]) << 16 | DWORD(b[at + 3]) << 24;
}

std::vector<BYTE> Bits(HENHMETAFILE mf) {
  std::vector<BYTE> b(GetEnhMetaFileBits(mf, 0, nullptr));
  GetEnhMetaFileBits(mf, UINT(b.size()), b.data());
  return b;
}

// The records' types and their first parameter.
std::vector<std::pair<DWORD, DWORD>> Records(const std::vector<BYTE>& b) {
  std::vector<std::pair<DWORD, DWORD>> out;
  for (size_t pos = 0; pos + 8 <= b.size() && U32(b, pos + 4) >= 8; pos += U32(b, pos + 4))
    out.emplace_back(U32(b, pos), U32(b, pos + 4) >= 12 ? U32(b, pos + 8) : 0);
  return out;
}

// A square outline stroked by a pen 3 pixels wide, widened and used as the clip, then filled black.
void WidenedSquare(HDC dc) {
  LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
  HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 3, &lb, 0, nullptr);
  HGDIOBJ old = SelectObject(dc, pen);
  BeginPath(dc);
  MoveToEx(dc, 4, 4, nullptr);
  LineTo(dc, 14, 4);
  LineTo(dc, 14, 14);
  LineTo(dc, 4, 14);
  CloseFigure(dc);
  EndPath(dc);
  WidenPath(dc);
  SelectClipPath(dc, RGN_AND);
  SelectObject(dc, old);
  DeleteObject(pen);
  RECT all{0, 0, 20, 20};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SelectClipRgn(dc, nullptr);
}

}  // namespace

TEST(ChartSupport, WidenPathClipsToThePenStroke) {
  Canvas c(20, 20);
  WidenedSquare(c.dc);
  // A 3-pixel band around the square's outline, the inside and the outside untouched.
  EXPECT_EQ(c.At(4, 9), RGB(0, 0, 0));
  EXPECT_EQ(c.At(3, 9), RGB(0, 0, 0));
  EXPECT_EQ(c.At(5, 9), RGB(0, 0, 0));
  EXPECT_EQ(c.At(9, 9), RGB(255, 255, 255));
  EXPECT_EQ(c.At(1, 9), RGB(255, 255, 255));
  EXPECT_EQ(c.At(9, 14), RGB(0, 0, 0));
  EXPECT_EQ(c.At(9, 17), RGB(255, 255, 255));
  // The same through a metafile, which carries EMR_WIDENPATH and plays it back alike.
  RECT frame{0, 0, 20 * 2540 / 96, 20 * 2540 / 96};
  HDC rec = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  WidenedSquare(rec);
  HENHMETAFILE mf = CloseEnhMetaFile(rec);
  bool widen = false;
  for (auto& r : Records(Bits(mf))) widen |= r.first == EMR_WIDENPATH;
  EXPECT_TRUE(widen);
  Canvas played(20, 20);
  RECT r{0, 0, 20, 20};
  PlayEnhMetaFile(played.dc, mf, &r);
  EXPECT_EQ(played.Picture(), c.Picture());
  DeleteEnhMetaFile(mf);
  // Without a finished path there is nothing to widen.
  EXPECT_FALSE(WidenPath(c.dc));
}

TEST(ChartSupport, MapModeIsText) {
  Canvas c(2, 2);
  EXPECT_EQ(GetMapMode(c.dc), MM_TEXT);
  EXPECT_EQ(GetMapMode(nullptr), 0);
}

TEST(ChartSupport, TheDCBrushIsRecordedInItsColourAtEachFill) {
  RECT frame{0, 0, 30 * 2540 / 96, 10 * 2540 / 96};
  HDC rec = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  HGDIOBJ old = SelectObject(rec, GetStockObject(DC_BRUSH));
  const COLORREF colours[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  for (int i = 0; i < 3; ++i) {
    SetDCBrushColor(rec, colours[i]);
    PatBlt(rec, i * 10, 0, 10, 10, PATCOPY);
  }
  SelectObject(rec, old);
  HENHMETAFILE mf = CloseEnhMetaFile(rec);
  std::vector<BYTE> b = Bits(mf);
  // No stock DC brush in the file: solid brushes of the three colours.
  std::vector<DWORD> made;
  for (size_t pos = 0; pos + 8 <= b.size() && U32(b, pos + 4) >= 8; pos += U32(b, pos + 4)) {
    if (U32(b, pos) == EMR_SELECTOBJECT) { EXPECT_NE(U32(b, pos + 8), kStockFlag | DC_BRUSH); }
    if (U32(b, pos) == EMR_CREATEBRUSHINDIRECT) made.push_back(U32(b, pos + 16));
  }
  EXPECT_NE(std::find(made.begin(), made.end(), colours[1]), made.end());
  EXPECT_NE(std::find(made.begin(), made.end(), colours[2]), made.end());
  Canvas played(30, 10);
  RECT r{0, 0, 30, 10};
  PlayEnhMetaFile(played.dc, mf, &r);
  EXPECT_EQ(played.At(5, 5), colours[0]);
  EXPECT_EQ(played.At(15, 5), colours[1]);
  EXPECT_EQ(played.At(25, 5), colours[2]);
  DeleteEnhMetaFile(mf);
}

TEST(ChartSupport, ArcToInsideAPathContinuesTheFigureInTheArcDirection) {
  // A pie slice as one figure: centre, line to the arc, the arc, closed back to the centre.
  for (int direction : {AD_COUNTERCLOCKWISE, AD_CLOCKWISE}) {
    Canvas c(40, 40);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    SetArcDirection(c.dc, direction);
    BeginPath(c.dc);
    MoveToEx(c.dc, 20, 20, nullptr);
    // Counter-clockwise from east to north is the upper right quarter; clockwise the other three.
    ArcTo(c.dc, 0, 0, 41, 41, 40, 20, 20, 0);
    CloseFigure(c.dc);
    EndPath(c.dc);
    FillPath(c.dc);
    const bool ccw = direction == AD_COUNTERCLOCKWISE;
    const COLORREF in = RGB(0, 0, 0), out = RGB(255, 255, 255);
    EXPECT_EQ(c.At(28, 12), ccw ? in : out);
    EXPECT_EQ(c.At(28, 28), ccw ? out : in);
    EXPECT_EQ(c.At(12, 28), ccw ? out : in);
    EXPECT_EQ(c.At(12, 12), ccw ? out : in);
    POINT at;
    GetCurrentPositionEx(c.dc, &at);
    EXPECT_NEAR(at.x, 20, 1);
    EXPECT_NEAR(at.y, 0, 1);
  }
}
